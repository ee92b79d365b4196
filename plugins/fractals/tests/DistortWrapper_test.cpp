// What a distorted fractal keeps from one evaluation to the next must not
// outlive the parameters it came from.
#include <gtest/gtest.h>

#include <memory>

#include "F3DistortHeterofrac.h"
#include "F3DistortMonofrac.h"
#include "F3DistortMultifrac.h"
#include "SParam.h"
#include "TestBases.h"

namespace {

constexpr int kScale = 1;
constexpr int kFirstCrossover = 2;  // counted back from the last parameter

// Features of 1e5 at the start, three bases of different planes, the first
// crossover as given.
template <class F>
double Eval(F &f, const Vec2d &firstCrossover, RecordingNoise (&bases)[3]) {
  for (int i = 0; i < 3; ++i) f.SetSubPlug(i, &bases[i]);
  f.params[kScale]->Set(Vec3d(1e-5, 1e-5, 1e-5), nullptr);
  f.params[f.numParams - kFirstCrossover]->Set(firstCrossover, nullptr);
  f.params[0]->Set(Vec3d(1e5, -2e5, 3e5), nullptr);
  FunContext ctx;
  ctx.dP = 1e-3;
  double v;
  f.Eval(v, &ctx);
  return v;
}

template <class F>
void ExpectCrossoverEditsTakeEffect() {
  RecordingNoise bases[3];
  bases[1].constant = bases[2].constant = true;
  bases[1].constantValue = -3;
  bases[2].constantValue = 5;
  // Blending large and mid, then mid and small, then back.
  const Vec2d edges[] = {{2e5, 5e4}, {2e5, 5e4}, {9e4, 8e4}, {1e6, 1e2}, {2e5, 5e4}};
  F kept;
  for (const Vec2d &e : edges) {
    SCOPED_TRACE(testing::Message() << e.x << "/" << e.y);
    F fresh;
    EXPECT_EQ(Eval(kept, e, bases), Eval(fresh, e, bases));
  }
  for (int i = 0; i < 3; ++i) kept.SetSubPlug(i, nullptr);
}

TEST(DistortWrapper, CrossoverEditsTakeEffect) {
  ExpectCrossoverEditsTakeEffect<F3DistortMonofrac>();
  ExpectCrossoverEditsTakeEffect<F3DistortHeterofrac>();
  ExpectCrossoverEditsTakeEffect<F3DistortMultifrac>();
}

}  // namespace
