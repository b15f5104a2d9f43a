#pragma once

#include <cstdint>

#include "request/given_value.h"
#include "request/parameter.h"
#include "study/batch.h"

// Two scenarios played on the same seeds and compared figure by figure.
struct CompareRequest {
  MixSet a = DefaultMixSet(), b = DefaultMixSet();
  int runs = 0;
  std::uint32_t firstSeed = 0;
  double confidence = 0;
  int threads = 1;

  BatchPlan Plan() const { return {a, firstSeed, runs, threads}; }
};

// The runs of each scenario unless told.
inline constexpr int kDefaultComparedRuns = 1000;

const Parameters& CompareParameters();
CompareRequest ReadCompareRequest(const Arguments& arguments);
