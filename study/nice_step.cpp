/*
 * Rounds span / ticks, which must be positive, up to a round step: 97 over 10 ticks is 9.7, giving
 * 10.
 */
#include "study/nice_step.h"

#include <cmath>
#include <initializer_list>

double NiceStep(double span, int ticks) {
  const double rough = span / ticks;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= rough) return factor * power;
  }
  return 10 * power;
}
