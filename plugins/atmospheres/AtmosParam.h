#pragma once
// What the atmospheres, skies and cloud layers share about their parameters;
// each fixed parameter is made with MakeParam (ParamMaker.h).
#include "Core.h"
#include "ParamMaker.h"

namespace atmos {

// The parameter array of count empty slots, replacing any before.
inline void StartParams(ParamObj &owner, int count) { owner.SetParamCount(count); }

// The engine's context for reading and setting values outside an evaluation.
inline FunContext *DefaultContext() { return &globalCore->defaultContext; }

// Sets a value outside an evaluation, as a loader does, leaving no changed mark.
template <class T>
void SetQuietly(Param *p, const T &v) {
  p->Set(v, DefaultContext());
  p->ClearChangedMark();
}

}  // namespace atmos
