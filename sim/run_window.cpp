#include "sim/run_window.h"

#include <cassert>

#include "sim/random_source.h"
#include "sim/run_setup.h"
#include "sim/stream_generation.h"

namespace {

// One approach's stream, drawn slot by slot only as far as it is asked for.
class LazyStream {
 public:
  LazyStream(std::uint32_t seed, const MovementMix& mix) : random_(seed), mix_(mix) {}

  // Draws on until `slot` (at most 1000) is drawn. Every slot is written where it would go
  // and counted only where it belongs: the movements are random, so branches on them would
  // be mispredicted half the time.
  void DrawThrough(int slot) {
    while (drawn_ < slot) {
      const auto m = static_cast<std::size_t>(ClassifyDraw(random_.RandomPercent(), mix_));
      ++drawn_;
      rail_[static_cast<std::size_t>(railCount_)] = drawn_;
      railCount_ += m != kRight;
      if (drawn_ < kRunWindowSlots) {
        straightSlots_[static_cast<std::size_t>(inWindow_[kStraight])] = drawn_;
        ++inWindow_[m];
      }
    }
  }

  // The position RailPos holds in entry i of the rail list, on a fresh state: the slot's start
  // position while the list is filled that far; past its end an untouched entry of a fresh
  // program, slot 0, which starts at 20. (The searches of the window's vehicles skip at most
  // the 94 entries ahead of slot 95 and try 101, so they never reach entry 1000.)
  int RailPosition(int i) {
    assert(i <= kSlotsPerStream && "the window's searches stay within the drawn rail list");
    while (railCount_ < i && drawn_ < kSlotsPerStream) DrawThrough(drawn_ + 1);
    return i <= railCount_ ? kSlotLength - kSlotLength * rail_[i - 1] : kSlotLength;
  }

  int StraightInWindow() const { return inWindow_[kStraight]; }
  int RightInWindow() const { return inWindow_[kRight]; }
  int ExitInWindow() const { return inWindow_[kExit]; }
  int StraightSlot(int k) const { return straightSlots_[k - 1]; }

 private:
  static constexpr auto kStraight = static_cast<std::size_t>(Movement::Straight);
  static constexpr auto kRight = static_cast<std::size_t>(Movement::Right);
  static constexpr auto kExit = static_cast<std::size_t>(Movement::Exit);

  RandomSource random_;
  MovementMix mix_;
  int drawn_ = 0;
  int railCount_ = 0;
  std::array<int, kSlotsPerStream> rail_;           // entries 0 .. railCount_ - 1 are ever read
  std::array<int, 4> inWindow_{};                   // slots 1..99 of each movement
  std::array<int, kRunWindowSlots> straightSlots_;  // entries 0 .. inWindow_[kStraight] - 1
};

// The set-up's catch-up search for the straight vehicles of `own` in the window, against the
// rail list of the merging approach's stream, in whole pixels: only the vehicles before it
// decide where a vehicle's search starts, so those after the window need not be searched.
void AssignWindowCatchUps(const LazyStream& own, LazyStream& merging,
                          std::array<int, kRunWindowSlots>& catchUps) {
  std::array<int, kRunWindowSlots + 1> railSkip{};
  for (int k = 1; k <= own.StraightInWindow(); ++k) {
    const int position = kSlotLength - kSlotLength * own.StraightSlot(k);
    int& catchUp = catchUps[static_cast<std::size_t>(k - 1)];
    for (int j = 0; j <= kCatchUpSearchSteps; ++j) {
      catchUp = merging.RailPosition(railSkip[k - 1] + k + j) - position;
      if (catchUp < kCatchUpLimit) {
        railSkip[k] = railSkip[k - 1] + j;
        break;
      }
    }
  }
}

}  // namespace

RunWindow RunWindowOf(const RunState& state) {
  RunWindow window;
  for (Approach a : kApproaches) {
    window.StraightCount[a] = state.WindowStraightCount[a];
    window.RightCount[a] = state.WindowRightCount[a];
    window.ExitCount[a] = state.WindowExitCount[a];
    for (int i = 1; i <= state.WindowStraightCount[a]; ++i)
      window.CatchUp[a][static_cast<std::size_t>(i - 1)] = static_cast<int>(state.CatchUp[a][i]);
  }
  return window;
}

RunWindow SetUpRunWindow(const MixSet& mixes, std::uint32_t seed) {
  RandomSource random(seed);
  std::array<LazyStream, kApproachCount> streams = [&] {
    std::array<std::uint32_t, kApproachCount> starts{};
    for (int i = 0; i < kApproachCount; ++i) {
      starts[static_cast<std::size_t>(i)] = random.Seed();
      random.Skip(kSlotsPerStream);
    }
    return std::array<LazyStream, kApproachCount>{
        LazyStream(starts[0], mixes[Approach::W]), LazyStream(starts[1], mixes[Approach::S]),
        LazyStream(starts[2], mixes[Approach::E]), LazyStream(starts[3], mixes[Approach::N])};
  }();
  for (LazyStream& stream : streams) stream.DrawThrough(kCountedSlots);

  RunWindow window;
  for (Approach a : kApproaches) {
    const LazyStream& own = streams[static_cast<std::size_t>(IndexOf(a))];
    window.StraightCount[a] = own.StraightInWindow();
    window.RightCount[a] = own.RightInWindow();
    window.ExitCount[a] = own.ExitInWindow();
    AssignWindowCatchUps(own, streams[static_cast<std::size_t>(IndexOf(MergingApproach(a)))],
                         window.CatchUp[a]);
  }
  return window;
}
