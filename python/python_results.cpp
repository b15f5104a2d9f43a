#include "python/python_results.h"

#include <QImage>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "media/run_picture.h"
#include "platform/manual_clock.h"
#include "results/run_figures.h"
#include "sim/headless_run.h"
#include "sim/run_window.h"
#include "study/batch.h"
#include "study/batch_columns.h"

namespace py = pybind11;

namespace {

std::string Letter(Approach a) { return std::string(1, ApproachLetter(a)); }

// A figure as Python holds it: a count as int, a mean as float, none as None.
py::object FigureValue(const Figure& figure, double value) {
  if (std::isnan(value)) return py::none();
  if (figure.whole) return py::int_(static_cast<long long>(value));
  return py::float_(value);
}

py::array_t<long double> PositionsArray(const PositionTable& positions) {
  py::array_t<long double> array(kMovedVehicles);
  long double* out = array.mutable_data();
  for (int k = 1; k <= kMovedVehicles; ++k) out[k - 1] = positions[k];
  return array;
}

// The columns of a batch as arrays, and where each is filled.
struct BatchArrays {
  py::dict arrays;
  std::int64_t* seeds = nullptr;
  std::array<std::int32_t*, kFigureCount> counts{};  // null for a mean's column ...
  std::array<double*, kFigureCount> means{};         // ... and for a count's
  std::array<std::int32_t*, kMixColumns> mixes{};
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
    if (columns.counts[i]) {
      columns.counts[i][at] = static_cast<std::int32_t>(row[i]);
    } else {
      columns.means[i][at] = row[i];
    }
  }
  for (int i = 0; i < kMixColumns; ++i) columns.mixes[static_cast<std::size_t>(i)][at] = MixShare(mixes, i);
}

}  // namespace

PythonRun PlayPythonRun(std::uint32_t seed, const MixSet& mixes, std::optional<int> stopAtFrame) {
  std::unique_ptr<RunState> state;
  {
    const py::gil_scoped_release released;
    state = PlaySeededRun(mixes, seed, ManualClock(), stopAtFrame);
  }
  PythonRun run{seed, state->FrameNumber, {}, {}, {}};
  const FigureRow row = RowOf(FiguresOf(RunWindowOf(*state)));
  for (std::size_t i = 0; i < row.size(); ++i)
    run.figures[Figures()[i].name.c_str()] = FigureValue(Figures()[i], row[i]);
  for (Approach a : kApproaches) {
    py::array_t<std::int32_t> catchUps(state->WindowStraightCount[a]);
    for (int i = 1; i <= state->WindowStraightCount[a]; ++i)
      catchUps.mutable_data()[i - 1] = static_cast<std::int32_t>(state->CatchUp[a][i]);
    run.catchUp[Letter(a).c_str()] = catchUps;
    py::dict positions;
    positions["straight"] = PositionsArray(state->StraightPos[a]);
    positions["right"] = PositionsArray(state->RightPos[a]);
    positions["exit"] = PositionsArray(state->ExitPos[a]);
    run.positions[Letter(a).c_str()] = positions;
  }
  return run;
}

py::dict PlayPythonBatch(int runs, std::uint32_t firstSeed, const MixSet& mixes, int threads) {
  BatchArrays columns = MakeBatchArrays(runs);
  {
    const py::gil_scoped_release released;  // the arrays are written through raw pointers only
    PlayBatch({mixes, firstSeed, runs, threads},
              [&](std::uint32_t blockSeed, std::span<const FigureRow> rows) {
                const std::size_t first = blockSeed - firstSeed;
                for (std::size_t i = 0; i < rows.size(); ++i)
                  FillRow(columns, first + i, blockSeed + static_cast<std::uint32_t>(i), rows[i], mixes);
              });
  }
  return columns.arrays;
}

py::array_t<std::uint8_t> PythonRunPicture(std::uint32_t seed, const MixSet& mixes,
                                           std::optional<int> stopAtFrame, std::optional<int> frame) {
  QImage picture;
  {
    const py::gil_scoped_release released;
    picture =
        RunPicture(mixes, seed, stopAtFrame, frame, ManualClock()).convertToFormat(QImage::Format_RGB888);
  }
  py::array_t<std::uint8_t> array({picture.height(), picture.width(), 3});
  std::uint8_t* out = array.mutable_data();
  const auto rowBytes = static_cast<std::size_t>(picture.width()) * 3;
  for (int y = 0; y < picture.height(); ++y)
    std::memcpy(out + static_cast<std::size_t>(y) * rowBytes, picture.constScanLine(y), rowBytes);
  return array;
}
