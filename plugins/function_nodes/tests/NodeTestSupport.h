#pragma once
// Shared pieces of the image-node tests: the queued-message reader, a block
// of contexts on a grid of points, and a scope that installs recording services.
#include <string>
#include <utility>
#include <vector>

#include "Core.h"
#include "FunContext.h"
#include "Param.h"
#include "ParamObj.h"
#include "UIServices.h"

// Every message queued in the core, oldest first, as (caption, message); the queue is left empty.
inline std::vector<std::pair<std::string, std::string>> TakeQueuedMessages() {
  std::vector<std::pair<std::string, std::string>> all;
  std::string caption, message;
  while (globalCore->GetQueuedMessage(caption, message)) all.emplace_back(caption, message);
  return all;
}

// nx x ny contexts whose points start at (x0, y0) and step by (dx, dy).
inline std::vector<FunContext> GridContexts(int nx, int ny, double x0, double y0, double dx, double dy) {
  std::vector<FunContext> c(static_cast<size_t>(nx) * ny);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) c[j * nx + i].point = Vec3d(x0 + i * dx, y0 + j * dy, 0);
  return c;
}

inline std::string StringParam(ParamObj *o, int slot) {
  return o->params[slot]->GetString(&globalCore->defaultContext);
}
inline int IntParam(ParamObj *o, int slot) { return o->params[slot]->GetInt(&globalCore->defaultContext); }
