#pragma once
// A generator for the nodes' bound tests whose own bound is exact: each of
// its components is c + A sin(k . p) of the sample's position p, so its
// interval is [c - A, c + A] and the vector's rate the root of the sum of
// the components' squared A |k|.
#include <algorithm>
#include <cmath>
#include <string>
#include "FSampleLeaf.h"
#include "Function.h"

class WaveSource : public Function {
 public:
  struct Wave {
    double c, A;
    Vec3d k;
  };
  WaveSource(const Wave &w0, const Wave &w1, const Wave &w2, const Wave &w3) : waves{w0, w1, w2, w3} {
    name = ClassName();
  }
  explicit WaveSource(const Wave &w) : WaveSource(w, w, w, w) {}
  uint32_t UniqueID() override { return 0x7E0B01; }
  std::string ClassName() override { return "Wave Source"; }

  Wave waves[4];

  double At(int i, FunContext *c) const {
    const Vec3d p = FSampleLeaf::Position(c);
    const Wave &w = waves[i];
    return w.c + w.A * std::sin(w.k.x * p.x + w.k.y * p.y + w.k.z * p.z);
  }
  using Function::Eval;
  void Eval(double &o, FunContext *c) override { o = At(0, c); }
  void Eval(Vec2d &o, FunContext *c) override { o = Vec2d(At(0, c), At(1, c)); }
  void Eval(Vec3d &o, FunContext *c) override { o = Vec3d(At(0, c), At(1, c), At(2, c)); }
  void Eval(Vec4d &o, FunContext *c) override { o = Vec4d(At(0, c), At(1, c), At(2, c), At(3, c)); }
  void Bound(const BoundRegion &region, int components, ValueBound &out) override {
    out = ValueBound::Unknown();
    if (components < 1 || components > 4) return;
    double rate = 0.0;
    out.components = components;
    for (int i = 0; i < components; ++i) {
      const Wave &w = waves[i];
      out.value[i] = At(i, region.ctx);
      out.lo[i] = w.c - std::fabs(w.A);
      out.hi[i] = w.c + std::fabs(w.A);
      rate += w.A * w.A * w.k.Dot(w.k);
    }
    out.rate = std::sqrt(rate);
    out.spread = 0.0;
  }
};
