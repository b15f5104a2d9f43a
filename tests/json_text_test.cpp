// The study's JSON text: reals in their fewest digits, laid out as Python's repr() lays them
// out, so that Python's json.dumps of a result gives the command line's bytes; all else as
// nlohmann writes it.
#include "study/json_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace {

TEST(JsonText, WritesRealsAsPythonsReprDoes) {
  const struct {
    double value;
    const char* python;  // repr(value)
  } cases[] = {
      {1e-05, "1e-05"},
      {0.0001, "0.0001"},
      {0.000123, "0.000123"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},
      {123.0, "123.0"},
      {-0.0, "-0.0"},
      {0.0, "0.0"},
      {5e-324, "5e-324"},
      {1.7976931348623157e+308, "1.7976931348623157e+308"},
      {0.1, "0.1"},
      {100.0, "100.0"},
      {1234.5678, "1234.5678"},
      {3.13e-309, "3.13e-309"},
      // nlohmann writes -5.0195753593028956: a digit more than the double needs
      {-5.019575359302896, "-5.019575359302896"},
      {1.5e300, "1.5e+300"},
      {-2.5e-10, "-2.5e-10"},
  };
  for (const auto& c : cases) EXPECT_EQ(RealJsonText(c.value), c.python) << c.python;
  EXPECT_EQ(RealJsonText(std::nan("")), "null");
  EXPECT_EQ(RealJsonText(INFINITY), "null");
}

TEST(JsonText, ReadsBackAsTheSameDoubleInNoMoreDigitsThanNlohmann) {
  std::mt19937_64 bits(7);
  for (int i = 0; i < 200000; ++i) {
    const double value = std::bit_cast<double>(bits());
    if (!std::isfinite(value)) continue;
    const std::string text = RealJsonText(value);
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    const std::string theirs = nlohmann::ordered_json(value).dump();
    const auto digits = [](const std::string& t) {
      std::size_t n = 0;
      for (char c : t.substr(0, t.find('e'))) n += c >= '1' && c <= '9';
      return n;
    };
    ASSERT_LE(digits(text), digits(theirs)) << text << " against " << theirs;
  }
}

TEST(JsonText, WritesAllButRealsAsNlohmannDoes) {
  const auto json = nlohmann::ordered_json::parse(
      R"({"b":[1,-2,18446744073709551615,true,false,null],"a":{"text":"q\"\\\n\u0001é","empty":{},"none":[]},"r":0.5,)"
      R"("k\"e\\y":"say \"hi\" \\ /\u007f","c\u001f":"\b\f\r\t\u001b","":""})");
  EXPECT_EQ(JsonText(json), json.dump());
  const std::string invalid = "a\xff\xc3";  // UTF-8 cut off: replaced, as dump() replaces it
  std::string quoted;
  AppendJsonString(quoted, invalid);
  EXPECT_EQ(quoted, nlohmann::ordered_json(invalid).dump(-1, ' ', false,
                                                         nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace
