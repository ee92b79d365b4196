#pragma once
// A basis of the noise_bases module, made by its id (null without the
// module), for tests that check a node against the real kernels.
#include <cstdint>
#include <cstdlib>
#include <string>
#include "Electrician.h"
#include "Noise.h"

inline Noise *RealBasis(uint32_t id) {
  // Kept loaded for the whole run: the objects made here live in the module.
  static Electrician *reg = [] {
    auto *r = new Electrician;
    const char *dir = std::getenv("VASK_PLUGIN_DIR");
    r->LoadModule(std::string(dir ? dir : ".") + "/noise_bases.so");
    return r;
  }();
  return dynamic_cast<Noise *>(reg->Create(id));
}
