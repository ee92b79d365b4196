#pragma once
// Tangent, sine and cosine of one input made on demand (angles in degrees).
#include <cmath>
#include <cstdint>
#include <string>
#include "ParamConvert.h"
#include "UnaryFunction.h"

namespace trig {

constexpr double kPi = 3.141592653589793;

// The range of sin over [a, b] radians: its ends, and 1 or -1 where a
// crest or trough lies between them.
inline void SineRange(double a, double b, double &lo, double &hi) {
  lo = std::fmin(std::sin(a), std::sin(b));
  hi = std::fmax(std::sin(a), std::sin(b));
  if (!(b - a < 2 * kPi)) {
    lo = -1;
    hi = 1;
    return;
  }
  if (std::floor((b - kPi / 2) / (2 * kPi)) > std::floor((a - kPi / 2) / (2 * kPi))) hi = 1;
  if (std::floor((b + kPi / 2) / (2 * kPi)) > std::floor((a + kPi / 2) / (2 * kPi))) lo = -1;
}

// Each gives its range over [a, b] radians and its largest slope there;
// false where it has none (a pole of the tangent).
struct Tangent {
  static double F(double radians) { return std::tan(radians); }
  static bool Range(double a, double b, double &lo, double &hi, double &slope) {
    if (std::floor((b - kPi / 2) / kPi) != std::floor((a - kPi / 2) / kPi)) return false;
    lo = std::tan(a);
    hi = std::tan(b);
    slope = 1 + std::fmax(lo * lo, hi * hi);
    return std::isfinite(slope);
  }
};
struct Sine {
  static double F(double radians) { return std::sin(radians); }
  static bool Range(double a, double b, double &lo, double &hi, double &slope) {
    SineRange(a, b, lo, hi);
    slope = 1;
    return true;
  }
};
struct Cosine {
  static double F(double radians) { return std::cos(radians); }
  static bool Range(double a, double b, double &lo, double &hi, double &slope) {
    SineRange(a + kPi / 2, b + kPi / 2, lo, hi);
    slope = 1;
    return true;
  }
};

template <class Fn>
struct TrigOp {
  static constexpr bool kIntReadsDouble = true;
  static constexpr int kSettingSlot = -1;
  static double Of(double degrees) { return Fn::F((degrees / 180) * 3.141592653589793); }
  // A tangent near 90 degrees lies beyond the int range and a NaN has no int:
  // both get the defined truncation (the range's end, 0).
  int IntOfDouble(double d) const { return paramconv::Trunc(Of(d)); }
  int Int(int v) const { return IntOfDouble(v); }
  void operator()(double &x) const { x = Of(x); }
  bool MapBound(const Bounded &x, Bounded &out) const {
    double lo, hi, slope;
    if (!x.Finite() || !Fn::Range(x.lo / 180 * kPi, x.hi / 180 * kPi, lo, hi, slope)) return false;
    out = Through(x, lo, hi, slope * kPi / 180);
    return true;
  }
  // Only the scalar part of a quaternion.
  void Quat(Quaternion &q) const { (*this)(q.w); }
};

}  // namespace trig

class FTan : public UnaryFunction<trig::TrigOp<trig::Tangent>> {
 public:
  static constexpr uint32_t kUniqueID = 0x1000F;
  FTan();
  ~FTan() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Tangent"; }
  std::string Category() override { return "Math Nodes"; }
};

class FSine : public UnaryFunction<trig::TrigOp<trig::Sine>> {
 public:
  static constexpr uint32_t kUniqueID = 0x10011;
  FSine();
  ~FSine() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Sine"; }
  std::string Category() override { return "Math Nodes"; }
};

class FCosine : public UnaryFunction<trig::TrigOp<trig::Cosine>> {
 public:
  static constexpr uint32_t kUniqueID = 0x10012;
  FCosine();
  ~FCosine() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Cosine"; }
  std::string Category() override { return "Math Nodes"; }
};
