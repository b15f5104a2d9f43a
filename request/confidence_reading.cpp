/*
 * Reads a confidence level in two steps: first the plain range, then ConfidenceProblem, whose
 * non-empty text becomes an InputError on the parameter's key.
 */
#include "request/confidence_reading.h"

#include "study/input_error.h"
#include "study/statistics.h"
#include "study/study_limits.h"

double ReadConfidence(const GivenParameter& given) {
  if (!given.Given()) return kDefaultConfidence;
  const double level = ReadReal(given, kLeastConfidence, kMostConfidence);
  if (const std::string problem = ConfidenceProblem(level); !problem.empty())
    throw InputError(given.key, problem);
  return level;
}
