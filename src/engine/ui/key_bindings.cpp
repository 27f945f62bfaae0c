#include "engine/ui/key_bindings.h"

#include <array>

#include "engine/services/prefs.h"

namespace mh::keys {
namespace {

constexpr int kNone = -1;  // stored: the player emptied the slot
constexpr std::string_view kAltSuffix = ".alt";

struct ActionInfo {
  std::string_view name;
  std::string_view first, alternative;  // the default keys' names
};

constexpr std::array<ActionInfo, kActionCount> kActions = {{
    {"accelerate", "Up", "W"},
    {"brake", "Down", "S"},
    {"left", "Left", "A"},
    {"right", "Right", "D"},
    {"handbrake", "Space", ""},
    {"back", "Escape", ""},
    {"getInOut", "E", ""},
}};

const KeyNames* gNames = nullptr;
std::optional<Slot> gListening;

const ActionInfo& info(Action action) noexcept { return kActions[static_cast<int>(action)]; }

template <class Visit>
void forEachSlot(Visit visit) {
  for (int a = 0; a < kActionCount; ++a)
    for (bool alternative : {false, true}) visit(Slot{static_cast<Action>(a), alternative});
}

}  // namespace

std::string_view actionName(Action action) noexcept { return info(action).name; }

std::optional<Action> parseAction(std::string_view name) noexcept {
  for (int a = 0; a < kActionCount; ++a)
    if (kActions[a].name == name) return static_cast<Action>(a);
  return std::nullopt;
}

std::string slotName(Slot slot) {
  return std::string(actionName(slot.action)) + std::string(slot.alternative ? kAltSuffix : "");
}

std::optional<Slot> parseSlot(std::string_view name) noexcept {
  const bool alternative = name.ends_with(kAltSuffix);
  if (alternative) name.remove_suffix(kAltSuffix.size());
  const auto action = parseAction(name);
  if (!action) return std::nullopt;
  return Slot{*action, alternative};
}

std::string prefsKey(Slot slot) { return "key." + slotName(slot); }

std::string_view defaultKeyName(Slot slot) noexcept {
  return slot.alternative ? info(slot.action).alternative : info(slot.action).first;
}

void setKeyNames(const KeyNames* names) noexcept { gNames = names; }

int key(Slot slot) {
  const int chosen = prefs::getInt(prefsKey(slot));
  if (chosen == kNone) return 0;
  if (chosen != 0) return chosen;
  const std::string_view name = defaultKeyName(slot);
  return gNames && !name.empty() ? gNames->code(name) : 0;
}

std::string keyName(Slot slot) {
  const int code = key(slot);
  return gNames && code != 0 ? gNames->name(code) : "";
}

std::optional<Action> actionOf(int code) {
  std::optional<Action> found;
  if (code == 0) return found;
  forEachSlot([&](Slot s) {
    if (!found && key(s) == code) found = s.action;
  });
  return found;
}

void bind(Slot slot, int code) {
  if (code == 0) return;
  forEachSlot([&](Slot other) {
    if (other != slot && key(other) == code) prefs::setInt(prefsKey(other), kNone);
  });
  prefs::setInt(prefsKey(slot), code);
}

void restoreDefaults() {
  forEachSlot([](Slot s) {
    if (prefs::getInt(prefsKey(s)) != 0) prefs::setInt(prefsKey(s), 0);
  });
}

void listen(Slot slot) noexcept { gListening = slot; }
std::optional<Slot> listening() noexcept { return gListening; }
void stopListening() noexcept { gListening.reset(); }

}  // namespace mh::keys
