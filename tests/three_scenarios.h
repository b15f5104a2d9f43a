#pragma once

#include "study/comparison.h"

// Runs of A, B1 and B2 in which W_catch_up_mean differs by d1 from A to B1 (1, 2, 4, 2: t = 3.58
// on 3 degrees of freedom, p = 0.037) and W_capacity by about 5 (p far below 0.001); B2 is A. Of
// the pairs A-B1, A-B2, B1-B2, A-B2 has no test, so Holm's m is 2: W_catch_up_mean's p of 0.037
// becomes 0.074 for both pairs that have one, and no longer stands at the 5% level; W_capacity's
// stands. access_up differs by the same 5 or so from A in B1 and in B2, and not at all from B1
// to B2; W_spaces by exactly 1 from A to B1 and 20 from A to B2, in every run (no test, but a
// difference for certain). Every other figure is the same in every scenario.
inline ScenarioComparison ThreeScenarios() {
  const int figure = *FigureIndex("W_catch_up_mean"), other = *FigureIndex("W_capacity"),
            both = *FigureIndex("access_up"), spaces = *FigureIndex("W_spaces");
  const double a[] = {10, 20, 30, 40}, d1[] = {1, 2, 4, 2}, d2[] = {5, 5.1, 4.9, 5};
  ScenarioComparison compared(3);
  for (std::size_t r = 0; r < 4; ++r) {
    FigureRow rows[3];
    for (FigureRow& row : rows) row.fill(7);
    for (std::size_t s = 0; s < 3; ++s) {
      rows[s][static_cast<std::size_t>(figure)] = a[r] + (s == 1 ? d1[r] : 0);
      rows[s][static_cast<std::size_t>(other)] = a[r] + (s == 1 ? d2[r] : 0);
      rows[s][static_cast<std::size_t>(both)] = a[r] + (s > 0 ? d2[r] : 0);
      rows[s][static_cast<std::size_t>(spaces)] = a[r] + (s == 1 ? 1 : s == 2 ? 20 : 0);
    }
    compared.Add(rows);
  }
  return compared;
}
