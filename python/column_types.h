#pragma once

#include <cstdint>

#include "study/batch_columns.h"

// The element type of each kind of a batch's column, in C++ and as NumPy names it: the arrays
// a batch gives Python are filled with these, and the package's types for mypy are written from
// the same names, so the two cannot differ.
using SeedElement = std::int64_t;
using CountElement = std::int32_t;
using MeanElement = double;
using ShareElement = std::int32_t;

constexpr const char* NumpyTypeName(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::Seed: return "int64";
    case ColumnKind::Count: return "int32";
    case ColumnKind::Mean: return "float64";
    case ColumnKind::Share: return "int32";
  }
  return "";
}
