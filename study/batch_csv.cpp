/*
 * Writes a batch as CSV text and reads it back strictly. Both directions take names and order from
 * BatchColumns(), and the reader's constructor compares the file's first line with CsvHeader()
 * before any row is read. Each Next then reads one line, splits it, checks every field and fills
 * the caller's run, throwing InputError at the first problem. ReadLine counts lines in row_, which
 * the messages quote, so a line has to be read before Bad describes it.
 */
#include "study/batch_csv.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "sim/random_source.h"
#include "study/batch_columns.h"
#include "study/input_error.h"
#include "study/number_from_chars.h"
#include "study/quoted_text.h"

namespace {

// The fields of a row, between its commas: "a,,b" gives "a", "" and "b".
std::vector<std::string_view> Fields(std::string_view line) {
  // The views point into the caller's line and last only until it changes. An empty line gives one
  // empty field, and a trailing comma an empty last one.
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// The number must fill the whole field: "12x" stops before the end and is refused, as is an empty
// field.
template <typename T>
bool ReadNumber(std::string_view field, T& value) {
  const char* end = field.data() + field.size();
  const auto [stop, error] = NumberFromChars(field.data(), end, value);
  return !field.empty() && error == std::errc() && stop == end;
}

}  // namespace

std::string CsvHeader() {
  std::string header;
  for (const BatchColumn& column : BatchColumns()) header += (header.empty() ? "" : ",") + column.name;
  return header + "\n";
}

void AppendCsvRows(std::string& csv, std::uint32_t firstSeed, std::span<const FigureRow> rows,
                   const MixSet& mixes) {
  // The mix columns are the same on every row of a batch: written once, copied per row.
  std::string mixFields;
  for (int i = 0; i < kMixColumns; ++i)
    fmt::format_to(std::back_inserter(mixFields), ",{}", MixShare(mixes, i));
  std::uint32_t seed = firstSeed;
  for (const FigureRow& row : rows) {
    fmt::format_to(std::back_inserter(csv), "{}", seed++);
    AppendCsvFields(csv, row);
    csv += mixFields;
    csv += '\n';
  }
}

void AppendCsvFields(std::string& csv, const FigureRow& row) {
  // A back_inserter keeps no position, only the string, so it stays usable when csv is appended to
  // directly, and what format_to returns can be ignored.
  auto out = std::back_inserter(csv);
  for (std::size_t i = 0; i < row.size(); ++i) {
    // A count is cast to an integer before any test for NaN, so a whole figure must hold a number
    // here.
    if (Figures()[i].whole) {
      fmt::format_to(out, ",{}", static_cast<long long>(row[i]));
    } else if (std::isnan(row[i])) {
      // Just the comma, which leaves the field empty; FigureValue turns that back into NaN.
      csv += ',';
    } else {
      fmt::format_to(out, ",{}", row[i]);
    }
  }
}

BatchCsvReader::BatchCsvReader(std::string path) : path_(std::move(path)) {
  const std::string opened = path_ == kStandardInputName ? "/dev/stdin" : path_;
  if (path_ == kStandardInputName) path_ = "the standard input";
  struct stat file {};
  if (::stat(opened.c_str(), &file) != 0) throw InputError::OfFile(path_, std::strerror(errno));
  // Opening a folder as a stream can succeed and fail only at the first read, so it is recognised
  // here, before the open.
  if (S_ISDIR(file.st_mode)) throw InputError::OfFile(path_, "is a folder, not a batch's CSV");
  in_.open(opened, std::ios::binary);
  if (!in_) throw InputError::OfFile(path_, fmt::format("cannot be read: {}", std::strerror(errno)));
  std::string header;
  if (!ReadLine(header))
    throw InputError::OfFile(path_, "is empty; a batch's CSV starts with its header line");
  // This check and the next come before the comparison with CsvHeader(), which would refuse the
  // same files with a less exact message.
  if (header.starts_with("\xEF\xBB\xBF"))
    throw InputError::OfFile(path_, "begins with a byte-order mark, which vok-sim's CSV files never have");
  if (header.ends_with('\r'))
    throw InputError::OfFile(path_,
                             "has Windows line ends (CR LF); vok-sim's CSV files end their lines with LF");
  if (header + "\n" != CsvHeader())
    throw InputError::OfFile(path_, "its columns are not those of a vok-sim batch's CSV (from this version)");
}

bool BatchCsvReader::ReadLine(std::string& line) {
  // Read into a buffer that holds the longest line a row may have, so that a line of a hundred megabytes
  // is refused once its first few kilobytes are read.
  line.resize(kLongestLine + 1);
  // getline stores at most 4096 characters and a final null. A longer line sets failbit with the
  // buffer full; a line of exactly 4096 still passes, since the newline is looked for before the
  // limit.
  in_.getline(line.data(), static_cast<std::streamsize>(line.size()));
  const auto read = static_cast<std::size_t>(in_.gcount());
  if (in_.fail() && !in_.eof() && read == line.size() - 1) {
    throw InputError::OfFile(path_, fmt::format("line {}: longer than {} characters; no row of a batch is",
                                                row_ + 1, kLongestLine));
  }
  if (read == 0 && in_.eof()) return false;
  const bool endedByNewline = !in_.eof() && !in_.fail();  // the newline is counted, not kept
  // gcount includes the newline: "ab" with one reads 3 and keeps 2, while "ab" at the end of the
  // file reads 2 and keeps both.
  line.resize(endedByNewline ? read - 1 : read);
  // The end-of-file bit stays set, so after a last line without a newline the next call extracts
  // nothing and returns false.
  in_.clear(in_.rdstate() & std::ios::eofbit);
  ++row_;
  return true;
}

// A row that throws may leave `run` partly filled, as fields are stored while they are checked.
bool BatchCsvReader::Next(CsvRun& run) {
  if (!ReadLine(line_)) return false;
  // Checked before the split, or the CR would stay on the last share and be reported as a bad
  // field.
  if (line_.ends_with('\r'))
    throw Bad("ends in CR LF (Windows line ends); a batch's CSV ends its lines with LF");
  const std::vector<std::string_view> fields = Fields(line_);
  // The fixed indexes below rely on this count.
  if (fields.size() != kBatchColumnCount)
    throw Bad(fmt::format("expected {} fields, got {}", kBatchColumnCount, fields.size()));
  if (!ReadNumber(fields[0], run.seed))
    throw Bad(FieldProblem("seed", fields[0], fmt::format("a seed from 0 to {}", kLastSeed)));
  for (int i = 0; i < kFigureCount; ++i) {
    const Figure& figure = Figures()[static_cast<std::size_t>(i)];
    run.figures[static_cast<std::size_t>(i)] = FigureValue(figure, fields[static_cast<std::size_t>(1 + i)]);
  }
  for (int a = 0; a < kApproachCount; ++a) {
    int shares[3];
    for (int s = 0; s < 3; ++s) {
      // The shares follow the seed and the figures, three to an approach: a = 1 and s = 2 is share
      // 5, the second approach's Exit.
      const BatchColumn& column = BatchColumns()[static_cast<std::size_t>(1 + kFigureCount + 3 * a + s)];
      const std::string_view field = fields[static_cast<std::size_t>(1 + kFigureCount + 3 * a + s)];
      if (!ReadNumber(field, shares[s]) || shares[s] < 0 || shares[s] > 100)
        throw Bad(FieldProblem(column.name, field, "a share from 0 to 100"));
    }
    // Each share is already within 0 to 100, so the sum cannot overflow. 40, 30 and 20 pass with
    // 90; 50, 40 and 20 make 110 and are refused.
    if (shares[0] + shares[1] + shares[2] > 100)
      throw Bad(fmt::format("the shares of {} add up to more than 100",
                            ApproachLetter(kApproaches[static_cast<std::size_t>(a)])));
    run.mixes[kApproaches[static_cast<std::size_t>(a)]] = {shares[0], shares[1], shares[2]};
  }
  return true;
}

// Counts are parsed as integers, so "3.5" is refused for one. An empty field means NaN for a mean
// but is an error for a count.
double BatchCsvReader::FigureValue(const Figure& figure, std::string_view field) const {
  if (field.empty() && !figure.whole) return std::numeric_limits<double>::quiet_NaN();  // no mean
  long long whole = 0;
  double value = 0;
  const bool read = figure.whole ? ReadNumber(field, whole) : ReadNumber(field, value);
  if (figure.whole) value = static_cast<double>(whole);
  if (!read || !CanBeOfARun(figure, value)) throw Bad(FieldProblem(figure.name, field, ValuesOfARun(figure)));
  return value;
}

InputError BatchCsvReader::Bad(const std::string& problem) const {
  return InputError::OfFile(path_, fmt::format("line {}: {}", row_, problem));
}

std::string BatchCsvReader::FieldProblem(const std::string& column, std::string_view field,
                                         const std::string& expected) {
  constexpr std::size_t kLongestQuote = 40;
  return fmt::format("column {}: {} is no value a run gives; expected {}", column,
                     Quoted(field, kLongestQuote), expected);
}
