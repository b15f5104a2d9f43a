/*
 * Holds the table that gives each figure of a run its name, range and unit, and turns a run's
 * results into a row of numbers. Only position ties the two together: NameFigures and RowOf both
 * go through the approaches, then the outgoing directions, then the approaches again, and a change
 * of order in one must be made in the other, or values land under the wrong names. Lookups by name
 * search the same table, while the range check and the texts work from a single entry.
 */
#include "study/figures.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "sim/run_setup.h"
#include "sim/run_state.h"

namespace {

constexpr int kCountDecimals = 2, kCapacityDecimals = 1;

// Counts are taken over the run window's first 99 slots, spaces over all 100; a capacity is 36
// vehicles per hour for every slot of the 100 that is not a space; an outgoing lane's access
// spaces are its 100 slots less its straight vehicles and the right-turners merging into it.
constexpr double kCapacityStep = 3600.0 / kRunWindowSlots;
// A catch-up is below the limit of a gap within reach, and no vehicle falls back further than
// its stream is long.
constexpr double kLowestCatchUp = -static_cast<double>(kSlotsPerStream) * kSlotLength;

// The braces here and in the other entries fill Figure's members in declaration order, so
// reordering the struct means reordering them too.
Figure Count(std::string name, double least, double most, std::string meaning,
             const char* unit = "vehicles") {
  return {std::move(name), true, kCountDecimals, least, most, 1, unit, "count", std::move(meaning)};
}

// The approaches' figures: the run window's counts, its capacity, and how its straight
// vehicles merge.
void AddApproachCounts(std::array<Figure, kFigureCount>& all, int& i, Approach a) {
  const char letter = ApproachLetter(a);
  const auto name = [letter](const char* figure) { return fmt::format("{}_{}", letter, figure); };
  // Each call writes the next five entries and leaves i, shared by reference, at the first free
  // one. RowOf lists its five values in this same order.
  all[i++] = Count(name("straight"), 0, kCountedSlots,
                   fmt::format("straight vehicles of {} in the run window (its first 99 slots)", letter));
  all[i++] = Count(name("right"), 0, kCountedSlots,
                   fmt::format("right-turning vehicles of {} in the run window", letter));
  all[i++] =
      Count(name("exit"), 0, kCountedSlots, fmt::format("exiting vehicles of {} in the run window", letter));
  // At most 99 vehicles are counted but spaces are taken from all 100 slots, so the range starts
  // at 100 - 99 = 1.
  all[i++] =
      Count(name("spaces"), kRunWindowSlots - kCountedSlots, kRunWindowSlots,
            fmt::format("spaces (empty slots) of {} among the run window's 100 slots", letter), "spaces");
  // Capacities run from 0 to 99 * 36 = 3564 in steps of 36; the step is a whole number, so the
  // cast to int loses nothing.
  all[i++] = {
      name("capacity"),
      true,
      kCapacityDecimals,
      0,
      kCountedSlots * kCapacityStep,
      static_cast<int>(kCapacityStep),
      "vehicles per hour",
      "capacity",
      fmt::format("vehicles per hour {} passes: {} for every one of the run window's 100 slots that is "
                  "not a space",
                  letter, kCapacityStep)};
}

void AddMergeFigures(std::array<Figure, kFigureCount>& all, int& i, Approach a) {
  const char letter = ApproachLetter(a);
  const auto name = [letter](const char* figure) { return fmt::format("{}_{}", letter, figure); };
  // This count and the next may reach the window's full 100 slots, not 99 like the approach counts
  // above.
  all[i++] = Count(name("no_gap"), 0, kRunWindowSlots,
                   fmt::format("straight vehicles of {} that found no gap (a catch-up of {} pixels or more)",
                               letter, kCatchUpLimit));
  all[i++] = Count(
      name("fall_back"), 0, kRunWindowSlots,
      fmt::format("straight vehicles of {} that must fall back into their gap (a catch-up below 0)", letter));
  // Not whole, so CanBeOfARun takes both bounds as exclusive and ignores the step.
  all[i++] = {
      name("catch_up_mean"),
      false,
      kCountDecimals,
      kLowestCatchUp,
      kCatchUpLimit,
      1,
      "pixels",
      "mean",
      fmt::format("mean catch-up of the straight vehicles of {} that have a gap; none when no vehicle has "
                  "one",
                  letter)};
}

Figure AccessFigure(OutgoingDirection d) {
  // The first approach is a mere starting value; the loop replaces it with the approach that goes
  // straight into this lane and the one that turns into it.
  Approach straight = kApproaches[0], joining = kApproaches[0];
  for (Approach a : kApproaches) {
    if (StraightLaneOf(a) == d) straight = a;
    if (JoinedLaneOf(a) == d) joining = a;
  }
  // With both streams at their 99 vehicles the least is 100 - 2 * 99 = -98.
  return Count(
      fmt::format("access_{}", DirectionName(d)), kRunWindowSlots - 2 * kCountedSlots, kRunWindowSlots,
      fmt::format("free slots of the run window of the lane going {}: its 100 less the straight vehicles of "
                  "{} and the right-turners of {} (negative when they are more)",
                  DirectionName(d), ApproachLetter(straight), ApproachLetter(joining)),
      "spaces");
}

std::array<Figure, kFigureCount> NameFigures() {
  std::array<Figure, kFigureCount> all;
  // The three loops must fill exactly kFigureCount entries, 20 + 4 + 12 = 36; one more would write
  // past the array.
  int i = 0;
  for (Approach a : kApproaches) AddApproachCounts(all, i, a);
  for (OutgoingDirection d : kDirections) all[i++] = AccessFigure(d);
  for (Approach a : kApproaches) AddMergeFigures(all, i, a);
  return all;
}

}  // namespace

const std::array<Figure, kFigureCount>& Figures() {
  // Built once, on the first call, and kept until the program ends, so references to its entries
  // stay valid.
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
    // A row holds plain doubles, so NaN stands for the absent mean; a 0 would pass for a real
    // catch-up.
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
    // The names must be spelled as the table spells them, since the result is dereferenced without
    // a test. Four capacities and four lanes fill the eight places.
    for (Approach a : kApproaches) indices[i++] = *FigureIndex(fmt::format("{}_capacity", ApproachLetter(a)));
    for (OutgoingDirection d : kDirections)
      indices[i++] = *FigureIndex(fmt::format("access_{}", DirectionName(d)));
    return indices;
  }();
  return figures;
}

bool CanBeOfARun(const Figure& figure, double value) {
  // Strict bounds: a mean equal to the catch-up limit is refused, as a vehicle at the limit has no
  // gap.
  if (!figure.whole) return std::isfinite(value) && value > figure.least && value < figure.most;
  // Steps are counted from the least value: a capacity of 72 passes, 70 leaves 34 and fails. NaN
  // fails the comparisons.
  return value >= figure.least && value <= figure.most && std::fmod(value - figure.least, figure.step) == 0;
}

std::string ValuesOfARun(const Figure& figure) {
  if (!figure.whole) return fmt::format("a mean above {} and below {}", figure.least, figure.most);
  // "A multiple of" holds because the figures with a step above 1, the capacities, start at 0.
  if (figure.step > 1)
    return fmt::format("a multiple of {} from {} to {}", figure.step, figure.least, figure.most);
  return fmt::format("a whole number from {} to {}", figure.least, figure.most);
}

std::string WhenARunHasIt(const Figure& figure) {
  if (figure.whole) return "always";
  // The figures that are not whole are the catch-up means, whose names begin with the approach's
  // letter: "W_catch_up_mean" gives W.
  return fmt::format("when one of {}'s straight vehicles finds a gap within reach", figure.name.substr(0, 1));
}
