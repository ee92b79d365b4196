#include "FFuncFractal.h"

#include <algorithm>
#include <cmath>

#include "FractalSumBound.h"
#include "ParamMaker.h"
#include "ParamRead.h"

FFuncFractal::~FFuncFractal() = default;

FFuncFractal::FFuncFractal(const std::string &word, const OwnParam *ownParams, int numOwn, double exponent)
    : numOwn_(numOwn), exponent_(exponent) {
  lacunarity = std::exp(1.0) - 0.5;
  posOffset = Vec3d(std::sqrt(13.0), std::sqrt(19.0), std::sqrt(23.0));
  for (int i = 0; i < numOwn; ++i) own[i] = ownParams[i].value;
  SetParamCount(7 + numOwn);
  // Every name starts with the class's word.
  auto named = [&](const std::string &suffix) { return word + " " + suffix; };
  MakeParam(*this, 3, resultScale, named("result scale"), Attr().PerSample());
  MakeParam(*this, 4, roughness, named("roughness"), Attr().PerSample());
  for (int i = 0; i < numOwn; ++i) MakeParam(*this, 5 + i, own[i], named(ownParams[i].name), Attr().PerSample());
  MakeParam(*this, LacunarityIndex(), lacunarity, named("lacunarity"));
  MakeParam(*this, BasisIndex(), 0.0, named("Basis"), Attr().PerSample());
  MakeParam(*this, 0, Vec3d(0, 0, 0), named("position"), Attr().PerSample());
  MakeParam(*this, 1, posScale, named("pos scale"), Attr().PerSample());
  MakeParam(*this, 2, posOffset, named("pos offset"), Attr().PerSample());
  InitExpArray();
}

void FFuncFractal::InitExpArray() {
  const double h = exponent_ - roughness;
  expArray[0] = 1.0;
  for (int i = 1; i < OctaveCount::kWeights; ++i) expArray[i] = std::pow(lacunarity, (-i) * h);
}

void FFuncFractal::Update(int index, FunContext *ctx) {
  Function::Update(index, ctx);
  if (index != 4 && index != LacunarityIndex()) return;
  Param *lac = GetParam(LacunarityIndex());
  Param *rough = GetParam(4);
  if (!lac || !rough) return;
  lacunarity = lac->GetDouble(ctx);
  roughness = rough->GetDouble(ctx);
  InitExpArray();
}

void FFuncFractal::Eval(double &out, FunContext *ctx) {
  out = 0.0;
  if (!ctx || numParams != 7 + numOwn_) return;
  for (int i = 0; i < numParams; ++i)
    if (!params[i]) return;
  Vec3d pos = ReadParam<Vec3d>(params[0], ctx);
  posScale = ReadParam<Vec3d>(params[1], ctx);
  posOffset = ReadParam<Vec3d>(params[2], ctx);
  resultScale = ReadParam<double>(params[3], ctx);
  roughness = ReadParam<double>(params[4], ctx);
  for (int i = 0; i < numOwn_; ++i) own[i] = ReadParam<double>(params[5 + i], ctx);
  lacunarity = ReadParam<double>(params[LacunarityIndex()], ctx);
  Vec3d p(pos.x * posScale.x + posOffset.x, pos.y * posScale.y + posOffset.y, pos.z * posScale.z + posOffset.z);
  double m = std::max(posScale.x, std::max(posScale.y, posScale.z));
  double n = -spacingLog_(ctx->dP * m) / lacunarityLog_(lacunarity);
  if (n <= 0) return;
  n = OctaveCount::Bound(n);
  basis_ = params[BasisIndex()];
  // The basis point stays where the last octave left it; whether it stands
  // in for the position goes back to what it was for the caller's nodes.
  const int wasSet = ctx->basisPointSet;
  double v = Recurrence(p, n, ctx);
  ctx->basisPointSet = wasSet;
  out = v * resultScale;
}

bool FFuncFractal::ReadBoundInputs(const BoundRegion &region, BoundInputs &in) {
  FunContext *ctx = region.ctx;
  if (!ctx || numParams != 7 + numOwn_) return false;
  for (int i = 0; i < numParams; ++i) {
    if (!params[i]) return false;
    // The scale, offset, roughness, own doubles and lacunarity are read as
    // constants here; one driven by the graph leaves the fractal unbounded.
    if (i != 0 && i != 3 && i != BasisIndex() && params[i]->GetFunction()) return false;
  }
  ValueBound pos;
  ParamBound(params[0], region, 3, pos);
  ParamBound(params[3], region, 1, in.scale);
  if (!pos.Known() || !in.scale.Known()) return false;
  const Vec3d at = ReadParam<Vec3d>(params[0], ctx);
  posScale = ReadParam<Vec3d>(params[1], ctx);
  posOffset = ReadParam<Vec3d>(params[2], ctx);
  lacunarity = ReadParam<double>(params[LacunarityIndex()], ctx);
  for (int i = 0; i < numOwn_; ++i) own[i] = ReadParam<double>(params[5 + i], ctx);
  in.p = Vec3d(at.x * posScale.x + posOffset.x, at.y * posScale.y + posOffset.y, at.z * posScale.z + posOffset.z);
  // |s o dp| <= max_c |s_c| |dp|.
  const double k = std::max(std::fabs(posScale.x), std::max(std::fabs(posScale.y), std::fabs(posScale.z)));
  in.rate = ScaledRate(k, pos.rate);
  in.spread = ScaledRate(k, pos.spread);
  const double m = std::max(posScale.x, std::max(posScale.y, posScale.z));
  return fractalbounds::CountsOver(region.spacingLo, region.spacingHi, m, lacunarity, std::log(lacunarity), 0.0,
                                   in.counts);
}

Bounded FFuncFractal::BasisBound(const BoundRegion &region, const double *q, double scale, const BoundInputs &in) {
  const double moves = ScaledRate(scale, ScaledRate(region.radius, in.rate) + in.spread);
  if (!(moves < HUGE_VAL)) return Bounded();
  // The basis answers at the octave point, which is the basis point of
  // whatever drives it: its bound over the ball of the points it reaches.
  FunContext at = *region.ctx;
  at.basisPoint = Vec3d(q[0], q[1], q[2]);
  at.basisPointSet = 1;
  const BoundRegion points{&at, moves, region.spacingLo, region.spacingHi, region.memo};
  ValueBound b;
  ParamBound(params[BasisIndex()], points, 1, b);
  if (!b.Known()) return Bounded();
  Bounded n = b.Component(0);
  // Its rate is per metre of the octave point, which moves scale x rate
  // per metre of the region.
  n.rate = ScaledRate(b.rate, scale * in.rate);
  n.spread = ScaledRate(b.rate, scale * in.spread) + b.spread;
  return n;
}

void FFuncFractal::FinishBound(const Bounded &sum, const BoundRegion &region, int components, const BoundInputs &in,
                               ValueBound &out) {
  out = ValueBound::Unknown();
  // On a copy: the evaluation leaves its last octave's point in the context.
  FunContext c = *region.ctx;
  double value;
  Eval(value, &c);
  FractalSumBound raw(1);
  raw.Set(0, sum);
  // Every vector result repeats the number.
  out = raw.Scaled(in.scale, &value).As(components);
}
