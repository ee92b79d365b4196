/*
 * Checks that one frame converts both to an up vector and to a rotation matrix applied to row
 * vectors, whose third row is that up.
 */
#include <gtest/gtest.h>

#include "PlanetSpaceFrame.h"

namespace {

double Det(const Matrix &m) {
  Vec3d a(m(0, 0), m(0, 1), m(0, 2)), b(m(1, 0), m(1, 1), m(1, 2)), c(m(2, 0), m(2, 1), m(2, 2));
  return a.Cross(b).Dot(c);
}

TEST(PlanetSpaceFrame, ConvertsToTheUpAndToTheFrame) {
  // The point has length 5, so up is (0, 0.6, 0.8).
  PlanetSpaceFrame f{PlanetFrame::At(Vec3d(0, 3, 4))};
  Vec3d up = f;
  Matrix m = f;
  EXPECT_NEAR(up.x, 0.0, 1e-15);
  EXPECT_NEAR(up.y, 0.6, 1e-15);
  EXPECT_NEAR(up.z, 0.8, 1e-15);
  Vec3d z = Vec3d(0, 0, 1) * m;
  EXPECT_NEAR((z - up).Length(), 0.0, 1e-15);
  EXPECT_NEAR(Det(m), 1.0, 1e-12);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(m(3, c), c == 3 ? 1.0 : 0.0);
}

}  // namespace
