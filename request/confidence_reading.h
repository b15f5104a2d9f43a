#pragma once

#include "request/value_reading.h"

// A confidence level above 0 and below 1 whose intervals are finite; 0.95 unless given.
inline constexpr double kDefaultConfidence = 0.95;
double ReadConfidence(const GivenParameter& given);
