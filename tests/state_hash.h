#pragma once

#include <cstdint>
#include <cstring>

#include "sim/run_state.h"

// FNV-1a over everything a run computes, so that any change to the arithmetic shows at once.
// Extended reals are hashed by their 10 significant bytes; the padding of long double is
// not part of the value.
class StateHash {
 public:
  std::uint64_t Of(const RunState& s) {
    for (Approach a : kApproaches) {
      for (const auto* list :
           {&s.StraightList[a], &s.RightList[a], &s.ExitList[a], &s.SpaceList[a], &s.RailList[a]}) {
        for (int k = 1; k <= kSlotsPerStream; ++k) Add((*list)[k]);
      }
      for (int count :
           {s.StraightCount[a], s.RightCount[a], s.ExitCount[a], s.SpaceCount[a], s.WindowStraightCount[a],
            s.WindowRightCount[a], s.WindowExitCount[a], s.WindowSpaceCount[a]}) {
        Add(count);
      }
      for (const auto* table : {&s.StraightPos[a], &s.RightPos[a], &s.ExitPos[a], &s.RailPos[a]}) {
        for (int k = 1; k <= kPositionCapacity; ++k) Add((*table)[k]);
      }
      for (int k = 1; k <= kSlotsPerStream; ++k) Add(s.CatchUp[a][k]);
      for (int k = 1; k <= kPositionCapacity; ++k) Add(s.EntryFrame[a][k]);
    }
    Add(s.FrameNumber);
    Add(s.ProgressPercent);
    return hash_;
  }

 private:
  void AddBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001b3ull;
  }
  void Add(int v) { AddBytes(&v, sizeof v); }
  void Add(long double v) { AddBytes(&v, 10); }

  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};
