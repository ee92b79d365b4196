/*
 * Evaluates add, subtract, multiply and divide nodes in whichever type the caller asks for. Each
 * Eval or SIMDEval overload forwards to one template, which reads the inputs through PolyFunction
 * in that type and lets the operation's Combine overwrite the first operand with the result. Bound
 * takes the same route with value ranges in place of values. Flags in the operation struct choose
 * at compile time how text is treated and whether the divisor is read first.
 */
#pragma once
// The four arithmetic nodes: two inputs made on demand, combined in the type
// the node is evaluated in. One template holds the evaluation of every type;
// an operation struct says how two values combine.
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include "PolyFunction.h"

namespace arith {

// Applies f(a_component, b_component) to each double of a compound value.
template <class F>
inline void Componentwise(Vec2d &a, const Vec2d &b, F f) {
  // f gets the component of a by reference and writes its result there, so a is both first operand
  // and output.
  f(a.x, b.x);
  f(a.y, b.y);
}
template <class F>
inline void Componentwise(Vec3d &a, const Vec3d &b, F f) {
  f(a.x, b.x);
  f(a.y, b.y);
  f(a.z, b.z);
}
template <class F>
inline void Componentwise(Vec4d &a, const Vec4d &b, F f) {
  f(a.x, b.x);
  f(a.y, b.y);
  f(a.z, b.z);
  f(a.w, b.w);
}
template <class F>
inline void Componentwise(Quaternion &a, const Quaternion &b, F f) {
  f(a.x, b.x);
  f(a.y, b.y);
  f(a.z, b.z);
  f(a.w, b.w);
}
template <class F>
inline void Componentwise(Color &a, const Color &b, F f) {
  f(a.r, b.r);
  f(a.g, b.g);
  f(a.b, b.b);
}
template <class F>
inline void Componentwise(ColorA &a, const ColorA &b, F f) {
  f(a.r, b.r);
  f(a.g, b.g);
  f(a.b, b.b);
  f(a.a, b.a);
}

// Int results wrap around modulo 2^32 instead of overflowing.
inline int WrapInt(uint32_t v) { return static_cast<int>(v); }
// Works in uint32_t because signed overflow is undefined behaviour: 2147483647 + 1 gives
// -2147483648.
inline int IntAdd(int a, int b) { return WrapInt(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int IntSubtract(int a, int b) { return WrapInt(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline int IntMultiply(int a, int b) { return WrapInt(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
// Truncating quotient; 0 for a zero divisor, and the smallest int divided by
// -1 wraps to itself like the sums above instead of trapping.
inline int IntDivide(int a, int b) {
  if (b == 0) return 0;
  if (b == -1) return IntSubtract(0, a);
  // Both quotients that have no int result are handled above, so plain division is defined here;
  // -7 / 2 gives -3.
  return a / b;
}

// Shows the shape ArithmeticFunction expects of an operation: two flags, Bound, and Combine
// overloads that leave the result in a. Overload resolution prefers the plain overloads on an
// exact match, and the remaining compound types fall to the template.
struct AddOp {
  static constexpr bool kTextJoins = true;  // text: a followed by b
  static constexpr bool kDivisorFirst = false;
  static ValueBound Bound(const ValueBound &a, const ValueBound &b) { return Sum(a, b); }
  static void Combine(int &a, int b) { a = IntAdd(a, b); }
  static void Combine(double &a, double b) { a = a + b; }
  static void Combine(std::string &a, const std::string &b) { a += b; }
  template <class V>
  static void Combine(V &a, const V &b) {
    Componentwise(a, b, [](double &x, double y) { x = x + y; });
  }
};

struct SubtractOp {
  // With this false, the evaluators discard their combining branch for text, so the struct needs
  // no Combine for std::string.
  static constexpr bool kTextJoins = false;  // text: a
  static constexpr bool kDivisorFirst = false;
  static ValueBound Bound(const ValueBound &a, const ValueBound &b) { return Difference(a, b); }
  static void Combine(int &a, int b) { a = IntSubtract(a, b); }
  static void Combine(double &a, double b) { a = a - b; }
  template <class V>
  static void Combine(V &a, const V &b) {
    Componentwise(a, b, [](double &x, double y) { x = x - y; });
  }
};

struct MultiplyOp {
  static constexpr bool kTextJoins = false;
  static constexpr bool kDivisorFirst = false;
  static ValueBound Bound(const ValueBound &a, const ValueBound &b) { return Product(a, b); }
  static void Combine(int &a, int b) { a = IntMultiply(a, b); }
  static void Combine(double &a, double b) { a = a * b; }
  // Without this overload the template would multiply component by component. Operand order
  // matters, as quaternion products do not commute.
  static void Combine(Quaternion &a, const Quaternion &b) { a = a * b; }
  template <class V>
  static void Combine(V &a, const V &b) {
    Componentwise(a, b, [](double &x, double y) { x = x * y; });
  }
};

struct DivideOp {
  static constexpr bool kTextJoins = false;
  static constexpr bool kDivisorFirst = true;  // int, double: a is read only for a non-zero b
  // Only a divisor that keeps its sign over the region (a zero one gives 0,
  // a jump): |a/b - a'/b'| <= |a - a'| / |b| + |a'| |b - b'| / (|b| |b'|).
  static ValueBound Bound(const ValueBound &a, const ValueBound &b) {
    if (!a.Known() || !b.Known() || a.components != b.components) return ValueBound::Unknown();
    ValueBound r;
    r.components = a.components;
    double least = HUGE_VAL, most = 0.0;
    for (int i = 0; i < r.components; ++i) {
      // One component whose divisor range touches 0 makes the whole bound unknown.
      if (!(b.lo[i] > 0.0 || b.hi[i] < 0.0)) return ValueBound::Unknown();
      // Reciprocals swap the ends of a range that keeps its sign: a divisor in 2..4 gives
      // 0.25..0.5. The zero rate and spread are placeholders, since only q's ends are used.
      const Bounded inverse{1.0 / b.hi[i], 1.0 / b.lo[i], 0.0, 0.0};
      const Bounded q = a.Component(i) * inverse;
      r.lo[i] = q.lo;
      r.hi[i] = q.hi;
      r.value[i] = b.value[i] == 0 ? 0.0 : a.value[i] / b.value[i];
      // The smallest |b| lies at one end of the range because the sign never changes. least and
      // most run over all components, so the single rate and spread below cover each of them.
      least = std::fmin(least, std::fmin(std::fabs(b.lo[i]), std::fabs(b.hi[i])));
      most = std::fmax(most, a.Component(i).Magnitude());
    }
    // k bounds 1/|b| and m bounds |a'| / (|b| |b'|). For a in 1..3 and b in 2..4, k is 0.5 and m
    // is 3 * 0.25 = 0.75.
    const double k = 1.0 / least, m = most * k * k;
    r.rate = ScaledRate(k, a.rate) + ScaledRate(m, b.rate);
    r.spread = ScaledRate(k, a.spread) + ScaledRate(m, b.spread);
    return r;
  }
  static void Combine(int &a, int b) { a = IntDivide(a, b); }
  static void Combine(double &a, double b) { a = b == 0 ? 0.0 : a / b; }
  // a times b scaled to unit length; a zero b gives 0 like every other zero divisor.
  static void Combine(Quaternion &a, const Quaternion &b) {
    // Only b's direction counts: it is neither inverted nor conjugated, so b and 2b give the same
    // result up to rounding.
    double len = b.Length();
    if (len == 0) {
      a = Quaternion(0, 0, 0, 0);
      return;
    }
    a = a * Quaternion(b.x / len, b.y / len, b.z / len, b.w / len);
  }
  template <class V>
  static void Combine(V &a, const V &b) {
    // Each component tests its own divisor: (6, 8) over (3, 0) gives (2, 0).
    Componentwise(a, b, [](double &x, double y) { x = y == 0 ? 0.0 : x / y; });
  }
};

}  // namespace arith

template <class Op>
class ArithmeticFunction : public PolyFunction {
 public:
  // Sends the deletion notices for all four nodes, whose own destructors are defaulted.
  ~ArithmeticFunction() override {
    TellDependsOn(DEPEND_DELETED, nullptr);
    TellDependedOnBy(DEPEND_DELETED, nullptr);
  }

  std::string Category() override { return "Math Nodes"; }

  void Update(int index, FunContext *ctx) override {
    Function::Update(index, ctx);
    ApplyActivationRule();
  }

  // Virtual functions cannot be templates, so each type has a thin override that only fixes T.
  void Eval(int &o, FunContext *c) override { EvalAs(o, c); }
  void Eval(double &o, FunContext *c) override { EvalAs(o, c); }
  void Eval(Vec2d &o, FunContext *c) override { EvalAs(o, c); }
  void Eval(Vec3d &o, FunContext *c) override { EvalAs(o, c); }
  void Eval(Vec4d &o, FunContext *c) override { EvalAs(o, c); }
  void Eval(Quaternion &o, FunContext *c) override { EvalAs(o, c); }
  void Eval(Color &o, FunContext *c) override { EvalAs(o, c); }
  void Eval(ColorA &o, FunContext *c) override { EvalAs(o, c); }
  void Eval(std::string &o, FunContext *c) override { EvalAs(o, c); }

  void SIMDEval(int *o, FunContext *c, int nx, int ny) override { SIMDEvalAs(o, c, nx, ny); }
  void SIMDEval(double *o, FunContext *c, int nx, int ny) override { SIMDEvalAs(o, c, nx, ny); }
  void SIMDEval(Vec2d *o, FunContext *c, int nx, int ny) override { SIMDEvalAs(o, c, nx, ny); }
  void SIMDEval(Vec3d *o, FunContext *c, int nx, int ny) override { SIMDEvalAs(o, c, nx, ny); }
  void SIMDEval(Vec4d *o, FunContext *c, int nx, int ny) override { SIMDEvalAs(o, c, nx, ny); }
  void SIMDEval(Quaternion *o, FunContext *c, int nx, int ny) override { SIMDEvalAs(o, c, nx, ny); }
  void SIMDEval(Color *o, FunContext *c, int nx, int ny) override { SIMDEvalAs(o, c, nx, ny); }
  void SIMDEval(ColorA *o, FunContext *c, int nx, int ny) override { SIMDEvalAs(o, c, nx, ny); }
  void SIMDEval(std::string *o, FunContext *c, int nx, int ny) override { SIMDEvalAs(o, c, nx, ny); }
  void Bound(const BoundRegion &region, int components, ValueBound &out) override {
    ValueBound a, b;
    // Both inputs are asked for the same number of components, so the operation can pair them one
    // to one.
    InputBound(0, region, components, a);
    InputBound(1, region, components, b);
    out = Op::Bound(a, b);
  }

 protected:
  ArithmeticFunction(const char *input1, const char *input2, double madeValue) : PolyFunction(2) {
    // These indices are the operand order: input 0 is the left operand and input 1 the right in
    // every read below.
    DeclareInput(0, input1);
    DeclareInput(1, input2);
    SetMadeInputValue(madeValue);
  }

 private:
  template <class T>
  static constexpr bool kTextOfFirst = std::is_same_v<T, std::string> && !Op::kTextJoins;
  // Limited to int and double, where one zero test settles the whole result. A compound divisor
  // may be zero in some components only, so both inputs are needed.
  template <class T>
  static constexpr bool kCheckDivisorFirst = Op::kDivisorFirst && (std::is_same_v<T, int> || std::is_same_v<T, double>);

  template <class T>
  void EvalAs(T &out, FunContext *ctx) {
    if constexpr (kTextOfFirst<T>) {
      ReadInput(0, out, ctx);
    } else if constexpr (kCheckDivisorFirst<T>) {
      T b;
      ReadInput(1, b, ctx);
      // Returns without evaluating input 0, so anything that evaluation would do is skipped for a
      // zero divisor.
      if (b == 0) {
        out = 0;
        return;
      }
      ReadInput(0, out, ctx);
      Op::Combine(out, b);
    } else {
      // out itself holds the first operand, which saves a temporary; input 0 is read before input
      // 1.
      ReadInput(0, out, ctx);
      T b;
      ReadInput(1, b, ctx);
      Op::Combine(out, b);
    }
  }

  template <class T>
  void SIMDEvalAs(T *out, FunContext *ctx, int nx, int ny) {
    if constexpr (kTextOfFirst<T>) {
      if (nx > 0 && ny > 0) ReadInputBlock(0, out, ctx, nx, ny);
    } else {
      // The divisor-first flag is not consulted for blocks. Zero divisors still give 0, because
      // Combine tests for them itself.
      CombineBlock(out, ctx, nx, ny, [](T &a, const T &b) { Op::Combine(a, b); });
    }
  }
};

class FAdd : public ArithmeticFunction<arith::AddOp> {
 public:
  static constexpr uint32_t kUniqueID = 0x10003;
  FAdd();
  ~FAdd() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Add"; }
};

// Text evaluation yields the first input alone, and ints wrap: -2147483648 - 1 gives 2147483647.
class FSubtract : public ArithmeticFunction<arith::SubtractOp> {
 public:
  static constexpr uint32_t kUniqueID = 0x10004;
  FSubtract();
  ~FSubtract() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Subtract"; }
};

// Vectors and colours multiply by component, (2, 3) by (4, 5) giving (8, 15); quaternions use
// their own product.
class FMultiply : public ArithmeticFunction<arith::MultiplyOp> {
 public:
  static constexpr uint32_t kUniqueID = 0x10005;
  FMultiply();
  ~FMultiply() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Multiply"; }
};

// Ints truncate towards zero, so 7 / -2 gives -3, and text evaluation returns the first input.
class FDivide : public ArithmeticFunction<arith::DivideOp> {
 public:
  static constexpr uint32_t kUniqueID = 0x10006;
  FDivide();
  ~FDivide() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Divide"; }
};
