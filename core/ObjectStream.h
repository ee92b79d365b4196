#pragma once
// Stores and loads sets of objects that refer to one another (generators and
// sub-plugs) on one stream.
//
// Layout: u32 magic, u32 count, then per object: u32 unique id, i32 parameter
// version, u32 body length, body. References are indices into the stream.
#include <cstdint>
#include <string>
#include <tlist>
#include <vector>
#include "VaskStream.h"

class Electrician;
class Plugged;
struct FunContext;

class ObjectStream {
 public:
  static constexpr uint32_t kMagic = 0x564B4F42;  // "BOKV"

  // Writes every object the roots reach: the first root, what it reaches, then the next root.
  static bool Save(VaskOutputStream &out, const std::vector<Plugged *> &roots);

  struct Result {
    // Objects in stream order; a slot whose object could not be read is null.
    std::vector<Plugged *> objects;
    std::vector<std::string> problems;
    bool ok = false;  // the stream's frame could be read (objects may still have failed)
  };
  // Reads a stream written by Save, creating objects through the registry,
  // resolving references, then running PostLoad and the Update pass.
  static Result Load(VaskInputStream &in, Electrician &registry, FunContext *ctx);

  // Every object reachable from roots (generators and sub-plugs), depth first from each root in turn.
  static std::vector<Plugged *> Reachable(const std::vector<Plugged *> &roots);
};
