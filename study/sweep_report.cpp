/*
 * Writes a played sweep as a text table, as CSV or as JSON, one entry per point in the order the
 * points are given. All three get their summaries through SweepPoint::Of. Text and CSV show the
 * figures that SweptFiguresOf picks for the approach, while JSON goes through the whole table of
 * figures.
 */
#include "study/sweep_report.h"

#include <fmt/format.h>

#include "study/batch_report.h"

namespace {

// A single value has no deviation; it is shown as 0, so that the cell keeps its form.
std::string MeanAndSd(const Summary& s, int decimals) {
  return fmt::format("{} +- {}", Fixed(s.mean, decimals), Fixed(s.standardDeviation.value_or(0.0), decimals));
}

// The figures of the CSV, with the names of their columns.
std::vector<std::pair<std::string, int>> CsvFigures(Approach a) {
  const SweptFigures f = SweptFiguresOf(a);
  return {{"capacity", f.capacity},
          {fmt::format("access_{}", DirectionName(StraightLaneOf(a))), f.straightLaneAccess},
          {fmt::format("access_{}", DirectionName(JoinedLaneOf(a))), f.joinedLaneAccess},
          {"no_gap", f.noGap},
          {"fall_back", f.fallBack},
          {"catch_up_mean", f.catchUpMean}};
}

// The first seed counts as a run, hence the 1 taken off: 10 runs from seed 5 end at seed 14.
std::uint32_t LastSeed(const SweepPlan& plan) {
  return plan.firstSeed + static_cast<std::uint32_t>(plan.runsPerPoint - 1);
}

}  // namespace

std::string SweepCsv(const SweepPlan& plan, const std::vector<SweepPoint>& points) {
  const auto figures = CsvFigures(plan.approach);
  std::string csv = "straight,right,exit,runs";
  // {0} puts the name in twice, so each figure makes two columns; the rows below must keep this
  // order.
  for (const auto& [name, index] : figures) csv += fmt::format(",{0}_mean,{0}_sd", name);
  csv += "\n";
  for (const SweepPoint& p : points) {
    csv += fmt::format("{},{},{},{}", p.mix.Straight, p.mix.Right, p.mix.Exit, p.totals.runs);
    for (const auto& [name, index] : figures) {
      const Summary s = p.Of(index);
      // Without a mean, two bare commas leave both cells empty, so that the later columns stay
      // under their names.
      csv += s.mean ? fmt::format(",{:.4f},{:.4f}", *s.mean, s.standardDeviation.value_or(0.0)) : ",,";
    }
    csv += "\n";
  }
  return csv;
}

std::string SweepText(const SweepPlan& plan, const std::vector<SweepPoint>& points) {
  const char letter = ApproachLetter(plan.approach);
  const SweptFigures f = SweptFiguresOf(plan.approach);
  std::string text = fmt::format(
      "sweep of {}'s Straight share, {} runs per share, seeds {} to {}, other mixes {}\n\n", letter,
      plan.runsPerPoint, plan.firstSeed, LastSeed(plan), MixesText(plan.otherMixes, plan.approach));
  // Each column as wide as its heading, whose unit is the figure's own.
  const auto heading = [](const char* what, int figure) {
    return fmt::format("{} ({})", what, Figures()[static_cast<std::size_t>(figure)].unit);
  };
  const std::string capacity = heading("capacity", f.capacity), catchUp = heading("catch-up", f.catchUpMean);
  const std::string straightLane =
      fmt::format("access going {}", DirectionName(StraightLaneOf(plan.approach)));
  const std::string joinedLane = fmt::format("access going {}", DirectionName(JoinedLaneOf(plan.approach)));
  // The capacity column is at least 18 wide, and wider when its heading is. The rows repeat the
  // same max, since another width would push the later columns out from under their headings.
  text += fmt::format(
      "mix of {}   {:>{}}   {:>17}   {:>17}   no gap   fall back   {:>13}   (mean +- sd; the last "
      "three means)\n",
      letter, capacity, std::max<std::size_t>(capacity.size(), 18), straightLane, joinedLane, catchUp);
  for (const SweepPoint& p : points) {
    text += fmt::format("{:3}/{:2}/{:2}   {:>{}}   {:>17}   {:>17}   {:>6}   {:>9}   {:>13}\n",
                        p.mix.Straight, p.mix.Right, p.mix.Exit, MeanAndSd(p.Of(f.capacity), 1),
                        std::max<std::size_t>(capacity.size(), 18), MeanAndSd(p.Of(f.straightLaneAccess), 2),
                        MeanAndSd(p.Of(f.joinedLaneAccess), 2), Fixed(p.Of(f.noGap).mean, 2),
                        Fixed(p.Of(f.fallBack).mean, 2), Fixed(p.Of(f.catchUpMean).mean, 2));
  }
  return text;
}

nlohmann::ordered_json SweepJson(const SweepPlan& plan, const std::vector<SweepPoint>& points) {
  using Json = nlohmann::ordered_json;
  // Made an array at once, so that a sweep with no points gives [] and not null.
  Json shares = Json::array();
  for (const SweepPoint& p : points) {
    Json figures = Json::object();
    for (int i = 0; i < kFigureCount; ++i)
      figures[Figures()[static_cast<std::size_t>(i)].name] = SummaryJson(p.Of(i));
    // The library makes an object of a brace list whose elements are all pairs led by a string,
    // and an array of other lists; the nested braces here depend on it.
    shares.push_back({{"mix", {{"straight", p.mix.Straight}, {"right", p.mix.Right}, {"exit", p.mix.Exit}}},
                      {"runs", p.totals.runs},
                      {"figures", figures}});
  }
  // The letter goes in as a string because the library would store a bare char as a number.
  return {{"approach", std::string(1, ApproachLetter(plan.approach))},
          {"runs_per_share", plan.runsPerPoint},
          {"first_seed", plan.firstSeed},
          {"last_seed", LastSeed(plan)},
          {"shares", shares}};
}
