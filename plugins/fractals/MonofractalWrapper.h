#pragma once
// What the 3D and 4D monofractals share: position parameters of their own
// dimension and the per-sample octave count, from which ComponentResults
// makes the nine typed results.
#include <string>
#include "ComponentResults.h"
#include "Monofractal.h"

template <class V>
class MonofractalWrapper : public ComponentResults<MonofractalWrapper<V>, Monofractal> {
 public:
  V position;
  V posScale;
  V posOffset;
  double smallestScale = 1.0;

  std::string Category() override { return "Fractals"; }

  // The octave sum's bound (FractalBounds.h); only the position and the
  // result scale may be driven.
  void Bound(const BoundRegion &region, int components, ValueBound &out) final;

 protected:
  // dim names the parameters ("3D", "4D"); className renames the object.
  MonofractalWrapper(const std::string &dim, const std::string &className);

 private:
  friend class ComponentResults<MonofractalWrapper, Monofractal>;

  // Reads the parameters and sets up the sample; false when the value is 0.
  bool Prepare(FunContext *ctx);
  double Run() {
    double r;
    Kernel(position, r);
    return this->resultScale * r;
  }
  V &Position() { return position; }
  void Kernel(const Vec3d &p, double &r) { this->Monofractal3D(p, r); }
  void Kernel(const Vec4d &p, double &r) { this->Monofractal4D(p, r); }
};

extern template class MonofractalWrapper<Vec3d>;
extern template class MonofractalWrapper<Vec4d>;
