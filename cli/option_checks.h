#pragma once

#include <CLI/CLI.hpp>
#include <string>

// The CLI11 validators of vok-sim's options: each checks a text before it is taken, with the
// study's own reader where there is one, so the command line and Python refuse the same texts.

// Decimal digits only, for every whole-number option: no sign, no spaces, no "0x" or leading
// "0" read as hexadecimal or octal, which the underlying conversion would otherwise accept.
CLI::Validator WholeNumber();

// A real number above `low` and below `high` (or up to `high` when `highIncluded`), written
// in decimal digits with an optional point and exponent: no sign, no "nan" or "inf".
CLI::Validator RealBetween(double low, double high, bool highIncluded = false);

// A real number above 0, of any size, written as RealBetween takes it.
CLI::Validator PositiveReal();

// An approach letter, W, S, E or N, for an option that holds an Approach.
CLI::Validator ApproachGrammar();

// One --mix value, "W=40/30/20".
CLI::Validator MixGrammar();

// A sweep's Straight shares, "FROM:TO:STEP".
CLI::Validator ShareRangeGrammar();

// One of N shares of a batch, "K/N".
CLI::Validator ShardGrammar();
