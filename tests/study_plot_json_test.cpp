// The page's plots and the desktop's are drawn from one description: every text of the plot
// JSON is the one the desktop's plot draws, and every colour it gives is one the desktop's
// picture of the same study shows.
#include "web/study_plot_json.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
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

// The pixels of the picture in exactly the colour the JSON names (a CSS colour).
int PixelsIn(const QImage& image, const Json& colour) {
  const QColor wanted(QString::fromStdString(colour.get<std::string>()));
  EXPECT_TRUE(wanted.isValid()) << colour;
  int found = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) found += image.pixel(x, y) == wanted.rgb();
  }
  return found;
}

MixSet Mixes(Approach a, MovementMix mix) {
  MixSet mixes = DefaultMixSet();
  mixes[a] = mix;
  return mixes;
}

// A study's plot as the page gets it and as the desktop draws it, with the colours the JSON
// gives that the picture must show.
struct Drawn {
  const char* study;
  Json json;
  std::string png;
  std::vector<std::string> colours;  // JSON pointers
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
  return {"batch",
          json,
          PlotBatchHistograms(totals, counts, 1, mixes),
          {"/colours/bars", "/colours/mean", "/colours/note"}};
}

Drawn Compare() {
  const MixSet scenarios[] = {DefaultMixSet(), Mixes(Approach::W, {60, 20, 13})};
  ComparisonTotals totals;
  PlayScenarios({DefaultMixSet(), 3, 200, 2}, scenarios,
                [&](std::uint32_t, std::span<const FigureRow> rows) { totals.Add(rows); });
  const std::string heading = ComparisonHeading(200, 3, scenarios[0], scenarios[1]);
  Json json = ComparePlotJson(totals, 0.95, heading);
  EXPECT_EQ(json["title"], ComparisonPlotTitle(heading));
  EXPECT_EQ(json["key"], ComparisonPlotKey(0.95));
  EXPECT_EQ(json["not_drawn"], NotDrawnText(GroupComparison(totals, 0.95)));
  for (const Json& group : json["groups"])
    EXPECT_EQ(group["axis_label"], DifferenceAxisLabel(group["unit"].get<std::string>()));
  bool significant = false, not_significant = false;
  for (const Json& group : json["groups"]) {
    for (const Json& row : group["rows"])
      (row["significant"].get<bool>() ? significant : not_significant) = true;
  }
  std::vector<std::string> colours = {"/colours/open", "/colours/note"};
  if (significant) colours.push_back("/colours/significant");
  if (not_significant) colours.push_back("/colours/not_significant");
  EXPECT_TRUE(significant) << "the study shows no significant difference to check the colour of";
  return {"compare", json, PlotComparison(totals, 0.95, heading), colours};
}

Drawn Sweep() {
  const SweepPlan plan{Approach::E, {10, 90, 40}, DefaultMixSet(), 5, 30, 2};
  const std::vector<SweepPoint> points = PlaySweep(plan);
  Json json = SweepPlotJson(plan, points);
  EXPECT_EQ(json["title"], SweepPlotTitle(Approach::E, 30));
  EXPECT_EQ(json["x_label"], SweepShareLabel(Approach::E));
  EXPECT_EQ(json["band_note"], kSweepBandNote);
  const std::vector<SweepPanel> panels = SweepPanels(Approach::E);
  std::vector<std::string> colours = {"/colours/note"};
  EXPECT_EQ(json["panels"].size(), panels.size());
  for (std::size_t i = 0; i < panels.size() && i < json["panels"].size(); ++i) {
    const Json& panel = json["panels"][i];
    EXPECT_EQ(panel["title"], panels[i].title);
    EXPECT_EQ(panel["unit"], panels[i].unit);
    for (std::size_t s = 0; s < panels[i].series.size(); ++s) {
      EXPECT_EQ(panel["series"][s]["label"], panels[i].series[s].label);
      colours.push_back(fmt::format("/panels/{}/series/{}/colour", i, s));
    }
  }
  return {"sweep", json, PlotSweep(Approach::E, plan.shares.Shares(), points), colours};
}

TEST(StudyPlotJson, EveryColourItGivesIsOneTheDesktopsPictureShows) {
  for (const Drawn& drawn : {Batch(), Compare(), Sweep()}) {
    const QImage image = Decoded(drawn.png);
    ASSERT_FALSE(image.isNull()) << drawn.study;
    for (const std::string& pointer : drawn.colours) {
      const Json& colour = drawn.json.at(Json::json_pointer(pointer));
      EXPECT_GT(PixelsIn(image, colour), 0) << drawn.study << " " << pointer << " " << colour;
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
      {{-0.5, 0.5, 9}, 1, false, "0 to 0.5: 7 runs"},   // never "-0"
      {{3000, 36, 9}, 1, false, "3036 to 3072: 7 runs"},
  };
  for (const Case& c : cases) EXPECT_EQ(HistogramBarTitle(c.bins, c.bin, c.whole, 7), c.title);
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
