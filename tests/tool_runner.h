#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/vok_sim_cli.h"
#include "platform/manual_clock.h"

// vok-sim as a user calls it, with what it printed and its exit status.
struct Outcome {
  int status;
  std::string out, err;
};

inline Outcome RunTool(std::vector<std::string> args, const ManualClock& clock = ManualClock()) {
#ifdef VOK_SIM_MEDIA_MODULE
  ::setenv("VOK_SIM_MEDIA", VOK_SIM_MEDIA_MODULE, 0);  // not beside the test program: name it
#endif
  args.insert(args.begin(), "vok-sim");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  const int status = VokSimMain(static_cast<int>(argv.size()), argv.data(), out, err, clock);
  return {status, out.str(), err.str()};
}

// Arguments the tool must refuse, and the argument its one-line message must name.
struct BadInput {
  std::vector<std::string> args;
  const char* namedInMessage;
};

inline void ExpectRejected(const BadInput& c) {
  const Outcome o = RunTool(c.args);
  std::string joined;
  for (const std::string& a : c.args) joined += a + " ";
  EXPECT_EQ(o.status, 2) << joined;
  EXPECT_THAT(o.err, testing::HasSubstr(c.namedInMessage)) << joined;
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << joined << ": " << o.err;
  EXPECT_TRUE(o.out.empty()) << joined;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of its own for the files a test writes, removed afterwards.
class ToolFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("vok-sim-test-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string PathOf(const char* name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
};
