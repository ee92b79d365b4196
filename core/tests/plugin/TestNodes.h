/*
 * Supplies small nodes that make the behaviour of the node system visible: sub-plugs and recorded
 * calls, loading an older parameter set, a basis with a cached level, and an input made on demand.
 * A constructor sizes the parameter array before it fills slots with typed defaults, and Eval
 * later reads those slots through the context. The flat noise differs: its Eval gets no context,
 * so a changed level counts only after Update.
 */
#pragma once
// Small classes of the test plug-in, shared with the tests that build them directly.
#include "Function.h"
#include "Noise.h"
#include "SParam.h"

constexpr uint32_t kTestScaleID = 0x7F0001;
constexpr uint32_t kTestVersionedID = 0x7F0002;
constexpr uint32_t kTestHiddenID = 0x7F0003;
constexpr uint32_t kTestFlatNoiseID = 0x7F0004;
constexpr uint32_t kTestPolyID = 0x7F0005;

// value * factor, with a sub-plug noise added at the point when present.
class TScale : public Function {
 public:
  TScale() {
    SetParamCount(4);
    params[0] = new SParam<double>(this, 1.5);
    params[0]->name = "Value";
    params[1] = new SParam<double>(this, 2.0);
    params[1]->name = "Factor";
    params[2] = new SParam<Vec3d>(this, Vec3d(1, 2, 3));
    params[2]->name = "Offset";
    params[3] = new SParam<std::string>(this, std::string("label"));
    params[3]->name = "Label";
    numSubPlugs = 1;
    // The parentheses zero the array, so the slot is null until something is plugged in.
    subPlugs = new ParamObj *[1]();
    subPlugNames = new std::string[1]{"Basis Function"};
    name = ClassName();
  }
  uint32_t UniqueID() override { return kTestScaleID; }
  std::string ClassName() override { return "Test Scale"; }
  // With the defaults this gives 1.5 * 2.0 = 3. The cast is null for an empty slot or a sub-plug
  // that is no Noise, and then ctx->point is not read.
  void Eval(double &out, FunContext *ctx) override {
    out = params[0]->GetDouble(ctx) * params[1]->GetDouble(ctx);
    if (Noise *n = dynamic_cast<Noise *>(GetSubPlug(0))) out += n->Eval(ctx->point);
  }
  void Update(int index, FunContext *ctx) override {
    updates.push_back(index);
    Function::Update(index, ctx);
  }
  int PostLoad(TList<Plugged *> *list) override {
    postLoads++;
    return Function::PostLoad(list);
  }
  std::vector<int> updates;
  int postLoads = 0;
};

// Version 2 of its parameter set; version 1 stored only "Gain".
class TVersioned : public Function {
 public:
  TVersioned() {
    SetParamCount(2);
    params[0] = new SParam<double>(this, 1.0);
    params[0]->name = "Gain";
    params[1] = new SParam<int>(this, 7);
    params[1]->name = "Mode";
    name = ClassName();
  }
  uint32_t UniqueID() override { return kTestVersionedID; }
  std::string ClassName() override { return "Test Versioned"; }
  // Reads a field rather than a constant, so a test can make the node report another version.
  int ParamVersion() override { return version; }
  int OldVersionNumParams(int v) override { return v == 1 ? 1 : 2; }
  // Loads the one stored parameter of version 1 and leaves "Mode" at its default of 7. Other
  // versions return 0 without reading from the stream.
  int OldVersionParamLoad(int v, VaskInputStream &in) override {
    if (v != 1) return 0;
    return params[0]->Load(in);
  }
  void Eval(double &out, FunContext *ctx) override { out = params[0]->GetDouble(ctx) + params[1]->GetInt(ctx); }
  int version = 2;
};

class THidden : public Function {
 public:
  THidden() { name = ClassName(); }
  uint32_t UniqueID() override { return kTestHiddenID; }
  std::string ClassName() override { return "Test Hidden"; }
};

// A basis whose value is its level plus x.
class TFlatNoise : public Noise {
 public:
  TFlatNoise() {
    SetParamCount(1);
    params[0] = new SParam<double>(this, 0.25);
    params[0]->name = "Level";
    name = ClassName();
  }
  uint32_t UniqueID() override { return kTestFlatNoiseID; }
  std::string ClassName() override { return "Test Flat Noise"; }
  // Caches the parameter for the Eval overloads, whatever index is given.
  void Update(int i, FunContext *ctx) override {
    level = params[0]->GetDouble(ctx);
    ParamObj::Update(i, ctx);
  }
  double Eval(double x) override { return level + x; }
  double Eval(const Vec2d &p) override { return level + p.x; }
  double Eval(const Vec3d &p) override { return level + p.x; }
  double Eval(const Vec4d &p) override { return level + p.x; }
  void VEval(double x, double &o) override { o = Eval(x); }
  void VEval(const Vec2d &p, Vec2d &o) override { o = Vec2d(Eval(p), Eval(p)); }
  void VEval(const Vec3d &p, Vec3d &o) override { o = Vec3d(Eval(p), Eval(p), Eval(p)); }
  void VEval(const Vec4d &p, Vec4d &o) override { o = Vec4d(Eval(p), Eval(p), Eval(p), Eval(p)); }
  // Matches the parameter's default, so Eval is right even before the first Update.
  double level = 0.25;
};

// Inputs made on demand in the type asked for (like the arithmetic nodes).
class TPoly : public Function {
 public:
  TPoly() {
    SetParamCount(1);
    name = ClassName();
  }
  uint32_t UniqueID() override { return kTestPolyID; }
  std::string ClassName() override { return "Test Poly"; }
  // The first request fixes the type; later ones find the slot filled and change nothing. Until
  // then Eval yields 0.
  void CreateDefaultParameter(int index, PTYPE type) override {
    if (index == 0 && !params[0]) params[0] = NewDefaultParameter(this, type, 1, "Input");
  }
  void Eval(double &out, FunContext *ctx) override { out = params[0] ? params[0]->GetDouble(ctx) : 0.0; }
};
