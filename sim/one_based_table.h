#pragma once

#include <array>
#include <cassert>

// A fixed-size table whose entries are numbered 1 to Last, as the run's tables are throughout.
// Value-initialised, so a fresh table is all zeros.
template <typename T, int Last>
class OneBasedTable {
 public:
  static constexpr int kLast = Last;

  constexpr T& operator[](int i) {
    assert(i >= 1 && i <= Last && "table entry out of range: tables are numbered from 1");
    return entries_[i - 1];
  }
  constexpr const T& operator[](int i) const {
    assert(i >= 1 && i <= Last && "table entry out of range: tables are numbered from 1");
    return entries_[i - 1];
  }

 private:
  std::array<T, Last> entries_{};
};
