// The page's plots and the desktop's are drawn from one description: every text of the plot
// JSON is the one the desktop's plot draws, and every colour it gives is one the desktop's
// picture of the same study shows.
#include "web/study_plot_json.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "media/batch_plot.h"
#include "media/compare_plot.h"
#include "media/sweep_plot.h"
#include "study/batch_plot_texts.h"
#include "study/compare_report.h"
#include "study/comparison_groups.h"
#include "study/histogram_json.h"
#include "study/plan_plot.h"
#include "study/sweep_panels.h"

namespace {

using Json = nlohmann::ordered_json;

QImage Decoded(const std::string& png) {
  return QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
}

// Whether the picture has a pixel in exactly the colour the JSON names (a CSS colour) in `where`
// (anywhere where it is empty).
bool Shows(const QImage& image, const Json& colour, QRect where) {
  const QColor wanted(QString::fromStdString(colour.get<std::string>()));
  EXPECT_TRUE(wanted.isValid()) << colour;
  where = where.isEmpty() ? image.rect() : where.intersected(image.rect());
  for (int y = where.top(); y <= where.bottom(); ++y) {
    for (int x = where.left(); x <= where.right(); ++x) {
      if (image.pixel(x, y) == wanted.rgb()) return true;
    }
  }
  return false;
}

MixSet Mixes(Approach a, MovementMix mix) {
  MixSet mixes = DefaultMixSet();
  mixes[a] = mix;
  return mixes;
}

// A colour the JSON gives (a JSON pointer), where the desktop's picture shows it or must not.
enum class How { Shown, Absent, Ink };  // Ink: the commonest colour but white (a text's, in its place)
struct Seen {
  std::string colour;
  QRect where;  // empty: anywhere
  How how = How::Shown;
};

// The colour most pixels in `where` have, white left out: a text's own, where only it is drawn
// (its edges spread over many shades).
QRgb Ink(const QImage& image, QRect where) {
  std::map<QRgb, int> seen;
  where = where.intersected(image.rect());
  for (int y = where.top(); y <= where.bottom(); ++y) {
    for (int x = where.left(); x <= where.right(); ++x) {
      if (image.pixel(x, y) != qRgb(255, 255, 255)) ++seen[image.pixel(x, y)];
    }
  }
  const auto most = std::max_element(seen.begin(), seen.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  return most == seen.end() ? qRgb(255, 255, 255) : most->first;
}

// A study's plot as the page gets it and as the desktop draws it, with where its colours show.
struct Drawn {
  const char* study;
  Json json;
  std::string png;
  std::vector<Seen> colours;
};

Drawn Batch() {
  const MixSet mixes = Mixes(Approach::W, {80, 10, 7});  // a row on scales of its own: a note
  const std::vector<FigureRow> rows = PlayBatchRows({mixes, 1, 300, 2});
  BatchTotals totals;
  totals.Add(rows);
  HistogramCounts counts;
  counts.Add(rows);
  Json json = BatchPlotJson(totals, counts, 1, mixes);
  const BatchPlotTexts texts = BatchPlotTextsOf(totals, counts, 1, mixes);
  EXPECT_EQ(json["title"], texts.title);
  EXPECT_EQ(json["key"], texts.key);
  EXPECT_EQ(json["notes"], texts.notes);
  EXPECT_FALSE(texts.notes.empty());
  EXPECT_EQ(json["runs_label"], kHistogramRuns);
  // The first panel's bars, the line of its mean under it, the notes above the panels.
  const QRect panel = LayOutBatchPlot(totals, counts).panels.front().area;
  const QRect meanLine(panel.left(), panel.bottom() + 40, panel.width(), 22),
      notes(0, 56, 2000, panel.top() - 76);
  return {"batch",
          json,
          PlotBatchHistograms(totals, counts, 1, mixes),
          {{"/colours/bars", panel},
           {"/colours/mean", meanLine},
           {"/colours/bars", meanLine, How::Absent},
           {"/colours/note", notes, How::Ink}}};
}

Drawn Compare() {
  const MixSet scenarios[] = {DefaultMixSet(),
                              Mixes(Approach::W, {44, 28, 20})};  // some figures differ, some not
  ComparisonTotals totals;
  PlayScenarios({DefaultMixSet(), 3, 400, 2}, scenarios,
                [&](std::uint32_t, std::span<const FigureRow> rows) { totals.Add(rows); });
  const std::string heading = ComparisonHeading(400, 3, scenarios[0], scenarios[1]);
  Json json = ComparePlotJson(totals, 0.95, heading);
  EXPECT_EQ(json["title"], ComparisonPlotTitle(heading));
  EXPECT_EQ(json["key"], ComparisonPlotKey(0.95));
  EXPECT_EQ(json["not_drawn"], NotDrawnText(GroupComparison(totals, 0.95)));
  for (const Json& group : json["groups"])
    EXPECT_EQ(group["axis_label"], DifferenceAxisLabel(group["unit"].get<std::string>()));
  // Each row in the colour of its significance, and red only where significant; the note above.
  const ComparisonLayout layout = LayOutComparison(totals, 0.95);
  const int firstRow = layout.groups.front().rows.front().area.top();
  std::vector<Seen> colours = {{"/colours/note", QRect(0, 116, 900, firstRow - 116), How::Ink}};
  int significant = 0, rows = 0;
  for (const ComparisonLayout::Group& group : layout.groups) {
    for (const ComparisonLayout::Row& row : group.rows) {
      const bool is = CompareFigure(totals, row.figure, 0.95).significant;
      // On the scale only: the names' antialiased edges have greys of every shade.
      const QRect scale(kComparisonScaleLeft, row.area.top(), kComparisonScaleRight - kComparisonScaleLeft,
                        row.area.height());
      colours.push_back({is ? "/colours/significant" : "/colours/not_significant", scale});
      if (!is) colours.push_back({"/colours/significant", scale, How::Absent});
      significant += is ? 1 : 0;
      ++rows;
    }
  }
  EXPECT_TRUE(significant > 0 && significant < rows) << "both kinds of row, to check the colours of";
  return {"compare", json, PlotComparison(totals, 0.95, heading), colours};
}

// A and two Bs: the legend's pairs and each row's lanes are the library's, in the pairs' order,
// and each pair's colour is where the desktop draws that pair's lanes, and in its swatch.
Drawn Scenarios() {
  const std::vector<MixSet> scenarios = {DefaultMixSet(), Mixes(Approach::W, {44, 28, 20}),
                                         Mixes(Approach::W, {80, 10, 7})};
  ScenarioComparison compared(3);
  PlayScenarios({DefaultMixSet(), 3, 300, 2}, scenarios,
                [&](std::uint32_t, std::span<const FigureRow> rows) { compared.Add(rows); });
  const std::string heading = ScenariosHeading(300, 3, scenarios);
  Json json = ScenariosPlotJson(compared, 0.95, heading);
  const ScenariosComparisonGroups shown = GroupScenariosComparison(compared, 0.95);
  EXPECT_EQ(json["title"], ScenariosPlotTitle(heading));
  EXPECT_EQ(json["key"], ScenariosPlotKey(0.95, 3));
  EXPECT_EQ(json["not_drawn"], NotDrawnText(shown));
  EXPECT_EQ(json["pairs"].size(), 3U);
  for (std::size_t pair = 0; pair < json["pairs"].size(); ++pair)
    EXPECT_EQ(json["pairs"][pair]["name"], shown.pairs[pair]);
  const ScenariosComparisonLayout layout = LayOutScenariosComparison(compared, 0.95, heading);
  EXPECT_EQ(json["groups"].size(), layout.groups.size());
  std::vector<Seen> colours;
  for (std::size_t pair = 0; pair < layout.legend.size(); ++pair)
    colours.push_back({fmt::format("/pairs/{}/colour", pair), layout.legend[pair]});
  int lanes = 0;
  for (std::size_t g = 0; g < std::min(layout.groups.size(), json["groups"].size()); ++g) {
    const Json& group = json["groups"][g];
    EXPECT_EQ(group["unit"], layout.groups[g].unit);
    EXPECT_EQ(group["axis_label"], PairsAxisLabel(layout.groups[g].unit));
    EXPECT_DOUBLE_EQ(group["reach"].get<double>(), layout.groups[g].reach);
    EXPECT_EQ(group["rows"].size(), layout.groups[g].rows.size());
    for (std::size_t r = 0; r < std::min(layout.groups[g].rows.size(), group["rows"].size()); ++r) {
      const ScenariosComparisonLayout::Row& row = layout.groups[g].rows[r];
      const Json& lanesJson = group["rows"][r]["lanes"];
      EXPECT_EQ(group["rows"][r]["name"], Figures()[static_cast<std::size_t>(row.figure)].name);
      EXPECT_EQ(lanesJson.size(), row.lanes.size());
      const std::vector<FigureComparison>& across = shown.comparisons[static_cast<std::size_t>(row.figure)];
      for (std::size_t pair = 0; pair < std::min(row.lanes.size(), lanesJson.size()); ++pair) {
        const FigureComparison& c = across[pair];
        if (!c.difference) {
          EXPECT_TRUE(lanesJson[pair].is_null());
          continue;
        }
        const int decimals = Figures()[static_cast<std::size_t>(row.figure)].decimals;
        EXPECT_EQ(lanesJson[pair]["text"], PairDifferenceText(c, decimals));
        EXPECT_EQ(lanesJson[pair]["significant"], c.significant);
        // The lane's mark, on the scale, in its pair's colour.
        const QRect scale(kComparisonScaleLeft, row.lanes[pair].top(),
                          kComparisonScaleRight - kComparisonScaleLeft + 1, row.lanes[pair].height());
        colours.push_back({fmt::format("/pairs/{}/colour", pair), scale});
        ++lanes;
      }
    }
  }
  EXPECT_GT(lanes, 3 * 4) << "rows of lanes to check the colours of";
  return {"compare of several", json, PlotScenariosComparison(compared, 0.95, heading), colours};
}

Drawn Sweep() {
  const SweepPlan plan{Approach::E, {10, 90, 40}, DefaultMixSet(), 5, 30, 2};
  const std::vector<SweepPoint> points = PlaySweep(plan);
  Json json = SweepPlotJson(plan, points);
  EXPECT_EQ(json["title"], SweepPlotTitle(Approach::E, 30));
  EXPECT_EQ(json["x_label"], SweepShareLabel(Approach::E));
  EXPECT_EQ(json["band_note"], kSweepBandNote);
  const std::vector<SweepPanel> panels = SweepPanels(Approach::E);
  // The note under the first panel's legend, right of the panel (media/sweep_plot.cpp).
  const int legendEnd = 68 + 22 * static_cast<int>(panels.front().series.size());
  std::vector<Seen> colours = {{"/colours/note", QRect(707, legendEnd + 4, 180, 56), How::Ink}};
  EXPECT_EQ(json["panels"].size(), panels.size());
  for (std::size_t i = 0; i < panels.size() && i < json["panels"].size(); ++i) {
    const Json& panel = json["panels"][i];
    EXPECT_EQ(panel["title"], panels[i].title);
    EXPECT_EQ(panel["unit"], panels[i].unit);
    for (std::size_t s = 0; s < panels[i].series.size(); ++s) {
      EXPECT_EQ(panel["series"][s]["label"], panels[i].series[s].label);
      colours.push_back({fmt::format("/panels/{}/series/{}/colour", i, s), {}});
    }
  }
  return {"sweep", json, PlotSweep(Approach::E, plan.shares.Shares(), points), colours};
}

TEST(StudyPlotJson, EveryColourItGivesIsWhereTheDesktopsPictureShowsIt) {
  for (const Drawn& drawn : {Batch(), Compare(), Scenarios(), Sweep()}) {
    const QImage image = Decoded(drawn.png);
    ASSERT_FALSE(image.isNull()) << drawn.study;
    for (const Seen& seen : drawn.colours) {
      const Json& colour = drawn.json.at(Json::json_pointer(seen.colour));
      const QRect& r = seen.where;
      const auto where = [&] {
        return fmt::format("{} {} {} in {},{} {}x{}", drawn.study, seen.colour, colour.dump(), r.left(),
                           r.top(), r.width(), r.height());
      };
      if (seen.how == How::Ink)
        EXPECT_EQ(QColor(Ink(image, r)).name().toStdString(), colour) << where();
      else
        EXPECT_EQ(Shows(image, colour, r), seen.how == How::Shown) << where();
    }
  }
}

// Each bar names its bin and its runs, one title a bin; each sweep point its mean and spread.
TEST(StudyPlotJson, MarksSayWhatTheyShow) {
  const Drawn batch = Batch();
  for (const Json& row : batch.json["rows"]) {
    for (const Json& figure : row["figures"]) {
      ASSERT_EQ(figure["titles"].size(), figure["runs"].size()) << figure["name"];
      for (std::size_t bin = 0; bin < figure["runs"].size(); ++bin) {
        const std::string title = figure["titles"][bin];
        EXPECT_EQ(title.substr(title.rfind(": ")), fmt::format(": {} runs", figure["runs"][bin].get<int>()));
      }
    }
  }
  const Json sweep = Sweep().json;
  const Json& point = sweep["panels"][0]["series"][0]["points"][1];
  EXPECT_EQ(point["title"], fmt::format("{} at 50%: {:.2f} \u00b1 {:.2f}",
                                        sweep["panels"][0]["series"][0]["label"].get<std::string>(),
                                        point["mean"].get<double>(), point["sd"].get<double>()));
}

TEST(StudyPlotJson, ABarsBinIsNamedAsItsFigureIsCounted) {
  struct Case {
    HistogramBins bins;
    int bin;
    bool whole;
    const char* title;
  } cases[] = {
      {{-0.5, 1, 9}, 3, true, "3: 7 runs"},             // a value a bin: its value
      {{-1, 2, 9}, 2, true, "4 \u00b1 1: 7 runs"},      // several: the centre and half the width
      {{0.1, 0.1, 9}, 2, false, "0.3 to 0.4: 7 runs"},  // a mean's: its range, the sum's last bits dropped
      {{-1.5, 0.5, 9}, 1, false, "-1 to -0.5: 7 runs"},
      {{3000, 36, 9}, 1, false, "3036 to 3072: 7 runs"},
  };
  for (const Case& c : cases) EXPECT_EQ(HistogramBarTitle(c.bins, c.bin, c.whole, 7), c.title);
}

// A lane of a figure that a pair never has in both of its scenarios is null, in its place among
// the pairs; the figure's other lanes are drawn.
TEST(StudyPlotJson, AFigureAPairNeverHasInBothIsAnEmptyLaneInItsPlace) {
  const int figure = *FigureIndex("W_catch_up_mean");
  ScenarioComparison compared(3);
  for (int run = 0; run < 4; ++run) {
    FigureRow rows[3];
    for (FigureRow& row : rows) row.fill(7);
    rows[1][static_cast<std::size_t>(figure)] = 8 + run;
    rows[2][static_cast<std::size_t>(figure)] = std::numeric_limits<double>::quiet_NaN();  // B2 never has it
    compared.Add(rows);
  }
  const Json json = ScenariosPlotJson(compared, 0.95, "heading");
  ASSERT_EQ(json["groups"].size(), 1U) << json;
  const Json& row = json["groups"][0]["rows"][0];
  EXPECT_EQ(row["name"], "W_catch_up_mean");
  ASSERT_EQ(row["lanes"].size(), 3U);
  EXPECT_FALSE(row["lanes"][0].is_null()) << "B1 - A";
  EXPECT_TRUE(row["lanes"][1].is_null()) << "B2 - A";
  EXPECT_TRUE(row["lanes"][2].is_null()) << "B2 - B1";
}

// The plan has no desktop plot: its groups follow the units, each on a scale that holds every
// aim and interval with a tenth to spare.
TEST(StudyPlotJson, APlansGroupsHoldTheirAimsAndIntervals) {
  const std::vector<int> figures = {*FigureIndex("W_capacity"), *FigureIndex("S_capacity"),
                                    *FigureIndex("access_right"), *FigureIndex("W_catch_up_mean")};
  const ReplicationPlan plan =
      PlanReplications({{DefaultMixSet(), 3, 0, 2}, figures, std::nullopt, 5.0, 0.95, 10, kMostRuns});
  const Json json = PlanPlotJson(plan, 0.95);
  EXPECT_EQ(json["title"], PlanPlotTitle(plan, 0.95));
  EXPECT_EQ(json["key"], PlanPlotKey());
  std::vector<std::string> units;
  for (const Json& group : json["groups"]) {
    const std::string unit = group["unit"];
    units.push_back(unit);
    EXPECT_EQ(group["axis_label"], PlanAxisLabel(unit));
    double farthest = 0;
    for (const Json& row : group["rows"]) {
      const double mean = row["mean"], target = row["target"], low = row["low"], high = row["high"];
      farthest = std::max({farthest, target, mean - low, high - mean});
    }
    EXPECT_DOUBLE_EQ(group["reach"].get<double>(), farthest * 1.1) << unit;
  }
  EXPECT_EQ(units, (std::vector<std::string>{"vehicles per hour", "spaces", "pixels"}));
  EXPECT_NE(json["colours"]["met"], json["colours"]["not_met"]);
}

}  // namespace
