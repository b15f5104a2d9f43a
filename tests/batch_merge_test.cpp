// A batch put together again from its shards' CSVs: the whole batch's totals whatever order
// the files come in, and files of other batches refused, each by its name.
#include "study/batch_merge.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "study/batch_csv.h"
#include "study/batch_report.h"

namespace {

using testing::HasSubstr;

// Rows of a batch written to one file: `count` rows from the batch's row `from` on, with the
// seeds and mixes the file says they have.
struct Part {
  // `from` counts rows from 0 and also sets the seeds, kFirstSeed + from onwards; from + count
  // must stay within the 300 rows played.
  int from, count;
  MixSet mixes = DefaultMixSet();
};

class BatchMerge : public testing::Test {
 protected:
  // Leaves room for exactly 300 seeds: row 299 has the last 32-bit seed, 4294967295.
  static constexpr std::uint32_t kFirstSeed = std::numeric_limits<std::uint32_t>::max() - 299;

  // Runs once, before the suite's first test. As the rows are shared, a test that wants a changed
  // figure must change a copy.
  static void SetUpTestSuite() { rows_ = PlayBatchRows({DefaultMixSet(), kFirstSeed, 300, 2}); }

  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("vok-batch-merge-test-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  // The file `name` holding the parts one after another, under one header.
  std::string Shard(const std::string& name, const std::vector<Part>& parts) const {
    std::string csv = CsvHeader();
    for (const Part& part : parts) {
      AppendCsvRows(
          csv, kFirstSeed + static_cast<std::uint32_t>(part.from),
          std::span(rows_).subspan(static_cast<std::size_t>(part.from), static_cast<std::size_t>(part.count)),
          part.mixes);
    }
    // The temporary stream closes at the end of this statement, so the merge finds the whole file
    // and no descriptor stays open.
    std::ofstream(PathOf(name), std::ios::binary) << csv;
    return PathOf(name);
  }

  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Merges `paths` with no more than `openFiles` descriptors allowed, the limit put back after;
  // what went wrong, or "" with the batch in `merged`.
  static std::string ProblemMerging(const std::vector<std::string>& paths, rlim_t openFiles,
                                    MergedBatch& merged) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return "getrlimit failed";
    rlimit lowered = limit;
    lowered.rlim_cur = openFiles;
    if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0) return "setrlimit failed";
    std::string problem;
    try {
      merged = MergeBatchCsvFiles(paths);
    } catch (const std::exception& e) {
      problem = e.what();
    }
    ::setrlimit(RLIMIT_NOFILE, &limit);
    return problem;
  }

  static inline std::vector<FigureRow> rows_;
  std::filesystem::path folder_;
};

TEST_F(BatchMerge, ShardsInAnyOrderGiveTheWholeBatchsTotalsToTheBit) {
  // The yardstick: the rows added directly in the order of their seeds, with no file in between.
  BatchTotals whole;
  whole.Add(rows_);
  const std::string all = Shard("all.csv", {{0, 300}});
  // Uneven cuts, one of a single row: row 0, rows 1 to 170 and rows 171 to 299.
  const std::string a = Shard("a.csv", {{0, 1}}), b = Shard("b.csv", {{1, 170}}),
                    c = Shard("c.csv", {{171, 129}});
  const std::vector<std::string> orders[] = {{all}, {a, b, c}, {c, a, b}, {b, c, a}};
  for (const std::vector<std::string>& paths : orders) {
    const MergedBatch merged = MergeBatchCsvFiles(paths);
    EXPECT_EQ(merged.firstSeed, kFirstSeed);
    EXPECT_EQ(merged.mixes, DefaultMixSet());
    ASSERT_EQ(merged.totals.runs, 300);
    for (std::size_t i = 0; i < kFigureCount; ++i) {
      const RunningSummary &got = merged.totals.figures[i], &expected = whole.figures[i];
      // The first path differs among the four orders, so it tells which one failed.
      const std::string figure = Figures()[i].name + " from " + paths.front();
      EXPECT_EQ(got.Count(), expected.Count()) << figure;
      // EXPECT_EQ on doubles allows no rounding. Floating-point sums depend on the order of
      // adding, so totals that followed the order of the arguments could differ in their last
      // digits.
      EXPECT_EQ(got.Mean(), expected.Mean()) << figure;
      EXPECT_EQ(got.StandardDeviation(), expected.StandardDeviation()) << figure;
      EXPECT_EQ(got.Min(), expected.Min()) << figure;
      EXPECT_EQ(got.Max(), expected.Max()) << figure;
    }
  }
}

TEST_F(BatchMerge, RefusesFilesOfOtherBatchesNamingTheFile) {
  MixSet other = DefaultMixSet();
  other[Approach::E] = {10, 80, 5};
  const std::string a = PathOf("a.csv"), b = PathOf("b.csv");
  // The messages name seeds, not rows: seedAt(100) is 4294966996 + 100 = 4294967096.
  const auto seedAt = [](int row) { return std::to_string(kFirstSeed + static_cast<std::uint32_t>(row)); };
  struct File {
    std::string name;
    std::vector<Part> parts;
  };
  const struct {
    const char* shows;
    std::vector<File> files;  // given in this order
    std::string problem;
  } cases[] = {
      {"another file's mixes",
       {{"a.csv", {{0, 100}}}, {"b.csv", {{100, 100, other}}}},
       b + ": line 2: its mixes W 40/30/20, S 40/30/20, E 10/80/5, N 40/30/20 differ from W 40/30/20, "
           "S 40/30/20, E 40/30/20, N 40/30/20"},
      {"mixes changing within a file",
       {{"a.csv", {{0, 50}, {50, 50, other}}}},
       a + ": line 52: its mixes W 40/30/20, S 40/30/20, E 10/80/5"},
      {"seeds overlapping",
       {{"a.csv", {{0, 100}}}, {"b.csv", {{99, 100}}}},
       b + ": its seeds overlap those of " + a},
      {"a file within another",
       {{"b.csv", {{10, 5}}}, {"a.csv", {{0, 100}}}},
       b + ": its seeds overlap those of " + a},
      {"the same file twice",
       {{"a.csv", {{0, 100}}}, {"a.csv", {{0, 100}}}},
       a + ": its seeds overlap those of " + a},
      {"seeds missing between the files",
       {{"b.csv", {{150, 50}}}, {"a.csv", {{0, 100}}}},
       b + ": seeds " + seedAt(100) + " to " + seedAt(149) + " are missing before it"},
      {"a single seed missing",
       {{"a.csv", {{0, 100}}}, {"b.csv", {{101, 50}}}},
       b + ": seeds " + seedAt(100) + " to " + seedAt(100) + " are missing before it"},
      {"a seed missing within a file",
       {{"a.csv", {{0, 50}, {51, 10}}}},
       a + ": line 52: seed " + seedAt(51) + " where " + seedAt(50) + " should follow"},
      {"seeds going back within a file",
       {{"a.csv", {{0, 50}, {49, 10}}}},
       a + ": line 52: seed " + seedAt(49) + " where " + seedAt(50) + " should follow"},
      {"a file with no runs", {{"a.csv", {{0, 100}}}, {"b.csv", {}}}, b + ": holds no runs"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> paths;
    // Cases share the test's folder; writing a case's files just before its merge replaces those
    // of the same name left by an earlier case.
    for (const File& file : c.files) paths.push_back(Shard(file.name, file.parts));
    try {
      MergeBatchCsvFiles(paths);
      // Reached when nothing was thrown. It does not end the test, so the remaining cases still
      // run.
      ADD_FAILURE() << c.shows << ": merged";
    } catch (const InputError& e) {
      EXPECT_EQ(e.Parameter(), "paths") << c.shows;
      EXPECT_THAT(e.what(), HasSubstr(c.problem)) << c.shows;
    }
  }
}

// A batch's seeds stay within 32 bits, so a file whose seeds wrap past the last one to 0 is
// no batch's.
TEST_F(BatchMerge, RefusesSeedsThatWrapPastTheLast) {
  std::string csv = CsvHeader();
  AppendCsvRows(csv, std::numeric_limits<std::uint32_t>::max(), std::span(rows_).first(3), DefaultMixSet());
  std::ofstream(PathOf("wrap.csv"), std::ios::binary) << csv;
  try {
    const MergedBatch merged = MergeBatchCsvFiles({PathOf("wrap.csv")});
    ADD_FAILURE() << "merged: " << BatchHeading(merged.totals, merged.firstSeed, merged.mixes);
  } catch (const InputError& e) {
    EXPECT_THAT(e.what(),
                HasSubstr(PathOf("wrap.csv") + ": line 3: seed 0 follows the last seed, 4294967295"));
  }
}

// Shards are read one after another, not held open together: more of them than the process
// may open at once still give the whole batch.
TEST_F(BatchMerge, ReadsMoreShardsThanFilesMayBeOpen) {
  constexpr rlim_t kFewFiles = 64;
  std::vector<std::string> paths;
  for (int row = 0; row < 300; ++row) paths.push_back(Shard(std::to_string(row) + ".csv", {{row, 1}}));
  MergedBatch merged;
  ASSERT_EQ(ProblemMerging(paths, kFewFiles, merged), "");
  EXPECT_EQ(merged.totals.runs, 300);
  EXPECT_EQ(merged.firstSeed, kFirstSeed);
}

// Files that can be read only once (FIFOs here, as a pipe or a process substitution is one),
// alone or with others and regular files in any order: each is read once and the batch's
// totals come out to the bit, with no more than two files open at once.
TEST_F(BatchMerge, ReadsFilesThatCanBeReadOnlyOnceWithAtMostTwoOpen) {
  const MergedBatch batch = MergeBatchCsvFiles({Shard("whole.csv", {{0, 300}})});
  const struct {
    const char* shows;
    std::vector<Part> parts;  // each written into a FIFO, or into a file where `regular` says so
    std::vector<bool> regular;
  } cases[] = {
      {"one FIFO alone", {{0, 300}}, {false}},
      {"a FIFO after a file", {{0, 100}, {100, 200}}, {true, false}},
      {"FIFOs out of order", {{200, 100}, {0, 100}, {100, 100}}, {false, false, false}},
      {"FIFOs and files mixed", {{100, 100}, {200, 100}, {0, 100}}, {false, true, false}},
      {"files alone, out of order", {{100, 200}, {0, 100}}, {true, true}},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::vector<std::string> paths;
    std::vector<pid_t> writers;  // processes, whose descriptors are not this one's
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
      const std::string name = std::to_string(n++) + ".csv";
      paths.push_back(Shard(name, {c.parts[i]}));
      if (c.regular[i]) continue;
      const std::string text = ReadAll(paths.back());
      std::filesystem::remove(paths.back());
      ASSERT_EQ(::mkfifo(paths.back().c_str(), 0600), 0);
      const pid_t writer = ::fork();
      if (writer == 0) {
        std::ofstream(paths.back(), std::ios::binary) << text;
        ::_exit(0);
      }
      writers.push_back(writer);
    }
    // Descriptors past the second free one cannot be opened: a third file open at once fails.
    rlim_t two = 0;
    for (int fd = 0, free = 0; free < 2; ++fd) {
      if (::fcntl(fd, F_GETFD) == -1) ++free;
      two = static_cast<rlim_t>(fd + 1);
    }
    MergedBatch merged;
    const std::string problem = ProblemMerging(paths, two, merged);
    for (const pid_t writer : writers) {
      ::kill(writer, SIGKILL);  // one whose FIFO was never opened still waits
      ::waitpid(writer, nullptr, 0);
    }
    EXPECT_EQ(problem, "") << c.shows;
    EXPECT_EQ(merged.totals.runs, 300) << c.shows;
    EXPECT_EQ(BatchSummaryText(merged.totals, merged.firstSeed, merged.mixes),
              BatchSummaryText(batch.totals, batch.firstSeed, batch.mixes))
        << c.shows;
  }
}

TEST_F(BatchMerge, RefusesARowNoRunGivesNamingTheFileTheLineAndTheRelation) {
  // A copy, because rows_ serves the other tests as well.
  std::vector<FigureRow> rows(rows_.begin(), rows_.begin() + 3);
  rows[1][static_cast<std::size_t>(*FigureIndex("W_spaces"))] += 1;
  std::string csv = CsvHeader();
  AppendCsvRows(csv, kFirstSeed, rows, DefaultMixSet());
  std::ofstream(PathOf("broken.csv"), std::ios::binary) << csv;
  try {
    MergeBatchCsvFiles({PathOf("broken.csv")});
    ADD_FAILURE() << "merged";
  } catch (const InputError& e) {
    EXPECT_EQ(e.Parameter(), "paths");
    EXPECT_THAT(e.what(),
                HasSubstr(PathOf("broken.csv") + ": line 3: no run gives these figures: W_spaces is"));
  }
}

}  // namespace
