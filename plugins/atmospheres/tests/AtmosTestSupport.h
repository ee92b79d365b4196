#pragma once
// What the atmosphere tests share: a camera with a chosen eye that records
// where its spacing is asked, lights with fixed answers, a colour generator
// that records where it is evaluated, and the parameter-table check.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "Camera.h"
#include "Core.h"
#include "Function.h"
#include "Light.h"
#include "SParam.h"

inline FunContext *Dc() { return &globalCore->defaultContext; }

template <class T>
void SetParam(ParamObj &o, int index, const T &v) {
  o.params[index]->Set(v, Dc());
}
template <class T>
void SetAndUpdate(ParamObj &o, int index, const T &v) {
  SetParam(o, index, v);
  o.Update(index, Dc());
}

// Eye where the test puts it; spacing 0.001 x the distance from the origin.
class TestCamera : public Camera {
 public:
  Vec3d eye{0, 0, 0};
  mutable std::vector<Vec3d> spacingAsked;
  Vec3d EyePosition(FunContext *) const override { return eye; }
  double SampleSpacing(const Vec3d &p) const override {
    spacingAsked.push_back(p);
    return 0.001 * p.Length() + 0.25;
  }
};

// A light of fixed colour and direction; Shadow answers a fixed fraction.
// Every query records the point and the shadow switch it saw.
class TestLight : public Light {
 public:
  TestLight(Color c, Vec3d dir, double blocked = 0.0) : colour(c), direction(dir), shadow(blocked) {}
  uint32_t UniqueID() override { return 0x7E5001; }
  std::string ClassName() override { return "Test Light"; }
  void GetGLPosition(double p[4]) override { p[0] = p[1] = p[2] = p[3] = 0; }
  void GetGLDiffuse(double d[4]) override { d[0] = d[1] = d[2] = d[3] = 1; }
  int Kind() override { return kDistantLight; }
  double Shadow(FunContext *ctx) override {
    shadowPoints.push_back(ctx->point);
    return shadow;
  }

  Color colour;
  Vec3d direction;
  double shadow;
  std::vector<Vec3d> illuminationPoints;
  std::vector<int> illuminationSwitch;
  std::vector<Vec3d> shadowPoints;

 protected:
  Color UnshadowedIllumination(FunContext *ctx, Vec3d &dir) override {
    illuminationPoints.push_back(ctx->point);
    illuminationSwitch.push_back(ctx->shadows);
    dir = direction;
    return colour;
  }
};

// A colour generator: (point.x, point.y, point.z) x scale, and it remembers
// the contexts it saw.
class RecordingColour : public Function {
 public:
  explicit RecordingColour(double s = 1.0) : scale(s) {}
  uint32_t UniqueID() override { return 0x7E5002; }
  std::string ClassName() override { return "Recording Colour"; }
  void Eval(Color &out, FunContext *ctx) override {
    points.push_back(ctx->point);
    spacings.push_back(ctx->dP);
    contexts.push_back(ctx);
    out = Color(ctx->point.x * scale, ctx->point.y * scale, ctx->point.z * scale);
  }
  void Eval(double &out, FunContext *ctx) override {
    points.push_back(ctx->point);
    out = ctx->point.Length() * scale;
  }
  double scale;
  std::vector<Vec3d> points;
  std::vector<double> spacings;
  std::vector<const FunContext *> contexts;
};

// One row of a class's parameter table; the default is checked by the test.
struct ParamRow {
  const char *name;
  PTYPE type;
  int perSample, editorKind, auxiliary;
  bool ranged;  // false: the type's widest range
  double lo, hi;
};

inline void CheckParamTable(ParamObj &o, const std::string &objectName, const std::vector<ParamRow> &rows) {
  EXPECT_EQ(o.name, objectName);
  ASSERT_EQ(o.numParams, static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const ParamRow &r = rows[i];
    SCOPED_TRACE(r.name);
    Param *p = o.params[i];
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, r.name);
    EXPECT_EQ(p->Type(), r.type);
    EXPECT_EQ(p->aux9, r.perSample);
    EXPECT_EQ(p->aux6, r.editorKind);
    EXPECT_EQ(p->aux2, r.auxiliary);
    if (r.type == PTYPE_STRING) continue;
    if (r.type == PTYPE_INT) {
      int a = 0, b = 0;
      p->GetRangeInt(a, b);
      EXPECT_EQ(a, INT_MIN);
      EXPECT_EQ(b, INT_MAX);
      continue;
    }
    Vec4d mn, mx;
    p->GetRangeVec4d(mn, mx);
    if (r.ranged) {
      EXPECT_EQ(mn.x, r.lo);
      EXPECT_EQ(mx.x, r.hi);
    } else {
      EXPECT_EQ(mn.x, -DBL_MAX);
      EXPECT_EQ(mx.x, DBL_MAX);
      if (r.type == PTYPE_COLOR || r.type == PTYPE_COLORA) {
        EXPECT_EQ(mn.z, -DBL_MAX);
        EXPECT_EQ(mx.z, DBL_MAX);
      }
    }
  }
}

// The factory's answers against the object it makes.
template <class Plug>
void CheckFactory(uint32_t id, OTYPE type, const std::string &description, int hidden) {
  Plug f;
  EXPECT_EQ(f.UniqueID(), id);
  EXPECT_EQ(f.Type(), type);
  EXPECT_EQ(f.Description(), description);
  EXPECT_EQ(f.Hidden(), hidden);
  Plugged *made = f.Create();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->UniqueID(), id);
  EXPECT_EQ(made->ObjectType(), type);
  delete made;
  Plugged *second = f.Create();
  EXPECT_NE(second, nullptr);
  delete second;
}

inline void ExpectColour(const Color &c, double r, double g, double b, double tol = 1e-12) {
  EXPECT_NEAR(c.r, r, tol);
  EXPECT_NEAR(c.g, g, tol);
  EXPECT_NEAR(c.b, b, tol);
}
inline void ExpectColour(const ColorA &c, double r, double g, double b, double a, double tol = 1e-12) {
  EXPECT_NEAR(c.r, r, tol);
  EXPECT_NEAR(c.g, g, tol);
  EXPECT_NEAR(c.b, b, tol);
  EXPECT_NEAR(c.a, a, tol);
}
