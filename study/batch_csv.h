#pragma once

#include <cstdint>
#include <fstream>
#include <span>
#include <string>

#include "sim/movement_mix.h"
#include "study/figures.h"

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

// Reads a batch's CSV back, row by row, exactly as it was written. Anything else (another
// header, a field that is no number, a row too short) throws InputError naming the file
// and the row.
class BatchCsvReader {
 public:
  explicit BatchCsvReader(std::string path);  // reads and checks the header
  bool Next(CsvRun& run);                     // false at the end
  const std::string& Path() const { return path_; }
  int Row() const { return row_; }  // of the row read last, the header being row 1

 private:
  std::string path_;
  std::ifstream in_;
  int row_ = 1;
  std::string line_;
};
