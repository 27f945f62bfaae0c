// The keyboard's bindings as the settings panel changes them: defaults by the platform's key
// names, a player's choice stored under its own key, one key doing one thing, defaults back.
#include "engine/ui/key_bindings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/services/prefs.h"
#include "engine/ui/key_binding_button.h"
#include "engine/ui/key_bindings_panel.h"
#include "engine/ui/text.h"
#include "support/test_engine.h"

namespace mh {
namespace {

// A platform whose keys are numbered in the order they are first named.
class FakeKeys final : public keys::KeyNames {
 public:
  FakeKeys() { keys::setKeyNames(this); }
  ~FakeKeys() override { keys::setKeyNames(nullptr); }
  FakeKeys(const FakeKeys&) = delete;
  FakeKeys& operator=(const FakeKeys&) = delete;

  int code(std::string_view name) const override {
    auto [at, added] = codes_.try_emplace(std::string(name), static_cast<int>(codes_.size()) + 1);
    return at->second;
  }
  std::string name(int code) const override {
    for (const auto& [n, c] : codes_)
      if (c == code) return n;
    return "?";
  }

 private:
  mutable std::map<std::string, int> codes_;
};

using keys::Action;
using keys::Slot;

TEST(KeyBindings, SlotsAreNamedAndStoredUnderKeysOfTheirOwn) {
  const struct {
    const char* name;
    Slot slot;
    const char* prefsKey;
    const char* defaultKey;
  } kCases[] = {
      {"accelerate", {Action::accelerate, false}, "key.accelerate", "Up"},
      {"accelerate.alt", {Action::accelerate, true}, "key.accelerate.alt", "W"},
      {"brake.alt", {Action::brake, true}, "key.brake.alt", "S"},
      {"handbrake", {Action::handbrake, false}, "key.handbrake", "Space"},
      {"back", {Action::back, false}, "key.back", "Escape"},
      {"getInOut.alt", {Action::getInOut, true}, "key.getInOut.alt", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(keys::parseSlot(c.name), c.slot) << c.name;
    EXPECT_EQ(keys::slotName(c.slot), c.name);
    EXPECT_EQ(keys::prefsKey(c.slot), c.prefsKey);
    EXPECT_EQ(keys::defaultKeyName(c.slot), c.defaultKey) << c.name;
  }
  for (const char* bad : {"", "fly", "accelerate.", ".alt", "Accelerate"})
    EXPECT_FALSE(keys::parseSlot(bad)) << bad;
}

TEST(KeyBindings, ABoundKeyIsStoredTakenFromItsOldSlotAndTheDefaultsComeBack) {
  test::TestEngine engine;
  FakeKeys names;
  const Slot accelerate{Action::accelerate, false}, brake{Action::brake, false};
  EXPECT_EQ(keys::keyName(accelerate), "Up");
  EXPECT_EQ(keys::actionOf(names.code("W")), Action::accelerate);
  EXPECT_EQ(prefs::getInt("key.accelerate"), 0) << "nothing stored while the defaults hold";

  keys::bind(brake, names.code("W"));
  EXPECT_EQ(prefs::getInt("key.brake"), names.code("W"));
  EXPECT_EQ(keys::keyName(brake), "W");
  EXPECT_EQ(keys::keyName({Action::accelerate, true}), "") << "W left its old slot";
  EXPECT_EQ(keys::actionOf(names.code("W")), Action::brake);
  EXPECT_EQ(keys::actionOf(names.code("Down")), std::nullopt) << "brake's old first key";

  keys::restoreDefaults();
  EXPECT_EQ(keys::keyName(brake), "Down");
  EXPECT_EQ(keys::keyName({Action::accelerate, true}), "W");
  EXPECT_EQ(prefs::getInt("key.brake"), 0);
}

TEST(KeyBindings, WithoutThePlatformNoKeyIsBound) {
  test::TestEngine engine;
  EXPECT_EQ(keys::key({Action::accelerate, false}), 0);
  EXPECT_EQ(keys::keyName({Action::accelerate, false}), "");
  EXPECT_EQ(keys::actionOf(0), std::nullopt);
}

TEST(KeyBindings, TheButtonShowsItsKeyAsksForOneWhileWaitingAndThePanelGivesUpOnClosing) {
  test::TestEngine engine;
  FakeKeys names;
  engine.setBuild({{"Keys", nlohmann::json::parse(R"({"objects": [
    {"name": "Keys", "components": [{"type": "KeyBindingsPanel"}], "children": [
      {"name": "Brake", "components": [{"type": "Text"},
        {"type": "KeyBindingButton", "slot": "brake.alt"}]}]}]})")}});
  engine.loadNow("Keys");
  engine->runFrame();
  GameObject& button = test::objectAt(*engine, "Keys/Brake");
  auto& text = button.requireComponent<Text>();
  EXPECT_EQ(text.text, "S");
  button.requireComponent<KeyBindingButton>().rebind();
  engine->runFrame();
  EXPECT_EQ(text.text, "PRESS A KEY");
  EXPECT_EQ(keys::listening(), (Slot{Action::brake, true}));
  test::objectAt(*engine, "Keys").requireComponent<KeyBindingsPanel>().close();
  EXPECT_FALSE(keys::listening()) << "a closed panel waits for no key";
  EXPECT_FALSE(test::objectAt(*engine, "Keys").activeSelf());
}

}  // namespace
}  // namespace mh
