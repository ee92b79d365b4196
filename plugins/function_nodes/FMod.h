#pragma once
// Modulo of two inputs made on demand: the value and the base (divisor).
// A zero base gives 0 in that component.
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include "FArithmetic.h"
#include "PolyFunction.h"
#include "TypedEval.h"

namespace modulo {

// Truncating remainder, sign of a. Any int modulo -1 is 0, which the machine
// division cannot give for the smallest int (it traps).
inline int IntRemainder(int a, int b) {
  if (b == 0 || b == -1) return 0;
  return a % b;
}
inline double Remainder(double a, double b) { return b == 0 ? 0.0 : std::fmod(a, b); }

template <class T>
void Combine(T &a, const T &b) {
  if constexpr (std::is_same_v<T, int>) {
    a = IntRemainder(a, b);
  } else if constexpr (std::is_same_v<T, double>) {
    a = Remainder(a, b);
  } else {
    arith::Componentwise(a, b, [](double &x, double y) { x = Remainder(x, y); });
  }
}

// fmod(a, b) keeps the sign of a and lies within |a| and |b|. It runs on
// with slope 1 between the nonzero multiples of b, where it jumps: over an
// interval of a holding none of a fixed b it changes as a does, elsewhere
// nothing bounds its rate.
inline Bounded RemainderBound(const Bounded &a, const Bounded &b) {
  const double top = std::fmax(std::fabs(b.lo), std::fabs(b.hi));
  Bounded r{a.lo >= 0 ? 0.0 : -std::fmin(top, -a.lo), a.hi <= 0 ? 0.0 : std::fmin(top, a.hi), HUGE_VAL, HUGE_VAL};
  if (b.lo == b.hi && b.lo != 0 && b.rate == 0 && b.spread == 0 && a.Finite()) {
    const double k = std::trunc(a.lo / top), m = std::trunc(a.hi / top);
    // One stretch of truncation, [k|b|, (k+1)|b|) or its mirror, runs on
    // without a jump.
    if (k == m) r = {a.lo - k * top, a.hi - k * top, a.rate, a.spread};
  }
  return r;
}

}  // namespace modulo

class FMod : public TypedEval<FMod, PolyFunction> {
 public:
  static constexpr uint32_t kUniqueID = 0x10008;
  FMod();
  ~FMod() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Modulo"; }
  std::string Category() override { return "Math Nodes"; }

  // Texts are the value's; the base is not read.
  template <class T>
  void EvalAs(T &out, FunContext *ctx) {
    ReadInput(0, out, ctx);
    if constexpr (!std::is_same_v<T, std::string>) {
      T base;
      ReadInput(1, base, ctx);
      modulo::Combine(out, base);
    }
  }

  void Bound(const BoundRegion &region, int components, ValueBound &out) override;

  template <class T>
  void SIMDEvalAs(T *out, FunContext *ctx, int nx, int ny) {
    if constexpr (std::is_same_v<T, std::string>) {
      if (BlockSize(nx, ny) > 0) ReadInputBlock(0, out, ctx, nx, ny);
    } else {
      CombineBlock(out, ctx, nx, ny, [](T &a, const T &b) { modulo::Combine(a, b); });
    }
  }
};
