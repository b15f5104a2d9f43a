#include "tools/run_report.h"

#include <iomanip>
#include <sstream>
#include <vector>

#include "results/result_figures.h"

namespace {

using Json = nlohmann::ordered_json;

// Catch-up distances are whole multiples of 20 pixels, so they print as integers.
std::vector<long long> WindowCatchUps(const RunState& state, Approach a) {
  std::vector<long long> values;
  for (int i = 1; i <= state.WindowStraightCount[a]; ++i) {
    values.push_back(static_cast<long long>(state.CatchUp[a][i]));
  }
  return values;
}

// Positions as doubles: 15 significant digits survive, all that the drawing can tell apart.
Json MovedPositions(const PositionTable& positions) {
  Json values = Json::array();
  for (int k = 1; k <= kMovedVehicles; ++k) values.push_back(static_cast<double>(positions[k]));
  return values;
}

std::string Letter(Approach a) { return std::string(1, ApproachLetter(a)); }

}  // namespace

Json RunReportJson(const RunState& state, std::uint32_t seed) {
  const ResultFigures figures = ComputeResultFigures(state);
  Json approaches = Json::object();
  for (Approach a : kApproaches) {
    approaches[Letter(a)] = {
        {"straight", figures.StraightInWindow[a]},
        {"right", figures.RightInWindow[a]},
        {"exit", figures.ExitInWindow[a]},
        {"spaces", figures.SpacesInWindow[a]},
        {"capacity", figures.Capacity[a]},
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
  std::ostringstream out;
  out << "seed " << seed << ", ended at frame " << state.FrameNumber << "\n\n";
  out << "approach          straight  right  exit  spaces  capacity (vok per hour)\n";
  for (Approach a : kApproaches) {
    std::string name = Letter(a) + " (" + std::string(ApproachCaption(a)) + ")";
    name.resize(16, ' ');
    out << name << "  " << std::setw(8) << figures.StraightInWindow[a] << std::setw(7)
        << figures.RightInWindow[a] << std::setw(6) << figures.ExitInWindow[a] << std::setw(8)
        << figures.SpacesInWindow[a] << std::setw(10) << figures.Capacity[a] << "\n";
  }
  out << "\naccess spaces:";
  for (OutgoingDirection d : kDirections) {
    out << (d == OutgoingDirection::Right ? " " : ", ") << "going " << DirectionName(d) << " "
        << figures.AccessSpacesGoing(d);
  }
  out << "\n\ncatch-up of the straight vehicles in the run window (pixels):\n";
  for (Approach a : kApproaches) {
    out << Letter(a) << ":";
    for (long long c : WindowCatchUps(state, a)) out << " " << c;
    out << "\n";
  }
  return out.str();
}
