#include "study/nice_step.h"

#include <cassert>
#include <initializer_list>

namespace {

// The greatest power of ten at most x > 0: multiplied up from 1, or 1 divided by one, each an
// IEEE-rounded operation.
double PowerOfTenAtMost(double x) {
  assert(x > 0 && "a power of ten below a positive number");
  double power = 1;
  if (x >= 1) {
    while (power * 10 <= x) power *= 10;
    return power;
  }
  double tenths = 1;  // 10^k, with 1 / 10^k the candidate
  while (1 / tenths > x) tenths *= 10;
  return 1 / tenths;
}

}  // namespace

double NiceStep(double span, int ticks) {
  const double rough = span / ticks;
  const double power = PowerOfTenAtMost(rough);
  for (double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= rough) return factor * power;
  }
  return 10 * power;
}

int DecimalsFor(double step) {
  assert(step > 0 && "decimals of a positive step");
  int decimals = 0;
  for (double tenths = 1; 1 / tenths > step && decimals < 340; tenths *= 10) ++decimals;
  return decimals;
}
