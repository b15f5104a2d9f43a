/*
 * Turns a batch's runs into CSV text and reads such text back strictly, with both directions
 * taking their columns from BatchColumns(). On reading, Fill() adds raw bytes to buffer_,
 * ReadLine() cuts lines out of it and may copy them to a kept file, and Next() parses a line into
 * a CsvRun. Both constructors consume the header through CheckHeader(), so Next() starts at the
 * first data row. The sign of at_ picks the source: negative reads the descriptor as a stream,
 * anything else reads a fixed byte range by position.
 */
#include "study/batch_csv.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "sim/random_source.h"
#include "study/batch_columns.h"
#include "study/input_error.h"
#include "study/number_from_chars.h"
#include "study/quoted_text.h"

namespace {

// The fields of a row, between its commas: "a,,b" gives "a", "" and "b".
std::vector<std::string_view> Fields(std::string_view line) {
  // The views point into `line`, so they hold only while its text stays unchanged. A trailing
  // comma gives a last empty field, and an empty line gives one empty field, not none.
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// The number must fill the whole field: in "12x" the parse stops at the x, short of `end`, and the
// field is refused.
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

// Every part after the seed brings its own leading comma, so the pieces join without separators
// here. The seed is unsigned: the increment after the highest 32-bit seed wraps to 0, a value no
// row then uses.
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
  // The inserter refers to the string itself and appends at its current end, so it can be mixed
  // with the direct `csv +=` below.
  auto out = std::back_inserter(csv);
  for (std::size_t i = 0; i < row.size(); ++i) {
    // Counts are held as doubles; the cast makes them print as plain integers, which the reader
    // needs because it parses them as integers.
    if (Figures()[i].whole) {
      fmt::format_to(out, ",{}", static_cast<long long>(row[i]));
    } else if (std::isnan(row[i])) {
      // The comma is written even without a mean, or the later fields would shift by one column.
      csv += ',';
    } else {
      fmt::format_to(out, ",{}", row[i]);
    }
  }
}

namespace {

constexpr std::size_t kReadBytes = 1 << 16;  // read a few hundred rows at a time
// How long a stream's reader waits for bytes before it hears the caller's poll again.
constexpr int kStreamWaitMilliseconds = 50;

}  // namespace

bool ReadableOnce(const std::string& path) {
  struct stat file {};
  if (path == kStandardInputName) return ::fstat(STDIN_FILENO, &file) != 0 || !S_ISREG(file.st_mode);
  // stat follows links, so a link to a pipe counts as the pipe. A path that stat cannot reach
  // gives false, which leaves the error to the reader that opens it.
  return ::stat(path.c_str(), &file) == 0 && !S_ISREG(file.st_mode) && !S_ISDIR(file.st_mode);
}

BatchCsvReader::BatchCsvReader(std::string path, std::function<void()> poll)
    : path_(std::move(path)), poll_(std::move(poll)) {
  if (path_ == kStandardInputName) {
    path_ = "the standard input";
    fd_ = STDIN_FILENO;
    ownsFd_ = false;
  } else {
    Open(path_);
  }
  // Open() has checked a named path already; this also catches a standard input that was
  // redirected from a folder.
  struct stat file {};
  if (::fstat(fd_, &file) == 0 && S_ISDIR(file.st_mode))
    throw InputError::OfFile(path_, "is a folder, not a batch's CSV");
  CheckHeader();
}

// Setting at_ to zero or more switches Fill() to pread. The path serves only for messages here,
// and the header check works because Keep() puts the header in front of the rows.
BatchCsvReader::BatchCsvReader(std::string path, int kept, std::int64_t offset, std::int64_t length,
                               std::function<void()> poll)
    : path_(std::move(path)),
      poll_(std::move(poll)),
      fd_(kept),
      ownsFd_(false),
      at_(offset),
      end_(offset + length) {
  CheckHeader();
}

BatchCsvReader::~BatchCsvReader() {
  if (ownsFd_ && fd_ >= 0) ::close(fd_);
}

void BatchCsvReader::Open(const std::string& opened) {
  struct stat file {};
  // The folder check comes before the open because opening a folder read-only can succeed, and the
  // failure would then show only at the first read.
  if (::stat(opened.c_str(), &file) != 0) throw InputError::OfFile(path_, std::strerror(errno));
  if (S_ISDIR(file.st_mode)) throw InputError::OfFile(path_, "is a folder, not a batch's CSV");
  // A FIFO opens only once a writer comes: a signal meanwhile is the caller's to hear.
  while ((fd_ = ::open(opened.c_str(), O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR) {
    if (poll_) poll_();
  }
  if (fd_ < 0) throw InputError::OfFile(path_, fmt::format("cannot be read: {}", std::strerror(errno)));
}

// The empty file, the byte-order mark and the CR are looked for first because each would also fail
// the comparison with CsvHeader(), whose message says less. ReadLine() strips the newline, so it
// is put back for that comparison.
void BatchCsvReader::CheckHeader() {
  if (!ReadLine(header_))
    throw InputError::OfFile(path_, "is empty; a batch's CSV starts with its header line");
  if (header_.starts_with("\xEF\xBB\xBF"))
    throw InputError::OfFile(path_, "begins with a byte-order mark, which vok-sim's CSV files never have");
  if (header_.ends_with('\r'))
    throw InputError::OfFile(path_,
                             "has Windows line ends (CR LF); vok-sim's CSV files end their lines with LF");
  if (header_ + "\n" != CsvHeader())
    throw InputError::OfFile(path_, "its columns are not those of a vok-sim batch's CSV (from this version)");
}

// A signal caught between two reads of a stream would otherwise go unheard until its writer
// writes again: the wait hears the caller's poll every few milliseconds.
void BatchCsvReader::AwaitBytes() {
  // Kept bytes have no writer to wait for, and without a poll to call the read itself can do the
  // blocking.
  if (at_ >= 0 || !poll_) return;
  pollfd stream{fd_, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&stream, 1, kStreamWaitMilliseconds);
    if (ready > 0 || (ready < 0 && errno != EINTR)) return;  // bytes, an end, or an error to read
    poll_();
  }
}

bool BatchCsvReader::Fill() {
  const std::size_t had = buffer_.size();
  std::size_t want = kReadBytes;
  // Never asks beyond the kept range, where another file's lines may follow: of 70000 bytes, the
  // calls want 65536, then 4464, then 0, which is the end.
  if (at_ >= 0) want = static_cast<std::size_t>(std::min<std::int64_t>(end_ - at_, kReadBytes));
  if (want == 0) return false;
  buffer_.resize(had + want);
  AwaitBytes();
  ssize_t got = 0;
  for (;;) {
    // pread leaves the descriptor's own offset alone, so readers of several ranges can share one
    // kept file, each with its own at_.
    got = at_ >= 0 ? ::pread(fd_, buffer_.data() + had, want, at_) : ::read(fd_, buffer_.data() + had, want);
    if (got >= 0 || errno != EINTR) break;
    if (poll_) poll_();  // a signal while a pipe waits for its writer
  }
  // Saved at once, since the resize may change errno before the message is made.
  const int error = errno;
  buffer_.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
  if (got < 0) throw InputError::OfFile(path_, fmt::format("cannot be read: {}", std::strerror(error)));
  if (at_ >= 0) at_ += got;
  return got > 0;
}

bool BatchCsvReader::ReadLine(std::string& line) {
  // A line is looked for among the bytes read, a buffer at a time, so that a line of a hundred
  // megabytes is refused once its first few kilobytes are read.
  for (;;) {
    const std::size_t newline = buffer_.find('\n', start_);
    const std::size_t length = (newline == std::string::npos ? buffer_.size() : newline) - start_;
    // Checked for unfinished lines too, so at most 4096 bytes are carried into the next Fill() and
    // the buffer stays within 4096 + 65536 bytes. The line is not counted yet, hence row_ + 1.
    if (length > kLongestLine) {
      throw InputError::OfFile(path_, fmt::format("line {}: longer than {} characters; no row of a batch is",
                                                  row_ + 1, kLongestLine));
    }
    if (newline != std::string::npos) {
      line.assign(buffer_, start_, length);
      start_ = newline + 1;
      ++row_;
      if (keep_ >= 0) {
        kept_.append(line).push_back('\n');
        if (kept_.size() >= kReadBytes) {
          Append(keep_, kept_);
          kept_.clear();
        }
      }
      return true;
    }
    // Used bytes are dropped only when more are needed, once per refill and not per line; the
    // unfinished line moves to the front and start_ must follow it.
    buffer_.erase(0, start_);
    start_ = 0;
    if (Fill()) continue;
    // The end of input writes out what is still held back, so that a caller who measures the kept
    // file after Next() returns false sees every line.
    if (keep_ >= 0) {
      Append(keep_, kept_);
      kept_.clear();
    }
    if (buffer_.empty()) return false;
    // Every line a batch writes ends with a newline: a last one without it was cut short.
    throw InputError::OfFile(
        path_,
        fmt::format("line {}: ends without a newline; every line of a batch's CSV has one, so the file "
                    "was cut short",
                    row_ + 1));
  }
}

// To be called before the first Next(): the header is written from header_, but rows read earlier
// would be absent from the copy. Starting at the file's end lets several inputs lie one after
// another in it.
std::int64_t BatchCsvReader::Keep(int kept) {
  keep_ = kept;
  const off_t start = ::lseek(kept, 0, SEEK_END);
  if (start < 0)
    throw std::runtime_error(fmt::format("cannot keep {}: {}", ShownPath(path_), std::strerror(errno)));
  Append(kept, header_ + "\n");
  return start;
}

void BatchCsvReader::Append(int fd, std::string_view bytes) {
  // write may take only part of the bytes, so the rest is tried again. A result of 0 sets no
  // errno, and EIO stands in for it in the message.
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0)
      throw std::runtime_error(fmt::format("cannot keep {} to read it in its turn: {}", ShownPath(path_),
                                           std::strerror(written < 0 ? errno : EIO)));
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// `run` is filled in place, so after an exception it may hold part of the new row and part of the
// old one.
bool BatchCsvReader::Next(CsvRun& run) {
  if (!ReadLine(line_)) return false;
  if (line_.ends_with('\r'))
    throw Bad("ends in CR LF (Windows line ends); a batch's CSV ends its lines with LF");
  const std::vector<std::string_view> fields = Fields(line_);
  // The exact count comes first because all the indexing below relies on it.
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
      const BatchColumn& column = BatchColumns()[static_cast<std::size_t>(1 + kFigureCount + 3 * a + s)];
      const std::string_view field = fields[static_cast<std::size_t>(1 + kFigureCount + 3 * a + s)];
      if (!ReadNumber(field, shares[s]) || shares[s] < 0 || shares[s] > 100)
        throw Bad(FieldProblem(column.name, field, "a share from 0 to 100"));
    }
    // A sum below 100 is accepted: 50, 30 and 10 pass, while 60, 30 and 20 make 110 and are
    // refused.
    if (shares[0] + shares[1] + shares[2] > 100)
      throw Bad(fmt::format("the shares of {} add up to more than 100",
                            ApproachLetter(kApproaches[static_cast<std::size_t>(a)])));
    run.mixes[kApproaches[static_cast<std::size_t>(a)]] = {shares[0], shares[1], shares[2]};
  }
  return true;
}

// An empty field is NaN only for a mean; for a count it goes on to ReadNumber, which refuses it.
// Counts are parsed as integers, so "3.0" fails at the point although its value is whole.
double BatchCsvReader::FigureValue(const Figure& figure, std::string_view field) const {
  if (field.empty() && !figure.whole) return std::numeric_limits<double>::quiet_NaN();  // no mean
  long long whole = 0;
  double value = 0;
  const bool read = figure.whole ? ReadNumber(field, whole) : ReadNumber(field, value);
  if (figure.whole) value = static_cast<double>(whole);
  if (!read || !CanBeOfARun(figure, value)) throw Bad(FieldProblem(figure.name, field, ValuesOfARun(figure)));
  return value;
}

// ReadLine() has already counted the line being parsed, so row_ is its number as it stands.
InputError BatchCsvReader::Bad(const std::string& problem) const {
  return InputError::OfFile(path_, fmt::format("line {}: {}", row_, problem));
}

std::string BatchCsvReader::FieldProblem(const std::string& column, std::string_view field,
                                         const std::string& expected) {
  // One field can take up nearly a whole line of 4096 characters, so the quote in the message gets
  // a limit.
  constexpr std::size_t kLongestQuote = 40;
  return fmt::format("column {}: {} is no value a run gives; expected {}", column,
                     Quoted(field, kLongestQuote), expected);
}
