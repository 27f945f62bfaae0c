#pragma once
// The keyboard's bindings: which keys drive and walk, and which reach the screen's own
// buttons (a button names the action it answers to in its `shortcut` field). Every action
// has two keys, its first and its alternative, with defaults given here by the names the
// platform calls its keys ("Up", "W"). A player's own choice is kept in the preference store
// under "key.<action>" or "key.<action>.alt" as the platform's key code; a key never chosen
// reads 0 there and means the default, and a slot the player's choice emptied holds -1.
//
// The desktop front-end turns names into codes and back (KeyNames), reads the bindings each
// frame and, while a rebinding waits for a key (listen), binds the next key pressed. Game
// code never sees key codes. Everything here runs on the main thread.

#include <optional>
#include <string>
#include <string_view>

namespace mh::keys {

enum class Action { accelerate, brake, left, right, handbrake, back, getInOut };
inline constexpr int kActionCount = 7;

/// One place for a key: an action's first key or its alternative.
struct Slot {
  Action action = Action::accelerate;
  bool alternative = false;
  friend bool operator==(const Slot&, const Slot&) = default;
};

/// "accelerate", "brake", "left", "right", "handbrake", "back" or "getInOut".
[[nodiscard]] std::string_view actionName(Action action) noexcept;
[[nodiscard]] std::optional<Action> parseAction(std::string_view name) noexcept;
/// "accelerate" for the first key, "accelerate.alt" for the alternative.
[[nodiscard]] std::string slotName(Slot slot);
[[nodiscard]] std::optional<Slot> parseSlot(std::string_view name) noexcept;
/// "key." followed by the slot's name.
[[nodiscard]] std::string prefsKey(Slot slot);
/// The name of the slot's default key; empty when it has none.
[[nodiscard]] std::string_view defaultKeyName(Slot slot) noexcept;

/// How the platform names its keys; 0 is no key.
class KeyNames {
 public:
  virtual ~KeyNames() = default;
  [[nodiscard]] virtual int code(std::string_view name) const = 0;  ///< 0 for an unknown name
  [[nodiscard]] virtual std::string name(int code) const = 0;       ///< "" for 0
};
/// Installs the platform's names (nullptr: none, as headless); it must outlive its use.
void setKeyNames(const KeyNames* names) noexcept;

// --- the bindings
// ---------------------------------------------------------------------------------
/// The slot's key code now: the player's choice, else the default; 0 when it has none (or
/// no platform names keys).
[[nodiscard]] int key(Slot slot);
/// The slot's key as the screen shows it; empty when it has none.
[[nodiscard]] std::string keyName(Slot slot);
/// The action bound to `code`, if any.
[[nodiscard]] std::optional<Action> actionOf(int code);
/// Binds `code` (not 0) to `slot`, stored at once; a slot that had that key loses it, so
/// that a key always does one thing.
void bind(Slot slot, int code);
/// Every slot back to its default (the player's choices are cleared).
void restoreDefaults();

// --- rebinding
// ------------------------------------------------------------------------------------
/// The next key pressed goes to `slot` (the front-end binds it); a new call replaces it.
void listen(Slot slot) noexcept;
[[nodiscard]] std::optional<Slot> listening() noexcept;
void stopListening() noexcept;

}  // namespace mh::keys
