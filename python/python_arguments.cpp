#include "python/python_arguments.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "sim/frame_progress.h"
#include "study/argument_readers.h"
#include "study/batch.h"

namespace py = pybind11;

namespace {

// The value in [min, max], or ValueError with the message vok-sim gives for the option.
long long CheckedRange(const char* option, long long value, long long min, long long max) {
  const std::string problem = WholeNumberRangeProblem(value, min, max);
  if (!problem.empty()) throw py::value_error(fmt::format("{}: {}", option, problem));
  return value;
}

std::string MixArgumentOf(const py::handle& approach, const py::handle& shares) {
  if (!py::isinstance<py::str>(approach))
    throw py::value_error(
        fmt::format("--mix: an approach is W, S, E or N, got {}", py::repr(approach).cast<std::string>()));
  std::vector<std::string> parts;
  for (const py::handle& share : shares) {
    if (!py::isinstance<py::int_>(share))
      throw py::value_error(
          fmt::format("--mix: shares are whole numbers, got {}", py::repr(shares).cast<std::string>()));
    parts.push_back(std::to_string(share.cast<long long>()));
  }
  return fmt::format("{}={}", approach.cast<std::string>(), fmt::join(parts, "/"));
}

}  // namespace

MixSet MixesFromPython(const py::object& mixes) {
  if (mixes.is_none()) return DefaultMixSet();
  if (!py::isinstance<py::dict>(mixes))
    throw py::value_error("--mix: mixes are a dict such as {\"W\": (40, 30, 20)}");
  std::vector<std::string> arguments;
  for (const auto& [approach, shares] : mixes.cast<py::dict>())
    arguments.push_back(MixArgumentOf(approach, shares));
  const Reading<MixSet> read = ReadMixSet(arguments);
  if (!read.value) throw py::value_error(fmt::format("--mix: {}", read.problem));
  return *read.value;
}

std::uint32_t CheckedFirstSeed(long long seed, long long runs) {
  CheckedRange("--seed", seed, 0, std::numeric_limits<std::uint32_t>::max());
  const std::string problem =
      SeedsProblem(static_cast<std::uint64_t>(seed), static_cast<std::uint64_t>(runs));
  if (!problem.empty()) throw py::value_error(fmt::format("--seed: {}", problem));
  return static_cast<std::uint32_t>(seed);
}

int CheckedRuns(long long runs) { return static_cast<int>(CheckedRange("--runs", runs, 1, kMostRuns)); }

int CheckedThreads(const std::optional<long long>& threads) {
  if (!threads) return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
  return static_cast<int>(CheckedRange("--threads", *threads, 1, kMostThreads));
}

std::optional<int> CheckedFrame(const char* option, const std::optional<long long>& frame) {
  if (!frame) return std::nullopt;
  return static_cast<int>(CheckedRange(option, *frame, 1, kFrameCount));
}
