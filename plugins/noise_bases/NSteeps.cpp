#include "NSteeps.h"

#include "ParamMaker.h"

NSteeps::NSteeps() {
  name = kClassName;
  halfWidth = 0.01;
  SetParamCount(1);
  MakeParam(*this, 0, 2.0 * halfWidth, "Slope width", Attr().Range(0.0, 1.0));
}

NSteeps::~NSteeps() = default;

void NSteeps::Update(int index, FunContext *ctx) {
  if (index == 0 || index == -1)
    if (Param *p = GetParam(0)) halfWidth = 0.5 * p->GetDouble(ctx);
  ParamObj::Update(index, ctx);
}

int NSteeps::OldVersionParamLoad(int version, VaskInputStream &) {
  // Version 1 stored no parameter; the parameter keeps its default, whose half this is.
  if (version != 1) return 0;
  halfWidth = 0.01;
  return 1;
}

// Version 1 is the only older form; -1 marks a version this class never wrote.
int NSteeps::OldVersionNumParams(int version) { return version == 1 ? 0 : -1; }
