#pragma once
// The factories of the atmosphere plug-in's classes. Identity comes from the
// class itself, so a factory never builds an object to answer a question.
#include "AFog.h"
#include "Plugin.h"

template <class T, OTYPE kType, bool kHidden = false>
class AtmosPlug : public Plugin {
 public:
  uint32_t UniqueID() override { return T::kUniqueID; }
  OTYPE Type() override { return kType; }
  Plugged *Create() override { return new T(); }
  int Hidden() override { return kHidden ? 1 : 0; }
};

class AFogPlug : public AtmosPlug<AFog, OTYPE_ATMOSPHERE> {
 public:
  std::string Description() override { return "Basic Fog"; }
};
