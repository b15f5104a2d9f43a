#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "request/parameter.h"
#include "request/value_reading.h"

// The seed of one run, 0 to kLastSeed: given, or the one START would take from `clock` now.
std::uint32_t ReadRunSeed(const GivenParameter& given, const Clock& clock);

// The first of `runs` consecutive seeds, all within kLastSeed so that each run can be played
// again alone: given, or drawn from the system's random source (not the clock, so that two
// studies started seconds apart share no runs).
std::uint32_t ReadFirstSeed(const GivenParameter& given, std::int64_t runs);

// Threads to spread runs over, 1 to kMostThreads; by default the machine's cores.
int ReadThreads(const GivenParameter& given);

// The rows of a study's table for its first seed (`meaning` says how its runs take their
// seeds) and its threads, alike in every study.
Parameter FirstSeedParameter(std::string meaning);
Parameter ThreadsParameter();
