// What a batch's histograms say, the desktop's and the page's alike: the heading and key, the
// rows on scales of their own and the figures left out named, each panel's caption.
#include "study/batch_plot_texts.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "study/batch_report.h"
#include "study/histogram_json.h"
#include "tests/constant_figure_rows.h"

namespace {

constexpr const char* kKeyStart = "Bars: runs per value of each figure, the panels of a row on one scale";

// Every caption of the page's histograms, by figure name.
std::map<std::string, std::string> CaptionsOf(const HistogramCounts& counts) {
  std::map<std::string, std::string> captions;
  const nlohmann::ordered_json histograms = HistogramsJson(counts);
  for (const auto& row : histograms["rows"]) {
    for (const auto& figure : row["figures"])
      captions[figure["name"].get<std::string>()] = figure["caption"].get<std::string>();
  }
  return captions;
}

// Twenty made-up runs: every merge figure 0 and no catch-up mean, so named and not drawn;
// capacities and access spaces that share their rows' scales.
TEST(BatchPlotTexts, NameWhatIsTheSameInEveryRunAndKeepOneScaleARow) {
  const std::vector<FigureRow> rows = ConstantFigureRows();
  BatchTotals totals;
  totals.Add(rows);
  HistogramCounts counts;
  counts.Add(rows);
  const BatchPlotTexts texts = BatchPlotTextsOf(totals, counts, 5, DefaultMixSet());
  EXPECT_EQ(texts.title,
            "How the figures of a batch's runs are spread: " + BatchHeading(totals, 5, DefaultMixSet()));
  EXPECT_EQ(texts.key, std::string(kKeyStart) + "; red: the mean and its 95% confidence interval");
  ASSERT_EQ(texts.notes.size(), 1u);
  const std::string& constants = texts.notes[0];
  EXPECT_EQ(constants.rfind("The same in every run, so not drawn: ", 0), 0u) << constants;
  for (const char* named : {"W_no_gap 0", "N_fall_back 0", "E_catch_up_mean (no run has it)"})
    EXPECT_NE(constants.find(named), std::string::npos) << named << " in " << constants;
  EXPECT_EQ(constants.find("W_capacity"), std::string::npos) << constants;
  EXPECT_EQ(CaptionsOf(counts)["W_capacity"], "W_capacity (vehicles per hour)");
}

// W nearly all straight beside S nearly all turning squashes the catch-up means' row: each
// panel gets its own scale, the key says "unless said below" and the note names the row.
TEST(BatchPlotTexts, NameTheRowsOnScalesOfTheirOwn) {
  MixSet mixes = DefaultMixSet();
  mixes[Approach::W] = {80, 10, 7};
  mixes[Approach::S] = {20, 60, 10};
  const std::vector<FigureRow> rows = PlayBatchRows({mixes, 1, 2000, 2});
  BatchTotals totals;
  totals.Add(rows);
  HistogramCounts counts;
  counts.Add(rows);
  const BatchPlotTexts texts = BatchPlotTextsOf(totals, counts, 1, mixes);
  EXPECT_EQ(texts.key,
            std::string(kKeyStart) + " unless said below; red: the mean and its 95% confidence interval");
  ASSERT_FALSE(texts.notes.empty());
  const std::string& own = texts.notes[0];
  EXPECT_EQ(own.rfind("Each panel on a scale of its own, as one would squash some: the row", 0), 0u) << own;
  EXPECT_NE(own.find("W_catch_up_mean"), std::string::npos) << own;
  EXPECT_EQ(own.find("capacity"), std::string::npos) << own;
  const auto captions = CaptionsOf(counts);
  EXPECT_EQ(captions.at("S_catch_up_mean"), "S_catch_up_mean (pixels; own scale)");
  EXPECT_EQ(captions.at("S_capacity"), "S_capacity (vehicles per hour)");
}

}  // namespace
