// The stack one link of a graph costs when it is evaluated, for every
// function class of every plug-in: the link-depth limit times the deepest of
// them has to fit the stack a render worker is given (core/README.md).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Core.h"
#include "Electrician.h"
#include "Function.h"
#include "ParamObj.h"

namespace {

// The smallest stack a thread that evaluates graphs may have.
constexpr size_t kWorkerStack = 1u << 20;

uintptr_t deepest = 0;

// The end of every chain: notes how far down the stack evaluation reached.
class Probe : public Function {
 public:
  uint32_t UniqueID() override { return 0x7E0D01; }
  std::string ClassName() override { return "Depth Probe"; }
  void Eval(double &out, FunContext *) override {
    volatile char here = 0;
    uintptr_t a = reinterpret_cast<uintptr_t>(&here);
    if (!deepest || a < deepest) deepest = a;
    out = 0.5 + here;
  }
};

// Stack bytes used below this call while f evaluates one sample and one block.
__attribute__((noinline)) size_t StackUsedBy(Function *f) {
  uintptr_t top = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  deepest = 0;
  FunContext ctx[16];
  for (int i = 0; i < 16; ++i) {
    ctx[i].point = Vec3d(0.1 * i, 0.2, 0.3);
    ctx[i].dP = 0.1;
  }
  double v = 0, block[16];
  f->Eval(v, ctx);
  f->SIMDEval(block, ctx, 4, 4);
  return deepest ? top - deepest : 0;
}

struct Chained {
  std::vector<std::unique_ptr<Plugged>> objects;
  Probe probe;
  bool made = false;
  ~Chained() {
    for (auto &o : objects)
      if (ParamObj *p = dynamic_cast<ParamObj *>(o.get())) p->TellDependsOn(DEPEND_DELETED, nullptr);
    objects.clear();
  }
};

// count objects of one class, each driven through parameter k by the next,
// the last by the probe. Inputs made on demand are made as doubles.
void Chain(Electrician &e, uint32_t id, int k, int count, Chained &c) {
  for (int i = 0; i < count; ++i) c.objects.emplace_back(e.Create(id));
  for (int i = 0; i < count; ++i) {
    Function *f = dynamic_cast<Function *>(c.objects[i].get());
    if (!f) return;
    Param *p = f->GetParam(k);
    if (!p) f->CreateDefaultParameter(k, PTYPE_DOUBLE);
    p = f->GetParam(k);
    Function *next = i + 1 < count ? dynamic_cast<Function *>(c.objects[i + 1].get()) : &c.probe;
    if (!p || !next || !ConnectGenerator(p, next)) return;
  }
  c.made = true;
}

TEST(EvaluationDepth, DeepestLinkTimesTheLimitFitsAWorkerStack) {
  const char *dir = std::getenv("VASK_PLUGIN_DIR");
  Electrician e;
  ASSERT_GE(e.LoadDirectory(dir ? dir : "plugins"), 4) << "the four plug-in modules are needed";
  size_t worst = 0;
  std::string worstName;
  int measured = 0;
  for (int j = 0; j < e.NumPlugins(); ++j) {
    Plugin *plug = e.GetByIndex(j);
    if (!plug || plug->Type() != OTYPE_FUNCTION) continue;
    std::unique_ptr<Plugged> sample(plug->Create());
    ParamObj *o = dynamic_cast<ParamObj *>(sample.get());
    if (!o) continue;
    for (int k = 0; k < o->numParams; ++k) {
      // The difference between two chain lengths leaves the cost of one link.
      const int shortLinks = 1, longLinks = 3;  // short: a node may read an input per octave
      Chained a, b;
      Chain(e, plug->UniqueID(), k, shortLinks, a);
      Chain(e, plug->UniqueID(), k, longLinks, b);
      if (!a.made || !b.made) continue;
      size_t ua = StackUsedBy(static_cast<Function *>(a.objects[0].get()));
      size_t ub = StackUsedBy(static_cast<Function *>(b.objects[0].get()));
      if (!ua || !ub || ub <= ua) continue;  // the probe is not read through this parameter
      ++measured;
      size_t perLink = (ub - ua + (longLinks - shortLinks) - 1) / (longLinks - shortLinks);
      if (perLink > worst) {
        worst = perLink;
        worstName = plug->Description() + " through parameter " + std::to_string(k);
      }
    }
  }
  std::cout << "deepest link: " << worst << " bytes (" << worstName << ") over " << measured
            << " chains; the limit needs " << worst * ParamObj::kMaxLinkDepth / 1024 << " KiB\n";
  EXPECT_GT(measured, 40);  // most classes read their inputs through parameters
  // Half the worker's stack for the links, the rest for the driver and the leaves.
  EXPECT_LE(worst * ParamObj::kMaxLinkDepth, kWorkerStack / 2) << worstName;
}

}  // namespace
