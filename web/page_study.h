#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "request/given_value.h"
#include "request/parameter.h"
#include "request/study_kinds.h"
#include "sim/movement_mix.h"
#include "study/batch.h"
#include "study/figures.h"

// A study the page plays: its workers play rounds of consecutive seeds, each seed once with
// every scenario (mix set) of the study, and the module folds their rows in seed order. A
// batch has one scenario and one round, a sweep a scenario per share, a comparison A and each
// B, a design a scenario per point; a replication plan plays rounds until its rule is
// satisfied. What the study then says is `vok-sim <study> --json`'s object and its text, byte
// for byte.
class PageStudy {
 public:
  virtual ~PageStudy() = default;

  virtual const char* Name() const = 0;
  virtual std::vector<MixSet> Scenarios() const = 0;
  virtual std::uint32_t FirstSeed() const = 0;
  virtual int Threads() const = 0;
  // The runs of every scenario together, where they are known before the study plays.
  virtual std::optional<std::int64_t> TotalRuns() const = 0;

  // How many seeds the study wants played in all, after those folded so far; none once it
  // has what it needs.
  virtual std::optional<int> NextSeeds() = 0;
  // Rows of consecutive seeds from the first not yet folded: every scenario's rows for those
  // seeds, scenario after scenario.
  virtual void Add(std::span<const FigureRow> scenarioRows) = 0;
  // Whether it folds each scenario's runs apart, in seed order, into totals of its own (a
  // sweep's points, a design's), in one round: then a worker may fold a scenario's runs as
  // Add would and hand over its totals, which TakeTotals takes as they are, in any order.
  virtual bool FoldsScenariosApart() const { return false; }
  virtual void TakeTotals(std::size_t /*scenario*/, const BatchTotals& /*totals*/) {}

  virtual nlohmann::ordered_json Report() const = 0;
  virtual std::string ReportText() const = 0;
  // The CSV `vok-sim <study> --csv` writes, where it writes one.
  virtual std::optional<std::string> Csv() const { return std::nullopt; }
  // Whether it has one, without writing it out (a batch's may be many megabytes).
  virtual bool HasCsv() const { return false; }
  // How the page draws the study: "histograms" (of Histograms()), or what Plot() describes:
  // "bands" (a sweep's), "differences" (a comparison's), "pairs" (a comparison of several Bs'),
  // "design" (a design's), "aims" (a plan's).
  virtual const char* Drawing() const = 0;
  // The runs it played, in words: the page says "done: <these> in 1.2 s".
  virtual std::string RunsText() const = 0;
  // What the study's plot draws (web/study_plot_json.h); a batch's is its histograms.
  virtual nlohmann::ordered_json Plot() const { return nullptr; }
  // The batch's histograms (study/histogram_json.h), for the studies that count them.
  virtual nlohmann::ordered_json Histograms() const { return nullptr; }
  // Why a plan is not met, its mentions of keys spelled by `spell`; none for a study that is.
  virtual std::optional<std::string> Unmet(const std::function<std::string(std::string_view key)>&) const {
    return std::nullopt;
  }
  // False for a plan stopped without a result (its Unmet() says why): Report() would throw.
  virtual bool HasResult() const { return true; }
};

// That study (one of request/study_kinds.h's) with what `arguments` ask; InputError naming
// `study` for a kind the page does not play. `keepRows`: a batch also counts histograms, and a
// batch or a comparison writes its CSV as it goes.
std::unique_ptr<PageStudy> MakePageStudy(const StudyKind& study, const Arguments& arguments, bool keepRows);
