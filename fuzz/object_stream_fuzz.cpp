// Stored object streams with every plug-in loaded, then each loaded graph
// evaluated once as a planet would be: every function in the main types, one
// sample and a small block.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Color.h"
#include "Core.h"
#include "Function.h"
#include "FuzzSupport.h"
#include "ObjectStream.h"
#include "Vectors.h"

namespace {

constexpr int kSide = 4;

std::vector<FunContext> BlockContexts() {
  std::vector<FunContext> block(kSide * kSide);
  for (int j = 0; j < kSide; ++j)
    for (int i = 0; i < kSide; ++i) {
      FunContext &c = block[j * kSide + i];
      c.point = Vec3d(0.62 + 0.01 * i, -0.35 + 0.01 * j, 0.7);
      c.dP = 0.01;
      c.active = (i + j) % 5 != 4;  // a few inactive samples, as at a block's edge
    }
  return block;
}

template <class T>
void EvalBoth(Function *f, FunContext &single, std::vector<FunContext> &block) {
  single.StartSample();
  T one{};
  f->Eval(one, &single);
  std::vector<T> many(block.size());
  for (FunContext &c : block) c.StartSample();
  f->SIMDEval(many.data(), block.data(), kSide, kSide);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz::InstallQuietUI();
  // Loaders that leave files behind leave them in the scratch directory.
  if (chdir(fuzz::ScratchDir().c_str()) != 0) std::abort();
  globalCore->Initialize(nullptr);
  if (globalCore->GetElectrician().NumPlugins() < 2) std::abort();  // no plug-ins found: VASK_PLUGIN_DIR
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::istringstream bytes(std::string(reinterpret_cast<const char *>(data), size));
  VaskInputStream in(bytes);
  // As a planet load does: a river function then takes its helper from the stream only.
  globalCore->loading = 1;
  ObjectStream::Result r = ObjectStream::Load(in, globalCore->GetElectrician(), &globalCore->defaultContext);
  globalCore->loading = 0;
  FunContext single;
  single.point = Vec3d(0.6, -0.3, 0.74);
  single.dP = 0.001;
  std::vector<FunContext> block = BlockContexts();
  for (Plugged *p : r.objects) {
    Function *f = dynamic_cast<Function *>(p);
    if (!f) continue;
    EvalBoth<int>(f, single, block);
    EvalBoth<double>(f, single, block);
    EvalBoth<Vec3d>(f, single, block);
    EvalBoth<Color>(f, single, block);
  }
  for (Plugged *p : r.objects) delete p;
  fuzz::DrainCoreMessages();
  return 0;
}
