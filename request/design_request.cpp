/*
 * Turns the arguments of a design into a checked DesignPlan. Factors come as a map or as
 * SHARE=LEVELS texts; both ways lead through Take, which finds the share with FactorOfName and its
 * levels with ReadLevels. ReadDesignRequest then fills the plan in an order that matters: the
 * number of points bounds the runs, the runs go into reading the seed, and the finished plan is
 * laid out at the end to refuse a design with nothing to play. The pieces work on values passed
 * along and share no changing state.
 */
#include "request/design_request.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "request/mixes_reading.h"
#include "request/seeds_and_threads.h"
#include "request/share_levels_reading.h"
#include "request/value_reading.h"
#include "sim/mix_text.h"
#include "study/figures.h"
#include "study/input_error.h"
#include "study/study_limits.h"

namespace {

// These forms are put into both the refusals and the parameters' help where they apply, so a
// change of syntax has to be made here as well as in the readers.
constexpr const char* kFactorForm = "SHARE=LEVELS, such as W.straight=0:100:10";
constexpr const char* kShareNames = "a share such as W.straight, N.right or E.exit";
constexpr const char* kLevelsForm = "FROM:TO:STEP or rising whole percents from 0 to 100 such as 0,20,50";
constexpr const char* kLimitForm = "FIGURE<=VALUE or FIGURE>=VALUE, such as W_fall_back<=5";

// Splits at the first dot: "W.straight" gives the approach of "W" and the share named "straight".
// Whatever follows that dot must match a share's name exactly, so "W.straight.x" gives nullopt,
// which the caller turns into a refusal.
std::optional<std::pair<Approach, EditedShare>> FactorOfName(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::optional<Approach> approach = ApproachOfLetter(name.substr(0, dot));
  if (!approach) return std::nullopt;
  for (EditedShare share : kEditedShares) {
    if (name.substr(dot + 1) == EditedShareName(share)) return std::pair{*approach, share};
  }
  return std::nullopt;
}

// Levels must rise strictly, which also rules out duplicates: 0,20,20 is refused at the third item
// because 20 <= 20. An unsorted list is refused, not sorted.
std::vector<int> ReadLevelList(const GivenParameter& given, const std::vector<GivenParameter>& items) {
  std::vector<int> levels;
  for (const GivenParameter& item : items) {
    std::int64_t level = 0;
    try {
      level = ReadAnyWhole(item);
    } catch (const InputError& error) {
      if (error.KindOf() == InputError::Kind::Type) throw;  // a level that is no number, named as such
      // Worded on `given` instead of the item, so that the message is about the whole set of
      // levels.
      RefuseValue(given, fmt::format("must be {}", kLevelsForm));
    }
    // The range is checked while the level still has 64 bits, which makes the cast to int below
    // lossless. The test for empty guards back() at the first level.
    if (level < 0 || level > kWholeStreamPercent || (!levels.empty() && level <= levels.back()))
      RefuseValue(given, fmt::format("must be {}", kLevelsForm));
    levels.push_back(static_cast<int>(level));
  }
  // An empty typed list gets here; a text does not, since splitting it yields at least one part,
  // even if that part is empty.
  if (levels.empty()) RefuseValue(given, fmt::format("must be {}", kLevelsForm));
  return levels;
}

std::vector<int> ReadLevels(const GivenParameter& given) {
  const GivenValue& value = given.value;
  if (value.kind == GivenValue::Kind::Text) {
    // A colon anywhere selects the range form, so a text cannot mix ranges and single levels.
    if (value.text.find(':') != std::string::npos) return ReadShareRangeText(given).Shares();
    // Whole percents between commas, each read as the command line reads a number.
    std::vector<GivenValue> parts;
    std::size_t start = 0;
    // For "0,20,50" the commas at 1 and 4 give "0" and "20"; the next search finds none, the rest
    // "50" is taken and the loop breaks. Empty parts are kept, so a stray comma reaches the number
    // reader instead of vanishing.
    for (std::size_t comma = value.text.find(',');; comma = value.text.find(',', start)) {
      parts.push_back(GivenValue::OfText(value.text.substr(start, comma - start)));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    std::vector<GivenParameter> items;
    // Marked as Text even when the request is typed, because these numbers stand inside a text and
    // have to be parsed from it.
    for (const GivenValue& part : parts) items.push_back({given.key, part, Arguments::Syntax::Text});
    return ReadLevelList(given, items);
  }
  if (value.kind == GivenValue::Kind::List && given.syntax == Arguments::Syntax::Typed) {
    std::vector<GivenParameter> items;
    for (const GivenValue& item : value.items) items.push_back(given.Item(item, given.key));
    return ReadLevelList(given, items);
  }
  // A lone number, such as a typed 20, is refused here too: a single level must come as a text or
  // in a list.
  RefuseKind(given, "levels as a text FROM:TO:STEP or as a list of whole percents");
}

// Adds one factor to `factors`. The name is settled and checked for repeats before the levels are
// read, so a factor given twice is reported as such even when its second levels are bad.
void Take(std::vector<DesignFactor>& factors, const GivenParameter& all, const GivenParameter& name,
          const GivenValue& levels) {
  const std::string text = ReadText(name, kShareNames);
  const auto factor = FactorOfName(text);
  if (!factor) RefuseValue(name, fmt::format("must name {}", kShareNames));
  const DesignFactor made{factor->first, factor->second, {}};
  for (const DesignFactor& f : factors) {
    if (f.approach == made.approach && f.share == made.share)
      throw InputError(all.key, fmt::format("names {} twice", made.Name()));
  }
  // Gives the levels a key of their own, such as factors.W.straight, so that a refusal points at
  // the factor concerned.
  const std::string key = fmt::format("{}.{}", all.key, made.Name());
  factors.push_back(made);
  // The factor is already in the list while its levels are read; if that throws, the caller's
  // local list goes with it.
  factors.back().levels = ReadLevels(all.Item(levels, key));
}

// For "W_fall_back<=5" the sign is found at 11 and "=" at 12; the figure is the text before 11,
// the number the text from 13, and the result holds the figure's index, true for "<=" and 5.
DesignLimit ReadLimit(const GivenParameter& given) {
  const std::string text = ReadText(given, kLimitForm);
  const std::size_t at = text.find_first_of("<>");
  // The length is tested before text[at + 1] is looked at, so a text ending in "<" is refused
  // without reading past its end.
  if (at == std::string::npos || at + 1 >= text.size() || text[at + 1] != '=')
    RefuseValue(given, fmt::format("must be {}", kLimitForm));
  const std::optional<int> figure = FigureIndex(text.substr(0, at));
  if (!figure)
    RefuseValue(given, fmt::format("must be {}, FIGURE a figure's name such as W_capacity", kLimitForm));
  std::string number = text.substr(at + 2);
  // The minus is taken off before reading and put back on the result: "-5" is read as 5 and
  // returned as -5.
  const bool negative = number.starts_with('-');
  if (negative) number.erase(0, 1);
  const GivenValue value = GivenValue::OfText(number);
  double limit = 0;
  try {
    // The bounds are the largest finite doubles either way, so they narrow no finite limit.
    limit = ReadReal({given.key, value, Arguments::Syntax::Text}, -std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::max());
  } catch (const InputError&) {
    // Whatever ReadReal found wrong is reworded for the whole limit, since the number alone is not
    // what the user gave.
    RefuseValue(given, fmt::format("must be {}, VALUE a number", kLimitForm));
  }
  return {*figure, text[at] == '<', negative ? -limit : limit};
}

}  // namespace

std::vector<DesignFactor> ReadDesignFactors(const GivenParameter& given) {
  std::vector<DesignFactor> factors;
  if (given.value.kind == GivenValue::Kind::Map) {
    // The entries' order is kept and has a meaning: a frontier takes its levels from the first
    // factor and searches along the second.
    for (const auto& [name, levels] : given.value.entries)
      Take(factors, given, given.Item(name, given.key), levels);
  } else {
    // SHARE=LEVELS texts belong to the text syntax; a typed caller has to give a map.
    if (given.syntax != Arguments::Syntax::Text)
      RefuseKind(given, "a map of shares to levels, such as W.straight to 0:100:10");
    for (const GivenParameter& item : ReadItems(given, fmt::format("factors {}", kFactorForm))) {
      const std::string text = ReadText(item, kFactorForm);
      // The first "=" divides the item: "W.straight=0:100:10" becomes the name "W.straight" and
      // the levels "0:100:10".
      const std::size_t equals = text.find('=');
      if (equals == std::string::npos) RefuseValue(item, fmt::format("must be {}", kFactorForm));
      const GivenValue name = GivenValue::OfText(text.substr(0, equals));
      const GivenValue levels = GivenValue::OfText(text.substr(equals + 1));
      Take(factors, given, item.Item(name, given.key), levels);
    }
  }
  if (factors.empty()) RefuseValue(given, fmt::format("must name at least one factor, {}", kFactorForm));
  return factors;
}

const Parameters& DesignParameters() {
  // This list decides which keys ReadDesignRequest accepts, through RefuseUnknownKeys, and is also
  // what RequireGiven checks the arguments against.
  static const Parameters parameters{
      {"factors",
       fmt::format("A share varied and its levels, SHARE=LEVELS: SHARE one of W.straight, W.right, W.exit, "
                   "S.straight, ..., N.exit; LEVELS {}",
                   kLevelsForm),
       ""},
      {"runs", fmt::format("Runs at each point, at most {} over all points", kMostRuns),
       fmt::format("{}, or fewer where the points are many", kDefaultRunsPerPoint)},
      FirstSeedParameter("Seed of the first run at each point; every point plays the same seeds"),
      {"lhs",
       fmt::format(
           "Play a Latin hypercube of this many points, 2 to {}, over the factors' ranges FROM to TO, "
           "drawn from the seed, instead of the grid of every combination",
           kMostRuns),
       "the grid"},
      {"limit",
       fmt::format("{}: the frontier, for each level of the first factor the furthest level of the second "
                   "whose mean keeps within it at 95% confidence (a grid of one or two factors)",
                   kLimitForm),
       "no frontier"},
      MixesParameter("mixes",
                     "The mixes the factors start from, STRAIGHT/RIGHT/EXIT in whole percent; an approach "
                     "whose Straight share is a factor follows it instead"),
      ThreadsParameter()};
  return parameters;
}

DesignPlan ReadDesignRequest(const Arguments& arguments) {
  RefuseUnknownKeys(arguments, DesignParameters(), "design");
  RequireGiven(arguments, DesignParameters());
  DesignPlan plan;
  const GivenParameter factors = ParameterOf(arguments, "factors");
  plan.factors = ReadDesignFactors(factors);
  const MixesReading mixes = ReadMixes(ParameterOf(arguments, "mixes"));
  for (const DesignFactor& factor : plan.factors) {
    const bool named =
        std::find(mixes.named.begin(), mixes.named.end(), factor.approach) != mixes.named.end();
    // Only a Straight factor clashes with a mix given for the same approach. With W.right as the
    // factor, a mix for W is accepted as its start; with W.straight it is refused under the key
    // mixes.W.
    if (named && factor.share == EditedShare::Straight) {
      throw InputError(fmt::format("mixes.{}", ApproachLetter(factor.approach)),
                       fmt::format("must leave out {}, whose Straight share is a factor: its mix follows {}",
                                   ApproachLetter(factor.approach), MentionOf("factors")));
    }
  }
  plan.givenMixes = mixes.mixes;
  // Must be set before DesignCombinations, which works from the plan as filled so far.
  if (const GivenParameter lhs = ParameterOf(arguments, "lhs"); lhs.Given())
    plan.latinPoints = static_cast<int>(ReadWhole(lhs, 2, kMostRuns));
  const std::int64_t combinations = DesignCombinations(plan);
  // Compared in 64 bits before the count is narrowed to int. A point needs at least one run, so
  // more points than kMostRuns could not all be played.
  if (combinations > kMostRuns) {
    throw InputError(factors.key,
                     fmt::format("make more than {} combinations, and a design plays at most {} runs "
                                 "in all, one a point at the least",
                                 kMostRuns, kMostRuns));
  }
  const int points = static_cast<int>(combinations);
  const GivenParameter runs = ParameterOf(arguments, "runs");
  if (!runs.Given()) {
    // The default gives way silently, from 100 down to what the points allow, whereas runs asked
    // for by the user are refused when too many.
    plan.runsPerPoint = std::min(kDefaultRunsPerPoint, MostRunsPerShare(points));
  } else if (const std::int64_t asked = ReadWhole(runs, 1, kMostRuns); asked > MostRunsPerShare(points)) {
    RefuseValue(runs, fmt::format("must be at most {} for {} points, {} runs in all",
                                  MostRunsPerShare(points), points, kMostRuns));
  } else {
    plan.runsPerPoint = static_cast<int>(asked);
  }
  if (const GivenParameter limit = ParameterOf(arguments, "limit"); limit.Given()) {
    plan.limit = ReadLimit(limit);
    // The limit is read first, so a malformed one is reported as such before its fit with the
    // design is judged.
    if (plan.latinPoints) {
      RefuseValue(limit, fmt::format("must go with the grid, whose levels a frontier walks, not with {}",
                                     MentionOf("lhs")));
    }
    if (plan.factors.size() > 2) {
      RefuseValue(limit, fmt::format("must go with one or two factors, whose levels a frontier walks; "
                                     "the design has {}",
                                     plan.factors.size()));
    }
  }
  plan.threads = ReadThreads(ParameterOf(arguments, "threads"));
  // The points play the same seeds, so the runs of one point are passed here, not those of the
  // whole design.
  plan.firstSeed = ReadFirstSeed(ParameterOf(arguments, "seed"), plan.runsPerPoint);
  // Comes last because the layout needs the whole plan, seed included. Factors have at least one
  // level and a hypercube at least 2 points, so if no point is left some were skipped, and front()
  // has a reason to show.
  if (const DesignLayout layout = LayOutDesign(plan); layout.points.empty()) {
    RefuseValue(factors, fmt::format("must leave a point the editor can make, but every one is skipped, "
                                     "the first as {}",
                                     layout.skipped.front().reason));
  }
  return plan;
}
