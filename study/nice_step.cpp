#include "study/nice_step.h"

#include <cassert>
#include <initializer_list>

namespace {

// The least k >= 0 with 1 / 10^k at most x > 0, and 10^k itself: multiplied up from 1, each
// an IEEE-rounded operation. (10^k overflows to infinity before k passes 309, which ends it.)
struct Tenths {
  int k = 0;
  double power = 1;
};
Tenths TenthsReaching(double x) {
  Tenths tenths;
  while (1 / tenths.power > x) {
    tenths.power *= 10;
    ++tenths.k;
  }
  return tenths;
}

// The greatest power of ten at most x > 0: multiplied up from 1, or 1 divided by one.
double PowerOfTenAtMost(double x) {
  assert(x > 0 && "a power of ten below a positive number");
  if (x < 1) return 1 / TenthsReaching(x).power;
  double power = 1;
  while (power * 10 <= x) power *= 10;
  return power;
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
  return TenthsReaching(step).k;
}
