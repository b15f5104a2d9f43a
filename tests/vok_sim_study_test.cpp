// vok-sim plan and compare, and batch --plot, as a user calls them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/tool_runner.h"

namespace {

using testing::HasSubstr;
using Json = nlohmann::json;

// Runs vok-sim's plan, compare and batch commands through RunTool and checks their JSON, text, CSV
// and exit status against each other and against Student's t. Fixed seeds tie the tests together:
// a plan or comparison must give the same figures as the batches it stands for. Status 0 is
// success, 1 a plan that missed its target, 2 refused arguments, which the tables hand to
// ExpectRejected. Rows splits a CSV into lines for the row-by-row check; a closing line feed adds
// no empty row, so 500 runs and a header give 501.
std::vector<std::string> Rows(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// With --relative 1 the target is 1% of the mean, so a mean of 50 would allow a half width of 0.5.
// The plan runs twice with the same arguments, for the numbers as JSON and for the suggested
// command as text.
TEST(VokSimPlan, PrintsTheRunsTheFiguresAndTheBatchThatRepeatsThem) {
  const Outcome o = RunTool({"plan", "--figure", "W_capacity", "--relative", "1", "--seed", "1", "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  const Json plan = Json::parse(o.out);
  const int runs = plan["runs"];
  EXPECT_GE(runs, 10);
  EXPECT_EQ(plan["first_seed"], 1);
  EXPECT_EQ(plan["confidence"], 0.95);
  const Json& w = plan["figures"]["W_capacity"];
  EXPECT_LE(w["half_width"].get<double>(), w["target"].get<double>());
  EXPECT_DOUBLE_EQ(w["target"].get<double>(), w["mean"].get<double>() / 100);
  EXPECT_DOUBLE_EQ(w["ci"][0].get<double>(), w["mean"].get<double>() - w["half_width"].get<double>());

  // The batch it names plays the same runs: the same mean.
  const Outcome text = RunTool({"plan", "--figure", "W_capacity", "--relative", "1", "--seed", "1"});
  // If the text names no batch command, find gives npos and substr throws, which fails the test.
  // The batch played below leaves out --mix, so it also relies on 40/30/20 being the default for
  // W.
  const std::string command = text.out.substr(text.out.find("vok-sim batch"));
  EXPECT_THAT(command, HasSubstr("--runs " + std::to_string(runs) + " --seed 1 --mix W=40/30/20"));
  const Json batch =
      Json::parse(RunTool({"batch", "--runs", std::to_string(runs), "--seed", "1", "--json"}).out);
  EXPECT_DOUBLE_EQ(batch["figures"]["W_capacity"]["mean"].get<double>(), w["mean"].get<double>());
}

// A target that is missed still prints its report: the reason goes to the error stream and the
// figures reached to the output, unlike a figure without values, which prints nothing there.
TEST(VokSimPlan, StopsWithStatus1AtTheMostRunsAllowed) {
  const Outcome o = RunTool({"plan", "--half-width", "0.5", "--seed", "3", "--max-runs", "200"});
  EXPECT_EQ(o.status, 1);
  EXPECT_THAT(o.err, HasSubstr("--max-runs 200 reached"));
  EXPECT_THAT(o.out, HasSubstr("200 runs do not give"));
  EXPECT_THAT(o.out, HasSubstr("access_down"));  // every capacity and access figure by default
}

// A pilot may be all the runs a plan allows: it plays them, met or not, and stops there.
TEST(VokSimPlan, PlaysAPilotThatIsAllTheRunsAllowed) {
  // With pilot and limit both 20 there is no room for a second step. The wide target is met and
  // the narrow one is not, so only the status may differ.
  const struct {
    const char* halfWidth;
    int status;
  } cases[] = {{"1000", 0}, {"0.5", 1}};
  for (const auto& c : cases) {
    const Outcome o = RunTool(
        {"plan", "--pilot", "20", "--max-runs", "20", "--half-width", c.halfWidth, "--seed", "1", "--json"});
    ASSERT_EQ(o.status, c.status) << c.halfWidth << ": " << o.err;
    EXPECT_EQ(Json::parse(o.out)["runs"], 20) << c.halfWidth;
  }
}

// The planner estimates a figure's spread from two values at least: it plays on until it has
// them, and a figure no run can have ends the plan with one line that names it.
TEST(VokSimPlan, PlaysOnUntilEveryFigureHasTwoValuesAndNamesOneThatNeverComes) {
  // One value has no spread, since the sample variance divides by n - 1. The pilot of 2 runs is
  // kept small so that it may end with fewer than two values, and the planner must then play on
  // rather than give up or jump to the limit.
  const Outcome sparse = RunTool({"plan", "--mix", "W=1/0/0", "--figure", "W_catch_up_mean", "--half-width",
                                  "5", "--seed", "14", "--pilot", "2", "--json"});
  ASSERT_EQ(sparse.status, 0) << sparse.err;
  const Json plan = Json::parse(sparse.out);
  EXPECT_LT(plan["runs"].get<int>(), 1000);  // an estimate, not the most runs allowed
  EXPECT_LE(plan["figures"]["W_catch_up_mean"]["half_width"].get<double>(), 5);

  for (const char* maxRuns : {"1000000", "50"}) {  // the stated runs, or fewer allowed
    const Outcome never = RunTool({"plan", "--mix", "W=0/0/0", "--figure", "W_catch_up_mean", "--half-width",
                                   "5", "--seed", "14", "--max-runs", maxRuns});
    EXPECT_EQ(never.status, 1) << maxRuns;
    EXPECT_THAT(never.err, HasSubstr("W_catch_up_mean has 0 values in"));
    EXPECT_EQ(std::count(never.err.begin(), never.err.end(), '\n'), 1) << never.err;
    EXPECT_TRUE(never.out.empty());
  }
}

// Every named figure must be narrow enough, not only the last one looked at.
TEST(VokSimPlan, AimsAtEveryNamedFigure) {
  // The exact count holds for the draws of seed 1 and the planner's own steps, so a change to
  // either moves it. W_capacity stands last, so a planner that kept only the last figure's need
  // would be caught.
  const Outcome o = RunTool({"plan", "--seed", "1", "--relative", "5", "--figure", "access_right", "--figure",
                             "W_capacity", "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(Json::parse(o.out)["runs"], 203);
}

// Rounded to two decimals, 99.999% would read 100%, a level that no interval has.
TEST(VokSimPlan, NamesItsLevelWithTheDigitsItNeeds) {
  const Outcome o = RunTool(
      {"plan", "--seed", "1", "--relative", "50", "--figure", "W_capacity", "--confidence", "0.99999"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_THAT(o.out, HasSubstr("a 99.999% confidence interval"));
  EXPECT_THAT(o.out, HasSubstr("99.999% confidence interval of the mean\n"));
}

// A level whose t quantile is not finite is refused before anything is touched.
class VokSimLevels : public ToolFilesTest {};

// Levels lie so close to 1 here that doubles matter. (1 + 0.9999999999999999) / 2 rounds to
// exactly 1, where the t quantile is infinite. With 0.9999999999999998 the same sum stays at the
// largest double below 1 and the quantile is finite, so that level must be accepted at the end of
// the test.
TEST_F(VokSimLevels, ALevelWithoutAFiniteQuantileIsRefusedBeforeAnythingIsWritten) {
  const std::string csv = PathOf("out.csv"), plot = PathOf("p.png");
  const BadInput cases[] = {
      {{"compare", "--runs", "10", "--seed", "1", "--b", "W=60/20/13", "--confidence", "0.9999999999999999",
        "--csv", csv, "--plot", plot},
       "--confidence: 0.9999999999999999 is too close to 1"},
      {{"plan", "--half-width", "5", "--seed", "1", "--confidence", "0.9999999999999999"}, "--confidence"},
      {{"plan", "--half-width", "5", "--seed", "1", "--confidence", "1e-17"}, "1e-17 is too close to 0"},
  };
  for (const BadInput& c : cases) {
    std::ofstream(csv) << "OLD";
    ExpectRejected(c);
    EXPECT_EQ(ReadFile(csv), "OLD");
    // The one entry is out.csv, written just above; a plot or a leftover temporary file would make
    // it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1) << "no temporary file";
  }
  EXPECT_EQ(RunTool({"compare", "--runs", "10", "--seed", "1", "--b", "W=60/20/13", "--confidence",
                     "0.9999999999999998"})
                .status,
            0);
}

// The p-values are two-sided: each is worked out again from the printed t and n - 1.
TEST(VokSimCompare, PValuesAreTwoSidedStudentT) {
  // 40 runs on shared seeds give 40 paired differences, hence 39 degrees of freedom.
  const Outcome o = RunTool({"compare", "--runs", "40", "--seed", "2", "--b",
                             "W=50/25/15,S=30/40/20,E=45/20/30,N=35/35/10", "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  const boost::math::students_t t39(39);
  int checked = 0;
  const Json compare = Json::parse(o.out);
  for (const auto& [name, figure] : compare["figures"].items()) {
    if (figure["t"].is_null() || name.find("catch_up") != std::string::npos) continue;  // means: fewer runs
    const double t = figure["t"], p = figure["p"];
    // The complement takes the upper tail directly, where 1 - cdf would lose a tiny p to rounding;
    // doubling it covers both sides, so t = 2.023 gives p of about 0.05. The tolerance scales with
    // p, and 1e-300 keeps it above zero should p underflow to 0.
    EXPECT_NEAR(p, 2 * boost::math::cdf(boost::math::complement(t39, std::abs(t))),
                1e-9 * std::max(p, 1e-300))
        << name;
    ++checked;
  }
  // Keeps the loop from passing when nearly all figures were skipped.
  EXPECT_GT(checked, 20);
}

// A and B the same would give a table of zeros: refused, with a hint.
TEST(VokSimCompare, RefusesScenariosThatDoNotDiffer) {
  // Without --b, scenario B is the default one, the same as A. The last case spells out W's
  // default mix, which shows that the mixes are compared and not whether an option was given.
  const BadInput cases[] = {
      {{"compare", "--runs", "10"}, "--b: must differ from --a"},
      {{"compare", "--runs", "10", "--a", "S=10/80/5", "--b", "S=10/80/5"}, "--b: must differ from --a"},
      {{"compare", "--runs", "10", "--b", "W=40/30/20"}, "give --b such as W=60/20/13"},
  };
  for (const BadInput& c : cases) ExpectRejected(c);
}

// What the scenarios share comes out exactly unchanged: S's own counts do not depend on W's mix.
TEST(VokSimCompare, FiguresTheScenariosShareDifferByExactlyZero) {
  const Outcome o = RunTool({"compare", "--b", "W=60/20/13", "--runs", "300", "--seed", "8", "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  const Json compare = Json::parse(o.out);
  EXPECT_EQ(compare["runs"], 300);
  // Equality is exact on purpose: shared seeds must give both scenarios the same draws here, not
  // just similar means. With no spread in the differences t would be 0 / 0, so t and p are null.
  for (const char* name : {"S_straight", "S_right", "S_exit", "S_spaces", "S_capacity", "N_capacity"}) {
    const Json& figure = compare["figures"][name];
    EXPECT_EQ(figure["difference"], 0.0) << name;
    EXPECT_EQ(figure["mean_a"], figure["mean_b"]) << name;
    EXPECT_TRUE(figure["t"].is_null()) << name;
    EXPECT_TRUE(figure["p"].is_null()) << name;
  }
}

using VokSimCompareFiles = ToolFilesTest;

// Compare plays the two batches on the same seeds: its CSV holds their rows side by side, and
// its differences are those of their means.
TEST_F(VokSimCompareFiles, IsTheDifferenceOfTwoBatchesOnTheSameSeeds) {
  const std::string compared = PathOf("compare.csv"), a = PathOf("a.csv"), b = PathOf("b.csv"),
                    plot = PathOf("c.png");
  const Outcome o = RunTool({"compare", "--b", "W=60/20/13", "--runs", "500", "--seed", "40", "--csv",
                             compared, "--plot", plot, "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  const Json compare = Json::parse(o.out);
  const Json batchA =
      Json::parse(RunTool({"batch", "--runs", "500", "--seed", "40", "--csv", a, "--json"}).out);
  const Json batchB = Json::parse(
      RunTool({"batch", "--runs", "500", "--seed", "40", "--mix", "W=60/20/13", "--csv", b, "--json"}).out);
  for (const char* name : {"W_capacity", "access_right", "access_down", "N_fall_back", "S_exit"}) {
    const Json& f = compare["figures"][name];
    EXPECT_DOUBLE_EQ(f["mean_a"].get<double>(), batchA["figures"][name]["mean"].get<double>()) << name;
    EXPECT_DOUBLE_EQ(f["mean_b"].get<double>(), batchB["figures"][name]["mean"].get<double>()) << name;
    // A mean of differences and a difference of means add up in another order, so they agree only
    // up to rounding.
    EXPECT_NEAR(f["difference"].get<double>(),
                batchB["figures"][name]["mean"].get<double>() - batchA["figures"][name]["mean"].get<double>(),
                1e-9);
  }
  EXPECT_LT(compare["figures"]["W_capacity"]["p"].get<double>(), 1e-6);
  const auto rows = Rows(ReadFile(compared)), rowsA = Rows(ReadFile(a)), rowsB = Rows(ReadFile(b));
  ASSERT_EQ(rows.size(), 501u);
  for (std::size_t i : {1u, 250u, 500u}) {
    // seed, A's 36 figures, B's 36 figures; the batch rows end in their 12 mix columns
    const auto strip = [](const std::string& row) { return row.substr(row.find(',')); };
    // Both strings keep their leading comma, so the seed and the two blocks of figures join
    // without adding separators.
    const std::string figuresA = strip(rowsA[i]), figuresB = strip(rowsB[i]);
    // Steps back over 12 commas from the end. A batch row without its seed has 36 + 12 = 48
    // commas; cutting at the 37th leaves the 36 figures.
    const auto withoutMixes = [](const std::string& fields) {
      std::size_t at = fields.size();
      for (int commas = 0; commas < 12; ++commas) at = fields.rfind(',', at - 1);
      return fields.substr(0, at);
    };
    EXPECT_EQ(rows[i],
              rowsA[i].substr(0, rowsA[i].find(',')) + withoutMixes(figuresA) + withoutMixes(figuresB));
  }
  EXPECT_EQ(ReadFile(plot).substr(1, 3), "PNG");
}

// The bounds are tried from just outside: a relative width of 101, a confidence of exactly 0 and
// 1, 1000001 runs where 1000000 are accepted elsewhere. A pilot or a comparison of one run is
// refused too, as one value has no spread.
TEST(VokSimStudy, ArgumentsItCannotUseGetStatus2) {
  const BadInput cases[] = {
      {{"plan", "--seed", "1"}, "--half-width"},
      {{"plan", "--half-width", "1", "--relative", "1"}, "--relative"},
      {{"plan", "--half-width", "0"}, "--half-width"},
      {{"plan", "--half-width", "-1"}, "--half-width"},
      {{"plan", "--half-width", "nan"}, "--half-width"},
      {{"plan", "--half-width", "inf"}, "--half-width"},
      {{"plan", "--relative", "101"}, "--relative"},
      {{"plan", "--relative", "1", "--confidence", "1"}, "--confidence"},
      {{"plan", "--relative", "1", "--confidence", "0"}, "--confidence"},
      {{"plan", "--relative", "1", "--confidence", "95%"}, "--confidence"},
      {{"plan", "--relative", "1", "--figure", "W_nothing"}, "--figure"},
      {{"plan", "--relative", "1", "--pilot", "1"}, "--pilot"},
      {{"plan", "--relative", "1", "--pilot", "50", "--max-runs", "40"}, "--pilot"},
      {{"plan", "--relative", "1", "--max-runs", "1000001"}, "--max-runs"},
      {{"plan", "--relative", "1", "--seed", "4294967000"}, "--seed"},
      {{"compare", "--runs", "10", "--a", "W=60/50/0"}, "--a"},
      {{"compare", "--runs", "10", "--b", "X=1/1/1"}, "--b"},
      {{"compare", "--runs", "10", "--b", "W=1/1/1,W=2/2/2"}, "--b: names approach W twice"},
      {{"compare", "--runs", "1"}, "--runs"},
      {{"compare", "--runs", "", "--b", "W=1/1/1"}, "--runs"},
      {{"compare", "--runs", "10", "--confidence", "2"}, "--confidence"},
      {{"compare", "--runs", "10", "--mix", "W=1/1/1"}, "--mix"},
      {{"batch", "--runs", "10", "--plot", ""}, "--plot"},
  };
  for (const BadInput& c : cases) ExpectRejected(c);
}

// Several scenarios B: every pair on the same seeds, Holm-adjusted over the pairs; a B the
// same as A differs from it nowhere after the adjustment, and each pair is its own comparison.
TEST(VokSimCompare, SeveralScenariosBAreEachTestedAgainstAAndTheOthersWithHolmsAdjustment) {
  // A and three Bs make 4 * 3 / 2 = 6 pairs, listed with the earlier scenario first. B3 is the
  // default mix, so it equals A. Each pair is compared with a run of its own on the same seeds,
  // where difference and raw p must match exactly; only the adjustment may depend on the other
  // pairs.
  const Outcome o = RunTool({"compare", "--b", "W=60/20/13", "--b", "W=80/10/7", "--b", "W=40/30/20",
                             "--runs", "200", "--seed", "1", "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  const Json compare = Json::parse(o.out);
  ASSERT_EQ(compare["scenarios"].size(), 4u);
  EXPECT_EQ(compare["scenarios"][2]["name"], "B2");
  EXPECT_EQ(compare["scenarios"][2]["mixes"]["W"]["straight"], 80);
  EXPECT_EQ(compare["last_seed"], 200);
  const std::vector<std::pair<std::string, std::string>> pairs = {{"A", "B1"},  {"A", "B2"},  {"A", "B3"},
                                                                  {"B1", "B2"}, {"B1", "B3"}, {"B2", "B3"}};
  ASSERT_EQ(compare["comparisons"].size(), pairs.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const Json& c = compare["comparisons"][i];
    EXPECT_EQ(c["a"], pairs[i].first);
    EXPECT_EQ(c["b"], pairs[i].second);
    const Outcome alone = RunTool({"compare", "--a",
                                   pairs[i].first == "A"    ? "W=40/30/20"
                                   : pairs[i].first == "B1" ? "W=60/20/13"
                                                            : "W=80/10/7",
                                   "--b",
                                   pairs[i].second == "B1"   ? "W=60/20/13"
                                   : pairs[i].second == "B2" ? "W=80/10/7"
                                                             : "W=40/30/20",
                                   "--runs", "200", "--seed", "1", "--json"});
    // Must come before the status check: alone, A against B3 is refused because the two do not
    // differ, while among several scenarios it is allowed.
    if (pairs[i] == std::pair<std::string, std::string>{"A", "B3"}) {
      for (const auto& [name, figure] : c["figures"].items()) EXPECT_FALSE(figure["significant"]) << name;
      continue;
    }
    ASSERT_EQ(alone.status, 0) << alone.err;
    const Json twoScenarios = Json::parse(alone.out);
    for (const auto& [name, figure] : c["figures"].items()) {
      const Json& two = twoScenarios["figures"][name];
      EXPECT_EQ(figure["difference"], two["difference"]) << name;
      EXPECT_EQ(figure["p"], two["p"]) << name;
      if (figure["p"].is_number()) {
        // Holm multiplies the smallest of six p-values by 6, the next by 5 and so on, never
        // letting a later one fall below an earlier. A raw 0.01 that is the smallest becomes 0.06
        // and is no longer significant at 0.05.
        EXPECT_GE(figure["p_holm"].get<double>(), figure["p"].get<double>()) << name;
      }
      if (figure["p_holm"].is_number()) {
        EXPECT_EQ(figure["significant"], figure["p_holm"].get<double>() < 0.05) << name;
      }
    }
  }
  // B1 the same as A is a check among several, as B3 is.
  EXPECT_EQ(
      RunTool({"compare", "--b", "W=40/30/20", "--b", "W=60/20/13", "--runs", "5", "--seed", "1"}).status, 0);
  // One B: p_holm is p, and nothing else changes.
  const Json one =
      Json::parse(RunTool({"compare", "--b", "W=60/20/13", "--runs", "50", "--seed", "3", "--json"}).out);
  // With one pair the factor is 1. A null p must stay null as well, which this comparison also
  // covers.
  for (const auto& [name, figure] : one["figures"].items()) EXPECT_EQ(figure["p_holm"], figure["p"]) << name;
}

// In most cases a valid scenario comes first, so the error must be found in a later --b. The long
// case gives nine scenarios, one more than the limit of 8.
TEST(VokSimCompare, SeveralScenariosBThatCannotBeUsedAreRefusedNamingB) {
  const BadInput cases[] = {
      {{"compare", "--runs", "10", "--b", "W=60/20/13", "--b", "W=1/1"}, "--b W"},
      {{"compare", "--runs", "10", "--b", "W=60/20/13", "--b", "S=50/20/10,W=1/1/1,S=1/1/1"},
       "--b: names approach S twice"},
      {{"compare", "--runs", "10", "--b", "W=60/20/13", "--b", " , "}, "--b: holds an empty scenario"},
      {{"compare", "--runs", "10", "--b", "W=60/20/13", "--b", "B2:W=80/10/7"},
       "--b: must be one of the approaches"},
      {{"compare", "--runs", "10", "--b", "W=60/20/13", "--b", "W=60/20/13,S=1/1"}, "--b S"},
      {{"compare", "--runs",  "10",      "--b",     "W=1/1/1", "--b",     "W=2/2/2",
        "--b",     "W=3/3/3", "--b",     "W=4/4/4", "--b",     "W=5/5/5", "--b",
        "W=6/6/6", "--b",     "W=7/7/7", "--b",     "W=8/8/8", "--b",     "W=9/9/9"},
       "--b: must hold at most 8 scenarios"},
      {{"compare", "--runs", "10", "--b", "W=60/20/13", "--b", "W=1/1/1", "--plot", ""}, "--plot"},
  };
  for (const BadInput& c : cases) ExpectRejected(c);
}

}  // namespace
