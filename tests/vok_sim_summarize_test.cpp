// vok-sim summarize against files no batch wrote: each is refused with status 2 and one line
// that names the file and, for a row, its line and column, quoting no more than 40 characters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/tool_runner.h"

namespace {

using testing::HasSubstr;

// The fixture plays a small real batch in SetUp and keeps the header and first row of its CSV, so
// a test can spoil one thing in text that is otherwise what the tool itself writes.
class VokSimSummarize : public ToolFilesTest {
 protected:
  void SetUp() override {
    ToolFilesTest::SetUp();
    // A failed assertion here also keeps the test body from running, so no test works with an
    // empty header or row.
    ASSERT_EQ(RunTool({"batch", "--runs", "3", "--seed", "1", "--csv", PathOf("ok.csv")}).status, 0);
    std::istringstream in(ReadFile(PathOf("ok.csv")));
    std::getline(in, header_);
    std::getline(in, row_);
  }

  // The batch's file with field `column` of its first row replaced by `value`.
  std::string WithField(const std::string& column, const std::string& value) {
    std::vector<std::string> names = Split(header_), fields = Split(row_);
    // The column must be one of the header's names: for an unknown name, find gives the end and
    // the index would lie past the last field.
    const auto at = std::find(names.begin(), names.end(), column) - names.begin();
    fields[static_cast<std::size_t>(at)] = value;
    std::string row;
    for (const std::string& f : fields) row += (row.empty() ? "" : ",") + f;
    return Written("bad.csv", header_ + "\n" + row + "\n");
  }

  std::string Written(const char* name, const std::string& text) {
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // path is handed to the tool. Binary mode keeps "\r\n" and the byte-order mark exactly as
    // given.
    std::ofstream(PathOf(name), std::ios::binary) << text;
    return PathOf(name);
  }

  static std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> parts;
    std::istringstream in(line);
    // A trailing comma yields no last empty part: "a,b," splits into two.
    for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
    return parts;
  }

  std::string header_, row_;
};

TEST_F(VokSimSummarize, RefusesValuesNoRunGives) {
  const struct {
    const char* column;
    std::string value;
  } cases[] = {
      {"W_capacity", "inf"},
      {"W_capacity", "-36"},
      {"W_capacity", "3565"},
      {"W_capacity", "3563"},
      {"W_straight", "-1"},
      {"W_straight", "100"},
      {"access_up", "1e308"},
      {"W_catch_up_mean", "nan"},
      {"W_catch_up_mean", "-inf"},
      {"W_catch_up_mean", "1e308"},
      {"W_catch_up_mean", "100"},
      {"W_straight_share", "101"},
      {"seed", "-1"},
      {"access_up", std::string(300, '9')},
  };
  for (const auto& c : cases) {
    const std::string named = "bad.csv: line 2: column " + std::string(c.column) + ": '" +
                              c.value.substr(0, 40) + (c.value.size() > 40 ? "...'" : "'");
    ExpectRejected({{"summarize", WithField(c.column, c.value)}, named.c_str()});
  }
}

TEST_F(VokSimSummarize, RefusesFilesThatAreNoBatchsCsvEachForItsOwnReason) {
  std::string crlf = header_ + "\r\n" + row_ + "\r\n";
  // Adding ",5" makes a 50th field, and cutting at the last comma leaves 48. The row of ten
  // million commas also has the wrong number of fields, so its case checks that the length is what
  // gets reported.
  const BadInput cases[] = {
      {{"summarize", Written("extra.csv", header_ + "\n" + row_ + ",5\n")},
       "extra.csv: line 2: expected 49 fields, got 50"},
      {{"summarize", Written("short.csv", header_ + "\n" + row_.substr(0, row_.rfind(',')) + "\n")},
       "got 48"},
      {{"summarize", Written("crlf.csv", crlf)}, "crlf.csv: has Windows line ends"},
      {{"summarize", Written("bom.csv", "\xEF\xBB\xBF" + header_ + "\n" + row_ + "\n")},
       "bom.csv: begins with a byte-order mark"},
      {{"summarize", Written("empty.csv", "")}, "empty.csv: is empty"},
      {{"summarize", Written("long.csv", header_ + "\n" + std::string(10'000'000, ',') + "\n")},
       "long.csv: line 2: longer than 4096 characters"},
      {{"summarize", PathOf("")}, "is a folder"},
      {{"summarize", PathOf("missing.csv")}, "missing.csv: No such file or directory"},
  };
  for (const BadInput& c : cases) ExpectRejected(c);
}

TEST_F(VokSimSummarize, ReadsTheBatchsOwnFileAsBefore) {
  const Outcome o = RunTool({"summarize", PathOf("ok.csv")});
  ASSERT_EQ(o.status, 0) << o.err;
  // The second batch writes no CSV, so equal output means the file carries everything the summary
  // needs: seeds, figures and mixes.
  EXPECT_EQ(o.out, RunTool({"batch", "--runs", "3", "--seed", "1"}).out);
}

}  // namespace
