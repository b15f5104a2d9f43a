/*
 * Plays a batch straight into NumPy columns. MakeBatchArrays allocates every column at full length
 * and keeps a raw pointer to its data beside the dict that owns the array. The engine's block
 * callback then writes rows through those pointers with the GIL released, so the dict has to keep
 * its arrays until PlayBatch returns.
 */
#include "python/python_results.h"

#include <array>

#include "python/column_types.h"
#include "study/batch.h"
#include "study/batch_columns.h"

namespace py = pybind11;

namespace {

// The columns of a batch as arrays, and where each is filled.
struct BatchArrays {
  py::dict arrays;
  SeedElement* seeds = nullptr;
  std::array<CountElement*, kFigureCount> counts{};  // null for a mean's column ...
  std::array<MeanElement*, kFigureCount> means{};    // ... and for a count's
  std::array<ShareElement*, kMixColumns> mixes{};
};

// A new array of `runs` values, with where to fill it.
template <typename T>
py::array_t<T> Filled(int runs, T*& data) {
  py::array_t<T> array(runs);
  data = array.mutable_data();
  return array;
}

BatchArrays MakeBatchArrays(int runs) {
  BatchArrays columns;
  for (const BatchColumn& column : BatchColumns()) {
    // The index counts within the column's kind: it picks a figure for Count and Mean, and a mix
    // column for Share.
    const auto i = static_cast<std::size_t>(column.index);
    py::array array;
    switch (column.kind) {
      case ColumnKind::Seed: array = Filled(runs, columns.seeds); break;
      case ColumnKind::Count: array = Filled(runs, columns.counts[i]); break;
      case ColumnKind::Mean: array = Filled(runs, columns.means[i]); break;
      case ColumnKind::Share: array = Filled(runs, columns.mixes[i]); break;
    }
    columns.arrays[column.name.c_str()] = array;
  }
  return columns;
}

void FillRow(BatchArrays& columns, std::size_t at, std::uint32_t seed, const FigureRow& row,
             const MixSet& mixes) {
  columns.seeds[at] = seed;
  for (std::size_t i = 0; i < row.size(); ++i) {
    // Each figure needs exactly one of its two pointers set: a null count pointer is taken to mean
    // that the mean's column exists.
    if (columns.counts[i]) {
      columns.counts[i][at] = static_cast<CountElement>(row[i]);
    } else {
      columns.means[i][at] = row[i];
    }
  }
  for (int i = 0; i < kMixColumns; ++i) columns.mixes[static_cast<std::size_t>(i)][at] = MixShare(mixes, i);
}

}  // namespace

py::dict PlayPythonBatch(const BatchPlan& plan, const std::function<void(int done)>& progress) {
  BatchArrays columns = MakeBatchArrays(plan.runs);
  {
    const py::gil_scoped_release released;  // the arrays are written through raw pointers only
    PlayBatch(
        plan,
        [&](std::uint32_t blockSeed, std::span<const FigureRow> rows) {
          // The seed alone decides where a block goes, whatever order blocks come in: with
          // firstSeed 100, a block starting at seed 164 fills rows 64 onwards.
          const std::size_t first = blockSeed - plan.firstSeed;
          for (std::size_t i = 0; i < rows.size(); ++i)
            FillRow(columns, first + i, blockSeed + static_cast<std::uint32_t>(i), rows[i], plan.mixes);
        },
        progress);
  }
  return columns.arrays;
}
