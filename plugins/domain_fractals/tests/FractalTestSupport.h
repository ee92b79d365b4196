/*
 * Lets one typed test body serve five fractal classes that differ in formula, fields and factory.
 * Compile-time traits map each class to its formula kind and its plug type, and ReferenceKernel
 * follows the kind to the matching sum in Reference.h, feeding it the live fields of the fractal
 * under test. Results therefore depend on the fractal's state at the moment of the call:
 * parameters have to be set, updated and, for the octave count, evaluated first. Parameter access
 * goes through the default context of globalCore, which must exist before any helper that uses it
 * runs.
 */
#pragma once
// What the fractal tests share: the five classes in one list, how each is
// told apart in the Parts, and small helpers.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include "Electrician.h"
#include "FHeterofractal.h"
#include "FMonofractal.h"
#include "FMountainFrac.h"
#include "FMultifractal.h"
#include "FNewMultiFrac.h"
#include "NewFractalPlugs.h"
#include "ObjectStream.h"
#include "RealBasis.h"
#include "Reference.h"
#include "TestNoise.h"

inline FunContext *Dc() { return &globalCore->defaultContext; }

// Update comes second so that it finds the new value in the parameter. Code that needs only the
// stored value calls Set alone.
template <class F, class T>
void SetAndUpdate(F &f, int index, const T &v) {
  f.params[index]->Set(v, Dc());
  f.Update(index, Dc());
}

// Which kernel formula a class uses, with its per-sample doubles.
enum class Kind { Mono, Hetero, Mountain, Multi, NewMulti };
// Declared but not defined, so a fractal class without a specialisation fails to compile instead
// of being checked against the wrong formula.
template <class F>
struct KindOf;
template <>
struct KindOf<FMonofractal> {
  static constexpr Kind value = Kind::Mono;
};
template <>
struct KindOf<FHeterofractal> {
  static constexpr Kind value = Kind::Hetero;
};
template <>
struct KindOf<FMountainFrac> {
  static constexpr Kind value = Kind::Mountain;
};
template <>
struct KindOf<FMultifractal> {
  static constexpr Kind value = Kind::Multi;
};
template <>
struct KindOf<FNewMultiFrac> {
  static constexpr Kind value = Kind::NewMulti;
};

// The reference value of the class's kernel at p for an octave count.
template <class F>
double ReferenceKernel(F &f, const Vec4d &p, int d, double oct, double dc) {
  // The weights are copied at the time of the call, so they match the current roughness and
  // lacunarity. There are 64 of them, so oct must not exceed 64.
  std::vector<double> w(f.expArray, f.expArray + 64);
  constexpr Kind k = KindOf<F>::value;
  // With if constexpr only the chosen branch is instantiated, so seaLevel or leakage need to exist
  // only in the class whose formula uses them.
  if constexpr (k == Kind::Mono)
    return ref::Mono(p, d, oct, f.lacunarity, w, dc);
  else if constexpr (k == Kind::Hetero)
    return ref::Hetero(p, d, oct, f.lacunarity, w, dc, f.seaLevel);
  else if constexpr (k == Kind::Mountain)
    return ref::Mountain(p, d, oct, f.lacunarity, w, dc, f.zeroOffset, f.gain);
  else if constexpr (k == Kind::Multi)
    return ref::Multi(p, d, oct, f.lacunarity, w, dc, f.zeroOffset, f.gain, f.leakage);
  else
    return ref::NewMulti(p, d, oct, f.lacunarity, w, dc, f.zeroOffset, f.gain);
}

// A generator whose value is the sample's point, so that block positions differ.
class PointFunction : public Function {
 public:
  uint32_t UniqueID() override { return 0x7e57003; }
  std::string ClassName() override { return "Point"; }
  // A scalar request sees x alone, so samples that differ only in y or z get the same value.
  void Eval(double &o, FunContext *c) override { o = c->point.x; }
  void Eval(Vec2d &o, FunContext *c) override { o = Vec2d(c->point.x, c->point.y); }
  void Eval(Vec3d &o, FunContext *c) override { o = c->point; }
  void Eval(Vec4d &o, FunContext *c) override { o = Vec4d(c->point.x, c->point.y, c->point.z, 0); }
};

template <class F>
struct PlugOf;
template <>
struct PlugOf<FMonofractal> {
  using type = FMonofractalPlug;
};
template <>
struct PlugOf<FHeterofractal> {
  using type = FHeterofractalPlug;
};
template <>
struct PlugOf<FMountainFrac> {
  using type = FMountainFracPlug;
};
template <>
struct PlugOf<FMultifractal> {
  using type = FMultifractalPlug;
};
template <>
struct PlugOf<FNewMultiFrac> {
  using type = FNewMultiFracPlug;
};

// One stored record of a live parameter.
inline std::string RecordOf(Param *p) {
  // Declared before the stream that wraps it, so that it is destroyed after it.
  std::ostringstream os;
  VaskOutputStream out(os);
  p->Save(out);
  return os.str();
}

using AllFractals = ::testing::Types<FMonofractal, FHeterofractal, FMountainFrac, FMultifractal, FNewMultiFrac>;
using VersionedFractals = ::testing::Types<FMonofractal, FHeterofractal, FMultifractal>;
using FixedOctaveFractals = ::testing::Types<FMonofractal, FHeterofractal, FMountainFrac, FMultifractal>;

// One row of a class's parameter table.
struct ParamRow {
  int index;
  const char *name;
  PTYPE type;
  double value;     // first component of the default
  double min, max;  // NAN: the type's widest range
  // Compared with aux9, aux2 and aux6 of the parameter, in this order.
  int generatorAllowed, expert, editorKind;
};

// The row count must equal numParams, so with distinct indices the table covers the whole object
// and a new parameter fails the check until it has a row. A failed ASSERT leaves only this
// function; the calling test goes on.
inline void CheckParamTable(ParamObj &o, int count, const std::vector<ParamRow> &rows) {
  ASSERT_EQ(o.numParams, count);
  ASSERT_EQ(static_cast<int>(rows.size()), count);
  for (const ParamRow &r : rows) {
    SCOPED_TRACE(r.name);
    Param *p = o.params[r.index];
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, r.name);
    EXPECT_EQ(p->Type(), r.type);
    // Only the first component is compared, also for vector parameters.
    EXPECT_DOUBLE_EQ(p->GetBaseVec4d().x, r.value);
    Vec4d mn, mx;
    p->GetRangeVec4d(mn, mx);
    // Tested first because an unlimited integer has to report exactly INT_MIN and INT_MAX, whereas
    // the other types only need limits beyond 1e300 either way. A NAN in min alone selects these
    // cases.
    if (std::isnan(r.min) && r.type == PTYPE_INT) {
      int a = 0, b = 0;
      p->GetRangeInt(a, b);
      EXPECT_EQ(a, INT_MIN);
      EXPECT_EQ(b, INT_MAX);
    } else if (std::isnan(r.min)) {
      EXPECT_LT(mn.x, -1e300);
      EXPECT_GT(mx.x, 1e300);
    } else {
      EXPECT_EQ(mn.x, r.min);
      EXPECT_EQ(mx.x, r.max);
    }
    EXPECT_EQ(p->aux9, r.generatorAllowed);
    EXPECT_EQ(p->aux2, r.expert);
    EXPECT_EQ(p->aux6, r.editorKind);
  }
}
