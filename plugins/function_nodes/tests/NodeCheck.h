#pragma once
// Shared checks for the node tests: per-sample contexts, a generator of one
// fixed value, and "single-sample and block evaluation both give this".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "Components.h"
#include "Core.h"
#include "Function.h"
#include "ParamConvert.h"
#include "TypedValues.h"

namespace nodecheck {

inline FunContext *Ctx() { return &globalCore->defaultContext; }

// n contexts whose points differ per sample.
inline std::vector<FunContext> Contexts(int n) {
  std::vector<FunContext> c(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) c[i].point = Vec3d(i - 2, (i % 3) * 1.5, i * 0.25);
  return c;
}

// A generator whose every sample is one value, given as text and read in the
// type asked for (so NaNs and infinities are easy to give). Counts its calls.
class FixedSource : public Function {
 public:
  explicit FixedSource(std::string text) : text(std::move(text)) { name = ClassName(); }
  uint32_t UniqueID() override { return 0x7E0002; }
  std::string ClassName() override { return "Fixed Source"; }

  std::string text;
  int evals = 0;
  int blockEvals = 0;
  int depthInBlock = -1;

  template <class T>
  void One(T &o) {
    ++evals;
    o = T{};
    paramconv::Convert(text, o);
  }
  template <class T>
  void Block(T *o, int nx, int ny) {
    ++blockEvals;
    depthInBlock = globalCore->memStack.Depth();
    for (int i = 0; i < nx * ny; ++i) {
      o[i] = T{};
      paramconv::Convert(text, o[i]);
    }
  }
  void Eval(int &o, FunContext *) override { One(o); }
  void Eval(double &o, FunContext *) override { One(o); }
  void Eval(Vec2d &o, FunContext *) override { One(o); }
  void Eval(Vec3d &o, FunContext *) override { One(o); }
  void Eval(Vec4d &o, FunContext *) override { One(o); }
  void Eval(Quaternion &o, FunContext *) override { One(o); }
  void Eval(Color &o, FunContext *) override { One(o); }
  void Eval(ColorA &o, FunContext *) override { One(o); }
  void Eval(std::string &o, FunContext *) override { One(o); }
  void SIMDEval(int *o, FunContext *, int nx, int ny) override { Block(o, nx, ny); }
  void SIMDEval(double *o, FunContext *, int nx, int ny) override { Block(o, nx, ny); }
  void SIMDEval(Vec2d *o, FunContext *, int nx, int ny) override { Block(o, nx, ny); }
  void SIMDEval(Vec3d *o, FunContext *, int nx, int ny) override { Block(o, nx, ny); }
  void SIMDEval(Vec4d *o, FunContext *, int nx, int ny) override { Block(o, nx, ny); }
  void SIMDEval(Quaternion *o, FunContext *, int nx, int ny) override { Block(o, nx, ny); }
  void SIMDEval(Color *o, FunContext *, int nx, int ny) override { Block(o, nx, ny); }
  void SIMDEval(ColorA *o, FunContext *, int nx, int ny) override { Block(o, nx, ny); }
  void SIMDEval(std::string *o, FunContext *, int nx, int ny) override { Block(o, nx, ny); }
};

// Equal within tol per component; NaN matches NaN; ints and texts exactly.
template <class T>
bool NearValue(const T &a, const T &b, double tol) {
  if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::string>) {
    return a == b;
  } else {
    std::vector<double> ca, cb;
    T x = a, y = b;
    EachComponent(x, [&ca](double &v) { ca.push_back(v); });
    EachComponent(y, [&cb](double &v) { cb.push_back(v); });
    for (size_t i = 0; i < ca.size(); ++i) {
      if (std::isnan(ca[i]) || std::isnan(cb[i])) {
        if (std::isnan(ca[i]) != std::isnan(cb[i])) return false;
      } else if (!(ca[i] == cb[i] || std::fabs(ca[i] - cb[i]) <= tol)) {
        return false;
      }
    }
    return true;
  }
}

// The node evaluated as T gives `expected` for one sample and for every
// sample of a 3 x 2 block, and the block leaves the scratch stack as it was.
template <class T>
void ExpectSingleAndBlock(Function &node, const T &expected, double tol = 0) {
  T single{};
  node.Eval(single, Ctx());
  EXPECT_TRUE(NearValue(single, expected, tol)) << "single " << Show(single) << " expected " << Show(expected);

  std::vector<FunContext> ctx = Contexts(6);
  std::vector<T> block(6);
  const int depth = globalCore->memStack.Depth();
  node.SIMDEval(block.data(), ctx.data(), 3, 2);
  EXPECT_EQ(globalCore->memStack.Depth(), depth);
  for (const T &v : block)
    EXPECT_TRUE(NearValue(v, expected, tol)) << "block " << Show(v) << " expected " << Show(expected);
}

// The same with the expected value as text of the evaluated type.
inline void ExpectSingleAndBlock(Function &node, PTYPE type, const std::string &expected, double tol = 0) {
  WithType(type, [&](auto tag) {
    using T = typename decltype(tag)::type;
    ExpectSingleAndBlock<T>(node, Parse<T>(expected), tol);
  });
}

// Every sample of an nx x ny block equals the single-sample value at its own
// context, and the stack is left as it was.
template <class T>
void ExpectBlockMatchesSingle(Function &node, int nx = 4, int ny = 3) {
  const int n = nx * ny;
  std::vector<FunContext> ctx = Contexts(n);
  std::vector<T> block(static_cast<size_t>(n));
  const int depth = globalCore->memStack.Depth();
  node.SIMDEval(block.data(), ctx.data(), nx, ny);
  EXPECT_EQ(globalCore->memStack.Depth(), depth);
  for (int i = 0; i < n; ++i) {
    T single{};
    node.Eval(single, &ctx[i]);
    EXPECT_TRUE(NearValue(block[i], single, 0)) << "sample " << i << ": " << Show(block[i]) << " vs " << Show(single);
  }
}

// A block with no samples writes nothing and leaves the stack as it was.
template <class T>
void ExpectEmptyBlocksWriteNothing(Function &node) {
  const int shapes[][2] = {{0, 5}, {5, 0}, {0, 0}, {-3, 2}};
  for (const auto &s : shapes) {
    T sentinel{};
    if constexpr (std::is_same_v<T, std::string>) {
      sentinel = "untouched";
    } else {
      sentinel = Parse<T>("7 7 7 7");
    }
    T out[2] = {sentinel, sentinel};
    FunContext ctx[2];
    const int depth = globalCore->memStack.Depth();
    const size_t bytes = globalCore->memStack.BytesInUse();
    node.SIMDEval(out, ctx, s[0], s[1]);
    EXPECT_EQ(globalCore->memStack.Depth(), depth);
    EXPECT_EQ(globalCore->memStack.BytesInUse(), bytes);
    EXPECT_TRUE(NearValue(out[0], sentinel, 0) && NearValue(out[1], sentinel, 0)) << s[0] << "x" << s[1];
  }
}

inline void ExpectEmptyBlocksWriteNothing(Function &node, PTYPE type) {
  WithType(type, [&](auto tag) { ExpectEmptyBlocksWriteNothing<typename decltype(tag)::type>(node); });
}

inline void ExpectBlockMatchesSingle(Function &node, PTYPE type) {
  WithType(type, [&](auto tag) { ExpectBlockMatchesSingle<typename decltype(tag)::type>(node); });
}

}  // namespace nodecheck
