/*
 * Works out a design's findings from its played result and writes them in three forms: JSON, CSV
 * and plain text. FindingsOf comes first, adding the effects and, where the plan has a limit, the
 * frontier; the three writers then only read the plan and those findings. Throughout, a point's
 * levels follow the order of the plan's factors and its totals are found by its index in the
 * layout, so the plan must be the one the result was played from.
 */
#include "study/design_report.h"

#include <fmt/format.h>

#include "study/batch_report.h"

namespace {

using Json = nlohmann::ordered_json;

// The last seed is included in the range: first seed 5 and 10 runs give 14. It needs at least one
// run per point.
std::uint32_t LastSeed(const DesignPlan& plan) {
  return plan.firstSeed + static_cast<std::uint32_t>(plan.runsPerPoint - 1);
}

// Pairs levels with factors by position, so there must be a level for each factor. Being keyed by
// name, the levels can be read without knowing the factors' order.
Json LevelsJson(const DesignPlan& plan, const std::vector<int>& levels) {
  Json json = Json::object();
  for (std::size_t f = 0; f < plan.factors.size(); ++f) AddMember(json, plan.factors[f].Name(), levels[f]);
  return json;
}

// Each approach's letter maps to a bare array of Straight, Right and Exit. The shares carry no
// names, so their order is part of the format.
Json MixSharesJson(const MixSet& mixes) {
  Json json = Json::object();
  for (Approach a : kApproaches) {
    Json shares = Json::array();
    for (int share : {mixes[a].Straight, mixes[a].Right, mixes[a].Exit}) shares.push_back(share);
    AddMember(json, std::string(1, ApproachLetter(a)), std::move(shares));
  }
  return json;
}

// Gives an array of two even when both ends are missing, so readers can index it without a test.
Json Interval(const std::optional<double>& low, const std::optional<double>& high) {
  return {JsonNumber(low), JsonNumber(high)};
}

// Keeps the effects in their ranked order and names each factor, so position means strength here
// and not the plan's order. The EffectsJson in design_plot.cpp has another shape; the unnamed
// namespaces keep the two apart.
Json EffectsJson(const DesignPlan& plan, const std::vector<FigureEffects>& effects) {
  Json figures = Json::object();
  for (const FigureEffects& figure : effects) {
    Json ranked = Json::array();
    for (const FactorEffect& e : figure.ranked) {
      ranked.push_back({{"factor", plan.factors[static_cast<std::size_t>(e.factor)].Name()},
                        {"src", JsonNumber(e.src)},
                        {"src_ci95", Interval(e.srcLow, e.srcHigh)},
                        {"over_range", JsonNumber(e.overRange)},
                        {"over_range_ci95", Interval(e.overRangeLow, e.overRangeHigh)}});
    }
    figures[Figures()[static_cast<std::size_t>(figure.figure)].name] = {
        {"points", figure.points}, {"r_squared", JsonNumber(figure.rSquared)}, {"ranked", ranked}};
  }
  return {{"method", kEffectsMethod}, {"confidence", 0.95}, {"figures", figures}};
}

// Writes one row for each level of the along factor, or a row with a null "along" where there is
// none. A null "furthest" means that not even the first level is within the limit.
Json FrontierJson(const DesignPlan& plan, const DesignFrontier& frontier) {
  Json rows = Json::array();
  for (const FrontierRow& row : frontier.rows) {
    rows.push_back({{"along", row.along ? Json(*row.along) : Json()},
                    {"furthest", row.furthest ? Json(*row.furthest) : Json()},
                    {"undecided", row.undecided},
                    {"beyond", row.beyond},
                    {"skipped", row.skipped}});
  }
  const DesignLimit& limit = frontier.limit;
  return {{"limit", limit.Text()},
          {"figure", Figures()[static_cast<std::size_t>(limit.figure)].name},
          {"relation", limit.atMost ? "<=" : ">="},
          {"value", limit.value},
          {"confidence", 0.95},
          {"along", frontier.alongFactor ? Json(plan.factors[0].Name()) : Json()},
          {"across", plan.factors[static_cast<std::size_t>(frontier.acrossFactor)].Name()},
          {"rows", rows}};
}

// Takes any number of factors and reads like "W.straight 40, W.right 20", unlike the two-level
// function of the same name for the plots.
std::string LevelsText(const DesignPlan& plan, const std::vector<int>& levels) {
  std::vector<std::string> parts;
  for (std::size_t f = 0; f < plan.factors.size(); ++f)
    parts.push_back(fmt::format("{} {}", plan.factors[f].Name(), levels[f]));
  return fmt::format("{}", fmt::join(parts, ", "));
}

std::string LevelList(const std::vector<int>& levels) {
  return levels.empty() ? "none" : fmt::format("{}", fmt::join(levels, ", "));
}

}  // namespace

// Takes the result by value and moves it into the findings first. From then on only
// findings.result may be read, which is why both the effects and the frontier are worked out from
// it and not from the parameter.
DesignFindings FindingsOf(const DesignPlan& plan, DesignResult result) {
  DesignFindings findings{std::move(result), {}, std::nullopt};
  findings.effects = DesignEffects(plan, findings.result);
  if (plan.limit) findings.frontier = FindFrontier(plan, findings.result);
  return findings;
}

Json DesignJson(const DesignPlan& plan, const DesignFindings& findings) {
  Json factors = Json::array();
  for (const DesignFactor& factor : plan.factors)
    factors.push_back({{"name", factor.Name()}, {"levels", factor.levels}});
  Json points = Json::array();
  const DesignResult& result = findings.result;
  // Reaches the array inside the Json to reserve room for all points at once; this works only
  // because points was created as an array.
  points.get_ref<Json::array_t&>().reserve(result.layout.points.size());
  for (std::size_t p = 0; p < result.layout.points.size(); ++p) {
    const DesignPoint& point = result.layout.points[p];
    // A batch's own summary, so that a point's figures are the batch's of its mixes and seeds.
    Json batch = BatchSummaryJson(result.totals[p], plan.firstSeed, point.mixes);
    Json json = Json::object();
    AddMember(json, "levels", LevelsJson(plan, point.levels));
    AddMember(json, "mixes", MixSharesJson(point.mixes));
    // The batch summary is a temporary of this point, so its figures can be moved out rather than
    // copied; its other members are dropped.
    AddMember(json, "runs", batch["runs"]);
    AddMember(json, "figures", std::move(batch["figures"]));
    points.push_back(std::move(json));
  }
  Json skipped = Json::array();
  for (const SkippedPoint& s : result.layout.skipped)
    skipped.push_back({{"levels", LevelsJson(plan, s.levels)}, {"reason", s.reason}});
  // "lhs" is the hypercube's number of points, and null for a grid; "frontier" is null without a
  // limit. Both keys are always present.
  return {{"factors", factors},
          {"design", plan.latinPoints ? "latin hypercube" : "grid"},
          {"lhs", plan.latinPoints ? Json(*plan.latinPoints) : Json()},
          {"runs", plan.runsPerPoint},
          {"first_seed", plan.firstSeed},
          {"last_seed", LastSeed(plan)},
          {"points", points},
          {"skipped", skipped},
          {"effects", EffectsJson(plan, findings.effects)},
          {"frontier", findings.frontier ? FrontierJson(plan, *findings.frontier) : Json()}};
}

// The header and the rows are built by separate loops that must list the same columns in the same
// order: the factors, the approaches' shares, the runs, then three columns per figure.
std::string DesignCsv(const DesignPlan& plan, const DesignFindings& findings) {
  std::string csv;
  // Columns before "runs" end in a comma and those after it begin with one, so no line has a stray
  // comma at its end. The rows follow the same pattern.
  for (const DesignFactor& factor : plan.factors) csv += factor.Name() + ",";
  for (Approach a : kApproaches) {
    for (EditedShare share : kEditedShares)
      csv += fmt::format("{}_{}_share,", ApproachLetter(a), EditedShareName(share));
  }
  csv += "runs";
  for (const Figure& figure : Figures())
    csv += fmt::format(",{0}_mean,{0}_ci95_low,{0}_ci95_high", figure.name);
  csv += "\n";
  const DesignResult& result = findings.result;
  for (std::size_t p = 0; p < result.layout.points.size(); ++p) {
    const DesignPoint& point = result.layout.points[p];
    for (int level : point.levels) csv += fmt::format("{},", level);
    // The shares are written as Straight, Right, Exit, whereas the header takes them from
    // kEditedShares; the two orders have to match, or values land under the wrong names.
    for (Approach a : kApproaches) {
      const MovementMix& m = point.mixes[a];
      csv += fmt::format("{},{},{},", m.Straight, m.Right, m.Exit);
    }
    csv += fmt::format("{}", result.totals[p].runs);
    for (const RunningSummary& values : result.totals[p].figures) {
      const Summary s = Summarize(values);
      // A missing value leaves its cell empty but keeps the commas, so later columns stay in
      // place. Without a precision, fmt writes the shortest digits that read back as the same
      // double, so nothing is rounded away.
      const auto cell = [](const std::optional<double>& v) { return v ? fmt::format("{}", *v) : ""; };
      csv += fmt::format(",{},{},{}", cell(s.mean), cell(s.confidenceLow), cell(s.confidenceHigh));
    }
    csv += "\n";
  }
  return csv;
}

// The short form for a terminal: skipped points and the strongest effects get a line or part of
// one, while the points' own figures are left to the JSON and CSV.
std::string DesignText(const DesignPlan& plan, const DesignFindings& findings) {
  const DesignResult& result = findings.result;
  std::vector<std::string> names;
  for (const DesignFactor& factor : plan.factors) names.push_back(factor.Name());
  std::string text = fmt::format(
      "design over {}: {} of {} points played ({} skipped), {} runs a point, seeds {} to {}, given mixes "
      "{}\n",
      fmt::join(names, ", "),
      plan.latinPoints ? fmt::format("a Latin hypercube, {}", result.layout.points.size())
                       : fmt::format("the grid, {}", result.layout.points.size()),
      result.layout.points.size() + result.layout.skipped.size(), result.layout.skipped.size(),
      plan.runsPerPoint, plan.firstSeed, LastSeed(plan), MixesText(plan.givenMixes));
  for (const SkippedPoint& s : result.layout.skipped)
    text += fmt::format("  skipped {}: {}\n", LevelsText(plan, s.levels), s.reason);
  text += fmt::format("\neffects: {}; the three strongest of each figure\n", kEffectsMethod);
  for (const FigureEffects& figure : findings.effects) {
    std::vector<std::string> strongest;
    for (const FactorEffect& e : figure.ranked) {
      // Stops at three effects or at the first without a coefficient, whichever comes sooner. It
      // relies on the ranking to put the strongest first; anything after an effect without a value
      // is not looked at.
      if (strongest.size() == 3 || !e.src) break;
      strongest.push_back(fmt::format("{} {:+.2f} [{:+.2f}, {:+.2f}]",
                                      plan.factors[static_cast<std::size_t>(e.factor)].Name(), *e.src,
                                      *e.srcLow, *e.srcHigh));
    }
    // The name is padded to 16 characters and R2 to 5, so the columns line up for names up to that
    // length. A figure with no effect to show gets "-".
    text += fmt::format("  {:<16} R2 {:>5}   {}\n", Figures()[static_cast<std::size_t>(figure.figure)].name,
                        Fixed(figure.rSquared, 2),
                        strongest.empty() ? "-" : fmt::format("{}", fmt::join(strongest, "; ")));
  }
  if (findings.frontier) {
    const DesignFrontier& frontier = *findings.frontier;
    const std::string across = plan.factors[static_cast<std::size_t>(frontier.acrossFactor)].Name();
    text += fmt::format("\nfrontier of {} at 95% confidence: the furthest {} within it\n",
                        frontier.limit.Text(), across);
    for (const FrontierRow& row : frontier.rows) {
      // With no along factor there is a single row and nothing to name it by, so the line starts
      // directly with the furthest level.
      const std::string where = row.along ? fmt::format("{} {}: ", plan.factors[0].Name(), *row.along) : "";
      text += fmt::format("  {}{}; undecided at {}\n", where,
                          row.furthest ? fmt::format("up to {}", *row.furthest) : "not even the first level",
                          LevelList(row.undecided));
    }
  }
  return text;
}
