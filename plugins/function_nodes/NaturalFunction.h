#pragma once
// A node with fixed inputs whose value has one natural type N: every other
// type is N's value converted as a parameter of type N would answer it (an
// int truncated, a double repeated, ...).
//
// Derived provides EvalNatural(N &, FunContext *) and either
// BlockNatural(N *, FunContext *, int, int) or its own SIMDEvalAs template.
// A block of another type takes the natural block from the scratch stack.
#include <type_traits>
#include "Function.h"
#include "ParamConvert.h"
#include "ScratchArray.h"
#include "TypedEval.h"

template <class Derived, class N>
class NaturalFunction : public TypedEval<Derived, Function> {
 public:
  template <class T>
  void EvalAs(T &out, FunContext *ctx) {
    if constexpr (std::is_same_v<T, N>) {
      Self()->EvalNatural(out, ctx);
    } else {
      N v{};
      Self()->EvalNatural(v, ctx);
      paramconv::Convert(v, out);
    }
  }

  template <class T>
  void SIMDEvalAs(T *out, FunContext *ctx, int nx, int ny) {
    const int n = BlockSize(nx, ny);
    if (n == 0) return;
    if constexpr (std::is_same_v<T, N>) {
      Self()->BlockNatural(out, ctx, nx, ny);
    } else {
      ScratchArray<N> natural(n);
      this->SIMDEval(natural.data(), ctx, nx, ny);
      for (int i = 0; i < n; ++i) paramconv::Convert(natural[i], out[i]);
    }
  }

 private:
  Derived *Self() { return static_cast<Derived *>(this); }
};
