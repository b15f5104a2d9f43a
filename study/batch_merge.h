#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/movement_mix.h"
#include "study/batch.h"

// A batch put together again from its CSV, or from the CSVs of its shards.
struct MergedBatch {
  BatchTotals totals;
  std::uint32_t firstSeed = 0;
  MixSet mixes{};
};

// Reads the files and takes their rows in seed order, as the batch took them, so the totals
// are the batch's, bit for bit. Files of other batches are refused with InputError: other
// columns or mixes, seeds that overlap, seeds missing between them, seeds past the last one,
// and rows whose figures no run gives together (study/row_relations.h).
// Any number of files may be given: at most two are open at once. `poll`, if given, is called
// every few thousand rows; what it throws stops the reading and is passed on.
MergedBatch MergeBatchCsvFiles(const std::vector<std::string>& paths, const std::function<void()>& poll = {});
