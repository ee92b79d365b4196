#pragma once
// Root of every object the engine stores, loads and creates by unique id.
#include <cstdint>
#include <string>
#include <tlist>
#include "VaskStream.h"
#include "VaskTypes.h"

class Plugged {
 public:
  Plugged() = default;
  Plugged(const Plugged &) = delete;
  Plugged &operator=(const Plugged &) = delete;

  virtual uint32_t UniqueID() = 0;
  virtual OTYPE ObjectType() = 0;
  virtual std::string ClassName() = 0;
  virtual std::string Name() { return ClassName(); }
  virtual int Execute(int /*command*/, void * /*data*/) { return 0; }
  // Reads the stored object from its version word on; non-zero on success.
  virtual int Load(VaskInputStream &) { return 0; }
  virtual int Save(VaskOutputStream &) { return 0; }
  // After a whole stream was read, with every object it held (stream order).
  virtual int PostLoad(TList<Plugged *> *) { return 1; }
  virtual int AdditionalPostLoad(TList<Plugged *> *) { return 1; }
  virtual void SetLanguage(int) {}
  virtual ~Plugged() = default;
};
