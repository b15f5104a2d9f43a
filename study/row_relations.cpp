/*
 * Checks that the figures of one row agree with each other. BrokenRelation recomputes the derived
 * figures from the row's own straight, right and exit counts, then compares them with what the row
 * states. The checks return a message for the first relation that fails and an empty text when all
 * hold, and the first message ends the search. Column positions are looked up by name once and
 * shared by all rows.
 */
#include "study/row_relations.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "results/result_figures.h"

namespace {

// The columns of a row, looked up by name once: the check runs for every row a summary reads.
struct Columns {
  PerApproach<std::size_t> straight, right, exit, spaces, capacity, noGap, fallBack, catchUpMean;
  std::array<std::size_t, kDirections.size()> access;  // by OutgoingDirection
};

std::string NameOf(Approach a, const char* figure) { return fmt::format("{}_{}", ApproachLetter(a), figure); }

// The name must be that of a figure: the index is dereferenced without a check.
std::size_t ColumnOf(const std::string& name) { return static_cast<std::size_t>(*FigureIndex(name)); }

// A function-local static is built on the first call, once even if several threads arrive
// together, and is only read after that.
const Columns& TheColumns() {
  static const Columns columns = [] {
    Columns c;
    for (Approach a : kApproaches) {
      c.straight[a] = ColumnOf(NameOf(a, "straight"));
      c.right[a] = ColumnOf(NameOf(a, "right"));
      c.exit[a] = ColumnOf(NameOf(a, "exit"));
      c.spaces[a] = ColumnOf(NameOf(a, "spaces"));
      c.capacity[a] = ColumnOf(NameOf(a, "capacity"));
      c.noGap[a] = ColumnOf(NameOf(a, "no_gap"));
      c.fallBack[a] = ColumnOf(NameOf(a, "fall_back"));
      c.catchUpMean[a] = ColumnOf(NameOf(a, "catch_up_mean"));
    }
    for (OutgoingDirection d : kDirections)
      c.access[static_cast<std::size_t>(d)] = ColumnOf(fmt::format("access_{}", DirectionName(d)));
    return c;
  }();
  return columns;
}

// A row's figures, by approach or lane.
class RowFigures {
 public:
  explicit RowFigures(const FigureRow& row) : row_(row), columns_(TheColumns()) {}
  // The member pointer picks the figure and the approach picks the column, so one reader serves
  // all the per-approach counts.
  int Whole(const PerApproach<std::size_t> Columns::*figure, Approach a) const {
    // The cast drops any fraction and needs a value that fits an int. NaN does not, which is why
    // the catch-up mean has a reader of its own that returns the double.
    return static_cast<int>(row_[(columns_.*figure)[a]]);
  }
  double CatchUpMean(Approach a) const { return row_[columns_.catchUpMean[a]]; }
  int Access(OutgoingDirection d) const {
    return static_cast<int>(row_[columns_.access[static_cast<std::size_t>(d)]]);
  }

 private:
  // Only a reference is kept, so the row must outlive this object.
  const FigureRow& row_;
  const Columns& columns_;
};

// Goes from cause to effect: the counts first, then the spaces they leave, then the capacity those
// spaces give. By the time the capacity is compared, the row's spaces match the recomputed ones,
// so the message can quote them as the basis.
std::string CountsBroken(const RowFigures& f, Approach a, const ResultFigures& result) {
  const int counted =
      f.Whole(&Columns::straight, a) + f.Whole(&Columns::right, a) + f.Whole(&Columns::exit, a);
  const auto counts = [a] {
    return fmt::format("{}, {} and {}", NameOf(a, "straight"), NameOf(a, "right"), NameOf(a, "exit"));
  };
  if (counted > kCountedSlots)
    return fmt::format("{} add up to {}, more than the {} slots they are counted over", counts(), counted,
                       kCountedSlots);
  if (f.Whole(&Columns::spaces, a) != result.SpacesInWindow[a]) {
    return fmt::format("{} is {}, not the {} slots of the run window's {} that {} leave", NameOf(a, "spaces"),
                       f.Whole(&Columns::spaces, a), result.SpacesInWindow[a], kRunWindowSlots, counts());
  }
  if (f.Whole(&Columns::capacity, a) != result.Capacity[a]) {
    return fmt::format("{} is {}, not the {} that {} {} gives", NameOf(a, "capacity"),
                       f.Whole(&Columns::capacity, a), result.Capacity[a], NameOf(a, "spaces"),
                       f.Whole(&Columns::spaces, a));
  }
  return "";
}

std::string MergingBroken(const RowFigures& f, Approach a) {
  const int straight = f.Whole(&Columns::straight, a), noGap = f.Whole(&Columns::noGap, a),
            fallBack = f.Whole(&Columns::fallBack, a);
  const double mean = f.CatchUpMean(a);
  // Vehicles without a gap and vehicles falling back are separate parts of the straight ones: 3
  // and 4 cannot come out of 6.
  if (noGap + fallBack > straight) {
    return fmt::format("{} and {} add up to {}, more than {} {}", NameOf(a, "no_gap"), NameOf(a, "fall_back"),
                       noGap + fallBack, NameOf(a, "straight"), straight);
  }
  const int withGap = straight - noGap;
  const auto meanName = [a] { return NameOf(a, "catch_up_mean"); };  // named only when broken
  // The mean must be NaN exactly when no straight vehicle has a gap, so both a surplus and a
  // missing mean are caught here.
  if (std::isnan(mean) != (withGap == 0)) {
    return withGap == 0 ? fmt::format("{} is given, though none of {}'s straight vehicles has a gap",
                                      meanName(), ApproachLetter(a))
                        : fmt::format("{} is missing, though {} of {}'s straight vehicles have a gap",
                                      meanName(), withGap, ApproachLetter(a));
  }
  // Leaves before the divisions by withGap below; there is no mean to check in this case.
  if (withGap == 0) return "";
  // Falling back counts as a negative catch-up and not falling back as zero or more. The sign of
  // the mean is therefore certain only when all or none fall back; a mixture is not judged by its
  // sign.
  if (fallBack == withGap && mean >= 0)
    return fmt::format("{} is {}, not below 0, though all {} with a gap fall back", meanName(), mean,
                       withGap);
  if (fallBack == 0 && mean < 0)
    return fmt::format("{} is {}, below 0, though none of the {} with a gap falls back", meanName(), mean,
                       withGap);
  // The mean is a whole sum of catch-ups divided by the vehicles with a gap, rounded once.
  const double sum = std::nearbyint(mean * withGap);
  if (sum / withGap != mean)
    return fmt::format("{} is {}, which no whole sum of catch-ups gives among {} vehicles", meanName(), mean,
                       withGap);
  return "";
}

std::string AccessBroken(const RowFigures& f, OutgoingDirection d, const ResultFigures& result) {
  const int given = f.Access(d);
  if (given == result.AccessSpacesGoing(d)) return "";
  const std::string name = fmt::format("access_{}", DirectionName(d));
  // Needed only for the message: the approach whose straight lane this is, and the one whose right
  // turners join it. The first approach is just a starting value for the search.
  Approach straight = kApproaches[0], joining = kApproaches[0];
  for (Approach a : kApproaches) {
    if (StraightLaneOf(a) == d) straight = a;
    if (JoinedLaneOf(a) == d) joining = a;
  }
  return fmt::format("{} is {}, not the {} that {} and {} leave of the lane's {} slots", name, given,
                     result.AccessSpacesGoing(d), NameOf(straight, "straight"), NameOf(joining, "right"),
                     kRunWindowSlots);
}

}  // namespace

std::string BrokenRelation(const FigureRow& row) {
  const RowFigures f(row);
  PerApproach<int> straight, right, exit, spaces;
  for (Approach a : kApproaches) {
    straight[a] = f.Whole(&Columns::straight, a);
    right[a] = f.Whole(&Columns::right, a);
    exit[a] = f.Whole(&Columns::exit, a);
    // Derived from the counts and not read from the row, so that the row's own spaces have
    // something independent to be compared with.
    spaces[a] = SpacesOf(straight[a], right[a], exit[a]);
  }
  // What the engine makes of the row's own counts.
  const ResultFigures result = ResultFiguresOf(straight, right, exit, spaces);
  // Approaches come before lanes, since a lane's expected spaces rest on the counts of two
  // approaches; a bad count is then reported at its source.
  for (Approach a : kApproaches) {
    if (std::string broken = CountsBroken(f, a, result); !broken.empty()) return broken;
    if (std::string broken = MergingBroken(f, a); !broken.empty()) return broken;
  }
  for (OutgoingDirection d : kDirections) {
    if (std::string broken = AccessBroken(f, d, result); !broken.empty()) return broken;
  }
  return "";
}
