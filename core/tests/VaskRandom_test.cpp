/*
 * Compares vaskdrand48 with a separate integer version of the same 48-bit recurrence, and checks
 * that a seed fixes the sequence. The generator keeps its state between calls, so each run of
 * draws starts with its own vasksrand48.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "VaskRandom.h"

namespace {

// The generator written out once more, in plain 64-bit integer steps.
std::vector<uint64_t> States(int seed, int n) {
  // The cast to uint32_t keeps a negative seed from spreading its sign upwards: -1 gives
  // 0xFFFFFFFF330E.
  uint64_t x = (uint64_t(uint32_t(seed)) << 16) | 0x330E;
  std::vector<uint64_t> out;
  for (int i = 0; i < n; ++i) {
    // The product may wrap at 2^64, which leaves the low 48 bits right.
    x = (0x5DEECE66DULL * x + 0xB) % (uint64_t(1) << 48);
    out.push_back(x);
  }
  return out;
}

TEST(VaskRandom, FollowsTheLinearCongruence) {
  for (int seed : {12345, 54321, 0, -1, 2147483647}) {
    SCOPED_TRACE(seed);
    std::vector<uint64_t> states = States(seed, 600);
    vasksrand48(seed);
    for (uint64_t s : states) {
      double d = vaskdrand48();
      ASSERT_GE(d, 0.0);
      ASSERT_LT(d, 1.0);
      // Exact: every state is representable, so d * 2^48 gives it back.
      ASSERT_EQ(d, static_cast<double>(s) / 281474976710656.0);
      ASSERT_EQ(static_cast<uint64_t>(d * 281474976710656.0), s);
    }
  }
}

TEST(VaskRandom, ReseedingRepeatsTheSequence) {
  vasksrand48(12345);
  std::vector<double> first;
  for (int i = 0; i < 512; ++i) first.push_back(vaskdrand48());
  vasksrand48(777);
  double other = vaskdrand48();
  vasksrand48(12345);
  for (int i = 0; i < 512; ++i) ASSERT_EQ(vaskdrand48(), first[i]) << i;
  EXPECT_NE(other, first[0]);
}

}  // namespace
