#pragma once
// Builds one fixed parameter of an atmosphere, sky or cloud layer, always in
// the same order: created for the object with its default and its type's
// widest range, stored in its slot, then the per-sample flag, the name, an
// explicit range where one is given, the editor kind and the auxiliary flag.
#include "Core.h"
#include "ParamObj.h"
#include "SParam.h"

namespace atmos {

// Editor kinds the plug-in uses besides the new parameter's 14.
enum EditorKind { kColourEditor = 2, kSwitchEditor = 3, kEnumEditor = 11, kPlainEditor = 14 };

struct ParamAttributes {
  int perSample = 0;
  int editorKind = kPlainEditor;
  int auxiliary = 0;
  bool ranged = false;  // lo and hi replace the widest range
  double lo = 0.0;
  double hi = 0.0;

  ParamAttributes &PerSample() { perSample = 1; return *this; }
  ParamAttributes &Editor(int kind) { editorKind = kind; return *this; }
  ParamAttributes &Auxiliary() { auxiliary = 1; return *this; }
  ParamAttributes &Range(double l, double h) { ranged = true; lo = l; hi = h; return *this; }
};

inline ParamAttributes Attr() { return ParamAttributes(); }

// The parameter array of count empty slots, replacing any before.
inline void StartParams(ParamObj &owner, int count) { owner.SetParamCount(count); }

template <class T>
SParam<T> *MakeParam(ParamObj &owner, int index, const T &initial, const char *name,
                     const ParamAttributes &a = ParamAttributes()) {
  SParam<T> *p = new SParam<T>(&owner, initial);
  owner.params[index] = p;
  p->aux9 = a.perSample;
  p->name = name;
  if (a.ranged) p->SetRange(a.lo, a.hi);
  p->aux6 = a.editorKind;
  p->aux2 = a.auxiliary;
  return p;
}

// The engine's context for reading and setting values outside an evaluation.
inline FunContext *DefaultContext() { return &globalCore->defaultContext; }

// Sets a value outside an evaluation, as a loader does, leaving no changed mark.
template <class T>
void SetQuietly(Param *p, const T &v) {
  p->Set(v, DefaultContext());
  p->aux1 = 0;
}

}  // namespace atmos
