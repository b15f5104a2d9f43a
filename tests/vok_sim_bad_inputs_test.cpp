// The shared table of hostile values (tests/data/bad_inputs.json), against vok-sim: every
// value of every parameter the command line takes gets status 2 and one line naming the option.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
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
                                                     {"paths", ""}};

// The arguments a request starts from, before the test adds its context and the value under test.
// The picture request is a run that also has --png, because --frame without --png is refused for
// that alone and a bad frame number would prove nothing.
const std::map<std::string, std::vector<std::string>> kCommands = {
    {"run", {"run"}},
    {"picture", {"run", "--png", "/tmp/vok-sim-bad-input-never-written.png"}},
    {"batch", {"batch"}},
    {"sweep", {"sweep"}},
    {"compare", {"compare"}},
    {"plan", {"plan"}},
    {"summarize", {"summarize"}}};

// Appends one parameter as the command line expects it. A key whose option text is empty is
// positional, so the value goes in alone, as the files of summarize do. A key that kOptions lacks
// makes at() throw, so a parameter new to the table fails the test instead of being skipped.
void Add(std::vector<std::string>& args, const std::string& key, const std::string& value) {
  const std::string& option = kOptions.at(key);
  if (!option.empty()) args.push_back(option);
  args.push_back(value);
}

TEST(VokSimBadInputs, EveryHostileValueOfTheSharedTableIsRefusedNamingItsOption) {
  std::ifstream file(std::string(VOK_TESTS_DATA) + "/bad_inputs.json");
  const nlohmann::json table = nlohmann::json::parse(file);
  int tried = 0;
  for (const auto& c : table["cases"]) {
    const auto& in = c["in"];
    if (std::find(in.begin(), in.end(), "cli") == in.end()) continue;
    const std::string request = c["request"], parameter = c["parameter"];
    // A case's own context replaces the shared one for its request whole; the two are not merged.
    // A case without one needs an entry for its request in the shared table, since operator[] on a
    // const json may not be given a missing key.
    const auto& context = c.contains("context") ? c["context"] : table["context"][request];
    for (const std::string value : c["values"]) {
      std::vector<std::string> args = kCommands.at(request);
      for (const auto& [key, given] : context.items()) {
        // The parameter under test is left out of the context so that it is given once, with the
        // hostile value. Given twice, it could be refused as a repeat and hide that the value
        // itself was accepted.
        if (key != parameter) Add(args, key, given);
      }
      Add(args, parameter, value);
      const Outcome o = RunTool(args);
      const std::string what = request + " " + parameter + "=" + value;
      EXPECT_EQ(o.status, 2) << what << ": " << o.err;
      EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << what << ": " << o.err;
      EXPECT_TRUE(o.out.empty()) << what;
      if (parameter != "paths") {
        EXPECT_THAT(o.err, testing::HasSubstr(kOptions.at(parameter))) << what;
      }
      ++tried;
    }
  }
  // Guards against an empty pass: if the table lost its cases or the "cli" filter matched none,
  // the loops would check nothing and still succeed.
  EXPECT_GT(tried, 80);
  EXPECT_FALSE(std::filesystem::exists("/tmp/vok-sim-bad-input-never-written.png"));
}

}  // namespace
