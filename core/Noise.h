#pragma once
// A noise basis: one double for a position of one to four dimensions.
#include "ParamObj.h"

class Noise : public ParamObj {
 public:
  ~Noise() override;
  OTYPE ObjectType() override { return OTYPE_NOISE; }
  virtual double Eval(double x) = 0;
  virtual double Eval(const Vec2d &p) = 0;
  virtual double Eval(const Vec3d &p) = 0;
  virtual double Eval(const Vec4d &p) = 0;
  virtual void VEval(double x, double &out) = 0;
  virtual void VEval(const Vec2d &p, Vec2d &out) = 0;
  virtual void VEval(const Vec3d &p, Vec3d &out) = 0;
  virtual void VEval(const Vec4d &p, Vec4d &out) = 0;
  virtual double DCValue() { return 0.0; }
  virtual double OctaveCorrect() { return 0.0; }
  // Eval of n 3D positions into out[0..n-1], each result exactly what Eval
  // gives. Last in the table, so modules built before it keep their slots;
  // a basis that evaluates several positions at once overrides it.
  virtual void EvalBlock(const Vec3d *p, int n, double *out);
};
