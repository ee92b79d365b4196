#pragma once
// Absolute value of one input made on demand.
#include <cmath>
#include <cstdint>
#include <string>
#include "FArithmetic.h"
#include "UnaryFunction.h"

namespace absval {

struct AbsOp {
  static constexpr bool kIntReadsDouble = false;
  static constexpr int kSettingSlot = -1;
  // The smallest int has no positive counterpart and stays itself.
  int Int(int v) const { return v < 0 ? arith::IntSubtract(0, v) : v; }
  int IntOfDouble(double d) const { return Int(paramconv::Trunc(d)); }
  // Clears the sign: -0.0 becomes +0.0, a NaN stays a NaN.
  void operator()(double &x) const { x = std::fabs(x); }
  bool MapBound(const Bounded &x, Bounded &out) const {
    const double lo = x.lo >= 0 ? x.lo : x.hi <= 0 ? -x.hi : 0.0;
    out = Through(x, lo, x.Magnitude(), 1.0);
    return true;
  }
  // Only the scalar part of a quaternion.
  void Quat(Quaternion &q) const { (*this)(q.w); }
};

}  // namespace absval

class FAbs : public UnaryFunction<absval::AbsOp> {
 public:
  static constexpr uint32_t kUniqueID = 0x10002;
  FAbs();
  ~FAbs() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Absolute Value"; }
  std::string Category() override { return "Math Nodes"; }
};
