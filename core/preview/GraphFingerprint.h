#pragma once
// A fingerprint of what a parameter's values can depend on: its stored
// record (keys, range) and, through its generator, every node of the graph
// that drives it (each node's class, parameters, curves and sub-plugs). Two
// fingerprints differ when a value anywhere in the graph, or its shape, has
// changed, so the preview can tell which of its textures and meshes a state
// blend or an edit has made stale without being told.
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <unordered_map>

#include "VaskStream.h"

class Param;
class ParamObj;

class GraphFingerprint {
 public:
  GraphFingerprint();
  // Adds a parameter (null counts too) and its graph.
  GraphFingerprint &Add(Param *p);
  // Adds an object: its class, parameters, curves and sub-plugs.
  GraphFingerprint &Add(ParamObj *o);
  uint64_t Value() const { return hash_.value; }

 private:
  // Hashes what is written through it (FNV-1a): nothing is kept.
  struct Hasher : std::streambuf {
    uint64_t value = 1469598103934665603ull;
    void Mix(const void *data, size_t n);
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *s, std::streamsize n) override;
  };
  Hasher hash_;
  std::ostream raw_;
  VaskOutputStream out_;
  // A node reached twice is hashed once, then by the order it was first met.
  std::unordered_map<const ParamObj *, int32_t> seen_;
};
