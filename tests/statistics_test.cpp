/*
 * Checks the one-pass summary of a sample and the Student's t factor that its confidence interval
 * is built on. Values go one at a time into a RunningSummary, and Summarize turns that into count,
 * mean, deviation, extremes and interval. Figures that a sample cannot give come back empty, so
 * the tests dereference them only where they must exist.
 */
#include "study/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "study/student_t.h"

namespace {

RunningSummary Of(const std::vector<double>& values) {
  RunningSummary s;
  for (double v : values) s.Add(v);
  return s;
}

// Two-sided critical values of Student's t, from the published tables.
TEST(Statistics, StudentTQuantilesAgainstPublishedTables) {
  const struct {
    int degreesOfFreedom;
    double t90, t95, t99;
  } table[] = {{1, 6.314, 12.706, 63.657},
               {2, 2.920, 4.303, 9.925},
               {10, 1.812, 2.228, 3.169},
               {30, 1.697, 2.042, 2.750},
               {1000, 1.646, 1.962, 2.581}};
  for (const auto& row : table) {
    EXPECT_NEAR(TwoSidedT(0.90, row.degreesOfFreedom), row.t90, 5e-4) << row.degreesOfFreedom;
    EXPECT_NEAR(TwoSidedT(0.95, row.degreesOfFreedom), row.t95, 5e-4) << row.degreesOfFreedom;
    EXPECT_NEAR(TwoSidedT(0.99, row.degreesOfFreedom), row.t99, 5e-4) << row.degreesOfFreedom;
    // A central 95% leaves 2.5% in each tail, so the one-sided distribution at t95 is 0.975; this
    // ties the quantile to its inverse.
    EXPECT_NEAR(StudentTDistribution(row.t95, row.degreesOfFreedom), 0.975, 1e-4);
  }
  EXPECT_DOUBLE_EQ(StudentTDistribution(0, 7), 0.5);
}

// The interval's factor is given to 10 significant digits, so that a finer quantile one day
// moves no printed interval.
TEST(Statistics, TheIntervalsFactorHasTenSignificantDigits) {
  // Compared exactly: the rounded factor must be the very double that the ten-digit literal gives.
  EXPECT_EQ(TwoSidedT(0.95, 299), 1.967929669);
  EXPECT_EQ(TwoSidedT(0.95, 1), 12.70620474);
  EXPECT_EQ(TwoSidedT(0.99999, 1), 63661.97723);   // 63661.977231...: a factor above 10^4
  EXPECT_EQ(TwoSidedT(0.02, 1e6), 0.02506891453);  // and one below 1
}

TEST(Statistics, SummaryOfAKnownSample) {
  // The sum is 40, so the mean is 5; the squared deviations add up to 32 and are divided by n - 1
  // = 7. The half width is 2.36462 * 2.13809 / sqrt(8) = 1.78749.
  const Summary s = Summarize(Of({2, 4, 4, 4, 5, 5, 7, 9}));
  EXPECT_EQ(s.count, 8);
  EXPECT_DOUBLE_EQ(*s.mean, 5.0);
  EXPECT_NEAR(*s.standardDeviation, 2.13809, 1e-5);  // sqrt(32 / 7)
  EXPECT_EQ(*s.min, 2);
  EXPECT_EQ(*s.max, 9);
  EXPECT_NEAR(*s.confidenceLow, 5.0 - 1.78749, 1e-4);  // t(7) = 2.36462
  EXPECT_NEAR(*s.confidenceHigh, 5.0 + 1.78749, 1e-4);
  EXPECT_NEAR(*Summarize(Of({2, 4, 4, 4, 5, 5, 7, 9}), 0.99).halfWidth, 3.49948 * 2.13809 / std::sqrt(8.0),
              1e-4);
}

TEST(Statistics, OneValueHasNoSpreadConstantValuesNoWidthAndMissingValuesNoPart) {
  const Summary one = Summarize(Of({42}));
  EXPECT_EQ(one.mean, 42);
  EXPECT_FALSE(one.standardDeviation);
  EXPECT_FALSE(one.confidenceLow);
  // A deviation of 0 is a value, unlike the missing one above, so the interval exists and closes
  // on the mean.
  const Summary same = Summarize(Of({3, 3, 3}));
  EXPECT_EQ(*same.standardDeviation, 0);
  EXPECT_EQ(*same.confidenceLow, 3);
  EXPECT_EQ(*same.confidenceHigh, 3);
  const double none = std::numeric_limits<double>::quiet_NaN();
  // NaN stands for a missing value and must not count: the mean is (1 + 3) / 2, not a NaN.
  const Summary some = Summarize(Of({none, 1, none, 3}));
  EXPECT_EQ(some.count, 2);
  EXPECT_EQ(*some.mean, 2);
  EXPECT_FALSE(Summarize(Of({none})).mean);
}

// The textbook sum of squares cancels for values far from zero; Welford's update does not.
TEST(Statistics, OnePassVarianceStaysAccurateFarFromZero) {
  RunningSummary s;
  // Squares near 1e18 are 128 apart as doubles, so deviations of 1 would vanish in them. Dividing
  // by n - 1 gives about 1.0000005, within the tolerance.
  for (int i = 0; i < 1'000'000; ++i) s.Add(1e9 + (i % 2 == 0 ? 1 : -1));
  EXPECT_NEAR(*s.StandardDeviation(), 1.0, 1e-6);
  EXPECT_DOUBLE_EQ(s.Mean(), 1e9);
}

}  // namespace
