#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "LatticeBlock.h"
#include "NoisePlugs.h"

namespace {

uint64_t Bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Positions of every kind the kernels treat apart: ordinary, negative, whole
// (lattice points and cell edges, the mirror at -16), next to and past the
// fold's plain range, not finite, lane sets in one cell, each kind also
// beside ordinary ones in the same lane set.
std::vector<Vec3d> Positions() {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double big = 2147483647.0 - 16.0;  // offset form exactly at the bound
  std::vector<Vec3d> p = {
      {0, 0, 0},           {-16, -16, -16},      {-0.0, 0.5, -0.0},  {511.5, -527.5, 3}, {1, 2, 3},
      {-17.25, 4.75, -33}, {1e-310, -1e-310, 7}, {big, 1, 2},        {big + 0.5, 1, 2},  {1, big + 1, 2},
      {1, 2, -big - 32},   {3e9, 5, 6},          {-5e9, 5, 6},       {1, 2, 1e300},      {4294967294.0, 1, 1},
      {1.5, 2.5, 3.5},     {nan, 1, 2},          {1, nan, 2},        {1, 2, nan},        {inf, 0, 0},
      {0, -inf, 0},        {0, 0, inf},          {0.25, 0.25, 0.25}, {-0.75, -1e6, 2e6},
  };
  // Just either side of cell edges: the last cell before the index wraps
  // (folded 511 and 512), the mirror at -16, ordinary edges.
  for (double edge : {495.0, 496.0, -16.0, -528.0, 7.0, -9.0}) {
    const double below = std::nextafter(edge, -inf), above = std::nextafter(edge, inf);
    p.push_back(Vec3d(below, above, edge));
    p.push_back(Vec3d(above, edge, below));
    p.push_back(Vec3d(edge, below, above));
  }
  const size_t kinds = p.size();
  std::mt19937_64 gen(1003);
  std::uniform_real_distribution<double> near(-64.0, 64.0), wide(-1e7, 1e7), unit(0.0, 1.0);
  // Eight positions a cell, so that some lane set at every alignment lies
  // wholly in it (the kernels then look its corners up once): ordinary and
  // negative cells, the last cell before the index wraps, cells 512 apart
  // (the same index), both sides of the mirror at -16; then a cell whose
  // sixth position lies one cell over on one axis.
  const Vec3d corners[] = {{3, 7, -2}, {-40, -3, 11}, {495, 495, 495}, {-528, 2, -1}};
  for (const Vec3d &c : corners)
    for (int k = 0; k < 8; ++k) p.push_back(c + Vec3d(unit(gen), unit(gen), unit(gen)));
  for (int k = 0; k < 8; ++k)
    p.push_back(Vec3d(5.25, -6.5, 1.75) + Vec3d(512.0 * (k % 2), -512.0 * (k % 3), 1024.0 * (k % 2)));
  for (int k = 0; k < 8; ++k)
    p.push_back(Vec3d(-16.0 + (2.0 * unit(gen) - 1.0) * 0.999, -16.0 - 0.5 * unit(gen), -16.0 + 0.5 * unit(gen)));
  for (int a = 0; a < 3; ++a)
    for (int k = 0; k < 8; ++k) {
      double q[3] = {20.0 + unit(gen), -9.0 + unit(gen), 33.0 + unit(gen)};
      if (k == 5) q[a] += 1.0;
      p.push_back(Vec3d(q[0], q[1], q[2]));
    }
  for (int k = 0; k < 600; ++k) p.push_back(Vec3d(near(gen), near(gen), near(gen)));
  for (int k = 0; k < 200; ++k) p.push_back(Vec3d(wide(gen), wide(gen), wide(gen)));
  for (int k = 0; k < 100; ++k) p.push_back(Vec3d(std::floor(near(gen)), std::floor(near(gen)), std::floor(near(gen))));
  // Odd kinds between ordinary ones, at every place within a lane set: the
  // kinds above and the cell edges (among them a lane in the last cell on
  // z, whose upper corner wraps to cell 0, beside lanes that are not).
  for (size_t k = 0; k < kinds; ++k) {
    for (size_t j = 0; j < k % 4; ++j) p.push_back(Vec3d(near(gen), near(gen), near(gen)));
    p.push_back(p[k]);
  }
  return p;
}

std::vector<SimdPath::Kind> Paths() {
  std::vector<SimdPath::Kind> k = {SimdPath::kScalar, SimdPath::kSse2};
  if (SimdPath::CpuHasAvx2()) k.push_back(SimdPath::kAvx2);
  return k;
}

// Every basis with a block form, the form it hands the block, and a way to
// set it up (the variable ones at a proportion).
struct Formed {
  std::string name;
  std::function<Noise *()> make;
  std::function<LatticeForm(Noise &)> form;
};
template <class T>
Noise *Variable(double proportion) {
  T *b = new T;
  b->proportion = proportion;
  return b;
}
LatticeForm VariableForm(Noise &b, LatticeForm::Kind kind) {
  const NVarValGrad::VariableCorner c = static_cast<NVarValGrad &>(b).Corner();
  return {kind, c.p, c.q};
}
std::vector<Formed> FormedBases() {
  auto fixed = [](LatticeForm::Kind k) { return [k](Noise &) { return LatticeForm{k}; }; };
  std::vector<Formed> out = {
      {"Gradient", [] { return new NGradient; }, fixed(LatticeForm::kGradient)},
      {"RidgeGradient", [] { return new NRidgeGradient; }, fixed(LatticeForm::kRidgedGradient)},
      {"Value", [] { return new NValue; }, fixed(LatticeForm::kValue)},
      {"RidgeValue", [] { return new NRidgeValue; }, fixed(LatticeForm::kRidgedValue)},
      {"ValueGradient", [] { return new NValueGradient; }, fixed(LatticeForm::kValueGradient)},
      {"RidgeValGrad", [] { return new NRidgeValGrad; }, fixed(LatticeForm::kRidgedValueGradient)},
  };
  for (double proportion : {0.5, 0.0, 1.0, 0.3}) {
    const std::string at = std::to_string(proportion);
    out.push_back({"VarValGrad " + at, [proportion] { return Variable<NVarValGrad>(proportion); },
                   [](Noise &b) { return VariableForm(b, LatticeForm::kVariable); }});
    out.push_back({"RidgeVarValGrad " + at, [proportion] { return Variable<NRidgeVarValGrad>(proportion); },
                   [](Noise &b) { return VariableForm(b, LatticeForm::kVariableSquare); }});
  }
  return out;
}

// Every block of the positions, at every start and length up to 9 and as a
// whole, against Eval one position at a time.
void ExpectBitsOfEval(Noise &basis, const LatticeForm &form, SimdPath::Kind path) {
  const std::vector<Vec3d> p = Positions();
  std::vector<double> expected(p.size());
  for (size_t k = 0; k < p.size(); ++k) expected[k] = basis.Eval(p[k]);
  std::vector<double> out(p.size() + 1);
  auto check = [&](size_t start, int n) {
    const double guard = -12345.5;
    out[start + n] = guard;
    LatticeBlock::Run(path, form, p.data() + start, n, out.data() + start);
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(Bits(out[start + i]), Bits(expected[start + i]))
          << SimdPath::Name(path) << " at (" << p[start + i].x << ", " << p[start + i].y << ", " << p[start + i].z
          << "), block of " << n << " from " << start;
    ASSERT_EQ(out[start + n], guard) << "written past the block";
  };
  check(0, static_cast<int>(p.size()));
  for (size_t start = 0; start < 40; ++start)
    for (int n = 0; n <= 9; ++n) check(start, n);
}

TEST(LatticeBlock, EveryFormHasTheBitsOfEvalOnEveryPath) {
  for (const Formed &f : FormedBases()) {
    SCOPED_TRACE(f.name);
    std::unique_ptr<Noise> b(f.make());
    for (SimdPath::Kind path : Paths()) ExpectBitsOfEval(*b, f.form(*b), path);
  }
}

// What the fractals call: every basis's own block operation, on the path of
// the process (the one VASK_NOISE_SIMD forces, in the ctest runs that set
// it). The bases on the value/gradient table whose Eval is another noise
// (linear, steps) must not take its block form.
TEST(LatticeBlock, EveryBasisEvalBlockGivesItsEval) {
  const std::vector<std::function<Noise *()>> bases = {
      [] { return new NChecker; },       [] { return new NSine; },
      [] { return new NSteps; },         [] { return new NLinear; },
      [] { return new NValue; },         [] { return new NGradient; },
      [] { return new NValueGradient; }, [] { return new NVarValGrad; },
      [] { return new NVoronoi; },       [] { return new NSparseConvolution; },
      [] { return new NRidgeValue; },    [] { return new NRidgeGradient; },
      [] { return new NRidgeValGrad; },  [] { return new NRidgeVarValGrad; },
      [] { return new NSteeps; },
  };
  const std::vector<Vec3d> p = Positions();
  for (const auto &make : bases) {
    std::unique_ptr<Noise> b(make());
    std::vector<double> out(p.size());
    b->EvalBlock(p.data(), static_cast<int>(p.size()), out.data());
    for (size_t k = 0; k < p.size(); ++k) ASSERT_EQ(Bits(out[k]), Bits(b->Eval(p[k]))) << b->ClassName() << " " << k;
  }
}

// A basis without a block form of its own gets the interface's: Eval in turn.
TEST(LatticeBlock, InterfaceBlockIsEvalInTurn) {
  NChecker v;
  const std::vector<Vec3d> p = Positions();
  std::vector<double> out(p.size() + 1, 7.0);
  v.EvalBlock(p.data(), static_cast<int>(p.size()), out.data());
  for (size_t k = 0; k < p.size(); ++k) ASSERT_EQ(Bits(out[k]), Bits(v.Eval(p[k]))) << k;
  EXPECT_EQ(out[p.size()], 7.0);
  v.EvalBlock(p.data(), 0, out.data());
  v.EvalBlock(p.data(), -3, out.data());
}

TEST(SimdPath, ChoiceFromTheVariable) {
  struct Row {
    const char *text;
    bool avx2;
    SimdPath::Kind kind;
    const char *message;  // part of the message, or null for none
  };
  const Row rows[] = {
      {nullptr, true, SimdPath::kAvx2, nullptr},
      {nullptr, false, SimdPath::kSse2, nullptr},
      {"", true, SimdPath::kAvx2, nullptr},
      {"scalar", true, SimdPath::kScalar, nullptr},
      {"scalar", false, SimdPath::kScalar, nullptr},
      {"sse2", true, SimdPath::kSse2, nullptr},
      {"avx2", true, SimdPath::kAvx2, nullptr},
      {"avx2", false, SimdPath::kSse2, "VASK_NOISE_SIMD=avx2: this processor has no AVX2; the noise bases use sse2"},
      {"AVX2", true, SimdPath::kAvx2, "VASK_NOISE_SIMD=AVX2: not one of scalar, sse2, avx2; the noise bases use avx2"},
      {"sse4", false, SimdPath::kSse2, "VASK_NOISE_SIMD=sse4: not one of scalar, sse2, avx2; the noise bases use sse2"},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.text ? r.text : "(unset)");
    std::string message = "left over";
    EXPECT_EQ(SimdPath::Choose(r.text, r.avx2, message), r.kind);
    EXPECT_EQ(message, r.message ? r.message : "");
  }
}

TEST(SimdPath, ActiveFollowsTheEnvironment) {
  const char *text = std::getenv("VASK_NOISE_SIMD");
  std::string message;
  EXPECT_EQ(SimdPath::Active(), SimdPath::Choose(text, SimdPath::CpuHasAvx2(), message));
  if (text && std::strcmp(text, "scalar") == 0) {
    EXPECT_EQ(SimdPath::Active(), SimdPath::kScalar);
  }
  if (text && std::strcmp(text, "sse2") == 0) {
    EXPECT_EQ(SimdPath::Active(), SimdPath::kSse2);
  }
}

}  // namespace
