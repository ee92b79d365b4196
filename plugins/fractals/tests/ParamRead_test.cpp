// ReadParam answers exactly what the parameter's virtual getter answers,
// whatever kind of parameter it is given.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ParamRead.h"
#include "SParam.h"
#include "TestBases.h"

namespace {

// Concrete owner handed to the parameters under test. The test declares it before any parameter is
// made, so it outlives them all.
class Owner : public ParamObj {
 public:
  uint32_t UniqueID() override { return 0x7FF20; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Param Owner"; }
};

template <class U>
bool SameBits(const U &a, const U &b) {
  // Comparing bytes is stricter than ==: 0.0 and -0.0 differ, while a NaN matches a NaN with the
  // same bits.
  return std::memcmp(&a, &b, sizeof(U)) == 0;
}

// Every getter ReadParam serves, at several key times.
void ExpectSameAsGetters(Param *p) {
  // With keys at 0 and 1, these times fall before the first key, on each key, between the two and
  // after the last.
  const double times[] = {-1.0, 0.0, 0.25, 0.5, 0.75, 1.0, 2.0};
  for (double t : times) {
    SCOPED_TRACE(t);
    FunContext ctx;
    ctx.time = t;
    ctx.point = Vec3d(0.5, -1.5, 2.25);
    // Both sides read through the same context, so a mismatch comes from the read path and not
    // from the inputs.
    EXPECT_TRUE(SameBits(ReadParam<double>(p, &ctx), p->GetDouble(&ctx)));
    EXPECT_TRUE(SameBits(ReadParam<Vec2d>(p, &ctx), p->GetVec2d(&ctx)));
    EXPECT_TRUE(SameBits(ReadParam<Vec3d>(p, &ctx), p->GetVec3d(&ctx)));
    EXPECT_TRUE(SameBits(ReadParam<Vec4d>(p, &ctx), p->GetVec4d(&ctx)));
  }
}

// Two keys, at times 0 and 1.
template <class P, class T>
void Keyed(P *p, const T &a, const T &b) {
  p->values[1] = b;
  p->values[0] = a;
  // Key times ascend and pair with values by index: a belongs to time 0, b to time 1.
  p->keyPositions[0] = 0.0;
  p->keyPositions[1] = 1.0;
  p->numKeys = 2;
}

TEST(ParamRead, MatchesTheVirtualGetters) {
  Owner owner;
  PointGenerator gen;
  struct Case {
    const char *what;
    // A factory, not a finished parameter: each one is made inside the loop and owned there, so a
    // failed assertion leaks nothing.
    std::function<Param *()> make;
  };
  const Case cases[] = {
      {"double", [&] { return new SParam<double>(&owner, 0.3); }},
      {"keyed double",
       [&] {
         auto *p = new SParam<double>(&owner, 0.0);
         // Replaces the constructor's 0.0 with two keyed values.
         Keyed(p, -2.5, 7.0);
         return p;
       }},
      {"driven double",
       [&] {
         auto *p = new SParam<double>(&owner, 0.0);
         p->SetFunction(&gen);
         return p;
       }},
      {"Vec2d", [&] { return new SParam<Vec2d>(&owner, Vec2d(1.5, -2)); }},
      {"keyed Vec3d",
       [&] {
         auto *p = new SParam<Vec3d>(&owner, Vec3d());
         Keyed(p, Vec3d(1, 2, 3), Vec3d(-4, 0.5, 9));
         return p;
       }},
      {"driven Vec3d",
       [&] {
         auto *p = new SParam<Vec3d>(&owner, Vec3d());
         p->SetFunction(&gen);
         return p;
       }},
      {"Vec4d", [&] { return new SParam<Vec4d>(&owner, Vec4d(1, 2, 3, 4)); }},
      // Getters of its own: a double is the quaternion's, not the first component.
      {"quaternion", [&] { return new QuaternionParam(&owner, Vec4d(0.5, -1, 2, 3)); }},
      {"int", [&] { return new SParam<int>(&owner, -7); }},
      {"colour", [&] { return new SParam<Color>(&owner, Color(0.25, 0.5, 0.75)); }},
      // Made by the engine, as on load.
      {"engine's double",
       [&] {
         Param *p = NewDefaultParameter(&owner, PTYPE_DOUBLE, 1, "d");
         p->Set(1.25, nullptr);
         return p;
       }},
      {"engine's Vec3d",
       [&] {
         Param *p = NewDefaultParameter(&owner, PTYPE_VEC3D, 1, "v");
         p->Set(Vec3d(-3, 0.125, 8), nullptr);
         return p;
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Param> p(c.make());
    // Stops the test on a factory that returned null, before p is dereferenced below.
    ASSERT_NE(p, nullptr);
    ExpectSameAsGetters(p.get());
    // gen lives on the stack and serves two cases, so each parameter lets go of it before being
    // deleted at the end of the iteration.
    p->SetFunction(nullptr);
  }
}

}  // namespace
