// The tools' reports on their own: the batch's summary and CSV, and one run's JSON.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/manual_clock.h"
#include "sim/headless_run.h"
#include "study/batch_csv.h"
#include "study/batch_report.h"
#include "study/json_text.h"
#include "study/run_report.h"
#include "tests/tool_runner.h"

namespace {

using testing::HasSubstr;
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Three runs whose figures are easy to check: every figure i is i, i + 1, i + 2, but for W's
// catch-up mean, which only the first run has.
std::vector<FigureRow> ThreeRuns() {
  std::vector<FigureRow> rows(3);
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t i = 0; i < kFigureCount; ++i) rows[r][i] = static_cast<double>(i + r);
  }
  const auto wMean = static_cast<std::size_t>(*FigureIndex("W_catch_up_mean"));
  rows[0][wMean] = 20.0 / 3;
  rows[1][wMean] = rows[2][wMean] = kNone;
  return rows;
}

TEST(BatchReport, TextAndJsonSummariseEveryFigureAndSayWhenNotEveryRunHasIt) {
  BatchTotals totals;
  totals.Add(ThreeRuns());
  MixSet mixes = DefaultMixSet();
  mixes[Approach::S] = {10, 20, 30};
  const std::string text = BatchSummaryText(totals, 5, mixes);
  EXPECT_THAT(text,
              HasSubstr("3 runs, seeds 5 to 7, mixes W 40/30/20, S 10/20/30, E 40/30/20, N 40/30/20\n"));
  // W_straight is 0, 1, 2: mean 1, sd 1, t(2) = 4.303 for the interval.
  EXPECT_THAT(text, HasSubstr("W_straight           1.00     1.00       0       2   -1.48 to 3.48\n"));
  EXPECT_THAT(text,
              HasSubstr("W_catch_up_mean      6.67        -    6.67    6.67   - to -   (1 runs have it)\n"));

  const nlohmann::json json = nlohmann::json::parse(BatchSummaryJson(totals, 5, mixes).dump());
  EXPECT_EQ(json["runs"], 3);
  EXPECT_EQ(json["last_seed"], 7);
  EXPECT_EQ(json["mixes"]["S"], nlohmann::json::parse(R"({"straight":10,"right":20,"exit":30})"));
  EXPECT_EQ(json["figures"].size(), static_cast<std::size_t>(kFigureCount));
  EXPECT_NEAR(json["figures"]["N_catch_up_mean"]["ci95"][1].get<double>(),
              36 + 4.30265272975 / std::sqrt(3.0), 1e-9);
  EXPECT_TRUE(json["figures"]["W_catch_up_mean"]["sd"].is_null());

  // The members in the order the command line has always written them, which scripts may read.
  const std::string line = JsonText(BatchSummaryJson(totals, 5, mixes));
  EXPECT_THAT(line,
              testing::StartsWith(R"({"runs":3,"first_seed":5,"last_seed":7,"mixes":{"W":{"straight":40,)"
                                  R"("right":30,"exit":20},"S":{"straight":10,"right":20,"exit":30},"E":)"));
  EXPECT_THAT(line,
              HasSubstr(R"("figures":{"W_straight":{"mean":1.0,"sd":1.0,"min":0.0,"max":2.0,"ci95":[)"));
  EXPECT_THAT(line,
              HasSubstr(R"("W_catch_up_mean":{"mean":6.666666666666667,"sd":null,"min":6.666666666666667,)"
                        R"("max":6.666666666666667,"ci95":[null,null]})"));
}

using BatchCsv = ToolFilesTest;

// Three runs' rows with values a run can give, which the reader checks: each count moved
// into its figure's range, in its steps.
std::vector<FigureRow> ThreePlausibleRuns() {
  std::vector<FigureRow> rows = ThreeRuns();
  for (FigureRow& row : rows) {
    for (std::size_t i = 0; i < kFigureCount; ++i) {
      const Figure& figure = Figures()[i];
      if (figure.whole) row[i] = figure.least + figure.step * row[i];
    }
  }
  return rows;
}

TEST_F(BatchCsv, ReadsBackExactlyWhatItWrote) {
  const std::vector<FigureRow> rows = ThreePlausibleRuns();
  MixSet mixes = DefaultMixSet();
  mixes[Approach::N] = {0, 100, 0};
  std::string csv = CsvHeader();
  AppendCsvRows(csv, 4294967293u, rows, mixes);
  EXPECT_THAT(csv, HasSubstr(",6.666666666666667,"));  // the shortest that reads back the same
  std::ofstream(PathOf("runs.csv")) << csv;

  BatchCsvReader reader(PathOf("runs.csv"));
  CsvRun run;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    ASSERT_TRUE(reader.Next(run));
    EXPECT_EQ(run.seed, 4294967293u + r);
    EXPECT_EQ(run.mixes, mixes);
    for (std::size_t i = 0; i < kFigureCount; ++i) {
      if (std::isnan(rows[r][i])) {
        EXPECT_TRUE(std::isnan(run.figures[i]));
      } else {
        EXPECT_EQ(run.figures[i], rows[r][i]) << Figures()[i].name;
      }
    }
  }
  EXPECT_FALSE(reader.Next(run));

  std::ofstream(PathOf("bad.csv")) << CsvHeader() << "1,2,3\n";
  BatchCsvReader bad(PathOf("bad.csv"));
  try {
    bad.Next(run);
    FAIL() << "a short row";
  } catch (const std::exception& e) {
    EXPECT_THAT(e.what(), HasSubstr("bad.csv: line 2: expected 49 fields, got 3"));
  }
}

TEST(RunReport, JsonHoldsEveryDigitOfThePositions) {
  const auto state = PlaySeededRun(DefaultMixSet(), 0, ManualClock(), 1234);
  const std::string json = RunReportJson(*state, 0);
  const nlohmann::json parsed = nlohmann::json::parse(json);
  EXPECT_EQ(parsed["frame_number"], 1234);
  // The first straight vehicle of W, written with 21 significant digits, reads back exactly.
  const std::size_t at = json.find(R"("straight":[)", json.find(R"("positions")")) + 12;
  const long double first = std::strtold(json.c_str() + at, nullptr);
  EXPECT_EQ(first, state->StraightPos[Approach::W][1]);
  EXPECT_NE(static_cast<long double>(static_cast<double>(first)), first) << "more than a double holds";
  EXPECT_EQ(parsed["approaches"]["W"]["catch_up"].size(),
            static_cast<std::size_t>(state->WindowStraightCount[Approach::W]));
}

}  // namespace
