// Built without exception handling (see CMakeLists.txt): the runs' loop stays plain WebAssembly.
#include "web/block_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

double* BlockRows(const BatchPlan& plan) {
  auto* rows = static_cast<double*>(std::malloc(sizeof(FigureRow) * static_cast<std::size_t>(plan.runs)));
  if (rows == nullptr) return nullptr;
  for (int i = 0; i < plan.runs; ++i) {
    const FigureRow row = FiguresOfRun(plan.mixes, plan.firstSeed + static_cast<std::uint32_t>(i));
    std::copy(row.begin(), row.end(), rows + static_cast<std::ptrdiff_t>(i) * kFigureCount);
  }
  return rows;
}
