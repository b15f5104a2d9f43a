#include "request/study_kinds.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "request/batch_request.h"
#include "request/compare_request.h"
#include "request/mixes_reading.h"
#include "request/plan_request.h"
#include "request/sweep_request.h"
#include "study/input_error.h"

namespace {

constexpr StudyKind kStudies[] = {
    {"batch", "Batch", "many runs of the same mixes, summed up figure by figure", BatchParameters, "mixes"},
    {"sweep", "Sweep", "one approach's Straight share varied, runs at each share", SweepParameters, "mixes"},
    {"compare", "Compare", "two scenarios on the same seeds, tested figure by figure", CompareParameters,
     "a"},
    {"plan", "Plan", "how many runs give each named figure a narrow enough interval", PlanParameters,
     "mixes"},
};

// The window's mixes stand in where the editors are beside the form.
constexpr std::string_view kWindowMixesHint = "the editors' mixes";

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
  return form;
}
