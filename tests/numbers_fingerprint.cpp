// Prints a fingerprint of the bits of every number the t distribution gives over a wide grid,
// and of the portable logarithm and exponential under it. Built natively and for the page's
// WebAssembly; the two must print the same line (tests/web/test_numbers.py).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "study/portable_math.h"
#include "study/statistics.h"
#include "study/student_t.h"

namespace {

struct Fingerprint {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the doubles' bits
  int count = 0;
  void Add(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    hash = (hash ^ bits) * 1099511628211ull;
    ++count;
  }
};

}  // namespace

int main() {
  Fingerprint print;
  for (double n : {1.0, 2.0, 3.0, 4.0, 5.0, 7.0, 10.0, 19.0, 30.0, 99.0, 199.0, 299.0, 999.0, 9999.0, 99999.0,
                   999999.0}) {
    for (int i = -60; i <= 300; ++i) {
      const double t = std::pow(10.0, i / 20.0);
      print.Add(StudentTTwoSidedTail(t, n));
      print.Add(TwoSidedP(-t, n));
    }
    for (double c : {0.02, 0.5, 0.8, 0.9, 0.95, 0.975, 0.99, 0.999, 0.99999, 0.9999999}) {
      print.Add(StudentTCentralQuantile(c, n));
      print.Add(TwoSidedT(c, n));
    }
  }
  for (int i = 0; i < 20000; ++i) {
    const double x = std::ldexp(1.0 + i / 20000.0, (i % 200) - 100);
    print.Add(PortableLog(x));
    print.Add(PortableLog1p(x - 0.999));
    print.Add(PortableExp((i - 10000) / 13.3));
  }
  std::printf("%d numbers, fingerprint %016llx\n", print.count, static_cast<unsigned long long>(print.hash));
}
