#include "study/extended_real_text.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The fast path reads an x87 80-bit real's bytes; any other long double (WebAssembly's is IEEE
// 128-bit) goes through fmt alone.
constexpr bool kX87Extended = std::numeric_limits<long double>::digits == 64;

constexpr int kSignificantDigits = 21;
__extension__ typedef unsigned __int128 Wide;  // GCC and Clang have it on 64-bit targets

// The value as significand * 2^-shift, when it is a positive normal real of moderate size:
// 1 <= shift <= 64, so its whole part fits 64 bits and its fraction 64 bits.
bool Split(long double value, std::uint64_t& significand, int& shift) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof bytes);
  std::memcpy(&significand, bytes, sizeof significand);
  const int biased = (bytes[8] | (bytes[9] << 8)) & 0x7fff;
  shift = 16383 + 63 - biased;
  return significand >> 63 && shift >= 1 && shift <= 64;
}

// Writes the 21 significant digits of significand * 2^-shift, rounded to nearest with ties to
// even as printf rounds, into `digits`; returns the power of ten of the first.
int SignificantDigits(std::uint64_t significand, int shift, char (&digits)[kSignificantDigits]) {
  const Wide one = Wide{1} << shift;
  Wide fraction = significand & (one - 1);
  const std::uint64_t whole = shift == 64 ? 0 : significand >> shift;

  int count = 0, exponent = -1;
  if (whole > 0) {
    char reversed[20];
    int n = 0;
    for (std::uint64_t w = whole; w > 0; w /= 10) reversed[n++] = static_cast<char>('0' + w % 10);
    exponent = n - 1;
    while (n > 0 && count < kSignificantDigits) digits[count++] = reversed[--n];
  }
  while (count < kSignificantDigits) {  // the fraction's digits, once the first nonzero one comes
    fraction *= 10;
    const auto digit = static_cast<char>('0' + static_cast<int>(fraction >> shift));
    fraction &= one - 1;
    if (count == 0 && digit == '0') {
      --exponent;
      continue;
    }
    digits[count++] = digit;
  }
  // What is left against half a unit of the last digit.
  const Wide twice = fraction * 2;
  const bool odd = (digits[kSignificantDigits - 1] - '0') % 2 != 0;
  if (twice > one || (twice == one && odd)) {
    int i = kSignificantDigits - 1;
    for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {  // 99...9 became 100...0
      digits[0] = '1';
      ++exponent;
    }
  }
  return exponent;
}

}  // namespace

void AppendExtendedReal(std::string& text, long double value) {
  std::uint64_t significand = 0;
  int shift = 0;
  const long double magnitude = std::fabs(value);
  if (!kX87Extended || !Split(magnitude, significand, shift) || magnitude < 1e-4L) {
    fmt::format_to(std::back_inserter(text), "{:.21g}", value);
    return;
  }
  char digits[kSignificantDigits];
  const int exponent = SignificantDigits(significand, shift, digits);
  if (exponent >= kSignificantDigits) {  // printf's %g turns to an exponent here
    fmt::format_to(std::back_inserter(text), "{:.21g}", value);
    return;
  }
  // Fixed notation, without the trailing zeros of the fraction, as %g writes it.
  int last = kSignificantDigits - 1;
  while (last > exponent && digits[last] == '0') --last;
  if (std::signbit(value)) text += '-';
  if (exponent < 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text.append(digits, static_cast<std::size_t>(last + 1));
    return;
  }
  text.append(digits, static_cast<std::size_t>(exponent + 1));
  if (last > exponent) {
    text += '.';
    text.append(digits + exponent + 1, static_cast<std::size_t>(last - exponent));
  }
}
