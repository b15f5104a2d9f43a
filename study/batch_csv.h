#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "sim/movement_mix.h"
#include "study/figures.h"
#include "study/input_error.h"

// The batch's CSV: a header row of the names of the batch's columns, then one row per run: its
// seed, every figure (a mean that a run does not have is an empty field), and the mixes it was
// played with.
std::string CsvHeader();
void AppendCsvRows(std::string& csv, std::uint32_t firstSeed, std::span<const FigureRow> rows,
                   const MixSet& mixes);

// One run's figures as CSV fields, each after a comma: counts as whole numbers, a mean in the
// shortest form that reads back as the same double, or empty where the run has none.
void AppendCsvFields(std::string& csv, const FigureRow& row);

// One row of a batch's CSV, read back.
struct CsvRun {
  std::uint32_t seed = 0;
  FigureRow figures{};
  MixSet mixes;
};

// Reads a batch's CSV back, row by row, exactly as it was written. Anything else throws
// InputError naming the file, and for a row its line and column, quoting the field: another
// header, a field that is no value a run gives (an infinite or negative count, a catch-up
// mean of 100), a row with fields too few or too many, a line too long to be a row, a last line
// without its newline (a file cut short), and files that are no CSV at all (a folder, an empty
// file, CR LF line ends, a byte-order mark).
// The name that reads the standard input, as for most Unix programs.
inline constexpr const char* kStandardInputName = "-";

// Whether `path` can be read only once: the standard input, a pipe, a FIFO, a device, a
// socket, or a link to one (/dev/stdin, a shell's process substitution).
bool ReadableOnce(const std::string& path);

class BatchCsvReader {
 public:
  // The longest line a batch's CSV has is a few hundred characters.
  static constexpr std::size_t kLongestLine = 4096;

  // Reads and checks the header; "-": the standard input. `poll`, if given, is called when a
  // signal interrupts the wait for the file (a FIFO with no writer yet, a slow pipe): what it
  // throws stops the reading.
  explicit BatchCsvReader(std::string path, std::function<void()> poll = {});
  // The file `path` read from `length` bytes that a Keep() wrote into `kept` at `offset`.
  BatchCsvReader(std::string path, int kept, std::int64_t offset, std::int64_t length,
                 std::function<void()> poll = {});
  ~BatchCsvReader();
  BatchCsvReader(const BatchCsvReader&) = delete;
  BatchCsvReader& operator=(const BatchCsvReader&) = delete;

  bool Next(CsvRun& run);  // false at the end
  const std::string& Path() const { return path_; }
  int Row() const { return row_; }  // the line of the row read last, the header being line 1
  // From now on, every line read (the header's already) is also appended to `kept`, an open
  // file; returns the offset where they start. Throws std::runtime_error when it cannot be written.
  std::int64_t Keep(int kept);

 private:
  void Open(const std::string& opened);
  void CheckHeader();
  bool ReadLine(std::string& line);
  void AwaitBytes();  // until a stream has bytes, hearing the caller's poll meanwhile
  bool Fill();        // more bytes into the buffer; false at the end
  void Append(int fd, std::string_view bytes);
  double FigureValue(const Figure& figure, std::string_view field) const;
  InputError Bad(const std::string& problem) const;
  static std::string FieldProblem(const std::string& column, std::string_view field,
                                  const std::string& expected);

  std::string path_;
  std::function<void()> poll_;
  int fd_ = -1;
  bool ownsFd_ = true;    // the standard input and a kept file stay open
  std::int64_t at_ = -1;  // reading kept bytes: where the next are, by pread
  std::int64_t end_ = 0;  // ... and where they end
  int keep_ = -1;         // where lines read are kept, if anywhere
  std::string kept_;      // lines read, not yet written there
  std::string buffer_;
  std::size_t start_ = 0;  // the first byte of the buffer not read yet
  int row_ = 0;            // lines read
  std::string line_, header_;
};
