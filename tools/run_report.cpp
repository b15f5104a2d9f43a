/*
 * Reports a run's state as JSON or as a text table. Both forms take the vehicle counts and
 * capacity from ComputeResultFigures and the merging figures from FiguresOf over the run window,
 * so they agree with each other. The vehicle positions appear in the JSON only.
 */
#include "tools/run_report.h"

#include <fmt/format.h>

#include <vector>

#include "results/result_figures.h"
#include "results/run_figures.h"

namespace {

using Json = nlohmann::ordered_json;

// Catch-up distances are whole multiples of 20 pixels, so they print as integers.
std::vector<long long> WindowCatchUps(const RunState& state, Approach a) {
  std::vector<long long> values;
  // Vehicles are numbered from 1, so the count itself is a valid index. An approach with no
  // straight vehicles in the window gives an empty list.
  for (int i = 1; i <= state.WindowStraightCount[a]; ++i) {
    values.push_back(static_cast<long long>(state.CatchUp[a][i]));
  }
  return values;
}

// Positions as doubles: 15 significant digits survive, all that the drawing can tell apart.
Json MovedPositions(const PositionTable& positions) {
  Json values = Json::array();
  // Slot 0 is left out, so the first element of the JSON array is vehicle 1.
  for (int k = 1; k <= kMovedVehicles; ++k) values.push_back(static_cast<double>(positions[k]));
  return values;
}

std::string Letter(Approach a) { return std::string(1, ApproachLetter(a)); }

}  // namespace

Json RunReportJson(const RunState& state, std::uint32_t seed) {
  const ResultFigures figures = ComputeResultFigures(state);
  const RunFigures merging = FiguresOf(RunWindowOf(state));
  // The ordered JSON type keeps keys as inserted, so the approaches appear in the order of
  // kApproaches.
  Json approaches = Json::object();
  for (Approach a : kApproaches) {
    const MergeFigures& m = merging.Merge[a];
    // Each inner pair starts with a string, which makes nlohmann build an object. The mean is null
    // where there is none, so that it cannot be mistaken for a catch-up of 0.
    approaches[Letter(a)] = {
        {"straight", figures.StraightInWindow[a]},
        {"right", figures.RightInWindow[a]},
        {"exit", figures.ExitInWindow[a]},
        {"spaces", figures.SpacesInWindow[a]},
        {"capacity", figures.Capacity[a]},
        {"no_gap", m.NoGap},
        {"fall_back", m.FallBack},
        {"catch_up_mean", m.CatchUpMean ? Json(*m.CatchUpMean) : Json(nullptr)},
        {"catch_up", WindowCatchUps(state, a)},
        {"positions",
         {{"straight", MovedPositions(state.StraightPos[a])},
          {"right", MovedPositions(state.RightPos[a])},
          {"exit", MovedPositions(state.ExitPos[a])}}},
    };
  }
  Json access = Json::object();
  for (OutgoingDirection d : kDirections) access[DirectionName(d)] = figures.AccessSpacesGoing(d);

  return {{"seed", seed},
          {"frame_number", state.FrameNumber},
          {"approaches", approaches},
          {"access_spaces", access}};
}

std::string RunReportText(const RunState& state, std::uint32_t seed) {
  const ResultFigures figures = ComputeResultFigures(state);
  std::string text = fmt::format("seed {}, ended at frame {}\n\n", seed, state.FrameNumber);
  text += "approach          straight  right  exit  spaces  capacity (vok per hour)\n";
  for (Approach a : kApproaches) {
    // The widths follow the heading line above: "  right" takes 7 characters and "  spaces" 8. The
    // letter and caption are joined first so that the padding to 16 covers the whole label.
    text += fmt::format("{:<16}  {:>8}{:>7}{:>6}{:>8}{:>10}\n",
                        fmt::format("{} ({})", Letter(a), ApproachCaption(a)), figures.StraightInWindow[a],
                        figures.RightInWindow[a], figures.ExitInWindow[a], figures.SpacesInWindow[a],
                        figures.Capacity[a]);
  }
  text += "\naccess spaces:";
  for (OutgoingDirection d : kDirections) {
    // The separator reads correctly only while Right is the first of kDirections; another first
    // direction would start the list with a comma.
    text += fmt::format("{}going {} {}", d == OutgoingDirection::Right ? " " : ", ", DirectionName(d),
                        figures.AccessSpacesGoing(d));
  }
  const RunFigures merging = FiguresOf(RunWindowOf(state));
  text += "\n\nmerging of the straight vehicles in the run window:\n";
  for (Approach a : kApproaches) {
    const MergeFigures& m = merging.Merge[a];
    // The mean is rounded to two decimals here, while the JSON carries it in full; "-" stands for
    // no mean.
    text +=
        fmt::format("{}: {} found no gap, {} fall back, mean catch-up of those with a gap {}\n", Letter(a),
                    m.NoGap, m.FallBack, m.CatchUpMean ? fmt::format("{:.2f} pixels", *m.CatchUpMean) : "-");
  }
  text += "\ncatch-up of the straight vehicles in the run window (pixels):\n";
  for (Approach a : kApproaches) {
    text += fmt::format("{}:", Letter(a));
    // Each value brings its own leading space, so an approach without values prints just its
    // letter and colon.
    for (long long c : WindowCatchUps(state, a)) text += fmt::format(" {}", c);
    text += "\n";
  }
  return text;
}
