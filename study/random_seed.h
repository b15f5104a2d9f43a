#pragma once

#include <cstdint>

// The first of `runs` consecutive seeds (1 <= runs <= 2^32), drawn from the system's random
// source (std::random_device) uniformly among the first seeds whose runs all stay within
// 32 bits; for a study asked for no seed, which then names the seed it used.
std::uint32_t RandomFirstSeed(std::uint64_t runs);
