#pragma once

#include <cstdint>
#include <fstream>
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
// mean of 100), a row with fields too few or too many, a line too long to be a row, and files
// that are no CSV at all (a folder, an empty file, CR LF line ends, a byte-order mark).
// The name that reads the standard input, as for most Unix programs.
inline constexpr const char* kStandardInputName = "-";

class BatchCsvReader {
 public:
  // The longest line a batch's CSV has is a few hundred characters.
  static constexpr std::size_t kLongestLine = 4096;

  explicit BatchCsvReader(std::string path);  // reads and checks the header; "-": standard input
  bool Next(CsvRun& run);                     // false at the end
  const std::string& Path() const { return path_; }
  int Row() const { return row_; }  // the line of the row read last, the header being line 1

 private:
  bool ReadLine(std::string& line);
  double FigureValue(const Figure& figure, std::string_view field) const;
  InputError Bad(const std::string& problem) const;
  static std::string FieldProblem(const std::string& column, std::string_view field,
                                  const std::string& expected);

  std::string path_;
  std::ifstream in_;
  int row_ = 0;  // lines read
  std::string line_;
};
