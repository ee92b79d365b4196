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
  void Quat(Quaternion &q) const { EachComponent(q, *this); }
};

struct SquareOp {
  static constexpr bool kIntReadsDouble = true;
  static constexpr int kSettingSlot = -1;
  // Wraps around in 32 bits instead of overflowing.
  int Int(int v) const { return arith::IntMultiply(v, v); }
  int IntOfDouble(double d) const { return Int(paramconv::Trunc(d)); }
  void operator()(double &x) const { x = x * x; }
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
