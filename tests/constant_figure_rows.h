// Twenty made-up runs for the batch plots' tests: every merge figure 0 and no catch-up mean in
// any run (so named as constant and not drawn), and capacities and access spaces whose rows
// share one scale: W's narrow, N's wide.
#pragma once

#include <limits>
#include <vector>

#include "study/figures.h"

inline std::vector<FigureRow> ConstantFigureRows() {
  const auto index = [](const char* name) { return static_cast<std::size_t>(*FigureIndex(name)); };
  std::vector<FigureRow> rows;
  for (int run = 0; run < 20; ++run) {
    FigureRow row;
    row.fill(0);
    for (const char* name : {"W_catch_up_mean", "S_catch_up_mean", "E_catch_up_mean", "N_catch_up_mean"})
      row[index(name)] = std::numeric_limits<double>::quiet_NaN();
    row[index("W_capacity")] = 3000 + 36 * (run % 3);
    row[index("S_capacity")] = 3000;
    row[index("E_capacity")] = 3000 + 36 * (run % 2);
    row[index("N_capacity")] = 2500 + 36 * run;
    row[index("access_right")] = run % 5;
    rows.push_back(row);
  }
  return rows;
}
