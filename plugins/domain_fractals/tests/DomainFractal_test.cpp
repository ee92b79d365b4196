// Behaviour the five domain-selectable fractals share: the frame, domain
// changes, loading, point and block evaluation rules.
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <vector>
#include "FractalTestSupport.h"

// Each test gets a new fractal with an empty basis slot. Plug is a step of its own, so a test can
// look at the unplugged object first; a test that expects noise values must call it before
// evaluating.
template <class F>
class DomainFractal : public ::testing::Test {
 protected:
  F f;
  TestNoise noise;
  void Plug() { f.SetSubPlug(0, &noise); }
};
TYPED_TEST_SUITE(DomainFractal, AllFractals);

TYPED_TEST(DomainFractal, NewObjectHasDomainThreeAndAnEmptyBasisSlot) {
  TypeParam &f = this->f;
  EXPECT_EQ(f.name, f.ClassName());
  EXPECT_EQ(f.ObjectType(), OTYPE_FUNCTION);
  EXPECT_EQ(f.Category(), "Fractals");
  EXPECT_EQ(f.IsValidGenerator(), 1);
  EXPECT_EQ(f.domain, 3);
  EXPECT_EQ(f.fixedOctaves, 0);
  EXPECT_TRUE(f.kernel == TypeParam::KernelFor(3));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.params[i]->Type(), PTYPE_VEC3D);
  ASSERT_EQ(f.numSubPlugs, 1);
  EXPECT_EQ(f.subPlugs[0], nullptr);
  EXPECT_EQ(f.subPlugNames[0], "Basis Function");
  TList<OTYPE> types;
  // Slot 0 is the one that exists, yet an index of 5 is still answered with the noise type.
  f.SubPlugType(5, types);
  ASSERT_EQ(types.Count(), 1);
  EXPECT_EQ(types.Get(0), OTYPE_NOISE);
}

TYPED_TEST(DomainFractal, WeightsFollowRoughnessAndLacunarity) {
  TypeParam &f = this->f;
  std::vector<double> w = ref::Weights(std::exp(1.0) - 0.5, f.roughness);
  for (int i = 0; i < 64; ++i) EXPECT_DOUBLE_EQ(f.expArray[i], w[i]) << i;
  EXPECT_DOUBLE_EQ(f.logLacunarity, std::log(std::exp(1.0) - 0.5));

  // At roughness 1 no octave is damped, so all 64 weights are 1.
  SetAndUpdate(f, domainfrac::kRoughness, 1.0);
  for (int i = 0; i < 64; ++i) EXPECT_DOUBLE_EQ(f.expArray[i], 1.0);
  // At roughness 0 octave i weighs lacunarity to the power -4i, the steepest fall checked here.
  SetAndUpdate(f, domainfrac::kRoughness, 0.0);
  for (int i = 1; i < 64; ++i) EXPECT_DOUBLE_EQ(f.expArray[i], std::pow(f.lacunarity, -4.0 * i));
  // A new lacunarity must refill the table too. Roughness is still 0, so weight 3 becomes 2 to the
  // power -12, which is 1/4096.
  SetAndUpdate(f, TypeParam::kLacunarity, 2.0);
  EXPECT_DOUBLE_EQ(f.lacunarity, 2.0);
  EXPECT_DOUBLE_EQ(f.expArray[3], std::pow(2.0, -12.0));
}

// Set alone stores a value without telling the fractal. Update(-1) then takes in the roughness,
// but a domain or fixed count that is waiting in its parameter stays there until an update names
// that index.
TYPED_TEST(DomainFractal, UpdateForAllRefreshesOnlyTheWeights) {
  TypeParam &f = this->f;
  f.params[domainfrac::kRoughness]->Set(1.0, Dc());
  f.params[TypeParam::kDomain]->Set(1, Dc());
  // FNewMultiFrac has kFixed = -1, which would index in front of the parameter array.
  if (TypeParam::kFixed >= 0) f.params[TypeParam::kFixed]->Set(1, Dc());
  // The generation goes up by one when a domain change replaces parameters, so an unchanged number
  // shows that no parameter was exchanged.
  int generation = f.ParameterSetGeneration();
  f.Update(-1, Dc());
  EXPECT_DOUBLE_EQ(f.expArray[5], 1.0);
  EXPECT_EQ(f.domain, 3);
  EXPECT_TRUE(f.kernel == TypeParam::KernelFor(3));
  EXPECT_EQ(f.fixedOctaves, 0);
  EXPECT_EQ(f.ParameterSetGeneration(), generation);
}

// A domain change replaces the four domain-typed parameters by new ones of another type. Values,
// generators, names and ranges have to be carried across, and each real change must raise the
// generation by one.
TYPED_TEST(DomainFractal, DomainThreeToOneToThreeKeepsFirstComponentsAndGenerators) {
  TypeParam &f = this->f;
  CountingFunction driver;
  f.params[domainfrac::kLargest]->Set(Vec3d(1000, 2000, 3000), Dc());
  f.params[domainfrac::kPosition]->SetFunction(&driver);
  int generation = f.ParameterSetGeneration();
  // Kept for comparing addresses later. The domain change deletes this parameter, so the pointer
  // must not be followed after that.
  Param *oldPosition = f.params[domainfrac::kPosition];

  SetAndUpdate(f, TypeParam::kDomain, 1);
  EXPECT_EQ(f.domain, 1);
  EXPECT_TRUE(f.kernel == TypeParam::KernelFor(1));
  EXPECT_EQ(f.ParameterSetGeneration(), generation + 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.params[i]->Type(), PTYPE_DOUBLE);
  // Going from three components to one keeps x: (1000, 2000, 3000) becomes 1000.
  EXPECT_EQ(f.params[domainfrac::kLargest]->GetBaseDouble(), 1000.0);
  EXPECT_EQ(f.params[domainfrac::kPosition]->generator, &driver);
  EXPECT_EQ(f.params[domainfrac::kOffset]->generator, nullptr);
  // The driver no longer knows the deleted parameter.
  ASSERT_EQ(driver.DrivenParams().size(), 1u);
  EXPECT_EQ(driver.DrivenParams()[0], f.params[domainfrac::kPosition]);
  EXPECT_NE(driver.DrivenParams()[0], oldPosition);

  // Going back spreads the one value over all components, giving (1000, 1000, 1000). The 2000 and
  // 3000 were dropped on the way down and do not return.
  SetAndUpdate(f, TypeParam::kDomain, 3);
  EXPECT_EQ(f.ParameterSetGeneration(), generation + 2);
  Vec3d l = f.params[domainfrac::kLargest]->GetBaseVec3d();
  EXPECT_EQ(l.x, 1000.0);
  EXPECT_EQ(l.y, 1000.0);
  EXPECT_EQ(l.z, 1000.0);
  EXPECT_EQ(f.params[domainfrac::kPosition]->generator, &driver);
  // The range belongs to the parameter object, so a rebuilt one has to be given its limits again.
  for (int i : {domainfrac::kLargest, domainfrac::kSmallest}) {
    double mn, mx;
    f.params[i]->GetRangeDouble(mn, mx);
    EXPECT_EQ(mn, 0.0);
    EXPECT_EQ(mx, 1e50);
  }
  EXPECT_EQ(f.params[domainfrac::kPosition]->aux2, 1);
  EXPECT_EQ(f.params[domainfrac::kPosition]->name, "Position");
  EXPECT_EQ(f.params[domainfrac::kOffset]->name, "Offset");
}

// Setting the domain it already has must keep the parameter objects, so that pointers and
// generator links to them stay good.
TYPED_TEST(DomainFractal, SameDomainRebuildsNothing) {
  TypeParam &f = this->f;
  Param *before = f.params[domainfrac::kPosition];
  int generation = f.ParameterSetGeneration();
  SetAndUpdate(f, TypeParam::kDomain, 3);
  EXPECT_EQ(f.params[domainfrac::kPosition], before);
  EXPECT_EQ(f.ParameterSetGeneration(), generation);
}

// The clamped number is written back into the parameter as well, so 7 reads as 4 afterwards and -3
// as 1. Without that the parameter and the domain in use would disagree.
TYPED_TEST(DomainFractal, DomainOutsideOneToFourIsClampedOnSet) {
  TypeParam &f = this->f;
  SetAndUpdate(f, TypeParam::kDomain, 7);
  EXPECT_EQ(f.domain, 4);
  EXPECT_EQ(f.params[TypeParam::kDomain]->GetBaseInt(), 4);
  EXPECT_EQ(f.params[0]->Type(), PTYPE_VEC4D);
  SetAndUpdate(f, TypeParam::kDomain, -3);
  EXPECT_EQ(f.domain, 1);
  EXPECT_EQ(f.params[TypeParam::kDomain]->GetBaseInt(), 1);
}

TYPED_TEST(DomainFractal, CreateDefaultParameterFillsOnlyEmptyDomainSlots) {
  TypeParam &f = this->f;
  Param *scale = f.params[domainfrac::kScale];
  // Both slots are occupied, so the asked type is ignored and the old objects stay, although
  // neither holds a two-component vector.
  f.CreateDefaultParameter(domainfrac::kScale, PTYPE_VEC2D);
  EXPECT_EQ(f.params[domainfrac::kScale], scale);
  Param *occupied = f.params[domainfrac::kOffset];
  f.CreateDefaultParameter(domainfrac::kOffset, PTYPE_VEC2D);
  EXPECT_EQ(f.params[domainfrac::kOffset], occupied);

  delete f.params[domainfrac::kSmallest];
  // The slot must be cleared after the delete, because a pointer that is not null counts as
  // occupied.
  f.params[domainfrac::kSmallest] = nullptr;
  f.CreateDefaultParameter(domainfrac::kSmallest, PTYPE_VEC2D);
  ASSERT_NE(f.params[domainfrac::kSmallest], nullptr);
  // The new parameter takes the type that was asked for, not the three-component type of the
  // current domain, and gets the name and range of its slot.
  EXPECT_EQ(f.params[domainfrac::kSmallest]->Type(), PTYPE_VEC2D);
  EXPECT_EQ(f.params[domainfrac::kSmallest]->name, "Smallest Feature");
  double mn, mx;
  f.params[domainfrac::kSmallest]->GetRangeDouble(mn, mx);
  EXPECT_EQ(mx, 1e50);
}

// Both calls leave the first d components alone. DomainCorrect sets the others to 1 and DomainTrim
// sets them to 0: for d = 2, (5, 6, 7, 8) becomes (5, 6, 1, 1) and (5, 6, 0, 0). A d of 9 behaves
// like 4 and changes nothing.
TYPED_TEST(DomainFractal, DomainCorrectAndTrimTouchOnlyComponentsFromTheDomainOn) {
  TypeParam &f = this->f;
  struct Case {
    int d;
    Vec4d corrected, trimmed;
  };
  const Case cases[] = {{1, {5, 1, 1, 1}, {5, 0, 0, 0}},
                        {2, {5, 6, 1, 1}, {5, 6, 0, 0}},
                        {3, {5, 6, 7, 1}, {5, 6, 7, 0}},
                        {4, {5, 6, 7, 8}, {5, 6, 7, 8}},
                        {9, {5, 6, 7, 8}, {5, 6, 7, 8}}};
  for (const Case &c : cases) {
    Vec4d a(5, 6, 7, 8), b(5, 6, 7, 8);
    f.DomainCorrect(a, c.d);
    f.DomainTrim(b, c.d);
    EXPECT_TRUE(a.x == c.corrected.x && a.y == c.corrected.y && a.z == c.corrected.z && a.w == c.corrected.w) << c.d;
    EXPECT_TRUE(b.x == c.trimmed.x && b.y == c.trimmed.y && b.z == c.trimmed.z && b.w == c.trimmed.w) << c.d;
  }
}

// ------------------------------------------------------------------ loading

template <class F>
std::string SaveOne(F &f) {
  std::ostringstream os;
  VaskOutputStream out(os);
  // EXPECT rather than ASSERT, since ASSERT returns without a value and so cannot stand in a
  // function that returns a string.
  EXPECT_TRUE(ObjectStream::Save(out, {&f}));
  return os.str();
}

template <class F>
ObjectStream::Result LoadAll(const std::string &bytes) {
  // The registry knows F's factory alone and lives just for this load. The loaded objects pass to
  // the caller, who releases them with FreeAll.
  Electrician reg;
  reg.Register(new typename PlugOf<F>::type);
  std::istringstream is(bytes);
  VaskInputStream in(is);
  return ObjectStream::Load(in, reg, Dc());
}

template <class F>
F *Only(ObjectStream::Result &r, size_t i = 0) {
  // The result is ok even when single objects were refused; those show as null entries. The
  // pointer returned here is borrowed from r, and it is null for a missing index, a refused object
  // or another class.
  EXPECT_TRUE(r.ok);
  if (i >= r.objects.size()) return nullptr;
  return dynamic_cast<F *>(r.objects[i]);
}

inline void FreeAll(ObjectStream::Result &r) {
  // Entries of refused objects are null, which delete accepts. Pointers obtained through Only are
  // dead after this.
  for (Plugged *p : r.objects) delete p;
}

// A new object starts with domain 3 and vector parameters. Loading has to end with the stored
// domain's types and kernel instead, with the value 500 in a double parameter.
TYPED_TEST(DomainFractal, StoredDomainOneComesBackWithDoubleParameters) {
  TypeParam &f = this->f;
  SetAndUpdate(f, TypeParam::kDomain, 1);
  f.params[domainfrac::kLargest]->Set(500.0, Dc());
  ObjectStream::Result r = LoadAll<TypeParam>(SaveOne(f));
  TypeParam *g = Only<TypeParam>(r);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->domain, 1);
  EXPECT_TRUE(g->kernel == TypeParam::KernelFor(1));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g->params[i]->Type(), PTYPE_DOUBLE) << i;
  EXPECT_EQ(g->params[domainfrac::kLargest]->GetBaseDouble(), 500.0);
  EXPECT_EQ(g->params[domainfrac::kLargest]->name, "Largest Feature");
  EXPECT_EQ(g->params[domainfrac::kPosition]->aux2, 1);
  FreeAll(r);
}

TYPED_TEST(DomainFractal, StoredDomainOutsideOneToFourIsClampedOnLoad) {
  TypeParam &f = this->f;
  // The domain is really 4 here, so the file holds four-component records. The next line then
  // changes just the number, without an update, which leaves records that fit the clamped domain.
  SetAndUpdate(f, TypeParam::kDomain, 4);
  f.params[TypeParam::kDomain]->Set(9, Dc());  // as a damaged file would hold it
  ObjectStream::Result r = LoadAll<TypeParam>(SaveOne(f));
  TypeParam *g = Only<TypeParam>(r);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->domain, 4);
  EXPECT_EQ(g->params[TypeParam::kDomain]->GetBaseInt(), 4);
  EXPECT_TRUE(g->kernel == TypeParam::KernelFor(4));
  TestNoise n;
  // The plugged noise is a local, and g is freed before it goes out of scope.
  g->SetSubPlug(0, &n);
  FunContext c = ContextWithSpacing(1.0);
  Vec4d v;
  g->Eval(v, &c);
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.w));
  FreeAll(r);
}

// Records of a whole current set with the domain-typed ones replaced.
template <class F>
std::vector<std::string> CurrentRecords(F &f, const std::string &position) {
  std::vector<std::string> recs;
  // Slot 0 gets the given record and the others are written from f's values at this moment.
  // Changing f between two calls therefore gives objects that can be told apart.
  for (int i = 0; i < f.numParams; ++i) recs.push_back(i == 0 ? position : RecordOf(f.params[i]));
  return recs;
}

TYPED_TEST(DomainFractal, StoredEmptyDomainSlotIsCompletedWithTheDomainsType) {
  TypeParam &f = this->f;
  SetAndUpdate(f, TypeParam::kDomain, 2);
  // The record of slot 0 says that no parameter was stored there. After loading, the slot must
  // hold a two-component parameter with its usual settings, since evaluation reads the position.
  std::string obj = CurrentObject(f.UniqueID(), f.ParamVersion(), CurrentRecords(f, EmptyRecord()));
  ObjectStream::Result r = LoadAll<TypeParam>(ObjectStreamOf({obj}));
  TypeParam *g = Only<TypeParam>(r);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->domain, 2);
  ASSERT_NE(g->params[domainfrac::kPosition], nullptr);
  EXPECT_EQ(g->params[domainfrac::kPosition]->Type(), PTYPE_VEC2D);
  EXPECT_EQ(g->params[domainfrac::kPosition]->aux2, 1);
  TestNoise n;
  g->SetSubPlug(0, &n);
  FunContext c = ContextWithSpacing(1.0);
  double v = 0;
  g->Eval(v, &c);
  EXPECT_TRUE(std::isfinite(v));
  FreeAll(r);
}

TYPED_TEST(DomainFractal, RecordOfUnknownTypeIsRefusedAndTheNextObjectLoads) {
  TypeParam &f = this->f;
  Bytes bad;
  // Tag 14 is the one a parameter chunk carries, so reading gets past it and it is the type, 77,
  // that must be refused. The data length is 0.
  bad.U32(14);
  bad.I32(77);
  bad.U32(0);
  std::string broken = CurrentObject(f.UniqueID(), f.ParamVersion(), CurrentRecords(f, bad.data));
  // Set after the broken object was built, so a scale of 3 can come from the second object alone.
  // Finding it shows that reading resumed at that object's start.
  f.params[domainfrac::kScale]->Set(3.0, Dc());
  std::string good = CurrentObject(f.UniqueID(), f.ParamVersion(), CurrentRecords(f, RecordOf(f.params[0])));
  ObjectStream::Result r = LoadAll<TypeParam>(ObjectStreamOf({broken, good}));
  ASSERT_EQ(r.objects.size(), 2u);
  EXPECT_EQ(r.objects[0], nullptr);
  TypeParam *g = Only<TypeParam>(r, 1);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->params[domainfrac::kScale]->GetBaseDouble(), 3.0);
  FreeAll(r);
}

TYPED_TEST(DomainFractal, FailedLoadLeavesNoEmptyParameterSlot) {
  TypeParam &f = this->f;
  Bytes bad;
  bad.U32(13);
  bad.I32(PTYPE_VEC3D);
  std::string obj = CurrentObject(f.UniqueID(), f.ParamVersion(), CurrentRecords(f, bad.data));
  // Load is called on the object itself here, so the first four bytes, which lie in front of what
  // it reads, are cut off.
  std::istringstream is(obj.substr(4));
  VaskInputStream in(is);
  EXPECT_EQ(f.Load(in), 0);
  // A load that breaks off in the first record returns 0, but it must leave a parameter in each
  // slot, because the block evaluation below reads them.
  for (int i = 0; i < f.numParams; ++i) EXPECT_NE(f.params[i], nullptr) << i;
  this->Plug();
  FunContext c[4];
  double out[4];
  f.SIMDEval(out, c, 2, 2);
  EXPECT_TRUE(std::isfinite(out[0]));
}

// ------------------------------------------------------------------ point evaluation

TYPED_TEST(DomainFractal, OctaveCountFromSpacingAndSmallestFeature) {
  TypeParam &f = this->f;
  this->Plug();
  SetAndUpdate(f, TypeParam::kLacunarity, 2.0);
  FunContext c = ContextWithSpacing(1.0);
  double v;
  f.Eval(v, &c);
  // The largest feature is 1000, so a spacing of 1 leaves room for log2(1000 / 1) = 9.97 octaves.
  EXPECT_NEAR(f.octaves, 9.965784, 1e-6);
  f.params[domainfrac::kSmallest]->Set(Vec3d(10, 10, 10), Dc());
  f.Eval(v, &c);
  // A smallest feature of 10 caps the count at log2(1000 / 10) = 6.64, below what the spacing
  // allows.
  EXPECT_NEAR(f.octaves, 6.643856, 1e-6);
  // The spacing alone would now give log2(1000 / 0.01) = 16.6 octaves, so what is seen below is
  // the cap at work.
  c.dP = 0.01;
  Vec3d v3;
  f.Eval(v3, &c);
  if (KindOf<TypeParam>::value == Kind::Mono || KindOf<TypeParam>::value == Kind::Hetero) {
    // The vector limit of these two uses the smallest component and the spacing.
    EXPECT_NEAR(f.octaves, -std::log(10 * 0.01) / std::log(2.0), 1e-9);
  } else {
    EXPECT_NEAR(f.octaves, 6.643856, 1e-6);
  }
  // Asking for a double again must bring back its own cap; the vector's count may not linger in
  // what is kept between evaluations.
  f.Eval(v, &c);
  EXPECT_NEAR(f.octaves, 6.643856, 1e-6);
}

TYPED_TEST(DomainFractal, LowCountsAreRemappedBelowOne) {
  TypeParam &f = this->f;
  this->Plug();
  FunContext c = ContextWithSpacing(1000.0);  // one spacing per largest feature: count = Detail
  struct Case {
    double detail, octaves;
  };
  // Counts below 1 are lifted instead of cut to nothing: 0 becomes 0.374 and 0.5 becomes 0.610. At
  // 1 the mapping meets the plain count, so there is no jump, and far below zero it ends at 0.01.
  for (Case k : {Case{0.0, 0.3742006467597279}, Case{0.5, 0.610465}, Case{1.0, 1.0}, Case{-40, 0.01}}) {
    SetAndUpdate(f, domainfrac::kDetail, k.detail);
    double v;
    f.Eval(v, &c);
    EXPECT_NEAR(f.octaves, k.octaves, 1e-6) << k.detail;
  }
}

TYPED_TEST(DomainFractal, PointValueMatchesTheOctaveSumTimesScale) {
  TypeParam &f = this->f;
  this->Plug();
  SetAndUpdate(f, TypeParam::kLacunarity, 2.1);
  SetAndUpdate(f, domainfrac::kRoughness, 0.7);
  f.params[domainfrac::kScale]->Set(1.75, Dc());
  for (int d = 1; d <= 4; ++d) {
    SCOPED_TRACE(d);
    // The domain has to be set before the vectors, since changing it replaces the parameters that
    // hold them.
    SetAndUpdate(f, TypeParam::kDomain, d);
    f.params[domainfrac::kPosition]->Set(Vec4d(310, -220, 150, 90), Dc());
    f.params[domainfrac::kLargest]->Set(Vec4d(400, 400, 400, 400), Dc());
    f.params[domainfrac::kOffset]->Set(Vec4d(0.25, 0.5, -0.5, 0.125), Dc());
    FunContext c = ContextWithSpacing(0.7);
    double v;
    f.Eval(v, &c);
    // About 8.56 octaves, so the sum ends with a partial octave and its weighting is tested too.
    double expectOct = -std::log(0.7 / 400.0) / std::log(2.1);
    EXPECT_NEAR(f.octaves, expectOct, 1e-12);
    // The kernel sees position / largest feature + offset, component by component: x is 310 / 400
    // + 0.25 = 1.025 and z is 150 / 400 - 0.5 = -0.125.
    Vec4d q(310 / 400.0 + 0.25, -220 / 400.0 + 0.5, 150 / 400.0 - 0.5, 90 / 400.0 + 0.125);
    EXPECT_NEAR(v, 1.75 * ReferenceKernel(f, q, d, f.octaves, this->noise.dc), 1e-12);
    EXPECT_EQ(this->noise.lastDimension, d);

    Vec4d v4;
    f.Eval(v4, &c);
    double got[4] = {v4.x, v4.y, v4.z, v4.w};
    // The other components of a vector result are the same kernel at points moved along x, the
    // axis that every domain has. The moves add up: 3.3333, then 8.8888, then 15.5555.
    Vec4d qc = q;
    for (int k = 0; k < 4; ++k) {
      if (k == 1) qc.x += 3.3333;
      if (k == 2) qc.x += 5.5555;
      if (k == 3) qc.x += 6.6667;
      EXPECT_NEAR(got[k], 1.75 * ReferenceKernel(f, qc, d, f.octaves, this->noise.dc), 1e-12) << k;
    }
  }
}

TYPED_TEST(DomainFractal, FourthLargestFeatureOfZeroCountsAsOne) {
  TypeParam &f = this->f;
  this->Plug();
  SetAndUpdate(f, TypeParam::kDomain, 4);
  f.params[domainfrac::kPosition]->Set(Vec4d(10, 20, 30, 40), Dc());
  FunContext c = ContextWithSpacing(1.0);
  // The fourth component of the position would be divided by this, 40 / 0. Taken as 1 it gives 40,
  // the same as the explicit 1 below, so the two results must be equal to the last bit.
  f.params[domainfrac::kLargest]->Set(Vec4d(1000, 1000, 1000, 0), Dc());
  double zero, one;
  f.Eval(zero, &c);
  f.params[domainfrac::kLargest]->Set(Vec4d(1000, 1000, 1000, 1), Dc());
  f.Eval(one, &c);
  EXPECT_TRUE(std::isfinite(zero));
  EXPECT_EQ(zero, one);
}

TYPED_TEST(DomainFractal, EmptyBasisSlotGivesZeroForEveryType) {
  TypeParam &f = this->f;
  FunContext c = ContextWithSpacing(1.0);
  // Each numeric result starts as something other than zero, so an evaluation that returned
  // without writing would be noticed.
  double d = 1;
  int i = 1;
  Vec4d v4(1, 1, 1, 1);
  Quaternion qu(1, 1, 1, 1);
  ColorA ca(1, 1, 1, 1);
  std::string s;
  f.Eval(d, &c);
  f.Eval(i, &c);
  f.Eval(v4, &c);
  f.Eval(qu, &c);
  f.Eval(ca, &c);
  f.Eval(s, &c);
  std::string zeroText;
  // Text gets the converter's form of 0.0, not an empty string.
  Converter::convert(0.0, zeroText);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(i, 0);
  EXPECT_TRUE(v4.x == 0 && v4.y == 0 && v4.z == 0 && v4.w == 0);
  EXPECT_TRUE(qu.x == 0 && qu.y == 0 && qu.z == 0 && qu.w == 0);
  EXPECT_TRUE(ca.r == 0 && ca.g == 0 && ca.b == 0 && ca.a == 0);
  EXPECT_EQ(s, zeroText);
}

TYPED_TEST(DomainFractal, DerivedTypesFollowTheirSourceEvaluation) {
  TypeParam &f = this->f;
  this->Plug();
  f.params[domainfrac::kScale]->Set(-37.3, Dc());
  f.params[domainfrac::kPosition]->Set(Vec3d(100, 200, 300), Dc());
  FunContext c = ContextWithSpacing(2.0);
  double d;
  int i;
  std::string s, text;
  Vec3d v3;
  Vec4d v4;
  Color col;
  Quaternion qu;
  f.Eval(d, &c);
  f.Eval(i, &c);
  f.Eval(s, &c);
  f.Eval(v3, &c);
  f.Eval(col, &c);
  f.Eval(v4, &c);
  f.Eval(qu, &c);
  // With a whole number the check on int would prove nothing.
  ASSERT_NE(d, std::trunc(d));
  // Truncation goes toward zero: -12.6 becomes -12, where rounding down would give -13.
  EXPECT_EQ(i, static_cast<int>(std::trunc(d)));
  Converter::convert(d, text);
  EXPECT_EQ(s, text);
  EXPECT_TRUE(col.r == v3.x && col.g == v3.y && col.b == v3.z);
  EXPECT_TRUE(qu.x == v4.x && qu.y == v4.y && qu.z == v4.z && qu.w == v4.w);
}

TYPED_TEST(DomainFractal, SpacingOfZero) {
  TypeParam &f = this->f;
  this->Plug();
  FunContext c = ContextWithSpacing(0.0);
  double v;
  f.Eval(v, &c);
  if (KindOf<TypeParam>::value == Kind::Mono || KindOf<TypeParam>::value == Kind::Hetero) {
    EXPECT_EQ(f.octaves, 64.0);  // no special case: infinite, then held to the table
  } else {
    // The other classes take a spacing of 0 as a count of 0, and the mapping of low counts turns
    // that into 0.374.
    EXPECT_DOUBLE_EQ(f.octaves, 0.3742006467597279);
  }
  EXPECT_TRUE(std::isfinite(v));
}

TYPED_TEST(DomainFractal, OctaveCountIsHeldWithinTheWeightTable) {
  TypeParam &f = this->f;
  this->Plug();
  FunContext c = ContextWithSpacing(1e-300);
  // The spacing alone asks for about 876 octaves at the default lacunarity, and Detail adds a
  // million. There are 64 weights, so a larger count would read past the table.
  SetAndUpdate(f, domainfrac::kDetail, 1e6);
  double v;
  f.Eval(v, &c);
  EXPECT_EQ(f.octaves, 64.0);
  Vec4d q(0, 0, 0, 1);
  EXPECT_NEAR(v, ReferenceKernel(f, q, 3, 64.0, this->noise.dc), 1e-9);
  // A lacunarity of 1 (past the range) must not make a loop run away.
  f.params[TypeParam::kLacunarity]->Set(1.0, Dc());
  // The logarithm of 1 is 0, so the count comes from a division by zero, and the octaves no longer
  // shrink.
  f.Update(TypeParam::kLacunarity, Dc());
  this->noise.Reset();
  f.Eval(v, &c);
  // A little above 64, which allows for a few basis calls outside the weighted octaves.
  EXPECT_LE(this->noise.evals, 70);
  FunContext block[4];
  double out[4];
  f.SIMDEval(out, block, 2, 2);
  EXPECT_LE(f.octaves, 64.0);
}

TYPED_TEST(DomainFractal, NotANumberCountStaysNotANumberAndIntIsSafe) {
  TypeParam &f = this->f;
  this->Plug();
  // The logarithm of a negative spacing is not a number, and the later limits must let that
  // through rather than turn it into a count.
  FunContext c = ContextWithSpacing(-1.0);
  double v;
  int i = 7;
  f.Eval(v, &c);
  EXPECT_TRUE(std::isnan(f.octaves));
  f.Eval(i, &c);
  // Converting NaN to int is undefined in C++, so the int evaluation has to answer 0 itself. The
  // value need not be NaN in each class even when the count is, hence the condition.
  if (std::isnan(v)) {
    EXPECT_EQ(i, 0);
  }
}

// Unlike ==, this tells 0 from -0 and accepts a NaN as equal to a NaN with the same bits.
inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The logarithms of the spacing and of the feature limit are kept from
// sample to sample: whatever came before, a sample gives the bits a fresh
// object gives it, by point and by a block of one.
template <class F>
void ExpectTheBitsOfAFreshObject(F &kept, TestNoise &noise, FunContext c, const Vec3d &smallest) {
  // Set without an update: the kept object is not told of the new limit and must notice by itself
  // that its stored logarithm no longer fits.
  kept.params[domainfrac::kSmallest]->Set(smallest, Dc());
  F fresh;
  fresh.SetSubPlug(0, &noise);
  fresh.params[domainfrac::kSmallest]->Set(smallest, Dc());
  double a = 0, b = 0;
  kept.Eval(a, &c);
  fresh.Eval(b, &c);
  EXPECT_TRUE(SameBits(a, b)) << a << " " << b;
  EXPECT_TRUE(SameBits(kept.octaves, fresh.octaves)) << kept.octaves << " " << fresh.octaves;
  // A block of one takes its spacing from the context, so it has to agree between the two objects
  // just as the point does.
  FunContext one[1] = {c};
  kept.SIMDEval(&a, one, 1, 1);
  fresh.SIMDEval(&b, one, 1, 1);
  EXPECT_TRUE(SameBits(a, b)) << a << " " << b;
  EXPECT_TRUE(SameBits(kept.octaves, fresh.octaves)) << kept.octaves << " " << fresh.octaves;
  // Takes the noise out of the temporary object; the kept one goes on using it.
  fresh.SetSubPlug(0, nullptr);
}

TYPED_TEST(DomainFractal, EdgeSpacingsAndSmallestFeaturesGiveTheBitsOfAFreshObject) {
  TypeParam &f = this->f;
  this->Plug();
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const double tiny = std::numeric_limits<double>::denorm_min();
  // The order matters. 0 and -0 compare equal, while NaN differs even from itself, so a stored
  // logarithm looked up with == could be reused or passed over wrongly. Each kind therefore
  // follows its near twin at least once.
  const double edges[] = {1.0, 0.0, -0.0, 0.0, nan, -nan, nan, inf, -inf, tiny, -tiny, 1e-310, -0.0, 1e-310, 0.5};
  for (double dP : edges) {
    SCOPED_TRACE(dP);
    ExpectTheBitsOfAFreshObject(f, this->noise, ContextWithSpacing(dP), Vec3d(0, 0, 0));
  }
  // The same values again as the feature limit, with the spacing held at 0.01, so that it is the
  // limit's stored logarithm that changes.
  for (double s : edges) {
    SCOPED_TRACE(s);
    ExpectTheBitsOfAFreshObject(f, this->noise, ContextWithSpacing(0.01), Vec3d(s, s, s));
  }
  // The loop leaves a limit of 0.5 behind, which would cap the counts below.
  f.params[domainfrac::kSmallest]->Set(Vec3d(0, 0, 0), Dc());

  // The counts of the point evaluation (the largest feature 1000): a spacing
  // of 0 or -0 (or the least denormals, which 1 / 1000 takes to them) counts
  // as 0 in the classes that make it a case of its own, and else is
  // infinite, held to the table, as is the count of a spacing too small to
  // count (1e-310 / 1000, a denormal); an infinite spacing leaves no octave
  // (0.01 after the mapping below 1); a negative spacing or NaN gives a
  // count that is not a number.
  const bool zeroIsACase = KindOf<TypeParam>::value != Kind::Mono && KindOf<TypeParam>::value != Kind::Hetero;
  // Returns the count and passes the value out through v, since both are compared.
  auto countAt = [&](double dP, double &v) {
    FunContext c = ContextWithSpacing(dP);
    f.Eval(v, &c);
    return f.octaves;
  };
  double atZero = 0, atMinusZero = 0, v = 0;
  EXPECT_EQ(countAt(0.0, atZero), zeroIsACase ? 0.3742006467597279 : 64.0);
  EXPECT_TRUE(SameBits(countAt(-0.0, atMinusZero), countAt(0.0, v)));
  EXPECT_TRUE(SameBits(atMinusZero, atZero));
  for (double least : {tiny, -tiny}) {
    EXPECT_TRUE(SameBits(countAt(least, v), countAt(0.0, atZero))) << least;
    EXPECT_TRUE(SameBits(v, atZero)) << least;
  }
  EXPECT_EQ(countAt(1e-310, v), 64.0);
  EXPECT_EQ(countAt(inf, v), 0.01);
  // -1e-310 / 1000 is still a denormal other than zero, so its sign reaches the logarithm and
  // gives NaN. The least negative denormal above rounds to -0 and behaves like 0.
  for (double bad : {nan, -nan, -inf, -1e-310, -1.0}) EXPECT_TRUE(std::isnan(countAt(bad, v))) << bad;

  // Smallest features whose squares vanish (0, -0, denormals) or that are
  // not numbers set no limit; an infinite one leaves no octave.
  const double free = countAt(0.01, v);
  // The count without a limit is about 14.4, so a cap taken from one of these odd values would
  // show.
  EXPECT_GT(free, 5.0);
  for (double s : {0.0, -0.0, nan, tiny, 1e-310}) {
    f.params[domainfrac::kSmallest]->Set(Vec3d(s, s, s), Dc());
    EXPECT_TRUE(SameBits(countAt(0.01, v), free)) << s;
  }
  f.params[domainfrac::kSmallest]->Set(Vec3d(inf, inf, inf), Dc());
  EXPECT_EQ(countAt(0.01, v), 0.01);
}

// ------------------------------------------------------------------ block evaluation

template <class F>
constexpr int ScratchArrays() {
  // Six arrays for the inputs and values that all classes need, and one for each parameter of the
  // class's own. FNewMultiFrac has two of those and so pushes 8.
  return 6 + static_cast<int>(F::kExtraParams.size());
}
// The 3D kernel's block of doubles pushes two more while it asks the basis:
// the octave points of its samples and their values.
constexpr int kOctaveArrays = 2;

TYPED_TEST(DomainFractal, BlockPushesItsScratchArraysAndPopsThemAll) {
  EXPECT_EQ(ScratchArrays<FMonofractal>(), 6);
  EXPECT_EQ(ScratchArrays<FHeterofractal>(), 7);
  EXPECT_EQ(ScratchArrays<FMountainFrac>(), 8);
  EXPECT_EQ(ScratchArrays<FMultifractal>(), 9);
  EXPECT_EQ(ScratchArrays<FNewMultiFrac>(), 8);
  TypeParam &f = this->f;
  this->Plug();
  MemStack &stack = globalCore->memStack;
  // The stack is shared by the whole program, so depths are compared with what it held before.
  int base = stack.Depth();
  FunContext c[6];
  double d[6];
  f.SIMDEval(d, c, 3, 2);
  EXPECT_EQ(stack.Depth(), base);
  // The noise records the depth at the moment it is asked, which catches the arrays while they are
  // in place. The depth after the call shows that they were all popped.
  EXPECT_EQ(this->noise.maxStackDepth, base + ScratchArrays<TypeParam>() + kOctaveArrays);
  this->noise.Reset();
  int iv[6];
  f.SIMDEval(iv, c, 3, 2);
  EXPECT_EQ(stack.Depth(), base);
  // Ints are made from a block of doubles, which takes one more array, and the double block's
  // octave arrays come on top of it.
  EXPECT_EQ(this->noise.maxStackDepth, base + ScratchArrays<TypeParam>() + 1 + kOctaveArrays);
  this->noise.Reset();
  ColorA ca[6];
  f.SIMDEval(ca, c, 3, 2);
  EXPECT_EQ(stack.Depth(), base);
  // Colours go through a block of vectors. That adds one array, but the two octave arrays belong
  // to the block of doubles and are absent.
  EXPECT_EQ(this->noise.maxStackDepth, base + ScratchArrays<TypeParam>() + 1);
}

TYPED_TEST(DomainFractal, BlockFetchesEachDrivenParameterOncePerBlock) {
  TypeParam &f = this->f;
  this->Plug();
  CountingFunction scale, detail;
  scale.value = 2.0;
  f.params[domainfrac::kScale]->SetFunction(&scale);
  f.params[domainfrac::kDetail]->SetFunction(&detail);
  FunContext c[12];
  Vec3d out[12];
  // Twelve samples, but each generator is asked a single time, through its block call. Falling
  // back to a call per sample would show in pointCalls.
  f.SIMDEval(out, c, 4, 3);
  EXPECT_EQ(scale.blockCalls, 1);
  EXPECT_EQ(scale.pointCalls, 0);
  EXPECT_EQ(detail.blockCalls, 1);
  EXPECT_EQ(detail.pointCalls, 0);
}

TYPED_TEST(DomainFractal, InactiveSamplesGiveZeroBesideEvaluatedOnes) {
  TypeParam &f = this->f;
  this->Plug();
  FunContext c[4];
  c[1].active = 0;
  Vec4d out[4];
  // A value that no evaluation gives here, so the zeros of the inactive sample must have been
  // written.
  for (Vec4d &o : out) o = Vec4d(9, 9, 9, 9);
  f.SIMDEval(out, c, 2, 2);
  EXPECT_TRUE(out[1].x == 0 && out[1].y == 0 && out[1].z == 0 && out[1].w == 0);
  EXPECT_NE(out[0].x, 0.0);
  EXPECT_NE(out[2].x, 0.0);
  // With no active sample the basis is not asked at all, yet the results still have to be set to
  // zero.
  for (FunContext &k : c) k.active = 0;
  this->noise.Reset();
  double d[4] = {5, 5, 5, 5};
  f.SIMDEval(d, c, 2, 2);
  EXPECT_EQ(this->noise.evals, 0);
  for (double x : d) EXPECT_EQ(x, 0.0);
}

TYPED_TEST(DomainFractal, NoMeasuredSpacingGivesCountZeroRemapped) {
  TypeParam &f = this->f;
  this->Plug();
  FunContext c[1];  // a lone sample has no neighbour: the spacing is 0
  double out[1];
  f.SIMDEval(out, c, 1, 1);
  // In a block, a spacing of 0 is a count of 0 for every class. That includes the Monofractal and
  // the Heterofractal, whose point evaluation goes to 64 octaves there.
  EXPECT_DOUBLE_EQ(f.octaves, 0.3742006467597279);
  Vec4d q(0, 0, 0, 0);
  EXPECT_NEAR(out[0], ReferenceKernel(f, q, 3, 0.3742006467597279, this->noise.dc), 1e-15);
}

TYPED_TEST(DomainFractal, ALoneSampleInABlockTakesItsContextsSpacingAsAPointDoes) {
  // A single ray's march evaluates blocks of one: they must see the detail
  // the point evaluation sees, not the one large octave of a spacing of 0.
  TypeParam &f = this->f;
  this->Plug();
  f.params[domainfrac::kLargest]->Set(Vec3d(1000, 1000, 1000), &globalCore->defaultContext);
  for (double dP : {1.0, 0.37, 25.0}) {
    FunContext c = ContextWithSpacing(dP);
    c.point = Vec3d(123.25, -48.5, 77.0);
    // The position is fixed at the context's point, so point and block look at the same place and
    // can differ in the spacing alone.
    f.params[domainfrac::kPosition]->Set(c.point, &globalCore->defaultContext);
    double point = 0, block = 0;
    f.Eval(point, &c);
    const double pointOctaves = f.octaves;
    FunContext lone[1] = {c};
    f.SIMDEval(&block, lone, 1, 1);
    // Even the coarsest spacing, 25, leaves room for about 4.6 octaves. A block that fell back to
    // a spacing of 0 would stay below 1.
    EXPECT_GT(pointOctaves, 3.0) << dP;
    // kBlockDetailOffset is for spacings measured between samples; one taken from the context gets
    // the plain count.
    EXPECT_DOUBLE_EQ(f.octaves, pointOctaves) << dP;
    EXPECT_NEAR(block, point, 1e-12 * std::max(1.0, std::fabs(point))) << dP;
  }
}

TYPED_TEST(DomainFractal, EmptyBlocksArePushedAndPoppedAndBadSizesRefused) {
  TypeParam &f = this->f;
  this->Plug();
  MemStack &stack = globalCore->memStack;
  int base = stack.Depth();
  double out[2] = {7, 7};
  FunContext c[2];
  // A width or height of 0 is a valid block without samples: it balances its pushes and writes
  // nothing.
  f.SIMDEval(out, c, 0, 5);
  f.SIMDEval(out, c, 2, 0);
  EXPECT_EQ(stack.Depth(), base);
  EXPECT_EQ(out[0], 7.0);
  size_t bytes = stack.BytesInUse();
  f.SIMDEval(out, c, -1, 2);
  // 2^40 samples do not fit in 32 bits, where the product would come out as 0 and pass for an
  // empty block.
  f.SIMDEval(out, c, 1 << 20, 1 << 20);
  std::string text[2];
  // 70000 * 70000 is 4.9 billion, which 32 bits would turn into the plausible size 605,032,704.
  // The size must be checked before memory is taken or the two-element output is touched.
  f.SIMDEval(text, c, 70000, 70000);
  EXPECT_EQ(stack.Depth(), base);
  EXPECT_EQ(stack.BytesInUse(), bytes);
  EXPECT_EQ(out[0], 7.0);
  EXPECT_EQ(this->noise.evals, 0);
}

TYPED_TEST(DomainFractal, BlockAgreesWithPointWhereTheSpacingAgrees) {
  TypeParam &f = this->f;
  this->Plug();
  PointFunction where;
  f.params[domainfrac::kPosition]->SetFunction(&where);
  f.params[domainfrac::kLargest]->Set(Vec3d(1024, 1024, 1024), Dc());
  SetAndUpdate(f, TypeParam::kLacunarity, 2.0);
  const double detail = 0.3;
  FunContext c[2];
  c[0].point = Vec3d(0, 0, 0);
  c[1].point = Vec3d(2, 0, 0);
  f.params[domainfrac::kDetail]->Set(detail, Dc());
  double block[2];
  f.SIMDEval(block, c, 2, 1);
  // The measured spacing is 2 / 1024 in kernel units: a point spacing of 2.
  FunContext p = ContextWithSpacing(2.0);
  p.point = c[1].point;
  // A measured spacing has kBlockDetailOffset added to its count and a point's does not, so the
  // point gets it through Detail. This must follow the block evaluation, which needs the plain
  // 0.3.
  f.params[domainfrac::kDetail]->Set(detail + TypeParam::kBlockDetailOffset, Dc());
  double point;
  f.Eval(point, &p);
  // log2(1024 / 2) is 9. With an offset of -2 and a detail of 0.3 the count is 7.3.
  EXPECT_NEAR(f.octaves, 10 - 1 + detail + TypeParam::kBlockDetailOffset, 1e-12);
  EXPECT_DOUBLE_EQ(block[1], point);
}

TYPED_TEST(DomainFractal, ASampleCarryingItsOwnSpacingIsNotMeasuredAmongItsNeighbours) {
  // A march's block holds points of rays at different distances: a sample
  // whose context carries its spacing sees the detail a point sees wherever
  // its neighbours lie, and a neighbour without the mark still measures.
  TypeParam &f = this->f;
  this->Plug();
  PointFunction where;
  f.params[domainfrac::kPosition]->SetFunction(&where);
  f.params[domainfrac::kLargest]->Set(Vec3d(1024, 1024, 1024), Dc());
  SetAndUpdate(f, TypeParam::kLacunarity, 2.0);
  // The middle sample stays here while its neighbours move away on both sides. Its result must
  // equal the point's for each gap.
  const Vec3d at(3, 1, 0);
  FunContext p = ContextWithSpacing(2.0);
  p.point = at;
  double point;
  f.Eval(point, &p);
  for (double gap : {0.0, 0.5, 2.0, 64.0, 5000.0}) {
    SCOPED_TRACE(gap);
    FunContext c[3];
    c[0].point = at - Vec3d(gap, 0, 0);
    c[1].point = at;
    c[1].dP = 2.0;
    // This mark makes the block use dP as it is; the two outer samples have none and take their
    // spacing from the distance to the middle one.
    c[1].ownSpacing = 1;
    c[2].point = at + Vec3d(gap, 0, 0);
    double block[3];
    f.SIMDEval(block, c, 3, 1);
    EXPECT_DOUBLE_EQ(block[1], point);
    // The last sample's count: its one neighbour, the marked sample, measured.
    if (gap > 0.0 && gap < 1024.0) {
      EXPECT_NEAR(f.octaves, std::log2(1024.0 / gap) + TypeParam::kBlockDetailOffset, 1e-12);
    }
  }
}

TYPED_TEST(DomainFractal, BlockDerivedTypesFollowTheirSourceBlock) {
  TypeParam &f = this->f;
  this->Plug();
  PointFunction where;
  f.params[domainfrac::kPosition]->SetFunction(&where);
  f.params[domainfrac::kScale]->Set(-41.7, Dc());
  FunContext c[3];
  for (int k = 0; k < 3; ++k) c[k].point = Vec3d(100.0 * k, 50, 20);
  double d[3];
  int iv[3];
  std::string s[3];
  Vec3d v3[3];
  Color col[3];
  Vec4d v4[3];
  Quaternion qu[3];
  ColorA ca[3];
  f.SIMDEval(d, c, 3, 1);
  f.SIMDEval(iv, c, 3, 1);
  f.SIMDEval(s, c, 3, 1);
  f.SIMDEval(v3, c, 3, 1);
  f.SIMDEval(col, c, 3, 1);
  f.SIMDEval(v4, c, 3, 1);
  f.SIMDEval(qu, c, 3, 1);
  f.SIMDEval(ca, c, 3, 1);
  // Each type is compared with the block of the type it is made from: int and text with the
  // doubles, Color with the three-component vectors, and Quaternion and ColorA with the
  // four-component ones.
  for (int k = 0; k < 3; ++k) {
    std::string text;
    Converter::convert(d[k], text);
    EXPECT_EQ(iv[k], static_cast<int>(std::trunc(d[k])));
    EXPECT_EQ(s[k], text);
    EXPECT_TRUE(col[k].r == v3[k].x && col[k].g == v3[k].y && col[k].b == v3[k].z);
    EXPECT_TRUE(qu[k].x == v4[k].x && qu[k].y == v4[k].y && qu[k].z == v4[k].z && qu[k].w == v4[k].w);
    EXPECT_TRUE(ca[k].r == v4[k].x && ca[k].g == v4[k].y && ca[k].b == v4[k].z && ca[k].a == v4[k].w);
  }
}

// ------------------------------------------------------------------ fixed octave count

template <class F>
class FixedOctaves : public DomainFractal<F> {};
// FNewMultiFrac cannot run these tests: its kFixed is -1, and they use it as a parameter index.
TYPED_TEST_SUITE(FixedOctaves, FixedOctaveFractals);

TYPED_TEST(FixedOctaves, FixedCountIgnoresSpacingAndSmallestFeature) {
  TypeParam &f = this->f;
  this->Plug();
  SetAndUpdate(f, TypeParam::kFixed, 1);
  EXPECT_EQ(f.fixedOctaves, 1);
  SetAndUpdate(f, TypeParam::kLacunarity, 2.0);
  // Would cap the count at log2(1000 / 10) = 6.64 if the fixed count paid attention to it.
  f.params[domainfrac::kSmallest]->Set(Vec3d(10, 10, 10), Dc());
  // The program-wide reference spacing takes the place of the context's, so all three spacings
  // below give this count, 0 included.
  const double expected = -std::log(globalCore->fixedSampleSpacing / 1000.0) / std::log(2.0);
  for (double dP : {1.0, 0.01, 0.0}) {
    FunContext c = ContextWithSpacing(dP);
    double v;
    f.Eval(v, &c);
    EXPECT_NEAR(f.octaves, expected, 1e-12) << dP;
    Vec2d v2;
    f.Eval(v2, &c);
    EXPECT_NEAR(f.octaves, expected, 1e-12) << dP;
  }
  // Block: the same count, although a lone sample has no measured spacing.
  FunContext c[1];
  double out[1];
  f.SIMDEval(out, c, 1, 1);
  EXPECT_NEAR(f.octaves, expected, 1e-12);
}

TEST(NewMultiFrac, HasNoFixedOctaveSwitch) {
  FNewMultiFrac f;
  for (int i = 0; i < f.numParams; ++i) EXPECT_NE(f.params[i]->name, "Fixed Octave Count?");
  // The -1 matters most: it means all parameters and is also this class's kFixed, so an update
  // must not take it for the missing switch.
  for (int i = -1; i < f.numParams; ++i) f.Update(i, Dc());
  EXPECT_EQ(f.fixedOctaves, 0);
  EXPECT_EQ(f.params[10]->name, "Input domain");
}

// ------------------------------------------------------------------ older parameter sets

template <class F>
class OldVersions : public DomainFractal<F> {
 protected:
  // The chunks of a version 1 or 2 set: no "Fixed Octave Count?", the domain last.
  static std::vector<std::string> OldRecords(double roughness, int domain = 2) {
    std::vector<std::string> r;
    r.push_back(Record(Vec2d(1, 2)));
    r.push_back(Record(Vec2d(500, 600)));
    r.push_back(Record(Vec2d(0, 0)));
    r.push_back(Record(Vec2d(0.5, 0.25)));
    r.push_back(Record(2.0));
    r.push_back(Record(roughness));
    r.push_back(Record(1.5));
    // The values differ, 0.125, 0.25 and so on, so parameters loaded into each other's slots would
    // be noticed.
    for (size_t k = 0; k < F::kExtraParams.size(); ++k) r.push_back(Record(0.125 * (k + 1)));
    r.push_back(Record(2.5));
    r.push_back(Record(domain));
    return r;
  }
};
TYPED_TEST_SUITE(OldVersions, VersionedFractals);

TYPED_TEST(OldVersions, VersionTwoSetLoadsWithItsDomainAndNoFixedCount) {
  TypeParam &f = this->f;
  EXPECT_EQ(f.ParamVersion(), 3);
  EXPECT_EQ(f.OldVersionNumParams(1), f.numParams - 1);
  EXPECT_EQ(f.OldVersionNumParams(2), f.numParams);
  std::vector<std::string> recs = this->OldRecords(0.6);
  // The stored set is one chunk shorter than the present one, so the lacunarity and domain chunks
  // cannot be matched to slots by counting from the end of the present set.
  ASSERT_EQ(static_cast<int>(recs.size()), f.numParams - 1);
  ObjectStream::Result r = LoadAll<TypeParam>(ObjectStreamOf({OldObject(f.UniqueID(), 2, recs)}));
  TypeParam *g = Only<TypeParam>(r);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->domain, 2);
  EXPECT_TRUE(g->kernel == TypeParam::KernelFor(2));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g->params[i]->Type(), PTYPE_VEC2D) << i;
  EXPECT_EQ(g->params[domainfrac::kLargest]->GetBaseVec2d().y, 600.0);
  EXPECT_EQ(g->params[domainfrac::kLargest]->name, "Largest Feature");
  EXPECT_EQ(g->params[domainfrac::kRoughness]->GetBaseDouble(), 0.6);
  EXPECT_EQ(g->params[domainfrac::kDetail]->GetBaseDouble(), 1.5);
  EXPECT_EQ(g->params[TypeParam::kLacunarity]->GetBaseDouble(), 2.5);
  // Nothing in the file stands for this switch, so it has to come out as off.
  EXPECT_EQ(g->params[TypeParam::kFixed]->GetBaseInt(), 0);
  EXPECT_EQ(g->params[TypeParam::kFixed]->aux1, 0u);
  EXPECT_EQ(g->params[TypeParam::kDomain]->GetBaseInt(), 2);
  for (size_t k = 0; k < TypeParam::kExtraParams.size(); ++k)
    EXPECT_EQ(g->params[TypeParam::kExtraParams[k]]->GetBaseDouble(), 0.125 * (k + 1));
  EXPECT_EQ(g->lacunarity, 2.5);  // from the update pass after loading
  FreeAll(r);
}

TYPED_TEST(OldVersions, VersionOneRoughnessIsConverted) {
  struct Case {
    double stored, loaded;
  };
  // The conversion is not linear: equal steps of 0.5 in the stored value move the loaded one by
  // 0.125, about 0.208 and about 0.417.
  for (Case c : {Case{0.0, 0.25}, Case{0.5, 0.375}, Case{1.0, 0.5833333333333333}, Case{1.5, 1.0}}) {
    TypeParam f;
    std::vector<std::string> recs = this->OldRecords(c.stored);
    Bytes b;
    // Chunks alone, without an object header, because OldVersionParamLoad starts reading at the
    // first parameter.
    for (const std::string &s : recs) b.Raw(s);
    std::istringstream is(b.data);
    VaskInputStream in(is);
    ASSERT_EQ(f.OldVersionParamLoad(1, in), 1);
    EXPECT_NEAR(f.params[domainfrac::kRoughness]->GetBaseDouble(), c.loaded, 1e-15) << c.stored;
    // The member is current as soon as the load returns; no update is called here.
    EXPECT_NEAR(f.roughness, c.loaded, 1e-15);
    // Exactly the stored chunks were read.
    EXPECT_EQ(in.tellg(), static_cast<int64_t>(b.data.size()));
  }
}

TYPED_TEST(OldVersions, OtherVersionsAreNotRead) {
  TypeParam &f = this->f;
  std::string data = Record(1.0);
  // Version 3 is the present one and so not an old one. A refusal must leave the stream where it
  // was, with not a byte read.
  for (int v : {0, 3, 4}) {
    std::istringstream is(data);
    VaskInputStream in(is);
    EXPECT_EQ(f.OldVersionParamLoad(v, in), 0);
    EXPECT_EQ(in.tellg(), 0);
  }
}

TYPED_TEST(OldVersions, BadTagForAnEmptySlotStopsAfterTheTag) {
  TypeParam &f = this->f;
  delete f.params[domainfrac::kPosition];
  // The slot must be null, not dangling, for the loader to treat it as empty.
  f.params[domainfrac::kPosition] = nullptr;
  Bytes b;
  b.U32(13);
  b.I32(PTYPE_VEC2D);
  // A complete record follows the bad tag. Reading stops after the four bytes of the tag, so
  // neither the type nor this record is touched.
  b.Raw(Record(Vec2d(1, 1)));
  std::istringstream is(b.data);
  VaskInputStream in(is);
  EXPECT_EQ(f.OldVersionParamLoad(2, in), 0);
  EXPECT_EQ(in.tellg(), 4);
}

TYPED_TEST(OldVersions, EmptyChunkLeavesTheSlotForLoadToComplete) {
  TypeParam &f = this->f;
  std::vector<std::string> recs = this->OldRecords(0.5, 1);
  // The old-version loader leaves this slot null and the rest of the load fills it. The stored
  // domain is 1, so the new parameter must be a double.
  recs[domainfrac::kOffset] = EmptyRecord();
  ObjectStream::Result r = LoadAll<TypeParam>(ObjectStreamOf({OldObject(f.UniqueID(), 2, recs)}));
  TypeParam *g = Only<TypeParam>(r);
  ASSERT_NE(g, nullptr);
  ASSERT_NE(g->params[domainfrac::kOffset], nullptr);
  EXPECT_EQ(g->params[domainfrac::kOffset]->Type(), PTYPE_DOUBLE);
  EXPECT_EQ(g->params[domainfrac::kOffset]->name, "Offset");
  FreeAll(r);
}

TYPED_TEST(OldVersions, ChunkClaimingMoreThanItsBodyHoldsRefusesOnlyItsObject) {
  TypeParam &f = this->f;
  // Overwrites four bytes of a finished record with v, lowest byte first, which leaves the
  // record's real size as it was.
  auto lie = [](std::string &rec, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) rec[at + i] = static_cast<char>(v >> (8 * i));
  };
  // A chunk: tag, type, data length (8), key count (12), the keys.
  std::vector<std::string> longer = this->OldRecords(0.5);
  lie(longer[domainfrac::kLargest], 8, 0xFFFFFF00u);
  // Together the two fields claim almost 4 GiB of data and 16,777,216 keys in a record of a few
  // bytes. The claim has to be held against what the body contains before memory is reserved or
  // keys are read.
  lie(longer[domainfrac::kLargest], 12, 0x01000000u);
  std::vector<std::string> moreKeys = this->OldRecords(0.5);
  lie(moreKeys[domainfrac::kRoughness], 12, 2u);  // two keys where the data holds one
  f.params[domainfrac::kScale]->Set(4.0, Dc());
  std::string good = SaveOne(f).substr(8);
  ObjectStream::Result r = LoadAll<TypeParam>(
      ObjectStreamOf({OldObject(f.UniqueID(), 2, longer), OldObject(f.UniqueID(), 2, moreKeys), good}));
  ASSERT_EQ(r.objects.size(), 3u);
  EXPECT_EQ(r.objects[0], nullptr);
  EXPECT_EQ(r.objects[1], nullptr);
  // At least one entry for each of the two refused objects.
  EXPECT_GE(r.problems.size(), 2u);
  TypeParam *g = Only<TypeParam>(r, 2);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->params[domainfrac::kScale]->GetBaseDouble(), 4.0);
  FreeAll(r);
}

TYPED_TEST(OldVersions, DamagedChunkRefusesTheObjectAndTheStreamGoesOn) {
  TypeParam &f = this->f;
  std::vector<std::string> recs = this->OldRecords(0.5);
  Bytes bad;  // a present parameter's chunk with a wrong tag
  bad.U32(15);
  bad.I32(PTYPE_DOUBLE);
  recs[domainfrac::kRoughness] = bad.data;
  std::vector<std::string> unknown = this->OldRecords(0.5);
  Bytes weird;  // a stored type that is none of the nine
  weird.U32(14);
  weird.I32(42);
  unknown[domainfrac::kSmallest] = weird.data;
  f.params[domainfrac::kScale]->Set(4.0, Dc());
  std::string good = SaveOne(f).substr(8);  // without the stream's magic and count
  // Both damaged objects stop in the middle of their chunks, in a version 2 and a version 1 set.
  // The scale of 4 in the third shows that the next object is found from the stream's structure,
  // not from where reading stopped.
  ObjectStream::Result r =
      LoadAll<TypeParam>(ObjectStreamOf({OldObject(f.UniqueID(), 2, recs), OldObject(f.UniqueID(), 1, unknown), good}));
  ASSERT_EQ(r.objects.size(), 3u);
  EXPECT_EQ(r.objects[0], nullptr);
  EXPECT_EQ(r.objects[1], nullptr);
  TypeParam *g = Only<TypeParam>(r, 2);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->params[domainfrac::kScale]->GetBaseDouble(), 4.0);
  FreeAll(r);
}

TYPED_TEST(DomainFractal, BlockSmallestFeatureBeyondTheDomain) {
  // The three newer classes set the components beyond the domain to 1, so a
  // tiny "Smallest Feature" still limits the count; the two others set them to 0.
  TypeParam &f = this->f;
  this->Plug();
  SetAndUpdate(f, TypeParam::kDomain, 2);
  PointFunction where;
  f.params[domainfrac::kPosition]->SetFunction(&where);
  f.params[domainfrac::kSmallest]->Set(Vec2d(1e-6, 1e-6), Dc());
  FunContext c[2];
  c[1].point = Vec3d(1e-9, 0, 0);
  double out[2];
  f.SIMDEval(out, c, 2, 1);
  const double spacing = c[1].point.x / 1000.0;
  // The samples lie 1e-9 apart, which is 1e-12 after dividing by 1000: about 34.7 octaves before
  // the block offset.
  double uncapped = -std::log(spacing) / f.logLacunarity + TypeParam::kBlockDetailOffset;
  // 1e-6 / 1000 allows about 26.0 octaves, so the cap is well below the uncapped count and the two
  // outcomes cannot be confused.
  double cap = -std::log(1e-6 / 1000.0) / f.logLacunarity;
  if (KindOf<TypeParam>::value == Kind::Mono || KindOf<TypeParam>::value == Kind::Hetero) {
    EXPECT_NEAR(f.octaves, uncapped, 1e-9);
  } else {
    EXPECT_NEAR(f.octaves, cap, 1e-9);
  }
}

// A generator that answers one value at every sample.
class ConstantFunction : public Function {
 public:
  // The narrower evaluations hand out the leading components, so one object can drive a parameter
  // of each domain.
  Vec4d value;
  uint32_t UniqueID() override { return 0x7e57004; }
  std::string ClassName() override { return "Constant"; }
  void Eval(double &o, FunContext *) override { o = value.x; }
  void Eval(Vec2d &o, FunContext *) override { o = Vec2d(value.x, value.y); }
  void Eval(Vec3d &o, FunContext *) override { o = Vec3d(value.x, value.y, value.z); }
  void Eval(Vec4d &o, FunContext *) override { o = value; }
};

// A detail that differs from row to row of a block.
class RowDetail : public Function {
 public:
  uint32_t UniqueID() override { return 0x7e57005; }
  std::string ClassName() override { return "RowDetail"; }
  // For rows at y = 0, 2 and 4 the detail is -0.5, 1 and 2.5.
  void Eval(double &o, FunContext *c) override { o = 0.75 * c->point.y - 0.5; }
};

// A "Smallest Feature" that differs from row to row of a block.
class RowFeature : public Function {
 public:
  uint32_t UniqueID() override { return 0x7e57006; }
  std::string ClassName() override { return "RowFeature"; }
  // For rows at y = 0, 2 and 4 the first component is 5, 85 and 165. In 3D the smallest of the
  // components is therefore 5 in the first row and 20 in the others.
  void Eval(Vec4d &o, FunContext *c) override { o = Vec4d(5 + 40 * c->point.y, 30, 20, 10); }
};

inline bool SameBytes(const Vec4d *a, const Vec4d *b, int n) { return std::memcmp(a, b, sizeof(Vec4d) * n) == 0; }

// Scratch memory with other values in it, so that a block that reads an
// entry it did not write shows.
inline void SpoilScratch() {
  MemStack &stack = globalCore->memStack;
  const int n = 1 << 12;
  double *junk = static_cast<double *>(stack.Push(n * sizeof(double)));
  // Popping leaves these numbers in place, so the next block's arrays start out holding them.
  for (int k = 0; k < n; ++k) junk[k] = 1e6 + k;
  stack.Pop();
}

TYPED_TEST(DomainFractal, InputsTheSameAtEverySampleGiveTheBitsOfDrivenOnes) {
  // An input that nothing drives is read once for the whole block; the block
  // must come out bit for bit as when the same values arrive sample by sample.
  TypeParam &f = this->f;
  this->Plug();
  struct Case {
    int domain;
    Vec4d smallest;
    int own;         // 0: no sample carries its spacing, 1: some do, 2: all do
    bool rowDetail;  // "Detail" driven, different in each row
    bool fixed;
    bool placed = true;       // "Position" driven by the sample's point
    bool rowFeature = false;  // "Smallest Feature" driven, different in each row
    bool rowExtra = false;    // the class's last own input driven, different in each row
  };
  const Case cases[] = {
      {3, Vec4d(0, 0, 0, 0), 2, false, false},
      {3, Vec4d(30, 20, 40, 0), 2, false, false},
      {3, Vec4d(30, 20, 40, 0), 1, true, false},
      {3, Vec4d(0, 0, 0, 0), 0, false, false},
      {2, Vec4d(5, 50, 0, 0), 1, false, false},
      {4, Vec4d(0, 0, 0, 0), 1, true, false},
      {4, Vec4d(9, 8, 7, 6), 0, true, false},
      {1, Vec4d(20, 0, 0, 0), 2, true, false},
      {3, Vec4d(30, 20, 40, 0), 2, true, true},
      {2, Vec4d(0, 0, 0, 0), 1, false, true},
      {3, Vec4d(30, 20, 40, 0), 0, true, false, false},
      {4, Vec4d(0, 0, 0, 0), 1, false, false, false},
      {3, Vec4d(0, 0, 0, 0), 2, false, false, true, true},
      {2, Vec4d(0, 0, 0, 0), 1, true, false, true, true},
      {3, Vec4d(30, 20, 40, 0), 1, false, false, true, false, true},
  };
  constexpr int kColumns = 4, kRows = 3, kN = kColumns * kRows;
  const int others[] = {domainfrac::kLargest, domainfrac::kSmallest, domainfrac::kOffset, domainfrac::kScale};
  for (const Case &t : cases) {
    // A case with a fixed count means nothing for a class without the switch.
    if (t.fixed && TypeParam::kFixed < 0) continue;
    SCOPED_TRACE(::testing::Message() << "domain " << t.domain << " own " << t.own << " row detail " << t.rowDetail
                                      << " fixed " << t.fixed);
    SetAndUpdate(f, TypeParam::kDomain, t.domain);
    if constexpr (TypeParam::kFixed >= 0) SetAndUpdate(f, TypeParam::kFixed, t.fixed ? 1 : 0);
    PointFunction where;
    RowDetail rows;
    if (t.placed)
      f.params[domainfrac::kPosition]->SetFunction(&where);
    else
      f.params[domainfrac::kPosition]->Set(Vec4d(12, -7, 3, 1), Dc());
    f.params[domainfrac::kLargest]->Set(Vec4d(1000, 700, 1300, 900), Dc());
    f.params[domainfrac::kSmallest]->Set(t.smallest, Dc());
    f.params[domainfrac::kOffset]->Set(Vec4d(0.5, -1.25, 2.0, -0.0), Dc());
    f.params[domainfrac::kScale]->Set(1.5, Dc());
    f.params[domainfrac::kDetail]->Set(0.3, Dc());
    RowFeature feature;
    if (t.rowDetail) f.params[domainfrac::kDetail]->SetFunction(&rows);
    if (t.rowFeature) f.params[domainfrac::kSmallest]->SetFunction(&feature);
    constexpr int kExtras = static_cast<int>(TypeParam::kExtraParams.size());
    // The last of the class's own parameters, or -1 when the case does not ask for it or the class
    // has none; without the second condition an empty list would be indexed at -1.
    const int rowExtra = t.rowExtra && kExtras > 0 ? TypeParam::kExtraParams[kExtras - 1] : -1;
    if (rowExtra >= 0) f.params[rowExtra]->SetFunction(&rows);
    FunContext c[kN];
    for (int k = 0; k < kN; ++k) {
      const int i = k % kColumns, j = k / kColumns;
      c[k].point = Vec3d(3.0 * i + 0.25 * j, 2.0 * j, 1.0 + 0.5 * i * j);
      // Sample 3 ends row 0 and sample 4 starts row 1, both with a spacing of 1.5. When Detail or
      // the feature limit changes by row, a count carried over just because the spacing is
      // unchanged would show.
      c[k].dP = i == 0 || i == kColumns - 1 ? 1.5 : 0.5 + 0.25 * k;  // alike across the ends of rows
      // With own == 1 the odd samples are marked, so marked and measured samples alternate along
      // each row.
      c[k].ownSpacing = t.own == 2 || (t.own == 1 && k % 2 == 1);
    }
    c[5].active = 0;

    Vec4d same[kN];
    double sameOne[kN];
    SpoilScratch();
    f.SIMDEval(same, c, kColumns, kRows);
    SpoilScratch();
    f.SIMDEval(sameOne, c, kColumns, kRows);
    // Samples that carry their spacing evaluate in a block as they do alone.
    for (int k = 0; k < kN; ++k) {
      if (!c[k].ownSpacing || !c[k].active) continue;
      double alone = 0;
      // Holds for marked samples only: the others measure their neighbours and would see a
      // different spacing alone.
      f.SIMDEval(&alone, &c[k], 1, 1);
      EXPECT_EQ(std::memcmp(&alone, &sameOne[k], sizeof alone), 0) << k << ": " << alone << " " << sameOne[k];
    }

    // The same values, now from generators.
    ConstantFunction constants[5 + 4];
    std::vector<int> driven;
    for (int index : others)
      if (index != domainfrac::kSmallest || !t.rowFeature) driven.push_back(index);
    if (!t.placed) driven.push_back(domainfrac::kPosition);
    if (!t.rowDetail) driven.push_back(domainfrac::kDetail);
    for (int index : TypeParam::kExtraParams)
      if (index != rowExtra) driven.push_back(index);
    // At most nine inputs are driven: the four in others, Position, Detail and three parameters of
    // the class's own, as many as constants has room for.
    for (size_t x = 0; x < driven.size(); ++x) {
      Param *p = f.params[driven[x]];
      // Read before the generator is attached, because afterwards the parameter would be asking
      // that generator for its value.
      constants[x].value = p->GetVec4d(Dc());
      // Were the generator refused, the input would stay undriven and the block would be compared
      // with itself.
      ASSERT_TRUE(p->SetFunction(&constants[x]));
    }
    Vec4d perSample[kN];
    double perSampleOne[kN];
    f.SIMDEval(perSample, c, kColumns, kRows);
    f.SIMDEval(perSampleOne, c, kColumns, kRows);
    // The next case expects undriven inputs, and a change of domain carries generators over to the
    // new parameters, so they are taken off here.
    for (int index : driven) f.params[index]->SetFunction(nullptr);
    f.params[domainfrac::kDetail]->SetFunction(nullptr);
    f.params[domainfrac::kSmallest]->SetFunction(nullptr);
    if (rowExtra >= 0) f.params[rowExtra]->SetFunction(nullptr);
    f.params[domainfrac::kPosition]->SetFunction(nullptr);

    EXPECT_TRUE(SameBytes(same, perSample, kN));
    EXPECT_EQ(std::memcmp(sameOne, perSampleOne, sizeof sameOne), 0);
    // Guards against two blocks that agree because both are zero. Sample 5 is the inactive one and
    // has to be zero.
    EXPECT_NE(same[0].x, 0.0);
    EXPECT_EQ(same[5].x, 0.0);
  }
}

TYPED_TEST(FixedOctaves, FixedCountHoldsForSamplesCarryingTheirOwnSpacing) {
  // A march's samples carry their own spacing; with the count fixed, the
  // reference spacing stands for it as it does for a point.
  TypeParam &f = this->f;
  this->Plug();
  SetAndUpdate(f, TypeParam::kFixed, 1);
  SetAndUpdate(f, TypeParam::kLacunarity, 2.0);
  const double expected = -std::log(globalCore->fixedSampleSpacing / 1000.0) / std::log(2.0);
  FunContext c[3];
  for (FunContext &k : c) {
    k.dP = 0.5;
    k.ownSpacing = 1;
  }
  c[1].point = Vec3d(4, 0, 0);
  // f.octaves tells the count of a block's last sample alone, so blocks of one, two and three
  // samples bring each sample to the end in turn.
  for (int last = 0; last < 3; ++last) {
    double out[3];
    f.SIMDEval(out, c, last + 1, 1);
    EXPECT_NEAR(f.octaves, expected, 1e-12) << last;
  }
}

TYPED_TEST(DomainFractal, MarkedSamplesLeaveTheSpacingsOfTheirNeighboursAsTheyWere) {
  // A sample that carries its own spacing measures no edge for itself, but
  // its unmarked neighbours still measure theirs to it; it evaluates as it
  // would alone.
  TypeParam &f = this->f;
  this->Plug();
  PointFunction where;
  f.params[domainfrac::kPosition]->SetFunction(&where);
  constexpr int kColumns = 5, kRows = 4, kN = kColumns * kRows;
  FunContext plain[kN];
  for (int k = 0; k < kN; ++k) {
    const int i = k % kColumns, j = k / kColumns;
    // Uneven gaps, so that an edge read from the wrong pair shows.
    plain[k].point = Vec3d(0.7 * i * i + j, 1.3 * j * j + 0.1 * i, 0.2 * i);
    plain[k].dP = 0.25 + 0.125 * k;
  }
  plain[7].active = 0;
  double unmarked[kN];
  // The reference: every sample measures its neighbours here, and the unmarked ones must repeat
  // these bits in each pattern below.
  f.SIMDEval(unmarked, plain, kColumns, kRows);
  const std::vector<std::vector<int>> patterns = {
      {0}, {1, 2}, {6, 8, 12}, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18}, {5, 6, 8, 9}, {3, 4, 8, 9, 13, 14, 18, 19}};
  for (const std::vector<int> &marked : patterns) {
    FunContext c[kN];
    std::copy(plain, plain + kN, c);
    for (int k : marked) c[k].ownSpacing = 1;
    double out[kN];
    f.SIMDEval(out, c, kColumns, kRows);
    for (int k = 0; k < kN; ++k) {
      SCOPED_TRACE(::testing::Message() << "sample " << k << " of pattern " << marked.size());
      if (!c[k].active) continue;
      double expected = unmarked[k];
      // A marked sample is compared with a block of itself alone, not with the first run, where it
      // still measured its spacing.
      if (c[k].ownSpacing) f.SIMDEval(&expected, &c[k], 1, 1);
      EXPECT_EQ(std::memcmp(&out[k], &expected, sizeof expected), 0) << out[k] << " " << expected;
    }
  }
}

TYPED_TEST(DomainFractal, BlockOfDoublesIsTheFirstComponentOfTheVectorBlock) {
  // The double block may prepare the octaves of several samples together;
  // each value is still the one its sample's kernel gives alone.
  TypeParam &f = this->f;
  this->Plug();
  PointFunction where;
  for (int d = 1; d <= 4; ++d) {
    SetAndUpdate(f, TypeParam::kDomain, d);
    f.params[domainfrac::kPosition]->SetFunction(&where);
    // One sample, even and odd numbers, so that samples left over when several are prepared
    // together are covered too.
    for (int n : {1, 2, 5, 8}) {
      SCOPED_TRACE(::testing::Message() << "domain " << d << ", " << n << " samples");
      std::vector<FunContext> c(n);
      for (int k = 0; k < n; ++k) {
        c[k].point = Vec3d(40.0 * k * k + 3, 17.0 - 9 * k, 2.5 * k);
        // The shifts for k = 0 to 7 are 0, 2, 4, 6, 8, 10, 1 and 3. The spacing grows to 20.48 and
        // then drops to 0.04, so samples prepared together need quite different numbers of
        // octaves.
        c[k].dP = 0.02 * (1 << (2 * k % 11));  // counts from about 1 to 15 octaves
        c[k].ownSpacing = 1;
      }
      // An inactive sample in the middle leaves a gap that must not move the values of those after
      // it.
      if (n > 4) c[2].active = 0;
      std::vector<double> one(n, 7.0);
      std::vector<Vec2d> two(n);
      f.SIMDEval(one.data(), c.data(), n, 1);
      f.SIMDEval(two.data(), c.data(), n, 1);
      for (int k = 0; k < n; ++k) {
        // The vector block serves as the reference; its x is the same kernel at the same point.
        EXPECT_EQ(std::memcmp(&one[k], &two[k].x, sizeof(double)), 0) << k << ": " << one[k] << " " << two[k].x;
        if (c[k].active) {
          EXPECT_NE(one[k], 0.0) << k;
        }
      }
    }
    f.params[domainfrac::kPosition]->SetFunction(nullptr);
  }
}

// The weights' clamps, as minimum and maximum, against the comparisons they
// stand for: the same bits everywhere, the sign of zero and NaN included.
TEST(DomainFractalClamp, SameBitsAsTheComparisons) {
  auto bits = [](double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  // A NaN fails both comparisons and passes with its sign and payload. -0 is not less than 0 and
  // so keeps its sign. A minimum or maximum with its operands swapped would lose one or the other.
  auto reference = [](double v, double lo) {
    if (v > 1.0) v = 1.0;
    if (v < lo) v = lo;
    return v;
  };
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  // 1.5 becomes 1 in both clamps, while -2 becomes 0 in one and -1 in the other. The denormals
  // 1e-320 and -1e-320 show that a tiny value inside the range is not flushed to zero.
  for (double v : {0.5, 1.0, 1.5, 0.0, -0.0, -0.5, -1.0, -2.0, 1e-320, -1e-320, inf, -inf, nan, -nan}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(bits(domainfrac::Clamp01(v)), bits(reference(v, 0.0)));
    EXPECT_EQ(bits(domainfrac::Clamp11(v)), bits(reference(v, -1.0)));
  }
}
