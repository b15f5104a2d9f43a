/*
 * Derives the shares that follow when Straight or Right is set.
 */
#include "sim/mix_following.h"

#include "geometry/round_half_even.h"

StraightFollowers FollowStraight(int straight) {
  // Each share is rounded by itself, so they can miss the rest: Straight 87 leaves 13, giving 6, 4
  // and 2.
  const int rest = 100 - straight;
  return {RoundHalfEven(rest / 2.0), RoundHalfEven(rest / 3.0), RoundHalfEven(rest / 6.0)};
}

MovementMix MixFollowingStraight(int straight) {
  const StraightFollowers followers = FollowStraight(straight);
  return {straight, followers.Right, followers.Exit};
}

int ExitFollowingRight(int straight, int right) {
  // Straight 40 and Right 30 leave 30, so Exit is 20.
  return RoundHalfEven(2.0 * (100 - right - straight) / 3.0);
}

MovementMix MixFollowingRight(const MovementMix& mix, int right) {
  if (right == mix.Right) return mix;
  return {mix.Straight, right, ExitFollowingRight(mix.Straight, right)};
}
