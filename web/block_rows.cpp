// Built without exception handling in the page (see CMakeLists.txt): the runs' loop stays plain WebAssembly.
#include "web/block_rows.h"

#include <algorithm>
#include <cstdlib>

#include "study/batch.h"

double* BlockRows(std::span<const MixSet> scenarios, std::uint32_t firstSeed, int seeds) {
  const std::size_t rowCount = scenarios.size() * static_cast<std::size_t>(seeds);
  auto* rows = static_cast<double*>(std::malloc(sizeof(FigureRow) * std::max<std::size_t>(rowCount, 1)));
  if (rows == nullptr) return nullptr;
  double* next = rows;
  for (const MixSet& mixes : scenarios) {
    for (int i = 0; i < seeds; ++i) {
      const FigureRow row = FiguresOfRun(mixes, firstSeed + static_cast<std::uint32_t>(i));
      next = std::copy(row.begin(), row.end(), next);
    }
  }
  return rows;
}
