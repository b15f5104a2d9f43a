#include "tools/statistics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Statistics, StudentT975AgainstPublishedTables) {
  const struct {
    int degreesOfFreedom;
    double t;
  } table[] = {{1, 12.7062}, {2, 4.3027}, {5, 2.5706}, {10, 2.2281}, {30, 2.0423}, {1000, 1.9623}};
  for (const auto& row : table)
    EXPECT_NEAR(StudentT975(row.degreesOfFreedom), row.t, 5e-4) << row.degreesOfFreedom;
}

TEST(Statistics, SummaryOfAKnownSample) {
  const std::vector<double> values{2, 4, 4, 4, 5, 5, 7, 9};
  const Summary s = Summarize(values);
  EXPECT_EQ(s.count, 8);
  EXPECT_DOUBLE_EQ(s.mean, 5.0);
  EXPECT_NEAR(*s.standardDeviation, 2.13809, 1e-5);  // sqrt(32 / 7)
  EXPECT_EQ(s.min, 2);
  EXPECT_EQ(s.max, 9);
  EXPECT_NEAR(*s.confidenceLow, 5.0 - 1.78749, 1e-4);  // t(7) = 2.36462
  EXPECT_NEAR(*s.confidenceHigh, 5.0 + 1.78749, 1e-4);
}

TEST(Statistics, OneValueHasNoSpreadAndConstantValuesNoWidth) {
  const Summary one = Summarize(std::vector<double>{42});
  EXPECT_EQ(one.mean, 42);
  EXPECT_FALSE(one.standardDeviation);
  EXPECT_FALSE(one.confidenceLow);
  const Summary same = Summarize(std::vector<double>{3, 3, 3});
  EXPECT_EQ(*same.standardDeviation, 0);
  EXPECT_EQ(*same.confidenceLow, 3);
  EXPECT_EQ(*same.confidenceHigh, 3);
}

}  // namespace
