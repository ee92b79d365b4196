/*
 * Checks quaternion and matrix arithmetic against hand-worked values and against each other, which
 * pins down the conventions: rotations are right-handed, vectors are rows multiplied from the
 * left, and quaternions list x, y, z before w. The helpers compare component by component within
 * an absolute tolerance. kSamples supplies the same quaternions to several tests, among them one
 * that is not of unit length. The tests share nothing that changes, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Vectors.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 1e-12;

// The tolerance is absolute and not scaled by the vectors, so large coordinates need a wider one;
// 0 demands equal components.
void ExpectNear(const Vec3d &a, const Vec3d &b, double eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

void ExpectNear(const Quaternion &a, const Quaternion &b, double eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
  EXPECT_NEAR(a.w, b.w, eps);
}

// q and -q are one rotation.
void ExpectSameRotation(const Quaternion &a, const Quaternion &b, double eps = 1e-9) {
  // The dot product reaches the product of the lengths only when a and b are parallel, and fabs
  // admits the opposite sign: for unit a and b = -a the dot is -1 and both sides are 1.
  EXPECT_NEAR(std::fabs(a.Dot(b)), a.Length() * b.Length(), eps);
}

void ExpectIdentity(const Matrix &m, double eps = 1e-12) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m(r, c), r == c ? 1.0 : 0.0, eps) << r << "," << c;
}

// Two of the axes are not of unit length, and the last sample has squared length 0.01 + 0.49 +
// 0.09 + 4 = 4.59, so code that assumes unit input fails on it.
const Quaternion kSamples[] = {
    Quaternion::FromAxisAngle({0, 0, 1}, 0.3), Quaternion::FromAxisAngle({1, 2, 3}, 2.5),
    Quaternion::FromAxisAngle({-1, 0.5, 0.25}, -1.2), Quaternion(0.1, -0.7, 0.3, 2.0),  // not unit
};

TEST(Quaternion, ProductWithInverseIsIdentity) {
  for (const Quaternion &q : kSamples) {
    // For the last sample the conjugate alone would give w = 4.59, so Inverse must also divide by
    // the squared length.
    ExpectNear(q * q.Inverse(), Quaternion(), 1e-12);
    ExpectNear(q.Inverse() * q, Quaternion(), 1e-12);
  }
}

TEST(Quaternion, HamiltonProductOfBasis) {
  Quaternion i(1, 0, 0, 0), j(0, 1, 0, 0), k(0, 0, 1, 0);
  EXPECT_EQ(i * j, k);
  EXPECT_EQ(j * i, -k);
  EXPECT_EQ(i * i, Quaternion(0, 0, 0, -1));
}

TEST(Quaternion, ExpOfLogGivesBack) {
  // The last sample needs the log to carry its length as well, as w = ln(4.59) / 2, about 0.762;
  // otherwise Exp would return a unit quaternion.
  for (const Quaternion &q : kSamples) ExpectNear(q.Log().Exp(), q, 1e-12);
  // A unit quaternion's log is a pure vector of half the angle.
  Quaternion l = Quaternion::FromAxisAngle({0, 1, 0}, 1.0).Log();
  ExpectNear(l, Quaternion(0, 0.5, 0, 0), 1e-15);
  // The identity has no vector part to take an axis from, so dividing by that part's length would
  // give NaN.
  ExpectNear(Quaternion().Log().Exp(), Quaternion(), 0);
}

TEST(Quaternion, RotateIsRightHanded) {
  Quaternion q = Quaternion::FromAxisAngle({0, 0, 1}, kPi / 2);
  ExpectNear(q.Rotate({1, 0, 0}), {0, 1, 0});
  ExpectNear(q.Rotate({0, 1, 0}), {-1, 0, 0});
  ExpectNear(q.Rotate({0, 0, 2}), {0, 0, 2});
}

TEST(Quaternion, ProductComposesRotations) {
  Quaternion a = kSamples[1], b = kSamples[2];
  Vec3d v(0.3, -2, 5);
  // The right factor acts first, the reverse of the matrix order tested below. The two axes are
  // not parallel, so swapped factors would show.
  ExpectNear((a * b).Rotate(v), a.Rotate(b.Rotate(v)), 1e-12);
}

TEST(Quaternion, SlerpEndsAndMiddle) {
  Quaternion a = Quaternion::FromAxisAngle({0, 0, 1}, 0.2);
  Quaternion b = Quaternion::FromAxisAngle({0, 0, 1}, 1.4);
  ExpectNear(Quaternion::Slerp(a, b, 0), a);
  ExpectNear(Quaternion::Slerp(a, b, 1), b);
  ExpectNear(Quaternion::Slerp(a, b, 0.5), Quaternion::FromAxisAngle({0, 0, 1}, 0.8));
  EXPECT_NEAR(Quaternion::Slerp(a, b, 0.37).Length(), 1.0, 1e-14);
}

TEST(Quaternion, SlerpTakesShorterArc) {
  Quaternion a = Quaternion::FromAxisAngle({0, 0, 1}, 0.2);
  Quaternion b = -Quaternion::FromAxisAngle({0, 0, 1}, 0.6);  // same rotation as +0.6
  // Negating b makes its dot product with a negative, -cos(0.2). Slerp must then flip one input:
  // the middle is a turn of 0.4, while the long way round would give 0.4 + pi.
  Quaternion mid = Quaternion::Slerp(a, b, 0.5);
  ExpectSameRotation(mid, Quaternion::FromAxisAngle({0, 0, 1}, 0.4));
  ExpectSameRotation(Quaternion::Slerp(a, b, 1), b);
}

TEST(Quaternion, SlerpOfNearlyEqualInputsIsFinite) {
  Quaternion a = Quaternion::FromAxisAngle({1, 1, 0}, 0.5);
  // As quaternions the inputs are 5e-13 apart in angle. The cosine rounds to 1 there, and dividing
  // by a sine taken from it would be 0 / 0.
  Quaternion b = Quaternion::FromAxisAngle({1, 1, 0}, 0.5 + 1e-12);
  for (double t : {0.0, 0.25, 1.0}) {
    Quaternion s = Quaternion::Slerp(a, b, t);
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.w));
    ExpectNear(s, a, 1e-11);
  }
  ExpectNear(Quaternion::Slerp(a, a, 0.5), a, 1e-15);
}

TEST(Quaternion, NormalizedAndDegenerateInputs) {
  EXPECT_NEAR(Quaternion(1, 2, 3, 4).Normalized().Length(), 1.0, 1e-15);
  EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion());
  EXPECT_EQ(Quaternion(0, 0, 0, 0).Inverse(), Quaternion());
  EXPECT_EQ(Quaternion::FromAxisAngle({0, 0, 0}, 1.0), Quaternion());
}

TEST(Matrix, AxisAngleNinetyAboutZMapsXToY) {
  Matrix m = Matrix::AxisAngle({0, 0, 1}, kPi / 2);
  ExpectNear(Vec3d(1, 0, 0) * m, {0, 1, 0});
  ExpectNear(Vec3d(0, 1, 0) * m, {-1, 0, 0});
  ExpectNear(Matrix::AxisAngle({1, 0, 0}, kPi / 2).TransformDirection({0, 1, 0}), {0, 0, 1});
}

TEST(Matrix, FromQuaternionAgreesWithRotate) {
  for (const Quaternion &q : kSamples) {
    Vec3d v(1.5, -0.25, 2);
    ExpectNear(v * Matrix::FromQuaternion(q), q.Normalized().Rotate(v), 1e-12);
  }
  Vec3d axis(1, 2, 3);
  Matrix a = Matrix::AxisAngle(axis, 2.5), b = Matrix::FromQuaternion(Quaternion::FromAxisAngle(axis, 2.5));
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a(r, c), b(r, c), 1e-14);
}

TEST(Matrix, ProductAppliesLeftFirstForRowVectors) {
  Matrix s = Matrix::Scale(2, 3, 4);
  Matrix t = Matrix::Translation({1, 1, 1});
  Vec3d p(1, 1, 1);
  // Scale first gives (2, 3, 4) + (1, 1, 1) = (3, 4, 5); translation first gives (2, 2, 2) scaled
  // to (4, 6, 8).
  ExpectNear(p * (s * t), {3, 4, 5});
  ExpectNear(p * (t * s), {4, 6, 8});
  ExpectNear((p * s) * t, p * (s * t));
  // Directions ignore the translation.
  ExpectNear(t.TransformDirection({1, 2, 3}), {1, 2, 3});
  Vec3d q = p;
  q *= t;
  ExpectNear(q, {2, 2, 2});
}

TEST(Matrix, SumAndScalarProduct) {
  Matrix a = Matrix::Scale(1, 2, 3) + Matrix::Identity() * 2.0;
  EXPECT_EQ(a(0, 0), 3);
  EXPECT_EQ(a(1, 1), 4);
  EXPECT_EQ(a(2, 2), 5);
  EXPECT_EQ(a(3, 3), 3);
  EXPECT_EQ(a(0, 1), 0);
}

struct InverseCase {
  const char *name;
  Matrix m;
};

TEST(Matrix, InverseTimesMatrixIsIdentityAndUndoesTransform) {
  Matrix general;
  // The first row starts with 0, so elimination must swap rows before it can divide. The upper 3x3
  // part has determinant -27, so an inverse exists.
  const double vals[4][4] = {{0, 2, 1, 0}, {3, 0, 0, 0}, {1, 1, 5, 0}, {4, -2, 7, 1}};  // needs pivoting
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) general(r, c) = vals[r][c];
  const InverseCase cases[] = {
      {"identity", Matrix::Identity()},
      {"rotation", Matrix::AxisAngle({1, -2, 0.5}, 0.9)},
      {"scale", Matrix::Scale(1e-3, 5, -2)},
      {"rigid", Matrix::AxisAngle({0, 1, 0}, 2.0) * Matrix::Translation({10, -3, 7})},
      {"full", Matrix::Scale(2, 0.5, 3) * Matrix::AxisAngle({1, 1, 1}, -0.4) * Matrix::Translation({-1, 4, 2})},
      {"zero first pivot", general},
  };
  for (const InverseCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Starts false so that the test fails if Inverse leaves the flag unwritten.
    bool ok = false;
    Matrix inv = c.m.Inverse(&ok);
    EXPECT_TRUE(ok);
    ExpectIdentity(inv * c.m, 1e-12);
    ExpectIdentity(c.m * inv, 1e-12);
    Vec3d p(0.7, -1.3, 2.9);
    ExpectNear((p * c.m) * inv, p, 1e-11);
  }
}

TEST(Matrix, SingularInverseReportsFailure) {
  bool ok = true;
  Matrix inv = Matrix::Scale(1, 0, 1).Inverse(&ok);
  EXPECT_FALSE(ok);
  ExpectIdentity(inv, 0);
  Matrix zero = Matrix::Identity() * 0.0;
  // Set again because the first call left it false, which would hide a call that writes nothing.
  ok = true;
  zero.Inverse(&ok);
  EXPECT_FALSE(ok);
}

TEST(Matrix, SetAxisAngleNormalisesItsAxis) {
  Matrix m;
  m.SetAxisAngle(kPi / 2, Vec3d(0, 0, 5));
  ExpectNear(Vec3d(1, 0, 0) * m, {0, 1, 0});
  Matrix a = Matrix::AxisAngle({1, -2, 0.5}, 0.9);
  Matrix b;
  b.SetAxisAngle(0.9, Vec3d(1, -2, 0.5) * 1e-3);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a(r, c), b(r, c), 1e-15);
  // Axes at the ends of the double range keep their direction.
  b.SetAxisAngle(0.9, Vec3d(1, -2, 0.5) * 1e300);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a(r, c), b(r, c), 1e-15);
  // Squaring components near 1e-300 underflows to 0, as squaring 1e300 overflows to infinity, so
  // the axis must be scaled before its length is taken.
  b.SetAxisAngle(0.9, Vec3d(1, -2, 0.5) * 1e-300);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a(r, c), b(r, c), 1e-15);
}

TEST(Matrix, SetAxisAngleOfZeroOrNonFiniteAxisIsIdentity) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  for (const Vec3d &axis : {Vec3d(), Vec3d(nan, 0, 1), Vec3d(0, inf, 0), Vec3d(inf, -inf, 0)}) {
    Matrix m = Matrix::Scale(2, 2, 2);
    m.SetAxisAngle(1.0, axis);
    ExpectIdentity(m, 0);
  }
}

TEST(Matrix, ScalarProductInPlace) {
  Matrix m = Matrix::AxisAngle({0, 1, 0}, 0.3) * Matrix::Translation({1, 2, 3});
  Matrix expected = m * 2.5;
  m *= 2.5;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m(r, c), expected(r, c));
}

TEST(Matrix, InvertTimesVectorUndoesVectorTimesMatrix) {
  const Matrix cases[] = {
      Matrix::Identity(),
      Matrix::AxisAngle({1, 1, 0}, 2.2),
      Matrix::AxisAngle({0, 0, 1}, -0.7) * Matrix::Translation({6.4e6, -2, 9}),
      Matrix::Scale(3, 0.25, -1) * Matrix::AxisAngle({2, -1, 4}, 1.3) * Matrix::Translation({-5, 0, 1e3}),
  };
  const Vec3d vs[] = {{0, 0, 0}, {1, -2, 3}, {6.4e6, 1.5e6, -3e6}};
  for (const Matrix &m : cases) {
    Matrix inv = m.Invert();
    for (const Vec3d &v : vs) {
      // Matrix times vector is the same transform as vector times matrix.
      ExpectNear(m * v, v * m, 0);
      Vec3d back = inv * (v * m);
      // Doubles near 6.4e6 lie about 1e-9 apart, so the allowance grows with v, to about 8e-6 at
      // most here. The added 1e3 leaves about 1e-9 for the zero vector, which still passes through
      // the large translation.
      double scale = 1 + v.Length() + 1e3;
      ExpectNear(back, v, 1e-12 * scale);
    }
  }
  // A singular matrix inverts to the identity rather than to non-numbers.
  ExpectIdentity(Matrix::Scale(1, 0, 1).Invert(), 0);
}

}  // namespace
