#include "request/study_kinds.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "request/batch_request.h"
#include "request/compare_request.h"
#include "request/design_request.h"
#include "request/mixes_reading.h"
#include "request/plan_request.h"
#include "request/sweep_request.h"
#include "sim/mix_text.h"
#include "study/input_error.h"

namespace {

constexpr StudyKind kStudies[] = {
    {"batch", "Batch", "many runs of the same mixes, summed up figure by figure", BatchParameters, "mixes",
     "", ""},
    {"sweep", "Sweep", "one approach's Straight share varied, runs at each share", SweepParameters, "mixes",
     "", ""},
    {"compare", "Compare", "scenarios on the same seeds, tested figure by figure", CompareParameters, "a", "",
     "b"},
    {"design", "Design",
     "several shares varied together on a grid or a Latin hypercube, each share's effect ranked",
     DesignParameters, "mixes", "factors", ""},
    {"plan", "Plan", "how many runs give each named figure a narrow enough interval", PlanParameters, "mixes",
     "", ""},
};

// The window's mixes stand in where the editors are beside the form.
constexpr std::string_view kWindowMixesHint = "the editors' mixes";

// A design's window mixes: every approach's but those whose Straight share is a factor, which
// follow it. Found by the design's own reading, which names such an approach's mix given
// (`mixes.W`): each named is left out and the rest read again. Options it refuses otherwise
// leave the mixes as they are, and the study's reading says what is wrong.
std::vector<std::pair<Approach, MovementMix>> DesignWindowMixes(const Arguments& arguments,
                                                                const MixSet& window) {
  std::vector<std::pair<Approach, MovementMix>> mixes;
  for (Approach a : kApproaches) mixes.emplace_back(a, window[a]);
  for (std::size_t tries = 0; tries <= kApproaches.size(); ++tries) {
    Arguments asked = arguments;
    std::vector<std::pair<GivenValue, GivenValue>> entries;
    for (const auto& [a, mix] : mixes)
      entries.emplace_back(GivenValue::OfText(std::string(1, ApproachLetter(a))),
                           GivenValue::OfText(MixText(mix)));
    asked.Set("mixes", GivenValue::OfMap(std::move(entries), "", "map"));
    try {
      ReadDesignRequest(asked);
      return mixes;
    } catch (const InputError& error) {
      const auto named = std::find_if(mixes.begin(), mixes.end(), [&error](const auto& entry) {
        return error.Parameter() == fmt::format("mixes.{}", ApproachLetter(entry.first));
      });
      if (named == mixes.end()) return mixes;
      mixes.erase(named);
    }
  }
  return mixes;
}

}  // namespace

std::span<const StudyKind> StudyKinds() { return kStudies; }

const StudyKind& StudyNamed(const GivenParameter& given) {
  const std::string name = ReadText(given, "the name of a study");
  const auto* found = std::find_if(std::begin(kStudies), std::end(kStudies),
                                   [&name](const StudyKind& study) { return study.name == name; });
  if (found != std::end(kStudies)) return *found;
  std::vector<std::string_view> names;
  for (const StudyKind& study : kStudies) names.push_back(study.name);
  const std::string last(names.back());
  names.pop_back();
  RefuseValue(given, fmt::format("must be {} or {}", fmt::join(names, ", "), last));
}

std::vector<std::pair<Approach, MovementMix>> WindowMixesFor(const StudyKind& study,
                                                             const Arguments& arguments,
                                                             const MixSet& window) {
  std::vector<std::pair<Approach, MovementMix>> mixes;
  if (arguments.Of(std::string(study.windowMixesKey)).Given()) return mixes;
  if (study.name == "design") return DesignWindowMixes(arguments, window);
  std::optional<Approach> varied;
  if (study.name == "sweep" && arguments.Of("approach").Given()) {
    try {
      varied = ReadApproach(ParameterOf(arguments, "approach"));
    } catch (const InputError&) {
      varied.reset();  // the sweep's own reading says what is wrong with it
    }
  }
  for (Approach a : kApproaches) {
    if (a != varied) mixes.emplace_back(a, window[a]);
  }
  return mixes;
}

ParameterForm FormOf(const Parameter& parameter, const StudyKind& study,
                     const std::function<std::string(std::string_view key)>& spell) {
  ParameterForm form;
  form.label = parameter.key;
  std::replace(form.label.begin(), form.label.end(), '_', ' ');
  form.required = parameter.byDefault.empty();
  const std::string meaning = SpellMentions(parameter.meaning, spell);
  if (parameter.key == study.windowMixesKey) {
    form.hint = kWindowMixesHint;
    form.tip = fmt::format("{} (left empty: {})", meaning, kWindowMixesHint);
  } else if (form.required) {
    form.tip = fmt::format("{} ({})", meaning, kRequiredMeaning);
  } else {
    // The default's first words: "drawn at random" of "drawn at random, and given with the result".
    const std::size_t cut = parameter.byDefault.find_first_of(",;(");
    form.hint = parameter.byDefault.substr(0, cut);
    while (!form.hint.empty() && form.hint.back() == ' ') form.hint.pop_back();
    form.tip = fmt::format("{} (left empty: {})", meaning, parameter.byDefault);
  }
  if (study.WholeLines(parameter.key)) form.tip += fmt::format("; {}", kWholeLinesMeaning);
  return form;
}
