#include "game/shell/saved_settings.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/fault.h"
#include "engine/services/prefs.h"
#include "engine/ui/slider.h"

namespace mh::saved {

bool isSet(std::string_view key) { return prefs::getInt(key) == 1; }

void runFirstRunSetup() {
  if (isSet(kOnce1)) {
    return;
  }
  prefs::setFloat(kVolume, 1.0f);
  prefs::setFloat(kMusicVolume, 1.0f);
  prefs::setInt(kOnce1, 1);
}

int coinBalance() { return prefs::getInt(kTotalCash); }

std::string coinText() { return std::to_string(coinBalance()); }

void grantCoins(int amount) { prefs::setInt(kTotalCash, saturatingAdd(coinBalance(), amount)); }

bool spendCoins(int price) {
  const int balance = coinBalance();
  if (balance < price) {
    return false;
  }
  prefs::setInt(kTotalCash, saturatingSub(balance, price));
  return true;
}

bool vehicleOwned(int index) { return isSet(prefs::indexed(kVehiclePrefix, index)); }

void markVehicleOwned(int index) { prefs::setInt(prefs::indexed(kVehiclePrefix, index), 1); }

bool levelCompleted(int index) { return isSet(prefs::indexed(kLevelPrefix, index)); }

void markLevelCompleted(int index) { prefs::setInt(prefs::indexed(kLevelPrefix, index), 1); }

std::optional<float> bestTime(int level) {
  const float best = prefs::getFloat(prefs::indexed(kBestTimePrefix, level));
  if (!(best > 0)) return std::nullopt;
  return best;
}

bool recordTime(int level, float seconds) {
  const auto best = bestTime(level);
  if (best && *best <= seconds) return false;
  prefs::setFloat(prefs::indexed(kBestTimePrefix, level), seconds);
  return true;
}

void syncVolumes(Slider& sound, Slider& music) {
  sound.setValue(prefs::getFloat(kVolume));
  music.setValue(prefs::getFloat(kMusicVolume));
  restoreSoundVolume();
}

void storeSoundVolume(const Slider& sound) {
  prefs::setFloat(kVolume, sound.value());
  audio::setListenerVolume(sound.value());
}

void restoreSoundVolume() { audio::setListenerVolume(prefs::getFloat(kVolume)); }

float storeMusicVolume(const Slider& music) {
  prefs::setFloat(kMusicVolume, music.value());
  return music.value();
}

}  // namespace mh::saved
