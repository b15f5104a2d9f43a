/*
 * Checks single runs and their pictures by what a user gets back: the status, the two output
 * streams and the files written. Each test hands an argument list to RunTool and reads the
 * Outcome. A fixed seed makes a run repeatable, so exact figures can be pinned and the output of
 * two calls compared as plain text. Refused arguments are listed in tables of BadInput, which pair
 * a command with the text its error must contain, and go through ExpectRejected.
 */
#include "cli/vok_sim_cli.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/manual_clock.h"
#include "tests/tool_runner.h"

namespace {

using testing::HasSubstr;

TEST(VokSimRun, JsonOfTheDefaultRunFromSeedZero) {
  const Outcome o = RunTool({"run", "--seed", "0", "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  const auto json = nlohmann::json::parse(o.out);
  EXPECT_EQ(json["seed"], 0);
  // A run that is not stopped early reports frame 2001, a number that --stop-at-frame itself
  // refuses.
  EXPECT_EQ(json["frame_number"], 2001);
  const auto& w = json["approaches"]["W"];
  EXPECT_EQ(w["straight"], 44);
  EXPECT_EQ(w["right"], 26);
  EXPECT_EQ(w["exit"], 21);
  EXPECT_EQ(w["spaces"], 9);
  // The figures hang together: 44 + 26 + 21 vehicles and 9 spaces fill 100 slots, and the 91
  // vehicles at 36 each give 3276.
  EXPECT_EQ(w["capacity"], 3276);
  EXPECT_EQ(w["catch_up"].size(), 44u);
  EXPECT_EQ(w["catch_up"][0], -20);
  // Positions are listed for 100 entries per movement whatever the number of vehicles; right has
  // 100 here although 26 vehicles turn right.
  for (const char* movement : {"straight", "right", "exit"}) EXPECT_EQ(w["positions"][movement].size(), 100u);
  EXPECT_EQ(w["positions"]["right"][0], 2020.0 - 20 * 6);
  EXPECT_EQ(json["access_spaces"], nlohmann::json::parse(R"({"right":39,"up":27,"left":31,"down":29})"));
  for (const char* a : {"S", "E", "N"}) EXPECT_TRUE(json["approaches"].contains(a));
}

TEST(VokSimRun, MixesAndStopFrameReachTheRun) {
  const Outcome o = RunTool(
      {"run", "--seed", "9", "--mix", "W=100/0/0", "--mix", "N=0/0/0", "--stop-at-frame", "37", "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  const auto json = nlohmann::json::parse(o.out);
  EXPECT_EQ(json["frame_number"], 37);
  // A straight share of 100 fills 99 slots, not 100, and 99 * 36 gives the 3564 below. N, with
  // shares of 0, stays empty and reports 100 spaces.
  EXPECT_EQ(json["approaches"]["W"]["straight"], 99);
  EXPECT_EQ(json["approaches"]["W"]["capacity"], 3564);
  EXPECT_EQ(json["approaches"]["N"]["spaces"], 100);
  // The first straight vehicle is one unit further on with each frame after the first, so at frame
  // 37 it stands at 37 - 1 = 36.
  EXPECT_EQ(json["approaches"]["W"]["positions"]["straight"][0], 36.0);
}

TEST(VokSimRun, WithoutASeedItSeedsFromTheUtcClockAndSaysSo) {
  ManualClock clock;
  // The value fits in 32 bits, so it can appear unchanged as the seed.
  clock.utcMs = 55'555'555;
  const Outcome o = RunTool({"run"}, clock);
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_THAT(o.out, HasSubstr("seed 55555555"));
  // Giving the printed seed back must reproduce the output exactly, so the text may not differ by
  // where the seed came from.
  const Outcome again = RunTool({"run", "--seed", "55555555"});
  EXPECT_EQ(again.out, o.out);
}

TEST(VokSimRun, BadInputGetsOneLineNamingTheArgumentAndStatus2) {
  // 4294967296 is one past the largest 32-bit seed, and 60/30/20 adds up to 110. The two mixes for
  // W are valid one by one and refused as a repeat.
  const BadInput cases[] = {
      {{"run", "--seed", "-1"}, "--seed"},
      {{"run", "--seed", "4294967296"}, "--seed"},
      {{"run", "--seed", "12x"}, "--seed"},
      {{"run", "--seed", ""}, "--seed"},
      {{"run", "--stop-at-frame", "0"}, "--stop-at-frame"},
      {{"run", "--stop-at-frame", "2001"}, "--stop-at-frame"},
      {{"run", "--stop-at-frame", "1.5"}, "--stop-at-frame"},
      {{"run", "--mix", "W=101/0/0"}, "--mix"},
      {{"run", "--mix", "W=-1/0/0"}, "--mix"},
      {{"run", "--mix", "W=60/30/20"}, "--mix"},
      {{"run", "--mix", "W=40/30"}, "--mix"},
      {{"run", "--mix", "W=40/30/20/10"}, "--mix"},
      {{"run", "--mix", "X=40/30/20"}, "--mix"},
      {{"run", "--mix", "40/30/20"}, "--mix"},
      {{"run", "--mix", "w=40/30/20"}, "--mix"},
      {{"run", "--mix", "W=40/30/20", "--mix", "W=10/10/10"}, "--mix"},
      {{"run", "--frames", "3"}, "--frames"},
      {{"run", "--seed"}, "--seed"},
      {{}, "run"},
      {{"walk"}, "walk"},
  };
  for (const BadInput& c : cases) ExpectRejected(c);
}

TEST(VokSimRun, HelpExitsZero) {
  const Outcome o = RunTool({"run", "--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_THAT(o.out, HasSubstr("--stop-at-frame"));
}

using VokSimPictures = ToolFilesTest;

TEST_F(VokSimPictures, WritesTheResultsPictureAndTheSameFiguresAsWithoutIt) {
  const std::string png = PathOf("results.png");
  const Outcome drawn = RunTool({"run", "--seed", "0", "--png", png, "--json"});
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_EQ(drawn.out, RunTool({"run", "--seed", "0", "--json"}).out);
  EXPECT_TRUE(drawn.err.empty()) << drawn.err;
  EXPECT_EQ(ReadFile(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// Both commands use the same seed and stop frame, so the difference between the files comes from
// --frame alone.
TEST_F(VokSimPictures, FramePictureIsTheFrameAsShownAndDiffersFromTheResults) {
  const std::string frame = PathOf("frame.png"), results = PathOf("results.png");
  ASSERT_EQ(
      RunTool({"run", "--seed", "5", "--stop-at-frame", "300", "--frame", "300", "--png", frame}).status, 0);
  ASSERT_EQ(RunTool({"run", "--seed", "5", "--stop-at-frame", "300", "--png", results}).status, 0);
  EXPECT_NE(ReadFile(frame), ReadFile(results));
  EXPECT_GT(ReadFile(frame).size(), 1000u);
}

TEST_F(VokSimPictures, PictureArgumentsItCannotUseGetStatus2) {
  const std::string missingFolder = PathOf("no-such-folder/x.png");
  const BadInput cases[] = {
      {{"run", "--png", missingFolder}, "--png"},
      {{"run", "--png", ""}, "--png"},
      {{"run", "--frame", "10"}, "--frame"},
      {{"run", "--frame", "0", "--png", PathOf("a.png")}, "--frame"},
      {{"run", "--stop-at-frame", "100", "--frame", "101", "--png", PathOf("a.png")}, "--frame"},
  };
  for (const BadInput& c : cases) ExpectRejected(c);
  // Both cases that name a.png have a bad --frame, so the refusal must come before the picture
  // file is created.
  EXPECT_FALSE(std::filesystem::exists(PathOf("a.png")));
}

}  // namespace
