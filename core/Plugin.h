#pragma once
// The factory of one plug-in class; plug-ins export NumPlugs and Plugin(int).
#include <cstdint>
#include <string>
#include "VaskTypes.h"

class Plugged;

class Plugin {
 public:
  virtual uint32_t UniqueID() = 0;
  virtual OTYPE Type() = 0;
  virtual Plugged *Create() = 0;
  virtual std::string Description() = 0;
  virtual int Hidden() { return 0; }
  // Last, so the five operations above keep their slots; lets the registry free factories.
  virtual ~Plugin() = default;
};

#define VASK_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
typedef int (*NumPlugsFn)();
typedef Plugin *(*PluginFn)(int);
