#pragma once
// The one way an object builds a fixed parameter: a new SParam<T> for the
// owner with its initial value as its one key and its type's widest range,
// stored in its slot, then its per-sample flag, its name, an explicit range
// where one is given, its editor kind and its auxiliary flag. Every word not
// given keeps a new parameter's value.
#include "ParamObj.h"
#include "SParam.h"

struct ParamAttributes {
  int perSample = 0;
  int editorKind = Param::kDefaultEditor;
  int auxiliary = 0;
  bool ranged = false;  // lo and hi replace the widest range
  double lo = 0.0;
  double hi = 0.0;

  ParamAttributes &PerSample(int flag = 1) {
    perSample = flag;
    return *this;
  }
  ParamAttributes &Editor(int kind) {
    editorKind = kind;
    return *this;
  }
  ParamAttributes &Auxiliary(int flag = 1) {
    auxiliary = flag;
    return *this;
  }
  ParamAttributes &Range(double l, double h) {
    ranged = true;
    lo = l;
    hi = h;
    return *this;
  }
};

inline ParamAttributes Attr() { return ParamAttributes(); }

// MakeParam with a parameter class of its own, built from (owner, initial):
// MakeParamAs<QuaternionParam>(…).
template <class P, class T>
P *MakeParamAs(ParamObj &owner, int slot, const T &initial, const std::string &name,
               const ParamAttributes &a = ParamAttributes()) {
  P *p = new P(&owner, initial);
  owner.params[slot] = p;
  p->SetPerSampleFlag(a.perSample);
  p->name = name;
  if (a.ranged) p->SetRange(a.lo, a.hi);
  p->SetEditorKind(a.editorKind);
  p->SetAuxiliaryFlag(a.auxiliary);
  return p;
}

template <class T>
SParam<T> *MakeParam(ParamObj &owner, int slot, const T &initial, const std::string &name,
                     const ParamAttributes &a = ParamAttributes()) {
  return MakeParamAs<SParam<T>>(owner, slot, initial, name, a);
}
