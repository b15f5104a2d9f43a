/*
 * Builds the JSON from the same constants and parameter tables that the C++ requests use, so a
 * change in a table shows here without an edit. VocabularyJson joins the sections: ParametersJson
 * lists a request's table as it stands, while StudiesJson passes each study's table through FormOf
 * to get what a form shows. The caller's spelling of keys reaches the studies alone; the requests
 * keep the plain keys. The JSON type is the ordered one, so members come out in the order written
 * here.
 */
#include "request/vocabulary_json.h"

#include "geometry/approach.h"
#include "platform/drawing_surface.h"
#include "platform/window_port.h"
#include "request/batch_request.h"
#include "request/compare_request.h"
#include "request/design_request.h"
#include "request/plan_request.h"
#include "request/run_request.h"
#include "request/study_file.h"
#include "request/study_kinds.h"
#include "request/summary_request.h"
#include "request/sweep_request.h"
#include "request/window_request.h"
#include "sim/frame_progress.h"
#include "sim/movement_mix.h"
#include "sim/random_source.h"
#include "study/input_error.h"

namespace {

using Json = nlohmann::ordered_json;

Json ParametersJson(const Parameters& parameters) {
  Json list = Json::array();
  for (const Parameter& parameter : parameters) {
    // Mentions in a meaning are spelled as the bare key, whatever the caller's spelling. An empty
    // default becomes null rather than "", which is how a reader tells that the parameter must be
    // given.
    list.push_back(
        {{"key", parameter.key},
         {"meaning", SpellMentions(parameter.meaning, [](std::string_view key) { return std::string(key); })},
         {"default", parameter.byDefault.empty() ? Json() : Json(parameter.byDefault)}});
  }
  return list;
}

Json StudiesJson(const std::function<std::string(std::string_view key)>& spell) {
  Json studies = Json::array();
  for (const StudyKind& study : StudyKinds()) {
    Json fields = Json::array();
    for (const Parameter& parameter : study.parameters()) {
      const ParameterForm form = FormOf(parameter, study, spell);
      // "key" is the parameter's own key and "name" the same key as the front end spells it; the
      // two are equal under the default spelling.
      fields.push_back({{"key", parameter.key},
                        {"name", spell(parameter.key)},
                        {"label", form.label},
                        {"hint", form.hint},
                        {"tip", form.tip},
                        {"required", form.required},
                        // a form takes its items one a line, each line whole; it keeps its commas
                        {"lines", study.TakesLines(parameter.key)},
                        {"whole_lines", study.WholeLines(parameter.key)},
                        {"commas", study.HoldsCommas(parameter.key)}});
    }
    // "window_mixes" is spelled too, so it is to be matched with a field's "name", not its "key".
    studies.push_back({{"name", study.name},
                       {"title", study.title},
                       {"about", study.about},
                       {"window_mixes", spell(study.windowMixesKey)},
                       {"fields", std::move(fields)}});
  }
  return studies;
}

Json ApproachesJson() {
  Json approaches = Json::array();
  // The letter is made a string because the JSON library would store a bare char as a number.
  for (Approach a : kApproaches)
    approaches.push_back({{"letter", std::string(1, ApproachLetter(a))}, {"caption", ApproachCaption(a)}});
  return approaches;
}

}  // namespace

nlohmann::ordered_json VocabularyJson(const std::function<std::string(std::string_view key)>& spell) {
  // The JSON library makes a braced list an object when every element is a pair starting with a
  // text, and an array otherwise; an element of another shape would turn the whole object into an
  // array.
  const Json limits{{"frames", kFrameCount},
                    {"last_seed", kLastSeed},
                    {"most_runs", kMostRuns},
                    {"most_threads", kMostThreads},
                    {"speed", {{"max", kSpeedBarMax}, {"min", kSpeedBarMin}, {"start", kSpeedBarStart}}},
                    {"picture", {{"width", DrawingSurface::kWidth}, {"height", DrawingSurface::kHeight}}}};
  // The requests are listed by hand, so a new one needs its own entry here, while a new study
  // comes in through StudyKinds. The first three share RunParameters, told apart by what is asked
  // of the run.
  const Json requests{{"run", ParametersJson(RunParameters(RunAsked::Figures))},
                      {"picture", ParametersJson(RunParameters(RunAsked::Picture))},
                      {"frames", ParametersJson(RunParameters(RunAsked::Frames))},
                      {"batch", ParametersJson(BatchParameters())},
                      {"sweep", ParametersJson(SweepParameters())},
                      {"compare", ParametersJson(CompareParameters())},
                      {"design", ParametersJson(DesignParameters())},
                      {"plan", ParametersJson(PlanParameters())},
                      {"summarize", ParametersJson(SummaryParameters())},
                      {"window", ParametersJson(WindowParameters())}};
  // Three bare numbers make an array, so a reader depends on their order: Straight, Right, Exit.
  const Json defaults{{"mix", {kDefaultMix.Straight, kDefaultMix.Right, kDefaultMix.Exit}}};
  return {{"limits", limits},
          {"approaches", ApproachesJson()},
          {"defaults", defaults},
          {"requests", requests},
          {"studies", StudiesJson(spell)},
          {"study_file",
           {{"format_key", kStudyFormatKey},
            {"format", kStudyFormat},
            {"name_key", kStudyNameKey},
            {"largest", kLargestStudyFile}}},
          {"required", {{"mark", kRequiredMark}, {"meaning", kRequiredMeaning}}}};
}
