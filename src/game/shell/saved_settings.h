#pragma once
// What the game keeps between scenes and between runs: the preference keys with their
// meaning, the first-run set-up, the coin balance, vehicle ownership and level progress,
// and the names under which scenes are loaded.
//
// Every value lives in the preference store (a missing key reads 0); flags count as set only
// when they read exactly 1. Indexed keys are a prefix directly followed by the decimal index
// ("Vehicle3", "level0"), composed at each use.

#include <optional>
#include <string>
#include <string_view>

namespace mh {
class Slider;
}

namespace mh::saved {

// --- preference keys ------------------------------------------------------------------------
inline constexpr std::string_view kTotalCash = "TotalCash";          ///< int, coin balance
inline constexpr std::string_view kVehiclePrefix = "Vehicle";        ///< + N, int: 1 = owned
inline constexpr std::string_view kUnlockAllCars = "UnlockAllCars";  ///< int: 1 = own them all
inline constexpr std::string_view kVehicleNo = "VehicleNo";      ///< int, vehicle of the reward of
                                                                 ///< a rewarded interstitial
inline constexpr std::string_view kLevelPrefix = "level";        ///< + N, int: 1 = completed
inline constexpr std::string_view kVolume = "Volume";            ///< float 0..1, sound volume
inline constexpr std::string_view kMusicVolume = "musicVolume";  ///< float 0..1
inline constexpr std::string_view kOnce1 = "Once1";              ///< int: 1 = first-run set-up done
inline constexpr std::string_view kAccept = "accept";            ///< int: 1 = terms accepted
inline constexpr std::string_view kMyControl = "MyControl";      ///< int: 1 wheel, 0 buttons
inline constexpr std::string_view kMobileControl = "MobileControl";  ///< int: 2 after tilt
inline constexpr std::string_view kHudHidden = "hudHidden";          ///< int: 1 = no instruments
inline constexpr std::string_view kMinimapHidden = "minimapHidden";  ///< int: 1 = no minimap
inline constexpr std::string_view kBestTimePrefix = "bestTime";      ///< + N, float s; 0 = none yet
/// int: 1 = the level plays on when the window loses focus (by default it pauses)
inline constexpr std::string_view kPlayUnfocused = "playUnfocused";
// The display: each applied at once by the window, and at the next start.
inline constexpr std::string_view kWindowSize = "windowSize";  ///< int, kWindowSizes index + 1;
                                                               ///< 0 = the command line's
inline constexpr std::string_view kFullscreen = "fullscreen";  ///< int: 1 = fullscreen
inline constexpr std::string_view kVsyncOff = "vsyncOff";      ///< int: 1 = no vsync
inline constexpr std::string_view kFrameCap = "frameCap";      ///< int, frames/s; 0 = none

/// The window sizes the settings offer, px.
struct WindowSize {
  int width, height;
};
inline constexpr WindowSize kWindowSizes[] = {{1280, 720}, {1600, 900}, {1920, 1080}};
/// The frame-rate caps the settings offer, frames/s; 0 = none.
inline constexpr int kFrameCaps[] = {0, 30, 60, 120};

// --- scene names (the loader ignores letter case) ------------------------------------------
inline constexpr std::string_view kSplashToMainMenu = "MAINMENU";
inline constexpr std::string_view kMainMenu = "MainMenu";
inline constexpr std::string_view kGameplayToMainMenu = "mainmenu";
inline constexpr std::string_view kGarage = "Vehicalselection";
inline constexpr std::string_view kLevelSelection = "LevelSelection111";
inline constexpr std::string_view kGameplay = "SampleScene 3";

// --- coin grants ------------------------------------------------------------------------------
inline constexpr int kLevelGrant = 1000;  ///< coins granted by `coinspass`
inline constexpr int kBonusGrant = 500;   ///< coins granted by `coinspass1`

/// Whether the flag reads exactly 1.
[[nodiscard]] bool isSet(std::string_view key);

/// Run when the main menu and the level controller start: unless "Once1" reads 1, both
/// volumes become 1.0 and "Once1" is set.
void runFirstRunSetup();

/// The coin balance.
[[nodiscard]] int coinBalance();
/// The balance as a label shows it: decimal digits, no grouping.
[[nodiscard]] std::string coinText();
/// Adds to the balance; it saturates at the int range instead of wrapping.
void grantCoins(int amount);
/// Takes the price from the balance; false, with nothing written, when the balance is
/// strictly below the price.
[[nodiscard]] bool spendCoins(int price);

[[nodiscard]] bool vehicleOwned(int index);
/// Ownership is only ever granted.
void markVehicleOwned(int index);

[[nodiscard]] bool levelCompleted(int index);
void markLevelCompleted(int index);

/// The level's best completion time, s; nothing before its first completion.
[[nodiscard]] std::optional<float> bestTime(int level);
/// A completion of the level in `seconds`: kept as its best when it is the first or faster
/// than the best (answers true), else the best stays (false).
bool recordTime(int level, float seconds);

// --- volumes ----------------------------------------------------------------------------------
/// The per-frame sync of the menus and the gameplay scene: both sliders and the global
/// listener volume are set from the stored volumes (the store is the master).
void syncVolumes(Slider& sound, Slider& music);
/// A moved sound slider: stores "Volume" and applies it as the global listener volume.
void storeSoundVolume(const Slider& sound);
/// The global listener volume back to the stored sound volume, after a mute.
void restoreSoundVolume();
/// A moved music slider: stores "musicVolume"; answers the value for the music source.
[[nodiscard]] float storeMusicVolume(const Slider& music);

}  // namespace mh::saved
