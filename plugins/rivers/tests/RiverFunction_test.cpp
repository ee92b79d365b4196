// The river, terrain and texture functions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Converter.h"
#include "DummyRivers.h"
#include "RiversTestSupport.h"

namespace {

// Checks that the river, terrain and texture functions answer zero for nine value types whatever
// their inputs, and how they deal with the helper in their one slot. The tests walk the indices 0
// to 2, which pick the same class from the identity table and from Make. MakeBare builds a
// function with the core's loading flag raised, EvalAll collects a value of each type and
// ExpectZeros compares them. The tests about making helpers swap in a core of their own, whose
// registry counts creations, since a function looks up its helper through globalCore while it is
// constructed.
struct Identity {
  const char *className;
  uint32_t id;
  const char *slotName;
  int numParams;
};
// The rows stand in the order of Make's switch, so index k has to mean the same class in both; a
// new row needs its case there.
const Identity kIdentities[] = {
    {"PX Rivers", 0x72402, "River Generator", 2},
    {"PX Terrain", 0x72403, "Terrain Generator", 2},
    {"PX Texture", 0x72404, "Land/River Generator", 3},
};

// Any index other than 0 and 1 gives the texture function, so callers keep to 0 to 2.
std::unique_ptr<Function> Make(int i) {
  switch (i) {
    case 0:
      return std::make_unique<FRivers>();
    case 1:
      return std::make_unique<FTerrain>();
    default:
      return std::make_unique<FTexture>();
  }
}

// A function made without a helper, as during a load.
std::unique_ptr<Function> MakeBare(int i) {
  // The flag has to be up while the constructor runs, because that is when the river function asks
  // the registry for a helper. It is lowered to 0 afterwards, not put back to an earlier value.
  globalCore->loading = 1;
  std::unique_ptr<Function> f = Make(i);
  globalCore->loading = 0;
  return f;
}

// Every type's value, each output first filled with something else.
struct Values {
  // No start value equals the expected one, so an Eval that leaves its output alone is caught: i
  // would still be 77.
  int i = 77;
  double d = 7.5;
  Vec2d v2{1, 2};
  Vec3d v3{1, 2, 3};
  Vec4d v4{1, 2, 3, 4};
  Quaternion q{1, 2, 3, 4};
  Color c{0.5, 0.5, 0.5};
  ColorA ca{0.5, 0.5, 0.5, 0.5};
  std::string s = "x";
};

// The context goes to the overloads as it is and may be null, which one test uses.
Values EvalAll(Function &f, FunContext *ctx) {
  Values v;
  f.Eval(v.i, ctx);
  f.Eval(v.d, ctx);
  f.Eval(v.v2, ctx);
  f.Eval(v.v3, ctx);
  f.Eval(v.v4, ctx);
  f.Eval(v.q, ctx);
  f.Eval(v.c, ctx);
  f.Eval(v.ca, ctx);
  f.Eval(v.s, ctx);
  return v;
}

void ExpectZeros(const Values &v) {
  EXPECT_EQ(v.i, 0);
  EXPECT_EQ(v.d, 0.0);
  EXPECT_EQ(v.v2, Vec2d(0, 0));
  EXPECT_EQ(v.v3, Vec3d(0, 0, 0));
  EXPECT_EQ(v.v4, Vec4d(0, 0, 0, 0));
  EXPECT_EQ(v.q, Quaternion(0, 0, 0, 0));
  EXPECT_EQ(v.c, Color(0, 0, 0));
  // The zero of a colour with alpha is opaque black: the three channels are 0 but alpha is 1.
  EXPECT_EQ(v.ca, ColorA(0, 0, 0, 1));
  // The expected text comes from the converter, so the comparison follows its number format
  // instead of fixing one here.
  std::string zero;
  globalConverter.convert(0.0, zero);
  EXPECT_EQ(v.s, zero);
}

TEST(RiverFunction, IdentitySlotAndParameters) {
  RegisterRivers();
  for (int k = 0; k < 3; ++k) {
    const Identity &id = kIdentities[k];
    SCOPED_TRACE(id.className);
    std::unique_ptr<Function> f = MakeBare(k);
    EXPECT_EQ(f->ClassName(), id.className);
    EXPECT_EQ(f->name, id.className);
    EXPECT_EQ(f->UniqueID(), id.id);
    EXPECT_EQ(f->ObjectType(), OTYPE_FUNCTION);
    EXPECT_EQ(f->Category(), "Rivers");
    // Fatal, because the next lines index the slot; the parameter count below is fatal for the
    // same reason.
    ASSERT_EQ(f->numSubPlugs, 1);
    EXPECT_EQ(f->subPlugNames[0], id.slotName);
    EXPECT_EQ(f->GetSubPlug(0), nullptr);
    ASSERT_EQ(f->numParams, id.numParams);
    Param *point = f->params[0], *bicubic = f->params[1];
    EXPECT_EQ(point->name, "Evaluate Point");
    EXPECT_EQ(point->Type(), PTYPE_VEC2D);
    EXPECT_EQ(point->GetBaseVec2d(), Vec2d(0, 0));
    EXPECT_EQ(point->aux6, 9);
    EXPECT_EQ(point->aux9, 1);
    EXPECT_EQ(bicubic->name, "Bicubic Interpolation");
    EXPECT_EQ(bicubic->Type(), PTYPE_INT);
    EXPECT_EQ(bicubic->GetBaseInt(), 0);
    EXPECT_EQ(bicubic->aux6, 3);
    EXPECT_EQ(bicubic->aux9, 0);
    // The texture function alone has a third parameter, and unlike the bicubic switch it starts at
    // 1.
    if (id.numParams == 3) {
      Param *binary = f->params[2];
      EXPECT_EQ(binary->name, "Binary Texture");
      EXPECT_EQ(binary->Type(), PTYPE_INT);
      EXPECT_EQ(binary->GetBaseInt(), 1);
      EXPECT_EQ(binary->aux6, 3);
      EXPECT_EQ(binary->aux9, 0);
    }
    EXPECT_TRUE(f->IsActive());
  }
}

TEST(RiverFunction, EveryTypeIsZeroWhateverTheInputs) {
  RegisterRivers();
  // This helper lives on the stack and is shared by the three turns, so each turn takes it out of
  // the slot again before its function is destroyed.
  ORiversTerrain helper;
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(kIdentities[k].className);
    std::unique_ptr<Function> f = MakeBare(k);
    // A copy, so that the odd point and time do not leak into the core's default context.
    FunContext ctx = *Dc();
    ctx.point = Vec3d(6400000.0, -3.0, 12.0);
    ctx.time = 0.7;
    ExpectZeros(EvalAll(*f, &ctx));
    ExpectZeros(EvalAll(*f, nullptr));
    f->params[0]->Set(Vec2d(0.3, -0.8), Dc());
    f->params[1]->Set(1, Dc());
    // Every parameter is moved off its default, here from 1 to 0, before the second round of
    // checks.
    if (f->numParams > 2) f->params[2]->Set(0, Dc());
    ASSERT_EQ(f->SetSubPlug(0, &helper), 1);
    f->Update(-1, Dc());
    ExpectZeros(EvalAll(*f, &ctx));
    f->SetSubPlug(0, nullptr);
  }
}

TEST(RiverFunction, BlocksAreZeroToo) {
  constexpr int kN = 3;
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(kIdentities[k].className);
    std::unique_ptr<Function> f = MakeBare(k);
    std::vector<FunContext> block(kN * kN, *Dc());
    // The nine points differ: entry 8, for example, lies at (8, 16, -8).
    for (int i = 0; i < kN * kN; ++i) block[i].point = Vec3d(i, 2 * i, -i);
    // Filled with non-zero values, so an element the block call skips shows up by its index.
    std::vector<double> d(kN * kN, 5.0);
    std::vector<ColorA> ca(kN * kN, ColorA(0.5, 0.5, 0.5, 0.5));
    std::vector<std::string> s(kN * kN, "x");
    std::vector<Vec3d> v(kN * kN, Vec3d(1, 1, 1));
    f->SIMDEval(d.data(), block.data(), kN, kN);
    f->SIMDEval(ca.data(), block.data(), kN, kN);
    f->SIMDEval(s.data(), block.data(), kN, kN);
    f->SIMDEval(v.data(), block.data(), kN, kN);
    std::string zero;
    globalConverter.convert(0.0, zero);
    for (int i = 0; i < kN * kN; ++i) {
      EXPECT_EQ(d[i], 0.0);
      EXPECT_EQ(ca[i], ColorA(0, 0, 0, 1));
      EXPECT_EQ(s[i], zero);
      EXPECT_EQ(v[i], Vec3d(0, 0, 0));
    }
  }
}

TEST(RiverFunction, SlotTakesHelpersAndMakesNothing) {
  for (int k = 0; k < 3; ++k) {
    std::unique_ptr<Function> f = MakeBare(k);
    // Slot 0 is the one that exists; the others lie outside, yet must give the same answers.
    for (int slot : {0, 1, -1, 99}) {
      // Two types are in the list beforehand to show that the helper type is put in front of them
      // and that neither is lost.
      TList<OTYPE> types;
      types.Append(OTYPE_NOISE);
      types.Append(OTYPE_FUNCTION);
      f->SubPlugType(slot, types);
      ASSERT_EQ(types.count, 3) << slot;
      EXPECT_EQ(types.Get(0), OTYPE_HELPEROBJECT);
      EXPECT_EQ(types.Get(1), OTYPE_NOISE);
      EXPECT_EQ(types.Get(2), OTYPE_FUNCTION);
      types.DeleteList();
      EXPECT_EQ(f->SubPlugCreate(slot), nullptr) << slot;
    }
  }
}

// A registry that counts what the functions ask it to create.
template <class T>
class CountingPlug : public Plugin {
 public:
  explicit CountingPlug(int *count) : count_(count) {}
  // Answers the helper's id whatever T is, which lets a test hide an unrelated class behind it.
  uint32_t UniqueID() override { return ORiversTerrain::kUniqueID; }
  OTYPE Type() override { return OTYPE_HELPEROBJECT; }
  Plugged *Create() override {
    ++*count_;
    return new T();
  }
  std::string Description() override { return "counted"; }

 private:
  // Belongs to the test and is written on each creation, so it must outlive the registry holding
  // the plug.
  int *count_;
};

// Another module's class that took the helper's id.
class Impostor : public Function {
 public:
  // Static, because the object is destroyed by the function under test and cannot be asked
  // afterwards.
  static int deleted;
  ~Impostor() override { ++deleted; }
  uint32_t UniqueID() override { return ORiversTerrain::kUniqueID; }
  std::string ClassName() override { return "Impostor"; }
};
int Impostor::deleted = 0;

TEST(RiverFunction, RiverFunctionGetsItsHelperOnlyOutsideALoad) {
  int created = 0;
  Core core;
  core.GetElectrician().Register(new CountingPlug<ORiversTerrain>(&created));
  CoreSwap swap(core);
  {
    FRivers rivers;
    EXPECT_EQ(created, 1);
    auto *helper = dynamic_cast<ORiversTerrain *>(rivers.GetSubPlug(0));
    ASSERT_NE(helper, nullptr);
    // The slot is emptied before the delete, so the function's own destructor does not meet a
    // dangling pointer.
    rivers.SetSubPlug(0, nullptr);
    delete helper;
  }
  core.loading = 1;
  {
    FRivers rivers;
    // Still 1 from the block above: during a load the registry is not even asked.
    EXPECT_EQ(created, 1);
    EXPECT_EQ(rivers.GetSubPlug(0), nullptr);
  }
  core.loading = 0;
  {
    FTerrain terrain;
    FTexture texture;
    EXPECT_EQ(created, 1);
    EXPECT_EQ(terrain.GetSubPlug(0), nullptr);
    EXPECT_EQ(texture.GetSubPlug(0), nullptr);
  }
}

TEST(RiverFunction, ObjectOfAnotherKindUnderTheHelpersIdIsFreed) {
  int created = 0;
  Core core;
  core.GetElectrician().Register(new CountingPlug<Impostor>(&created));
  CoreSwap swap(core);
  // The counter outlives a test, so a repeated run has to start it again from 0.
  Impostor::deleted = 0;
  FRivers rivers;
  EXPECT_EQ(created, 1);
  EXPECT_EQ(rivers.GetSubPlug(0), nullptr);
  // The object failed the cast to the helper's type and was deleted once, neither leaked nor left
  // in the slot.
  EXPECT_EQ(Impostor::deleted, 1);
  Core empty;  // no factory for the id: the slot stays empty
  // The swaps nest: this one puts the first test core back, and the outer one then restores the
  // process's core.
  CoreSwap again(empty);
  FRivers alone;
  EXPECT_EQ(alone.GetSubPlug(0), nullptr);
}

TEST(RiverFunction, UpdateChangesNoResult) {
  std::unique_ptr<Function> f = MakeBare(2);
  f->params[2]->Set(0, Dc());
  // The texture function's parameters are 0 to 2, so -1 and 3 cover both sides of the range.
  for (int which : {-1, 0, 1, 2, 3}) {
    f->Update(which, Dc());
    ExpectZeros(EvalAll(*f, Dc()));
  }
  EXPECT_EQ(f->params[2]->GetBaseInt(), 0);
}

}  // namespace
