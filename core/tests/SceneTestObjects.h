#pragma once
// Small scene objects for the scene and core tests: nodes that record what
// they were asked, a cloud layer, a helper object, all counting deletions.
#include <string>

#include "Atmosphere.h"
#include "Core.h"
#include "Function.h"
#include "PreviewObject.h"
#include "SParam.h"

struct DeleteCounter {
  static int &Count() {
    static int n = 0;
    return n;
  }
};

// Terrain height a + b * point.x; remembers the context it was given.
class RecordingHeight : public Function {
 public:
  RecordingHeight(double a = 0.0, double b = 0.0) : a_(a), b_(b) {}
  ~RecordingHeight() override { ++DeleteCounter::Count(); }
  uint32_t UniqueID() override { return 0x7E0001; }
  std::string ClassName() override { return "Recording Height"; }
  void Eval(double &out, FunContext *ctx) override {
    ++calls;
    point = ctx->point;
    dP = ctx->dP;
    basisPointSet = ctx->basisPointSet;
    out = a_ + b_ * ctx->point.x;
  }
  int calls = 0;
  Vec3d point;
  double dP = -1;
  int basisPointSet = -1;

 private:
  double a_, b_;
};

// What the ocean-depth node does: asks the core for the terrain under the sample.
class AsksForTerrain : public Function {
 public:
  explicit AsksForTerrain(Core *core) : core_(core) {}
  ~AsksForTerrain() override { ++DeleteCounter::Count(); }
  uint32_t UniqueID() override { return 0x7E0002; }
  std::string ClassName() override { return "Asks For Terrain"; }
  void Eval(double &out, FunContext *ctx) override {
    ++calls;
    out = core_->SeaLevel() - (core_->PlanetHeight(ctx->point, ctx->dP) - core_->PlanetRadius());
  }
  int calls = 0;

 private:
  Core *core_;
};

class TestCloudLayer : public CloudLayer {
 public:
  explicit TestCloudLayer(double h = 1000.0) : h_(h) {}
  ~TestCloudLayer() override { ++DeleteCounter::Count(); }
  uint32_t UniqueID() override { return 0x7E0003; }
  std::string ClassName() override { return "Test Cloud Layer"; }
  double GetHeight() override { return h_; }
  void SetHeight(double h) override { h_ = h; }
  void Shade(FunContext *, ColorA *, double *transmittance) override { *transmittance = 1.0; }

 private:
  double h_;
};

class TestHelperObject : public PreviewObject {
 public:
  ~TestHelperObject() override { ++DeleteCounter::Count(); }
  uint32_t UniqueID() override { return 0x7E0004; }
  OTYPE ObjectType() override { return OTYPE_HELPEROBJECT; }
  std::string ClassName() override { return "Test Helper"; }
};

// A node with one parameter and one sub-plug slot, to build graphs with.
class TestJoin : public Function {
 public:
  TestJoin() {
    SetParamCount(1);
    params[0] = new SParam<double>(this, 0.0);
    params[0]->name = "Input";
    numSubPlugs = 1;
    subPlugs = new ParamObj *[1]();
    subPlugNames = new std::string[1]{"Helper"};
  }
  ~TestJoin() override { ++DeleteCounter::Count(); }
  uint32_t UniqueID() override { return 0x7E0005; }
  std::string ClassName() override { return "Test Join"; }
  void Eval(double &out, FunContext *ctx) override { out = params[0]->GetDouble(ctx); }
};
