#pragma once
// Selection nodes: the smaller or the larger of two inputs made on demand.
// An input driven by an inactive generator drops out: the other input's
// value is the result.
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include "FArithmetic.h"
#include "PolyFunction.h"
#include "ScratchArray.h"
#include "TypedEval.h"

namespace selection {

// Equal values and comparisons with a NaN give b.
struct MinOp {
  static Bounded Pick(const Bounded &a, const Bounded &b) { return Lesser(a, b); }
  static void Pick(int &a, int b) { a = a < b ? a : b; }
  static void Pick(double &a, double b) { a = a < b ? a : b; }
  static void Pick(std::string &a, const std::string &b) {
    if (!(a < b)) a = b;
  }
};

struct MaxOp {
  static Bounded Pick(const Bounded &a, const Bounded &b) { return Greater(a, b); }
  static void Pick(int &a, int b) { a = a > b ? a : b; }
  static void Pick(double &a, double b) { a = a > b ? a : b; }
  static void Pick(std::string &a, const std::string &b) {
    if (b > a) a = b;
  }
};

// a becomes the pick of a and b; compound values per component, a quaternion
// then divided by its length (all zeros give NaNs, as the division does).
template <class Op, class T>
void Combine(T &a, const T &b) {
  if constexpr (std::is_same_v<T, int> || std::is_same_v<T, double> || std::is_same_v<T, std::string>) {
    Op::Pick(a, b);
  } else {
    arith::Componentwise(a, b, [](double &x, double y) { Op::Pick(x, y); });
    if constexpr (std::is_same_v<T, Quaternion>) {
      const double len = a.Length();
      a = Quaternion(a.x / len, a.y / len, a.z / len, a.w / len);
    }
  }
}

// Componentwise picks of two bounds: a number's rate is the picked one's or
// the larger; a vector's components may pick either side, so its change is
// at most sqrt(L_a^2 + L_b^2).
template <class Op>
ValueBound PickBound(const ValueBound &a, const ValueBound &b) {
  if (!a.Known() || !b.Known() || a.components != b.components) return ValueBound::Unknown();
  ValueBound r;
  r.components = a.components;
  for (int i = 0; i < r.components; ++i) {
    const Bounded c = Op::Pick(a.Component(i), b.Component(i));
    r.lo[i] = c.lo;
    r.hi[i] = c.hi;
    r.value[i] = a.value[i];
    Op::Pick(r.value[i], b.value[i]);
    r.rate = c.rate;
    r.spread = c.spread;
  }
  if (r.components > 1) {
    r.rate = std::hypot(a.rate, b.rate);
    r.spread = std::hypot(a.spread, b.spread);
  }
  return r;
}
}  // namespace selection

template <class Op>
class SelectionFunction : public TypedEval<SelectionFunction<Op>, PolyFunction> {
 public:
  std::string Category() override { return "Math Nodes"; }

  void Update(int index, FunContext *ctx) override {
    Function::Update(index, ctx);
    this->ApplyActivationRule();
  }

  template <class T>
  void EvalAs(T &out, FunContext *ctx) {
    if (DroppedOut(0)) {
      this->ReadInput(1, out, ctx);
    } else if (DroppedOut(1)) {
      this->ReadInput(0, out, ctx);
    } else {
      this->ReadInput(0, out, ctx);
      T b;
      this->ReadInput(1, b, ctx);
      selection::Combine<Op>(out, b);
    }
  }

  void Bound(const BoundRegion &region, int components, ValueBound &out) override {
    if (DroppedOut(0)) {
      this->InputBound(1, region, components, out);
    } else if (DroppedOut(1)) {
      this->InputBound(0, region, components, out);
    } else {
      ValueBound a, b;
      this->InputBound(0, region, components, a);
      this->InputBound(1, region, components, b);
      out = selection::PickBound<Op>(a, b);
    }
  }

  // Texts in a block are the first input's, uncompared.
  template <class T>
  void SIMDEvalAs(T *out, FunContext *ctx, int nx, int ny) {
    const int n = BlockSize(nx, ny);
    if (n == 0) return;
    if constexpr (std::is_same_v<T, std::string>) {
      this->ReadInputBlock(0, out, ctx, nx, ny);
    } else if (DroppedOut(0)) {
      this->ReadInputBlock(1, out, ctx, nx, ny);
    } else if (DroppedOut(1)) {
      this->ReadInputBlock(0, out, ctx, nx, ny);
    } else {
      // The scratch array is taken only once the first input is in.
      this->ReadInputBlock(0, out, ctx, nx, ny);
      ScratchArray<T> second(n);
      this->ReadInputBlock(1, second.data(), ctx, nx, ny);
      for (int i = 0; i < n; ++i) selection::Combine<Op>(out[i], second[i]);
    }
  }

 protected:
  SelectionFunction(const char *input1, const char *input2) : TypedEval<SelectionFunction<Op>, PolyFunction>(2) {
    this->DeclareInput(0, input1);
    this->DeclareInput(1, input2);
  }

 private:
  // Driven by a generator that is switched off.
  bool DroppedOut(int slot) const {
    const Param *p = this->params[slot];
    return p && p->generator && !p->generator->IsActive();
  }
};

class FMin : public SelectionFunction<selection::MinOp> {
 public:
  static constexpr uint32_t kUniqueID = 0x10009;
  FMin();
  ~FMin() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Min"; }
};

class FMax : public SelectionFunction<selection::MaxOp> {
 public:
  static constexpr uint32_t kUniqueID = 0x1000A;
  FMax();
  ~FMax() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Max"; }
};
