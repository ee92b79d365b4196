#pragma once
// A node of one input made on demand whose value is transformed in place,
// component by component, in the type it is evaluated in. Texts pass through.
//
// Op says how:
//   kIntReadsDouble   an int evaluation reads the input as a double and
//                     hands it to IntOfDouble; otherwise it reads an int
//   int Int(int)      the int transform (always used in blocks)
//   int IntOfDouble(double)
//   void operator()(double &)   one component
//   void Quat(Quaternion &)     a quaternion, which not every op treats as four components
//   kSettingSlot      -1, or the slot of a double setting read once per
//                     sample; Op is then constructed from its value
//   bool MapBound(const Bounded &x, Bounded &out) const
//                     a component's bound over a region (ValueBound.h);
//                     false where the op can give no bound there
#include <cmath>
#include <string>
#include <type_traits>
#include "Components.h"
#include "PolyFunction.h"
#include "ScratchArray.h"
#include "TypedEval.h"

template <class Op>
class UnaryFunction : public TypedEval<UnaryFunction<Op>, PolyFunction> {
 public:
  template <class T>
  void EvalAs(T &out, FunContext *ctx) {
    if constexpr (std::is_same_v<T, std::string>) {
      this->ReadInput(0, out, ctx);  // the setting is not read
    } else if constexpr (std::is_same_v<T, int> && Op::kIntReadsDouble) {
      double d;
      this->ReadInput(0, d, ctx);
      out = OpAt(ctx).IntOfDouble(d);
    } else {
      this->ReadInput(0, out, ctx);
      Apply(OpAt(ctx), out);
    }
  }

  // Component by component; a vector changes no faster than its
  // components' largest slope times its own rate. A driven setting leaves
  // it unbounded.
  void Bound(const BoundRegion &region, int components, ValueBound &out) override {
    out = ValueBound::Unknown();
    ValueBound in;
    this->InputBound(0, region, components, in);
    if (!in.Known()) return;
    if constexpr (kHasSetting) {
      Param *p = this->params[Op::kSettingSlot];
      if (!p || p->GetFunction()) return;
    }
    const Op op = OpAt(region.ctx);
    ValueBound r;
    r.components = in.components;
    r.rate = r.spread = 0.0;
    for (int i = 0; i < in.components; ++i) {
      Bounded b;
      if (!op.MapBound(in.Component(i), b)) return;
      r.lo[i] = b.lo;
      r.hi[i] = b.hi;
      r.value[i] = in.value[i];
      op(r.value[i]);
      r.rate = std::fmax(r.rate, b.rate);
      r.spread = std::fmax(r.spread, b.spread);
    }
    out = r;
  }

  template <class T>
  void SIMDEvalAs(T *out, FunContext *ctx, int nx, int ny) {
    const int n = BlockSize(nx, ny);
    if (n == 0) return;
    if constexpr (std::is_same_v<T, std::string>) {
      this->ReadInputBlock(0, out, ctx, nx, ny);
    } else if constexpr (kHasSetting) {
      ScratchArray<double> setting(n);
      this->ReadInputBlock(0, out, ctx, nx, ny);
      this->params[Op::kSettingSlot]->SIMDGetDouble(setting.data(), ctx, nx, ny);
      for (int i = 0; i < n; ++i) Apply(Op(setting[i]), out[i]);
    } else {
      this->ReadInputBlock(0, out, ctx, nx, ny);
      const Op op;
      for (int i = 0; i < n; ++i) Apply(op, out[i]);
    }
  }

 protected:
  UnaryFunction(int numSlots, const char *inputName) : TypedEval<UnaryFunction<Op>, PolyFunction>(numSlots) {
    this->DeclareInput(0, inputName);
  }

 private:
  static constexpr bool kHasSetting = Op::kSettingSlot >= 0;

  Op OpAt(FunContext *ctx) {
    if constexpr (kHasSetting) {
      return Op(this->params[Op::kSettingSlot]->GetDouble(ctx));
    } else {
      return Op();
    }
  }

  template <class T>
  static void Apply(const Op &op, T &v) {
    if constexpr (std::is_same_v<T, int>) {
      v = op.Int(v);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
      op.Quat(v);
    } else {
      EachComponent(v, [&op](double &x) { op(x); });
    }
  }
};
