#pragma once
// "Steep Steps". Only its identity so far: evaluation is not built yet and answers 0.
#include "NValueGradient.h"

class NSteeps : public NValueGradient {
 public:
  static constexpr uint32_t kUniqueID = 0x6000F;
  static constexpr const char *kClassName = "Steep Steps";

  NSteeps();
  ~NSteeps() override;

  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_NOISE; }
  std::string ClassName() override { return kClassName; }

  double Eval(double) override { return 0.0; }
  double Eval(const Vec2d &) override { return 0.0; }
  double Eval(const Vec3d &) override { return 0.0; }
  double Eval(const Vec4d &) override { return 0.0; }
  void VEval(double, double &out) override { out = 0.0; }
  void VEval(const Vec2d &, Vec2d &out) override { out = Vec2d(); }
  void VEval(const Vec3d &, Vec3d &out) override { out = Vec3d(); }
  void VEval(const Vec4d &, Vec4d &out) override { out = Vec4d(); }
};
