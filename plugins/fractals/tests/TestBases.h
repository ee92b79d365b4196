#pragma once
// Deterministic stand-ins for a noise basis and a basis-driving function,
// each recording where it was asked.
#include <cmath>
#include <vector>
#include "Function.h"
#include "Noise.h"
#include "Plugin.h"

// A plane through the position: easy to compute by hand in the tests.
inline double PlaneValue(const Vec3d &p) { return 0.25 + 0.5 * p.x - 0.125 * p.y + 0.0625 * p.z; }
inline double PlaneValue(const Vec4d &p) { return PlaneValue(Vec3d(p.x, p.y, p.z)) + 0.03125 * p.w; }

class RecordingNoise : public Noise {
 public:
  static constexpr uint32_t kUniqueID = 0x7FF01;
  std::vector<Vec3d> seen3;
  std::vector<Vec4d> seen4;
  // A fixed answer instead of the plane, when set.
  bool constant = false;
  double constantValue = 0.0;

  RecordingNoise() { name = ClassName(); }
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Recording Noise"; }
  double Eval(double x) override { return Eval(Vec3d(x, 0, 0)); }
  double Eval(const Vec2d &p) override { return Eval(Vec3d(p.x, p.y, 0)); }
  double Eval(const Vec3d &p) override {
    seen3.push_back(p);
    return constant ? constantValue : PlaneValue(p);
  }
  double Eval(const Vec4d &p) override {
    seen4.push_back(p);
    return constant ? constantValue : PlaneValue(p);
  }
  void VEval(double x, double &o) override { o = Eval(x); }
  void VEval(const Vec2d &p, Vec2d &o) override { o = Vec2d(Eval(p), Eval(p)); }
  void VEval(const Vec3d &p, Vec3d &o) override {
    double v = Eval(p);
    o = Vec3d(v, v, v);
  }
  void VEval(const Vec4d &p, Vec4d &o) override {
    double v = Eval(p);
    o = Vec4d(v, v, v, v);
  }
};

class RecordingNoisePlug : public Plugin {
 public:
  uint32_t UniqueID() override { return RecordingNoise::kUniqueID; }
  OTYPE Type() override { return OTYPE_NOISE; }
  Plugged *Create() override { return new RecordingNoise; }
  std::string Description() override { return "Recording Noise"; }
};

// Drives a basis parameter: answers the plane at the context's basis point
// and records what the context held at each call.
class PointGenerator : public Function {
 public:
  struct Call {
    Vec3d basisPoint;
    int basisPointSet;
  };
  std::vector<Call> calls;

  uint32_t UniqueID() override { return 0x7FF02; }
  std::string ClassName() override { return "Point Generator"; }
  void Eval(double &out, FunContext *ctx) override {
    calls.push_back({ctx->basisPoint, ctx->basisPointSet});
    out = PlaneValue(ctx->basisPoint);
  }
  using Function::Eval;
};

// A function's double at a sample of spacing dP.
inline double EvalAtSpacing(Function &f, double dP) {
  FunContext ctx;
  ctx.dP = dP;
  double v;
  f.Eval(v, &ctx);
  return v;
}
