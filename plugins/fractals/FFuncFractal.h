#pragma once
// What the fractals whose basis is any function of the graph share. The
// basis is the last double parameter: before each read of it the fractal
// writes the octave's point into the context, so that whatever drives the
// basis is evaluated there.
//
// Parameters: 0 position, 1 pos scale, 2 pos offset, 3 result scale,
// 4 roughness, the class's own doubles, then lacunarity and the basis.
#include <string>
#include "CachedLog.h"
#include "FractalBounds.h"
#include "Function.h"
#include "OctaveCount.h"
#include "ParamRead.h"

class FFuncFractal : public Function {
 public:
  Vec3d posScale{1, 1, 1};
  Vec3d posOffset;
  double resultScale = 1.0;
  double roughness = 1.0;
  double own[2] = {0, 0};  // the class's own doubles, in parameter order
  double lacunarity;
  double expArray[OctaveCount::kWeights];

  ~FFuncFractal() override;

  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string Category() override { return "Fractals"; }
  void Update(int index, FunContext *ctx) override;

  // The other types derive from the double as every function's do.
  using Function::Eval;
  void Eval(double &out, FunContext *ctx) final;

  void InitExpArray();
  int LacunarityIndex() const { return 5 + numOwn_; }
  int BasisIndex() const { return 6 + numOwn_; }

  // One of the class's own doubles: name after the class's word, default.
  struct OwnParam {
    const char *name;
    double value;
  };

 protected:
  // word begins every parameter name; exponent is the spectral constant
  // from which roughness is taken.
  FFuncFractal(const std::string &word, const OwnParam *ownParams, int numOwn, double exponent);

  // The class's octave sum at p for a count n > 0 (or NaN), before the result scale.
  virtual double Recurrence(Vec3d p, double n, FunContext *ctx) = 0;
  // What a bound of the octave sum needs, read as Eval reads it: the mapped
  // position at the centre, its rate and spread, the counts of the spacings
  // and the result scale's bound. false where a parameter other than the
  // position, the result scale and the basis is driven, or the count does
  // not follow the spacing.
  struct BoundInputs {
    Vec3d p;
    double rate = 0.0, spread = 0.0;
    fractalbounds::CountRange counts;
    ValueBound scale;
  };
  bool ReadBoundInputs(const BoundRegion &region, BoundInputs &in);
  // The basis over the octave points of frequency `scale` around q: its
  // bound over their ball, its rate per metre of the region.
  Bounded BasisBound(const BoundRegion &region, const double *q, double scale, const BoundInputs &in);
  // The sum's bound times the result scale, with the value at the centre.
  void FinishBound(const Bounded &sum, const BoundRegion &region, int components, const BoundInputs &in,
                   ValueBound &out);
  // Bound's frame for every class: the inputs read, then
  // sum(octave, q, counts) is the class's octave sum over the basis, with
  // octave(k, p, scale) the basis's bound at octave k's point p (as
  // fractalbounds::OctaveSum takes it) and q the mapped position at the centre.
  template <class Sum>
  void BoundOfSum(const BoundRegion &region, int components, ValueBound &out, const Sum &sum) {
    out = ValueBound::Unknown();
    BoundInputs in;
    if (components < 1 || components > 4 || !ReadBoundInputs(region, in)) return;
    const double q[3] = {in.p.x, in.p.y, in.p.z};
    auto octave = [&](int, const double *p, double scale) { return BasisBound(region, p, scale, in); };
    FinishBound(sum(octave, q, in.counts), region, components, in, out);
  }
  // Writes p as the context's basis point and reads the basis there.
  double Basis(const Vec3d &p, FunContext *ctx) {
    ctx->basisPoint = p;
    ctx->basisPointSet = 1;
    return ReadParam<double>(basis_, ctx);
  }

 private:
  int numOwn_;
  double exponent_;
  Param *basis_ = nullptr;  // the basis parameter, looked up once per evaluation
  CachedLog spacingLog_;    // of the sample spacing times the largest scale
  CachedLog lacunarityLog_;
};
