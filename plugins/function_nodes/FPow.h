#pragma once
// Power (an input made on demand raised to a fixed double exponent), square
// and square root.
#include <cmath>
#include <cstdint>
#include <string>
#include "FArithmetic.h"
#include "ParamConvert.h"
#include "UnaryFunction.h"

namespace power {

struct PowOp {
  static constexpr bool kIntReadsDouble = true;
  static constexpr int kSettingSlot = 1;  // "Exponent"
  explicit PowOp(double exponent) : e(exponent) {}
  double e;
  // Powers beyond the int range, and NaNs, get the defined truncation.
  int IntOfDouble(double d) const { return paramconv::Trunc(std::pow(d, e)); }
  int Int(int v) const { return IntOfDouble(v); }
  void operator()(double &x) const { x = std::pow(x, e); }
  // Over positive bases only (a negative one has no real power in general):
  // x^e is monotone there and its slope |e| x^(e-1) largest at an end.
  bool MapBound(const Bounded &x, Bounded &out) const {
    if (e == 0) {
      out = Bounded::Exactly(1.0);
      return true;
    }
    if (!(x.lo > 0) || !std::isfinite(x.hi)) return false;
    const double a = std::pow(x.lo, e), b = std::pow(x.hi, e);
    const double slope = std::fabs(e) * std::fmax(std::pow(x.lo, e - 1), std::pow(x.hi, e - 1));
    out = Through(x, std::fmin(a, b), std::fmax(a, b), slope);
    return std::isfinite(slope);
  }
  void Quat(Quaternion &q) const { EachComponent(q, *this); }
};

struct SquareOp {
  static constexpr bool kIntReadsDouble = true;
  static constexpr int kSettingSlot = -1;
  // Wraps around in 32 bits instead of overflowing.
  int Int(int v) const { return arith::IntMultiply(v, v); }
  int IntOfDouble(double d) const { return Int(paramconv::Trunc(d)); }
  void operator()(double &x) const { x = x * x; }
  bool MapBound(const Bounded &x, Bounded &out) const {
    out = Square(x);
    return true;
  }
  // The quaternion product, not the squares of the components.
  void Quat(Quaternion &q) const { q = q * q; }
};

struct SqrtOp {
  static constexpr bool kIntReadsDouble = true;
  static constexpr int kSettingSlot = -1;
  int Int(int v) const { return v < 0 ? v : paramconv::Trunc(std::sqrt(static_cast<double>(v))); }
  int IntOfDouble(double d) const { return Int(paramconv::Trunc(d)); }
  // Negative components and NaNs are left as they are; -0.0 stays -0.0.
  void operator()(double &x) const {
    if (x >= 0) x = std::sqrt(x);
  }
  // The slope 1/(2 sqrt x) has no bound at 0; below 0 the value is x.
  bool MapBound(const Bounded &x, Bounded &out) const {
    if (x.hi < 0) {
      out = x;
    } else if (x.lo > 0) {
      out = Through(x, std::sqrt(x.lo), std::sqrt(x.hi), 0.5 / std::sqrt(x.lo));
    } else {
      out = {std::fmin(x.lo, 0.0), std::sqrt(x.hi), HUGE_VAL, HUGE_VAL};
    }
    return true;
  }
  void Quat(Quaternion &q) const { EachComponent(q, *this); }
};

}  // namespace power

class FPow : public UnaryFunction<power::PowOp> {
 public:
  static constexpr uint32_t kUniqueID = 0x10015;
  FPow();
  ~FPow() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Power"; }
  std::string Category() override { return "Math Nodes"; }
};

class FSqr : public UnaryFunction<power::SquareOp> {
 public:
  static constexpr uint32_t kUniqueID = 0x10016;
  FSqr();
  ~FSqr() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Square"; }
  std::string Category() override { return "Math Nodes"; }
};

class FSqrt : public UnaryFunction<power::SqrtOp> {
 public:
  static constexpr uint32_t kUniqueID = 0x10017;
  FSqrt();
  ~FSqrt() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Square Root"; }
  std::string Category() override { return "Math Nodes"; }
};
