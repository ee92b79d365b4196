#pragma once
// A node that drives several parameters (one shared by two branches of a
// graph) is evaluated once per block: while one block read of the graph is
// under way, the second read of the same node for the same block answers the
// first one's values. The same block means the same contexts, byte for
// byte, as the first evaluation had them and left them; a node that changes
// its block's contexts is evaluated each time. A leaf (a node with no input
// driven by another and no sub-plug) costs about what keeping its block
// would, so it is always evaluated. Values of the types other than text
// only. Each thread keeps its own.
#include <cstddef>
#include <type_traits>
#include "Function.h"

class BlockMemo {
 public:
  // The outermost scope on a thread opens the memo and forgets everything at
  // its end; scopes inside it join it.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

   private:
    bool outermost_;
  };

  // f's block for these contexts into out, through the memo when f is shared.
  template <class T>
  static void Evaluate(Function *f, T *out, FunContext *ctx, int nx, int ny) {
    if constexpr (TypeTag<T>() != 0) {
      if (f->DrivenParams().size() > 1) {
        Shared(f, TypeTag<T>(), out, sizeof(T), ctx, nx, ny,
               [](Function *g, void *o, FunContext *c, int x, int y) { g->SIMDEval(static_cast<T *>(o), c, x, y); });
        return;
      }
    }
    f->SIMDEval(out, ctx, nx, ny);
  }

  // The node's evaluations that the memo answered on this thread, all told.
  static size_t Recalls();

 private:
  // One number per value type that the memo keeps (the same in every module); 0 for the others.
  template <class T>
  static constexpr int TypeTag() {
    if constexpr (std::is_same_v<T, int>)
      return 1;
    else if constexpr (std::is_same_v<T, double>)
      return 2;
    else if constexpr (std::is_same_v<T, Vec2d>)
      return 3;
    else if constexpr (std::is_same_v<T, Vec3d>)
      return 4;
    else if constexpr (std::is_same_v<T, Vec4d>)
      return 5;
    else if constexpr (std::is_same_v<T, Quaternion>)
      return 6;
    else if constexpr (std::is_same_v<T, Color>)
      return 7;
    else if constexpr (std::is_same_v<T, ColorA>)
      return 8;
    else
      return 0;
  }
  using Eval = void (*)(Function *, void *, FunContext *, int, int);
  static void Shared(Function *f, int type, void *out, size_t size, FunContext *ctx, int nx, int ny, Eval eval);
};
