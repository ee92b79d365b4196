#pragma once
// Makes a node's fixed parameter in the order every node constructor uses:
// created for the node with its initial value, stored in its slot, its
// per-sample flag set, then named. Interface words and ranges follow at the
// call site.
#include <string>
#include "ParamObj.h"
#include "SParam.h"

class ParamMaker {
 public:
  template <class T>
  static SParam<T> *Make(ParamObj *owner, int slot, const T &initial, int perSampleFlag, const char *name) {
    SParam<T> *p = new SParam<T>(owner, initial);
    owner->params[slot] = p;
    p->aux9 = perSampleFlag;
    p->name = name;
    return p;
  }
};
