#pragma once
// The factory of one class: the class's unique id, object type, description
// and hidden flag, and a new object for every Create. Every factory of the
// engine and the plug-in modules is one of these.
#include <cstdint>
#include <string>
#include "Plugin.h"

template <class T>
class PluginFactory : public Plugin {
 public:
  // With the id the class declares, so a factory never builds an object (and
  // with it any shared tables) just to answer a question.
  PluginFactory(OTYPE type, const char *description, bool hidden = false)
      : PluginFactory(T::kUniqueID, type, description, hidden) {}
  // For a class that answers its id only through an object.
  PluginFactory(uint32_t id, OTYPE type, const char *description, bool hidden = false)
      : id_(id), type_(type), description_(description), hidden_(hidden) {}

  uint32_t UniqueID() override { return id_; }
  OTYPE Type() override { return type_; }
  Plugged *Create() override { return new T(); }
  std::string Description() override { return description_; }
  // Hidden: not offered for new objects, still made for stored planets.
  int Hidden() override { return hidden_ ? 1 : 0; }

 private:
  uint32_t id_;
  OTYPE type_;
  const char *description_;
  bool hidden_;
};
