/*
 * Turns a design's findings into a description of one plot, and that description into JSON.
 * DescribeDesignPlot picks one of three kinds from the number of factors and from whether the
 * points are a Latin hypercube, then has the matching Describe function fill the title, key, notes
 * and that kind's own member. DesignPlotJson reads nothing but the description and switches on the
 * same kind, so the kind and the filled member have to agree. Heatmap means and intervals are
 * summarized while describing; the bands keep the points' totals and are summarized only when the
 * JSON is written.
 */
#include "study/design_plot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "results/result_figures.h"
#include "study/batch_report.h"
#include "study/comparison_groups.h"
#include "study/design_frontier.h"
#include "study/nice_step.h"
#include "study/plot_colours.h"

namespace {

using Json = nlohmann::ordered_json;

// The index is not checked, so it must lie in 0 to kFigureCount - 1. The same index picks a
// figure's values in a point's totals, which keeps names and numbers paired.
const Figure& FigureAt(int index) { return Figures()[static_cast<std::size_t>(index)]; }

// The switch has no default, so a compiler can warn when a new share is added without a word here;
// the empty return after it is reached only by a value outside the enumerators.
std::string ShareWord(EditedShare share) {
  switch (share) {
    case EditedShare::Straight: return "Straight";
    case EditedShare::Right: return "Right";
    case EditedShare::Exit: return "Exit";
  }
  return "";
}

// "W.straight: Straight share of W (%)".
std::string FactorAxisLabel(const DesignFactor& factor) {
  return fmt::format("{}: {} share of {} (%)", factor.Name(), ShareWord(factor.share),
                     ApproachLetter(factor.approach));
}

// Joins with a comma and a space; an empty list gives an empty string, so callers test for
// emptiness before they write a note around it.
std::string NamesOf(const std::vector<std::string>& names) {
  return fmt::format("{}", fmt::join(names, ", "));
}

// Gives "1 run" but "20 runs", for use in the middle of a title.
std::string RunsText(const DesignPlan& plan) {
  return fmt::format("{} run{}", plan.runsPerPoint, plan.runsPerPoint == 1 ? "" : "s");
}

// "12 of 77 combinations not played: the editor cannot make them (the study's skipped list
// says why)", or nothing.
void NoteSkipped(DesignPlot& plot, const DesignLayout& layout) {
  // A design with every combination played gets no note at all. Otherwise the total is skipped
  // plus played, since the layout keeps the two apart: 12 skipped and 65 played read "12 of 77".
  if (layout.skipped.empty()) return;
  plot.notes.push_back(
      fmt::format("{} of {} combinations not played: the editor cannot make them (the study's "
                  "list of skipped points says why)",
                  layout.skipped.size(), layout.skipped.size() + layout.points.size()));
}

// Reads only the first factor and levels[0] of each point, so it is meant for a design of one
// factor, as DescribeDesignPlot ensures. It fills levels and points in step: entry i of both is
// the same played point, which BandsJson relies on.
void DescribeBands(DesignPlot& plot, const DesignPlan& plan, const DesignResult& result) {
  const DesignFactor& factor = plan.factors.front();
  DesignBands& bands = plot.bands;
  bands.approach = factor.approach;
  // Sorts indices rather than points, so the result stays untouched and one index still reaches
  // both a point's levels and its totals. Levels 20, 0, 10 give the order 1, 2, 0. The sort is
  // stable, so points at equal levels keep the layout's order.
  std::vector<std::size_t> order(result.layout.points.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return result.layout.points[a].levels[0] < result.layout.points[b].levels[0];
  });
  for (std::size_t p : order) {
    bands.levels.push_back(result.layout.points[p].levels[0]);
    bands.points.push_back({result.layout.points[p].mixes[factor.approach], result.totals[p]});
  }
  bands.panels = SweepPanels(factor.approach);
  if (factor.share == EditedShare::Right) {
    // Its right-turners are the stream another approach's straight vehicles merge into: that
    // approach's merging panels say what the share does to a merge.
    for (Approach merging : kApproaches) {
      // Only an approach whose straight lane is the lane these right-turners join can lend its
      // panels; the others are passed over.
      if (StraightLaneOf(merging) != JoinedLaneOf(factor.approach)) continue;
      const std::vector<SweepPanel> theirs = SweepPanels(merging);
      const SweptFigures own = SweptFiguresOf(factor.approach);
      for (std::size_t i = 0; i < bands.panels.size(); ++i) {
        // A panel is recognised by the figure of its first series, so each panel needs at least
        // one series. The replacement is taken at the same position in the other list, so
        // SweepPanels must order its panels alike for every approach.
        const int first = bands.panels[i].series.front().figure;
        if (first == own.noGap || first == own.catchUpMean) bands.panels[i] = theirs[i];
      }
    }
  }
  const char letter = ApproachLetter(factor.approach);
  // Each share has its own axis label because a different remainder gives way: raising Right
  // leaves Straight as it is, while raising Exit leaves both Straight and Right and takes from
  // Space.
  switch (factor.share) {
    case EditedShare::Straight:
      plot.title = SweepPlotTitle(factor.approach, plan.runsPerPoint);
      bands.xLabel = SweepShareLabel(factor.approach);
      break;
    case EditedShare::Right:
      plot.title = fmt::format("What {}'s Right share does: the mean of {} at each share, on the same seeds",
                               letter, RunsText(plan));
      bands.xLabel = fmt::format(
          "Right share of {} (%); its Straight share stays, Exit and Space follow as in the editor", letter);
      break;
    case EditedShare::Exit:
      plot.title = fmt::format("What {}'s Exit share does: the mean of {} at each share, on the same seeds",
                               letter, RunsText(plan));
      bands.xLabel = fmt::format(
          "Exit share of {} (%); its Straight and Right shares stay, Space takes the rest", letter);
      break;
  }
  plot.key = kSweepBandNote;
  // All skipped levels go into one note, which quotes the reason of the first of them.
  if (!result.layout.skipped.empty()) {
    std::vector<std::string> levels;
    for (const SkippedPoint& s : result.layout.skipped) levels.push_back(fmt::format("{}", s.levels[0]));
    plot.notes.push_back(fmt::format("Not played, the editor cannot make them: {} at {}; {}", factor.Name(),
                                     NamesOf(levels), result.layout.skipped.front().reason));
  }
}

// Takes exactly two levels, the first factor's and then the second's, so it fits only the
// heatmaps. It gives the words each cell's text opens with.
std::string LevelsText(const DesignPlan& plan, int x, int y) {
  return fmt::format("{} {}, {} {}", plan.factors[0].Name(), x, plan.factors[1].Name(), y);
}

// Needs two factors, the first across and the second up. Figures are taken one by one: one that no
// run has, or that never changes, ends up in a note, and the rest become maps holding a cell for
// every pair of levels, played or not.
void DescribeHeatmaps(DesignPlot& plot, const DesignPlan& plan, const DesignFindings& findings) {
  const DesignResult& result = findings.result;
  DesignHeatmaps& maps = plot.heatmaps;
  maps.xLabel = FactorAxisLabel(plan.factors[0]);
  maps.yLabel = FactorAxisLabel(plan.factors[1]);
  maps.xLevels = plan.factors[0].levels;
  maps.yLevels = plan.factors[1].levels;
  // Played and skipped points are looked up by their pair of levels, in the factors' order. The
  // cells can then be built from the axes alone, whatever order the layout lists its points in.
  std::map<std::vector<int>, std::size_t> played;
  for (std::size_t p = 0; p < result.layout.points.size(); ++p) played[result.layout.points[p].levels] = p;
  std::map<std::vector<int>, const SkippedPoint*> skipped;
  for (const SkippedPoint& s : result.layout.skipped) skipped[s.levels] = &s;

  // Without a limit this stays empty, and an empty optional is unequal to every int. The loop
  // below then takes all figures in their own order, and the test for map.limited is false
  // throughout.
  const std::optional<int> limited = plan.limit ? std::optional(plan.limit->figure) : std::nullopt;
  std::vector<int> order;
  if (limited) order.push_back(*limited);
  for (int f = 0; f < kFigureCount; ++f) {
    if (f != limited) order.push_back(f);
  }
  std::vector<std::string> constant, missing;
  for (int figure : order) {
    const Figure& about = FigureAt(figure);
    DesignHeatmap map;
    map.figure = figure;
    map.title = fmt::format("{} ({})", about.name, about.unit);
    map.limited = figure == limited;
    // Points where no run has the figure are left out of the scale. The first mean found sets both
    // ends, since value_or falls back on that mean itself.
    std::optional<double> least, greatest;
    for (const BatchTotals& totals : result.totals) {
      const Summary s = Summarize(totals.figures[static_cast<std::size_t>(figure)]);
      if (!s.mean) continue;
      least = std::min(least.value_or(*s.mean), *s.mean);
      greatest = std::max(greatest.value_or(*s.mean), *s.mean);
    }
    // No point gave a mean, so there is no scale to draw on; the figure is only named in a note.
    if (!least) {
      missing.push_back(about.name);
      continue;
    }
    // The comparison is exact, so the slightest difference between points still gets a map. The
    // limit's figure is drawn even when it is constant, because its cells carry the verdicts on
    // the limit; HeatColour then gives them all the middle colour.
    if (*least == *greatest && !map.limited) {
      constant.push_back(fmt::format("{} {}", about.name, Fixed(least, about.decimals)));
      continue;
    }
    map.low = *least;
    map.high = *greatest;
    // Enough decimals that the ends of a narrow scale differ.
    const double span = map.high - map.low;
    // The finer count applies only to a span between 0 and 1, and never goes below the figure's
    // own decimals. A span of 0, or of 1 and more, keeps the figure's own.
    const int decimals = std::max(about.decimals, span > 0 && span < 1 ? DecimalsFor(span) + 1 : 0);
    map.lowText = fmt::format("{:.{}f}", map.low, decimals);
    map.highText = fmt::format("{:.{}f}", map.high, decimals);
    map.unit = about.unit;
    // Columns are the outer loop, so a cell lies at column * yLevels.size() + row. With 3 levels
    // up, column 2 and row 1 is cell 7. Changing the nesting would break the order DesignHeatmap
    // promises for its cells.
    for (std::size_t column = 0; column < maps.xLevels.size(); ++column) {
      for (std::size_t row = 0; row < maps.yLevels.size(); ++row) {
        const int x = maps.xLevels[column], y = maps.yLevels[row];
        HeatCell cell;
        cell.column = static_cast<int>(column);
        cell.row = static_cast<int>(row);
        const auto at = played.find({x, y});
        // A pair missing from the played points is marked skipped even if the layout does not list
        // it as such; only the text then differs. Such a cell keeps no mean, interval or colour.
        if (at == played.end()) {
          cell.skipped = true;
          const auto why = skipped.find({x, y});
          cell.text = fmt::format("{}: not played, {}", LevelsText(plan, x, y),
                                  why == skipped.end() ? "not a point of the design" : why->second->reason);
        } else {
          const Summary s = Summarize(result.totals[at->second].figures[static_cast<std::size_t>(figure)]);
          cell.mean = s.mean;
          cell.low = s.confidenceLow;
          cell.high = s.confidenceHigh;
          // Without a mean the colour stays unset, which tells a played cell that lacks the figure
          // from one at the low end of the scale.
          if (s.mean) cell.colour = HeatColour(*s.mean, map.low, map.high);
          std::string verdict;
          // map.limited is true only when plan.limit is set, so the limit can be dereferenced
          // here. On the other maps the verdict stays empty and adds nothing to the cell's text.
          if (map.limited) {
            const LimitVerdict v = VerdictOf(*plan.limit, s);
            cell.undecided = v == LimitVerdict::Undecided;
            verdict = fmt::format("; {} {}", VerdictName(v), plan.limit->Text());
          }
          cell.text = s.mean
                          ? fmt::format("{}: {} {} ({} to {}){}", LevelsText(plan, x, y),
                                        Fixed(s.mean, about.decimals), about.name,
                                        Fixed(s.confidenceLow, about.decimals),
                                        Fixed(s.confidenceHigh, about.decimals), verdict)
                          : fmt::format("{}: no run has {}{}", LevelsText(plan, x, y), about.name, verdict);
        }
        map.cells.push_back(std::move(cell));
      }
    }
    maps.maps.push_back(std::move(map));
  }

  plot.title = fmt::format(
      "How each figure's mean moves over {} and {}: the mean of {} at each point, on the "
      "same seeds",
      plan.factors[0].Name(), plan.factors[1].Name(), RunsText(plan));
  plot.key =
      "Each cell a point, coloured by the figure's mean from the least (dark) to the greatest (yellow), each "
      "figure on a scale of its own; grey with a cross: a combination the editor cannot make";
  // Runs after plot.key has been assigned, since it appends the line's and the ring's meaning to
  // that key.
  if (findings.frontier) {
    const DesignFrontier& frontier = *findings.frontier;
    for (std::size_t column = 0; column < frontier.rows.size(); ++column) {
      const FrontierRow& row = frontier.rows[column];
      double edge = 0;
      // The edge is the top of the furthest cell, hence the + 1. With levels 0, 10, 20, 30 and
      // furthest 20, the index is 2 and the edge 3. A column with nothing within the limit keeps
      // 0, the bottom of the map.
      if (row.furthest) {
        const auto at = std::find(maps.yLevels.begin(), maps.yLevels.end(), *row.furthest);
        edge = static_cast<double>(at - maps.yLevels.begin() + 1);
      }
      // Two corners per column, at its left and right sides and the same height. Joined in order
      // they draw a flat piece over each column and an upright step between neighbours: edges 3
      // and 1 give (0,3), (1,3), (1,1), (2,1).
      maps.frontier.emplace_back(static_cast<double>(column), edge);
      maps.frontier.emplace_back(static_cast<double>(column + 1), edge);
    }
    maps.frontierLabel = fmt::format(
        "frontier of {}: below the line, each column's points from its first are within the limit with 95% "
        "confidence",
        frontier.limit.Text());
    plot.key += fmt::format(
        "; red line: the frontier of {}; ring: on {}, a point whose 95% interval holds "
        "the limit (undecided)",
        frontier.limit.Text(), FigureAt(frontier.limit.figure).name);
  }
  NoteSkipped(plot, result.layout);
  if (!constant.empty()) plot.notes.push_back("The same at every point, so not drawn: " + NamesOf(constant));
  if (!missing.empty()) plot.notes.push_back("No run has them, so not drawn: " + NamesOf(missing));
}

// Always shows the sign, so 0.5 to two decimals is "+0.50"; a missing value is "-", without a
// number.
std::string Signed(const std::optional<double>& value, int decimals) {
  return value ? fmt::format("{:+.{}f}", *value, decimals) : "-";
}

// Gives each figure with at least one fitted effect a row, and names the others in a note. While
// filling the cells it tracks the farthest value of all, from which the one scale shared by every
// cell is set afterwards.
void DescribeEffects(DesignPlot& plot, const DesignPlan& plan, const DesignFindings& findings) {
  DesignEffectsPlot& effects = plot.effects;
  for (const DesignFactor& factor : plan.factors) effects.factors.push_back(factor.Name());
  double farthest = 0;
  std::vector<std::string> flat;
  for (const FigureEffects& figure : findings.effects) {
    const Figure& about = FigureAt(figure.figure);
    EffectRow row;
    row.figure = figure.figure;
    row.name = about.name;
    row.fit = "R² " + Fixed(figure.rSquared, 2);
    // The effects arrive ranked, but the columns stand in the factors' order. The row is therefore
    // sized first and each effect placed by its factor index; pushing them in turn would put them
    // under the wrong headings.
    row.cells.resize(plan.factors.size());
    bool any = false;
    for (const FactorEffect& e : figure.ranked) {
      EffectCell& cell = row.cells[static_cast<std::size_t>(e.factor)];
      cell.src = e.src;
      cell.low = e.srcLow;
      cell.high = e.srcHigh;
      if (!e.src) {
        cell.text = fmt::format("{} on {}: no effect to fit",
                                effects.factors[static_cast<std::size_t>(e.factor)], about.name);
        continue;
      }
      any = true;
      // An interval from 0.12 to 0.40 counts as significant; one from -0.05 to 0.40 does not, nor
      // does one that ends exactly at zero. Without a lower bound the cell is not significant.
      cell.significant = e.srcLow && (*e.srcLow > 0 || *e.srcHigh < 0);
      // The interval's ends count as well as the coefficient, so that the bars fit on the scale
      // and not just the dots. A missing end counts as 0 and cannot widen it.
      farthest = std::max(
          {farthest, std::abs(*e.src), std::abs(e.srcLow.value_or(0)), std::abs(e.srcHigh.value_or(0))});
      cell.text = fmt::format("{} on {}: SRC {} ({} to {}); over its range {} ({} to {}) {}",
                              effects.factors[static_cast<std::size_t>(e.factor)], about.name,
                              Signed(e.src, 2), Signed(e.srcLow, 2), Signed(e.srcHigh, 2),
                              Signed(e.overRange, about.decimals), Signed(e.overRangeLow, about.decimals),
                              Signed(e.overRangeHigh, about.decimals), about.unit);
    }
    if (any) {
      effects.rows.push_back(std::move(row));
    } else {
      flat.push_back(about.name);
    }
  }
  const double step = 0.5;
  // Rounds up to the next half and never goes below 1. A farthest value of 1.23 gives 2.46 steps,
  // rounded up to 3, so a reach of 1.5; 0.4 would give 0.5 and is raised to 1.
  effects.reach = std::max(1.0, std::ceil(farthest / step) * step);
  effects.axisLabel =
      "SRC: the figure's change in its standard deviations per standard deviation of the share";
  const std::size_t points = findings.result.layout.points.size();
  plot.title = fmt::format(
      "How much each share moves each figure: {} of {} point{}, {} each on the same seeds",
      plan.latinPoints ? "a Latin hypercube" : "the grid", points, points == 1 ? "" : "s", RunsText(plan));
  plot.key = fmt::format(
      "A row per figure, a column per share: the standardized regression coefficient (dot) and its 95% "
      "interval (bar), every cell on one scale from -{0:g} to +{0:g}; red, filled: the interval leaves out "
      "zero; grey, open: it holds zero. R² says how much of the points' spread the fit explains",
      effects.reach);
  NoteSkipped(plot, findings.result.layout);
  if (!flat.empty()) plot.notes.push_back("No effect to fit, the same at every point: " + NamesOf(flat));
}

// Each series is written from the same points, summarized for its own figure, so the series of one
// panel can have different numbers of points where a figure is missing at some levels.
Json BandsJson(const DesignBands& bands) {
  Json panels = Json::array();
  for (const SweepPanel& panel : bands.panels) {
    Json series = Json::array();
    for (const SweepSeries& s : panel.series) {
      Json at = Json::array();
      for (std::size_t i = 0; i < bands.points.size(); ++i) {
        const Summary summary = bands.points[i].Of(s.figure);
        if (!summary.mean) continue;  // no run at this level has the figure
        // Where there is a mean but no standard deviation, 0 is written, so the band closes onto
        // the mean and the reader gets a number rather than null.
        const double sd = summary.standardDeviation.value_or(0.0);
        at.push_back({{"share", bands.levels[i]},
                      {"mean", *summary.mean},
                      {"sd", sd},
                      {"title", SweepPointTitle(s, bands.levels[i], *summary.mean, sd)}});
      }
      series.push_back({{"label", s.label}, {"colour", s.colour}, {"points", at}});
    }
    // One range per panel, taken over all its series, so that they share an axis.
    const auto [low, high] = SweepPanelRange(panel, bands.points);
    panels.push_back(
        {{"title", panel.title}, {"unit", panel.unit}, {"range", {low, high}}, {"series", series}});
  }
  return {{"x_label", bands.xLabel}, {"band_note", kSweepBandNote}, {"panels", panels}};
}

// A default Json is null, which is how a cell without a colour is written.
Json ColourJson(const std::optional<Rgb>& colour) { return colour ? Json(HexColour(*colour)) : Json(); }

Json HeatmapsJson(const DesignHeatmaps& maps) {
  Json scale = Json::array();
  for (Rgb c : kHeatScale) scale.push_back(HexColour(c));
  Json drawn = Json::array();
  for (const DesignHeatmap& map : maps.maps) {
    Json cells = Json::array();
    for (const HeatCell& cell : map.cells) {
      cells.push_back({{"x", cell.column},
                       {"y", cell.row},
                       {"skipped", cell.skipped},
                       {"mean", JsonNumber(cell.mean)},
                       {"ci95", {JsonNumber(cell.low), JsonNumber(cell.high)}},
                       {"colour", ColourJson(cell.colour)},
                       {"undecided", cell.undecided},
                       {"text", cell.text}});
    }
    drawn.push_back({{"figure", FigureAt(map.figure).name},
                     {"title", map.title},
                     {"low", map.low},
                     {"high", map.high},
                     {"low_text", map.lowText},
                     {"high_text", map.highText},
                     {"unit", map.unit},
                     {"limited", map.limited},
                     {"cells", cells}});
  }
  // Stays null unless there is a line, so a reader can test this one member to know whether the
  // design had a limit.
  Json frontier;
  if (!maps.frontier.empty()) {
    Json line = Json::array();
    for (const auto& [x, y] : maps.frontier) line.push_back({x, y});
    frontier = {{"label", maps.frontierLabel}, {"line", line}};
  }
  return {{"x_label", maps.xLabel},
          {"y_label", maps.yLabel},
          {"x_levels", maps.xLevels},
          {"y_levels", maps.yLevels},
          {"scale", scale},
          {"colours",
           {{"skipped", HexColour(kSkippedCell)},
            {"cross", HexColour(kSkippedCross)},
            {"frontier", HexColour(kFrontierLine)},
            {"undecided", HexColour(kUndecidedMark)}}},
          {"frontier", frontier},
          {"maps", drawn}};
}

// Cells keep the order of the factors list written beside them: a reader pairs cell i of a row
// with heading i.
Json EffectsJson(const DesignEffectsPlot& effects) {
  Json rows = Json::array();
  for (const EffectRow& row : effects.rows) {
    Json cells = Json::array();
    for (const EffectCell& cell : row.cells) {
      cells.push_back({{"src", JsonNumber(cell.src)},
                       {"ci95", {JsonNumber(cell.low), JsonNumber(cell.high)}},
                       {"significant", cell.significant},
                       {"text", cell.text}});
    }
    rows.push_back({{"figure", row.figure}, {"name", row.name}, {"fit", row.fit}, {"cells", cells}});
  }
  return {{"factors", effects.factors},
          {"reach", effects.reach},
          {"axis_label", effects.axisLabel},
          {"colours",
           {{"significant", HexColour(kSignificant)},
            {"not_significant", HexColour(kNotSignificant)},
            {"open", HexColour(kOpenDot)},
            {"zero", HexColour(kZeroLine)}}},
          {"rows", rows}};
}

}  // namespace

// These words are also the keys under which DesignPlotJson stores each kind's member, so a reader
// can use "kind" to find it. Change both together.
const char* DesignPlotKindName(DesignPlotKind kind) {
  switch (kind) {
    case DesignPlotKind::Bands: return "bands";
    case DesignPlotKind::Heatmaps: return "heatmaps";
    case DesignPlotKind::Effects: return "effects";
  }
  return "";
}

Rgb HeatColour(double value, double low, double high) {
  // Five colours make four segments. On a scale from 0 to 100 the value 30 gives t = 0.3 and 1.2
  // segments, so i = 1 and f = 0.2: a fifth of the way from the second colour to the third, which
  // is (54, 95, 139).
  constexpr int segments = static_cast<int>(std::size(kHeatScale)) - 1;
  // Values outside the scale take its end colours. A scale without width would divide by zero, so
  // it gets 0.5, exactly the third colour.
  const double t = high > low ? std::clamp((value - low) / (high - low), 0.0, 1.0) : 0.5;
  // At t = 1 the product is 4, which would read past the last colour; held at segment 3, f becomes
  // 1 and the last colour comes out exactly.
  const int i = std::min(static_cast<int>(t * segments), segments - 1);
  const double f = t * segments - i;
  const Rgb a = kHeatScale[i], b = kHeatScale[i + 1];
  const auto mixed = [f](std::uint8_t from, std::uint8_t to) {
    // The difference is worked out as int, so a channel that falls from one colour to the next
    // gives a negative step instead of wrapping around.
    return static_cast<std::uint8_t>(std::lround(from + f * (to - from)));
  };
  return {mixed(a.Red, b.Red), mixed(a.Green, b.Green), mixed(a.Blue, b.Blue)};
}

DesignPlot DescribeDesignPlot(const DesignPlan& plan, const DesignFindings& findings) {
  DesignPlot plot;
  // The number of factors is tested before the Latin hypercube, so one factor gives bands either
  // way. Two factors need the full grid for heatmaps, since a hypercube would leave most pairs of
  // levels without a cell's value.
  if (plan.factors.size() == 1) {
    plot.kind = DesignPlotKind::Bands;
    DescribeBands(plot, plan, findings.result);
  } else if (plan.factors.size() == 2 && !plan.latinPoints) {
    plot.kind = DesignPlotKind::Heatmaps;
    DescribeHeatmaps(plot, plan, findings);
  } else {
    plot.kind = DesignPlotKind::Effects;
    DescribeEffects(plot, plan, findings);
  }
  return plot;
}

// Writes the members common to all kinds, then only the one for plot.kind; the other two stay out
// of the JSON rather than appearing empty.
Json DesignPlotJson(const DesignPlot& plot) {
  Json json = {{"kind", DesignPlotKindName(plot.kind)},
               {"title", plot.title},
               {"key", plot.key},
               {"notes", plot.notes},
               {"colours", {{"note", HexColour(kPlotNote)}}}};
  switch (plot.kind) {
    case DesignPlotKind::Bands: json["bands"] = BandsJson(plot.bands); break;
    case DesignPlotKind::Heatmaps: json["heatmaps"] = HeatmapsJson(plot.heatmaps); break;
    case DesignPlotKind::Effects: json["effects"] = EffectsJson(plot.effects); break;
  }
  return json;
}
