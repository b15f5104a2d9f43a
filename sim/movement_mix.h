#pragma once

#include "geometry/approach.h"

// The shares of one approach's stream, in whole percent. Spaces take what is left of 100.
struct MovementMix {
  int Straight = 0;
  int Right = 0;
  int Exit = 0;

  friend constexpr bool operator==(const MovementMix&, const MovementMix&) = default;
};

constexpr int SpaceShare(const MovementMix& mix) { return 100 - mix.Straight - mix.Right - mix.Exit; }

using MixSet = PerApproach<MovementMix>;

// The mix every approach starts with, in the window's editors and wherever none is given.
inline constexpr MovementMix kDefaultMix{40, 30, 20};

constexpr MixSet DefaultMixSet() { return MixSet{{kDefaultMix, kDefaultMix, kDefaultMix, kDefaultMix}}; }
