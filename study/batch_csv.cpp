#include "study/batch_csv.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "study/argument_readers.h"
#include "study/batch_columns.h"
#include "study/input_error.h"

namespace {

template <typename T>
bool ReadNumber(std::string_view field, T& value) {
  const char* end = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), end, value);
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
  auto out = std::back_inserter(csv);
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (Figures()[i].whole) {
      fmt::format_to(out, ",{}", static_cast<long long>(row[i]));
    } else if (std::isnan(row[i])) {
      csv += ',';
    } else {
      fmt::format_to(out, ",{}", row[i]);
    }
  }
}

BatchCsvReader::BatchCsvReader(std::string path) : path_(std::move(path)), in_(path_) {
  if (!in_) throw InputError(path_, "cannot be read");
  std::string header;
  std::getline(in_, header);
  if (header + "\n" != CsvHeader())
    throw InputError(path_, "its columns are not those of a vok-sim batch's CSV (from this version)");
}

bool BatchCsvReader::Next(CsvRun& run) {
  if (!std::getline(in_, line_)) return false;
  ++row_;
  const auto bad = [&](const std::string& problem) {
    return InputError(path_, fmt::format("row {}: {}", row_, problem));
  };
  const std::vector<std::string_view> fields = Split(line_, ',');
  if (fields.size() != kBatchColumnCount)
    throw bad(fmt::format("expected {} fields, got {}", kBatchColumnCount, fields.size()));
  if (!ReadNumber(fields[0], run.seed)) throw bad(fmt::format("the seed '{}' is no seed", fields[0]));
  for (int i = 0; i < kFigureCount; ++i) {
    const std::string_view field = fields[static_cast<std::size_t>(1 + i)];
    double& value = run.figures[static_cast<std::size_t>(i)];
    if (field.empty() && !Figures()[static_cast<std::size_t>(i)].whole) {
      value = std::numeric_limits<double>::quiet_NaN();
      continue;
    }
    long long whole = 0;
    const bool read =
        Figures()[static_cast<std::size_t>(i)].whole ? ReadNumber(field, whole) : ReadNumber(field, value);
    if (!read)
      throw bad(fmt::format("'{}' is no value of {}", field, Figures()[static_cast<std::size_t>(i)].name));
    if (Figures()[static_cast<std::size_t>(i)].whole) value = static_cast<double>(whole);
  }
  for (int a = 0; a < kApproachCount; ++a) {
    int shares[3];
    for (int s = 0; s < 3; ++s) {
      const std::string_view field = fields[static_cast<std::size_t>(1 + kFigureCount + 3 * a + s)];
      if (!ReadNumber(field, shares[s])) throw bad(fmt::format("'{}' is no share", field));
    }
    run.mixes[kApproaches[static_cast<std::size_t>(a)]] = {shares[0], shares[1], shares[2]};
  }
  return true;
}
