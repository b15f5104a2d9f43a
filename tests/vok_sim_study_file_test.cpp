// Study files on the command line: every study saved with --save-study plays again with
// `vok-sim study` to the same bytes, its drawn seed kept; a file's bad values are refused
// naming their key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "request/study_kinds.h"
#include "tests/tool_runner.h"

namespace {

using testing::HasSubstr;

// Runs vok-sim as a user would and judges it by exit status, printed text and the files left
// behind. Write puts input in the fixture's folder, RunTool plays it and ReadFile fetches what the
// run wrote. The first test goes round from options to a saved study and back to the same output;
// later ones feed hand-written JSON and output paths that cannot take a file. Status 2 means the
// input was refused, status 1 that saving failed.
class VokSimStudyFile : public ToolFilesTest {
 protected:
  // The stream is a temporary, so it is flushed and closed before the path is returned and the
  // tool opens the file. A second call with the same name replaces the text.
  std::string Write(const char* name, const std::string& text) const {
    const std::string path = PathOf(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

// One study of each kind, without a seed: the file must keep the seed it drew.
const std::vector<std::vector<std::string>> kStudies = {
    {"batch", "--runs", "6", "--mix", "W=60/20/13", "--mix", "N=10/10/10"},
    {"batch", "--runs", "6", "--shard", "2/3"},
    {"sweep", "--approach", "S", "--straight", "0:100:50", "--runs", "3", "--mix", "W=60/20/13"},
    {"compare", "--b", "W=60/20/13,N=20/20/20", "--runs", "8", "--confidence", "0.9"},
    {"compare", "--a", "E=50/25/15", "--b", "W=60/20/13", "--runs", "5"},
    {"compare", "--b", "W=60/20/13", "--b", "W=80/10/7,N=10/10/10", "--b", "W=40/30/20", "--runs", "7"},
    {"plan", "--relative", "20", "--figure", "W_capacity", "--figure", "access_down", "--max-runs", "40"},
    {"design", "--factor", "W.straight=0:100:50", "--factor", "S.right=0,30", "--runs", "4", "--limit",
     "W_fall_back<=5", "--mix", "E=60/20/13"},
    {"design", "--factor", "W.straight=0:100:10", "--factor", "N.exit=0:20:5", "--lhs", "5", "--runs", "3"},
};

// The first run uses 3 threads and the replay 2, so equal output also shows that the thread count
// changes no result. The replay saves its study again: equal files mean that reading and writing a
// study loses nothing. Were the drawn seed not kept, the replay would draw its own and play other
// runs.
TEST_F(VokSimStudyFile, EveryStudySavedPlaysAgainToTheSameBytesWithTheSeedItDrew) {
  std::vector<std::string> kinds;
  for (const std::vector<std::string>& study : kStudies) {
    const std::string saved = PathOf("saved.json"), again = PathOf("again.json"), what = study.front();
    std::vector<std::string> args = study;
    args.insert(args.end(), {"--json", "--threads", "3", "--save-study", saved});
    const Outcome first = RunTool(args);
    ASSERT_EQ(first.status, 0) << what << ": " << first.err;
    const nlohmann::ordered_json file = nlohmann::ordered_json::parse(ReadFile(saved));
    EXPECT_EQ(file["vok_study"], 1) << what;
    EXPECT_EQ(file["study"], what);
    EXPECT_TRUE(file["seed"].is_number_unsigned()) << what << ": the seed drawn";
    EXPECT_FALSE(file.contains("threads")) << what << ": a machine's own, no part of the study";
    const Outcome played = RunTool({"study", saved, "--json", "--threads", "2", "--save-study", again});
    ASSERT_EQ(played.status, 0) << what << ": " << played.err;
    EXPECT_EQ(played.out, first.out) << what;
    EXPECT_EQ(ReadFile(again), ReadFile(saved)) << what;
    kinds.push_back(what);
  }
  // Walks the tool's own list of kinds, so a kind added to StudyKinds without an entry in kStudies
  // fails here.
  for (const StudyKind& kind : StudyKinds())
    EXPECT_THAT(kinds, testing::Contains(std::string(kind.name))) << "no study file played for " << kind.name;
}

TEST_F(VokSimStudyFile, PlaysWithTheOutputsOfItsStudysCommand) {
  const std::string study = Write(
      "c.json", R"({"vok_study": 1, "study": "compare", "b": {"W": "60/20/13"}, "runs": 6, "seed": 9})");
  const std::string csv = PathOf("c.csv"), plot = PathOf("c.png"), ownCsv = PathOf("own.csv");
  const Outcome played = RunTool({"study", study, "--csv", csv, "--plot", plot});
  ASSERT_EQ(played.status, 0) << played.err;
  const Outcome own =
      RunTool({"compare", "--b", "W=60/20/13", "--runs", "6", "--seed", "9", "--csv", ownCsv});
  EXPECT_EQ(played.out, own.out);
  EXPECT_EQ(ReadFile(csv), ReadFile(ownCsv));
  // A PNG file starts with one byte that is no letter, then the letters PNG, hence index 1.
  EXPECT_EQ(ReadFile(plot).substr(1, 3), "PNG");
}

// Each kind of bad file, with the key its one line must name.
TEST_F(VokSimStudyFile, ABadFileIsRefusedOnOneLineNamingTheKey) {
  // The field named holds the start of the message after the path, so a case fixes both the key
  // and the reason. A nested value is named by its whole path, as mixes.W. The last three cases
  // have no key to blame and expect the reason alone.
  const struct {
    const char* text;
    const char* named;
  } cases[] = {
      {R"({"study": "batch", "runs": 5})", "vok_study: must be given"},
      {R"({"vok_study": 2, "study": "batch", "runs": 5})", "vok_study: must be 1"},
      {R"({"vok_study": "1", "study": "batch", "runs": 5})", "vok_study: must be a whole number"},
      {R"({"vok_study": 1, "runs": 5})", "study: must be given"},
      {R"({"vok_study": 1, "study": "walk"})", "study: must be batch, sweep"},
      {R"({"vok_study": 1, "study": "batch", "runs": 5, "csv": "out.csv"})", "csv: is no parameter of batch"},
      {R"({"vok_study": 1, "study": "batch", "runs": "5"})", "runs: must be a whole number, got string"},
      {R"({"vok_study": 1, "study": "batch", "runs": 2.5})", "runs: must be a whole number"},
      {R"({"vok_study": 1, "study": "batch", "runs": 0})", "runs: must be a whole number from 1"},
      {R"({"vok_study": 1, "study": "batch", "runs": 5, "runs": 6})", "runs: is given twice"},
      {R"({"vok_study": 1, "study": "batch", "runs": 5, "mixes": {"W": "60/20"}})", "mixes.W: must be"},
      {R"({"vok_study": 1, "study": "batch", "runs": 5, "mixes": ["W=60/20/13"]})", "mixes: must be a map"},
      {R"({"vok_study": 1, "study": "sweep", "approach": "Q"})", "approach: must be one of"},
      {R"({"vok_study": 1, "study": "compare", "runs": 5, "confidence": 1})", "confidence: must be"},
      {R"({"vok_study": 1, "study": "plan", "seed": 1})", "half_width: give the target"},
      {R"({"vok_study": 1, "study": "batch", "runs": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
       "runs: nests deeper than"},
      {R"([{"vok_study": 1}])", "must be one JSON object"},
      {R"({"vok_study": 1, "study": "batch", "runs": 5)", "is no JSON"},
      {"", "is no JSON"},
  };
  for (const auto& c : cases) {
    const std::string path = Write("bad.json", c.text), saved = PathOf("saved.json");
    const Outcome o = RunTool({"study", path, "--save-study", saved});
    EXPECT_EQ(o.status, 2) << c.text;
    EXPECT_THAT(o.err, HasSubstr(path + ": " + c.named)) << c.text;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c.text << ": " << o.err;
    EXPECT_TRUE(o.out.empty()) << c.text;
    EXPECT_FALSE(std::filesystem::exists(saved)) << c.text;
  }
  const Outcome missing = RunTool({"study", PathOf("none.json")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_THAT(missing.err, HasSubstr("none.json: cannot be read"));
  // A file that never ends is read no further than a study file can be long.
  const Outcome endless = RunTool({"study", "/dev/zero"});
  // The limit is 1024 * 1024 bytes. The device gives zeros without end, so a reader waiting for
  // the end of the file would never get to this check.
  EXPECT_EQ(endless.status, 2);
  EXPECT_THAT(endless.err, HasSubstr("/dev/zero: is larger than 1048576 bytes, which no study file is"));
  const Outcome noCsv =
      RunTool({"study", Write("p.json", R"({"vok_study": 1, "study": "plan", "relative": 50, "seed": 1})"),
               "--csv", PathOf("p.csv")});
  // The command line alone cannot show this error: whether --csv fits depends on the kind of
  // study, which is known only once the file is read.
  EXPECT_EQ(noCsv.status, 2);
  EXPECT_THAT(noCsv.err, HasSubstr("--csv: the study file holds a plan study"));
}

// On Linux /dev/full opens normally but fails writes for lack of space, so the error comes while
// saving and gives status 1. The earlier CSV must survive that, or it would be replaced by results
// whose study was not kept. A folder that does not exist counts as an unusable argument instead:
// status 2, naming the option.
TEST_F(VokSimStudyFile, AStudyFileThatCannotBeWrittenFailsWithStatus1AndTheStudysFilesStayAsTheyWere) {
  const std::string csv = Write("kept.csv", "OLD");
  const Outcome o =
      RunTool({"batch", "--runs", "3", "--seed", "1", "--csv", csv, "--save-study", "/dev/full"});
  EXPECT_EQ(o.status, 1);
  EXPECT_THAT(o.err, HasSubstr("/dev/full"));
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  EXPECT_EQ(ReadFile(csv), "OLD");
  const Outcome noFolder = RunTool({"plan", "--relative", "50", "--save-study", PathOf("no/such/s.json")});
  EXPECT_EQ(noFolder.status, 2);
  EXPECT_THAT(noFolder.err, HasSubstr("--save-study"));
}

}  // namespace
