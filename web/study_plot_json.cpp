/*
 * Turns the results of studies into JSON trees for the page's plots. Each of the four builders
 * asks the study library how its plot is divided into panels or groups, then walks that division
 * and copies texts, numbers and colours into place. The divisions mostly hold indexes, not
 * results, so an index is good only for the array it was made for. Nothing is kept between calls.
 */
#include "web/study_plot_json.h"

#include "study/batch_report.h"
#include "study/comparison_groups.h"
#include "study/plan_plot.h"
#include "study/plot_colours.h"
#include "study/sweep_panels.h"

namespace {

using Json = nlohmann::ordered_json;

// Pairs points[i] with shares[i] by position alone, so the points must stand in the order of
// plan.shares.Shares() and may not outnumber the shares. Fewer points than shares simply give a
// shorter line.
Json SeriesJson(const SweepSeries& series, const SweepPlan& plan, const std::vector<SweepPoint>& points) {
  Json at = Json::array();
  const std::vector<int> shares = plan.shares.Shares();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Summary s = points[i].Of(series.figure);
    // A skipped point leaves no placeholder, so a place in the list is not a share's index: with
    // shares 0, 10, 20 and no mean at 10, the list holds 0 and 20. That is why each point carries
    // its own share.
    if (!s.mean) continue;  // no run at this share has the figure
    // A mean can come without a standard deviation; 0.0 then goes into both the number and the
    // title.
    const double sd = s.standardDeviation.value_or(0.0);
    at.push_back({{"share", shares[i]},
                  {"mean", *s.mean},
                  {"sd", sd},
                  {"title", SweepPointTitle(series, shares[i], *s.mean, sd)}});
  }
  return {{"label", series.label}, {"colour", series.colour}, {"points", at}};
}

// The index is not checked: it must be a place in Figures(), and a negative one would wrap to a
// huge number in the cast.
const Figure& FigureAt(int index) { return Figures()[static_cast<std::size_t>(index)]; }

}  // namespace

Json SweepPlotJson(const SweepPlan& plan, const std::vector<SweepPoint>& points) {
  Json panels = Json::array();
  for (const SweepPanel& panel : SweepPanels(plan.approach)) {
    Json series = Json::array();
    for (const SweepSeries& s : panel.series) series.push_back(SeriesJson(s, plan, points));
    // The range is asked for the panel as a whole, so its series share one scale.
    const auto [low, high] = SweepPanelRange(panel, points);
    panels.push_back(
        {{"title", panel.title}, {"unit", panel.unit}, {"range", {low, high}}, {"series", series}});
  }
  // The doubled braces around "note" make an object with one key; single ones would make a
  // two-item array.
  return {{"title", SweepPlotTitle(plan.approach, plan.runsPerPoint)},
          {"x_label", SweepShareLabel(plan.approach)},
          {"band_note", kSweepBandNote},
          {"colours", {{"note", HexColour(kPlotNote)}}},
          {"panels", panels}};
}

// The same confidence goes to the grouping and to the key, so the key describes the intervals
// drawn.
Json ComparePlotJson(const ComparisonTotals& totals, double confidence, const std::string& heading) {
  const ComparisonGroups shown = GroupComparison(totals, confidence);
  Json groups = Json::array();
  for (const ComparisonGroup& group : shown.groups) {
    Json rows = Json::array();
    for (int figure : group.figures) {
      // The group's figure number serves twice: as the place in shown.comparisons and, through
      // FigureAt, in the table of figures.
      const FigureComparison& c = shown.comparisons[static_cast<std::size_t>(figure)];
      rows.push_back({{"name", FigureAt(figure).name},
                      {"difference", JsonNumber(c.difference)},
                      {"low", JsonNumber(c.low)},
                      {"high", JsonNumber(c.high)},
                      {"significant", c.significant},
                      {"text", DifferenceText(c, FigureAt(figure).decimals)}});
    }
    groups.push_back({{"unit", group.unit},
                      {"axis_label", DifferenceAxisLabel(group.unit)},
                      {"reach", group.reach},
                      {"rows", rows}});
  }
  return {{"title", ComparisonPlotTitle(heading)},
          {"key", ComparisonPlotKey(confidence)},
          {"not_drawn", NotDrawnText(shown)},
          {"colours",
           {{"significant", HexColour(kSignificant)},
            {"not_significant", HexColour(kNotSignificant)},
            {"open", HexColour(kOpenDot)},
            {"zero", HexColour(kZeroLine)},
            {"note", HexColour(kPlotNote)}}},
          {"groups", groups}};
}

Json ScenariosPlotJson(const ScenarioComparison& compared, double confidence, const std::string& heading) {
  const ScenariosComparisonGroups shown = GroupScenariosComparison(compared, confidence);
  Json pairs = Json::array();
  // A pair's colour follows from its place in shown.pairs, and the lanes below carry no name, so
  // this order ties a lane to its pair.
  for (std::size_t pair = 0; pair < shown.pairs.size(); ++pair)
    pairs.push_back({{"name", shown.pairs[pair]}, {"colour", HexColour(PairColour(pair))}});
  Json groups = Json::array();
  for (const ComparisonGroup& group : shown.groups) {
    Json rows = Json::array();
    for (int figure : group.figures) {
      Json lanes = Json::array();
      for (const FigureComparison& c : shown.comparisons[static_cast<std::size_t>(figure)]) {
        // The null holds the lane's place: with three pairs and no difference in the second, the
        // row is [first, null, third]. Leaving it out would give the third pair's numbers the
        // second pair's name and colour.
        if (!c.difference) {
          lanes.push_back(nullptr);  // no run has it in both of this pair: the PNG draws nothing
          continue;
        }
        lanes.push_back({{"difference", JsonNumber(c.difference)},
                         {"low", JsonNumber(c.low)},
                         {"high", JsonNumber(c.high)},
                         {"significant", c.significant},
                         {"text", PairDifferenceText(c, FigureAt(figure).decimals)}});
      }
      rows.push_back({{"name", FigureAt(figure).name}, {"lanes", lanes}});
    }
    groups.push_back({{"unit", group.unit},
                      {"axis_label", PairsAxisLabel(group.unit)},
                      {"reach", group.reach},
                      {"rows", rows}});
  }
  return {{"title", ScenariosPlotTitle(heading)},
          {"key", ScenariosPlotKey(confidence, shown.pairs.size())},
          {"not_drawn", NotDrawnText(shown)},
          {"pairs", pairs},
          {"colours",
           {{"open", HexColour(kOpenDot)}, {"zero", HexColour(kZeroLine)}, {"note", HexColour(kPlotNote)}}},
          {"groups", groups}};
}

// The confidence only words the title here. The intervals come ready-made from each figure's
// summary, so pass the level they were computed with.
Json PlanPlotJson(const ReplicationPlan& plan, double confidence) {
  Json groups = Json::array();
  for (const PlanPlotGroup& group : GroupPlan(plan)) {
    Json rows = Json::array();
    for (std::size_t row : group.rows) {
      // Here the group holds places in plan.figures, not figure numbers; the number for FigureAt
      // is f.figure. Row 0 of a plan may well be figure 7.
      const PlannedFigure& f = plan.figures[row];
      const Summary& s = f.summary;
      rows.push_back({{"name", FigureAt(f.figure).name},
                      {"mean", JsonNumber(s.mean)},
                      {"low", JsonNumber(s.confidenceLow)},
                      {"high", JsonNumber(s.confidenceHigh)},
                      {"target", f.target},
                      {"met", f.Met()},
                      {"text", PlanRowText(f)}});
    }
    groups.push_back({{"unit", group.unit},
                      {"axis_label", PlanAxisLabel(group.unit)},
                      {"reach", group.reach},
                      {"rows", rows}});
  }
  return {{"title", PlanPlotTitle(plan, confidence)},
          {"key", PlanPlotKey()},
          {"colours",
           {{"met", HexColour(kAimMet)}, {"not_met", HexColour(kAimNotMet)}, {"aim", HexColour(kAimTicks)}}},
          {"groups", groups}};
}
