#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/movement_mix.h"
#include "study/argument_readers.h"

// The arguments of the module's functions, read from Python objects. The rules and limits are
// those vok-sim's options follow (study/); only the wording is Python's: TypeError for a value
// of the wrong type, ValueError naming the parameter and what it allows. A whole number is an
// int, a NumPy integer or anything else with __index__, but no bool.

long long WholeNumberArgument(const pybind11::handle& value, const std::string& name, long long min,
                              long long max);

// A real number strictly between `low` and `high` (or up to `high` when `highIncluded`); int,
// float and NumPy numbers, no bool or text.
double RealArgument(const pybind11::handle& value, const std::string& name, double low, double high,
                    bool highIncluded = false);

std::uint32_t SeedArgument(const pybind11::handle& seed);
// The first of `runs` consecutive seeds, all within 32 bits: the one given, or one drawn from
// the system's random source for None.
std::uint32_t FirstSeedArgument(const pybind11::handle& seed, int runs);
int RunsArgument(const pybind11::handle& runs, int least = 1);
int ThreadsArgument(const pybind11::handle& threads);  // None: the machine's cores
std::optional<int> FrameArgument(const pybind11::handle& frame, const std::string& name);  // None: none

// None for the default mix everywhere, or a mapping such as {"W": (40, 30, 20)}; approaches not
// named keep the default mix. `name` is the parameter, "mixes", "a" or "b".
MixSet MixesArgument(const pybind11::handle& mixes, const std::string& name = "mixes");
// The approaches a mapping of mixes names.
std::vector<Approach> NamedApproaches(const pybind11::handle& mixes);

Approach ApproachArgument(const pybind11::handle& approach);

// Evenly spaced, rising Straight shares, such as range(0, 101, 5).
ShareRange ShareRangeArgument(const pybind11::handle& straight);

// Figure indices: None for every capacity and access-space figure, a name, or names.
std::vector<int> FiguresArgument(const pybind11::handle& figures);

// File paths: one (str, bytes or os.PathLike), or an iterable of them.
std::vector<std::string> PathsArgument(const pybind11::handle& paths);

// None, or something to call with the runs done so far.
pybind11::object ProgressArgument(const pybind11::handle& progress);
