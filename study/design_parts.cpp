/*
 * Lets a design be played in parts: DesignPart picks a stretch of its points, PackedTotals turns
 * their totals into bytes, UnpackedTotals reads them back and JoinedDesign puts them beside the
 * whole layout. The bytes hold no point numbers, so the parts must be joined in the layout's
 * order. Input that does not fit throws an InputError under the caller's parameter name.
 */
#include "study/design_parts.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstring>

#include "study/input_error.h"

namespace {

constexpr std::size_t kWord = 8;
// One word for the runs, then five for each figure: count, mean, squares, min and max. This must
// change together with the loops that pack and unpack them.
constexpr std::size_t kPointBytes = kWord * (1 + 5 * kFigureCount);

// The lowest byte goes first whatever the machine's own byte order, so 0x0102 becomes 02, 01 and
// six zero bytes.
void PutWord(std::string& bytes, std::uint64_t word) {
  for (std::size_t i = 0; i < kWord; ++i) bytes.push_back(static_cast<char>((word >> (8 * i)) & 0xff));
}

// A double's bits and back (memcpy: the page's older standard library has no std::bit_cast).
std::uint64_t BitsOf(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}
double DoubleOf(std::uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Going through unsigned char keeps a byte of 0x80 or more from being sign-extended over the
// higher bytes.
std::uint64_t WordAt(std::string_view bytes, std::size_t at) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < kWord; ++i)
    word |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  return word;
}

}  // namespace

std::string PackedTotals(std::span<const BatchTotals> totals) {
  std::string bytes;
  bytes.reserve(totals.size() * kPointBytes);
  for (const BatchTotals& point : totals) {
    PutWord(bytes, static_cast<std::uint64_t>(point.runs));
    for (const RunningSummary& figure : point.figures) {
      const RunningSummary::State s = figure.Saved();
      PutWord(bytes, static_cast<std::uint64_t>(s.count));
      // Storing the bits instead of decimal text brings each double back exactly.
      for (double v : {s.mean, s.squares, s.min, s.max}) PutWord(bytes, BitsOf(v));
    }
  }
  return bytes;
}

std::vector<BatchTotals> UnpackedTotals(std::string_view bytes, const std::string& parameter) {
  // An empty string passes and gives no totals.
  if (bytes.size() % kPointBytes != 0)
    throw InputError(parameter, fmt::format("must be whole points' totals of {} bytes each, got {} bytes",
                                            kPointBytes, bytes.size()));
  std::vector<BatchTotals> totals(bytes.size() / kPointBytes);
  std::size_t at = 0;
  const auto next = [&] {
    const std::uint64_t word = WordAt(bytes, at);
    at += kWord;
    return word;
  };
  for (BatchTotals& point : totals) {
    point.runs = static_cast<std::int64_t>(next());
    for (RunningSummary& figure : point.figures) {
      RunningSummary::State s{};
      s.count = static_cast<std::int64_t>(next());
      // The pointers are listed in the order the values were packed, as each call of next moves on
      // by one word.
      for (double* v : {&s.mean, &s.squares, &s.min, &s.max}) *v = DoubleOf(next());
      figure = RunningSummary::Restored(s);
    }
  }
  return totals;
}

std::span<const DesignPoint> DesignPart(const DesignLayout& layout, std::int64_t first, std::int64_t count,
                                        const std::string& parameter) {
  const auto points = static_cast<std::int64_t>(layout.points.size());
  // Comparing count with points - first avoids a sum that could overflow, and first is checked
  // before so the difference is not negative. Of 10 points, 3 from 8 is refused, while 0 from 10
  // is an empty part.
  if (first < 0 || count < 0 || first > points || count > points - first)
    throw InputError(parameter,
                     fmt::format("must be points of the design's {}, got {} from {}", points, count, first));
  // The span views the layout's own points, so the layout must outlive it.
  return std::span(layout.points).subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
}

DesignResult JoinedDesign(const DesignPlan& plan, std::vector<BatchTotals> totals,
                          const std::string& parameter) {
  // The layout is made again from the plan, so this must be the same plan the parts were played
  // from.
  DesignResult result{LayOutDesign(plan), std::move(totals)};
  if (result.totals.size() != result.layout.points.size())
    throw InputError(parameter, fmt::format("must hold the totals of the design's {} points, got {}",
                                            result.layout.points.size(), result.totals.size()));
  for (const BatchTotals& point : result.totals) {
    // Each point must hold its full number of runs, so a part played with another run count is
    // refused.
    if (point.runs != plan.runsPerPoint)
      throw InputError(parameter,
                       fmt::format("must hold {} runs at each point, got {}", plan.runsPerPoint, point.runs));
  }
  return result;
}
