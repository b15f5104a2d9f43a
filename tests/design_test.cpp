// A design over the shares: the mixes its points make by the editor's rules and the ones it
// skips, its grid and its Latin hypercube, each point played as a batch of its mixes and
// seeds, the effects it ranks and the frontier of a limit.
#include "study/design.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "request/design_request.h"
#include "study/design_effects.h"
#include "study/design_frontier.h"
#include "study/design_parts.h"
#include "study/design_report.h"
#include "study/input_error.h"

namespace {

using testing::HasSubstr;

// A grid of 40 runs a point on the default mixes. A test that wants a hypercube sets latinPoints,
// after which a factor's first and last levels are read as the ends of its range.
DesignPlan PlanOf(std::vector<DesignFactor> factors) {
  DesignPlan plan;
  plan.factors = std::move(factors);
  plan.givenMixes = DefaultMixSet();
  plan.firstSeed = 77;
  plan.runsPerPoint = 40;
  plan.threads = 3;
  return plan;
}

TEST(Design, MakesEachApproachsMixInTheEditorsOrderOrSaysWhyItCannot) {
  MixSet given = DefaultMixSet();
  // Straight 89 and Right 6 leave 5, so Exit at 5 is the last level that can be made and 6 the
  // first that is refused.
  given[Approach::E] = {89, 6, 4};
  // Setting Straight to 35 leaves 65: Right gets 32 and Exit 22, two thirds of the remaining 33.
  // Setting E's Right to 10 leaves 1, two thirds of which round to an Exit of 1. Where Right
  // already is 6, following the rest would give an Exit of 3 out of 5, so the 4 that stays shows
  // that nothing was recomputed.
  const struct {
    const char* shows;
    std::vector<DesignFactor> factors;
    // One level for each factor, in the factors' order, which is not the order of setting: in the
    // third case 5 belongs to Exit and 60 to Straight. Were Exit set first, setting Straight would
    // replace it with a share of what is left.
    std::vector<int> levels;
    MovementMix w, e;
    const char* reason;  // "" where the mixes are made
  } cases[] = {
      {"Straight as a sweep sets it",
       {{Approach::W, EditedShare::Straight, {}}},
       {35},
       {35, 32, 22},
       given[Approach::E],
       ""},
      {"Right after Straight, Exit following two thirds of the rest",
       {{Approach::W, EditedShare::Straight, {}}, {Approach::W, EditedShare::Right, {}}},
       {50, 10},
       {50, 10, 27},
       given[Approach::E],
       ""},
      {"Exit last, whatever the factors' order",
       {{Approach::W, EditedShare::Exit, {}}, {Approach::W, EditedShare::Straight, {}}},
       {5, 60},
       {60, 20, 5},
       given[Approach::E],
       ""},
      {"Right on the given mix's Straight",
       {{Approach::E, EditedShare::Right, {}}},
       {10},
       kDefaultMix,
       {89, 10, 1},
       ""},
      {"Right already held runs no handler: Exit stays",
       {{Approach::E, EditedShare::Right, {}}},
       {6},
       kDefaultMix,
       {89, 6, 4},
       ""},
      {"Exit up to the rest", {{Approach::E, EditedShare::Exit, {}}}, {5}, kDefaultMix, {89, 6, 5}, ""},
      {"Right above what Straight leaves",
       {{Approach::W, EditedShare::Straight, {}}, {Approach::W, EditedShare::Right, {}}},
       {80, 30},
       {},
       {},
       "W.right 30 is above the 20 that W's Straight share of 80 leaves"},
      {"Exit above what Straight and Right leave",
       {{Approach::E, EditedShare::Exit, {}}},
       {6},
       {},
       {},
       "E.exit 6 is above the 5 that E's Straight and Right shares of 89 and 6 leave"},
  };
  for (const auto& c : cases) {
    DesignPlan plan = PlanOf(c.factors);
    plan.givenMixes = given;
    const PointMixes made = DesignPointMixes(plan, c.levels);
    if (*c.reason) {
      EXPECT_FALSE(made.mixes) << c.shows;
      EXPECT_EQ(made.reason, c.reason) << c.shows;
      continue;
    }
    ASSERT_TRUE(made.mixes) << c.shows << ": " << made.reason;
    EXPECT_EQ((*made.mixes)[Approach::W], c.w) << c.shows;
    EXPECT_EQ((*made.mixes)[Approach::E], c.e) << c.shows;
    EXPECT_EQ((*made.mixes)[Approach::N], kDefaultMix) << c.shows << ": no factor, the given mix";
  }
}

TEST(Design, TheGridVisitsEveryCombinationFirstFactorSlowestAndListsTheSkipped) {
  const DesignPlan plan =
      PlanOf({{Approach::W, EditedShare::Straight, {60, 90}}, {Approach::W, EditedShare::Right, {0, 20}}});
  // Straight at 60 leaves 40 and at 90 leaves 10, so of the four combinations 90 with 20 is the
  // one that cannot be made. It goes to a list of its own, so a point's index counts played
  // points, not combinations.
  const DesignLayout layout = LayOutDesign(plan);
  ASSERT_EQ(layout.points.size(), 3u);
  EXPECT_EQ(layout.points[0].levels, (std::vector<int>{60, 0}));
  EXPECT_EQ(layout.points[1].levels, (std::vector<int>{60, 20}));
  EXPECT_EQ(layout.points[2].levels, (std::vector<int>{90, 0}));
  ASSERT_EQ(layout.skipped.size(), 1u);
  EXPECT_EQ(layout.skipped[0].levels, (std::vector<int>{90, 20}));
  EXPECT_THAT(layout.skipped[0].reason, HasSubstr("W.right 20 is above the 10"));
  EXPECT_EQ(DesignJson(plan, FindingsOf(plan, PlayDesign(plan)))["skipped"][0]["levels"]["W.right"], 20);
}

TEST(Design, EveryPointIsABatchOfItsMixesOnTheDesignsSeeds) {
  DesignPlan plan = PlanOf(
      {{Approach::S, EditedShare::Right, {0, 30, 55}}, {Approach::N, EditedShare::Straight, {10, 70}}});
  plan.givenMixes[Approach::S] = {45, 20, 20};
  std::vector<int> heard;
  const DesignResult result = PlayDesign(plan, [&](int done) { heard.push_back(done); });
  ASSERT_EQ(result.layout.points.size(), 6u);
  for (std::size_t p = 0; p < result.layout.points.size(); ++p) {
    const MixSet& mixes = result.layout.points[p].mixes;
    BatchTotals batch;
    // The batch starts from the same first seed at each point: points differ in their mixes, not
    // in their seeds.
    batch.Add(PlayBatchRows({mixes, plan.firstSeed, plan.runsPerPoint, 1}));
    const auto& point = result.totals[p];
    ASSERT_EQ(point.runs, plan.runsPerPoint);
    for (std::size_t i = 0; i < kFigureCount; ++i) {
      const std::string what = Figures()[i].name + " at point " + std::to_string(p);
      // Equality is exact, and floating-point sums can change with the order of adding, so a point
      // has to total its runs in a way that agrees with a batch to the last bit.
      EXPECT_EQ(point.figures[i].Count(), batch.figures[i].Count()) << what;
      EXPECT_EQ(point.figures[i].Mean(), batch.figures[i].Mean()) << what;
      EXPECT_EQ(point.figures[i].StandardDeviation(), batch.figures[i].StandardDeviation()) << what;
    }
  }
  ASSERT_FALSE(heard.empty());
  // Progress counts runs, not points: 6 points of 40 end at 240. The steps between are left open
  // so long as they do not go down.
  EXPECT_EQ(heard.back(), 6 * plan.runsPerPoint);
  EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
}

TEST(Design, TheLatinHypercubeIsTheSameFromTheSameArgumentsAndUsesEveryStratumOnce) {
  DesignPlan plan = PlanOf(
      {{Approach::W, EditedShare::Straight, {0, 100}}, {Approach::E, EditedShare::Straight, {20, 60}}});
  plan.latinPoints = 10;
  const DesignLayout first = LayOutDesign(plan), again = LayOutDesign(plan);
  ASSERT_EQ(first.points.size(), 10u);
  for (std::size_t p = 0; p < first.points.size(); ++p)
    EXPECT_EQ(first.points[p].levels, again.points[p].levels);
  // Each factor is checked alone, since a hypercube fixes how often a stratum is used but not how
  // the factors' strata pair up. Once sorted, the level at index i has to lie in stratum i.
  for (std::size_t f = 0; f < plan.factors.size(); ++f) {
    std::vector<int> levels;
    for (const DesignPoint& point : first.points) levels.push_back(point.levels[f]);
    std::sort(levels.begin(), levels.end());
    const double low = plan.factors[f].levels.front(), span = plan.factors[f].levels.back() - low;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      // Stratum 3 of E's 20 to 60 runs from 32 to 36. Levels are whole percents, so half a point
      // is allowed at both ends for rounding: 31.5 to 36.5.
      EXPECT_GE(levels[i], low + span * static_cast<double>(i) / 10 - 0.5)
          << plan.factors[f].Name() << " stratum " << i;
      EXPECT_LE(levels[i], low + span * static_cast<double>(i + 1) / 10 + 0.5)
          << plan.factors[f].Name() << " stratum " << i;
    }
  }
  // The first seed feeds the layout as well as the runs. One changed point is enough below, since
  // single points may coincide by chance.
  plan.firstSeed += 1;
  const DesignLayout other = LayOutDesign(plan);
  bool differs = false;
  for (std::size_t p = 0; p < other.points.size(); ++p)
    differs = differs || other.points[p].levels != first.points[p].levels;
  EXPECT_TRUE(differs) << "another seed draws another hypercube";
}

TEST(Design, TheEffectsOfAHypercubeOverSixSharesFollowWhichStreamMergesIntoWhich) {
  // S's right-turners merge into W's straight lane; E's streams meet W's nowhere.
  DesignPlan plan = PlanOf({{Approach::W, EditedShare::Straight, {0, 80}},
                            {Approach::S, EditedShare::Right, {0, 60}},
                            {Approach::E, EditedShare::Straight, {0, 80}},
                            {Approach::E, EditedShare::Right, {0, 20}},
                            {Approach::N, EditedShare::Straight, {0, 80}},
                            {Approach::N, EditedShare::Exit, {0, 10}}});
  // The ranges end where the shares still fit: E's 80 and 20 make 100, and N's Straight at 80
  // leaves 20, of which Right takes 10 and Exit can have the other 10. So no drawn point has to be
  // skipped.
  plan.latinPoints = 60;
  plan.firstSeed = 5;
  plan.runsPerPoint = 200;
  const std::vector<FigureEffects> effects = DesignEffects(plan, PlayDesign(plan));
  const auto of = [&](const char* figure) { return effects[static_cast<std::size_t>(*FigureIndex(figure))]; };
  const auto name = [&](const FactorEffect& e) {
    return plan.factors[static_cast<std::size_t>(e.factor)].Name();
  };
  for (const char* figure : {"W_catch_up_mean", "W_fall_back"}) {
    const FigureEffects w = of(figure);
    ASSERT_EQ(w.ranked.size(), 6u);
    EXPECT_THAT((std::vector{name(w.ranked[0]), name(w.ranked[1])}),
                testing::UnorderedElementsAre("W.straight", "S.right"))
        << figure;
    // E's shares need not come out as exactly zero: a coefficient fitted to random runs has some
    // size, so it has to be small and its interval has to hold zero.
    for (const FactorEffect& e : w.ranked) {
      if (!name(e).starts_with("E.")) continue;
      EXPECT_LT(std::abs(*e.src), 0.2) << figure << " by " << name(e);
      EXPECT_LT(*e.srcLow, 0) << figure << " by " << name(e);
      EXPECT_GT(*e.srcHigh, 0) << figure << " by " << name(e);
    }
  }
  const FigureEffects capacity = of("W_capacity");
  EXPECT_EQ(name(capacity.ranked[0]), "W.straight");
  EXPECT_GT(*capacity.ranked[0].src, 0.9);
  EXPECT_GT(*capacity.rSquared, 0.9);
  EXPECT_LT(*capacity.ranked[0].overRangeLow, *capacity.ranked[0].overRange);
}

TEST(Design, AFactorThatDoesNotMoveHasNoEffectAndALinearFigureIsFoundExactly) {
  // W_straight counts W's straight vehicles: close to linear in W's Straight share.
  DesignPlan plan = PlanOf(
      {{Approach::W, EditedShare::Straight, {0, 25, 50, 75, 100}}, {Approach::N, EditedShare::Exit, {20}}});
  const std::vector<FigureEffects> effects = DesignEffects(plan, PlayDesign(plan));
  const FigureEffects straight = effects[static_cast<std::size_t>(*FigureIndex("W_straight"))];
  EXPECT_EQ(straight.points, 5);
  EXPECT_EQ(plan.factors[static_cast<std::size_t>(straight.ranked[0].factor)].Name(), "W.straight");
  EXPECT_NEAR(*straight.ranked[0].src, 1, 0.01);
  // A share that stays at one level gives no slope to fit. It is still ranked, after the one that
  // moves, and its coefficient is absent and not 0.
  EXPECT_FALSE(straight.ranked[1].src) << "N.exit has one level";
  EXPECT_FALSE(straight.ranked[1].overRange);
}

// Totals whose figure 0 has the given values, for a frontier read off made-up points.
BatchTotals WithValues(std::vector<double> values) {
  BatchTotals totals;
  for (double v : values) {
    FigureRow row;
    // NaN marks a figure that the run does not have, so the totals of figure 0 alone hold values.
    row.fill(std::numeric_limits<double>::quiet_NaN());
    row[0] = v;
    totals.Add(std::span(&row, 1));
  }
  return totals;
}

TEST(Design, TheFrontierIsTheLastLevelOfTheUnbrokenRunWithinTheLimit) {
  DesignPlan plan = PlanOf(
      {{Approach::W, EditedShare::Straight, {10, 20}}, {Approach::S, EditedShare::Right, {0, 10, 20, 30}}});
  plan.limit = DesignLimit{0, true, 5};
  // With a 95% Student interval about the mean, 1, 2, 3 gives 2 plus or minus 2.48, which ends at
  // 4.48, below 5; 9, 10, 11 gives 10 plus or minus 2.48, which starts above 5; and 3, 5, 7 gives
  // 5 plus or minus 4.97, which holds 5.
  const BatchTotals within = WithValues({1, 2, 3}), beyond = WithValues({9, 10, 11}),
                    undecided = WithValues({3, 5, 7});
  DesignResult result;
  const auto add = [&](std::vector<int> levels, const BatchTotals& totals) {
    result.layout.points.push_back({std::move(levels), DefaultMixSet()});
    result.totals.push_back(totals);
  };
  add({10, 0}, within);
  add({10, 10}, within);
  add({10, 20}, undecided);
  add({10, 30}, within);  // past the undecided: not on the frontier's run
  add({20, 0}, undecided);
  add({20, 10}, beyond);
  add({20, 20}, within);
  result.layout.skipped.push_back({{20, 30}, "made up"});
  // One row for each level of the first factor, read along the second. At 10 the levels 0 and 10
  // are within and 20 breaks the run, so the frontier is 10. At 20 the run is broken at its first
  // level, so there is no frontier, although level 20 is within.
  const DesignFrontier frontier = FindFrontier(plan, result);
  ASSERT_EQ(frontier.rows.size(), 2u);
  EXPECT_EQ(frontier.rows[0].along, 10);
  EXPECT_EQ(frontier.rows[0].furthest, 10);
  EXPECT_EQ(frontier.rows[0].undecided, std::vector<int>{20});
  EXPECT_FALSE(frontier.rows[1].furthest);
  EXPECT_EQ(frontier.rows[1].undecided, std::vector<int>{0});
  EXPECT_EQ(frontier.rows[1].beyond, std::vector<int>{10});
  // A combination that cannot be made is listed apart and not counted as beyond the limit.
  EXPECT_EQ(frontier.rows[1].skipped, std::vector<int>{30});

  plan.limit = DesignLimit{0, false, 5};  // at least 5: the other way round
  EXPECT_EQ(VerdictOf(*plan.limit, Summarize(beyond.figures[0])), LimitVerdict::Within);
  EXPECT_EQ(VerdictOf(*plan.limit, Summarize(within.figures[0])), LimitVerdict::Beyond);
  EXPECT_EQ(VerdictOf(*plan.limit, Summarize(undecided.figures[0])), LimitVerdict::Undecided);
  EXPECT_EQ(VerdictOf(*plan.limit, Summarize(WithValues({4}).figures[0])), LimitVerdict::Undecided)
      << "one run has no interval";
}

// Arguments as the command line gives them.
Arguments Text(std::vector<std::pair<std::string, std::vector<std::string>>> given) {
  Arguments arguments{Arguments::Syntax::Text, {}};
  for (auto& [key, texts] : given) {
    // These two keys take lists; the others take single values, so a second text for one of them
    // becomes a second Set of the same key.
    if (key != "factors" && key != "mixes") {
      for (const std::string& text : texts) arguments.Set(key, GivenValue::OfText(text));
      continue;
    }
    std::vector<GivenValue> items;
    for (const std::string& text : texts) items.push_back(GivenValue::OfText(text));
    arguments.Set(key, GivenValue::OfList(std::move(items), "", "list"));
  }
  return arguments;
}

TEST(DesignRequest, ReadsFactorsLevelsAndDefaults) {
  // A range includes its end, as 60 shows, while a list is kept as written. N's mix may be given
  // here, since its factor is Right and its Straight share still comes from the mix.
  const DesignPlan plan = ReadDesignRequest(Text(
      {{"factors", {"N.right=0:60:20", "W.straight=5,50,95"}}, {"seed", {"3"}}, {"mixes", {"N=30/30/30"}}}));
  ASSERT_EQ(plan.factors.size(), 2u);
  EXPECT_EQ(plan.factors[0].Name(), "N.right");
  EXPECT_EQ(plan.factors[0].levels, (std::vector<int>{0, 20, 40, 60}));
  EXPECT_EQ(plan.factors[1].levels, (std::vector<int>{5, 50, 95}));
  EXPECT_EQ(plan.runsPerPoint, kDefaultRunsPerPoint);
  EXPECT_EQ(plan.givenMixes[Approach::N], (MovementMix{30, 30, 30}));
  EXPECT_FALSE(plan.latinPoints);
  EXPECT_FALSE(plan.limit);
  const DesignPlan limited = ReadDesignRequest(
      Text({{"factors", {"W.straight=0:100:50"}}, {"limit", {"W_catch_up_mean>=-2.5"}}, {"seed", {"1"}}}));
  EXPECT_EQ(limited.limit->Text(), "W_catch_up_mean>=-2.5");
}

TEST(DesignRequest, RefusesNamingTheParameter) {
  // Some sizes sit close to their bounds: three factors of 101 levels make 1030301 combinations,
  // above 1000000, and 11 points of 90909 runs make 999999, where one run more a point would pass
  // 1000000. In the case where every one is skipped, Straight at 90 or 100 leaves 10 or 0, below
  // both Right levels.
  const struct {
    std::vector<std::pair<std::string, std::vector<std::string>>> given;
    const char* key;
    const char* problem;
  } cases[] = {
      {{{"factors", {"W.speed=0:10:5"}}}, "factors", "must name a share"},
      {{{"factors", {"W.straight"}}}, "factors", "SHARE=LEVELS"},
      {{{"factors", {"W.straight=0:10:5", "W.straight=0:20:5"}}}, "factors", "names W.straight twice"},
      {{{"factors", {"W.straight=30,20"}}}, "factors.W.straight", "rising whole percents"},
      {{{"factors", {"W.straight=0:101:5"}}}, "factors.W.straight", "FROM:TO:STEP"},
      {{{"factors", {"W.straight=0,,5"}}}, "factors.W.straight", "rising whole percents"},
      {{{"factors", {"W.straight=0:100:10"}}, {"mixes", {"W=50/20/20"}}}, "mixes.W", "must leave out W"},
      {{{"factors", {"W.straight=0:100:1", "N.straight=0:100:1", "E.straight=0:100:1"}}},
       "factors",
       "more than 1000000 combinations"},
      {{{"factors", {"W.straight=0:100:10"}}, {"runs", {"100000"}}}, "runs", "at most 90909 for 11 points"},
      {{{"factors", {"W.straight=0:100:10"}}, {"lhs", {"1"}}}, "lhs", "from 2"},
      {{{"factors", {"W.straight=0:100:10"}}, {"limit", {"W_fall_back<5"}}}, "limit", "FIGURE<=VALUE"},
      {{{"factors", {"W.straight=0:100:10"}}, {"limit", {"W_speed<=5"}}}, "limit", "figure's name"},
      {{{"factors", {"W.straight=0:100:10"}}, {"limit", {"W_fall_back<=x"}}}, "limit", "VALUE a number"},
      {{{"factors", {"W.straight=0:100:10"}}, {"limit", {"W_fall_back<=5"}}, {"lhs", {"10"}}},
       "limit",
       "grid"},
      {{{"factors", {"W.straight=0:100:50", "S.straight=0:100:50", "E.straight=0:100:50"}},
        {"limit", {"W_fall_back<=5"}}},
       "limit",
       "one or two factors"},
      {{{"factors", {"W.straight=90:100:10", "W.right=20:30:10"}}}, "factors", "every one is skipped"},
      {{{"factors", {"W.straight=0:100:10"}}, {"runs", {"5"}}, {"runs", {"6"}}}, "runs", "given twice"},
  };
  for (const auto& c : cases) {
    try {
      ReadDesignRequest(Text(c.given));
      ADD_FAILURE() << c.key << " " << c.problem << ": read";
    } catch (const InputError& error) {
      EXPECT_EQ(error.Parameter(), c.key) << error.what();
      EXPECT_THAT(error.what(), HasSubstr(c.problem)) << c.key;
    }
  }
}

// Played in parts, as machines of a cluster play them, and joined: the design played whole.
TEST(DesignParts, APartsTotalsCarriedAsBytesAndJoinedAreTheWholeDesigns) {
  DesignPlan plan = PlanOf(
      {{Approach::W, EditedShare::Straight, {20, 60, 90}}, {Approach::S, EditedShare::Right, {0, 40, 70}}});
  plan.limit = DesignLimit{*FigureIndex("W_fall_back"), true, 2};
  const DesignLayout layout = LayOutDesign(plan);
  // Parts are counted in points, not combinations: 3 by 3 is 9, less the three with Right at 70,
  // above the 60 that S's Straight share leaves.
  ASSERT_EQ(layout.points.size(), 6u);
  std::vector<BatchTotals> joined;
  // First point and count of each part. The middle one is empty and has to come through packing as
  // no points; the three are joined in the points' order.
  for (const auto& [first, count] : {std::pair{0, 4}, {4, 0}, {4, 2}}) {
    plan.threads = 1 + first % 3;  // nothing may depend on the threads
    const std::vector<BatchTotals> part = UnpackedTotals(
        PackedTotals(PlayDesignPoints(plan, DesignPart(layout, first, count, "points"))), "parts");
    joined.insert(joined.end(), part.begin(), part.end());
  }
  // Comparing the dumped reports needs no list of fields, and one differing digit fails. Both use
  // the same plan, so a difference can come from the results alone.
  const auto json = [&](const DesignResult& result) {
    return DesignJson(plan, FindingsOf(plan, result)).dump();
  };
  EXPECT_EQ(json(JoinedDesign(plan, joined, "parts")), json(PlayDesign(plan)));

  // The cases lie just past their bounds: 1447 is one byte short of a point, and 2 from 5 would
  // end at 7 of 6 points. The last has the right number of points and differs by one run in one of
  // them, changed in a copy so that joined stays whole.
  const struct {
    const char* shows;
    std::function<void()> call;
    const char* says;
  } refused[] = {
      {"bytes that are not whole points", [] { UnpackedTotals(std::string(1447, '\0'), "parts"); },
       "parts: must be whole points' totals of 1448 bytes each, got 1447"},
      {"points past the layout's", [&] { DesignPart(layout, 5, 2, "points"); },
       "points: must be points of the design's 6, got 2 from 5"},
      {"a point fewer", [&] { JoinedDesign(plan, std::vector(joined.begin(), joined.end() - 1), "parts"); },
       "parts: must hold the totals of the design's 6 points, got 5"},
      {"another design's runs",
       [&] {
         std::vector<BatchTotals> other = joined;
         other[2].runs += 1;
         JoinedDesign(plan, other, "parts");
       },
       "parts: must hold 40 runs at each point, got 41"},
  };
  for (const auto& r : refused) {
    try {
      r.call();
      ADD_FAILURE() << r.shows << ": not refused";
    } catch (const InputError& e) {
      EXPECT_THAT(e.what(), HasSubstr(r.says)) << r.shows;
    }
  }
}

}  // namespace
