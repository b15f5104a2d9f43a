#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/replay_command.h"
#include "sim/movement_mix.h"

// The small grammars of a study's arguments, each as a reader that says what is wrong with a
// text it cannot use. Every front end reads its arguments with these, so the rules and the
// limits live here once; the front end only words them for its users.

// A reading: the value, or why the text has none.
template <typename T>
struct Reading {
  std::optional<T> value;
  std::string problem;
};

// The parts of `text` between its `separator`s: "a,,b" gives "a", "" and "b".
std::vector<std::string_view> Split(std::string_view text, char separator);

// Decimal digits only: no sign, no spaces, no "0x".
bool IsDecimalDigits(std::string_view text);

// A real number above `low` and below `high` (or up to `high` when `highIncluded`), written
// in decimal digits with an optional point and exponent: no sign, no "nan" or "inf".
Reading<double> ReadRealBetween(std::string_view text, double low, double high, bool highIncluded = false);

// Why `value` is not a whole number from `min` to `max`, or "" when it is one.
std::string WholeNumberRangeProblem(long long value, long long min, long long max);

// One --mix value, "W=40/30/20": an approach letter and its Straight, Right and Exit shares,
// each 0..100 and together at most 100 (spaces take the rest).
struct ApproachMix {
  Approach approach;
  MovementMix mix;
};
Reading<ApproachMix> ReadApproachMix(std::string_view text);

// The default mix on every approach, with each --mix value (already validated) replacing its
// approach's mix. Naming one approach twice is an error rather than a silent override.
Reading<MixSet> ReadMixSet(const std::vector<std::string>& mixArguments);

// The Straight shares a sweep visits: from, from + step, ... up to to (inclusive), written
// "FROM:TO:STEP" with 0 <= FROM <= TO <= 100 and STEP >= 1.
struct ShareRange {
  int from = 0, to = 100, step = 10;
  std::vector<int> Shares() const;
};
Reading<ShareRange> ReadShareRange(std::string_view text);

// One of N shares of a batch, "K/N" with 1 <= K <= N: runs floor((K - 1) R / N) to
// floor(K R / N) - 1 of a batch of R runs.
struct Shard {
  int k = 1, n = 1;
  int FirstRun(int runs) const { return static_cast<int>(static_cast<long long>(k - 1) * runs / n); }
  int EndRun(int runs) const { return static_cast<int>(static_cast<long long>(k) * runs / n); }
};
Reading<Shard> ReadShard(std::string_view text);

// Why `runs` consecutive seeds from `first` cannot be used, if they pass 4294967295; else "".
std::string SeedsProblem(std::uint64_t first, std::uint64_t runs);

// The approaches by letter, for options that name one.
const std::map<std::string, Approach>& ApproachesByLetter();
