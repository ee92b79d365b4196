#pragma once
// Objects of the render tests: a terrain with one Gaussian bump, a colour
// node, a light of a fixed direction, a backdrop, an atmosphere and a
// satellite that record what they are given. Their state lives in stored
// parameters, so the workers' copies (made through the planet file) are the
// same objects; the records of every copy go into one shared log.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Atmosphere.h"
#include "Camera.h"
#include "Core.h"
#include "Function.h"
#include "Light.h"
#include "Planet.h"
#include "Plugin.h"
#include "SParam.h"
#include "Satellite.h"

struct RenderLog {
  struct FogCall {
    Vec3d point, dir;
    Camera *camera;
    TList<Light *> *lights;
    int shadows;
    Vec3d normal;
    int lightCount;
    Light *firstLight;
  };
  std::mutex m;
  std::vector<FogCall> fog;
  std::vector<Vec3d> backdropDirs;
  // Terrain evaluations by evaluating object and thread.
  std::map<const void *, std::set<std::thread::id>> terrainBy;
  std::atomic<uint64_t> terrainSamples{0};
  // The contexts a probe was handed, with their lights and cameras.
  std::set<const void *> probeContexts, probeLights, probeCameras;
  // Where a colour node was evaluated, with the context's sample spacing.
  std::vector<std::pair<Vec3d, double>> colourSamples;
  void Clear() {
    std::lock_guard<std::mutex> lock(m);
    fog.clear();
    backdropDirs.clear();
    terrainBy.clear();
    terrainSamples = 0;
    probeContexts.clear();
    probeLights.clear();
    probeCameras.clear();
    colourSamples.clear();
  }
  static RenderLog &Get() {
    static RenderLog log;
    return log;
  }
};

template <class T>
inline SParam<T> *AddParam(ParamObj *o, int i, const T &v, const char *name) {
  auto *p = new SParam<T>(o, v);
  p->name = name;
  o->params[i] = p;
  return p;
}

// Terrain height h * exp(-(a / w)^2), a the angle between the point and the
// bump's centre direction. Blockwise 0 leaves block evaluation to the base
// (sample by sample); Throw 1 throws from every evaluation.
class TBumpTerrain : public Function {
 public:
  enum { kHeight, kWidth, kCentre, kBlockwise, kThrow, kAskDefault, kCount };
  static constexpr uint32_t kID = 0x7E2001;
  TBumpTerrain() {
    SetParamCount(kCount);
    AddParam<double>(this, kHeight, 0.0, "Height");
    AddParam<double>(this, kWidth, 0.3, "Width");
    AddParam<Vec3d>(this, kCentre, Vec3d(1, 0, 0), "Centre");
    AddParam<int>(this, kBlockwise, 1, "Blockwise");
    AddParam<int>(this, kThrow, 0, "Throw");
    AddParam<int>(this, kAskDefault, 0, "Ask Default");
  }
  uint32_t UniqueID() override { return kID; }
  std::string ClassName() override { return "Test Bump Terrain"; }
  static double Height(double h, double w, const Vec3d &centre, const Vec3d &p) {
    const double c = std::clamp(p.Normalized().Dot(centre.Normalized()), -1.0, 1.0);
    const double a = std::acos(c) / w;
    return h * std::exp(-a * a);
  }
  void Eval(double &out, FunContext *ctx) override {
    Record(1);
    out = Height(BumpHeight(ctx), params[kWidth]->GetDouble(ctx), params[kCentre]->GetVec3d(ctx), ctx->point);
  }
  // |d/da h exp(-(a/w)^2)| is at most |h| sqrt(2) e^(-1/2) / w (at a = w /
  // sqrt(2)), and the angle a moves by at most |dp| / |p| for a point p.
  void Bound(const BoundRegion &region, int components, ValueBound &out) override {
    out = ValueBound::Unknown();
    for (int k : {kHeight, kWidth, kCentre})
      if (components != 1 || params[k]->GetFunction()) return;
    FunContext *ctx = region.ctx;
    const double h = BumpHeight(ctx), w = params[kWidth]->GetDouble(ctx);
    const double nearest = ctx->point.Length() - region.radius;
    if (!(w > 0.0) || !(nearest > 0.0)) return;
    const double rate = std::fabs(h) * std::sqrt(2.0) * std::exp(-0.5) / (w * nearest);
    out = ValueBound::Scalar(Height(h, w, params[kCentre]->GetVec3d(ctx), ctx->point),
                             {std::fmin(0.0, h), std::fmax(0.0, h), rate, 0.0});
  }
  void SIMDEval(double *out, FunContext *ctx, int nx, int ny) override {
    if (!params[kBlockwise]->GetInt(ctx)) {
      Function::SIMDEval(out, ctx, nx, ny);
      return;
    }
    const double h = BumpHeight(ctx), w = params[kWidth]->GetDouble(ctx);
    const Vec3d c = params[kCentre]->GetVec3d(ctx);
    int active = 0;
    for (int i = 0; i < nx * ny; ++i) {
      if (!ctx[i].active) {
        out[i] = -12345.0;  // whatever an inactive sample holds must not matter
        continue;
      }
      ++active;
      out[i] = Height(h, w, c, ctx[i].point);
    }
    Record(active);
  }

 private:
  // Ask Default 1: read through the shared default context, as some nodes do.
  double BumpHeight(FunContext *ctx) {
    return params[kHeight]->GetDouble(params[kAskDefault]->GetInt(ctx) ? &globalCore->defaultContext : ctx);
  }
  void Record(int n) {
    if (params[kThrow]->GetInt(nullptr)) throw std::runtime_error("terrain failed");
    RenderLog &log = RenderLog::Get();
    log.terrainSamples += static_cast<uint64_t>(n);
    std::lock_guard<std::mutex> lock(log.m);
    log.terrainBy[this].insert(std::this_thread::get_id());
  }
};

// Answers Value and records the context it is given.
class TContextProbe : public Function {
 public:
  static constexpr uint32_t kID = 0x7E2007;
  TContextProbe() {
    SetParamCount(1);
    AddParam<double>(this, 0, 0.0, "Value");
  }
  uint32_t UniqueID() override { return kID; }
  std::string ClassName() override { return "Test Context Probe"; }
  void Eval(double &out, FunContext *ctx) override {
    RenderLog &log = RenderLog::Get();
    {
      std::lock_guard<std::mutex> lock(log.m);
      log.probeContexts.insert(ctx);
      log.probeLights.insert(ctx->lights);
      log.probeCameras.insert(ctx->camera);
    }
    out = params[0]->GetDouble(nullptr);
  }
};

// A colour from its parameter (which may be NaN).
class TColourNode : public Function {
 public:
  static constexpr uint32_t kID = 0x7E2002;
  TColourNode() {
    SetParamCount(1);
    AddParam<Color>(this, 0, Color(0.5, 0.5, 0.5), "Colour");
  }
  uint32_t UniqueID() override { return kID; }
  std::string ClassName() override { return "Test Colour"; }
  void Eval(double &out, FunContext *ctx) override { out = params[0]->GetColor(ctx).r; }
  void Eval(Color &out, FunContext *ctx) override {
    RenderLog &log = RenderLog::Get();
    {
      std::lock_guard<std::mutex> lock(log.m);
      log.colourSamples.emplace_back(ctx->point, ctx->dP);
    }
    out = params[0]->GetColor(ctx);
  }
};

// A distant light travelling along Direction with Color.
class TDirLight : public Light {
 public:
  static constexpr uint32_t kID = 0x7E2003;
  TDirLight() {
    SetParamCount(2);
    AddParam<Vec3d>(this, 0, Vec3d(0, 0, -1), "Direction");
    AddParam<Color>(this, 1, Color(1, 1, 1), "Color");
  }
  uint32_t UniqueID() override { return kID; }
  std::string ClassName() override { return "Test Light"; }
  void GetGLPosition(double p[4]) override {
    Vec3d d = params[0]->GetVec3d(nullptr).Normalized();
    p[0] = -d.x, p[1] = -d.y, p[2] = -d.z, p[3] = 0;
  }
  void GetGLDiffuse(double c[4]) override {
    Color k = params[1]->GetColor(nullptr);
    c[0] = k.r, c[1] = k.g, c[2] = k.b, c[3] = 1;
  }
  int Kind() override { return kDistantLight; }

 protected:
  Color UnshadowedIllumination(FunContext *ctx, Vec3d &dir) override {
    dir = params[0]->GetVec3d(ctx).Normalized();
    return params[1]->GetColor(ctx);
  }
};

class TRecordingBackdrop : public Backdrop {
 public:
  static constexpr uint32_t kID = 0x7E2004;
  TRecordingBackdrop() {
    SetParamCount(1);
    AddParam<Color>(this, 0, Color(0.0, 0.0, 1.0), "Colour");
  }
  uint32_t UniqueID() override { return kID; }
  std::string ClassName() override { return "Test Backdrop"; }
  Color Shade(FunContext *ctx) override {
    RenderLog &log = RenderLog::Get();
    {
      std::lock_guard<std::mutex> lock(log.m);
      log.backdropDirs.push_back(ctx->dir);
    }
    return params[0]->GetColor(ctx);
  }
};

// Records every fog call; adds Tint to the colour.
class TRecordingAtmosphere : public Atmosphere {
 public:
  static constexpr uint32_t kID = 0x7E2005;
  TRecordingAtmosphere() {
    SetParamCount(1);
    AddParam<Color>(this, 0, Color(0, 0, 0), "Tint");
  }
  uint32_t UniqueID() override { return kID; }
  std::string ClassName() override { return "Test Atmosphere"; }
  void Fog(FunContext *ctx, ColorA &c) override {
    RenderLog &log = RenderLog::Get();
    {
      std::lock_guard<std::mutex> lock(log.m);
      const int n = ctx->lights ? ctx->lights->Count() : 0;
      log.fog.push_back({ctx->point, ctx->dir, ctx->camera, ctx->lights, ctx->shadows, ctx->normal, n,
                         n ? ctx->lights->Get(0) : nullptr});
    }
    const Color t = params[0]->GetColor(ctx);
    c.r += t.r, c.g += t.g, c.b += t.b;
    ctx->point = Vec3d(1, 2, 3);  // atmospheres move the point
  }
  void GLSetup(FunContext *) override {}
};

class TSatellite : public Satellite {
 public:
  static constexpr uint32_t kID = 0x7E2006;
  TSatellite() {
    SetParamCount(3);
    AddParam<Vec3d>(this, 0, Vec3d(0, 0, 0), "Centre");
    AddParam<double>(this, 1, 0.0, "Radius");
    AddParam<Color>(this, 2, Color(1, 0, 0), "Colour");
  }
  uint32_t UniqueID() override { return kID; }
  std::string ClassName() override { return "Test Satellite"; }
  Vec3d Centre() override { return params[0]->GetVec3d(nullptr); }
  double Radius() override { return params[1]->GetDouble(nullptr); }
  Color GetColor(FunContext *ctx) override { return params[2]->GetColor(ctx); }
};

// A cloud layer of a fixed transmittance at a height.
class TCloud : public CloudLayer {
 public:
  static constexpr uint32_t kID = 0x7E2008;
  TCloud() {
    SetParamCount(2);
    AddParam<double>(this, 0, 500.0, "Height");
    AddParam<double>(this, 1, 1.0, "Transmittance");
  }
  uint32_t UniqueID() override { return kID; }
  std::string ClassName() override { return "Test Cloud"; }
  double GetHeight() override { return params[0]->GetDouble(nullptr); }
  void SetHeight(double h) override { params[0]->Set(h, nullptr); }
  void Shade(FunContext *ctx, ColorA *, double *t) override { *t = params[1]->GetDouble(ctx); }
};

template <class T, OTYPE TYPE>
class RenderTestPlug : public Plugin {
 public:
  uint32_t UniqueID() override { return T::kID; }
  OTYPE Type() override { return TYPE; }
  Plugged *Create() override { return new T(); }
  std::string Description() override { return T().ClassName(); }
};

inline void RegisterRenderTestClasses(Electrician &e) {
  e.Register(new RenderTestPlug<TBumpTerrain, OTYPE_FUNCTION>);
  e.Register(new RenderTestPlug<TColourNode, OTYPE_FUNCTION>);
  e.Register(new RenderTestPlug<TDirLight, OTYPE_LIGHT>);
  e.Register(new RenderTestPlug<TRecordingBackdrop, OTYPE_BACKDROP>);
  e.Register(new RenderTestPlug<TRecordingAtmosphere, OTYPE_ATMOSPHERE>);
  e.Register(new RenderTestPlug<TSatellite, OTYPE_SATELLITE>);
  e.Register(new RenderTestPlug<TContextProbe, OTYPE_FUNCTION>);
  e.Register(new RenderTestPlug<TCloud, OTYPE_CLOUDLAYER>);
}

// Takes an object out of its roles and deletes it.
inline void DropFromScene(Scene &s, ParamObj *o) {
  s.lights.Remove(static_cast<Light *>(dynamic_cast<Light *>(o)));
  if (auto *sat = dynamic_cast<Satellite *>(o)) s.satellites.Remove(sat);
  s.sceneObjects.Remove(o);
  delete o;
}
