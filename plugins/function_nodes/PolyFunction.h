#pragma once
// A node whose inputs are made on demand in the type it is asked for: the
// input slots stay empty until the node drives a parameter or the engine
// asks for one, and are then made in that parameter's type.
#include <algorithm>
#include <string>
#include "Function.h"
#include "InputReader.h"
#include "ParamConvert.h"
#include "ScratchArray.h"

class PolyFunction : public Function {
 public:
  void SetOverriddenParam(Param *driven) override;
  // A slot that already holds a parameter keeps it: nothing stored is lost.
  void CreateDefaultParameter(int index, PTYPE type) override;

 protected:
  static constexpr int kMaxInputs = 2;
  // numSlots parameter slots, all empty; inputs are declared afterwards.
  explicit PolyFunction(int numSlots) { SetParamCount(numSlots); }

  // Slot `slot` is an on-demand input named `inputName`.
  void DeclareInput(int slot, const char *inputName);
  // Made inputs are set from v (through the parameter's own conversion).
  void SetMadeInputValue(double v) {
    setsMadeValue_ = true;
    madeValue_ = v;
  }
  bool IsInputSlot(int slot) const;
  void MakeInput(int slot, PTYPE type);

  // Inactive exactly when both inputs exist and are driven by inactive generators.
  void ApplyActivationRule();

  // Input k (in declaration order) for one sample. An input not made yet
  // reads as the value a made input would start with.
  template <class T>
  void ReadInput(int k, T &v, FunContext *ctx) {
    if (Param *p = params[inputSlot_[k]]) {
      InputReader::Get(p, v, ctx);
    } else {
      paramconv::Convert(madeValue_, v);
    }
  }
  template <class T>
  void ReadInputBlock(int k, T *out, FunContext *ctx, int nx, int ny) {
    if (Param *p = params[inputSlot_[k]]) {
      InputReader::GetBlock(p, out, ctx, nx, ny);
    } else {
      T v;
      paramconv::Convert(madeValue_, v);
      std::fill(out, out + nx * ny, v);
    }
  }

  // The bound of input k over a region (ValueBound.h): its parameter's, or
  // the value a made input would start with, which nothing changes.
  void InputBound(int k, const BoundRegion &region, int components, ValueBound &out) {
    if (Param *p = params[inputSlot_[k]]) {
      ParamBound(p, region, components, out);
    } else {
      const double v[4] = {madeValue_, madeValue_, madeValue_, madeValue_};
      out = ValueBound::Constant(v, components);
    }
  }

  // The two-input block: the first input straight into out, the second into
  // one scratch array, then out[i] = combine(out[i], scratch[i]). One Push and
  // one Pop per call, also for an empty block.
  template <class T, class Combine>
  void CombineBlock(T *out, FunContext *ctx, int nx, int ny, Combine combine) {
    int n = nx > 0 && ny > 0 ? nx * ny : 0;
    ScratchArray<T> second(n);
    if (n == 0) return;
    ReadInputBlock(0, out, ctx, nx, ny);
    ReadInputBlock(1, second.data(), ctx, nx, ny);
    T *b = second.data();
    for (int i = 0; i < n; ++i) combine(out[i], b[i]);
  }

 private:
  int numInputs_ = 0;
  int inputSlot_[kMaxInputs] = {0, 0};
  const char *inputName_[kMaxInputs] = {nullptr, nullptr};
  bool setsMadeValue_ = false;
  double madeValue_ = 0.0;
};
