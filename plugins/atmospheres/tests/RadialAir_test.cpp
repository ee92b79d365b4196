#include "RadialAir.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "AtmosTestSupport.h"
#include "GaussianDepth.h"

namespace {

constexpr double kR = 6000000.0;
constexpr double kInf = std::numeric_limits<double>::infinity();

double RelErr(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-300); }

// A ray of the kernel: eye, unit direction, stretch, air.
struct Ray {
  const char *what;
  Vec3d O, D;
  double t0, t1;
  double height;  // the Gaussian's width as a fraction of Rs
};

double K(const Ray &r) { return 1.0 / (r.height * kR); }
double Depth(const Ray &r) { return RadialAir::Depth(K(r), r.D.Dot(r.O), r.O.Dot(r.O), kR, r.t0, r.t1); }
double Logs(const Ray &r) { return RadialAir::DepthFromLogs(K(r), r.D.Dot(r.O), r.O.Dot(r.O), kR, r.t0, r.t1); }
Vec3d Unit(double x, double y, double z) { return Vec3d(x, y, z).Normalized(); }

TEST(RadialAir, LogErfcMatchesTheLibraryWhereErfcIsANormalNumber) {
  for (double x : {-30.0, -3.0, -0.5, 0.0, 0.5, 3.0, 12.0, 25.9}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(RadialAir::LogErfc(x), std::log(std::erfc(x)));
  }
  // The tail's series against the library, across its seam.
  for (double x : {26.0, 26.2, 26.4, 26.5}) {
    SCOPED_TRACE(x);
    EXPECT_LT(RelErr(RadialAir::LogErfc(x), std::log(std::erfc(x))), 1e-14);
  }
}

TEST(RadialAir, LogErfcStaysFiniteAndFallingWhereErfcUnderflows) {
  double previous = RadialAir::LogErfc(26.0);
  for (double x : {27.0, 30.0, 50.0, 1e3, 1e6, 1e100}) {
    SCOPED_TRACE(x);
    EXPECT_LT(std::erfc(x), DBL_MIN);
    const double l = RadialAir::LogErfc(x);
    EXPECT_TRUE(std::isfinite(l));
    EXPECT_LT(l, previous);
    previous = l;
  }
  // erfc(50) = 2.070920778841656e-1088 (taken in 30-digit arithmetic).
  EXPECT_NEAR(RadialAir::LogErfc(50.0) / std::log(10.0), std::log10(2.070920778841656) - 1088.0, 1e-12);
}

// Rays where every factor of the closed form is a finite number: both forms
// agree, and both match the quadrature.
const Ray kFiniteRays[] = {
    {"down from 2000", Vec3d(kR + 2000, 0, 0), Vec3d(-1, 0, 0), 0.0, 2000.0, 0.25},
    {"horizontal, 300 km", Vec3d(0, kR + 2000, 0), Vec3d(1, 0, 0), 0.0, 300000.0, 0.25},
    {"slant, a later stretch", Vec3d(kR + 5000, 100, -30), Unit(-0.3, 0.9, 0.1), 1000.0, 80000.0, 0.25},
    {"up and out", Vec3d(kR + 10, 0, 0), Unit(0.3, 1, 0), 0.0, 2e6, 0.25},
    {"wide air", Vec3d(0, 0, kR + 200), Unit(0.2, 0.1, -0.05), 0.0, 150000.0, 1.0},
    {"thin air, horizontal", Vec3d(kR + 2000, 0, 0), Vec3d(0, 1, 0), 0.0, 200000.0, 0.02},
};

TEST(RadialAir, BothFormsAgreeWhereTheProductIsFinite) {
  for (const Ray &r : kFiniteRays) {
    SCOPED_TRACE(r.what);
    const double k = K(r), b = r.D.Dot(r.O);
    const double g = std::exp(-k * k * (r.O.Dot(r.O) - b * b - kR * kR));
    ASSERT_TRUE(std::isfinite(g));
    ASSERT_GT(std::erfc(-k * (b + r.t1)), 0.0);
    EXPECT_LT(RelErr(Logs(r), Depth(r)), 1e-12);
  }
}

TEST(RadialAir, DepthMatchesTheQuadrature) {
  for (const Ray &r : kFiniteRays) {
    SCOPED_TRACE(r.what);
    const double tau = Depth(r);
    EXPECT_LT(tau, 0.0);
    EXPECT_LT(RelErr(-tau, NumericDepth(K(r), kR, r.O, r.D, r.t0, r.t1)), 1e-9);
  }
}

// Thin air: g overflows while both erfc underflow (looking down) or are both
// 2 (looking up), so the product is infinity times 0; the logarithms still
// give the integral.
TEST(RadialAir, ThinAirIsTheIntegralNotNaN) {
  const Vec3d eye(kR + 2000, 0, 0);
  const Ray rays[] = {
      {"down, 0.02", eye, Vec3d(-1, 0, 0), 0.0, 2000.0, 0.02},
      {"down, 0.01", eye, Vec3d(-1, 0, 0), 0.0, 2000.0, 0.01},
      {"down, 0.005", eye, Vec3d(-1, 0, 0), 0.0, 2000.0, 0.005},
      {"slant down", eye, Unit(-3, 1, 0), 0.0, 2000.0, 0.02},
      {"up", eye, Unit(1, 1, 0), 0.0, 50000.0, 0.02},
      {"straight up, later stretch", eye, Vec3d(1, 0, 0), 500.0, 9000.0, 0.01},
  };
  for (const Ray &r : rays) {
    SCOPED_TRACE(r.what);
    const double k = K(r), b = r.D.Dot(r.O);
    const double g = std::exp(-k * k * (r.O.Dot(r.O) - b * b - kR * kR));
    const double e = std::erfc(-k * (b + r.t0)) - std::erfc(-k * (b + r.t1));
    ASSERT_FALSE(std::isfinite(g * e));
    const double tau = Depth(r);
    ASSERT_TRUE(std::isfinite(tau));
    EXPECT_LT(RelErr(-tau, NumericDepth(k, kR, r.O, r.D, r.t0, r.t1)), 1e-9);
  }
}

// A thin shell seen from the ground, looking up: g is finite, but both erfc
// round to 2, so their plain difference is 0 and the sky would be empty.
TEST(RadialAir, AThinShellAboveTheEyeKeepsItsDepthLookingUp) {
  const Vec3d eye(kR + 100, 0, 0);
  const Ray rays[] = {
      {"30 degrees up", eye, Unit(0.5, 0.8660254037844386, 0), 0.0, 400000.0, 0.08},
      {"60 degrees up", eye, Unit(0.8660254037844386, 0.5, 0), 0.0, 400000.0, 0.08},
      {"straight up", eye, Vec3d(1, 0, 0), 0.0, 400000.0, 0.08},
      {"straight up, thinner", eye, Vec3d(1, 0, 0), 0.0, 100000.0, 0.04},
  };
  for (const Ray &r : rays) {
    SCOPED_TRACE(r.what);
    const double k = K(r), b = r.D.Dot(r.O);
    ASSERT_EQ(std::erfc(-k * (b + r.t0)), std::erfc(-k * (b + r.t1)));  // the plain form cancels
    const double tau = Depth(r);
    EXPECT_LT(tau, 0.0);
    EXPECT_LT(RelErr(-tau, NumericDepth(k, kR, r.O, r.D, r.t0, r.t1)), 1e-9);
  }
}

// The closed form written out, each stretch on its own.
double OwnDepth(double k, double b, double oo, double t0, double t1) {
  const double x0 = -k * (b + t0), x1 = -k * (b + t1);
  const double diff = x0 <= 0.0 && x1 <= 0.0 ? std::erfc(-x1) - std::erfc(-x0) : std::erfc(x0) - std::erfc(x1);
  const double tau = RadialAir::kHalfRootPi * std::exp(-k * k * (oo - b * b - kR * kR)) * diff;
  return std::isfinite(tau) ? tau : RadialAir::DepthFromLogs(k, b, oo, kR, t0, t1);
}

// A ray cut at its crossings, composed from the far end as the cloudy
// atmosphere does: every stretch keeps the bits it has alone, where the
// stretches turn from going down to going up across a shared end, where
// one has no length, and in air so thin that the logarithms take over.
TEST(RadialAir, AChainOfStretchesOnOnePathKeepsEachStretchsOwnDepth) {
  struct Chain {
    const char *what;
    Vec3d O, D;
    double height;
    std::vector<double> t;  // the crossings, ascending
  };
  const Chain chains[] = {
      {"down through a layer", Vec3d(kR + 20000, 0, 0), Unit(-1, 0.2, 0), 0.08, {0.0, 15000.0, 21000.0}},
      {"grazing past the nearest point",
       Vec3d(0, kR + 9000, 0),
       Unit(1, -0.05, 0),
       0.08,
       {0.0, 150000.0, 299000.0, 450000.0, 700000.0}},
      {"up through two layers",
       Vec3d(kR + 100, 0, 0),
       Unit(0.5, 0.8660254037844386, 0),
       0.08,
       {0.0, 9000.0, 40000.0, 400000.0}},
      {"a touching layer", Vec3d(kR + 2000, 0, 0), Unit(0.1, 1, 0), 0.25, {0.0, 5000.0, 5000.0, 90000.0}},
      {"thin air", Vec3d(kR + 2000, 0, 0), Vec3d(-1, 0, 0), 0.01, {0.0, 700.0, 1500.0, 2000.0}},
  };
  for (const Chain &c : chains) {
    SCOPED_TRACE(c.what);
    const double k = 1.0 / (c.height * kR), b = c.D.Dot(c.O), oo = c.O.Dot(c.O);
    RadialAir::Path path(k, b, oo, kR);
    for (size_t i = c.t.size() - 1; i-- > 0;) {
      const double want = OwnDepth(k, b, oo, c.t[i], c.t[i + 1]);
      ASSERT_TRUE(std::isfinite(want)) << i;
      EXPECT_EQ(path.Depth(c.t[i], c.t[i + 1]), want) << i;
      EXPECT_EQ(RadialAir::Depth(k, b, oo, kR, c.t[i], c.t[i + 1]), want) << i;
    }
  }
}

TEST(RadialAir, NoAirWhereKIsNotFinite) {
  for (double k : {kInf, -kInf, std::nan("")}) EXPECT_EQ(RadialAir::Depth(k, -kR, kR * kR, kR, 0.0, 100.0), 0.0);
}

TEST(RadialAir, AZeroLengthStretchHasNoDepthInEitherForm) {
  const Ray r{"tangent", Vec3d(kR + 2000, 0, 0), Vec3d(-1, 0, 0), 700.0, 700.0, 0.02};
  EXPECT_EQ(Depth(r), 0.0);
  EXPECT_EQ(Logs(r), 0.0);
}

TEST(RadialAir, KeptFraction) {
  struct Case {
    double tau, extinction, kept;
  } cases[] = {
      {-2.0, 0.5, std::exp(-1.0)}, {0.0, 5.0, 1.0},  {-kInf, 1.0, 0.0},
      {-kInf, 0.0, 1.0},           {-3.0, 0.0, 1.0}, {-1e300, 1e300, 0.0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.tau) + " x " + std::to_string(c.extinction));
    EXPECT_EQ(RadialAir::Kept(c.tau, c.extinction), c.kept);
  }
}

TEST(RadialAir, HaloExponent) {
  struct Case {
    double size, exponent;
  } cases[] = {{0.001, 1000.0}, {0.000999, 1000.0}, {1e-8, 1000.0}, {0.0, 1000.0},
               {-1.0, 1000.0},  {0.01, 100.0},      {0.5, 2.0},     {1.0, 1.0}};
  for (const Case &c : cases) EXPECT_EQ(RadialAir::HaloExponent(c.size), c.exponent) << c.size;
}

// Red's and green's glow is added after the fade, blue's passes through it;
// an infinite depth leaves the air colour, extinction 0 the colour.
TEST(RadialAir, BlendOfTheChannels) {
  const Color E(1.0, 0.0, 2.0), A(0.8, 0.7, 0.6), h(0.1, 0.2, 0.3);
  ColorA out(0.2, 0.3, 0.4, 0.5);
  const double tau = -0.5, T = 0.25;
  RadialAir::Blend(out, tau, E, A, h, T);
  const double Fr = std::exp(-0.5), Fb = std::exp(-1.0);
  ExpectColour(out, 0.2 * Fr + (1 - Fr) * 0.8 + 0.1 * T, 0.3 + 0.2 * T, Fb * (0.4 + 0.3 * T) + (1 - Fb) * 0.6, 0.5,
               1e-15);

  ColorA deep(0.2, 0.3, 0.4, 0.5);
  RadialAir::Blend(deep, -kInf, E, A, Color(0, 0, 0), 1.0);
  EXPECT_EQ(deep, ColorA(0.8, 0.3, 0.6, 0.5));
}

}  // namespace
