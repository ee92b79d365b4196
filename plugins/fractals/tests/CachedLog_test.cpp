#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "CachedLog.h"

namespace {

// Every answer, first time or repeated, is std::log's to the bit.
TEST(CachedLog, AnswersAsStdLog) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double args[] = {1.0, 1.0, 2.5, 2.5, 0.0, -0.0, 0.0, -1.0, inf, -inf, nan, nan, 1e-300, 1.0, 7.25, 1.0};
  CachedLog log;
  for (double x : args) {
    SCOPED_TRACE(x);
    const double got = log(x);
    const double want = std::log(x);
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0);
  }
}

}  // namespace
