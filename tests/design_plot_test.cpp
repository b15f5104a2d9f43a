// The design's plot as the library describes it for every front end: its kind follows the
// design, a one-factor design's bands are its sweep's, a grid's heatmaps hold every
// combination with the skipped ones marked and the frontier where the study finds it, and the
// effects hold every factor's interval on one scale.
#include "study/design_plot.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "study/design_frontier.h"
#include "web/study_plot_json.h"

namespace {

using testing::HasSubstr;
using Json = nlohmann::ordered_json;

// Without latin the plan is a grid over the combinations of the levels; with it, a hypercube of
// that many points drawn between a factor's first and last level. No limit is set, so a test that
// wants a frontier adds one before playing.
DesignPlan PlanOf(std::vector<DesignFactor> factors, std::optional<int> latin = std::nullopt) {
  DesignPlan plan;
  plan.factors = std::move(factors);
  plan.givenMixes = DefaultMixSet();
  plan.latinPoints = latin;
  plan.firstSeed = 11;
  plan.runsPerPoint = 30;
  plan.threads = 3;
  return plan;
}

// Plays the whole design anew on each call. A test that needs the findings beside the plot keeps
// one result, or counts on two plays of a plan giving the same figures.
DesignFindings Found(const DesignPlan& plan) { return FindingsOf(plan, PlayDesign(plan)); }

const DesignFactor kWStraight{Approach::W, EditedShare::Straight, {20, 50, 80}};
// The top level is exactly what S's default Straight share of 40 leaves, so a test that wants
// skipped cells has to go higher.
const DesignFactor kSRight{Approach::S, EditedShare::Right, {0, 30, 60}};
const DesignFactor kEExit{Approach::E, EditedShare::Exit, {0, 10}};

int FigureNamed(const char* name) { return *FigureIndex(name); }

// The number of factors and the choice of grid or hypercube decide the kind together: the second
// and third cases have the same two factors and differ in the 8 hypercube points alone, which
// turns heatmaps into effects. Three factors give effects even on a grid.
TEST(DesignPlot, ItsKindFollowsTheDesign) {
  const struct {
    const char* shows;
    DesignPlan plan;
    DesignPlotKind kind;
    const char* member;
  } cases[] = {
      {"one factor: bands", PlanOf({kSRight}), DesignPlotKind::Bands, "bands"},
      {"two on a grid: heatmaps", PlanOf({kWStraight, kSRight}), DesignPlotKind::Heatmaps, "heatmaps"},
      {"two on a hypercube: effects", PlanOf({kWStraight, kSRight}, 8), DesignPlotKind::Effects, "effects"},
      {"three: effects", PlanOf({kWStraight, kSRight, kEExit}), DesignPlotKind::Effects, "effects"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shows);
    const DesignPlot plot = DescribeDesignPlot(c.plan, Found(c.plan));
    EXPECT_EQ(plot.kind, c.kind);
    const Json json = DesignPlotJson(plot);
    EXPECT_EQ(json["kind"], c.member);
    EXPECT_TRUE(json.contains(c.member));
    for (const char* other : {"bands", "heatmaps", "effects"}) {
      if (std::string(other) != c.member) {
        EXPECT_FALSE(json.contains(other)) << other;
      }
    }
    EXPECT_FALSE(plot.title.empty());
    EXPECT_FALSE(plot.key.empty());
  }
}

TEST(DesignPlot, OneStraightShareDrawsTheSweepsBands) {
  const DesignPlan plan = PlanOf({{Approach::N, EditedShare::Straight, {0, 25, 50, 75, 100}}});
  const SweepPlan sweep{Approach::N, {0, 100, 25}, plan.givenMixes, plan.firstSeed, plan.runsPerPoint, 2};
  ASSERT_EQ(sweep.shares.Shares(), plan.factors[0].levels);
  const DesignPlot plot = DescribeDesignPlot(plan, Found(plan));
  const Json json = DesignPlotJson(plot), swept = SweepPlotJson(sweep, PlaySweep(sweep));
  EXPECT_EQ(json["title"], swept["title"]);
  EXPECT_EQ(json["bands"]["x_label"], swept["x_label"]);
  EXPECT_EQ(json["bands"]["band_note"], swept["band_note"]);
  EXPECT_EQ(json["bands"]["panels"], swept["panels"]);
}

TEST(DesignPlot, ARightShareDrawsItsLevelsAndNamesTheOnesNotPlayed) {
  MixSet given = DefaultMixSet();
  // Straight at 60 leaves 40 for Right, so 0 and 20 can be played while 50 and 60 cannot. The
  // first two make the bands, the others the note checked at the end.
  given[Approach::S] = {60, 20, 10};
  DesignPlan plan = PlanOf({{Approach::S, EditedShare::Right, {50, 0, 20, 60}}});
  plan.factors[0].levels = {0, 20, 50, 60};
  plan.givenMixes = given;
  const DesignPlot plot = DescribeDesignPlot(plan, Found(plan));
  EXPECT_EQ(plot.bands.levels, (std::vector<int>{0, 20}));
  EXPECT_EQ(plot.bands.approach, Approach::S);
  EXPECT_THAT(plot.title, HasSubstr("S's Right share"));
  EXPECT_THAT(plot.bands.xLabel, HasSubstr("Right share of S (%)"));
  // S's right-turners are the stream W's straight vehicles merge into: the merge drawn is W's.
  std::vector<int> drawn;
  // The figures are gathered over the panels, so the test fixes what is drawn but not which panel
  // draws it.
  for (const SweepPanel& panel : plot.bands.panels) {
    for (const SweepSeries& s : panel.series) drawn.push_back(s.figure);
  }
  for (const char* figure : {"S_capacity", "access_right", "W_fall_back", "W_no_gap", "W_catch_up_mean"})
    EXPECT_THAT(drawn, testing::Contains(FigureNamed(figure))) << figure;
  EXPECT_THAT(drawn, testing::Not(testing::Contains(FigureNamed("S_fall_back"))));
  ASSERT_EQ(plot.notes.size(), 1u);
  EXPECT_THAT(plot.notes[0], HasSubstr("S.right at 50, 60"));
}

TEST(DesignPlot, AHypercubeOfOneFactorDrawsItsPointsInTheOrderOfTheirLevels) {
  const DesignPlan plan = PlanOf({{Approach::W, EditedShare::Straight, {0, 100}}}, 9);
  const DesignFindings findings = Found(plan);
  const DesignPlot plot = DescribeDesignPlot(plan, findings);
  ASSERT_EQ(plot.bands.levels.size(), 9u);
  // Nine levels drawn over 0 to 100 may round to equal neighbours, which is_sorted accepts.
  EXPECT_TRUE(std::is_sorted(plot.bands.levels.begin(), plot.bands.levels.end()));
  // Sorting the levels alone would leave the points in the order they were drawn and plot means at
  // the wrong share; reading Straight back from a point's mix shows that both moved together.
  for (std::size_t i = 0; i < plot.bands.levels.size(); ++i) {
    EXPECT_EQ(plot.bands.points[i].mix.Straight, plot.bands.levels[i]) << "a point beside its own level";
  }
}

TEST(DesignPlot, AGridsHeatmapsHoldEveryCombinationTheFrontierAndTheUndecided) {
  DesignPlan plan = PlanOf({kWStraight, {Approach::S, EditedShare::Right, {0, 30, 60, 70}}});
  plan.runsPerPoint = 60;
  plan.limit = DesignLimit{FigureNamed("W_fall_back"), true, 5};
  const DesignFindings findings = Found(plan);
  const DesignPlot plot = DescribeDesignPlot(plan, findings);
  const DesignHeatmaps& maps = plot.heatmaps;
  EXPECT_EQ(maps.xLevels, kWStraight.levels);
  EXPECT_EQ(maps.yLevels, (std::vector<int>{0, 30, 60, 70}));
  EXPECT_THAT(maps.xLabel, HasSubstr("W.straight: Straight share of W (%)"));
  EXPECT_THAT(maps.yLabel, HasSubstr("S.right: Right share of S (%)"));
  ASSERT_FALSE(maps.maps.empty());
  EXPECT_EQ(maps.maps.front().figure, plan.limit->figure);
  EXPECT_TRUE(maps.maps.front().limited);

  const std::size_t skipped = findings.result.layout.skipped.size();
  ASSERT_GT(skipped, 0u);  // S's Straight share of 40 leaves 60 for Right
  // Right at 70 is above those 60 at each of W's three levels, so the note says 3 of 12.
  EXPECT_THAT(plot.notes, testing::Contains(HasSubstr(fmt::format("{} of 12 combinations", skipped))));
  for (const DesignHeatmap& map : maps.maps) {
    SCOPED_TRACE(map.title);
    ASSERT_EQ(map.cells.size(), 12u);
    EXPECT_LT(map.low, map.high);
    EXPECT_NE(map.lowText, map.highText) << "the key's ends read apart";
    EXPECT_EQ(map.unit, Figures()[static_cast<std::size_t>(map.figure)].unit);
    // low and high are compared with the means exactly, as they should be taken from cells of this
    // map. If no cell equals an end, its flag stays false and the check after the loop fails.
    bool least = false, greatest = false;
    for (const HeatCell& cell : map.cells) {
      const int x = maps.xLevels[static_cast<std::size_t>(cell.column)],
                y = maps.yLevels[static_cast<std::size_t>(cell.row)];
      const bool made = DesignPointMixes(plan, {x, y}).mixes.has_value();
      EXPECT_EQ(cell.skipped, !made) << cell.text;
      EXPECT_EQ(cell.colour.has_value(), cell.mean.has_value());
      EXPECT_THAT(cell.text, HasSubstr(fmt::format("W.straight {}, S.right {}", x, y)));
      if (cell.mean && *cell.mean == map.low) least = *cell.colour == kHeatScale[0];
      if (cell.mean && *cell.mean == map.high) greatest = *cell.colour == std::end(kHeatScale)[-1];
      if (!map.limited) {
        EXPECT_FALSE(cell.undecided);
      }
    }
    EXPECT_TRUE(least && greatest) << "the scale runs from the least mean to the greatest";
  }
  // The undecided cells and the frontier's steps are the study's.
  const DesignFrontier& frontier = *findings.frontier;
  // A column gives two points at one height, at its left and right borders, so the line runs level
  // across the column and steps between columns: three columns, six points.
  ASSERT_EQ(maps.frontier.size(), 2 * maps.xLevels.size());
  for (std::size_t column = 0; column < maps.xLevels.size(); ++column) {
    const FrontierRow& row = frontier.rows[column];
    // Heights count rows from the bottom. With furthest at 30, index 1 of 0, 30, 60, 70, the edge
    // is 2, the top of that row; with no furthest level it is 0, the bottom of the map.
    const double edge =
        row.furthest
            ? static_cast<double>(std::find(maps.yLevels.begin(), maps.yLevels.end(), *row.furthest) -
                                  maps.yLevels.begin() + 1)
            : 0.0;
    EXPECT_EQ(maps.frontier[2 * column], (std::pair{static_cast<double>(column), edge}));
    EXPECT_EQ(maps.frontier[2 * column + 1], (std::pair{static_cast<double>(column + 1), edge}));
    std::vector<int> undecided;
    for (const HeatCell& cell : maps.maps.front().cells) {
      if (cell.column == static_cast<int>(column) && cell.undecided)
        undecided.push_back(maps.yLevels[static_cast<std::size_t>(cell.row)]);
    }
    EXPECT_EQ(undecided, row.undecided) << "column " << column;
  }
  EXPECT_THAT(plot.key, HasSubstr("frontier of W_fall_back<=5"));
  const Json json = DesignPlotJson(plot)["heatmaps"];
  EXPECT_EQ(json["frontier"]["line"].size(), maps.frontier.size());
  EXPECT_EQ(json["maps"][0]["figure"], "W_fall_back");
  EXPECT_EQ(json["scale"].size(), std::size(kHeatScale));
}

TEST(DesignPlot, AGridWithoutALimitDrawsNoFrontierAndNamesTheFiguresItLeavesOut) {
  const DesignPlan plan = PlanOf({kWStraight, kSRight});
  const DesignPlot plot = DescribeDesignPlot(plan, Found(plan));
  EXPECT_TRUE(plot.heatmaps.frontier.empty());
  EXPECT_TRUE(DesignPlotJson(plot)["heatmaps"]["frontier"].is_null());
  std::size_t drawn = plot.heatmaps.maps.size();
  // The note's names follow its first colon, separated by commas, so two commas mean three
  // figures. A figure left out under some other note is not counted and would make the sum fall
  // short.
  for (const std::string& note : plot.notes) {
    const std::string named = note.substr(note.find(": ") + 2);
    if (note.starts_with("The same at every point"))
      drawn += static_cast<std::size_t>(std::count(named.begin(), named.end(), ',') + 1);
  }
  EXPECT_EQ(drawn, static_cast<std::size_t>(kFigureCount)) << "every figure drawn or named";
}

// The cells of the plot and the farthest end of their intervals.
double CheckedEffectCells(const DesignPlot& plot, const DesignFindings& findings) {
  const DesignEffectsPlot& effects = plot.effects;
  double farthest = 0;
  for (const EffectRow& row : effects.rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.cells.size(), effects.factors.size());
    // Effects are indexed by figure number, not by row, and ranked has an order of its own, so a
    // cell is found through the effect's factor index.
    const FigureEffects& found = findings.effects[static_cast<std::size_t>(row.figure)];
    for (const FactorEffect& e : found.ranked) {
      const EffectCell& cell = row.cells[static_cast<std::size_t>(e.factor)];
      EXPECT_EQ(cell.src, e.src);
      EXPECT_EQ(cell.low, e.srcLow);
      if (!cell.src) continue;
      farthest = std::max({farthest, std::abs(*cell.low), std::abs(*cell.high)});
      // Significant means that the interval leaves out zero: 0.1 to 0.5 is significant, -0.1 to
      // 0.5 is not.
      EXPECT_EQ(cell.significant, *cell.low > 0 || *cell.high < 0);
      EXPECT_THAT(cell.text,
                  HasSubstr(effects.factors[static_cast<std::size_t>(e.factor)] + " on " + row.name));
    }
  }
  // The scale reaches at least to the farthest interval and stays under half a unit past it, or
  // past 1 where the intervals are shorter: for 2.3 it lies from 2.3 to below 2.8, for 0.8 from
  // 0.8 to below 1.5.
  EXPECT_GE(effects.reach, farthest) << "every interval on the scale";
  EXPECT_LT(effects.reach, std::max(1.0, farthest) + 0.5) << "and the scale no wider than it needs";
  return farthest;
}

TEST(DesignPlot, TheEffectsHoldEveryFactorsIntervalOnOneScale) {
  const std::vector<DesignFactor> factors = {{Approach::W, EditedShare::Straight, {0, 100}},
                                             kSRight,
                                             {Approach::E, EditedShare::Straight, {0, 100}}};
  // Six points leave the fit two degrees of freedom, and intervals past 1.
  const DesignPlan few = PlanOf(factors, 6);
  // Intervals past 1.5 make sure that the helper's upper bound is tested where the data, not the
  // 1, sets it. The plot and the findings come from two separate plays, which have to agree
  // exactly.
  EXPECT_GT(CheckedEffectCells(DescribeDesignPlot(few, Found(few)), Found(few)), 1.5);

  // Twenty-four points less three slopes and an intercept leave 20 degrees of freedom, enough for
  // narrower intervals and a significant coefficient.
  const DesignPlan plan = PlanOf(factors, 24);
  const DesignFindings findings = Found(plan);
  const DesignPlot plot = DescribeDesignPlot(plan, findings);
  const DesignEffectsPlot& effects = plot.effects;
  EXPECT_EQ(effects.factors, (std::vector<std::string>{"W.straight", "S.right", "E.straight"}));
  ASSERT_FALSE(effects.rows.empty());
  CheckedEffectCells(plot, findings);
  // W's capacity moves with W's Straight share, hardly with E's.
  const auto rowOf = [&](const char* name) {
    return *std::find_if(effects.rows.begin(), effects.rows.end(),
                         [&](const EffectRow& r) { return r.name == name; });
  };
  const EffectRow capacity = rowOf("W_capacity");
  EXPECT_TRUE(capacity.cells[0].significant);
  EXPECT_GT(std::abs(*capacity.cells[0].src), std::abs(*capacity.cells[2].src));
  const Json json = DesignPlotJson(plot)["effects"];
  EXPECT_EQ(json["rows"].size(), effects.rows.size());
  EXPECT_EQ(json["rows"][0]["cells"].size(), 3u);
}

}  // namespace
