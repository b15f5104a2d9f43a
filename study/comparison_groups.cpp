/*
 * Sorts compared figures into what a plot draws and what it merely names, and supplies the plot's
 * texts and colours. Each figure is found missing, unchanged or worth drawing, and the drawn ones
 * are gathered by unit, so that rows of a unit share one axis symmetric about zero. The two Group
 * functions do this for one pair and for many. Their results keep the comparisons of all figures,
 * indexed by figure, while the groups and lists hold figure indices into them.
 */
#include "study/comparison_groups.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "study/batch_report.h"
#include "study/compare_report.h"
#include "study/nice_step.h"

namespace {

// The order here is the order of the groups, and a figure joins a group when its unit has exactly
// the same text.
constexpr const char* kUnits[] = {"vehicles", "spaces", "vehicles per hour", "pixels"};

std::string NamesOf(const std::vector<int>& figures) {
  std::vector<std::string> names;
  for (int f : figures) names.push_back(Figures()[static_cast<std::size_t>(f)].name);
  return fmt::format("{}", fmt::join(names, ", "));
}

// The caller must have checked that there is a difference. A mean of 0 alone is not enough:
// differences of +1 and -1 average 0 but have spread, so they have a t and are drawn.
bool Unchanged(const FigureComparison& c) { return *c.difference == 0 && !c.t; }

// A group's axis reaches the greatest of its values, widened to a whole nice step.
double NiceReach(double reach) {
  // The axis needs some length even if all its values are 0, and the division below a step to
  // divide by.
  if (reach == 0) reach = 1;
  const double step = NiceStep(reach, 2);
  // Rounded up, so no value falls outside the axis: with a step of 2, a reach of 7 becomes 2 *
  // ceil(3.5) = 8.
  return step * std::ceil(reach / step);
}

}  // namespace

ComparisonGroups GroupComparison(const ComparisonTotals& totals, double confidence) {
  ComparisonGroups shown;
  for (int i = 0; i < kFigureCount; ++i) shown.comparisons.push_back(CompareFigure(totals, i, confidence));
  for (int i = 0; i < kFigureCount; ++i) {
    const FigureComparison& c = shown.comparisons[static_cast<std::size_t>(i)];
    if (!c.difference) {
      shown.missing.push_back(i);
    } else if (Unchanged(c)) {
      shown.unchanged.push_back(i);
    }
  }
  for (const char* unit : kUnits) {
    ComparisonGroup group{unit, 0, {}};
    for (int i = 0; i < kFigureCount; ++i) {
      if (std::string(Figures()[static_cast<std::size_t>(i)].unit) != unit) continue;
      const FigureComparison& c = shown.comparisons[static_cast<std::size_t>(i)];
      if (!c.difference || Unchanged(c)) continue;  // named, not drawn
      // The axis must hold the interval's ends as well as the dot: a difference of 3 with the
      // interval -1 to 7 needs a reach of 7. A missing end counts as 0 and widens nothing.
      group.reach = std::max(
          {group.reach, std::abs(*c.difference), std::abs(c.low.value_or(0)), std::abs(c.high.value_or(0))});
      group.figures.push_back(i);
    }
    // A unit with nothing to draw gets no axis; its figures are already in the lists above.
    if (group.figures.empty()) continue;
    group.reach = NiceReach(group.reach);
    shown.groups.push_back(group);
  }
  return shown;
}

std::string ComparisonPlotTitle(const std::string& heading) {
  return "How B differs from A, run by run on the same seeds: " + heading;
}

std::vector<std::string> ComparisonPlotKey(double confidence) {
  return {
      fmt::format("Mean difference B - A per run (dot) and its {}% confidence "
                  "interval (bar); the rows of a unit share one scale about zero.",
                  PercentText(confidence)),
      fmt::format("Red: significant at the {:g}% level (paired t test); grey: not.", 100 - confidence * 100)};
}

// Empty when all figures are drawn. The first sentence ends in a space so that the second can
// follow it.
std::string NotDrawnText(const ComparisonGroups& groups) {
  std::string text;
  if (!groups.unchanged.empty()) text += "Exactly the same in A and B: " + NamesOf(groups.unchanged) + ". ";
  if (!groups.missing.empty()) text += "No run has in both: " + NamesOf(groups.missing) + ".";
  return text;
}

// Here `comparisons` is indexed by figure and then by pair. A figure is missing if no pair has a
// difference for it, unchanged if all pairs that have one agree exactly, and drawn as soon as a
// single pair differs.
ScenariosComparisonGroups GroupScenariosComparison(const ScenarioComparison& compared, double confidence) {
  ScenariosComparisonGroups shown;
  for (std::size_t pair = 0; pair < compared.pairs.size(); ++pair)
    shown.pairs.push_back(PairName(compared, pair));
  for (int i = 0; i < kFigureCount; ++i)
    shown.comparisons.push_back(CompareFigureAcross(compared, i, confidence));
  std::vector<bool> drawn(kFigureCount, false);
  for (int i = 0; i < kFigureCount; ++i) {
    bool had = false;
    for (const FigureComparison& c : shown.comparisons[static_cast<std::size_t>(i)]) {
      if (!c.difference) continue;
      had = true;
      if (!Unchanged(c)) drawn[static_cast<std::size_t>(i)] = true;
    }
    if (!had) {
      shown.missing.push_back(i);
    } else if (!drawn[static_cast<std::size_t>(i)]) {
      shown.unchanged.push_back(i);
    }
  }
  for (const char* unit : kUnits) {
    ComparisonGroup group{unit, 0, {}};
    for (int i = 0; i < kFigureCount; ++i) {
      if (std::string(Figures()[static_cast<std::size_t>(i)].unit) != unit ||
          !drawn[static_cast<std::size_t>(i)])
        continue;
      // All pairs of a figure go into the reach, since their dots and bars are drawn against the
      // same axis.
      for (const FigureComparison& c : shown.comparisons[static_cast<std::size_t>(i)]) {
        if (!c.difference) continue;
        group.reach = std::max({group.reach, std::abs(*c.difference), std::abs(c.low.value_or(0)),
                                std::abs(c.high.value_or(0))});
      }
      group.figures.push_back(i);
    }
    if (group.figures.empty()) continue;
    group.reach = NiceReach(group.reach);
    shown.groups.push_back(group);
  }
  return shown;
}

// Second minus first, the direction in which the differences were taken: the pair (0, 2) is "B2 -
// A".
std::string PairName(const ScenarioComparison& compared, std::size_t pair) {
  return ScenarioName(compared.pairs[pair].second) + " - " + ScenarioName(compared.pairs[pair].first);
}

std::string ScenariosPlotTitle(const std::string& heading) {
  return "How the scenarios differ pair by pair: " + heading;
}

// The second entry finishes the sentence the first one begins, so the entries have to be shown in
// this order.
std::vector<std::string> ScenariosPlotKey(double confidence, std::size_t pairs) {
  return {
      fmt::format("Mean difference per run of each pair (dot) and its {}% confidence interval (bar), in the "
                  "pair's colour;",
                  PercentText(confidence)),
      "the rows of a unit share one scale about zero.",
      fmt::format("Filled dot and *: significant at the {:g}% level (paired t test) after Holm's adjustment "
                  "over the {} pairs; open: not.",
                  100 - confidence * 100, pairs)};
}

std::string NotDrawnText(const ScenariosComparisonGroups& groups) {
  std::string text;
  if (!groups.unchanged.empty())
    text += "Exactly the same in every scenario: " + NamesOf(groups.unchanged) + ". ";
  if (!groups.missing.empty()) text += "No run has in two scenarios: " + NamesOf(groups.missing) + ".";
  return text;
}

std::string PairDifferenceText(const FigureComparison& c, int decimals) {
  return DifferenceText(c, decimals) + (c.significant ? " *" : "");
}

std::string PairsAxisLabel(const std::string& unit) {
  return fmt::format("difference of the pair, {}", unit);
}

// Goes through the colour table once as it is, once darkened and once lightened, so colours repeat
// only after three times the table's length. A channel of 200 becomes 200 * 6 / 10 = 120 when
// darkened and 200 + 55 * 45 / 100 = 224 when lightened. The products are computed as int, so they
// do not overflow the 8-bit channel.
Rgb PairColour(std::size_t pair) {
  constexpr std::size_t kTable = std::size(kPairColours);
  const Rgb c = kPairColours[pair % kTable];
  const auto shade = [&](auto toward) { return Rgb{toward(c.Red), toward(c.Green), toward(c.Blue)}; };
  switch (pair / kTable % 3) {
    case 0: return c;
    case 1: return shade([](std::uint8_t v) { return static_cast<std::uint8_t>(v * 6 / 10); });
    default: return shade([](std::uint8_t v) { return static_cast<std::uint8_t>(v + (255 - v) * 45 / 100); });
  }
}

// Without an interval the difference stands alone, or "-" if there is none. With one decimal a
// full text reads "1.5 (0.5 to 2.5)".
std::string DifferenceText(const FigureComparison& c, int decimals) {
  return c.low ? fmt::format("{} ({} to {})", Fixed(c.difference, decimals), Fixed(c.low, decimals),
                             Fixed(c.high, decimals))
               : Fixed(c.difference, decimals);
}

std::string DifferenceAxisLabel(const std::string& unit) { return fmt::format("difference B - A, {}", unit); }
