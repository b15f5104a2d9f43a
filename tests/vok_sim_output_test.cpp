// What vok-sim writes, checked on the real program: files written whole or not at all, paths
// checked before the work, standard output checked, interruptions cleaned up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/program_runner.h"
#include "tests/tool_runner.h"

namespace {

using testing::HasSubstr;
namespace fs = std::filesystem;
using Args = std::vector<std::string>;

class VokSimOutput : public ToolFilesTest {
 protected:
  // Runs the program to its end; returns its status and keeps its error output.
  int RunProgram(const Args& args, Program::Output output = Program::Output::File) {
    const Program program(args, output, PathOf("stdout"), PathOf("stderr"));
    const int status = program.Wait();
    err_ = ReadFile(PathOf("stderr"));
    return status;
  }

  void WriteText(const char* name, const std::string& text) { std::ofstream(PathOf(name)) << text; }

  // The names in the test's folder, but for the program's own standard streams.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (name != "stdout" && name != "stderr") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  Args SweepTo(const std::string& plot) {
    return {"sweep", "--approach", "W", "--straight", "0:100:50", "--runs",
            "5",     "--seed",     "1", "--plot",     plot};
  }

  std::string err_;
};

TEST_F(VokSimOutput, AFailedWriteToADeviceLeavesTheDeviceInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  const std::string full = PathOf("full");  // a copy of /dev/full
  ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  const Args cases[] = {{"run", "--seed", "0", "--png", full},
                        {"batch", "--runs", "10", "--seed", "0", "--csv", full},
                        SweepTo(full)};
  for (const Args& args : cases) {
    EXPECT_EQ(RunProgram(args), 1) << args[0];
    EXPECT_THAT(err_, HasSubstr("No space left on device"));
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
    struct stat node {};
    ASSERT_EQ(::lstat(full.c_str(), &node), 0) << "the device node is still there";
    EXPECT_TRUE(S_ISCHR(node.st_mode));
  }
}

TEST_F(VokSimOutput, ALinkIsWrittenThroughAndKept) {
  fs::create_symlink("target.png", PathOf("link.png"));
  EXPECT_EQ(RunProgram({"run", "--seed", "0", "--png", PathOf("link.png")}), 0) << err_;
  EXPECT_TRUE(fs::is_symlink(PathOf("link.png")));
  EXPECT_EQ(ReadFile(PathOf("target.png")).substr(1, 3), "PNG");
  EXPECT_EQ(Names(), (std::vector<std::string>{"link.png", "target.png"}));
}

TEST_F(VokSimOutput, PathsAreCheckedBeforeAnythingIsTouched) {
  WriteText("plot.png", "earlier plot");
  WriteText("same.out", "earlier");
  fs::create_symlink("same.out", PathOf("link.out"));
  fs::create_hard_link(PathOf("same.out"), PathOf("hard.out"));
  const struct {
    std::string csv;
    const char* problem;
  } cases[] = {
      {PathOf("missing/x.csv"), "no folder"},
      {PathOf("plot.png"), "same file"},  // the plot's own name
      {PathOf("sub/../plot.png"), "no folder"},
  };
  for (const auto& c : cases) {
    Args args = SweepTo(PathOf("plot.png"));
    args.insert(args.end(), {"--csv", c.csv});
    EXPECT_EQ(RunProgram(args), 2) << c.csv;
    EXPECT_THAT(err_, HasSubstr(c.problem));
    EXPECT_EQ(ReadFile(PathOf("plot.png")), "earlier plot") << c.csv;
  }
  for (const char* other : {"same.out", "link.out", "hard.out"}) {
    Args args = SweepTo(PathOf("same.out"));
    args.insert(args.end(), {"--csv", PathOf(other)});
    EXPECT_EQ(RunProgram(args), 2) << other;
    EXPECT_THAT(err_, HasSubstr("is the same file as --plot"));
    EXPECT_EQ(ReadFile(PathOf("same.out")), "earlier") << other;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"hard.out", "link.out", "plot.png", "same.out"}));
}

TEST_F(VokSimOutput, StandardOutputThatCannotBeWrittenGivesStatus1) {
  const Args commands[] = {{"run", "--seed", "0"},
                           {"run", "--seed", "0", "--json"},
                           {"batch", "--runs", "20", "--seed", "0"},
                           SweepTo(PathOf("plot.png"))};
  for (const Args& args : commands) {
    for (const std::string& out : {std::string("/dev/full")}) {
      const Program program(args, Program::Output::File, out, PathOf("stderr"));
      EXPECT_EQ(program.Wait(), 1) << args[0] << " > " << out;
      EXPECT_THAT(ReadFile(PathOf("stderr")), HasSubstr("cannot write to standard output: No space left"));
    }
    EXPECT_EQ(RunProgram(args, Program::Output::Closed), 1) << args[0] << " >&-";
    EXPECT_THAT(err_, HasSubstr("cannot write to standard output: Bad file descriptor"));
    EXPECT_EQ(RunProgram(args, Program::Output::BrokenPipe), 1) << args[0] << " | (gone)";
    EXPECT_THAT(err_, HasSubstr("cannot write to standard output: Broken pipe"));
  }
}

// A long batch or sweep, interrupted: it stops at once, removes its temporary files and leaves
// the earlier file byte for byte as it was.
TEST_F(VokSimOutput, AnInterruptionLeavesEarlierFilesAsTheyWere) {
  const std::string earlier = "seed,W_straight\n0,44\n";
  const struct {
    Args args;
    int signal;
  } cases[] = {
      {{"batch", "--runs", "1000000", "--seed", "0", "--csv", PathOf("x.csv")}, SIGINT},
      {{"batch", "--runs", "1000000", "--seed", "0", "--csv", PathOf("x.csv")}, SIGTERM},
      {{"sweep", "--approach", "S", "--straight", "0:100:1", "--runs", "9900", "--plot", PathOf("x.csv")},
       SIGINT},
  };
  for (const auto& c : cases) {
    WriteText("x.csv", earlier);
    const Program program(c.args, Program::Output::File, PathOf("stdout"), PathOf("stderr"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto signalled = std::chrono::steady_clock::now();
    program.Signal(c.signal);
    EXPECT_EQ(program.Wait(), 128 + c.signal) << c.args[0];
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::milliseconds(500)) << "promptly";
    EXPECT_EQ(ReadFile(PathOf("x.csv")), earlier);
    EXPECT_EQ(Names(), (std::vector<std::string>{"x.csv"})) << "no temporary file left";
  }
}

TEST_F(VokSimOutput, AKilledBatchLeavesTheEarlierFileWhole) {
  WriteText("x.csv", "earlier\n");
  const Program program({"batch", "--runs", "1000000", "--seed", "0", "--csv", PathOf("x.csv")},
                        Program::Output::File, PathOf("stdout"), PathOf("stderr"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  program.Signal(SIGKILL);
  EXPECT_EQ(program.Wait(), 128 + SIGKILL);
  EXPECT_EQ(ReadFile(PathOf("x.csv")), "earlier\n") << "only the hidden temporary file can be left";
}

}  // namespace
