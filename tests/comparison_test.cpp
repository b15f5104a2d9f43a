// Paired comparison of two scenarios, on samples small enough to work out by hand.
#include "study/comparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "request/compare_request.h"
#include "study/compare_report.h"
#include "study/comparison_groups.h"
#include "study/plot_colours.h"
#include "tests/three_scenarios.h"

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
const int kFigure = *FigureIndex("W_catch_up_mean");

// Totals of runs in which `kFigure` is a[r] in scenario A and b[r] in B; every other figure
// is the same in both.
ComparisonTotals Paired(const std::vector<double>& a, const std::vector<double>& b) {
  ComparisonTotals totals;
  for (std::size_t r = 0; r < a.size(); ++r) {
    FigureRow rows[2];
    rows[0].fill(7);
    rows[1].fill(7);
    rows[0][static_cast<std::size_t>(kFigure)] = a[r];
    rows[1][static_cast<std::size_t>(kFigure)] = b[r];
    totals.Add(rows);
  }
  return totals;
}

TEST(Comparison, IdenticalScenariosDifferByZeroWithNoTest) {
  const ComparisonTotals totals = Paired({3, 8.5, -2, 40}, {3, 8.5, -2, 40});
  EXPECT_EQ(totals.runs, 4);
  for (int figure : {kFigure, 0}) {  // the varying figure and a constant one
    const FigureComparison c = CompareFigure(totals, figure, 0.95);
    EXPECT_EQ(*c.meanA, *c.meanB);
    EXPECT_EQ(*c.difference, 0);
    EXPECT_EQ(*c.low, 0);
    EXPECT_EQ(*c.high, 0);
    EXPECT_FALSE(c.t);
    EXPECT_FALSE(c.p);
    EXPECT_FALSE(c.significant);
  }
}

TEST(Comparison, AConstantNonzeroDifferenceIsSignificantWithoutATest) {
  const struct {
    const char* shows;
    std::vector<double> a, b;
    double difference;
    bool significant;
  } cases[] = {
      {"B above A by the same amount in every run", {1.5, 4, 9, -3}, {4.5, 7, 12, 0}, 3, true},
      {"B below A by the same amount in every run", {10, 20, 30}, {8, 18, 28}, -2, true},
      {"a single run, which says nothing for certain", {10}, {12}, 2, false},
  };
  for (const auto& c : cases) {
    const FigureComparison comparison = CompareFigure(Paired(c.a, c.b), kFigure, 0.99);
    EXPECT_EQ(*comparison.difference, c.difference) << c.shows;
    EXPECT_FALSE(comparison.t) << c.shows;
    EXPECT_FALSE(comparison.p) << c.shows;
    EXPECT_EQ(comparison.significant, c.significant) << c.shows;
  }
}

// With one and two degrees of freedom Student's t has a closed form: the two-sided p of t is
// 1 - (2 / pi) atan(|t|) for one and 1 - |t| / sqrt(2 + t^2) for two, and the 0.975 quantile
// tan(0.475 pi) for one and 0.95 / sqrt(2 * 0.975 * 0.025) for two.
TEST(Comparison, ASmallPairedSampleGivesTheTextbookTAndP) {
  // Differences 1, 2, 6: mean 3, sd sqrt(7), t = 3 / (sqrt(7) / sqrt(3)) = sqrt(27 / 7).
  const double t3 = std::sqrt(27.0 / 7), p3 = 1 - t3 / std::sqrt(2 + t3 * t3);
  // Differences 1, 3: mean 2, sd sqrt(2), t = 2 / (sqrt(2) / sqrt(2)) = 2.
  const double p2 = 1 - 2 / std::numbers::pi * std::atan(2.0);
  const double quantile1 = std::tan(0.475 * std::numbers::pi),
               quantile2 = 0.95 / std::sqrt(2 * 0.975 * 0.025);
  const struct {
    const char* shows;
    std::vector<double> a, b;
    double difference, t, p, quantile;
  } cases[] = {
      {"three pairs", {10, 20, 30}, {11, 22, 36}, 3, t3, p3, quantile2},
      {"two pairs", {-4, 6}, {-3, 9}, 2, 2, p2, quantile1},
  };
  for (const auto& c : cases) {
    const ComparisonTotals totals = Paired(c.a, c.b);
    const FigureComparison at95 = CompareFigure(totals, kFigure, 0.95);
    EXPECT_DOUBLE_EQ(*at95.difference, c.difference) << c.shows;
    EXPECT_NEAR(*at95.t, c.t, 1e-12) << c.shows;
    EXPECT_NEAR(*at95.p, c.p, 1e-9) << c.shows;
    const double halfWidth = c.quantile * c.difference / c.t;  // the quantile times sd / sqrt(n)
    EXPECT_NEAR(*at95.low, c.difference - halfWidth, 1e-7) << c.shows;
    EXPECT_NEAR(*at95.high, c.difference + halfWidth, 1e-7) << c.shows;
    // Significant exactly when p is below 1 - confidence.
    EXPECT_FALSE(at95.significant) << c.shows;
    EXPECT_TRUE(CompareFigure(totals, kFigure, 1 - c.p - 0.001).significant) << c.shows;
    EXPECT_FALSE(CompareFigure(totals, kFigure, 1 - c.p + 0.001).significant) << c.shows;
  }
}

TEST(Comparison, FiguresARunDoesNotHaveAreLeftOutOfTheDifferences) {
  // A has the figure in runs 0, 2 and 3, B in runs 0, 1 and 3: differences 1 and 4 alone.
  const ComparisonTotals totals = Paired({1, kNone, 3, 5}, {2, 4, kNone, 9});
  const FigureComparison c = CompareFigure(totals, kFigure, 0.95);
  EXPECT_EQ(totals.difference[static_cast<std::size_t>(kFigure)].Count(), 2);
  EXPECT_DOUBLE_EQ(*c.meanA, 3);
  EXPECT_DOUBLE_EQ(*c.meanB, 5);
  EXPECT_DOUBLE_EQ(*c.difference, 2.5);
  EXPECT_NEAR(*c.t, 2.5 / 1.5, 1e-12);  // sd sqrt(4.5), over sqrt(2)
  EXPECT_NEAR(*c.p, 1 - 2 / std::numbers::pi * std::atan(2.5 / 1.5), 1e-9);

  // No run has the figure in both: no difference at all, not a difference of NaN.
  const FigureComparison none = CompareFigure(Paired({kNone, 1, kNone}, {2, kNone, kNone}), kFigure, 0.95);
  EXPECT_DOUBLE_EQ(*none.meanA, 1);
  EXPECT_DOUBLE_EQ(*none.meanB, 2);
  EXPECT_FALSE(none.difference);
  EXPECT_FALSE(none.low);
  EXPECT_FALSE(none.t);
  EXPECT_FALSE(none.significant);
}

// Holm's adjustment against a hand calculation: p = 0.01, 0.04, 0.03, 0.005 and one pair
// without a test. Sorted 0.005, 0.01, 0.03, 0.04 of m = 4: times 4, 3, 2, 1 gives 0.02, 0.03,
// 0.06, 0.04, each at least the one before: 0.02, 0.03, 0.06, 0.06.
TEST(HolmAdjusted, IsTheHandCalculationAndLeavesAPairWithoutATestOut) {
  const std::vector<std::optional<double>> adjusted = HolmAdjusted({0.01, 0.04, std::nullopt, 0.03, 0.005});
  ASSERT_EQ(adjusted.size(), 5u);
  EXPECT_DOUBLE_EQ(*adjusted[0], 0.03);
  EXPECT_DOUBLE_EQ(*adjusted[1], 0.06);
  EXPECT_FALSE(adjusted[2]);
  EXPECT_DOUBLE_EQ(*adjusted[3], 0.06);
  EXPECT_DOUBLE_EQ(*adjusted[4], 0.02);
  EXPECT_DOUBLE_EQ(*HolmAdjusted({0.7, 0.6})[0], 1.0);  // never above 1
  EXPECT_DOUBLE_EQ(*HolmAdjusted({0.2})[0], 0.2);       // one test: p itself
}

TEST(ScenarioComparison, SignificanceIsReadFromTheHolmAdjustedPNotTheRawOne) {
  const ScenarioComparison compared = ThreeScenarios();
  ASSERT_EQ(compared.pairs.size(), 3u);
  const std::vector<FigureComparison> figure = CompareFigureAcross(compared, kFigure, 0.95);
  for (std::size_t pair : {0u, 2u}) {  // A-B1 and B1-B2
    ASSERT_TRUE(figure[pair].p && figure[pair].pHolm) << pair;
    EXPECT_LT(*figure[pair].p, 0.05) << pair;
    EXPECT_NEAR(*figure[pair].pHolm, 2 * *figure[pair].p, 1e-15) << pair;
    EXPECT_GT(*figure[pair].pHolm, 0.05) << pair;
    EXPECT_FALSE(figure[pair].significant) << pair;
  }
  EXPECT_FALSE(figure[1].p);  // A-B2: the same in every run
  EXPECT_FALSE(figure[1].significant);
  const std::vector<FigureComparison> other = CompareFigureAcross(compared, *FigureIndex("W_capacity"), 0.95);
  EXPECT_TRUE(other[0].significant);
  EXPECT_TRUE(other[2].significant);

  // The reports say the same: the JSON's verdict, and the table's mark.
  const std::vector<MixSet> scenarios(3, DefaultMixSet());
  const auto json = CompareScenariosJson(compared, scenarios, 1, 0.95);
  const std::string name = "W_catch_up_mean";
  for (std::size_t pair : {0u, 2u}) {
    const auto& shown = json["comparisons"][pair]["figures"][name];
    EXPECT_LT(shown["p"].get<double>(), 0.05) << pair;
    EXPECT_GT(shown["p_holm"].get<double>(), 0.05) << pair;
    EXPECT_FALSE(shown["significant"].get<bool>()) << pair;
    EXPECT_TRUE(json["comparisons"][pair]["figures"]["W_capacity"]["significant"].get<bool>()) << pair;
  }
  const std::string text = CompareScenariosText(compared, 0.95, "three scenarios");
  for (std::size_t at = text.find("\n" + name); at != std::string::npos;
       at = text.find("\n" + name, at + 1)) {
    const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    EXPECT_FALSE(line.ends_with("*")) << line;
  }
  EXPECT_NE(text.find("\nW_capacity"), std::string::npos);
  EXPECT_NE(text.find('*', text.find("\nW_capacity")), std::string::npos);
}

// The plot of several scenarios: the pairs named and coloured in the pairs' order, the figures
// that differ somewhere drawn in their unit's group on a scale that holds every pair's interval,
// the rest named, and each lane's verdict (its mark) read from the Holm-adjusted p.
TEST(ScenariosComparisonGroups, DrawWhatDiffersInSomePairAndMarkWhatStandsAfterHolm) {
  const ScenarioComparison compared = ThreeScenarios();
  const ScenariosComparisonGroups shown = GroupScenariosComparison(compared, 0.95);
  EXPECT_EQ(shown.pairs, (std::vector<std::string>{"B1 - A", "B2 - A", "B2 - B1"}));
  const int capacity = *FigureIndex("W_capacity"), access = *FigureIndex("access_up");
  ASSERT_EQ(shown.groups.size(), 3u);
  EXPECT_EQ(shown.groups[0].unit, "spaces");
  // access_up is the same in the last pair alone; W_spaces' first pair is nearest zero.
  EXPECT_EQ(shown.groups[0].figures, (std::vector<int>{*FigureIndex("W_spaces"), access}));
  EXPECT_EQ(shown.groups[1].unit, "vehicles per hour");
  EXPECT_EQ(shown.groups[1].figures, std::vector<int>{capacity});
  EXPECT_EQ(shown.groups[2].unit, "pixels");
  EXPECT_EQ(shown.groups[2].figures, std::vector<int>{kFigure});
  for (const ComparisonGroup& group : shown.groups) {
    for (int figure : group.figures) {
      for (const FigureComparison& c : shown.comparisons[static_cast<std::size_t>(figure)]) {
        EXPECT_GE(group.reach, std::abs(*c.low)) << figure;
        EXPECT_GE(group.reach, std::abs(*c.high)) << figure;
      }
    }
  }
  EXPECT_EQ(shown.unchanged.size(), static_cast<std::size_t>(kFigureCount - 4));
  EXPECT_TRUE(shown.missing.empty());
  EXPECT_TRUE(NotDrawnText(shown).starts_with("Exactly the same in every scenario: W_straight, W_right"));

  // The catch-up's raw p stands in A-B1 and B1-B2, its Holm-adjusted one in neither; the
  // capacity's stands in both; A-B2 is the same in every run.
  const auto& catchUp = shown.comparisons[static_cast<std::size_t>(kFigure)];
  const auto& capacities = shown.comparisons[static_cast<std::size_t>(capacity)];
  const int decimals = Figures()[static_cast<std::size_t>(kFigure)].decimals;
  for (std::size_t pair : {0u, 2u}) {
    EXPECT_LT(*catchUp[pair].p, 0.05);
    EXPECT_FALSE(PairDifferenceText(catchUp[pair], decimals).ends_with("*")) << pair;
    EXPECT_TRUE(PairDifferenceText(capacities[pair], 1).ends_with(" *")) << pair;
  }
  EXPECT_EQ(*catchUp[1].difference, 0);
  EXPECT_FALSE(catchUp[1].significant);

  const std::vector<std::string> key = ScenariosPlotKey(0.95, shown.pairs.size());
  EXPECT_NE(key.back().find("5% level"), std::string::npos) << key.back();
  EXPECT_NE(key.back().find("Holm's adjustment over the 3 pairs"), std::string::npos) << key.back();
}

// Every pair of the most scenarios a comparison takes has a colour of its own, none of them the
// plot's black, greys or white.
TEST(ScenariosComparisonGroups, EachPairOfTheMostScenariosHasItsOwnColour) {
  const std::size_t pairs = ScenarioComparison(kMostScenariosB + 1).pairs.size();
  std::vector<std::string> seen = {HexColour({0, 0, 0}), HexColour({255, 255, 255}),
                                   HexColour({245, 245, 245}), HexColour(kZeroLine), HexColour(kPlotNote)};
  for (std::size_t pair = 0; pair < pairs; ++pair) {
    const std::string colour = HexColour(PairColour(pair));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), colour), 0) << "pair " << pair << ": " << colour;
    seen.push_back(colour);
  }
}

}  // namespace
