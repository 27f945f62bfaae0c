#pragma once
// The app process as the game sees it: links, quitting, the device and the screen.

#include <string>
#include <vector>

namespace mh::app {

/// Hands the URL, unchanged, to the desktop's URL handler as one argument (never through a
/// shell). Headless runs only log it. Only http, https and mailto links without control
/// characters are opened (and recorded in openedUrls); anything else, such as a text starting
/// with "-", is refused with one error and never reaches the handler. Failures are logged and
/// otherwise ignored.
void openUrl(const std::string& url);
/// Asks the app to quit at the end of the frame.
void quit();
[[nodiscard]] bool quitRequested() noexcept;
[[nodiscard]] const std::vector<std::string>& openedUrls() noexcept;

/// The device's memory, MB (the machine's, or the --device-memory override).
[[nodiscard]] int deviceMemoryMB() noexcept;

/// Screen sleep time-out: kNeverSleep, or seconds.
inline constexpr int kNeverSleep = -1;
void setSleepTimeout(int seconds) noexcept;
[[nodiscard]] int sleepTimeout() noexcept;

}  // namespace mh::app
