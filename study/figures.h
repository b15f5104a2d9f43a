#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "results/run_figures.h"

// Every figure of a run, in the fixed order of the batch's CSV columns, each with its name:
// per approach its straight, right, exit and space counts and its capacity ("W_straight" ...
// "N_capacity"); the access spaces per outgoing lane ("access_right" ... "access_down"); then
// per approach how its straight vehicles merge ("W_no_gap", "W_fall_back", "W_catch_up_mean"
// ... "N_catch_up_mean").
inline constexpr int kFigureCount = 4 * 5 + 4 + 4 * 3;

struct Figure {
  std::string name;
  bool whole;    // a count, printed without decimals; else a mean, which a run may not have
  int decimals;  // in the text summaries
  // The values a run can give: a count from `least` to `most` in steps of `step`; a mean
  // strictly between the two. A file that holds anything else was not written by a run.
  double least = 0, most = 0;
  int step = 1;
  const char* unit = "vehicles";  // "vehicles", "vehicles per hour", "spaces" or "pixels"
  const char* kind = "count";     // "count", "capacity" (both whole in every run) or "mean"
  std::string meaning;            // one line, for tables and help
};
const std::array<Figure, kFigureCount>& Figures();

// The figures of one run by index; NaN where the run has no value (a catch-up mean without a
// vehicle that has a gap).
using FigureRow = std::array<double, kFigureCount>;
FigureRow RowOf(const RunFigures& figures);

std::optional<int> FigureIndex(std::string_view name);

// Whether a run can give `value` for `figure`, and the values it can give, in words.
bool CanBeOfARun(const Figure& figure, double value);
std::string ValuesOfARun(const Figure& figure);

// When a run has a value of the figure at all: "when ..." (every run has a count).
std::string WhenARunHasIt(const Figure& figure);

// The figures `vok-sim plan` aims at unless told: every capacity and access-space figure.
const std::array<int, 8>& CapacityAndAccessFigures();
