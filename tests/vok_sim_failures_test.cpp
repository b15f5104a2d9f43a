// Every way a write can fail, on the real program: past a file-size limit (EFBIG), on a full
// device (ENOSPC) and by an encoder's own error. Each ends with status 1 and one line that
// names the file; no temporary file is left, and an earlier file keeps its content.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/program_runner.h"
#include "tests/tool_runner.h"

namespace {

using testing::HasSubstr;
namespace fs = std::filesystem;
using Args = std::vector<std::string>;

enum class Failure { FileSizeLimit, FullDevice, EncoderError };

// A command writing one file, named by "FILE" among its arguments, ending in `extension`.
struct FileCase {
  const char* name;
  Args args;
  const char* extension;
  bool picture;  // made by the media module, so its encoder can fail
};

const FileCase kFileCases[] = {
    {"run png", {"run", "--seed", "3", "--png", "FILE"}, ".png", true},
    {"run video", {"run", "--seed", "3", "--video", "FILE", "--every", "200", "--hold", "0"}, ".gif", true},
    {"batch csv", {"batch", "--runs", "50", "--seed", "1", "--csv", "FILE"}, ".csv", false},
    {"batch plot", {"batch", "--runs", "50", "--seed", "1", "--plot", "FILE"}, ".png", true},
    {"sweep plot",
     {"sweep", "--approach", "W", "--straight", "0:100:50", "--runs", "5", "--seed", "1", "--plot", "FILE"},
     ".png",
     true},
    {"sweep csv",
     {"sweep", "--approach", "W", "--straight", "0:100:10", "--runs", "2", "--seed", "1", "--csv", "FILE"},
     ".csv",
     false},
    {"compare csv",
     {"compare", "--runs", "20", "--seed", "1", "--b", "W=60/20/13", "--csv", "FILE"},
     ".csv",
     false},
    {"design plot",
     {"design", "--factor", "W.straight=0:100:50", "--factor", "S.right=0:20:20", "--runs", "5", "--seed",
      "1", "--plot", "FILE"},
     ".png",
     true},
    {"compare plot",
     {"compare", "--runs", "20", "--seed", "1", "--b", "W=60/20/13", "--plot", "FILE"},
     ".png",
     true},
    {"compare plot of several",
     {"compare", "--runs", "20", "--seed", "1", "--b", "W=60/20/13", "--b", "W=80/10/7", "--plot", "FILE"},
     ".png",
     true},
};

// Commands that write only to the standard output.
const Args kPrintingCases[] = {
    {"run", "--seed", "0", "--json"},
    {"batch", "--runs", "20", "--seed", "1"},
    {"sweep", "--approach", "W", "--straight", "0:100:50", "--runs", "5", "--seed", "1", "--json"},
    {"plan", "--seed", "1", "--half-width", "50", "--json"},
    {"compare", "--runs", "20", "--seed", "1", "--b", "W=60/20/13"},
    {"summarize", "SHARD"},
};

constexpr rlim_t kFileSizeLimit = 512;  // bytes: less than any of the files above

class VokSimFailures : public ToolFilesTest {
 protected:
  // Runs the program with "FILE" in `args` replaced by `file`; returns its status.
  int RunProgram(Args args, const std::string& file, const std::string& out, Failure failure) {
    for (std::string& a : args) {
      if (a == "FILE") a = file;
      if (a == "SHARD") a = Shard();
    }
    ProgramSurroundings surroundings;
    if (failure == Failure::FileSizeLimit) surroundings.fileSizeLimit = kFileSizeLimit;
    if (failure == Failure::EncoderError)
      surroundings.environment = {{"VOK_SIM_MEDIA", FAILING_MEDIA_MODULE}};
    const Program program(args, Program::Output::File, out, PathOf("stderr"), surroundings);
    const int status = program.Wait();
    err_ = ReadFile(PathOf("stderr"));
    return status;
  }

  // A batch's CSV for summarize, made without any limit.
  std::string Shard() {
    const std::string path = PathOf("shard.csv");
    if (!fs::exists(path)) RunTool({"batch", "--runs", "40", "--seed", "9", "--csv", path});
    return path;
  }

  // The folder holds only what it held before: no temporary file is left.
  void ExpectNoTemporaryFile(const std::string& what) const {
    for (const auto& entry : fs::directory_iterator(folder_))
      EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << what << ": " << entry.path();
  }

  void ExpectOneLineNaming(const std::string& named, const std::string& what) const {
    EXPECT_THAT(err_, HasSubstr(named)) << what;
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << what << ": " << err_;
  }

  std::string err_;
};

TEST_F(VokSimFailures, AFileThatCannotBeWrittenOrMadeGivesStatus1AndLeavesTheEarlierOne) {
  for (const Failure failure : {Failure::FileSizeLimit, Failure::FullDevice, Failure::EncoderError}) {
    for (const FileCase& c : kFileCases) {
      if (failure == Failure::EncoderError && !c.picture) continue;
      const std::string what =
          std::string(c.name) + " / failure " + std::to_string(static_cast<int>(failure));
      // A full device under the file's name: a link to /dev/full, which is written directly.
      // The name holds a terminal's escape, a line break and a byte that is no UTF-8, which the
      // message shows escaped.
      const std::string file = PathOf((std::string("earlier\x1b[31m\n\xff") + c.extension).c_str());
      const std::string shown = PathOf((std::string(R"(earlier\x1b[31m\n\xff)") + c.extension).c_str());
      fs::remove(file);
      if (failure == Failure::FullDevice) {
        fs::create_symlink("/dev/full", file);
      } else {
        std::ofstream(file) << "OLD";
      }
      EXPECT_EQ(RunProgram(c.args, file, PathOf("stdout"), failure), 1) << what << ": " << err_;
      ExpectOneLineNaming("'" + shown + "'", what);
      ExpectNoTemporaryFile(what);
      if (failure != Failure::FullDevice) {
        EXPECT_EQ(ReadFile(file), "OLD") << what;
      }
    }
  }
}

TEST_F(VokSimFailures, AStandardOutputThatCannotBeWrittenGivesStatus1) {
  for (const Failure failure : {Failure::FileSizeLimit, Failure::FullDevice}) {
    for (const Args& args : kPrintingCases) {
      const std::string what = args[0] + " / failure " + std::to_string(static_cast<int>(failure));
      const std::string out = failure == Failure::FullDevice ? "/dev/full" : PathOf("stdout");
      EXPECT_EQ(RunProgram(args, "", out, failure), 1) << what << ": " << err_;
      ExpectOneLineNaming("cannot write to standard output", what);
      ExpectNoTemporaryFile(what);
    }
  }
}

// On a machine without the picture libraries the module does not load: asking for a picture
// says what is missing on one line, and everything else works.
TEST_F(VokSimFailures, APictureWithoutItsModuleSaysWhatIsMissingAndNothingElseBreaks) {
  ProgramSurroundings surroundings;
  surroundings.environment = {{"VOK_SIM_MEDIA", PathOf("no-such-media.so")}};
  const auto run = [&](const Args& args) {
    const Program program(args, Program::Output::File, PathOf("stdout"), PathOf("stderr"), surroundings);
    const int status = program.Wait();
    err_ = ReadFile(PathOf("stderr"));
    return status;
  };
  EXPECT_EQ(run({"run", "--seed", "3", "--png", PathOf("r.png")}), 1);
  EXPECT_THAT(err_, HasSubstr("--png needs the picture module, which cannot be loaded"));
  EXPECT_THAT(err_, HasSubstr("no-such-media.so"));
  EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
  EXPECT_FALSE(fs::exists(PathOf("r.png")));
  ExpectNoTemporaryFile("no module");

  EXPECT_EQ(run({"run", "--seed", "3", "--json"}), 0) << err_;
  EXPECT_EQ(run({"batch", "--runs", "20", "--seed", "1", "--csv", PathOf("b.csv")}), 0) << err_;
}

}  // namespace
