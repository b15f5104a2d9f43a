/*
 * Turns Python objects into checked C++ values for runs and studies. An object of the wrong kind
 * raises TypeError and a value out of bounds ValueError, both naming the parameter. Small helpers
 * test and describe objects, and the whole-number arguments all pass through WholeNumberArgument.
 * Mixes and share ranges are checked here, written out as text and handed to the study's own
 * readers, which decide in the end. The functions work on live Python objects, so the caller must
 * hold the GIL.
 */
#include "python/python_arguments.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "control/replay_command.h"
#include "sim/frame_progress.h"
#include "study/batch.h"
#include "study/figures.h"
#include "study/random_seed.h"

namespace py = pybind11;

namespace {

// A long long, so that the arithmetic on it below is signed and wider than 32 bits.
constexpr long long kLastSeed = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kLongestShown = 60;  // characters of a value quoted in a message
constexpr int kWholeStream = 100;          // percent: each share, and the three together, at most

std::string TypeName(const py::handle& value) { return Py_TYPE(value.ptr())->tp_name; }

// The value's repr for a message, cut short when long.
std::string Shown(const py::handle& value) {
  std::string text = py::repr(value).cast<std::string>();
  if (text.size() > kLongestShown) text = text.substr(0, kLongestShown - 3) + "...";
  return text;
}

// Text needs its own test because str and bytes are iterable too: callers ask this before they
// treat a value as a collection.
bool IsText(const py::handle& value) { return PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr()); }

bool IsIterable(const py::handle& value) {
  // Asks for an iterator as a for loop would, so lists, arrays and generators all count. The
  // iterator is dropped unread, so a generator loses no items.
  const py::object iterator = py::reinterpret_steal<py::object>(PyObject_GetIter(value.ptr()));
  // A refusal leaves a Python exception set, which would surface in some later, unrelated call if
  // it stayed.
  if (!iterator) PyErr_Clear();
  return static_cast<bool>(iterator);
}

// A Python object kept for the life of the process: a static py::object would be released
// after the interpreter has gone.
const py::object& Kept(const char* module, const char* name) {
  return *new py::object(py::module_::import(module).attr(name));
}

bool IsMapping(const py::handle& value) {
  static const py::object& mapping = Kept("collections.abc", "Mapping");
  // Tests against the abstract class, so other mappings than dict are accepted as well.
  return py::isinstance(value, mapping);
}

std::string ApproachLetters() { return "'W', 'S', 'E' or 'N'"; }

// An approach named by its letter; `name` is the parameter, `what` says what the letter is.
Approach ApproachOf(const py::handle& letter, const std::string& name, const char* what) {
  if (!PyUnicode_Check(letter.ptr()))
    throw py::type_error(
        fmt::format("{} must be {} {}, got {}", name, what, ApproachLetters(), TypeName(letter)));
  const auto found = ApproachesByLetter().find(letter.cast<std::string>());
  if (found == ApproachesByLetter().end())
    throw py::value_error(
        fmt::format("{} must be {} {}, got {}", name, what, ApproachLetters(), Shown(letter)));
  return found->second;
}

// One approach's (straight, right, exit), named `label` in messages, such as "mixes['W']".
MovementMix MixOf(const py::handle& shares, const std::string& label) {
  // bytes iterate as whole numbers, so three of them could otherwise pass for three shares.
  if (IsText(shares) || !IsIterable(shares))
    throw py::type_error(
        fmt::format("{} must be (straight, right, exit) in whole percent, got {}", label, TypeName(shares)));
  // Copied into a list because a generator has no length and can be read only once, while both the
  // count and the loop below need the items.
  const auto given = py::reinterpret_steal<py::list>(PySequence_List(shares.ptr()));
  if (!given) throw py::error_already_set();
  if (given.size() != 3)
    throw py::value_error(
        fmt::format("{} must hold 3 shares (straight, right, exit), got {}", label, given.size()));
  std::vector<int> values;
  for (const py::handle& share : given)
    values.push_back(static_cast<int>(WholeNumberArgument(share, label + " shares", 0, kWholeStream)));
  const MovementMix mix{values[0], values[1], values[2]};
  // SpaceShare is what the three leave of 100: (40, 30, 20) leaves 10 and passes; (60, 30, 20)
  // leaves -10 and is refused, the message giving the sum as 100 - (-10) = 110.
  if (SpaceShare(mix) < 0)
    throw py::value_error(fmt::format("{} shares must add up to at most {} (spaces take the rest), got {}",
                                      label, kWholeStream, kWholeStream - SpaceShare(mix)));
  return mix;
}

// The shares an iterable holds as whole numbers, each checked; `name` is the parameter.
std::vector<long long> WholeNumbersOf(const py::handle& values, const std::string& name, const char* what,
                                      long long min, long long max) {
  // An empty iterable passes and gives an empty vector; the caller decides whether that is
  // allowed.
  if (IsText(values) || !IsIterable(values))
    throw py::type_error(fmt::format("{} must be {}, got {}", name, what, TypeName(values)));
  std::vector<long long> numbers;
  for (const py::handle& value : values)
    numbers.push_back(WholeNumberArgument(value, name + " shares", min, max));
  return numbers;
}

}  // namespace

long long WholeNumberArgument(const py::handle& value, const std::string& name, long long min,
                              long long max) {
  // A bool is an int to Python, so True would pass as 1 without the first test. A float has no
  // __index__, so 3.0 is refused, while NumPy's integers are accepted.
  if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr()))
    throw py::type_error(fmt::format("{} must be a whole number (int), got {}", name, TypeName(value)));
  const py::object number = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!number) {
    // Only a TypeError is reworded with the parameter's name; anything else that __index__ raised
    // goes on to Python unchanged.
    if (!PyErr_ExceptionMatches(PyExc_TypeError)) throw py::error_already_set();
    PyErr_Clear();  // such as an array of many numbers, which has __index__ but is none
    throw py::type_error(fmt::format("{} must be a whole number (int), got {}", name, TypeName(value)));
  }
  int overflow = 0;
  // An int beyond 64 bits sets `overflow` instead of raising, so 10**30 gets the same range
  // message as any other number outside the limits.
  const long long n = PyLong_AsLongLongAndOverflow(number.ptr(), &overflow);
  // -1 is also a proper result, so it means failure only with an exception pending.
  if (overflow == 0 && n == -1 && PyErr_Occurred()) throw py::error_already_set();
  if (overflow != 0 || !WholeNumberRangeProblem(n, min, max).empty())
    throw py::value_error(fmt::format("{} must be {} to {}, got {}", name, min, max, Shown(number)));
  return n;
}

// `low` itself is refused, and `high` is accepted only with highIncluded. The largest double as
// `high` stands for no upper limit and selects the message that asks for a finite number.
double RealArgument(const py::handle& value, const std::string& name, double low, double high,
                    bool highIncluded) {
  const bool number =
      PyFloat_Check(value.ptr()) || PyIndex_Check(value.ptr()) || py::hasattr(value, "__float__");
  if (PyBool_Check(value.ptr()) || IsText(value) || !number)
    throw py::type_error(fmt::format("{} must be a number, got {}", name, TypeName(value)));
  double x = PyFloat_AsDouble(value.ptr());
  // As with whole numbers, -1.0 may be a real value and is a failure only when an exception is
  // pending.
  if (x == -1.0 && PyErr_Occurred()) {
    const bool tooLarge = PyErr_ExceptionMatches(PyExc_OverflowError);
    PyErr_Clear();
    if (!tooLarge) throw py::type_error(fmt::format("{} must be a number, got {}", name, TypeName(value)));
    x = std::numeric_limits<double>::infinity();  // an int beyond a double's range
  }
  // Infinity and NaN both stop at isfinite, so an int too large for a double ends in a range
  // message, not a TypeError.
  if (std::isfinite(x) && x > low && (highIncluded ? x <= high : x < high)) return x;
  if (high == std::numeric_limits<double>::max())
    throw py::value_error(
        fmt::format("{} must be a finite number above {}, got {}", name, low, Shown(value)));
  throw py::value_error(fmt::format("{} must be above {} and {} {}, got {}", name, low,
                                    highIncluded ? "at most" : "below", high, Shown(value)));
}

std::uint32_t SeedArgument(const py::handle& seed) {
  // The upper limit is the largest 32-bit value, so the cast loses nothing.
  return static_cast<std::uint32_t>(WholeNumberArgument(seed, "seed", 0, kLastSeed));
}

std::uint32_t FirstSeedArgument(const py::handle& seed, int runs) {
  if (seed.is_none()) return RandomFirstSeed(static_cast<std::uint64_t>(runs));
  const std::uint32_t first = SeedArgument(seed);
  if (!SeedsProblem(first, static_cast<std::uint64_t>(runs)).empty()) {
    // The runs take consecutive seeds. For 10 runs the highest first seed is 4294967295 - 10 + 1 =
    // 4294967286, whose tenth run gets 4294967295.
    throw py::value_error(
        fmt::format("seed must be 0 to {} so that the seeds of {} runs stay within {}, got {}",
                    kLastSeed - runs + 1, runs, kLastSeed, first));
  }
  return first;
}

int RunsArgument(const py::handle& runs, int least) {
  return static_cast<int>(WholeNumberArgument(runs, "runs", least, kMostRuns));
}

int ThreadsArgument(const py::handle& threads) {
  // The library may answer 0 for unknown. The clamp raises that to 1 and caps large machines, so
  // the default keeps to the range asked of a given number.
  if (threads.is_none())
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
  return static_cast<int>(WholeNumberArgument(threads, "threads", 1, kMostThreads));
}

std::optional<int> FrameArgument(const py::handle& frame, const std::string& name) {
  // None becomes an empty optional, which no frame number can be mistaken for, as frames count
  // from 1.
  if (frame.is_none()) return std::nullopt;
  return static_cast<int>(WholeNumberArgument(frame, name, 1, kFrameCount));
}

MixSet MixesArgument(const py::handle& mixes, const std::string& name) {
  if (mixes.is_none()) return DefaultMixSet();
  if (!IsMapping(mixes))
    throw py::type_error(
        fmt::format("{} must be a dict such as {{'W': (40, 30, 20)}}, got {}", name, TypeName(mixes)));
  std::vector<std::string> arguments;
  for (const py::handle& key : mixes) {
    const Approach a = ApproachOf(key, name + " keys", "approach letters");
    const MovementMix mix = MixOf(mixes[key], fmt::format("{}['{}']", name, ApproachLetter(a)));
    // Back into text, the form in which ReadMixSet below takes its mixes.
    arguments.push_back(MixArgument(a, mix));
  }
  // The study's own reader has the last word; the checks above only word its rules.
  const Reading<MixSet> read = ReadMixSet(arguments);
  if (!read.value) throw py::value_error(fmt::format("{}: {}", name, read.problem));
  return *read.value;
}

std::vector<Approach> NamedApproaches(const py::handle& mixes) {
  std::vector<Approach> named;
  if (mixes.is_none()) return named;
  // Reads the keys alone, in the mapping's own order, and leaves the shares unchecked;
  // MixesArgument is what checks those.
  for (const py::handle& key : mixes) named.push_back(ApproachOf(key, "mixes keys", "approach letters"));
  return named;
}

Approach ApproachArgument(const py::handle& approach) { return ApproachOf(approach, "approach", "one of"); }

ShareRange ShareRangeArgument(const py::handle& straight) {
  const std::vector<long long> shares =
      WholeNumbersOf(straight, "straight", "a range or list of Straight shares in percent", 0, kWholeStream);
  // A single share has no neighbour to measure from, so its step is 1 and [40] is read as 40:40:1;
  // range(0, 101, 10) becomes 0:100:10.
  const long long step = shares.size() > 1 ? shares[1] - shares[0] : 1;
  bool even = !shares.empty() && step >= 1;
  // Stops at the first uneven gap: [0, 10, 25] fails at i = 2, where 25 - 10 is 15 and not 10.
  // Falling or repeated shares have already failed on the step.
  for (std::size_t i = 1; even && i < shares.size(); ++i) even = shares[i] - shares[i - 1] == step;
  if (!even) {
    throw py::value_error(fmt::format(
        "straight must be rising, evenly spaced shares such as range(0, 101, 10), got {}", Shown(straight)));
  }
  const Reading<ShareRange> range =
      ReadShareRange(fmt::format("{}:{}:{}", shares.front(), shares.back(), step));
  if (!range.value) throw py::value_error(fmt::format("straight: {}", range.problem));
  return *range.value;
}

std::vector<int> FiguresArgument(const py::handle& figures) {
  if (figures.is_none()) return {CapacityAndAccessFigures().begin(), CapacityAndAccessFigures().end()};
  py::list names;
  // A lone name becomes a list of one; iterated, it would fall apart into letters.
  if (PyUnicode_Check(figures.ptr())) {
    names.append(figures);
  } else if (IsIterable(figures) && !PyBytes_Check(figures.ptr())) {
    for (const py::handle& name : figures) names.append(name);
  } else {
    throw py::type_error(
        fmt::format("figures must be a figure's name or a list of names, got {}", TypeName(figures)));
  }
  if (names.empty()) throw py::value_error("figures must name at least one figure (see vok_sim.FIGURES)");
  std::vector<int> indices;
  for (const py::handle& name : names) {
    if (!PyUnicode_Check(name.ptr()))
      throw py::type_error(fmt::format("figures must be names such as 'W_capacity', got {}", TypeName(name)));
    const std::optional<int> index = FigureIndex(name.cast<std::string>());
    if (!index)
      throw py::value_error(fmt::format("figures: unknown figure {} (see vok_sim.FIGURES)", Shown(name)));
    // A figure named twice is kept once, at the place of its first mention.
    if (std::find(indices.begin(), indices.end(), *index) == indices.end()) indices.push_back(*index);
  }
  return indices;
}

std::vector<std::string> PathsArgument(const py::handle& paths) {
  static const py::object& fsdecode = Kept("os", "fsdecode");
  static const py::object& pathLike = Kept("os", "PathLike");
  const auto pathOf = [](const py::handle& path) {
    if (!IsText(path) && !py::isinstance(path, pathLike))
      throw py::type_error(
          fmt::format("paths must be file paths (str or os.PathLike), got {}", TypeName(path)));
    // fsdecode turns str, bytes and path objects alike into a str, decoding bytes by the file
    // system's encoding.
    return fsdecode(path).cast<std::string>();
  };
  // Tested before the iterable case, because a str would iterate letter by letter.
  if (IsText(paths) || py::isinstance(paths, pathLike)) return {pathOf(paths)};
  if (!IsIterable(paths))
    throw py::type_error(fmt::format("paths must be a file path or a list of them, got {}", TypeName(paths)));
  std::vector<std::string> all;
  for (const py::handle& path : paths) all.push_back(pathOf(path));
  if (all.empty()) throw py::value_error("paths must name at least one CSV file of vok-sim batch --csv");
  return all;
}

py::object ProgressArgument(const py::handle& progress) {
  if (!progress.is_none() && !PyCallable_Check(progress.ptr()))
    throw py::type_error(fmt::format("progress must be callable or None, got {}", TypeName(progress)));
  // Takes a reference of its own, so the callable lives as long as the result. None comes back as
  // Python's None, which the caller must test for before calling it.
  return py::reinterpret_borrow<py::object>(progress);
}
