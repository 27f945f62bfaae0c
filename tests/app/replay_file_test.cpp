// The replay file: what is written reads back exactly, and what was damaged, edited or made
// by another build is refused with a reason; the build's fingerprint follows its game code.
#include "app/replay_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay_code_hash.h"
#include "support/test_engine.h"

namespace mh::app {
namespace {

Replay sample() {
  Replay r;
  r.build = "0123456789abcdef";
  r.start = {2, 3, controls::Mode::wheel, 12.345678901234567, 1.0 / 120, 1, true};
  ReplayFrame a;
  a.delta = 1.0 / 60;
  a.held.buttons[0] = true;
  a.held.wheel = -0.3333333f;
  a.held.desktop = {1, 0, 0.1f};
  using Kind = ReplayEvent::Kind;
  a.during = {
      {Kind::click, "VehicleCanvas/4"}, {Kind::background, {}}, {Kind::click, "Panels/1/0/6"}};
  // A script's between the frames: the app left and came back with no frame between.
  a.after = {{Kind::click, "Canvas/2"}, {Kind::background, {}}, {Kind::foreground, {}}};
  ReplayFrame b;
  b.delta = 0.0123456789;
  b.held.walk = {0.25f, -1};
  b.held.desktopWalk = {-0.5f, 0.75f};
  b.during = {{Kind::foreground, {}}};
  b.after = {{Kind::background, {}}, {Kind::click, "Canvas/3/1"}};
  r.frames = {a, b};
  r.outcome = ReplayOutcome{true, 47.9333344f, {44.0001f, 0.25f, -235.123f}};
  return r;
}

// The same text with its check line made again, as a careful editor would.
std::string resealed(std::string body) {
  char check[40];
  std::snprintf(check, sizeof check, "check %016llx\n",
                static_cast<unsigned long long>(ReplayFile::checksum(body)));
  return body + check;
}

std::string bodyOf(const std::string& text) { return text.substr(0, text.rfind("check ")); }

TEST(ReplayFile, WhatIsWrittenReadsBackExactly) {
  const Replay r = sample();
  std::string error;
  const auto back = ReplayFile::read(ReplayFile::write(r), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->build, r.build);
  EXPECT_EQ(back->start.level, 2);
  EXPECT_EQ(back->start.vehicle, 3);
  EXPECT_EQ(back->start.mode, controls::Mode::wheel);
  EXPECT_EQ(back->start.time, r.start.time);
  EXPECT_EQ(back->start.backlog, r.start.backlog);
  EXPECT_TRUE(back->start.playUnfocused);
  ASSERT_EQ(back->frames.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(back->frames[k].delta, r.frames[k].delta);
    EXPECT_TRUE(back->frames[k].held == r.frames[k].held) << "frame " << k;
    EXPECT_TRUE(back->frames[k].during == r.frames[k].during) << "frame " << k << ", in order";
    EXPECT_TRUE(back->frames[k].after == r.frames[k].after) << "frame " << k << ", in order";
  }
  ASSERT_TRUE(back->outcome);
  EXPECT_EQ(back->outcome->time, r.outcome->time);
  EXPECT_EQ(back->outcome->position.z, r.outcome->position.z);
  EXPECT_EQ(ReplayFile::write(*back), ReplayFile::write(r));
}

TEST(ReplayFile, DamagedEditedOrMalformedFilesAreRefusedWithAReason) {
  const std::string good = ReplayFile::write(sample());
  std::string edited = good;
  edited.replace(edited.find("level 2"), 7, "level 0");
  const std::string body = bodyOf(good);
  const struct {
    const char* what;
    std::string text;
    const char* reason;
  } cases[] = {
      {"a level changed by hand", edited, "changed by hand"},
      {"cut short", good.substr(0, good.size() / 2), "no check line"},
      {"empty", "", "no check line"},
      {"one bit flipped",
       [&] {
         std::string t = good;
         t[t.find("frame") + 8] ^= 1;
         return t;
       }(),
       "damaged"},
      {"another format", resealed("mudhaul-replay 2\n" + body.substr(body.find('\n') + 1)),
       "line 1"},
      {"a button neither 0 nor 1",
       resealed(body.substr(0, body.find(" 1000 ")) + " 1020 " +
                body.substr(body.find(" 1000 ") + 6)),
       "0 or 1"},
      {"a steer out of range", resealed(body + "frame 0.1 0000 0 0 0 0 7 0 0 0 0\n"), "-1..1"},
      {"\"then\" before a frame", resealed(body + "then frame 0.1 0000 0 0 0 0 0 0 0 0 0\n"),
       "only a click or an app event"},
      {"a click before any frame", resealed(body.substr(0, body.find("frame")) + "click A/1\n"),
       "before the first frame"},
      {"no clock", resealed([&] {
         std::string t = body;
         t.erase(t.find("clock"), t.find('\n', t.find("clock")) - t.find("clock") + 1);
         return t;
       }()),
       "no \"clock\" line"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ReplayFile::read(c.text, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ReplayFile, AReplayOfAnotherBuildIsNotPlayed) {
  test::TempDir dir;
  const auto file = dir.path() / "run.mhr";
  std::string error;
  ASSERT_TRUE(ReplayFile::save(file, sample(), error)) << error;
  EXPECT_TRUE(ReplayFile::load(file, "0123456789abcdef", error)) << error;
  EXPECT_FALSE(ReplayFile::load(file, "fedcba9876543210", error));
  EXPECT_NE(error.find("another build"), std::string::npos) << error;
  EXPECT_FALSE(ReplayFile::load(dir.path() / "none.mhr", "0123456789abcdef", error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

TEST(ReplayFile, TheFingerprintFollowsTheGameCodeAndTheGameplayScene) {
  test::TempDir dir;
  const auto scene = dir.path() / "scene.json";
  std::ofstream(scene) << "{\"objects\": []}";
  const std::string before = ReplayFile::fingerprint("0011223344556677", scene);
  EXPECT_EQ(ReplayFile::fingerprint("0011223344556677", scene), before);
  EXPECT_NE(ReplayFile::fingerprint("0011223344556678", scene), before) << "other game code";
  std::ofstream(scene) << "{\"objects\": [{}]}";
  EXPECT_NE(ReplayFile::fingerprint("0011223344556677", scene), before) << "another scene";
}

// The build step's script on a small tree of its own: the hash it writes for `files`.
std::string codeHashOf(const std::filesystem::path& root, const std::vector<std::string>& files,
                       const std::filesystem::path& work) {
  const std::filesystem::path script =
      std::filesystem::path(MUDHAUL_TEST_ASSETS) / "../../src/app/replay_code_hash.cmake";
  const auto list = work / "hashed.list", out = work / "hash.cpp";
  {
    std::ofstream lines(list);
    for (const std::string& f : files) lines << (root / f).string() << "\n";
  }
  const std::string command = "cmake -DLIST=" + list.string() + " -DROOT=" + root.string() +
                              " -DOUT=" + out.string() + " -P " + script.string();
  if (std::system(command.c_str()) != 0) return "the script failed: " + command;
  std::ifstream in(out);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string source = text.str();
  const auto at = source.find("return \"");
  return at == std::string::npos ? "no hash in: " + source : source.substr(at + 8, 16);
}

TEST(ReplayFile, TheCodeHashFollowsEveryHashedFileWhereverTheTreeIs) {
  test::TempDir dir;
  const std::vector<std::string> files = {"engine/core/a.cpp", "game/gameplay/b.h"};
  const auto write = [&](const std::filesystem::path& root, const char* b) {
    std::filesystem::create_directories(root / "engine/core");
    std::filesystem::create_directories(root / "game/gameplay");
    std::ofstream(root / files[0]) << "int a() { return 1; }\n";
    std::ofstream(root / files[1]) << b;
  };
  write(dir.path() / "one", "int b();\n");
  write(dir.path() / "two", "int b();\n");
  const std::string hash = codeHashOf(dir.path() / "one", files, dir.path());
  ASSERT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << hash;
  ASSERT_EQ(hash.size(), 16u) << hash;
  EXPECT_EQ(codeHashOf(dir.path() / "two", files, dir.path()), hash) << "another checkout";
  write(dir.path() / "two", "int b(int);\n");
  EXPECT_NE(codeHashOf(dir.path() / "two", files, dir.path()), hash) << "a header changed";
  EXPECT_NE(codeHashOf(dir.path() / "one", {files[0]}, dir.path()), hash) << "a file fewer";
  EXPECT_EQ(gameCodeHash().size(), 16u) << "this build's own: " << gameCodeHash();
}

}  // namespace
}  // namespace mh::app
