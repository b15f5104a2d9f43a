/*
 * Splits what Straight leaves, rounding each part by itself, so the parts need not add up to it:
 * Straight 75 leaves 25, which gives 12, 8 and 4.
 */
#include "sim/mix_following.h"

#include "geometry/round_half_even.h"

StraightFollowers FollowStraight(int straight) {
  const int rest = 100 - straight;
  return {RoundHalfEven(rest / 2.0), RoundHalfEven(rest / 3.0), RoundHalfEven(rest / 6.0)};
}

MovementMix MixFollowingStraight(int straight) {
  const StraightFollowers followers = FollowStraight(straight);
  return {straight, followers.Right, followers.Exit};
}
