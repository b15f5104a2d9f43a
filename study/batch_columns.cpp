/*
 * Builds the list of a batch's columns once, on first use, and looks up mix shares by the same
 * numbering, so a Share column's index given to MixShare yields that column's value.
 */
#include "study/batch_columns.h"

#include <fmt/format.h>

namespace {

constexpr const char* kShareNames[] = {"straight", "right", "exit"};

}  // namespace

const std::vector<BatchColumn>& BatchColumns() {
  static const std::vector<BatchColumn> columns = [] {
    std::vector<BatchColumn> all{{"seed", ColumnKind::Seed, 0}};
    for (int i = 0; i < kFigureCount; ++i) {
      const Figure& figure = Figures()[static_cast<std::size_t>(i)];
      all.push_back({figure.name, figure.whole ? ColumnKind::Count : ColumnKind::Mean, i});
    }
    for (int i = 0; i < kMixColumns; ++i) {
      all.push_back({fmt::format("{}_{}_share", ApproachLetter(kApproaches[static_cast<std::size_t>(i / 3)]),
                                 kShareNames[i % 3]),
                     ColumnKind::Share, i});
    }
    return all;
  }();
  return columns;
}

int MixShare(const MixSet& mixes, int index) {
  // Index 4 gives approach 4 / 3 = 1 and share 4 % 3 = 1: the second approach's Right.
  const MovementMix& mix = mixes[kApproaches[static_cast<std::size_t>(index / 3)]];
  const int shares[] = {mix.Straight, mix.Right, mix.Exit};
  return shares[index % 3];
}
