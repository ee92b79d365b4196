#pragma once
// Maps its input through an editable curve.
#include <cstdint>
#include <string>
#include "CurveHolder.h"
#include "InputReader.h"
#include "NaturalFunction.h"
#include "ScratchArray.h"

class FCurve : public NaturalFunction<FCurve, double> {
 public:
  static constexpr uint32_t kUniqueID = 0x1000B;
  FCurve();
  ~FCurve() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Curve"; }
  void Update(int index, FunContext *ctx) override { Function::Update(index, ctx); }
  std::string Category() override { return "Utilities"; }

  void EvalNatural(double &out, FunContext *ctx) { out = curves[0]->EvalGrey(params[0]->GetDouble(ctx)); }

  // The curve's values and steepest slope over the position's interval,
  // times the position's rate. Every type repeats the number.
  void Bound(const BoundRegion &region, int components, ValueBound &out) override {
    out = ValueBound::Unknown();
    ValueBound in;
    ParamBound(params[0], region, 1, in);
    if (!in.Known() || !in.Component(0).Finite()) return;
    double low, high, steepest;
    curves[0]->GetCurve()->Range(in.lo[0], in.hi[0], low, high, steepest);
    const Bounded v{low, high, ScaledRate(steepest, in.rate), ScaledRate(steepest, in.spread)};
    out = ValueBound::Scalar(curves[0]->EvalGrey(in.value[0]), v).As(components);
  }

  // Every type converts the curve's values straight from one block of
  // inputs; every sample is computed, marked to be evaluated or not.
  template <class T>
  void SIMDEvalAs(T *out, FunContext *ctx, int nx, int ny) {
    const int n = BlockSize(nx, ny);
    if (n == 0) return;
    ScratchArray<double> x(n);
    InputReader::GetBlock(params[0], x.data(), ctx, nx, ny);
    const CurveHolder *curve = curves[0];
    for (int i = 0; i < n; ++i) paramconv::Convert(curve->EvalGrey(x[i]), out[i]);
  }
};
