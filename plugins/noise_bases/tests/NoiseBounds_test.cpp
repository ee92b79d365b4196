// Every basis's bounds against its own values: the global bound over a wide
// ball of positions and the bound near a point over balls of several radii,
// in one to four coordinates, with a table of each basis's settings; and the
// double fade's constants that the lattice bounds are derived from.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BoundSampler.h"
#include "Core.h"
#include "LatticeBound.h"
#include "NChecker.h"
#include "NGradient.h"
#include "NLinear.h"
#include "NRidgeGradient.h"
#include "NRidgeValGrad.h"
#include "NRidgeValue.h"
#include "NRidgeVarValGrad.h"
#include "NSine.h"
#include "NSparseConvolution.h"
#include "NSteeps.h"
#include "NSteps.h"
#include "NValue.h"
#include "NValueGradient.h"
#include "NVarValGrad.h"
#include "NVoronoi.h"

namespace {

FunContext *Ctx() { return &globalCore->defaultContext; }

struct Basis {
  std::string name;
  std::function<std::unique_ptr<Noise>()> make;
  bool jumps;  // its gradient bound is infinite
};

template <class N>
Basis Plain(const char *name, bool jumps = false) {
  return {name, [] { return std::make_unique<N>(); }, jumps};
}

// Parameter 0 of a basis with one number (a proportion, a slope width).
template <class N>
Basis WithNumber(const char *name, double v) {
  return {std::string(name) + " " + std::to_string(v),
          [v] {
            auto n = std::make_unique<N>();
            n->params[0]->Set(v, Ctx());
            n->Update(-1, Ctx());
            return n;
          },
          false};
}

Basis Voronoi(const char *mode, const char *type, bool jumps) {
  return {std::string("Voronoi ") + mode + ", " + type,
          [mode, type] {
            auto v = std::make_unique<NVoronoi>();
            v->params[0]->Set(std::string(mode), Ctx());
            v->Update(0, Ctx());
            v->params[1]->Set(std::string(type), Ctx());
            v->Update(-1, Ctx());
            return v;
          },
          jumps};
}

Basis Sparse(const char *kernel, double radius, const char *table, bool jumps) {
  return {std::string("Sparse Convolution ") + kernel + " " + std::to_string(radius) + ", " + table,
          [kernel, radius, table] {
            auto s = std::make_unique<NSparseConvolution>();
            s->params[0]->Set(std::string(kernel), Ctx());
            s->params[1]->Set(radius, Ctx());
            s->params[2]->Set(std::string(table), Ctx());
            s->Update(-1, Ctx());
            return s;
          },
          jumps};
}

std::vector<Basis> Bases() {
  return {Plain<NChecker>("Checkerboard", true),
          Plain<NSine>("Sine"),
          Plain<NSteps>("Steps", true),
          WithNumber<NSteeps>("Steep Steps", 0.02),
          WithNumber<NSteeps>("Steep Steps", 0.6),
          Plain<NLinear>("Linear"),
          Plain<NValue>("Value Perlin"),
          Plain<NGradient>("Gradient Perlin"),
          Plain<NValueGradient>("Value/Gradient Perlin"),
          WithNumber<NVarValGrad>("Variable Value/Gradient", 0.0),
          WithNumber<NVarValGrad>("Variable Value/Gradient", 0.3),
          WithNumber<NVarValGrad>("Variable Value/Gradient", 1.0),
          Voronoi("Closest Neighbor", "Cell ID", true),
          Voronoi("Closest Neighbor", "Distance", false),
          Voronoi("2nd Closest", "Distance Squared", false),
          Voronoi("4th Closest", "Distance", false),
          Voronoi("1st & 2nd Closest", "Difference", true),
          Voronoi("2nd & 3rd Closest", "Difference Squared", false),
          Sparse("Cone", 0.4, "2 Seeds per Cell", false),
          Sparse("Hemisphere", 0.7, "4 Seeds per Cell", false),
          Sparse("Soft Cone", 0.9, "3 Seeds per Cell", false),
          Sparse("Disk", 0.5, "1 Seed per Cell", true),
          Plain<NRidgeValue>("Ridged Value"),
          Plain<NRidgeGradient>("Ridged Gradient"),
          Plain<NRidgeValGrad>("Ridged Value Gradient"),
          WithNumber<NRidgeVarValGrad>("Ridged Variable Value Gradient", 0.3)};
}

// The basis's Eval of `d` coordinates.
BoundSampler::Value EvalOf(Noise &n, int d) {
  return [&n, d](const double *p, double) {
    switch (d) {
      case 1:
        return n.Eval(p[0]);
      case 2:
        return n.Eval(Vec2d(p[0], p[1]));
      case 3:
        return n.Eval(Vec3d(p[0], p[1], p[2]));
      default:
        return n.Eval(Vec4d(p[0], p[1], p[2], p[3]));
    }
  };
}

BoundSampler::Region Ball(int d, const double *centre, double radius) {
  BoundSampler::Region r;
  r.dimensions = d;
  for (int i = 0; i < 4; ++i) r.centre[i] = i < d ? centre[i] : 0.0;
  r.radius = radius;
  // Pairs within a fiftieth of a cell, or of the ball.
  r.spacingLo = r.spacingHi = std::min(0.02, radius / 4);
  // Some bases work in floats.
  r.rounding = 1e-7;
  return r;
}

Bounded AsBounded(const NoiseBound &b) { return {b.lo, b.hi, b.gradient, 0.0}; }

TEST(NoiseBounds, TheDoubleFadesConstantsHoldAtEveryFraction) {
  // k = w'^2 / (w (1 - w)) and q = f^2 + w (1 - 2 f) of w = S(S(f)), with
  // w' from the chain rule: both largest at f = 1/2, k there 81/4, q 1/4.
  const NValueGradient::DoubleFade w;
  auto slope = [](double f) {
    const double s = NValueGradient::DoubleFade::S(f);
    return 6 * s * (1 - s) * 6 * f * (1 - f);
  };
  double kMost = 0.0, qMost = 0.0;
  // Off the cell's faces, where w (1 - w) is not lost to rounding.
  for (int i = 100; i <= 99900; ++i) {
    const double f = i / 100000.0;
    const double k = slope(f) * slope(f) / (w(f) * (1 - w(f)));
    const double q = f * f + w(f) * (1 - 2 * f);
    EXPECT_LE(k, LatticeBound::kFadeVariance * (1 + 1e-12)) << f;
    EXPECT_LE(q, 0.25 * (1 + 1e-12)) << f;
    kMost = std::max(kMost, k);
    qMost = std::max(qMost, q);
    // The derivative the bounds use is w's.
    const double h = 1e-6;
    EXPECT_NEAR(slope(f), (w(f + h) - w(f - h)) / (2 * h), 1e-6) << f;
  }
  EXPECT_NEAR(kMost, LatticeBound::kFadeVariance, 1e-6);
  EXPECT_NEAR(qMost, 0.25, 1e-9);
}

TEST(NoiseBounds, GlobalBoundsHoldEveryBasisValuesAndGradients) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> far(-60.0, 60.0);
  for (const Basis &basis : Bases()) {
    auto n = basis.make();
    for (int d = 1; d <= 4; ++d) {
      SCOPED_TRACE(basis.name + " in " + std::to_string(d));
      NoiseBound b;
      ASSERT_TRUE(n->Bounds(d, b));
      EXPECT_TRUE(std::isfinite(b.lo) && std::isfinite(b.hi) && b.lo <= b.hi);
      EXPECT_EQ(std::isfinite(b.gradient), !basis.jumps) << b.gradient;
      const double centre[4] = {far(rng), far(rng), far(rng), far(rng)};
      const BoundSampler::Found f = BoundSampler::Check(EvalOf(*n, d), Ball(d, centre, 40.0), AsBounded(b));
      EXPECT_TRUE(f.Holds()) << f.first;
    }
  }
}

TEST(NoiseBounds, BoundsNearAPointHoldOverBallsOfEveryRadius) {
  std::mt19937 rng(12);
  std::uniform_real_distribution<double> far(-60.0, 60.0);
  for (const Basis &basis : Bases()) {
    auto n = basis.make();
    for (int d = 1; d <= 4; ++d) {
      for (double radius : {0.004, 0.05, 0.2, 0.3, 1.5}) {
        SCOPED_TRACE(basis.name + " in " + std::to_string(d) + " within " + std::to_string(radius));
        const double centre[4] = {far(rng), far(rng), far(rng), far(rng)};
        NoiseBound b;
        ASSERT_TRUE(n->BoundsNear(d, centre, radius, b));
        EXPECT_EQ(b.centre, EvalOf(*n, d)(centre, 0.0));
        const BoundSampler::Found f = BoundSampler::Check(EvalOf(*n, d), Ball(d, centre, radius), AsBounded(b), 2500);
        EXPECT_TRUE(f.Holds()) << f.first;
      }
    }
  }
}

// Near a point the lattice kernels know their local shape: over a small
// ball their gradient bound is below the global one and their range far
// narrower, which is what lets the march take long steps.
TEST(NoiseBounds, NearAPointTheLatticeKernelsBoundTighterThanEverywhere) {
  const Basis bases[] = {Plain<NValue>("Value Perlin"), Plain<NGradient>("Gradient Perlin"),
                         Plain<NValueGradient>("Value/Gradient Perlin"), Plain<NRidgeGradient>("Ridged Gradient")};
  std::mt19937 rng(13);
  std::uniform_real_distribution<double> far(-60.0, 60.0);
  for (const Basis &basis : bases) {
    auto n = basis.make();
    for (int d = 2; d <= 4; ++d) {
      SCOPED_TRACE(basis.name + " in " + std::to_string(d));
      NoiseBound global;
      ASSERT_TRUE(n->Bounds(d, global));
      double gradient = 0.0, range = 0.0;
      constexpr int kPoints = 50;
      for (int k = 0; k < kPoints; ++k) {
        const double centre[4] = {far(rng), far(rng), far(rng), far(rng)};
        NoiseBound b;
        ASSERT_TRUE(n->BoundsNear(d, centre, 0.01, b));
        gradient += b.gradient / kPoints;
        range += (b.hi - b.lo) / kPoints;
      }
      EXPECT_LT(gradient, 0.75 * global.gradient);
      EXPECT_LT(range, 0.1 * (global.hi - global.lo));
    }
  }
}

}  // namespace
