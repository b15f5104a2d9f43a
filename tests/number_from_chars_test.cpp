#include "study/number_from_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace {

// The page's build reads reals with strtod; every text must read as std::from_chars reads it
// here: the same value, the same error and the same place where reading stopped.
TEST(RealFromCharsByStrtodTest, ReadsEveryTextAsFromCharsDoes) {
  for (const std::string_view text :
       {"1.5", "-2",   "0.95",  ".5",      "5.", "1e5", "1E-3", "007", "inf", "-nan", "1.5x",
        "2,5", "0x10", "1e999", "-1e-999", "+1", " 1",  "",     "x",   "e5",  "."}) {
    double expected = -7, read = -7;
    const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
    const auto got = RealFromCharsByStrtod(text.data(), text.data() + text.size(), read);
    EXPECT_EQ(got.ec, want.ec) << text;
    EXPECT_EQ(got.ptr - text.data(), want.ptr - text.data()) << text;
    if (want.ec == std::errc() && !std::isnan(expected)) {
      EXPECT_EQ(read, expected) << text;
    }
  }
}

}  // namespace
