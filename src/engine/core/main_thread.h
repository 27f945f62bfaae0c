#pragma once
// The main-thread queue: work posted from any thread (SDK callbacks, worker results) runs
// on the main thread at the start of the next frame, never inside the call that posted it.

#include <functional>

namespace mh {

void postToMainThread(std::function<void()> work);

}  // namespace mh
