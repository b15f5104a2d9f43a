/*
 * Words a finished replication plan as a text table, as JSON and as the sentence for a plan that
 * ran out of runs. The plan supplies the runs and summaries, the request the confidence, seed and
 * mixes, so both must belong to the same planning. Figure names and decimals are looked up in
 * Figures() by each planned figure's index.
 */
#include "study/plan_report.h"

#include <fmt/format.h>

#include <cmath>

#include "sim/mix_text.h"
#include "study/batch_report.h"
#include "study/input_error.h"

namespace {

using Json = nlohmann::ordered_json;

// The plan's runs took consecutive seeds from the first, so a run count, that seed and the mixes
// are enough to name them all.
std::string BatchCommandLine(const ReplicationPlan& plan, const BatchPlan& batch) {
  std::string line = fmt::format("vok-sim batch --runs {} --seed {}", plan.runs, batch.firstSeed);
  for (Approach a : kApproaches) line += fmt::format(" --mix {}", ApproachMixText(a, batch.mixes[a]));
  return line;
}

}  // namespace

std::string PlanText(const ReplicationPlan& plan, const ReplicationRequest& request) {
  const std::string percent = PercentText(request.confidence);
  // The last seed is the first plus runs - 1, as both ends count: 10 runs from seed 5 are seeds 5
  // to 14.
  std::string text = fmt::format(
      "{} runs {} every figure a {}% confidence interval of the mean no wider than its target\n"
      "seeds {} to {}, mixes {}\n\n",
      plan.runs, plan.met ? "give" : "do not give", percent, request.batch.firstSeed,
      request.batch.firstSeed + static_cast<std::uint32_t>(plan.runs - 1), MixesText(request.batch.mixes));
  text += fmt::format("{:<16}{:>10}{:>10}{:>12}{:>10}   {}% confidence interval of the mean\n", "figure",
                      "mean", "sd", "half-width", "target", percent);
  for (const PlannedFigure& f : plan.figures) {
    const Figure& figure = Figures()[static_cast<std::size_t>(f.figure)];
    // One decimal more than the figure's own, in every column, so that half-width and target can
    // be told apart when they are close.
    const int decimals = figure.decimals + 1;
    const Summary& s = f.summary;
    // "(wider)" follows Met(), so it also marks a figure that has no half-width at all.
    text += fmt::format("{:<16}{:>10}{:>10}{:>12}{:>10}   {} to {}{}\n", figure.name, Fixed(s.mean, decimals),
                        Fixed(s.standardDeviation, decimals), Fixed(s.halfWidth, decimals),
                        Fixed(f.target, decimals), Fixed(s.confidenceLow, decimals),
                        Fixed(s.confidenceHigh, decimals), f.Met() ? "" : "   (wider)");
  }
  text += fmt::format("\nthe same runs again: {}\n", BatchCommandLine(plan, request.batch));
  return text;
}

// The figures are keyed by name in the order planned; one planned twice has two rows in the text
// but a single entry here.
Json PlanJson(const ReplicationPlan& plan, const ReplicationRequest& request) {
  Json figures = Json::object();
  for (const PlannedFigure& f : plan.figures) {
    const Summary& s = f.summary;
    figures[Figures()[static_cast<std::size_t>(f.figure)].name] = {
        {"mean", JsonNumber(s.mean)},
        {"sd", JsonNumber(s.standardDeviation)},
        {"half_width", JsonNumber(s.halfWidth)},
        {"ci", {JsonNumber(s.confidenceLow), JsonNumber(s.confidenceHigh)}},
        {"target", f.target}};
  }
  return {{"runs", plan.runs},
          {"first_seed", request.batch.firstSeed},
          {"confidence", request.confidence},
          {"figures", figures}};
}

std::optional<std::string> PlanNotMetText(const ReplicationPlan& plan, const ReplicationRequest& request) {
  if (plan.met) return std::nullopt;
  return fmt::format("{} {} reached before every interval was narrow enough", MentionOf("max_runs"),
                     request.mostRuns);
}
