#pragma once

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

// Reads a real as std::from_chars does, with strtod in the "C" locale: for standard libraries
// (the one emscripten ships) whose from_chars reads whole numbers only. It keeps from_chars'
// rules: no leading blanks, '+' or hexadecimal, and the result says where reading stopped.
inline std::from_chars_result RealFromCharsByStrtod(const char* first, const char* last, double& value) {
  if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first))) {
    return {first, std::errc::invalid_argument};
  }
  std::string text(first, last);                                 // strtod needs the end marked
  text.resize(std::min(text.size(), text.find_first_of("xX")));  // "0x1p3" is 0, then 'x'
  char* stop = nullptr;
  errno = 0;
  const double read = std::strtod(text.c_str(), &stop);
  const auto used = stop - text.c_str();
  if (used == 0) return {first, std::errc::invalid_argument};
  if (errno == ERANGE) return {first + used, std::errc::result_out_of_range};
  value = read;
  return {first + used, std::errc()};
}

// std::from_chars for whole numbers and reals alike, wherever the standard library lacks it
// for reals.
template <typename Number>
std::from_chars_result NumberFromChars(const char* first, const char* last, Number& value) {
  if constexpr (requires { std::from_chars(first, last, value); }) {
    return std::from_chars(first, last, value);
  } else {
    static_assert(std::is_same_v<Number, double>, "only reals lack from_chars");
    return RealFromCharsByStrtod(first, last, value);
  }
}
