#pragma once

#include <cstdint>
#include <vector>

#include "request/given_value.h"
#include "request/mixes_reading.h"
#include "request/parameter.h"
#include "study/batch.h"

// Scenario A and one or more scenarios B played on the same seeds and compared figure by
// figure: each B with A, and the Bs with each other.
struct CompareRequest {
  MixSet a = DefaultMixSet(), b = DefaultMixSet();
  std::vector<MixSet> more;  // B2, B3, ...: with none, a comparison of two
  int runs = 0;
  std::uint32_t firstSeed = 0;
  double confidence = 0;
  int threads = 1;

  BatchPlan Plan() const { return {a, firstSeed, runs, threads}; }
  // A, B (B1), B2, ...
  std::vector<MixSet> Scenarios() const;
};

// The most scenarios B one comparison takes: their pairs are tested and drawn figure by figure.
inline constexpr int kMostScenariosB = 8;

// The runs of each scenario unless told.
inline constexpr int kDefaultComparedRuns = 1000;

// Between the approaches of one scenario B given as a text.
inline constexpr const char* kScenarioSeparators = ", \t\n";

const Parameters& CompareParameters();
// The scenarios B, B1 first, each with the approaches it names: a map of one scenario's
// approaches, or a list of scenarios, each a map or a text of its mixes apart by commas
// ("W=60/20/13,S=50/20/10"); where values are text, each text is one scenario (one --b).
std::vector<MixesReading> ReadScenariosB(const GivenParameter& b);
CompareRequest ReadCompareRequest(const Arguments& arguments);
