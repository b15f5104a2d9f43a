// The shared table of hostile values (tests/data/bad_inputs.json), against vok-sim: every
// value of every parameter the command line takes gets status 2 and one line naming the option.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "tests/tool_runner.h"

namespace {

// The command line's own spelling of each parameter, written out here so that a wrong one in
// the program is caught rather than copied.
const std::map<std::string, std::string> kOptions = {{"seed", "--seed"},
                                                     {"runs", "--runs"},
                                                     {"mixes", "--mix"},
                                                     {"threads", "--threads"},
                                                     {"shard", "--shard"},
                                                     {"stop_at_frame", "--stop-at-frame"},
                                                     {"frame", "--frame"},
                                                     {"approach", "--approach"},
                                                     {"straight", "--straight"},
                                                     {"a", "--a"},
                                                     {"b", "--b"},
                                                     {"confidence", "--confidence"},
                                                     {"half_width", "--half-width"},
                                                     {"relative", "--relative"},
                                                     {"pilot", "--pilot"},
                                                     {"max_runs", "--max-runs"},
                                                     {"figures", "--figure"},
                                                     {"factors", "--factor"},
                                                     {"lhs", "--lhs"},
                                                     {"limit", "--limit"},
                                                     {"paths", ""}};

// The arguments each request of the table starts from. The picture request is a run with a picture
// path added, and the tests check afterwards that nothing was written there. Looked up with at(),
// so a request missing here throws and fails the test.
const std::map<std::string, std::vector<std::string>> kCommands = {
    {"run", {"run"}},         {"picture", {"run", "--png", "/tmp/vok-sim-bad-input-never-written.png"}},
    {"batch", {"batch"}},     {"sweep", {"sweep"}},
    {"compare", {"compare"}}, {"design", {"design"}},
    {"plan", {"plan"}},       {"summarize", {"summarize"}}};

// Appends the option and its value as two arguments: seed and 5 become --seed 5. A parameter whose
// spelling is empty adds its value alone, as a positional argument. A key missing from kOptions
// throws, so a new parameter of the table needs its spelling there first.
void Add(std::vector<std::string>& args, const std::string& key, const std::string& value) {
  const std::string& option = kOptions.at(key);
  if (!option.empty()) args.push_back(option);
  args.push_back(value);
}

// Read afresh by each test. If the file can't be opened or isn't valid JSON, parse throws and the
// calling test fails.
nlohmann::json Table() {
  std::ifstream file(std::string(VOK_TESTS_DATA) + "/bad_inputs.json");
  return nlohmann::json::parse(file);
}

// Whether the case lists this front end under "in". Every case needs that list: reading a missing
// key of a const json is undefined, not an empty result.
bool TakenBy(const nlohmann::json& c, std::string_view frontEnd) {
  const auto& in = c["in"];
  return std::find(in.begin(), in.end(), frontEnd) != in.end();
}

TEST(VokSimBadInputs, EveryHostileValueOfTheSharedTableIsRefusedNamingItsOption) {
  const nlohmann::json table = Table();
  int tried = 0;
  for (const auto& c : table["cases"]) {
    if (!TakenBy(c, "cli")) continue;
    const std::string request = c["request"], parameter = c["parameter"];
    // A case's own context replaces the request's shared one as a whole; the two are not merged.
    const auto& context = c.contains("context") ? c["context"] : table["context"][request];
    // Each value is converted to a string, so the table has to write numbers as strings too; a
    // bare number would throw.
    for (const std::string value : c["values"]) {
      std::vector<std::string> args = kCommands.at(request);
      for (const auto& [key, given] : context.items()) {
        // The parameter under test is left out of the context, or it would be given twice and
        // could be refused for that instead of for its value.
        if (key != parameter) Add(args, key, given);
      }
      Add(args, parameter, value);
      const Outcome o = RunTool(args);
      const std::string what = request + " " + parameter + "=" + value;
      EXPECT_EQ(o.status, 2) << what << ": " << o.err;
      EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << what << ": " << o.err;
      EXPECT_TRUE(o.out.empty()) << what;
      // Two spaces before the parenthesis would mean the message left a blank where the refused
      // value belongs.
      EXPECT_THAT(o.err, testing::Not(testing::HasSubstr("got  ("))) << what << ": shows nothing as given";
      if (parameter != "paths") {
        EXPECT_THAT(o.err, testing::HasSubstr(kOptions.at(parameter))) << what;
      }
      ++tried;
    }
  }
  // Without a floor, an empty list or a filter that matches no case would pass having tried
  // nothing.
  EXPECT_GT(tried, 80);
  // A refused picture request must fail before it writes its file.
  EXPECT_FALSE(std::filesystem::exists("/tmp/vok-sim-bad-input-never-written.png"));
}

TEST(VokSimBadInputs, AnOptionOfTheSharedTableGivenTwiceIsRefusedNamingIt) {
  const nlohmann::json table = Table();
  int tried = 0;
  for (const auto& c : table["given_twice"]) {
    if (!TakenBy(c, "cli")) continue;
    const std::string request = c["request"], parameter = c["parameter"];
    std::vector<std::string> args = kCommands.at(request);
    for (const auto& [key, given] : table["context"][request].items()) {
      if (key != parameter) Add(args, key, given);
    }
    // All the values go into one command line, unlike the test above, which runs the tool once for
    // each: values 1 and 2 of seed give --seed 1 --seed 2.
    for (const std::string value : c["values"]) Add(args, parameter, value);
    const Outcome o = RunTool(args);
    const std::string what = request + " " + parameter + " twice";
    EXPECT_EQ(o.status, 2) << what << ": " << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << what << ": " << o.err;
    EXPECT_TRUE(o.out.empty()) << what;
    // The colon ties the name to the start of the complaint; the option merely appearing elsewhere
    // in the line is not enough.
    EXPECT_THAT(o.err, testing::HasSubstr(kOptions.at(parameter) + ": ")) << what;
    EXPECT_THAT(o.err, testing::HasSubstr("twice"))
        << what;  // in the library's words, as every front end says it
    ++tried;
  }
  EXPECT_GE(tried, 10);
  EXPECT_FALSE(std::filesystem::exists("/tmp/vok-sim-bad-input-never-written.png"));
}

// Every bad study file of the shared table: status 2 and one line naming the file and the key.
TEST(VokSimBadInputs, EveryBadStudyFileOfTheSharedTableIsRefusedNamingItsKey) {
  const nlohmann::json table = Table();
  // The process id keeps test programs running at the same time from overwriting each other's
  // file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("vok-sim-bad-study-" + std::to_string(::getpid()) + ".json"))
          .string();
  int tried = 0;
  for (const auto& c : table["study_files"]) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool reads it. Opening it again truncates it, so nothing of the previous
    // case remains.
    std::ofstream(path) << c["file"].dump();
    const Outcome o = RunTool({"study", path});
    const std::string what = c["file"].dump();
    EXPECT_EQ(o.status, 2) << what << ": " << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << what << ": " << o.err;
    EXPECT_TRUE(o.out.empty()) << what;
    EXPECT_THAT(o.err, testing::HasSubstr(path + ": " + c["key"].get<std::string>())) << what;
    ++tried;
  }
  // The checks in the loop are EXPECTs, so a failed case doesn't stop the later ones or skip this
  // removal.
  std::filesystem::remove(path);
  EXPECT_GE(tried, 20);
}

}  // namespace
