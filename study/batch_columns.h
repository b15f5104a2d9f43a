#pragma once

#include <string>
#include <vector>

#include "sim/movement_mix.h"
#include "study/figures.h"

// The columns of a batch's table, in order: the seed, every figure (as Figures() lists them),
// then the Straight, Right and Exit shares of each approach's mix, so that every row says all
// there is of its run. The CSV's header and its reader, and the Python module's arrays, all
// take their columns from this one list.
enum class ColumnKind { Seed, Count, Mean, Share };

struct BatchColumn {
  std::string name;  // "seed", "W_straight" ... "N_catch_up_mean", "W_straight_share" ...
  ColumnKind kind;
  int index;  // the figure's index for a Count or a Mean, the share's for a Share; 0 for the seed
};

inline constexpr int kMixColumns = 3 * kApproachCount;
inline constexpr int kBatchColumnCount = 1 + kFigureCount + kMixColumns;

const std::vector<BatchColumn>& BatchColumns();

// Share `index` of the mixes, in the order of the columns: W's Straight, Right, Exit, then S's ...
int MixShare(const MixSet& mixes, int index);
