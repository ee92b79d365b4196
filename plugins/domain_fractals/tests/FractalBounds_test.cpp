// The fractals' bounds over balls of planet-sized positions, with the real
// bases: a table of settings per class, each checked against the fractal's
// own values at random points and pairs of points at the spacings the ball
// is sampled at (BoundSampler.h).
#include <memory>
#include <string>

#include "BoundSampler.h"
#include "FSamplePosition.h"
#include "FractalTestSupport.h"

namespace {

template <class F>
class FractalBounds : public ::testing::Test {};
TYPED_TEST_SUITE(FractalBounds, AllFractals);

// Lengths are in metres, the unit of the positions. basis is the id handed to RealBasis, and fixed
// is the value for the fixed octave count switch.
struct Setting {
  const char *what;
  uint32_t basis;
  int domain;
  double largest, smallest, detail, lacunarity;
  int fixed;
};
const Setting kSettings[] = {
    {"gradient, 15 km features", 0x60002, 3, 15000, 0, 0, 2.0, 0},
    {"ridged gradient, 50 m smallest, more detail", 0x6000C, 3, 2000, 50, 2.5, 2.3, 0},
    {"value in 2D", 0x60005, 2, 800, 0, 0, 2.0, 0},
    {"value/gradient in 4D, less detail", 0x60003, 4, 3000, 0, -1.5, 3.1, 0},
    {"steep steps in 1D", 0x6000F, 1, 500, 0, 0, 2.0, 0},
    {"fixed octave count", 0x60002, 3, 5000, 0, 0, 2.0, 1},
};

struct Ball {
  const char *what;
  double radius, spacingLo, spacingHi;
};
// The spacings grow with the ball: about half a metre in a ball of radius 4, and 20 to 60 metres
// in one of radius 1500.
const Ball kBalls[] = {{"metres across", 4, 0.5, 0.6}, {"kilometres across", 1500, 20, 60}};

TYPED_TEST(FractalBounds, HoldTheFractalsValuesAndRatesOverBalls) {
  // A point 6.4e6 from the origin in a direction off all the axes, so each coordinate is large and
  // none is zero.
  const Vec3d centre = Vec3d(0.3, -0.8, 0.52).Normalized() * 6.4e6;
  for (const Setting &s : kSettings) {
    // A negative kFixed means that the class has no such parameter, so it must not be used as an
    // index into params. Rows with fixed at 0 still run for that class.
    if (s.fixed && TypeParam::kFixed < 0) continue;  // a class without the switch
    std::unique_ptr<Noise> basis(RealBasis(s.basis));
    ASSERT_NE(basis, nullptr) << "no basis " << s.basis << " from the noise_bases module";
    TypeParam f;
    f.SetSubPlug(0, basis.get());
    FSamplePosition position;
    f.params[domainfrac::kPosition]->SetFunction(&position);
    f.params[domainfrac::kLargest]->Set(Vec3d(s.largest, s.largest, s.largest), Dc());
    f.params[domainfrac::kSmallest]->Set(Vec3d(s.smallest, s.smallest, s.smallest), Dc());
    SetAndUpdate(f, domainfrac::kDetail, s.detail);
    SetAndUpdate(f, TypeParam::kLacunarity, s.lacunarity);
    SetAndUpdate(f, TypeParam::kDomain, s.domain);
    if (TypeParam::kFixed >= 0) SetAndUpdate(f, TypeParam::kFixed, s.fixed);
    for (const Ball &b : kBalls) {
      SCOPED_TRACE(std::string(s.what) + ", " + b.what);
      FunContext at = ContextWithSpacing(b.spacingLo);
      at.point = centre;
      const BoundSampler::Found found = BoundSampler::CheckNode(f, at, b.radius, b.spacingLo, b.spacingHi, 1);
      EXPECT_TRUE(found.Holds()) << found.first;
      // An infinite bound would hold for any value, so the check above proves something only
      // together with this one.
      EXPECT_TRUE(found.bound.Component(0).Finite());
    }
    // Locals are destroyed in reverse order, so position goes before f. The fractal lets go of it
    // and of the basis while both still exist.
    f.params[domainfrac::kPosition]->SetFunction(nullptr);
    f.SetSubPlug(0, nullptr);
  }
}

}  // namespace
