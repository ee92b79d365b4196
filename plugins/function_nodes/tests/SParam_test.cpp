// The keyed parameter's construction, ranges, comparison, cloning, copying
// and blending.
#include "SParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "ExtremeHelper.h"
#include "RampSource.h"
#include "TypedValues.h"

// Allocation accounting for the failure tests: when armed, the n-th
// allocation fails, and allocations still live are counted.
namespace {
// Builds keyed parameters directly, without loading the module, and checks them through their
// public fields. Many tests raise numKeys and write further keys by hand, which works because a
// new parameter has room for sixteen; a clone has no spare room. Range conversions are checked
// against a table with a row per argument type and a column per parameter type. The counters at
// the top steer a replacement of the program's global new and delete, and are switched on just
// while a clone is being made to fail.
bool gCounting = false;
// Allocations left until one fails; 0 means none will. It reaches 0 at the failure, so allocations
// after that succeed again.
int gFailAt = 0;
// Allocations less frees since counting began. A block made earlier but freed meanwhile would push
// it below the true number.
long gLive = 0;
}  // namespace

void *operator new(size_t n) {
  // gCounting is tested first so that the countdown stands still while counting is off. With
  // gFailAt at 3, two allocations bring it to 1, and the third brings it to 0 and throws before
  // anything is allocated or counted.
  if (gCounting && gFailAt > 0 && --gFailAt == 0) throw std::bad_alloc();
  // malloc may return null for zero bytes, but operator new must return a real pointer, so one
  // byte is asked for.
  void *p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  if (gCounting) ++gLive;
  return p;
}
void operator delete(void *p) noexcept {
  if (p && gCounting) --gLive;
  std::free(p);
}
void operator delete(void *p, size_t) noexcept { operator delete(p); }

namespace {

// ---- construction ----

template <class T>
class SParamNew : public ::testing::Test {};
using KeyedTypes = ::testing::Types<int, double, Vec2d, Vec3d, Vec4d, Color, ColorA, std::string>;
// Quaternion is not in the list: a quaternion parameter is a class of its own, QuaternionParam,
// built from a Vec4d.
TYPED_TEST_SUITE(SParamNew, KeyedTypes);

// Declared without a body: a type added to KeyedTypes without a specialisation here fails at link
// time instead of being tested with a default value.
template <class T>
T Sample();
template <>
int Sample<int>() {
  return -7;
}
template <>
double Sample<double>() {
  return 1.0;
}
template <>
Vec2d Sample<Vec2d>() {
  return Vec2d(1, 2);
}
template <>
Vec3d Sample<Vec3d>() {
  return Vec3d(1, 2, 3);
}
template <>
Vec4d Sample<Vec4d>() {
  return Vec4d(1, 2, 3, 4);
}
template <>
Color Sample<Color>() {
  return Color(0.1, 0.2, 0.3);
}
template <>
ColorA Sample<ColorA>() {
  return ColorA(0.1, 0.2, 0.3, 0.4);
}
// Its characters need storage on the heap, which the clone-failure test relies on for one more
// allocation that can fail.
template <>
std::string Sample<std::string>() {
  return "a text longer than the small-string buffer";
}

TYPED_TEST(SParamNew, HasOneKeyAtZeroRoomForSixteenAndTheWidestRange) {
  using T = TypeParam;
  RampSource owner;
  SParam<T> p(&owner, Sample<T>());
  EXPECT_EQ(p.generator, nullptr);
  EXPECT_EQ(p.functionList.head, nullptr);
  EXPECT_EQ(p.functionList.tail, nullptr);
  EXPECT_EQ(p.functionList.count, 0);
  EXPECT_EQ(p.owner, &owner);
  // valueRef is an untyped second pointer to the same storage, so whatever replaces values must
  // update it too.
  EXPECT_EQ(p.valueRef, static_cast<void *>(p.values));
  EXPECT_EQ(p.numKeys, 1);
  EXPECT_EQ(p.maxKeys, 16);
  EXPECT_EQ(p.keyPositions[0], 0.0);
  EXPECT_EQ(p.converter, &globalConverter);
  EXPECT_EQ(p.aux2, 0);
  EXPECT_EQ(p.aux3, 0);
  EXPECT_EQ(p.aux4, 0);
  EXPECT_EQ(p.aux5, -1);
  EXPECT_EQ(p.aux6, 14);
  EXPECT_EQ(p.aux8, 0);
  EXPECT_EQ(p.aux9, 0);
  EXPECT_EQ(p.aux10, 0);
  EXPECT_EQ(p.aux11, 0);
  EXPECT_TRUE(p.name.empty());
  EXPECT_TRUE(p.text2.empty());
  EXPECT_TRUE(p.text3.empty());
  EXPECT_TRUE(SameValue(p.values[0], Sample<T>()));
  T mn, mx;
  ExtremeHelper::GetExtremes(mn, mx);
  EXPECT_TRUE(SameValue(p.min, mn));
  EXPECT_TRUE(SameValue(p.max, mx));
  EXPECT_EQ(p.Type(), ParamTypeOf<T>::value);
}

TEST(SParam, NewDoubleParameter) {
  SParam<double> p(nullptr, 1.0);
  EXPECT_EQ(p.numKeys, 1);
  EXPECT_EQ(p.keyPositions[0], 0.0);
  EXPECT_EQ(p.values[0], 1.0);
  EXPECT_EQ(p.maxKeys, 16);
  EXPECT_EQ(p.min, -DBL_MAX);
  EXPECT_EQ(p.max, DBL_MAX);
}

// ---- SetRange: every argument type into every parameter type ----

struct RangeColumns {
  int i;
  double d;
  Vec2d v2;
  Vec3d v3;
  Vec4d v4;
  Color c;
  ColorA ca;
  std::string s;
};
struct RangeRow {
  const char *argument;
  std::function<void(Param *)> setRange;  // SetRange(a, a) through the virtual table
  RangeColumns expected;
};

// Captures the argument by value, as the function is kept in a table and runs long after this
// returns. U fixes the overload of SetRange at compile time; the call through Param then picks the
// parameter's type at run time.
template <class U>
std::function<void(Param *)> RangeOf(U a) {
  return [a](Param *p) { p->SetRange(a, a); };
}

// Integers map to colours through 255: 51 becomes 51 / 255 = 0.2. The other way a colour is
// averaged first, so 1.5 * 0.3333333333333 is just under 0.5, which times 255 is about 127.5, cut
// to 127; ColorA multiplies the average by its alpha of 0.5, giving about 63.75, cut to 63. A
// quaternion yields half the arcsine of its fourth component as a double, but its first component
// as an int, 3.75 cut to 3. A Vec2d fills a ColorA as grey plus alpha.
const RangeRow kRangeRows[] = {
    {"int 51",
     RangeOf(51),
     {51, 51, {51, 51}, {51, 51, 51}, {51, 51, 51, 51}, {0.2, 0.2, 0.2}, {0.2, 0.2, 0.2, 1}, "51"}},
    {"double -2.75",
     RangeOf(-2.75),
     {-2,
      -2.75,
      {-2.75, -2.75},
      {-2.75, -2.75, -2.75},
      {-2.75, -2.75, -2.75, -2.75},
      {-2.75, -2.75, -2.75},
      {-2.75, -2.75, -2.75, 1},
      "-2.75"}},
    {"Vec2d",
     RangeOf(Vec2d(1.5, -2.5)),
     {1, 1.5, {1.5, -2.5}, {1.5, -2.5, 0}, {1.5, -2.5, 0, 0}, {1.5, -2.5, 0}, {1.5, 1.5, 1.5, -2.5}, "1.5 -2.5"}},
    {"Vec3d",
     RangeOf(Vec3d(-1.5, 2.5, 3.25)),
     {-1,
      -1.5,
      {-1.5, 2.5},
      {-1.5, 2.5, 3.25},
      {-1.5, 2.5, 3.25, 0},
      {-1.5, 2.5, 3.25},
      {-1.5, 2.5, 3.25, 1},
      "-1.5 2.5 3.25"}},
    {"Vec4d",
     RangeOf(Vec4d(2.5, -3.5, 4.5, 0.125)),
     {2,
      2.5,
      {2.5, -3.5},
      {2.5, -3.5, 4.5},
      {2.5, -3.5, 4.5, 0.125},
      {2.5, -3.5, 4.5},
      {2.5, -3.5, 4.5, 0.125},
      "2.5 -3.5 4.5 0.125"}},
    {"Quaternion",
     RangeOf(Quaternion(3.75, 0.25, -0.5, 0.5)),
     {3,
      0.5 * std::asin(0.5),
      {3.75, 0.25},
      {3.75, 0.25, -0.5},
      {3.75, 0.25, -0.5, 0.5},
      {3.75, 0.25, -0.5},
      {3.75, 0.25, -0.5, 0.5},
      "3.75 0.25 -0.5 0.5"}},
    // A colour becomes a vector as red, blue, green.
    {"Color",
     RangeOf(Color(0.25, 0.5, 0.75)),
     {127,
      ((0.25 + 0.75) + 0.5) * 0.3333333333333,
      {0.25, 0.75},
      {0.25, 0.75, 0.5},
      {0.25, 0.75, 0.5, 0},
      {0.25, 0.5, 0.75},
      {0.25, 0.5, 0.75, 1},
      "0.25 0.5 0.75"}},
    {"ColorA",
     RangeOf(ColorA(0.25, 0.5, 0.75, 0.5)),
     {63,
      ((0.25 + 0.75) + 0.5) * 0.3333333333333 * 0.5,
      {0.25, 0.75},
      {0.25, 0.75, 0.5},
      {0.25, 0.75, 0.5, 0.5},
      {0.25, 0.5, 0.75},
      {0.25, 0.5, 0.75, 0.5},
      "0.25 0.5 0.75 0.5"}},
    {"string",
     RangeOf(std::string("1.5 -2 3 4.5")),
     {1, 1.5, {1.5, -2}, {1.5, -2, 3}, {1.5, -2, 3, 4.5}, {1.5, -2, 3}, {1.5, -2, 3, 4.5}, "1.5 -2 3 4.5"}},
};

template <class T>
void ExpectRange(Param *p, const T &expected) {
  SParam<T> *s = static_cast<SParam<T> *>(p);
  EXPECT_TRUE(SameValue(s->min, expected)) << "min " << Show(s->min) << " expected " << Show(expected);
  EXPECT_TRUE(SameValue(s->max, expected)) << "max " << Show(s->max) << " expected " << Show(expected);
}

TEST(SParam, SetRangeConvertsEveryTypeIntoEveryType) {
  for (const RangeRow &row : kRangeRows) {
    SCOPED_TRACE(row.argument);
    SParam<int> i(nullptr, 0);
    SParam<double> d(nullptr, 0);
    SParam<Vec2d> v2(nullptr, Vec2d());
    SParam<Vec3d> v3(nullptr, Vec3d());
    SParam<Vec4d> v4(nullptr, Vec4d());
    SParam<Color> c(nullptr, Color());
    SParam<ColorA> ca(nullptr, ColorA());
    SParam<std::string> s(nullptr, std::string());
    for (Param *p : std::initializer_list<Param *>{&i, &d, &v2, &v3, &v4, &c, &ca, &s}) row.setRange(p);
    ExpectRange(&i, row.expected.i);
    ExpectRange(&d, row.expected.d);
    ExpectRange(&v2, row.expected.v2);
    ExpectRange(&v3, row.expected.v3);
    ExpectRange(&v4, row.expected.v4);
    ExpectRange(&c, row.expected.c);
    ExpectRange(&ca, row.expected.ca);
    ExpectRange(&s, row.expected.s);
    // The keys are never clamped into the range.
    EXPECT_EQ(i.values[0], 0);
  }
}

TEST(SParam, SetRangeEdgeCases) {
  SParam<int> i(nullptr, 100);
  Param *p = &i;
  // Cut toward zero, 2.9 becomes 2 and -2.9 becomes -2, not -3. The low end is then above the high
  // one and stays so.
  p->SetRange(2.9, -2.9);
  EXPECT_EQ(i.min, 2);
  EXPECT_EQ(i.max, -2);
  EXPECT_EQ(i.values[0], 100);
  p->SetRange(Color(1, 1, 1), Color(1, 1, 1));
  // White averages to 3 * 0.3333333333333 = 0.9999999999999, and 255 times that is just short of
  // 255, so it is cut to 254.
  EXPECT_EQ(i.min, 254);

  SParam<double> d(nullptr, 0);
  p = &d;
  p->SetRange(Color(1, 1, 1), Color(1, 1, 1));
  EXPECT_DOUBLE_EQ(d.min, 0.9999999999999);
  EXPECT_LT(d.min, 1.0);
  p->SetRange(Quaternion(0, 0, 0, 1), Quaternion(0, 0, 0, 1));
  EXPECT_DOUBLE_EQ(d.max, 0.7853981633974483);

  SParam<Vec3d> v3(nullptr, Vec3d());
  static_cast<Param *>(&v3)->SetRange(Color(0.1, 0.2, 0.3), Color(0.1, 0.2, 0.3));
  EXPECT_EQ(v3.min, Vec3d(0.1, 0.3, 0.2));

  SParam<ColorA> ca(nullptr, ColorA());
  static_cast<Param *>(&ca)->SetRange(Vec2d(0.5, 0.25), Vec2d(0.5, 0.25));
  EXPECT_EQ(ca.min, ColorA(0.5, 0.5, 0.5, 0.25));

  SParam<Color> c(nullptr, Color());
  static_cast<Param *>(&c)->SetRange(51, 51);
  EXPECT_EQ(c.min, Color(0.2, 0.2, 0.2));

  // Ends are stored in their own order in every type.
  SParam<Vec2d> v2(nullptr, Vec2d());
  static_cast<Param *>(&v2)->SetRange(5, -5);
  EXPECT_EQ(v2.min, Vec2d(5, 5));
  EXPECT_EQ(v2.max, Vec2d(-5, -5));
}

TEST(SParam, SetRangeFromUnreadableTextKeepsWhatTheConverterLeaves) {
  SParam<Vec2d> v(nullptr, Vec2d());
  static_cast<Param *>(&v)->SetRange(Vec2d(1, 2), Vec2d(3, 4));
  // The text is read over the range already held. In the first text 7 replaces x and reading stops
  // at the word, so y keeps 2; the second has no number in it, so both parts of max stay.
  static_cast<Param *>(&v)->SetRange(std::string("7 oops"), std::string("nothing"));
  EXPECT_EQ(v.min, Vec2d(7, 2));
  EXPECT_EQ(v.max, Vec2d(3, 4));
}

// ---- IsIdentical ----

TEST(SParam, IsIdentical) {
  struct Case {
    const char *what;
    std::function<std::pair<Param *, Param *>()> make;
    int expected;
  };
  RampSource gen;  // outlives the parameters it drives
  // Parameters are owned by this list so each case stands alone.
  std::vector<std::unique_ptr<Param>> keep;
  // The list owns the parameters and the pairs hold bare pointers, so a case may give the same
  // parameter twice without deleting it twice.
  auto own = [&](Param *p) {
    keep.emplace_back(p);
    return p;
  };
  auto keyed = [&](double v0, double v1, double pos1) {
    auto *p = new SParam<double>(nullptr, v0);
    p->numKeys = 2;
    p->values[1] = v1;
    p->keyPositions[1] = pos1;
    return own(p);
  };
  const Case cases[] = {
      {"same keys", [&] { return std::make_pair(keyed(1, 2, 0.5), keyed(1, 2, 0.5)); }, 1},
      {"name and range differ",
       [&] {
         Param *a = keyed(1, 2, 0.5), *b = keyed(1, 2, 0.5);
         // Name, range and generator are left out of the comparison; for two parameters of one
         // type the keys alone decide.
         b->name = "other";
         b->SetRange(-1.0, 1.0);
         b->SetFunction(&gen);
         return std::make_pair(a, b);
       },
       1},
      {"value differs", [&] { return std::make_pair(keyed(1, 2, 0.5), keyed(1, 3, 0.5)); }, 0},
      {"position differs", [&] { return std::make_pair(keyed(1, 2, 0.5), keyed(1, 2, 0.75)); }, 0},
      {"key count differs", [&] { return std::make_pair(keyed(1, 2, 0.5), own(new SParam<double>(nullptr, 1))); }, 0},
      {"NaN is not itself",
       [&] {
         // A parameter is compared with itself, so an early answer for equal pointers would give
         // 1. NaN is unequal to itself, and the keys must really be compared for the result to be
         // 0.
         Param *a = own(new SParam<double>(nullptr, std::nan("")));
         return std::make_pair(a, a);
       },
       0},
      {"NaN component",
       [&] {
         Param *a = own(new SParam<Vec3d>(nullptr, Vec3d(1, std::nan(""), 3)));
         return std::make_pair(a, a);
       },
       0},
      {"type differs",
       [&] { return std::make_pair(own(new SParam<double>(nullptr, 0)), own(new SParam<int>(nullptr, 0))); }, 0},
      {"vector against quaternion",
       [&] {
         return std::make_pair(own(new SParam<Vec4d>(nullptr, Vec4d())), own(new QuaternionParam(nullptr, Vec4d())));
       },
       0},
      {"same texts",
       [&] {
         return std::make_pair(own(new SParam<std::string>(nullptr, std::string("ab"))),
                               own(new SParam<std::string>(nullptr, std::string("ab"))));
       },
       1},
      {"texts differ",
       [&] {
         return std::make_pair(own(new SParam<std::string>(nullptr, std::string("ab"))),
                               own(new SParam<std::string>(nullptr, std::string("abc"))));
       },
       0},
      {"colours differ in one component",
       [&] {
         return std::make_pair(own(new SParam<ColorA>(nullptr, ColorA(0, 0, 0, 1))),
                               own(new SParam<ColorA>(nullptr, ColorA(0, 0, 0, 0.5))));
       },
       0},
      {"no keys",
       [&] {
         Param *a = keyed(1, 2, 0.5), *b = keyed(3, 4, 0.25);
         // With no keys to compare the two match, although the values 1, 2 and 3, 4 still lie in
         // their storage.
         a->numKeys = b->numKeys = 0;
         return std::make_pair(a, b);
       },
       1},
  };
  for (const Case &c : cases) {
    auto [a, b] = c.make();
    EXPECT_EQ(a->IsIdentical(b), c.expected) << c.what;
  }
}

// ---- Clone ----

TEST(SParam, CloneCopiesKeysRangeNameAndSomeWords) {
  RampSource owner, newOwner, gen;
  SParam<Vec2d> p(&owner, Vec2d(1, 2));
  p.numKeys = 3;
  for (int i = 0; i < 3; ++i) {
    p.keyPositions[i] = i * 0.5;
    p.values[i] = Vec2d(i, -i);
  }
  p.SetRange(Vec2d(-1, -2), Vec2d(3, 4));
  p.name = "Point";
  p.text2 = "t2";
  p.text3 = "t3";
  // These words get values other than those a new parameter has, so a word that was copied can be
  // told from one left at its default.
  p.aux2 = 1;
  p.aux3 = 33;
  p.aux4 = 44;
  p.aux5 = 55;
  p.aux6 = 12;
  p.aux8 = 88;
  p.aux9 = 1;
  p.aux10 = 10;
  p.aux11 = 11;
  p.SetFunction(&gen);
  p.functionList.Add(&gen);

  std::unique_ptr<Param> made(p.Clone(&newOwner));
  auto *c = dynamic_cast<SParam<Vec2d> *>(made.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Type(), PTYPE_VEC2D);
  EXPECT_EQ(c->owner, &newOwner);
  EXPECT_EQ(c->numKeys, 3);
  // Storage is cut to the keys in use, 3 rather than the source's 16, so a key can't be added to a
  // clone without new storage.
  EXPECT_EQ(c->maxKeys, 3);
  EXPECT_NE(c->values, p.values);
  EXPECT_EQ(c->valueRef, static_cast<void *>(c->values));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(c->keyPositions[i], p.keyPositions[i]);
    EXPECT_EQ(c->values[i], p.values[i]);
  }
  EXPECT_EQ(c->min, Vec2d(-1, -2));
  EXPECT_EQ(c->max, Vec2d(3, 4));
  EXPECT_EQ(c->name, "Point");
  EXPECT_EQ(c->aux2, 1);
  EXPECT_EQ(c->aux3, 33);
  EXPECT_EQ(c->aux5, 55);
  EXPECT_EQ(c->aux6, 12);
  // Not copied.
  EXPECT_EQ(c->generator, nullptr);
  EXPECT_EQ(c->functionList.count, 0);
  EXPECT_EQ(c->functionList.head, nullptr);
  EXPECT_TRUE(c->text2.empty());
  EXPECT_TRUE(c->text3.empty());
  EXPECT_EQ(c->aux4, 0);
  EXPECT_EQ(c->aux8, 0);
  EXPECT_EQ(c->aux9, 0);
  EXPECT_EQ(c->aux10, 0);
  EXPECT_EQ(c->aux11, 0);
  EXPECT_EQ(gen.DrivenParams().size(), 1u);  // the generator is not shared
  EXPECT_TRUE(c->IsIdentical(&p));
}

// Null asks for the source's own owner, not for a parameter without one. The quaternion is tried
// as well because it has a type of its own that the clone must keep.
TEST(SParam, CloneWithoutOwnerBelongsToTheSourcesOwner) {
  RampSource owner;
  SParam<std::string> p(&owner, std::string("x"));
  std::unique_ptr<Param> c(p.Clone(nullptr));
  EXPECT_EQ(c->owner, &owner);
  QuaternionParam q(&owner, Vec4d(1, 2, 3, 4));
  std::unique_ptr<Param> cq(q.Clone(nullptr));
  EXPECT_EQ(cq->Type(), PTYPE_QUATERNION);
  EXPECT_EQ(cq->owner, &owner);
  EXPECT_TRUE(cq->IsIdentical(&q));
}

template <class P>
void ExpectCloneReleasesEverythingWhenStorageFails(P &source) {
  int failures = 0;
  // Runs the clone again and again, failing one allocation later at each pass, until it succeeds.
  // If a clone needs three allocations, passes 1 to 3 fail and pass 4 ends the loop with failures
  // at 3. The limit of 200 ends the loop even if no clone succeeds.
  for (int failAt = 1; failAt < 200; ++failAt) {
    gLive = 0;
    gFailAt = failAt;
    gCounting = true;
    Param *c = nullptr;
    try {
      c = source.Clone(nullptr);
    } catch (const std::bad_alloc &) {
      // Counting stops before the expectations, since the test framework allocates memory of its
      // own and would disturb gLive.
      gCounting = false;
      ++failures;
      EXPECT_EQ(gLive, 0) << "left behind after failing allocation " << failAt;
      continue;
    }
    gCounting = false;
    gFailAt = 0;
    EXPECT_TRUE(c->IsIdentical(&source));
    delete c;
    break;
  }
  gCounting = false;
  gFailAt = 0;
  EXPECT_GE(failures, 3);  // the object, its values and its positions at least
}

TEST(SParam, CloneFailurePartWayReleasesThePartlyBuiltParameter) {
  SParam<double> d(nullptr, 1.0);
  d.numKeys = 2;
  d.keyPositions[1] = 1.0;
  d.values[1] = 3.0;
  ExpectCloneReleasesEverythingWhenStorageFails(d);
  SParam<std::string> s(nullptr, Sample<std::string>());
  // The long value and the long name each need storage of their own, which adds points where the
  // clone can fail after other parts were built.
  s.name = "a name long enough to need storage of its own";
  ExpectCloneReleasesEverythingWhenStorageFails(s);
  QuaternionParam q(nullptr, Vec4d(1, 2, 3, 4));
  ExpectCloneReleasesEverythingWhenStorageFails(q);
}

// ---- Copy ----

SParam<double> *ThreeKeys() {
  // Keys 10, 20 and 30 at positions 1, 2 and 3. The first is not at 0, where a new parameter has
  // it, so a copy that left out the positions would show. The caller owns the result.
  auto *s = new SParam<double>(nullptr, 0);
  s->numKeys = 3;
  for (int i = 0; i < 3; ++i) {
    s->keyPositions[i] = 1.0 + i;
    s->values[i] = 10.0 * (i + 1);
  }
  return s;
}

TEST(SParam, CopyIntoRoomyStorageKeepsIt) {
  std::unique_ptr<SParam<double>> source(ThreeKeys());
  RampSource gen;
  SParam<double> p(nullptr, 5);
  p.name = "kept";
  p.SetRange(-1.0, 1.0);
  p.SetFunction(&gen);
  double *storage = p.values;
  p.Copy(source.get());
  EXPECT_EQ(p.numKeys, 3);
  EXPECT_EQ(p.maxKeys, 16);
  EXPECT_EQ(p.values, storage);
  EXPECT_TRUE(p.IsIdentical(source.get()));
  EXPECT_EQ(p.name, "kept");
  EXPECT_EQ(p.min, -1.0);
  EXPECT_EQ(p.max, 1.0);
  EXPECT_EQ(p.generator, &gen);
}

TEST(SParam, CopyIntoTooSmallStorageReplacesIt) {
  std::unique_ptr<SParam<double>> source(ThreeKeys());
  SParam<double> two(nullptr, 1);
  two.numKeys = 2;
  two.keyPositions[1] = 0.5;
  // Cloning is how the test gets a parameter with room for just two keys; one built directly has
  // room for sixteen.
  std::unique_ptr<Param> made(two.Clone(nullptr));
  auto *p = static_cast<SParam<double> *>(made.get());
  ASSERT_EQ(p->maxKeys, 2);
  double *old = p->values;
  p->Copy(source.get());
  EXPECT_EQ(p->maxKeys, 3);
  EXPECT_EQ(p->numKeys, 3);
  EXPECT_NE(p->values, old);
  EXPECT_EQ(p->valueRef, static_cast<void *>(p->values));
  EXPECT_TRUE(p->IsIdentical(source.get()));
}

TEST(SParam, CopyFromAnotherTypeChangesNothing) {
  SParam<int> source(nullptr, 9);
  SParam<double> p(nullptr, 2.5);
  p.Copy(&source);
  EXPECT_EQ(p.numKeys, 1);
  EXPECT_EQ(p.values[0], 2.5);
  SParam<Vec4d> v(nullptr, Vec4d(1, 2, 3, 4));
  QuaternionParam q(nullptr, Vec4d(5, 6, 7, 8));
  // Both are built from a Vec4d, yet Copy goes by the parameter's type and leaves v alone, without
  // an error.
  v.Copy(&q);
  EXPECT_EQ(v.values[0], Vec4d(1, 2, 3, 4));
}

// ---- blending ----

TEST(SParam, IntAccumulateTruncatesAtEveryCall) {
  struct Case {
    int value, source;
    double weight;
    int expected;
  };
  // The sums are cut toward zero: 3 + 2.5 = 5.5 gives 5, -3 - 0.5 = -3.5 gives -3, not -4, and 10
  // - 6 gives 4.
  for (const Case &c : {Case{3, 5, 0.5, 5}, Case{-3, 1, -0.5, -3}, Case{0, 7, 1.0, 7}, Case{10, 3, -2.0, 4}}) {
    SParam<int> p(nullptr, c.value), s(nullptr, c.source);
    p.Accumulate(&s, c.weight);
    EXPECT_EQ(p.values[0], c.expected) << c.value << " + " << c.source << " * " << c.weight;
  }
  // Truncated after each addition: 1.5 -> 1, then 1 + 1.5 -> 2.
  SParam<int> p(nullptr, 100), s(nullptr, 3);
  p.StartAccumulate();
  EXPECT_EQ(p.values[0], 0);
  p.Accumulate(&s, 0.5);
  p.Accumulate(&s, 0.5);
  EXPECT_EQ(p.values[0], 2);
}

TEST(SParam, BlendIsTheWeightedSumPerComponent) {
  SParam<ColorA> p(nullptr, ColorA(9, 9, 9, 9)), a(nullptr, ColorA(1, 0, 0.5, 1)), b(nullptr, ColorA(0, 1, 0.25, 0));
  p.numKeys = a.numKeys = b.numKeys = 2;
  p.keyPositions[1] = 7.0;
  p.values[1] = ColorA(9, 9, 9, 9);
  a.values[1] = ColorA(2, 2, 2, 2);
  b.values[1] = ColorA(4, 4, 4, 4);
  p.StartAccumulate();
  EXPECT_EQ(p.values[0], ColorA(0, 0, 0, 0));
  // The third component of key 0 is 0.5 * 0.25 + 0.25 * 0.75 = 0.3125, and key 1 is 2 * 0.25 + 4 *
  // 0.75 = 3.5. These fractions are exact in binary, so the sums can be compared without a
  // tolerance.
  p.Accumulate(&a, 0.25);
  p.Accumulate(&b, 0.75);
  EXPECT_EQ(p.values[0], ColorA(0.25, 0.75, 0.3125, 0.25));
  EXPECT_EQ(p.values[1], ColorA(3.5, 3.5, 3.5, 3.5));
  EXPECT_EQ(p.keyPositions[0], 0.0);
  EXPECT_EQ(p.keyPositions[1], 7.0);  // positions are never touched

  SParam<Vec3d> v(nullptr, Vec3d(5, 5, 5)), va(nullptr, Vec3d(1, 2, 4));
  v.StartAccumulate();
  v.Accumulate(&va, -0.5);
  EXPECT_EQ(v.values[0], Vec3d(-0.5, -1, -2));
}

TEST(SParam, AccumulateNeverReadsPastTheSourcesKeys) {
  SParam<double> p(nullptr, 0), s(nullptr, 2);
  p.numKeys = 3;
  // The source has room for sixteen, so these slots exist; if they were read, 99 would turn up in
  // p.
  s.values[1] = s.values[2] = 99;  // slots beyond the source's one key
  p.StartAccumulate();
  p.Accumulate(&s, 1.0);
  EXPECT_EQ(p.values[0], 2.0);
  EXPECT_EQ(p.values[1], 0.0);
  EXPECT_EQ(p.values[2], 0.0);
}

TEST(SParam, TextsAreNotBlended) {
  SParam<std::string> p(nullptr, std::string("keep me")), s(nullptr, std::string("other"));
  // Both calls leave a text as it is; StartAccumulate does not even clear it.
  p.StartAccumulate();
  p.Accumulate(&s, 1.0);
  EXPECT_EQ(p.values[0], "keep me");
}

// ---- the list ----

TEST(TList, DeleteListEmptiesButLeavesTheCursor) {
  TList<Function *> empty;
  empty.DeleteList();
  EXPECT_EQ(empty.head, nullptr);
  EXPECT_EQ(empty.tail, nullptr);
  EXPECT_EQ(empty.count, 0);

  RampSource a, b, c;
  TList<Function *> list;
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  TListNode<Function *> *cursor = list.head->next;
  // The cursor is put on the middle node, so that DeleteList frees the very node it points at.
  list.cursor = cursor;
  list.DeleteList();
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.cursor, cursor);  // not touched (it no longer points at a node)
  // Clears the dangling pointer so that nothing after this can follow it.
  list.cursor = nullptr;
  EXPECT_EQ(a.ClassName(), "Ramp Source");  // the items themselves live on
}

}  // namespace
