#pragma once

#include "sim/movement_mix.h"

// How Right, Exit and Space follow Straight, as an editor's Straight arrows make them follow:
// Right takes a half of what Straight leaves, Exit a third and Space a sixth, each rounded to
// the nearest whole number, halves to even.
struct StraightFollowers {
  int Right = 0;
  int Exit = 0;
  int Space = 0;
};
StraightFollowers FollowStraight(int straight);

// The mix an editor holds once Straight has been set to `straight` (0 to 100) with its arrows
// from the start-up mix: Right and Exit as FollowStraight gives them.
MovementMix MixFollowingStraight(int straight);

// The Exit share an editor's Right handler sets once Right is `right` beside `straight`: two
// thirds of what the two leave, rounded to the nearest whole number, halves to even.
int ExitFollowingRight(int straight, int right);

// The mix an editor holding `mix` holds once Right has been set to `right` (0 to 100 minus
// Straight): Exit as ExitFollowingRight gives it, or as it was where Right held `right`
// already, since a write that changes nothing runs no handler.
MovementMix MixFollowingRight(const MovementMix& mix, int right);
