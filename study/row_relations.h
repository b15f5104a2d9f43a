#pragma once

#include <string>

#include "study/figures.h"

// The relations every run's figures keep among themselves, taken from how the engine makes
// them (results/): per approach, its counts fill at most the 99 counted slots, its spaces are
// what they leave of the 100, its capacity follows from its spaces, and no more of its
// straight vehicles find no gap or fall back than there are; its mean catch-up is there just
// when one of them has a gap, below 0 when all of those fall back, at least 0 when none does,
// and a whole sum of catch-ups divided among them; each lane's access spaces are what its
// straight vehicles and the right-turners merging into it leave of its 100 slots. A row of
// figures that breaks one was made by no run.
//
// The relation `row` breaks, in words that name its figures; "" for a row a run can give.
std::string BrokenRelation(const FigureRow& row);
