/*
 * Adapts the studies' plans, totals and report writers to the one interface the page drives.
 * MakePageStudy picks a class; its caller then asks NextSeeds how many seeds to play, hands rows
 * to Add or finished totals to TakeTotals, and reads reports made from what is folded so far. Rows
 * arrive scenario after scenario, so a class with several scenarios cuts them into one slice a
 * scenario or reorders them seed by seed. Add is given no seed number: CSVs written along the way
 * count on from the runs already folded, so blocks must come in seed order.
 */
#include "web/page_study.h"

#include <fmt/format.h>

#include "request/batch_request.h"
#include "request/compare_request.h"
#include "request/design_request.h"
#include "request/plan_request.h"
#include "request/sweep_request.h"
#include "study/batch_csv.h"
#include "study/batch_report.h"
#include "study/compare_report.h"
#include "study/comparison.h"
#include "study/design.h"
#include "study/design_plot.h"
#include "study/design_report.h"
#include "study/histogram_counts.h"
#include "study/histogram_json.h"
#include "study/input_error.h"
#include "study/plan_report.h"
#include "study/replication_plan.h"
#include "study/sweep.h"
#include "study/sweep_report.h"
#include "web/study_plot_json.h"

namespace {

using Json = nlohmann::ordered_json;

// A study of one round of a known number of seeds.
std::string RunsInWords(std::int64_t runs) { return fmt::format("{} run{}", runs, runs == 1 ? "" : "s"); }

// NextSeeds answers Seeds() the first time and nothing afterwards. The flag ends the study, not
// the runs folded, so a caller must not ask again until the round is in; StudyBlocks::Next keeps
// to that.
class OneRoundStudy : public PageStudy {
 public:
  std::optional<int> NextSeeds() override {
    if (asked_) return std::nullopt;
    asked_ = true;
    return Seeds();
  }

 protected:
  // Seeds of the round, not runs of all scenarios together: a sweep of 11 shares with 1000 runs
  // each answers 1000 here, while its TotalRuns is 11000.
  virtual int Seeds() const = 0;

 private:
  bool asked_ = false;
};

// With a single scenario the rows already come in seed order, so they are folded as they arrive.
class BatchStudy : public OneRoundStudy {
 public:
  BatchStudy(const BatchPlan& plan, bool keepRows) : plan_(plan), keepRows_(keepRows) {
    // Add only appends rows, so the header has to be there first; a batch with nothing folded yet
    // then gives the header alone.
    if (keepRows_) csv_ = CsvHeader();
  }

  const char* Name() const override { return "batch"; }
  std::vector<MixSet> Scenarios() const override { return {plan_.mixes}; }
  std::uint32_t FirstSeed() const override { return plan_.firstSeed; }
  int Threads() const override { return plan_.threads; }
  std::optional<std::int64_t> TotalRuns() const override { return plan_.runs; }

  void Add(std::span<const FigureRow> rows) override {
    if (keepRows_) {
      // The rows' first seed is the plan's plus the runs folded before them: from seed 100 with
      // 250 runs in, this block starts at 350. That is why the CSV is written before totals_.Add
      // moves the count on.
      AppendCsvRows(csv_, plan_.firstSeed + static_cast<std::uint32_t>(totals_.runs), rows, plan_.mixes);
      histograms_.Add(rows);
    }
    totals_.Add(rows);
  }

  Json Report() const override { return BatchSummaryJson(totals_, plan_.firstSeed, plan_.mixes); }
  std::string ReportText() const override { return BatchSummaryText(totals_, plan_.firstSeed, plan_.mixes); }
  bool HasCsv() const override { return keepRows_; }
  std::optional<std::string> Csv() const override {
    return keepRows_ ? std::optional<std::string>(csv_) : std::nullopt;
  }
  Json Histograms() const override {
    // The histograms are counted only where rows are kept; otherwise the answer is a JSON null,
    // not a plot of empty bins.
    return keepRows_ ? BatchPlotJson(totals_, histograms_, plan_.firstSeed, plan_.mixes) : Json();
  }
  const char* Drawing() const override { return "histograms"; }
  std::string RunsText() const override { return RunsInWords(totals_.runs); }

 protected:
  int Seeds() const override { return plan_.runs; }

 private:
  BatchPlan plan_;
  bool keepRows_;
  BatchTotals totals_;
  HistogramCounts histograms_;
  std::string csv_;
};

class SweepStudy : public OneRoundStudy {
 public:
  explicit SweepStudy(const SweepPlan& plan) : plan_(plan) {
    // One point for each scenario, in the order of Scenarios(): that index also picks the slice in
    // Add and the point in TakeTotals. Scenarios() reads plan_ alone, which is set by now.
    for (const MixSet& mixes : Scenarios()) points_.push_back({mixes[plan_.approach], {}});
  }

  const char* Name() const override { return "sweep"; }
  std::vector<MixSet> Scenarios() const override {
    std::vector<MixSet> scenarios;
    for (int share : plan_.shares.Shares()) scenarios.push_back(SweepPointMixes(plan_, share));
    return scenarios;
  }
  std::uint32_t FirstSeed() const override { return plan_.firstSeed; }
  int Threads() const override { return plan_.threads; }
  std::optional<std::int64_t> TotalRuns() const override {
    // Widened before multiplying, so that a product beyond the range of int does not overflow.
    return static_cast<std::int64_t>(plan_.runsPerPoint) * static_cast<std::int64_t>(points_.size());
  }

  void Add(std::span<const FigureRow> scenarioRows) override {
    // Each seed comes with every point, so the division is exact: 100 rows for 5 points are 20
    // seeds, and point 2 owns rows 40 to 59.
    const std::size_t seeds = scenarioRows.size() / points_.size();
    for (std::size_t point = 0; point < points_.size(); ++point)
      points_[point].totals.Add(scenarioRows.subspan(point * seeds, seeds));
  }
  // No point needs another's rows, unlike a comparison, whose scenarios are folded together seed
  // by seed.
  bool FoldsScenariosApart() const override { return true; }
  void TakeTotals(std::size_t scenario, const BatchTotals& totals) override {
    // Replaces the point's totals instead of adding to them, so what is handed over must cover all
    // of its seeds. An index past the last point throws.
    points_.at(scenario).totals = totals;
  }

  Json Report() const override { return SweepJson(plan_, points_); }
  std::string ReportText() const override { return SweepText(plan_, points_); }
  bool HasCsv() const override { return true; }
  std::optional<std::string> Csv() const override { return SweepCsv(plan_, points_); }
  Json Plot() const override { return SweepPlotJson(plan_, points_); }
  const char* Drawing() const override { return "bands"; }
  std::string RunsText() const override {
    return fmt::format("{} runs at each of {} shares", plan_.runsPerPoint, points_.size());
  }

 protected:
  int Seeds() const override { return plan_.runsPerPoint; }

 private:
  SweepPlan plan_;
  // Filled once in the constructor and never resized: its size is the divisor in Add and a factor
  // of TotalRuns.
  std::vector<SweepPoint> points_;
};

// Rows of `scenarios` scenarios for the same seeds, scenario after scenario, as the page's
// blocks hand them over, taken run by run: each seed's rows in the scenarios' order, as
// PlayScenarios hands them to the command line's totals and CSV.
std::vector<FigureRow> RunByRun(std::span<const FigureRow> scenarioRows, std::size_t scenarios) {
  // `scenarios` must be at least 1 and divide the number of rows. Two scenarios of three seeds, A0
  // A1 A2 B0 B1 B2, come out as A0 B0 A1 B1 A2 B2.
  const std::size_t seeds = scenarioRows.size() / scenarios;
  std::vector<FigureRow> runs;
  runs.reserve(scenarioRows.size());
  for (std::size_t seed = 0; seed < seeds; ++seed) {
    for (std::size_t scenario = 0; scenario < scenarios; ++scenario)
      runs.push_back(scenarioRows[scenario * seeds + seed]);
  }
  return runs;
}

// One A against one B. The totals need both rows of a seed side by side, so FoldsScenariosApart
// stays false and every row has to come through Add.
class CompareStudy : public OneRoundStudy {
 public:
  CompareStudy(const CompareRequest& request, bool keepRows) : request_(request) {
    if (keepRows) csv_ = PairedCsvHeader();
  }

  const char* Name() const override { return "compare"; }
  std::vector<MixSet> Scenarios() const override { return {request_.a, request_.b}; }
  std::uint32_t FirstSeed() const override { return request_.firstSeed; }
  int Threads() const override { return request_.threads; }
  std::optional<std::int64_t> TotalRuns() const override {
    return 2 * static_cast<std::int64_t>(request_.runs);
  }

  // The totals and the CSV take the rows paired: A, B, A, B, ...
  void Add(std::span<const FigureRow> scenarioRows) override {
    const std::vector<FigureRow> paired = RunByRun(scenarioRows, 2);
    // The seed offset is read before this block is folded, and relies on totals_.runs counting a
    // pair as one run, not as two rows.
    if (csv_)
      AppendPairedCsvRows(*csv_, request_.firstSeed + static_cast<std::uint32_t>(totals_.runs), paired);
    totals_.Add(paired);
  }

  Json Report() const override { return CompareJson(totals_, request_.firstSeed, request_.confidence); }
  std::string ReportText() const override { return CompareText(totals_, request_.confidence, Heading()); }
  Json Plot() const override { return ComparePlotJson(totals_, request_.confidence, Heading()); }
  const char* Drawing() const override { return "differences"; }
  std::string RunsText() const override { return fmt::format("{} runs of each scenario", request_.runs); }
  bool HasCsv() const override { return csv_.has_value(); }
  std::optional<std::string> Csv() const override { return csv_; }

 protected:
  int Seeds() const override { return request_.runs; }

 private:
  // States the runs the request asks for, not those folded so far, so a report read midway already
  // carries the final heading.
  std::string Heading() const {
    return ComparisonHeading(request_.runs, request_.firstSeed, request_.a, request_.b);
  }

  CompareRequest request_;
  ComparisonTotals totals_;
  std::optional<std::string> csv_;  // kept only where asked: writing it takes the fold's time
};

// A and several Bs on the same seeds, every pair tested and Holm-adjusted over the pairs, as
// `vok-sim compare` with several --b: its JSON, text, CSV and lanes of pairs.
class ScenariosStudy : public OneRoundStudy {
 public:
  // Members are initialised in the order they are declared, so scenarios_ has to stay declared
  // before compared_, which is built from its size.
  ScenariosStudy(const CompareRequest& request, bool keepRows)
      : request_(request), scenarios_(request.Scenarios()), compared_(static_cast<int>(scenarios_.size())) {
    if (keepRows) csv_ = ScenariosCsvHeader(compared_.scenarios);
  }

  const char* Name() const override { return "compare"; }
  std::vector<MixSet> Scenarios() const override { return scenarios_; }
  std::uint32_t FirstSeed() const override { return request_.firstSeed; }
  int Threads() const override { return request_.threads; }
  std::optional<std::int64_t> TotalRuns() const override {
    return static_cast<std::int64_t>(scenarios_.size()) * static_cast<std::int64_t>(request_.runs);
  }

  void Add(std::span<const FigureRow> scenarioRows) override {
    const std::vector<FigureRow> runs = RunByRun(scenarioRows, scenarios_.size());
    if (csv_) {
      // The count of scenario 0 serves for them all: each seed is played with every scenario, so
      // their counts agree between calls. As in the other studies, it has to be read before
      // compared_.Add.
      AppendScenariosCsvRows(*csv_, request_.firstSeed + static_cast<std::uint32_t>(compared_.totals[0].runs),
                             compared_.scenarios, runs);
    }
    compared_.Add(runs);
  }

  Json Report() const override {
    return CompareScenariosJson(compared_, scenarios_, request_.firstSeed, request_.confidence);
  }
  std::string ReportText() const override {
    return CompareScenariosText(compared_, request_.confidence, Heading());
  }
  Json Plot() const override { return ScenariosPlotJson(compared_, request_.confidence, Heading()); }
  const char* Drawing() const override { return "pairs"; }
  std::string RunsText() const override {
    return fmt::format("{} runs of each of {} scenarios", request_.runs, scenarios_.size());
  }
  bool HasCsv() const override { return csv_.has_value(); }
  std::optional<std::string> Csv() const override { return csv_; }

 protected:
  int Seeds() const override { return request_.runs; }

 private:
  std::string Heading() const { return ScenariosHeading(request_.runs, request_.firstSeed, scenarios_); }

  CompareRequest request_;
  std::vector<MixSet> scenarios_;  // A, B1, B2, ...
  ScenarioComparison compared_;
  // Has no value where rows were not asked for, which HasCsv tells apart from a CSV holding just
  // its header.
  std::optional<std::string> csv_;
};

// Every point of the design a scenario of one round of seeds, the same seeds at each point.
class DesignStudy : public OneRoundStudy {
 public:
  explicit DesignStudy(const DesignPlan& plan) : plan_(plan) {
    // The layout is worked out once and fixes the order of the points. Scenarios(), the slices in
    // Add and result_.totals all go by that index, so the totals are sized to match here.
    result_.layout = LayOutDesign(plan_);
    result_.totals.resize(result_.layout.points.size());
  }

  const char* Name() const override { return "design"; }
  std::vector<MixSet> Scenarios() const override {
    std::vector<MixSet> scenarios;
    for (const DesignPoint& point : result_.layout.points) scenarios.push_back(point.mixes);
    return scenarios;
  }
  std::uint32_t FirstSeed() const override { return plan_.firstSeed; }
  int Threads() const override { return plan_.threads; }
  std::optional<std::int64_t> TotalRuns() const override {
    return static_cast<std::int64_t>(plan_.runsPerPoint) * static_cast<std::int64_t>(Points());
  }

  void Add(std::span<const FigureRow> scenarioRows) override {
    const std::size_t seeds = scenarioRows.size() / Points();
    for (std::size_t point = 0; point < Points(); ++point)
      result_.totals[point].Add(scenarioRows.subspan(point * seeds, seeds));
    // The findings are derived from the totals, so each change of these drops them; a report read
    // after this block would otherwise still describe the runs before it.
    findings_.reset();
  }
  bool FoldsScenariosApart() const override { return true; }
  void TakeTotals(std::size_t scenario, const BatchTotals& totals) override {
    result_.totals.at(scenario) = totals;
    // Dropped here as well, since totals folded by a worker do not pass through Add.
    findings_.reset();
  }

  Json Report() const override { return DesignJson(plan_, Findings()); }
  std::string ReportText() const override { return DesignText(plan_, Findings()); }
  bool HasCsv() const override { return true; }
  std::optional<std::string> Csv() const override { return DesignCsv(plan_, Findings()); }
  Json Plot() const override { return DesignPlotJson(DescribeDesignPlot(plan_, Findings())); }
  const char* Drawing() const override { return "design"; }
  std::string RunsText() const override {
    return fmt::format("{} at each of {} point{}", RunsInWords(plan_.runsPerPoint), Points(),
                       Points() == 1 ? "" : "s");
  }

 protected:
  int Seeds() const override { return plan_.runsPerPoint; }

 private:
  std::size_t Points() const { return result_.layout.points.size(); }
  // The effects and the frontier, worked out once the runs are in and kept for the text, the
  // JSON, the CSV and the plot.
  const DesignFindings& Findings() const {
    // Worked out at the first report and reused by the next ones, from const methods, hence the
    // mutable member. The reference holds only until the next Add or TakeTotals, and nothing here
    // guards against use from several threads.
    if (!findings_) findings_ = FindingsOf(plan_, result_);
    return *findings_;
  }

  DesignPlan plan_;
  DesignResult result_;
  mutable std::optional<DesignFindings> findings_;
};

// Plays as many rounds as the planner wants, so it does not build on OneRoundStudy and cannot tell
// its total of runs beforehand.
class PlanStudy : public PageStudy {
 public:
  explicit PlanStudy(const ReplicationRequest& request) : request_(request), planner_(request) {}

  const char* Name() const override { return "plan"; }
  std::vector<MixSet> Scenarios() const override { return {request_.batch.mixes}; }
  std::uint32_t FirstSeed() const override { return request_.batch.firstSeed; }
  int Threads() const override { return request_.batch.threads; }
  std::optional<std::int64_t> TotalRuns() const override { return std::nullopt; }

  // The planner's answer is taken as a total, not as an increment: with 50 runs folded, an answer
  // of 80 has 30 more played.
  std::optional<int> NextSeeds() override { return planner_.NextRuns(); }
  void Add(std::span<const FigureRow> rows) override { planner_.Add(rows); }

  Json Report() const override { return PlanJson(Result(), request_); }
  std::string ReportText() const override { return PlanText(Result(), request_); }
  Json Plot() const override { return PlanPlotJson(Result(), request_.confidence); }
  const char* Drawing() const override { return "aims"; }
  std::string RunsText() const override { return RunsInWords(Result().runs); }
  std::optional<std::string> Unmet(
      const std::function<std::string(std::string_view key)>& spell) const override {
    // A failure is answered first and as it stands, before the planner is asked for a result; only
    // the text of a plan not met has its keys spelled by `spell`.
    if (planner_.Failure()) return *planner_.Failure();
    const std::optional<std::string> notMet = PlanNotMetText(planner_.Result(), request_);
    if (!notMet) return std::nullopt;
    return SpellMentions(*notMet, spell);
  }
  // To be asked before Report, ReportText, Plot and RunsText: all four go through Result(), which
  // throws after a failure.
  bool HasResult() const override { return !planner_.Failure(); }

 private:
  // Thrown here, where the page's exceptions are caught, not in the library built without them.
  ReplicationPlan Result() const {
    if (planner_.Failure()) throw FigureWithoutValues(*planner_.Failure());
    return planner_.Result();
  }

  ReplicationRequest request_;
  ReplicationPlanner planner_;
};

}  // namespace

// keepRows matters to the batch and the comparisons alone; a sweep and a design write their CSV
// from the totals whenever it is asked for.
std::unique_ptr<PageStudy> MakePageStudy(const StudyKind& study, const Arguments& arguments, bool keepRows) {
  if (study.name == "batch")
    return std::make_unique<BatchStudy>(ReadBatchRequest(arguments).Plan(), keepRows);
  if (study.name == "sweep") return std::make_unique<SweepStudy>(ReadSweepRequest(arguments));
  if (study.name == "compare") {
    const CompareRequest request = ReadCompareRequest(arguments);
    // An empty `more` leaves just a and b, which get the paired report. With further Bs every pair
    // is compared: A and three Bs are four scenarios and so six pairs.
    if (!request.more.empty()) return std::make_unique<ScenariosStudy>(request, keepRows);
    return std::make_unique<CompareStudy>(request, keepRows);
  }
  if (study.name == "design") return std::make_unique<DesignStudy>(ReadDesignRequest(arguments));
  if (study.name == "plan") return std::make_unique<PlanStudy>(ReadPlanRequest(arguments));
  // The kinds are told apart by name, so a new one ends here until it has a branch of its own.
  throw InputError("study", fmt::format("is no study the page plays, got {}", study.name));
}
