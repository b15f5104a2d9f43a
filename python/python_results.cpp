#include "python/python_results.h"

#include <QImage>
#include <array>
#include <cstring>
#include <map>

#include "media/run_picture.h"
#include "platform/manual_clock.h"
#include "study/batch.h"
#include "study/batch_columns.h"

namespace py = pybind11;

namespace {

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

py::dict PlayPythonBatch(const BatchPlan& plan, const std::function<void(int done)>& progress) {
  BatchArrays columns = MakeBatchArrays(plan.runs);
  {
    const py::gil_scoped_release released;  // the arrays are written through raw pointers only
    PlayBatch(
        plan,
        [&](std::uint32_t blockSeed, std::span<const FigureRow> rows) {
          const std::size_t first = blockSeed - plan.firstSeed;
          for (std::size_t i = 0; i < rows.size(); ++i)
            FillRow(columns, first + i, blockSeed + static_cast<std::uint32_t>(i), rows[i], plan.mixes);
        },
        progress);
  }
  return columns.arrays;
}

namespace {

py::array_t<std::uint8_t> ArrayOf(const QImage& shown) {
  const QImage picture = shown.convertToFormat(QImage::Format_RGB888);
  py::array_t<std::uint8_t> array({picture.height(), picture.width(), 3});
  std::uint8_t* out = array.mutable_data();
  const auto rowBytes = static_cast<std::size_t>(picture.width()) * 3;
  for (int y = 0; y < picture.height(); ++y)
    std::memcpy(out + static_cast<std::size_t>(y) * rowBytes, picture.constScanLine(y), rowBytes);
  return array;
}

}  // namespace

py::array_t<std::uint8_t> PythonRunPicture(std::uint32_t seed, const MixSet& mixes,
                                           std::optional<int> stopAtFrame, std::optional<int> frame) {
  QImage picture;
  {
    const py::gil_scoped_release released;
    picture = RunPicture(mixes, seed, stopAtFrame, frame, ManualClock());
  }
  return ArrayOf(picture);
}

py::list PythonRunFrames(std::uint32_t seed, const MixSet& mixes, const std::vector<int>& frames) {
  std::map<int, QImage> pictures;
  for (int frame : frames) pictures[frame];
  {
    const py::gil_scoped_release released;
    PlayDrawnRun(mixes, seed, std::nullopt, ManualClock(), [&](int frame, const QImage& shown) {
      const auto wanted = pictures.find(frame);
      if (wanted != pictures.end()) wanted->second = shown.copy();
    });
  }
  py::list arrays;
  for (int frame : frames) arrays.append(ArrayOf(pictures[frame]));
  return arrays;
}
