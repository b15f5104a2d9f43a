#include "study/batch_merge.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "sim/random_source.h"
#include "study/batch_csv.h"
#include "study/batch_report.h"
#include "study/input_error.h"
#include "study/row_relations.h"

namespace {

// Rows read between two calls of the caller's poll: a few milliseconds of reading.
constexpr int kRowsBetweenPolls = 4096;

// A file, known by its first run, so that the files can be taken in seed order, each read
// from its start to its end once. A regular file is opened again in its turn (but for the
// last, kept open), so that at most two files are open at once however many there are. A file that can be
// read only once (the standard input, a pipe, a FIFO): where it is the only one, it stays open until its
// turn; where there are more, each is kept, as it is read, in one temporary file, and read from there in its
// turn, so that what it held is read back whatever it was.
struct FileStart {
  std::string path;
  CsvRun first;
  std::unique_ptr<BatchCsvReader> open;      // the one file read once, still open
  std::int64_t keptAt = -1, keptLength = 0;  // where a file read once lies in the kept file
};

// The temporary file the files read once are kept in, removed as soon as it is made.
struct KeptFile {
  std::FILE* file = nullptr;
  ~KeptFile() {
    if (file) std::fclose(file);
  }
  int Descriptor() {
    if (!file && !(file = std::tmpfile()))
      throw std::runtime_error(
          fmt::format("cannot make a temporary file to keep what is read once: {}", std::strerror(errno)));
    return ::fileno(file);
  }
};

std::vector<FileStart> StartsInSeedOrder(const std::vector<std::string>& paths, KeptFile& kept,
                                         const std::function<void()>& poll) {
  std::vector<FileStart> files;
  if (std::count(paths.begin(), paths.end(), kStandardInputName) > 1)
    throw InputError::OfFile(kStandardInputName,
                             "is named more than once; the standard input can be read once");
  const auto readOnce = std::count_if(paths.begin(), paths.end(), ReadableOnce);
  for (const std::string& path : paths) {
    auto reader = std::make_unique<BatchCsvReader>(path, poll);
    FileStart file{path, {}, nullptr};
    const bool once = ReadableOnce(path);
    if (once && readOnce > 1) file.keptAt = reader->Keep(kept.Descriptor());
    if (!reader->Next(file.first)) throw InputError::OfFile(reader->Path(), "holds no runs");
    // Without a file read once, the last file stays open: one file alone is opened once.
    if ((once && readOnce == 1) || (readOnce == 0 && &path == &paths.back())) {
      file.open = std::move(reader);
    } else if (once) {
      for (CsvRun run; reader->Next(run);) {
      }
      file.keptLength = ::lseek(kept.Descriptor(), 0, SEEK_END) - file.keptAt;
    }
    files.push_back(std::move(file));
  }
  std::stable_sort(files.begin(), files.end(),
                   [](const FileStart& a, const FileStart& b) { return a.first.seed < b.first.seed; });
  return files;
}

// The file's reader, placed past its first run.
std::unique_ptr<BatchCsvReader> ReaderAfterFirstRun(FileStart& file, KeptFile& kept,
                                                    const std::function<void()>& poll) {
  if (file.open) return std::move(file.open);
  auto reader = file.keptAt >= 0 ? std::make_unique<BatchCsvReader>(file.path, kept.Descriptor(), file.keptAt,
                                                                    file.keptLength, poll)
                                 : std::make_unique<BatchCsvReader>(file.path, poll);
  CsvRun first;
  if (!reader->Next(first) || first.seed != file.first.seed)
    throw InputError::OfFile(reader->Path(), "changed while it was read");
  return reader;
}

}  // namespace

MergedBatch MergeBatchCsvFiles(const std::vector<std::string>& paths, const std::function<void()>& poll) {
  KeptFile kept;
  std::vector<FileStart> files = StartsInSeedOrder(paths, kept, poll);
  const MixSet mixes = files.front().first.mixes;
  const std::uint32_t firstSeed = files.front().first.seed;
  BatchTotals totals;
  std::uint64_t next = firstSeed;  // the seed the next row must have; past kLastSeed, none may come
  std::string previous;
  int rowsSincePoll = 0;
  for (FileStart& file : files) {
    const std::unique_ptr<BatchCsvReader> reader = ReaderAfterFirstRun(file, kept, poll);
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
