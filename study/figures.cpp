#include "study/figures.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kCountDecimals = 2, kCapacityDecimals = 1;

std::array<Figure, kFigureCount> NameFigures() {
  std::array<Figure, kFigureCount> all;
  int i = 0;
  for (Approach a : kApproaches) {
    for (const char* count : {"straight", "right", "exit", "spaces"})
      all[i++] = {fmt::format("{}_{}", ApproachLetter(a), count), true, kCountDecimals};
    all[i++] = {fmt::format("{}_capacity", ApproachLetter(a)), true, kCapacityDecimals};
  }
  for (OutgoingDirection d : kDirections)
    all[i++] = {fmt::format("access_{}", DirectionName(d)), true, kCountDecimals};
  for (Approach a : kApproaches) {
    all[i++] = {fmt::format("{}_no_gap", ApproachLetter(a)), true, kCountDecimals};
    all[i++] = {fmt::format("{}_fall_back", ApproachLetter(a)), true, kCountDecimals};
    all[i++] = {fmt::format("{}_catch_up_mean", ApproachLetter(a)), false, kCountDecimals};
  }
  return all;
}

}  // namespace

const std::array<Figure, kFigureCount>& Figures() {
  static const std::array<Figure, kFigureCount> figures = NameFigures();
  return figures;
}

FigureRow RowOf(const RunFigures& f) {
  FigureRow row;
  int i = 0;
  const ResultFigures& r = f.Result;
  for (Approach a : kApproaches) {
    for (int value :
         {r.StraightInWindow[a], r.RightInWindow[a], r.ExitInWindow[a], r.SpacesInWindow[a], r.Capacity[a]})
      row[i++] = value;
  }
  for (OutgoingDirection d : kDirections) row[i++] = r.AccessSpacesGoing(d);
  for (Approach a : kApproaches) {
    const MergeFigures& m = f.Merge[a];
    row[i++] = m.NoGap;
    row[i++] = m.FallBack;
    row[i++] = m.CatchUpMean.value_or(std::numeric_limits<double>::quiet_NaN());
  }
  return row;
}

std::optional<int> FigureIndex(std::string_view name) {
  const auto& all = Figures();
  const auto found = std::find_if(all.begin(), all.end(), [name](const Figure& f) { return f.name == name; });
  if (found == all.end()) return std::nullopt;
  return static_cast<int>(found - all.begin());
}

const std::array<int, 8>& CapacityAndAccessFigures() {
  static const std::array<int, 8> figures = [] {
    std::array<int, 8> indices{};
    int i = 0;
    for (Approach a : kApproaches) indices[i++] = *FigureIndex(fmt::format("{}_capacity", ApproachLetter(a)));
    for (OutgoingDirection d : kDirections)
      indices[i++] = *FigureIndex(fmt::format("access_{}", DirectionName(d)));
    return indices;
  }();
  return figures;
}
