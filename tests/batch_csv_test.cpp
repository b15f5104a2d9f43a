// The batch's CSV on its own: the reader gives back to the bit what the writer put down, and
// refuses every file no batch wrote, naming the file and, for a row, its line and column.
#include "study/batch_csv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "study/batch.h"
#include "study/batch_columns.h"

namespace {

using namespace std::string_literals;
using testing::HasSubstr;

// Stands for a mean that a run does not have; the CSV holds it as an empty field.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Gives each test a folder of its own and removes it with everything in it afterwards. Tests write
// their files through Written and hand the returned path to the reader.
class BatchCsvFile : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time, in one process or
    // several, out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("vok-batch-csv-test-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
  std::string Written(const std::string& name, const std::string& text) const {
    // Binary mode puts the bytes down as given, which the cases about CR, NUL and missing newlines
    // depend on. The stream is a temporary, so the file is flushed and closed before its path is
    // returned.
    std::ofstream(PathOf(name), std::ios::binary) << text;
    return PathOf(name);
  }

  std::filesystem::path folder_;
};

// Both hold the same double, bit for bit; every NaN counts as the same (a run without the mean).
bool Same(double a, double b) {
  // Comparing bits tells 0.0 from -0.0, which == would take as equal. NaN needs its own test
  // because its payload bits may differ.
  return (std::isnan(a) && std::isnan(b)) ||
         std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Every run of the file, read back.
std::vector<CsvRun> ReadAll(const std::string& path) {
  BatchCsvReader reader(path);
  std::vector<CsvRun> runs;
  // One CsvRun serves for all rows, so whatever Next left unset would still hold the previous
  // row's value.
  for (CsvRun run; reader.Next(run);) runs.push_back(run);
  return runs;
}

// The message reading the whole file throws, or "" where it reads.
std::string ReadError(const std::string& path) {
  // Only InputError is turned into a message; any other exception leaves this function and fails
  // the test. Each refusal is also checked to blame the parameter "paths".
  try {
    ReadAll(path);
  } catch (const InputError& e) {
    EXPECT_EQ(e.Parameter(), "paths") << path;
    return e.what();
  }
  return "";
}

TEST_F(BatchCsvFile, RealRunsReadBackToTheBit) {
  MixSet mixes = DefaultMixSet();
  mixes[Approach::S] = {10, 80, 5};
  mixes[Approach::N] = {0, 0, 0};  // no straight vehicle, so never a catch-up mean
  // The maximum is 4294967295, so the first seed is 4294966996 and the 300th run has the maximum
  // itself. One run more would wrap to 0.
  const std::uint32_t first = std::numeric_limits<std::uint32_t>::max() - 299;  // up to the last seed
  const std::vector<FigureRow> rows = PlayBatchRows({mixes, first, 300, 2});
  std::string csv = CsvHeader();
  AppendCsvRows(csv, first, rows, mixes);
  // N's catch-up mean, the last figure, is an empty field just before the shares on every row.
  const std::string rowEnd = ",,40,30,20,10,80,5,40,30,20,0,0,0\n";
  std::size_t rowEnds = 0;
  // The newline in the pattern ties a match to the end of a row, so a row counts at most once. The
  // two commas at its start enclose the empty mean.
  for (std::size_t at = csv.find(rowEnd); at != std::string::npos; at = csv.find(rowEnd, at + 1)) ++rowEnds;
  EXPECT_EQ(rowEnds, rows.size());

  const std::vector<CsvRun> runs = ReadAll(Written("runs.csv", csv));
  ASSERT_EQ(runs.size(), rows.size());
  // Same takes two NaNs as equal, so the comparisons would also pass if no run had a mean.
  // Counting the real ones shows that fractions were compared too.
  int means = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(runs[r].seed, first + r);
    EXPECT_EQ(runs[r].mixes, mixes);
    for (std::size_t i = 0; i < kFigureCount; ++i) {
      EXPECT_TRUE(Same(runs[r].figures[i], rows[r][i]))
          << Figures()[i].name << " of seed " << first + r << ": " << rows[r][i];
      means += !Figures()[i].whole && !std::isnan(rows[r][i]);
    }
  }
  EXPECT_GT(means, 0);
}

// Scripts and spreadsheets read the columns by these names, so the header is written out here
// in full rather than taken from the program's own column list: a renamed or reordered column
// must fail a test, not pass it twice.
TEST(BatchCsvHeader, IsTheFixedListUsersReadColumnsBy) {
  EXPECT_EQ(CsvHeader(),
            "seed,"
            "W_straight,W_right,W_exit,W_spaces,W_capacity,S_straight,S_right,S_exit,S_spaces,S_capacity,"
            "E_straight,E_right,E_exit,E_spaces,E_capacity,N_straight,N_right,N_exit,N_spaces,N_capacity,"
            "access_right,access_up,access_left,access_down,"
            "W_no_gap,W_fall_back,W_catch_up_mean,S_no_gap,S_fall_back,S_catch_up_mean,"
            "E_no_gap,E_fall_back,E_catch_up_mean,N_no_gap,N_fall_back,N_catch_up_mean,"
            "W_straight_share,W_right_share,W_exit_share,S_straight_share,S_right_share,S_exit_share,"
            "E_straight_share,E_right_share,E_exit_share,N_straight_share,N_right_share,N_exit_share\n");
}

// Under each share's name, that share: the header and the rows agree on which column is which.
TEST(BatchCsvHeader, EachShareColumnHoldsTheShareItNames) {
  MixSet mixes = DefaultMixSet();
  mixes[Approach::W] = {60, 25, 7};
  mixes[Approach::E] = {10, 80, 5};
  std::string csv = CsvHeader();
  AppendCsvRows(csv, 0, PlayBatchRows({mixes, 0, 1, 1}), mixes);
  // Splits at every comma and keeps empty fields: "a,,b" gives "a", "" and "b". At the last field
  // comma is npos, and the huge length makes substr take the rest of the line.
  const auto fields = [](const std::string& line) {
    std::vector<std::string> split;
    for (std::size_t at = 0;; ++at) {
      const std::size_t comma = line.find(',', at);
      split.push_back(line.substr(at, comma - at));
      if (comma == std::string::npos) return split;
      at = comma;
    }
  };
  const std::size_t newline = csv.find('\n');
  const std::vector<std::string> names = fields(csv.substr(0, newline));
  // The csv holds a single row, so everything after the header's newline is that row. The 2 takes
  // off the header's newline and the row's own, which would otherwise stick to the last share.
  const std::vector<std::string> values = fields(csv.substr(newline + 1, csv.size() - newline - 2));
  ASSERT_EQ(names.size(), values.size());
  const struct {
    const char* column;
    const char* value;
  } cases[] = {{"W_straight_share", "60"}, {"W_right_share", "25"}, {"W_exit_share", "7"},
               {"E_straight_share", "10"}, {"E_right_share", "80"}, {"E_exit_share", "5"},
               {"N_right_share", "30"},    {"N_exit_share", "20"},  {"seed", "0"}};
  // W and E have mixes unlike each other and unlike the default, so columns swapped between
  // approaches or between shares show up. N keeps the default and stands for the untouched ones.
  for (const auto& c : cases) {
    const auto at = std::find(names.begin(), names.end(), c.column);
    ASSERT_NE(at, names.end()) << c.column;
    EXPECT_EQ(values[static_cast<std::size_t>(at - names.begin())], c.value) << c.column;
  }
}

// A row every figure of which a run can give: each count at its least, each mean 1.
FigureRow PlausibleRow() {
  FigureRow row;
  // A mean of 1 lies inside the range the reader accepts, above -20000 and below 100.
  for (std::size_t i = 0; i < kFigureCount; ++i) row[i] = Figures()[i].whole ? Figures()[i].least : 1;
  return row;
}

TEST_F(BatchCsvFile, WritesEachFigureInTheShortestTextThatReadsBackTheSame) {
  const struct {
    const char* figure;
    double value;
    const char* field;
  } cases[] = {
      {"W_capacity", 3564, "3564"},  // a count without decimals
      {"access_up", -98, "-98"},
      {"W_catch_up_mean", 1.0 / 3, "0.3333333333333333"},
      {"S_catch_up_mean", std::nextafter(100.0, 0.0), "99.99999999999999"},
      {"E_catch_up_mean", std::nextafter(-20000.0, 0.0), "-19999.999999999996"},
      {"N_catch_up_mean", 0.1, "0.1"},
  };
  FigureRow row = PlausibleRow();
  // All cases share one row, as each sets a different figure. The nextafter values are the doubles
  // closest to the excluded ends 100 and -20000, where rounding to fewer digits would give a value
  // the reader refuses.
  for (const auto& c : cases) row[static_cast<std::size_t>(*FigureIndex(c.figure))] = c.value;
  std::string fields;
  AppendCsvFields(fields, row);
  // AppendCsvFields puts a comma before each field, the first included, so there are as many
  // commas as figures. The search below relies on this.
  ASSERT_EQ(std::count(fields.begin(), fields.end(), ','), kFigureCount);
  for (const auto& c : cases) {
    std::size_t at = 0;
    // Steps past one comma for figure 0, two for figure 1 and so on, which leaves at on the first
    // character of the figure's field.
    for (int i = 0; i <= *FigureIndex(c.figure); ++i) at = fields.find(',', at) + 1;
    EXPECT_EQ(fields.substr(at, fields.find(',', at) - at), c.field) << c.figure;
  }

  FigureRow none = row;
  none[static_cast<std::size_t>(*FigureIndex("N_catch_up_mean"))] = kNone;
  std::string csv = CsvHeader();
  // The row without the mean comes second on purpose: ReadAll reuses its CsvRun, so a reader that
  // skipped the empty field would return the 0.1 of the row before, and the comparison with NaN
  // would fail.
  const FigureRow both[] = {row, none};
  AppendCsvRows(csv, 0, both, DefaultMixSet());
  EXPECT_THAT(csv, HasSubstr(",,40,30,20,"));  // no mean, no text
  const std::vector<CsvRun> runs = ReadAll(Written("runs.csv", csv));
  ASSERT_EQ(runs.size(), 2u);
  for (std::size_t i = 0; i < kFigureCount; ++i) {
    EXPECT_TRUE(Same(runs[0].figures[i], row[i])) << Figures()[i].name;
    EXPECT_TRUE(Same(runs[1].figures[i], none[i])) << Figures()[i].name;
  }
}

// The batch's own header and rows, each field of which can be put to a value no run gives.
class MalformedBatchCsv : public BatchCsvFile {
 protected:
  // Row `seed` of a batch of plausible runs, without its line end.
  static std::string Row(std::uint32_t seed = 7) {
    std::string csv;
    const FigureRow row[] = {PlausibleRow()};
    AppendCsvRows(csv, seed, row, DefaultMixSet());
    // Without the newline a case can add its own line end, or none.
    csv.pop_back();
    return csv;
  }

  // The row with the field of `column` replaced by `value`.
  static std::string With(const std::string& column, const std::string& value, std::uint32_t seed = 7) {
    std::string row = Row(seed);
    std::size_t at = 0;
    // Walks the columns and the row's fields side by side: at is where the current column's field
    // starts, end the comma after it. This needs BatchColumns to be in the order the row is
    // written in.
    for (const BatchColumn& c : BatchColumns()) {
      // The last field has no comma after it; find then gives npos, and the row's size takes its
      // place.
      const std::size_t end = std::min(row.find(',', at), row.size());
      if (c.name == column) return row.replace(at, end - at, value);
      at = end + 1;
    }
    // A misspelt column fails the test here, instead of passing an unchanged row on as if it were
    // malformed.
    ADD_FAILURE() << "no column " << column;
    return row;
  }

  const std::string header_ = CsvHeader();
};

TEST_F(MalformedBatchCsv, TheBatchsOwnRowsRead) {
  // The ground for the refusals below: the unchanged header and rows are accepted, so a refusal
  // there comes from what the case changed. A header alone is a valid file with no runs.
  EXPECT_EQ(ReadError(Written("ok.csv", header_ + Row(7) + "\n" + Row(8) + "\n")), "");
  EXPECT_EQ(ReadAll(Written("header.csv", header_)).size(), 0u);
}

TEST_F(MalformedBatchCsv, RefusesEveryFileNoBatchWroteSayingWhereAndWhy) {
  std::string renamed = header_;
  // 10 is the length of "W_capacity"; the rest of the header stays as it was.
  renamed.replace(renamed.find("W_capacity"), 10, "W_cap");
  std::string crlf = header_;
  // Goes in before the final newline, so that the header ends in CR LF.
  crlf.insert(crlf.size() - 1, "\r");
  // Exactly as long as a line may be. On its own it passes the length check and fails for its 4097
  // fields, one more than its 4096 commas; with an x added it is refused for its length.
  const std::string longest(BatchCsvReader::kLongestLine, ',');
  const struct {
    const char* shows;
    std::string text;
    std::string problem;
  } cases[] = {
      {"the header of another table", "seed,W_straight\n1,2\n",
       "its columns are not those of a vok-sim batch's CSV"},
      {"a header with a column renamed", renamed + Row() + "\n",
       "its columns are not those of a vok-sim batch's CSV"},
      {"CR LF line ends", crlf + Row() + "\r\n", "has Windows line ends (CR LF)"},
      {"a byte-order mark", "\xEF\xBB\xBF" + header_ + Row() + "\n", "begins with a byte-order mark"},
      {"an empty file", "", "is empty; a batch's CSV starts with its header line"},
      // A batch ends every line with a newline: a file without the last one was cut short,
      // however much of the line is left.
      {"a row cut short, its newline gone", header_ + Row(), "line 2: ends without a newline"},
      {"a row cut two bytes short", header_ + Row().substr(0, Row().size() - 1),
       "line 2: ends without a newline"},
      {"the third row cut down to one byte", header_ + Row(7) + "\n" + Row(8) + "\n9",
       "line 4: ends without a newline"},
      {"a header cut short", header_.substr(0, 20), "line 1: ends without a newline"},
      {"a header too long to be one", longest + "x\n", "line 1: longer than 4096 characters"},
      {"a row too long to be one", header_ + longest + "x\n", "line 2: longer than 4096 characters"},
      {"a row as long as the longest line, refused for its fields alone", header_ + longest + "\n",
       "line 2: expected 49 fields, got 4097"},
      {"a field too many", header_ + Row() + ",5\n", "line 2: expected 49 fields, got 50"},
      {"a field too few", header_ + Row().substr(0, Row().rfind(',')) + "\n",
       "line 2: expected 49 fields, got 48"},
      {"an empty line after the rows", header_ + Row() + "\n\n", "line 3: expected 49 fields, got 1"},
      {"a bad field in the second row", header_ + Row(7) + "\n" + With("W_straight", "100", 8) + "\n",
       "line 3: column W_straight: '100' is no value a run gives; expected a whole number from 0 to 99"},
      {"a capacity off the grid of 36", header_ + With("W_capacity", "3563") + "\n",
       "line 2: column W_capacity: '3563' is no value a run gives; expected a multiple of 36 from 0 to 3564"},
      {"a capacity of all 100 slots, where a run counts 99", header_ + With("N_capacity", "3600") + "\n",
       "line 2: column N_capacity: '3600' is no value a run gives; expected a multiple of 36 from 0 to 3564"},
      {"a count with decimals", header_ + With("S_straight", "1.0") + "\n",
       "line 2: column S_straight: '1.0'"},
      {"an empty count", header_ + With("E_spaces", "") + "\n",
       "line 2: column E_spaces: '' is no value a run gives; expected a whole number from 1 to 100"},
      {"an infinite count", header_ + With("access_up", "inf") + "\n", "line 2: column access_up: 'inf'"},
      {"a catch-up mean of 100", header_ + With("W_catch_up_mean", "100") + "\n",
       "line 2: column W_catch_up_mean: '100' is no value a run gives; "
       "expected a mean above -20000 and below 100"},
      {"a catch-up mean of a vehicle behind its whole stream",
       header_ + With("W_catch_up_mean", "-20000") + "\n", "line 2: column W_catch_up_mean: '-20000'"},
      {"NaN written out", header_ + With("S_catch_up_mean", "nan") + "\n",
       "line 2: column S_catch_up_mean: 'nan'"},
      {"an infinite mean", header_ + With("E_catch_up_mean", "-inf") + "\n",
       "line 2: column E_catch_up_mean: '-inf'"},
      {"a seed beyond 32 bits", header_ + With("seed", "4294967296") + "\n",
       "line 2: column seed: '4294967296' is no value a run gives; expected a seed from 0 to 4294967295"},
      {"a share above 100", header_ + With("W_straight_share", "101") + "\n",
       "line 2: column W_straight_share: '101' is no value a run gives; expected a share from 0 to 100"},
      {"shares adding up to more than 100", header_ + With("S_exit_share", "31") + "\n",
       "line 2: the shares of S add up to more than 100"},
      {"a CR ending a row alone", header_ + Row() + "\r\n", "line 2: ends in CR LF (Windows line ends)"},
      {"a NUL in a field, shown and not cut at", header_ + With("N_catch_up_mean", "1\0"s + "5") + "\n",
       R"(line 2: column N_catch_up_mean: '1\05' is no value a run gives)"},
      {"a long field quoted no further than 40 characters",
       header_ + With("access_up", std::string(300, '9')) + "\n",
       "line 2: column access_up: '" + std::string(40, '9') + "...' is no value"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string path = Written("case" + std::to_string(n++) + ".csv", c.text);
    const std::string message = ReadError(path);
    // The message must have the path directly before the problem; what follows may differ. A file
    // that was accepted gives "", which fails here too.
    EXPECT_THAT(message, HasSubstr(path + ": " + c.problem)) << c.shows;
    // Holds even where the text has a CR, a NUL or an empty line in it: what is quoted from the
    // file must not break the message.
    EXPECT_EQ(message.find('\n'), std::string::npos) << c.shows << ": one line";
  }
}

TEST_F(MalformedBatchCsv, RefusesAFolderAndFilesThatAreNotThere) {
  // The test's own folder exists since SetUp, so this is a path that is there but is no file.
  EXPECT_THAT(ReadError(folder_.string()), HasSubstr(folder_.string() + ": is a folder, not a batch's CSV"));
  EXPECT_THAT(ReadError(PathOf("missing.csv")),
              HasSubstr(PathOf("missing.csv") + ": No such file or directory"));
  // An empty path would leave nothing before the colon, so the message has to spell out that the
  // name is empty.
  EXPECT_THAT(ReadError(""), HasSubstr("'' (an empty file name): No such file or directory"));
}

}  // namespace
