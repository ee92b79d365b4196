/*
 * Supplies the fallbacks that let a node override as little as the double Eval. The other
 * single-sample overloads call that one virtually and convert its result, and a block runs the
 * single-sample Eval of its own type for each active entry. Overriding one level therefore changes
 * what the levels above it return.
 */
#include "Function.h"

#include "ParamConvert.h"

Function::~Function() = default;

std::string Function::Category() { return "Functions"; }

// The end of the fallback chain: a node that overrides no Eval yields 0, converted for the other
// types.
void Function::Eval(double &out, FunContext *) { out = 0.0; }

// The other types derive from the double value.
void Function::Eval(int &out, FunContext *ctx) {
  double v;
  Eval(v, ctx);
  paramconv::Convert(v, out);
}
void Function::Eval(Vec2d &out, FunContext *ctx) {
  double v;
  Eval(v, ctx);
  paramconv::Convert(v, out);
}
void Function::Eval(Vec3d &out, FunContext *ctx) {
  double v;
  Eval(v, ctx);
  paramconv::Convert(v, out);
}
void Function::Eval(Vec4d &out, FunContext *ctx) {
  double v;
  Eval(v, ctx);
  paramconv::Convert(v, out);
}
void Function::Eval(Quaternion &out, FunContext *ctx) {
  double v;
  Eval(v, ctx);
  paramconv::Convert(v, out);
}
void Function::Eval(Color &out, FunContext *ctx) {
  double v;
  Eval(v, ctx);
  paramconv::Convert(v, out);
}
void Function::Eval(ColorA &out, FunContext *ctx) {
  double v;
  Eval(v, ctx);
  paramconv::Convert(v, out);
}
void Function::Eval(std::string &out, FunContext *ctx) {
  double v;
  Eval(v, ctx);
  paramconv::Convert(v, out);
}

void Function::SetOverriddenParam(Param *) {}

void Function::Bound(const BoundRegion &, int, ValueBound &out) { out = ValueBound::Unknown(); }

// T picks the Eval overload, and the call is virtual, so a node's own override for that type is
// used before the conversion from double. Both arrays need nx * ny entries.
template <class T>
void Function::SampleBySample(T *out, FunContext *ctx, int nx, int ny) {
  int n = nx * ny;
  for (int i = 0; i < n; ++i) {
    if (ctx[i].active) {
      Eval(out[i], ctx + i);
    } else {
      // Inactive entries are written too, so the caller's buffer keeps no old values: 0 for
      // numbers, an empty text for strings.
      out[i] = T();
    }
  }
}

void Function::SIMDEval(int *o, FunContext *c, int nx, int ny) { SampleBySample(o, c, nx, ny); }
void Function::SIMDEval(double *o, FunContext *c, int nx, int ny) { SampleBySample(o, c, nx, ny); }
void Function::SIMDEval(Vec2d *o, FunContext *c, int nx, int ny) { SampleBySample(o, c, nx, ny); }
void Function::SIMDEval(Vec3d *o, FunContext *c, int nx, int ny) { SampleBySample(o, c, nx, ny); }
void Function::SIMDEval(Vec4d *o, FunContext *c, int nx, int ny) { SampleBySample(o, c, nx, ny); }
void Function::SIMDEval(Quaternion *o, FunContext *c, int nx, int ny) { SampleBySample(o, c, nx, ny); }
void Function::SIMDEval(Color *o, FunContext *c, int nx, int ny) { SampleBySample(o, c, nx, ny); }
void Function::SIMDEval(ColorA *o, FunContext *c, int nx, int ny) { SampleBySample(o, c, nx, ny); }
void Function::SIMDEval(std::string *o, FunContext *c, int nx, int ny) { SampleBySample(o, c, nx, ny); }

// The link is made first, so f hears of p only once it has been accepted. A null f is passed on to
// SetFunction as well, and then no node is told.
bool ConnectGenerator(Param *p, Function *f) {
  if (!p) return false;
  if (!p->SetFunction(f)) return false;
  if (f) f->SetOverriddenParam(p);
  return true;
}
