#include "study/batch_merge.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "sim/random_source.h"
#include "study/batch_csv.h"
#include "study/batch_report.h"
#include "study/input_error.h"

namespace {

// A file with the first run read already, so that the files can be taken in seed order.
struct OpenedFile {
  std::unique_ptr<BatchCsvReader> reader;
  CsvRun first;
};

std::vector<OpenedFile> OpenInSeedOrder(const std::vector<std::string>& paths) {
  std::vector<OpenedFile> files;
  for (const std::string& path : paths) {
    OpenedFile file{std::make_unique<BatchCsvReader>(path), {}};
    if (!file.reader->Next(file.first)) throw InputError::OfFile(path, "holds no runs");
    files.push_back(std::move(file));
  }
  std::sort(files.begin(), files.end(),
            [](const OpenedFile& a, const OpenedFile& b) { return a.first.seed < b.first.seed; });
  return files;
}

}  // namespace

MergedBatch MergeBatchCsvFiles(const std::vector<std::string>& paths) {
  std::vector<OpenedFile> files = OpenInSeedOrder(paths);
  const MixSet mixes = files.front().first.mixes;
  const std::uint32_t firstSeed = files.front().first.seed;
  BatchTotals totals;
  std::uint64_t next = firstSeed;  // the seed the next row must have; past kLastSeed, none may come
  const std::string* previous = nullptr;
  for (OpenedFile& file : files) {
    const std::string& path = file.reader->Path();
    if (next > kLastSeed)
      throw InputError::OfFile(
          path, fmt::format("its seeds follow {}'s, which end at the last seed, {}", *previous, kLastSeed));
    if (file.first.seed < next)
      throw InputError::OfFile(path, fmt::format("its seeds overlap those of {}", *previous));
    if (file.first.seed > next) {
      throw InputError::OfFile(
          path, fmt::format("seeds {} to {} are missing before it", next, file.first.seed - 1));
    }
    CsvRun run = file.first;
    do {
      if (next > kLastSeed) {
        throw InputError::OfFile(
            path, fmt::format("line {}: seed {} follows the last seed, {}, which no batch passes",
                              file.reader->Row(), run.seed, kLastSeed));
      }
      if (run.seed != next)
        throw InputError::OfFile(
            path, fmt::format("line {}: seed {} where {} should follow", file.reader->Row(), run.seed, next));
      if (!(run.mixes == mixes))
        throw InputError::OfFile(path, fmt::format("line {}: its mixes {} differ from {}", file.reader->Row(),
                                                   MixesText(run.mixes), MixesText(mixes)));
      totals.Add(std::span(&run.figures, 1));
      ++next;
    } while (file.reader->Next(run));
    previous = &path;
  }
  return {totals, firstSeed, mixes};
}
