#pragma once
// Tangent, sine and cosine of one input made on demand (angles in degrees).
#include <cmath>
#include <cstdint>
#include <string>
#include "ParamConvert.h"
#include "UnaryFunction.h"

namespace trig {

struct Tangent { static double F(double radians) { return std::tan(radians); } };
struct Sine { static double F(double radians) { return std::sin(radians); } };
struct Cosine { static double F(double radians) { return std::cos(radians); } };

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
