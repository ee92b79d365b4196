#include "NVarValGrad.h"

#include "Core.h"
#include "ParamMaker.h"

NVarValGrad::NVarValGrad() {
  name = kClassName;
  proportion = 0.5;
  SetParamCount(1);
  MakeParam(*this, 0, proportion, "Gradient/Value Proportion [0.0..1.0]");
  if (!gvTablesInited) InitTables();
}

NVarValGrad::~NVarValGrad() = default;

void NVarValGrad::Update(int index, FunContext *ctx) {
  if (Param *p = GetParam(0)) proportion = p->GetDouble(ctx);
  ParamObj::Update(index, ctx);
}

int NVarValGrad::OldVersionParamLoad(int version, VaskInputStream &) {
  // Version 1 stored no parameter: the proportion takes its default.
  if (version != 1) return 0;
  proportion = 0.5;
  if (Param *p = GetParam(0)) {
    p->Set(0.5, globalCore ? &globalCore->defaultContext : nullptr);
    p->ClearChangedMark();
  }
  return 1;
}

// Version 1 is the only older form; -1 marks a version this class never wrote.
int NVarValGrad::OldVersionNumParams(int version) { return version == 1 ? 0 : -1; }
