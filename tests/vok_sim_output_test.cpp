// What vok-sim writes, checked on the real program: files written whole or not at all, paths
// checked before the work, standard output checked, interruptions cleaned up.
#include <fmt/format.h>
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

  // Waits until the program is at its work: its hidden temporary file is in `folder`, made once
  // every argument was good and before the first run.
  static void WaitUntilAtWork(const fs::path& folder) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(".")) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ADD_FAILURE() << "no temporary file appeared in " << folder;
  }

  Args SweepTo(const std::string& plot) {
    return {"sweep", "--approach", "W", "--straight", "0:100:50", "--runs",
            "5",     "--seed",     "1", "--plot",     plot};
  }

  std::string err_;
};

TEST_F(VokSimOutput, AFailedWriteToADeviceLeavesTheDeviceInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  const std::string full = PathOf("full.png");  // a copy of /dev/full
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

// A name that holds a terminal's escapes, a line break or bytes that are no UTF-8 is shown
// escaped in every message that names it, so that it cannot drive the terminal.
TEST_F(VokSimOutput, AHostileNameIsShownEscapedInEveryMessage) {
  const std::string hostile = "no\ndir\x1b]0;PWNED\a\x1b[31m\xff";
  const std::string shown = R"(no\ndir\x1b]0;PWNED\x07\x1b[31m\xff)";
  const std::string at = PathOf(hostile.c_str());
  fs::create_directories(at);
  fs::create_symlink(at + ".loop.csv", at + ".loop.csv");
  WriteText((hostile + ".csv").c_str(), "earlier");
  fs::create_hard_link(at + ".csv", at + ".png");
  const struct {
    const char* problem;
    Args files;
    std::string named;
  } cases[] = {
      {"no folder", {"--csv", PathOf("missing") + "/" + hostile + "/x.csv"}, "missing/" + shown + "/x.csv'"},
      {"a folder", {"--csv", at}, shown + "' is a folder"},
      {"too many links", {"--csv", at + ".loop.csv"}, shown + ".loop.csv'"},
      {"the same file", {"--csv", at + ".csv", "--plot", at + ".png"}, shown + ".png' is the same file"},
  };
  for (const auto& c : cases) {
    Args args = {"batch", "--runs", "3", "--seed", "1"};
    args.insert(args.end(), c.files.begin(), c.files.end());
    EXPECT_EQ(RunProgram(args), 2) << c.problem;
    EXPECT_THAT(err_, HasSubstr(c.named)) << c.problem;
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << c.problem << ": " << err_;
    EXPECT_EQ(err_.find_first_of("\x1b\a\xff"), std::string::npos) << c.problem;
  }
}

// A file rewritten is a new file in the old one's place: it keeps the old one's mode, owner
// and group, while a hard link to the old one keeps the old content.
TEST_F(VokSimOutput, ARewrittenFileKeepsItsModeOwnerAndGroupAndAHardLinkTheOldContent) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
  WriteText("k.csv", "earlier\n");
  ASSERT_EQ(::chown(PathOf("k.csv").c_str(), 1, 2), 0);
  ASSERT_EQ(::chmod(PathOf("k.csv").c_str(), 0640), 0);
  fs::create_hard_link(PathOf("k.csv"), PathOf("hard.csv"));
  ASSERT_EQ(RunProgram({"batch", "--runs", "3", "--seed", "1", "--csv", PathOf("k.csv")}), 0) << err_;
  struct stat file {};
  ASSERT_EQ(::stat(PathOf("k.csv").c_str(), &file), 0);
  EXPECT_EQ(file.st_uid, 1u);
  EXPECT_EQ(file.st_gid, 2u);
  EXPECT_EQ(file.st_mode & 07777, 0640u);
  EXPECT_THAT(ReadFile(PathOf("k.csv")), testing::StartsWith("seed,"));
  EXPECT_EQ(ReadFile(PathOf("hard.csv")), "earlier\n");
}

// Descriptors 0, 1 and 2 left closed are taken by no file of the program's: what it prints
// cannot land in a file it writes.
TEST_F(VokSimOutput, ClosedStandardDescriptorsAreTakenByNoFileOfTheProgram) {
  ProgramSurroundings surroundings;
  surroundings.inputClosed = true;
  const Program program({"batch", "--runs", "1000000", "--seed", "0", "--csv", PathOf("x.csv")},
                        Program::Output::Closed, "", PathOf("stderr"), surroundings);
  WaitUntilAtWork(folder_);
  for (const int fd : {0, 1}) {
    const std::string link = "/proc/" + std::to_string(program.Pid()) + "/fd/" + std::to_string(fd);
    std::error_code error;
    const fs::path target = fs::read_symlink(link, error);
    EXPECT_FALSE(error) << link << " is filled";
    EXPECT_EQ(target.string().find(folder_.string()), std::string::npos) << fd << " -> " << target;
  }
  program.Signal(SIGTERM);
  EXPECT_EQ(program.Wait(), 128 + SIGTERM);
  EXPECT_TRUE(Names().empty()) << "no temporary file left";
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
  WriteText("same.png", "earlier");
  fs::create_symlink("same.png", PathOf("link.out"));
  fs::create_hard_link(PathOf("same.png"), PathOf("hard.out"));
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
  for (const char* other : {"same.png", "link.out", "hard.out"}) {
    Args args = SweepTo(PathOf("same.png"));
    args.insert(args.end(), {"--csv", PathOf(other)});
    EXPECT_EQ(RunProgram(args), 2) << other;
    EXPECT_THAT(err_, HasSubstr("--plot: '" + PathOf("same.png") + "' is the same file as --csv"));
    EXPECT_EQ(ReadFile(PathOf("same.png")), "earlier") << other;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"hard.out", "link.out", "plot.png", "same.png"}));
}

// A standard output that fails gives status 1 and changes no file: the command says what it
// did only once its files are whole, and puts them in place only once that has been said.
TEST_F(VokSimOutput, StandardOutputThatCannotBeWrittenGivesStatus1AndChangesNoFile) {
  const Args commands[] = {
      {"run", "--seed", "0", "--png", PathOf("plot.png")},
      {"run", "--seed", "0", "--json"},
      {"batch", "--runs", "20", "--seed", "0", "--csv", PathOf("plot.png")},
      SweepTo(PathOf("plot.png")),
      {"compare", "--runs", "20", "--seed", "0", "--a", "W=10/10/10", "--plot", PathOf("plot.png")},
      // The rows go to the standard output as they are played: the first
      // block that cannot be written stops the million runs.
      {"batch", "--runs", "1000000", "--seed", "1", "--csv", "-", "--plot", PathOf("plot.png")}};
  for (const Args& args : commands) {
    std::string command = "vok-sim";
    for (const std::string& arg : args) command += " " + arg;
    WriteText("plot.png", "earlier plot");
    const Program full(args, Program::Output::File, "/dev/full", PathOf("stderr"));
    EXPECT_EQ(full.Wait(), 1) << command << " > /dev/full";
    EXPECT_THAT(ReadFile(PathOf("stderr")), HasSubstr("cannot write to standard output: No space left"));
    EXPECT_EQ(RunProgram(args, Program::Output::Closed), 1) << command << " >&-";
    EXPECT_THAT(err_, HasSubstr("cannot write to standard output: Bad file descriptor"));
    EXPECT_EQ(RunProgram(args, Program::Output::BrokenPipe), 1) << command << " | (gone)";
    EXPECT_THAT(err_, HasSubstr("cannot write to standard output: Broken pipe"));
    EXPECT_EQ(ReadFile(PathOf("plot.png")), "earlier plot") << command;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"plot.png"}));
}

// A long batch or sweep, interrupted: it stops at once, removes its temporary files and leaves
// the earlier file byte for byte as it was.
TEST_F(VokSimOutput, AnInterruptionLeavesEarlierFilesAsTheyWere) {
  const std::string earlier = "seed,W_straight\n0,44\n";
  const struct {
    const char* file;
    Args args;
    int signal;
  } cases[] = {
      {"x.csv", {"batch", "--runs", "1000000", "--seed", "0", "--csv", PathOf("x.csv")}, SIGINT},
      {"x.csv", {"batch", "--runs", "1000000", "--seed", "0", "--csv", PathOf("x.csv")}, SIGTERM},
      {"x.png",
       {"sweep", "--approach", "S", "--straight", "0:100:1", "--runs", "9900", "--plot", PathOf("x.png")},
       SIGINT},
  };
  for (const auto& c : cases) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    WriteText(c.file, earlier);
    const Program program(c.args, Program::Output::File, PathOf("stdout"), PathOf("stderr"));
    WaitUntilAtWork(folder_);
    const auto signalled = std::chrono::steady_clock::now();
    program.Signal(c.signal);
    EXPECT_EQ(program.Wait(), 128 + c.signal) << c.args[0];
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::milliseconds(500)) << "promptly";
    EXPECT_EQ(ReadFile(PathOf(c.file)), earlier);
    EXPECT_EQ(Names(), (std::vector<std::string>{c.file})) << "no temporary file left";
  }
}

TEST_F(VokSimOutput, AKilledBatchLeavesTheEarlierFileWhole) {
  WriteText("x.csv", "earlier\n");
  const Program program({"batch", "--runs", "1000000", "--seed", "0", "--csv", PathOf("x.csv")},
                        Program::Output::File, PathOf("stdout"), PathOf("stderr"));
  WaitUntilAtWork(folder_);
  program.Signal(SIGKILL);
  EXPECT_EQ(program.Wait(), 128 + SIGKILL);
  EXPECT_EQ(ReadFile(PathOf("x.csv")), "earlier\n") << "only the hidden temporary file can be left";
}

// A link to a regular file, such as a latest.csv a user keeps: the file it leads to is written
// whole or not at all, and the link stays a link, whether the command ends well, is
// interrupted, or meets a file-size limit.
TEST_F(VokSimOutput, ALinkToARegularFileIsReplacedWholeAndStaysALink) {
  const struct {
    const char* target;
    Args args, atLength;  // writing through "LINK": quickly, and long enough to be interrupted
    const char* magic;
  } cases[] = {
      {"real.csv",
       {"batch", "--runs", "100", "--seed", "1", "--csv", "LINK"},
       {"batch", "--runs", "1000000", "--seed", "1", "--csv", "LINK"},
       "seed,"},
      {"real.png",
       {"batch", "--runs", "100", "--seed", "1", "--plot", "LINK"},
       {"batch", "--runs", "1000000", "--seed", "1", "--plot", "LINK"},
       "\x89PNG"},
      {"real.gif",
       {"run", "--seed", "1", "--video", "LINK", "--every", "50"},
       {"run", "--seed", "1", "--video", "LINK", "--every", "1"},
       "GIF8"},
  };
  enum class End { Whole, Interrupted, FileSizeLimit };
  for (const auto& c : cases) {
    for (const End end : {End::Whole, End::Interrupted, End::FileSizeLimit}) {
      const std::string link =
          PathOf((std::string("link") + fs::path(c.target).extension().string()).c_str());
      fs::remove(link);
      fs::create_symlink(c.target, link);
      WriteText(c.target, "OLD");
      Args args = end == End::Interrupted ? c.atLength : c.args;
      std::replace(args.begin(), args.end(), std::string("LINK"), link);
      ProgramSurroundings surroundings;
      if (end == End::FileSizeLimit) surroundings.fileSizeLimit = 1024;
      const Program program(args, Program::Output::File, PathOf("stdout"), PathOf("stderr"), surroundings);
      if (end == End::Interrupted) {
        WaitUntilAtWork(folder_);
        program.Signal(SIGINT);
      }
      const int status = program.Wait();
      const std::string what = std::string(c.target) + " / end " + std::to_string(static_cast<int>(end));
      EXPECT_EQ(status, end == End::Whole ? 0 : end == End::Interrupted ? 130 : 1) << what;
      EXPECT_TRUE(fs::is_symlink(link)) << what;
      const std::string written = ReadFile(PathOf(c.target));
      if (end == End::Whole) {
        EXPECT_EQ(written.substr(0, std::string(c.magic).size()), c.magic) << what;
      } else {
        EXPECT_EQ(written, "OLD") << what;
      }
      for (const std::string& name : Names()) EXPECT_FALSE(name.starts_with(".")) << what << ": " << name;
    }
  }
}

// A link to a file not there yet makes that file as any new one: whole or not at all, its
// folder checked before the work.
TEST_F(VokSimOutput, ALinkToAFileNotThereYetMakesItWholeOrNotAtAll) {
  fs::create_directories(PathOf("runs"));
  fs::create_symlink("runs/new.csv", PathOf("latest.csv"));
  const Program interrupted({"batch", "--runs", "1000000", "--seed", "1", "--csv", PathOf("latest.csv")},
                            Program::Output::File, PathOf("stdout"), PathOf("stderr"));
  WaitUntilAtWork(PathOf("runs"));
  interrupted.Signal(SIGINT);
  EXPECT_EQ(interrupted.Wait(), 130);
  EXPECT_TRUE(fs::is_empty(PathOf("runs"))) << "no part of the file, no temporary file";

  EXPECT_EQ(RunProgram({"batch", "--runs", "10", "--seed", "1", "--csv", PathOf("latest.csv")}), 0) << err_;
  EXPECT_TRUE(fs::is_symlink(PathOf("latest.csv")));
  EXPECT_EQ(ReadFile(PathOf("runs/new.csv")).substr(0, 5), "seed,");

  fs::create_symlink("nowhere/x.csv", PathOf("lost.csv"));
  EXPECT_EQ(RunProgram({"batch", "--runs", "10", "--seed", "1", "--csv", PathOf("lost.csv")}), 2);
  EXPECT_THAT(err_, HasSubstr("there is no folder"));
}

// A reader that goes away ends the program as it ends `seq 1 1000000 | head -1`: by SIGPIPE,
// once the other files it was writing are cleaned up.
TEST_F(VokSimOutput, APipeClosedEarlyEndsTheProgramBySigpipeWithNothingLeft) {
  WriteText("plot.png", "earlier plot");
  const Program program(
      {"batch", "--runs", "100000", "--seed", "0", "--csv", "/dev/stdout", "--plot", PathOf("plot.png")},
      Program::Output::PipeClosedEarly, "", PathOf("stderr"));
  EXPECT_EQ(program.Wait(), 128 + SIGPIPE);
  EXPECT_EQ(ReadFile(PathOf("stderr")), "") << "quietly";
  EXPECT_EQ(ReadFile(PathOf("plot.png")), "earlier plot");
  EXPECT_EQ(Names(), (std::vector<std::string>{"plot.png"}));
}

// The order of the system calls is what keeps a file whole across a crash: the temporary file
// reaches the disk (fsync) before it is renamed over the earlier one.
TEST_F(VokSimOutput, AFileReachesTheDiskBeforeItIsRenamedIntoPlace) {
  if (::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs strace";
  // The sanitizers' leak check cannot run under a tracer; the trace is what is looked at here.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -f -e trace=fsync,rename -o " +
                              PathOf("trace") + " " + VOK_SIM_PROGRAM + " batch --runs 10 --seed 1 --csv " +
                              PathOf("x.csv") + " >/dev/null";
  ASSERT_EQ(::system(command.c_str()), 0);
  const std::string trace = ReadFile(PathOf("trace"));
  const std::size_t rename = trace.find("rename(\"" + PathOf(".x.csv.vok-sim-"));
  ASSERT_NE(rename, std::string::npos) << trace;
  EXPECT_NE(trace.rfind("fsync(", rename), std::string::npos) << trace;
}

// Files on two filesystems may have the same inode number; they are still two files.
TEST_F(VokSimOutput, TheSameInodeOnTwoFilesystemsIsTwoFiles) {
  const std::string first = PathOf("first"), second = PathOf("second");
  fs::create_directories(first);
  fs::create_directories(second);
  const std::string mount = "mount -t tmpfs -o size=4m tmpfs ";
  if (::geteuid() != 0 || ::system((mount + first + " 2>/dev/null && " + mount + second).c_str()) != 0)
    GTEST_SKIP() << "mounting two small filesystems needs root";
  WriteText("first/x.csv", "");
  WriteText("second/x.png", "");
  struct stat a {
  }, b{};
  ::stat((first + "/x.csv").c_str(), &a);
  ::stat((second + "/x.png").c_str(), &b);
  if (a.st_ino == b.st_ino) {
    EXPECT_EQ(RunProgram({"batch", "--runs", "10", "--seed", "1", "--csv", first + "/x.csv", "--plot",
                          second + "/x.png"}),
              0)
        << err_;
  }
  const int unmounted = ::system(("umount " + first + " " + second).c_str());
  EXPECT_EQ(unmounted, 0);
  if (a.st_ino != b.st_ino) GTEST_SKIP() << "the two files did not get the same inode number";
}

// A picture, a video or a table is data: made readable as the umask allows and never
// executable, whichever option writes it. Each command writes all its files at once, so each
// option's file is made once under each umask.
TEST_F(VokSimOutput, EveryFileWrittenHasTheModeTheUmaskLeavesOfReadAndWrite) {
  const auto commands = [this](const std::string& u) -> std::vector<Args> {
    const auto at = [&](const char* name) { return (folder_ / (u + "-" + name)).string(); };
    return {
        {"run", "--seed", "0", "--stop-at-frame", "200", "--png", at("results.png")},
        {"run", "--seed", "0", "--stop-at-frame", "200", "--frame", "3", "--png", at("frame.png")},
        {"run", "--seed", "0", "--stop-at-frame", "200", "--every", "100", "--hold", "0", "--video",
         at("run.gif")},
        {"run", "--seed", "0", "--stop-at-frame", "200", "--every", "100", "--hold", "0", "--video",
         at("run.mp4")},
        {"batch", "--runs", "20", "--seed", "1", "--csv", at("batch.csv"), "--plot", at("batch.png")},
        {"sweep", "--approach", "W", "--straight", "0:100:50", "--runs", "5", "--seed", "1", "--csv",
         at("sweep.csv"), "--plot", at("sweep.png")},
        {"compare", "--runs", "10", "--seed", "1", "--b", "W=60/20/13", "--csv", at("compare.csv"), "--plot",
         at("compare.png")},
    };
  };
  const struct {
    mode_t umask;
    mode_t expected;
  } umasks[] = {{022, 0644}, {077, 0600}};
  const mode_t before = ::umask(022);
  for (const auto& u : umasks) {
    const std::string name = fmt::format("{:03o}", u.umask);
    ::umask(u.umask);  // the program inherits it
    for (const Args& args : commands(name)) EXPECT_EQ(RunProgram(args), 0) << args[0] << ": " << err_;
  }
  ::umask(before);
  std::size_t files = 0;
  for (const auto& u : umasks) {
    const std::string prefix = fmt::format("{:03o}-", u.umask);
    for (const std::string& name : Names()) {
      if (!name.starts_with(prefix)) continue;
      ++files;
      struct stat made {};
      ASSERT_EQ(::stat(PathOf(name.c_str()).c_str(), &made), 0) << name;
      EXPECT_EQ(made.st_mode & 07777, u.expected) << fmt::format("{}: {:04o}", name, made.st_mode & 07777);
    }
  }
  EXPECT_EQ(files, 2u * 10u) << "every option's file, under each umask";
}

// A file that is there already keeps the mode its owner gave it, whatever the umask.
TEST_F(VokSimOutput, AReplacedFileKeepsItsMode) {
  WriteText("runs.csv", "earlier");
  ASSERT_EQ(::chmod(PathOf("runs.csv").c_str(), 0640), 0);
  const mode_t before = ::umask(077);
  EXPECT_EQ(RunProgram({"batch", "--runs", "5", "--seed", "1", "--csv", PathOf("runs.csv")}), 0) << err_;
  ::umask(before);
  struct stat replaced {};
  ASSERT_EQ(::stat(PathOf("runs.csv").c_str(), &replaced), 0);
  EXPECT_EQ(replaced.st_mode & 07777, 0640u);
  EXPECT_THAT(ReadFile(PathOf("runs.csv")), testing::StartsWith("seed,"));
}

}  // namespace
