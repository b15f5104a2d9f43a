#pragma once

#include <cstdint>
#include <optional>

#include "request/given_value.h"
#include "request/parameter.h"
#include "study/batch.h"

// One of N shares of a batch, "K/N" with 1 <= K <= N: runs floor((K - 1) R / N) to
// floor(K R / N) - 1 of a batch of R runs, so that the shares of a batch cover it once.
struct Shard {
  int k = 1, n = 1;
  int FirstRun(int runs) const { return static_cast<int>(static_cast<long long>(k - 1) * runs / n); }
  int EndRun(int runs) const { return static_cast<int>(static_cast<long long>(k) * runs / n); }
};

// Many independent runs with seeds firstSeed, firstSeed + 1, ...; or one share of them.
struct BatchRequest {
  int runs = 0;
  std::uint32_t firstSeed = 0;
  MixSet mixes = DefaultMixSet();
  int threads = 1;
  std::optional<Shard> shard;

  // The runs to play: all of them, or the shard's.
  BatchPlan Plan() const;
};

const Parameters& BatchParameters();
BatchRequest ReadBatchRequest(const Arguments& arguments);
