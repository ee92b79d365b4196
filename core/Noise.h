#pragma once
// A noise basis: one double for a position of one to four dimensions.
#include "ParamObj.h"

// What Eval of a number of coordinates can give: lo <= value <= hi, and the
// length of its gradient at most `gradient` (so |n(a) - n(b)| <= gradient
// |a - b|); HUGE_VAL where it jumps.
struct NoiseBound {
  double lo = 0, hi = 0;
  double gradient = 0;
  double centre = 0;  // of BoundsNear: Eval at the centre
};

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
  // The bound of Eval of `dimensions` coordinates (1 to 4, the one-number
  // Eval for 1), from the basis's kernel; false when the basis has none.
  virtual bool Bounds(int dimensions, NoiseBound &out);
  // The same over the ball of `radius` around the position centre (its
  // first `dimensions` coordinates): from Bounds and the value at the
  // centre, or closer where the basis knows its kernel's local shape.
  virtual bool BoundsNear(int dimensions, const double *centre, double radius, NoiseBound &out);
};
