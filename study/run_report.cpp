/*
 * Prints a run's state in two forms, a JSON object for programs and a table for readers. Both ask
 * ComputeResultFigures for the window counts, capacities and access spaces, and FiguresOf for the
 * merging, so a figure shown in both has one source. The catch-ups come straight from the state
 * through one shared helper, while the positions go into the JSON alone. Nothing here changes the
 * state or keeps anything between calls.
 */
#include "study/run_report.h"

#include <fmt/format.h>

#include <vector>

#include "results/result_figures.h"
#include "results/run_figures.h"
#include "sim/frame_progress.h"
#include "study/extended_real_text.h"
#include "study/figures.h"

namespace {

// Catch-up distances are whole multiples of 20 pixels, so they print as integers.
std::vector<long long> WindowCatchUps(const RunState& state, Approach a) {
  // The run window's straight vehicles are entries 1 to WindowStraightCount, so entry 0 is passed
  // over. With a count of 0 the list stays empty, and the JSON shows [].
  std::vector<long long> values;
  for (int i = 1; i <= state.WindowStraightCount[a]; ++i) {
    values.push_back(static_cast<long long>(state.CatchUp[a][i]));
  }
  return values;
}

// Positions of vehicles 1..100, each with the 21 significant digits that read back as the very
// same 80-bit value (strtold, or NumPy's longdouble, gives it exactly; a double reader rounds).
std::string MovedPositions(const PositionTable& positions) {
  std::string text = "[";
  for (int k = 1; k <= kMovedVehicles; ++k) {
    if (k > 1) text += ',';
    AppendExtendedReal(text, positions[k]);
  }
  return text + "]";
}

std::string Letter(Approach a) { return std::string(1, ApproachLetter(a)); }

std::string ApproachJson(const RunState& state, Approach a, const ResultFigures& f, const MergeFigures& m) {
  // fmt reads a doubled brace as a literal one, so the JSON's own braces are doubled. A missing
  // mean is written as null, which a reader can tell from a mean of 0. fmt::join only refers to
  // the vector it is given, so the temporary from WindowCatchUps has to be formatted within this
  // same expression.
  return fmt::format(
      R"("{}":{{"straight":{},"right":{},"exit":{},"spaces":{},"capacity":{},"no_gap":{},"fall_back":{},)"
      R"("catch_up_mean":{},"catch_up":[{}],"positions":{{"straight":{},"right":{},"exit":{}}}}})",
      Letter(a), f.StraightInWindow[a], f.RightInWindow[a], f.ExitInWindow[a], f.SpacesInWindow[a],
      f.Capacity[a], m.NoGap, m.FallBack, m.CatchUpMean ? fmt::format("{}", *m.CatchUpMean) : "null",
      fmt::join(WindowCatchUps(state, a), ","), MovedPositions(state.StraightPos[a]),
      MovedPositions(state.RightPos[a]), MovedPositions(state.ExitPos[a]));
}

}  // namespace

std::string RunReportJson(const RunState& state, std::uint32_t seed) {
  const ResultFigures figures = ComputeResultFigures(state);
  const RunFigures merging = FiguresOf(RunWindowOf(state));
  std::vector<std::string> approaches, access;
  for (Approach a : kApproaches) approaches.push_back(ApproachJson(state, a, figures, merging.Merge[a]));
  for (OutgoingDirection d : kDirections)
    access.push_back(fmt::format(R"("{}":{})", DirectionName(d), figures.AccessSpacesGoing(d)));
  // The pieces arrive as finished name and value pairs, so commas between them are enough; the
  // pattern supplies the braces around them.
  return fmt::format(R"({{"seed":{},"frame_number":{},"approaches":{{{}}},"access_spaces":{{{}}}}})", seed,
                     state.FrameNumber, fmt::join(approaches, ","), fmt::join(access, ","));
}

std::string RunReportText(const RunState& state, std::uint32_t seed) {
  const ResultFigures figures = ComputeResultFigures(state);
  // The frame counter stands one past the last frame after a whole run, so say what was played.
  const std::string played = state.FrameNumber > kFrameCount
                                 ? fmt::format("all {} frames played", kFrameCount)
                                 : fmt::format("STOP pressed in frame {}", state.FrameNumber);
  std::string text = fmt::format("seed {}, {}\n\n", seed, played);
  // W's unit heads the column for every approach. The index is dereferenced unchecked, so
  // W_capacity must stay a name in the table of figures.
  text += fmt::format("approach          straight  right  exit  spaces  capacity ({})\n",
                      Figures()[static_cast<std::size_t>(*FigureIndex("W_capacity"))].unit);
  for (Approach a : kApproaches) {
    // The widths follow the heading: 16 and two spaces make the 18 columns ahead of "straight",
    // then "right" with its two spaces takes 7 and "capacity" with its two takes 10.
    text += fmt::format("{:<16}  {:>8}{:>7}{:>6}{:>8}{:>10}\n",
                        fmt::format("{} ({})", Letter(a), ApproachCaption(a)), figures.StraightInWindow[a],
                        figures.RightInWindow[a], figures.ExitInWindow[a], figures.SpacesInWindow[a],
                        figures.Capacity[a]);
  }
  text += "\naccess spaces:";
  for (OutgoingDirection d : kDirections) {
    // Right gets a space and the others a comma, so the line reads properly only while kDirections
    // starts with Right.
    text += fmt::format("{}going {} {}", d == OutgoingDirection::Right ? " " : ", ", DirectionName(d),
                        figures.AccessSpacesGoing(d));
  }
  const RunFigures merging = FiguresOf(RunWindowOf(state));
  text += "\n\nmerging of the straight vehicles in the run window:\n";
  for (Approach a : kApproaches) {
    const MergeFigures& m = merging.Merge[a];
    text +=
        fmt::format("{}: {} found no gap, {} fall back, mean catch-up of those with a gap {}\n", Letter(a),
                    m.NoGap, m.FallBack, m.CatchUpMean ? fmt::format("{:.2f} pixels", *m.CatchUpMean) : "-");
  }
  text += "\ncatch-up of the straight vehicles in the run window (pixels):\n";
  for (Approach a : kApproaches) {
    text += fmt::format("{}:", Letter(a));
    for (long long c : WindowCatchUps(state, a)) text += fmt::format(" {}", c);
    text += "\n";
  }
  return text;
}
