#include "study/batch_merge.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "sim/random_source.h"
#include "study/batch_csv.h"
#include "study/batch_report.h"
#include "study/input_error.h"
#include "study/row_relations.h"

namespace {

// Rows read between two calls of the caller's poll: a few milliseconds of reading.
constexpr int kRowsBetweenPolls = 4096;

// A file, known by its first run, so that the files can be taken in seed order. Only the
// standard input stays open until its turn, since it cannot be read twice; every other file
// is opened again then, so that at most two files are open at once, however many there are.
struct FileStart {
  std::string path;
  CsvRun first;
  std::unique_ptr<BatchCsvReader> kept;  // the standard input's reader
};

std::vector<FileStart> StartsInSeedOrder(const std::vector<std::string>& paths) {
  std::vector<FileStart> files;
  if (std::count(paths.begin(), paths.end(), kStandardInputName) > 1)
    throw InputError::OfFile(kStandardInputName,
                             "is named more than once; the standard input can be read once");
  for (const std::string& path : paths) {
    auto reader = std::make_unique<BatchCsvReader>(path);
    FileStart file{path, {}, nullptr};
    if (!reader->Next(file.first)) throw InputError::OfFile(reader->Path(), "holds no runs");
    if (path == kStandardInputName) file.kept = std::move(reader);
    files.push_back(std::move(file));
  }
  std::stable_sort(files.begin(), files.end(),
                   [](const FileStart& a, const FileStart& b) { return a.first.seed < b.first.seed; });
  return files;
}

// The file's reader, placed past its first run.
std::unique_ptr<BatchCsvReader> ReaderAfterFirstRun(FileStart& file) {
  if (file.kept) return std::move(file.kept);
  auto reader = std::make_unique<BatchCsvReader>(file.path);
  CsvRun first;
  if (!reader->Next(first) || first.seed != file.first.seed)
    throw InputError::OfFile(reader->Path(), "changed while it was read");
  return reader;
}

}  // namespace

MergedBatch MergeBatchCsvFiles(const std::vector<std::string>& paths, const std::function<void()>& poll) {
  std::vector<FileStart> files = StartsInSeedOrder(paths);
  const MixSet mixes = files.front().first.mixes;
  const std::uint32_t firstSeed = files.front().first.seed;
  BatchTotals totals;
  std::uint64_t next = firstSeed;  // the seed the next row must have; past kLastSeed, none may come
  std::string previous;
  int rowsSincePoll = 0;
  for (FileStart& file : files) {
    const std::unique_ptr<BatchCsvReader> reader = ReaderAfterFirstRun(file);
    const std::string& path = reader->Path();
    if (next > kLastSeed)
      throw InputError::OfFile(
          path, fmt::format("its seeds follow {}'s, which end at the last seed, {}", previous, kLastSeed));
    if (file.first.seed < next)
      throw InputError::OfFile(path, fmt::format("its seeds overlap those of {}", previous));
    if (file.first.seed > next) {
      throw InputError::OfFile(
          path, fmt::format("seeds {} to {} are missing before it", next, file.first.seed - 1));
    }
    CsvRun run = file.first;
    do {
      if (next > kLastSeed) {
        throw InputError::OfFile(
            path, fmt::format("line {}: seed {} follows the last seed, {}, which no batch passes",
                              reader->Row(), run.seed, kLastSeed));
      }
      if (run.seed != next)
        throw InputError::OfFile(
            path, fmt::format("line {}: seed {} where {} should follow", reader->Row(), run.seed, next));
      if (const std::string broken = BrokenRelation(run.figures); !broken.empty())
        throw InputError::OfFile(
            path, fmt::format("line {}: no run gives these figures: {}", reader->Row(), broken));
      if (!(run.mixes == mixes))
        throw InputError::OfFile(path, fmt::format("line {}: its mixes {} differ from {}", reader->Row(),
                                                   MixesText(run.mixes), MixesText(mixes)));
      totals.Add(std::span(&run.figures, 1));
      ++next;
      if (poll && ++rowsSincePoll == kRowsBetweenPolls) {
        rowsSincePoll = 0;
        poll();
      }
    } while (reader->Next(run));
    previous = path;
  }
  return {totals, firstSeed, mixes};
}
