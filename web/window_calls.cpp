/*
 * Answers the page's calls about its window, each with a JSON text. The calls meet in the one Page
 * of ThePage(): LinkReadCall puts an address into its editors, speed and armed request, and the
 * other calls report from it. Whether lastSeed is set decides if a reply speaks of a run or of the
 * address.
 */
#include "web/window_calls.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "control/replay_command.h"
#include "results/run_figures.h"
#include "sim/mix_text.h"
#include "sim/run_window.h"
#include "study/figures.h"
#include "web/given_json.h"
#include "web/link_names.h"
#include "web/study_calls.h"
#include "web/the_page.h"

namespace {

using Json = nlohmann::ordered_json;

// Writes one line without indentation and leaves non-ASCII text as UTF-8. Invalid UTF-8 is
// replaced, where the library's default would throw.
std::string Dumped(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The (name, value) texts of a link, each a two-item list of texts.
LinkPairs PairsOf(const GivenValue& pairs) {
  // An item without exactly two parts is dropped without a refusal: [["seed", "7"], ["speed"]]
  // gives the seed alone. Order and repeated names are kept.
  LinkPairs read;
  for (const GivenValue& pair : pairs.items) {
    if (pair.items.size() == 2) read.emplace_back(pair.items[0].text, pair.items[1].text);
  }
  return read;
}

// Works the figures out from the simulation's present state, not from a stored result, so they are
// the last run's only while that state still stands.
Json LastFiguresJson(const Page& page) {
  Json table = Json::array();
  const FigureRow row = RowOf(FiguresOf(RunWindowOf(page.simulation.State)));
  for (std::size_t i = 0; i < row.size(); ++i) {
    const Figure& figure = Figures()[i];
    // NaN marks a figure without a value and becomes null; its entry stays, so the table keeps
    // every figure in order.
    table.push_back({{"name", figure.name},
                     {"value", std::isnan(row[i]) ? Json() : Json(row[i])},
                     {"unit", figure.unit}});
  }
  return table;
}

}  // namespace

// Nothing is set unless the whole address reads.
std::string LinkReadCall(const GivenValue& request, KeySpelling& spelling) {
  // Set before anything is read, because ArgumentsOfLink needs it and the caller then holds the
  // link's names even if the reading fails.
  spelling = LinkSpelling();
  const WindowRequest asked =
      ReadWindowRequest(ArgumentsOfLink(PairsOf(FieldOf(request, "pairs")), spelling));
  Page& page = ThePage();
  for (const auto& [approach, mix] : asked.mixes) page.editors[approach].StepTo(mix);
  if (asked.speed) page.window.SetSpeed(*asked.speed);
  // Replaced whole, so a seed or frame from an earlier address does not linger.
  page.armed = asked;
  // The speed is read back from the window, so the reply holds even when the address asked for
  // none.
  return Dumped({{"speed", page.window.SpeedBarPosition()}, {"start", asked.start}});
}

// The last run's seed and STOP's frame, or before any run the address's.
std::string LinkCall(const GivenValue&, KeySpelling&) {
  const Page& page = ThePage();
  const std::optional<std::uint32_t> seed = page.lastSeed ? page.lastSeed : page.armed.seed;
  // Also chosen by lastSeed: if the address gave seed 5 and frame 300 and the last run had seed 9
  // and no stop frame, the link must not join 300 to seed 9.
  const std::optional<int> stopAtFrame = page.lastSeed ? page.lastStopAtFrame : page.armed.stopAtFrame;
  Json pairs = Json::array();
  if (seed) pairs.push_back({LinkNameOf("seed"), std::to_string(*seed)});
  // These are the mixes the editors show now, not lastMixes, even after a run.
  for (Approach a : kApproaches)
    pairs.push_back({LinkNameOf(fmt::format("mixes.{}", ApproachLetter(a))), MixText(page.editors[a].Mix())});
  pairs.push_back({LinkNameOf("speed"), std::to_string(page.window.SpeedBarPosition())});
  if (stopAtFrame) pairs.push_back({LinkNameOf("stop_at_frame"), std::to_string(*stopAtFrame)});
  return Dumped({{"pairs", pairs}});
}

std::string StatusCall(const GivenValue&, KeySpelling&) {
  const Page& page = ThePage();
  return Dumped({{"state", PageStateName(page.window.State())},
                 {"frame", page.simulation.State.FrameNumber},
                 {"runs_started", page.runsStarted}});
}

std::string MixesCall(const GivenValue&, KeySpelling&) {
  Json editors = Json::array();
  for (Approach a : kApproaches) {
    const MixEditorModel& editor = ThePage().editors[a];
    // The letter is made a string because the JSON library would store a bare char as a number.
    editors.push_back({{"approach", std::string(1, ApproachLetter(a))},
                       {"straight", editor.Strt.Value()},
                       {"right", editor.Right.Value()},
                       {"exit", editor.Exit.Value()},
                       {"space", editor.Nul},
                       {"enabled", {editor.Strt.Enabled(), editor.Right.Enabled(), editor.Exit.Enabled()}}});
  }
  return Dumped(editors);
}

std::string LastRunCall(const GivenValue&, KeySpelling&) {
  const Page& page = ThePage();
  if (!page.lastSeed) return "{}";
  // The replay takes lastMixes, since the editors may have changed after the run began.
  return Dumped({{"seed", *page.lastSeed},
                 {"figures", LastFiguresJson(page)},
                 {"replay", ReplayCommand(*page.lastSeed, page.lastMixes, page.lastStopAtFrame)}});
}

std::string TextBoxesCall(const GivenValue&, KeySpelling&) {
  Json boxes = Json::array();
  // Without a surface made yet, the reply is an empty list.
  if (const WebSurface* surface = ThePage().window.LastMade()) {
    for (const WebSurface::TextBox& box : surface->TextBoxes())
      boxes.push_back({box.x, box.y, box.width, box.height});
  }
  return Dumped(boxes);
}

std::string WindowMixesCall(const GivenValue& request, KeySpelling& spelling) {
  return WindowMixesReply(request, spelling, MixesOfEditors());
}
