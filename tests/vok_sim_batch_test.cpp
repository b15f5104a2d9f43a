// vok-sim batch and sweep as a user calls them.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tool_runner.h"

namespace {

using testing::HasSubstr;

// The newline that ends the text adds no empty line: "a\nb\n" gives two. The row counts below rely
// on this, such as 41 for a header and 40 runs.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An empty cell at the very end is dropped, since getline finds nothing left to read: "1,2," gives
// two cells. A caller that needs it appends one more comma, and "1,2,," then gives three.
std::vector<std::string> Split(const std::string& row) {
  std::vector<std::string> cells;
  std::istringstream in(row);
  for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
  return cells;
}

using VokSimBatch = ToolFilesTest;

// The merge figures counted here from the catch-ups that `vok-sim run` lists.
struct Merging {
  int noGap = 0, fallBack = 0;
  std::string catchUpMean;  // as the CSV writes it, empty for none
};

// A catch-up of 100 or more counts as no gap and stays out of the mean; a negative one counts as a
// fall-back and still enters it. So -20, 5 and 100 give noGap 1, fallBack 1 and a mean of -15 / 2,
// written "-7.5".
Merging MergingOf(const nlohmann::json& catchUps) {
  Merging m;
  long long sum = 0, withGap = 0;
  for (const auto& c : catchUps) {
    const int value = c.get<int>();
    if (value >= 100) {
      ++m.noGap;
      continue;
    }
    m.fallBack += value < 0;
    sum += value;
    ++withGap;
  }
  // The text is compared with the CSV cell character by character, so it has to be formed in the
  // same way: one division of whole sums, then fmt's shortest digits that read back as the same
  // double. With no value to average, the text stays empty and 0 / 0 is avoided.
  if (withGap > 0) m.catchUpMean = fmt::format("{}", static_cast<double>(sum) / static_cast<double>(withGap));
  return m;
}

// Every CSV row holds the figures of `vok-sim run` with that seed, the merge figures included,
// on mixes that take the catch-up search past a merging stream of right-turners only.
TEST_F(VokSimBatch, EachCsvRowHasTheFiguresOfThatSeedsSingleRun) {
  const std::vector<std::string> mixes = {"--mix", "S=70/10/10", "--mix", "E=0/100/0", "--mix", "N=100/0/0"};
  const std::string csv = PathOf("runs.csv");
  // Starting at seed 1000 keeps the row index and the seed apart: row i after the header must hold
  // seed 1000 + i, so a column that held the index instead would be caught.
  std::vector<std::string> args = {"batch", "--runs", "40", "--seed", "1000", "--csv", csv};
  args.insert(args.end(), mixes.begin(), mixes.end());
  ASSERT_EQ(RunTool(args).status, 0);
  const auto rows = Lines(ReadFile(csv));
  ASSERT_EQ(rows.size(), 41u);
  const auto header = Split(rows[0]);
  EXPECT_EQ(header[0], "seed");
  // The first, a middle and the last of the 40 rows, which covers both ends of the seed range
  // without 40 single runs.
  for (int i : {0, 17, 39}) {
    const auto cells = Split(rows[static_cast<std::size_t>(i) + 1] + ",");  // a last empty field counts too
    ASSERT_EQ(cells.size(), header.size());
    EXPECT_EQ(cells[0], std::to_string(1000 + i));
    std::vector<std::string> single = {"run", "--seed", std::to_string(1000 + i), "--json"};
    single.insert(single.end(), mixes.begin(), mixes.end());
    const auto json = nlohmann::json::parse(RunTool(single).out);
    for (std::size_t c = 1; c < header.size(); ++c) {
      const std::string& name = header[c];
      // The split is at the first underscore because figure names hold underscores themselves:
      // "W_catch_up_mean" gives "W" and "catch_up_mean". A split at the last one would look for an
      // approach called "W_catch_up".
      const std::size_t underscore = name.find('_');
      const std::string group = name.substr(0, underscore), figure = name.substr(underscore + 1);
      std::string expected;
      if (group == "access") {
        expected = std::to_string(json["access_spaces"][figure].get<int>());
      } else if (figure.ends_with("_share")) {
        continue;  // the mixes, checked below
      } else if (figure == "no_gap" || figure == "fall_back" || figure == "catch_up_mean") {
        const Merging m = MergingOf(json["approaches"][group]["catch_up"]);
        expected = figure == "no_gap"      ? std::to_string(m.noGap)
                   : figure == "fall_back" ? std::to_string(m.fallBack)
                                           : m.catchUpMean;
      } else {
        expected = std::to_string(json["approaches"][group][figure].get<int>());
      }
      EXPECT_EQ(cells[c], expected) << name << ", seed " << 1000 + i;
    }
    // Four approaches with three shares each fill the last 12 columns, in the order W, S, E, N. W
    // was given no --mix, so its cells show the default 40/30/20. A column added after the shares
    // moves this index and fails the header check that follows.
    const std::size_t shares = header.size() - 12;
    EXPECT_EQ(header[shares], "W_straight_share");
    EXPECT_EQ(
        std::vector<std::string>(cells.begin() + static_cast<long>(shares), cells.end()),
        (std::vector<std::string>{"40", "30", "20", "70", "10", "10", "0", "100", "0", "100", "0", "0"}));
  }
}

// The number of threads may change how the work is divided but not the file: rows must come out in
// the same order with the same bytes. The line count, a header and 700 runs, rules out two files
// that are equal because both are cut short.
TEST_F(VokSimBatch, OneThreadAndFourWriteTheSameCsv) {
  const std::string one = PathOf("one.csv"), four = PathOf("four.csv");
  ASSERT_EQ(RunTool({"batch", "--runs", "700", "--seed", "3", "--threads", "1", "--csv", one}).status, 0);
  ASSERT_EQ(RunTool({"batch", "--runs", "700", "--seed", "3", "--threads", "4", "--csv", four}).status, 0);
  EXPECT_EQ(ReadFile(one), ReadFile(four));
  EXPECT_EQ(Lines(ReadFile(one)).size(), 701u);
}

TEST_F(VokSimBatch, SummaryAsTextAndAsJson) {
  const Outcome text = RunTool({"batch", "--runs", "200", "--seed", "0"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_THAT(text.out, HasSubstr("200 runs, seeds 0 to 199, mixes W 40/30/20"));
  EXPECT_THAT(text.out, HasSubstr("access_left"));
  EXPECT_TRUE(text.err.empty()) << "no progress bar when the error stream is no terminal";

  const Outcome json = RunTool({"batch", "--runs", "200", "--seed", "0", "--json"});
  const auto summary = nlohmann::json::parse(json.out);
  EXPECT_EQ(summary["runs"], 200);
  EXPECT_EQ(summary["last_seed"], 199);
  const auto& capacity = summary["figures"]["W_capacity"];
  EXPECT_GT(capacity["mean"].get<double>(), 3000);
  // The comparison is strict, so it also requires that the 200 runs differ: with no spread, the
  // interval would shrink onto the mean.
  EXPECT_LT(capacity["ci95"][0].get<double>(), capacity["mean"].get<double>());
  EXPECT_GE(capacity["min"].get<double>(), 0);
  // 3564 is the capacity of an approach filled with 99 vehicles, at 36 for each: 99 * 36 = 3564.
  // The same factor gives the 3276 of the default run from seed 0, which has 44 + 26 + 21 = 91
  // vehicles.
  EXPECT_LE(capacity["max"].get<double>(), 3564);
  // A single run has no spread to estimate, so sd must be null; a 0 would claim that runs do not
  // vary.
  const Outcome single = RunTool({"batch", "--runs", "1", "--seed", "0", "--json"});
  EXPECT_TRUE(nlohmann::json::parse(single.out)["figures"]["W_straight"]["sd"].is_null());
}

TEST_F(VokSimBatch, SweepWritesItsPlotAndOneCsvRowPerShare) {
  const std::string plot = PathOf("sweep.png"), csv = PathOf("sweep.csv");
  // The range reads as first:last:step with both ends included, so 0:100:25 gives 0, 25, 50, 75
  // and 100, the five rows counted below.
  const Outcome o = RunTool({"sweep", "--approach", "W", "--straight", "0:100:25", "--runs", "20", "--seed",
                             "5", "--plot", plot, "--csv", csv});
  ASSERT_EQ(o.status, 0) << o.err;
  // These are the eight bytes that open every PNG file, so the check tells a real picture from an
  // empty or wrongly encoded file without decoding it.
  EXPECT_EQ(ReadFile(plot).substr(0, 8), "\x89PNG\r\n\x1a\n");
  const auto rows = Lines(ReadFile(csv));
  ASSERT_EQ(rows.size(), 1u + 5);
  EXPECT_EQ(rows[0].substr(0, 36), "straight,right,exit,runs,capacity_me");
  // The row agrees with sharing out what straight leaves in the default proportion of 30 to 20
  // within 60: with straight at 0, right gets 30 * 100 / 60 = 50 and exit 20 * 100 / 60 = 33.3,
  // rounded to 33.
  EXPECT_EQ(rows[1].substr(0, 11), "0,50,33,20,");    // from 40 stepped down as the editor does
  // With straight at 75 the same proportion gives 30 * 25 / 60 = 12.5 and 20 * 25 / 60 = 8.33. The
  // half goes to 12, where std::round would give 13, so a change of rounding function shows up
  // here.
  EXPECT_EQ(rows[4].substr(0, 12), "75,12,8,20,3");   // Round(12.5) = 12, Round(8.33) = 8
  EXPECT_EQ(rows[5].substr(0, 13), "100,0,0,20,35");  // every slot below 100 a straight vehicle
  EXPECT_THAT(o.out, HasSubstr("access going right"));
  EXPECT_THAT(o.out, HasSubstr("access going down"));  // W's right-turners join the southbound lane
}

// Compares the whole standard output, in text and in JSON, so a sweep must not mention its picture
// there: a line naming the plot file would break the equality.
TEST_F(VokSimBatch, SweepWithoutAPlotPrintsTheSameFigures) {
  for (const bool json : {false, true}) {
    std::vector<std::string> alone = {"sweep",  "--approach", "S",      "--straight", "10:30:10",
                                      "--runs", "20",         "--seed", "4"};
    if (json) alone.push_back("--json");
    std::vector<std::string> plotted = alone;
    plotted.insert(plotted.end(), {"--plot", PathOf("s.png")});
    const Outcome withoutPlot = RunTool(alone), withPlot = RunTool(plotted);
    ASSERT_EQ(withoutPlot.status, 0) << withoutPlot.err;
    EXPECT_EQ(withoutPlot.out, withPlot.out) << "json " << json;
  }
}

TEST_F(VokSimBatch, ArgumentsItCannotUseGetStatus2) {
  const std::string plot = PathOf("p.png");
  // Several cases lie one step past a limit. Two runs from seed 4294967295 would need seed
  // 4294967296, which 32 bits cannot hold; W=50/50/1 adds up to 101; and 0:100:1 has 101 shares,
  // which at 10000 runs make 1010000, above the limit of 1000000. W=10/10/10 is a valid mix,
  // refused because W is the approach being swept.
  const BadInput cases[] = {
      {{"batch"}, "--runs"},
      {{"batch", "--runs", "0"}, "--runs"},
      {{"batch", "--runs", "-5"}, "--runs"},
      {{"batch", "--runs", "1000001"}, "--runs"},
      {{"batch", "--runs", "ten"}, "--runs"},
      {{"batch", "--runs", "10", "--threads", "0"}, "--threads"},
      {{"batch", "--runs", "10", "--threads", "257"}, "--threads"},
      {{"batch", "--runs", "2", "--seed", "4294967295"}, "--seed"},
      {{"batch", "--runs", "10", "--mix", "W=50/50/1"}, "--mix"},
      {{"batch", "--runs", "10", "--csv", PathOf("missing/x.csv")}, "--csv"},
      {{"sweep", "--straight", "0:100:10", "--plot", plot}, "--approach"},
      {{"sweep", "--approach", "X", "--straight", "0:100:10", "--plot", plot}, "--approach"},
      {{"sweep", "--approach", "W", "--straight", "100:0:10", "--plot", plot}, "--straight"},
      {{"sweep", "--approach", "W", "--straight", "0:100", "--plot", plot}, "--straight"},
      {{"sweep", "--approach", "W", "--straight", "0:100:0", "--plot", plot}, "--straight"},
      {{"sweep", "--approach", "W", "--straight", "0:101:10", "--plot", plot}, "--straight"},
      {{"sweep", "--approach", "W", "--straight", "0:100:10", "--plot", PathOf("missing/p.png")}, "--plot"},
      {{"sweep", "--approach", "W", "--straight", "0:100:1", "--runs", "10000", "--plot", plot}, "--runs"},
      {{"sweep", "--approach", "W", "--straight", "0:100:10", "--mix", "W=10/10/10", "--plot", plot},
       "--mix"},
  };
  for (const BadInput& c : cases) ExpectRejected(c);
}

// A batch spread over machines: its shards' rows, in order, are the batch's rows, and
// summarize gives the batch's summary from them, whatever order the files come in.
TEST_F(VokSimBatch, ShardsJoinedAreTheBatchAndTheirSummaryIsItsSummary) {
  // 9001 is not a multiple of 4, so the shards cannot all be the same size. A run lost or doubled
  // at a boundary would show up when the joined rows are compared with the whole batch.
  const std::vector<std::string> batch = {"batch", "--runs", "9001", "--seed", "77", "--mix", "N=10/80/5"};
  std::vector<std::string> whole = batch;
  whole.insert(whole.end(), {"--csv", PathOf("all.csv")});
  const Outcome all = RunTool(whole);
  ASSERT_EQ(all.status, 0) << all.err;
  std::string joined;
  std::vector<std::string> files;
  for (int k = 1; k <= 4; ++k) {
    std::vector<std::string> shard = batch;
    files.push_back(PathOf(("shard" + std::to_string(k) + ".csv").c_str()));
    shard.insert(shard.end(), {"--shard", std::to_string(k) + "/4", "--csv", files.back()});
    ASSERT_EQ(RunTool(shard).status, 0);
    const std::string text = ReadFile(files.back());
    // Each shard's file has its own header, so the first file is kept whole and the others lose
    // their first line; otherwise header rows would stand between the runs.
    joined += k == 1 ? text : text.substr(text.find('\n') + 1);
  }
  EXPECT_EQ(joined, ReadFile(PathOf("all.csv")));
  EXPECT_EQ(Lines(ReadFile(files[0])).size(), 1u + 2250);  // runs 0 to floor(9001 / 4) - 1

  // The files go in as shards 3, 1, 4, 2. The summary must still match the batch's text exactly,
  // seeds and mixes included, so summarize has to recover these from the rows and its figures must
  // not depend on the order of reading.
  const Outcome summary = RunTool({"summarize", files[2], files[0], files[3], files[1]});
  ASSERT_EQ(summary.status, 0) << summary.err;
  EXPECT_EQ(summary.out, all.out);
  std::vector<std::string> json = batch;
  json.push_back("--json");
  EXPECT_EQ(RunTool({"summarize", "--json", files[0], files[1], files[2], files[3]}).out, RunTool(json).out);
}

TEST_F(VokSimBatch, SummarizeRefusesFilesOfDifferentBatches) {
  // The lambda returns nothing because ASSERT_EQ needs a void function. A failure there leaves the
  // lambda but not the test, so the cases below would still run, with a file possibly absent.
  const auto write = [&](const char* name, std::vector<std::string> args) {
    args.insert(args.end(), {"--csv", PathOf(name)});
    ASSERT_EQ(RunTool(args).status, 0);
  };
  // Ten runs from seed 0 cover 0 to 9, and the other files each differ from that in one way. b.csv
  // continues at 10 with another mix, c.csv covers 5 to 14 and overlaps, and d.csv starts at 30
  // and leaves 10 to 29 out.
  write("a.csv", {"batch", "--runs", "10", "--seed", "0"});
  write("b.csv", {"batch", "--runs", "10", "--seed", "10", "--mix", "W=1/2/3"});
  write("c.csv", {"batch", "--runs", "10", "--seed", "5"});
  write("d.csv", {"batch", "--runs", "10", "--seed", "30"});
  std::ofstream(PathOf("e.csv")) << "seed,W_straight\n0,44\n";
  // A shard k/n needs k from 1 to n, so 0/4 and 5/4 fall just outside. 1/11 is well formed but
  // asks for more shards than the batch has runs.
  const BadInput cases[] = {
      {{"summarize", PathOf("a.csv"), PathOf("b.csv")}, "b.csv: line 2: its mixes W 1/2/3"},
      {{"summarize", PathOf("a.csv"), PathOf("c.csv")}, "c.csv: its seeds overlap those of"},
      {{"summarize", PathOf("a.csv"), PathOf("d.csv")}, "seeds 10 to 29 are missing before it"},
      {{"summarize", PathOf("a.csv"), PathOf("e.csv")}, "e.csv: its columns are not those"},
      {{"summarize", PathOf("missing.csv")}, "missing.csv: No such file or directory"},
      {{"summarize"}, "files"},
      {{"batch", "--runs", "10", "--shard", "0/4"}, "--shard"},
      {{"batch", "--runs", "10", "--shard", "5/4"}, "--shard"},
      {{"batch", "--runs", "10", "--shard", "1/11"}, "--shard"},
      {{"batch", "--runs", "10", "--shard", "1-4"}, "--shard"},
  };
  for (const BadInput& c : cases) ExpectRejected(c);
}

TEST(VokSimHelp, EverySubcommandHasHelp) {
  for (const char* command : {"run", "batch", "sweep", "plan", "compare"}) {
    const Outcome o = RunTool({command, "--help"});
    EXPECT_EQ(o.status, 0) << command;
    EXPECT_THAT(o.out, HasSubstr("--seed")) << command;
  }
  EXPECT_THAT(RunTool({"--help"}).out, HasSubstr("sweep"));
  // The help text is matched with its column spacing, so a change of layout fails here as well as
  // a change of limit. The limits are those that the rejection cases exceed by one, with 1000001
  // runs and 257 threads.
  const std::string batchHelp = RunTool({"batch", "--help"}).out;
  // Each option with the range and the default the library reads it against.
  EXPECT_THAT(batchHelp, HasSubstr("--runs N REQUIRED           How many runs, 1 to 1000000"));
  EXPECT_THAT(batchHelp, HasSubstr("within 4294967295 (default: drawn at random"));
  EXPECT_THAT(batchHelp, HasSubstr("1 to 256 (default: the machine's cores)"));
}

// The hint is built from the arguments themselves: the misplaced option is repeated after the
// command that was found behind it, so the user sees the order to type.
TEST(VokSimHelp, AnOptionBeforeItsCommandIsPointedToTheCommand) {
  const Outcome o = RunTool({"--seed", "5", "run"});
  EXPECT_EQ(o.status, 2);
  EXPECT_THAT(o.err, HasSubstr("--seed goes after the command: vok-sim run --seed"));
  EXPECT_THAT(o.err, HasSubstr("(see vok-sim run --help)"));
}

}  // namespace
