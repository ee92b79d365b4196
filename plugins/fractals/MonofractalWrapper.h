#pragma once
// What the 3D and 4D monofractals share: position parameters of their own
// dimension, the per-sample octave count and the nine typed results.
#include <string>
#include "Monofractal.h"

template <class V>
class MonofractalWrapper : public Monofractal {
 public:
  V position;
  V posScale;
  V posOffset;
  double smallestScale = 1.0;

  std::string Category() override { return "Fractals"; }

  void Eval(int &out, FunContext *ctx) final;
  void Eval(double &out, FunContext *ctx) final;
  void Eval(Vec2d &out, FunContext *ctx) final;
  void Eval(Vec3d &out, FunContext *ctx) final;
  void Eval(Vec4d &out, FunContext *ctx) final;
  void Eval(Quaternion &out, FunContext *ctx) final;
  void Eval(Color &out, FunContext *ctx) final;
  void Eval(ColorA &out, FunContext *ctx) final;
  void Eval(std::string &out, FunContext *ctx) final;
  // The octave sum's bound (FractalBounds.h); only the position and the
  // result scale may be driven.
  void Bound(const BoundRegion &region, int components, ValueBound &out) final;

 protected:
  // dim names the parameters ("3D", "4D"); className renames the object.
  MonofractalWrapper(const std::string &dim, const std::string &className);

 private:
  // Reads the parameters and sets up the sample; false when the value is 0.
  bool Prepare(FunContext *ctx);
  double Sum() { double r; Kernel(position, r); return resultScale * r; }
  void Kernel(const Vec3d &p, double &r) { Monofractal3D(p, r); }
  void Kernel(const Vec4d &p, double &r) { Monofractal4D(p, r); }
};

extern template class MonofractalWrapper<Vec3d>;
extern template class MonofractalWrapper<Vec4d>;
