// Stills of one pose with the dice scales of the lowest and the highest
// preset: the dice scale changes how finely the terrain is sampled, not
// where land, sea and sky lie.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "RenderTestScene.h"

namespace {

// Octaves of waves, each half the length and height of the one before, down
// to twice the sample spacing (the last one faded in), as a fractal's
// octaves follow the spacing it is handed.
class TOctaveTerrain : public Function {
 public:
  static constexpr uint32_t kID = 0x7E2101;
  static constexpr double kLength = 2000.0, kHeight = 100.0;
  uint32_t UniqueID() override { return kID; }
  std::string ClassName() override { return "Test Octave Terrain"; }
  void Eval(double &out, FunContext *ctx) override { out = Height(ctx->point, ctx->dP); }
  static double Height(const Vec3d &p, double spacing) {
    double h = 0.0, length = kLength, height = kHeight;
    for (int k = 0; k < 24 && length > 2.0 * spacing; ++k) {
      const double fade = std::min(1.0, length / (2.0 * spacing) - 1.0);
      const double f = 2.0 * M_PI / length;
      h += fade * height * std::sin(f * p.x + 1.3 * k) * std::sin(f * p.y + 0.7 * k) * std::cos(f * p.z + 0.4 * k);
      length *= 0.5;
      height *= 0.5;
    }
    return h;
  }
};

enum class Kind { kSky, kLand, kSea };

// Land red, sea blue, sky green (a lit surface keeps its channel; land in
// shade may go black, which is not sky's green nor the sea's blue).
Kind KindOf(const unsigned char *p) {
  if (p[1] > p[0] && p[1] > p[2]) return Kind::kSky;
  if (p[2] > p[0]) return Kind::kSea;
  return Kind::kLand;
}

class RenderPresetsTest : public RenderTest {};

TEST_F(RenderPresetsTest, LowAndHighestDiceScalesAgreeOnLandSeaAndSkyAwayFromTheCoasts) {
  constexpr int kWide = 256, kHigh = 192, kCoast = 10;
  core.GetElectrician().Register(new RenderTestPlug<TOctaveTerrain, OTYPE_FUNCTION>);
  core.SetSimplePlanet(kR, 0.0, 1);
  ASSERT_TRUE(ConnectGenerator(core.planet->params[Planet::kTerrainHeight], new TOctaveTerrain));
  AddSurfaceColour(Color(1, 0, 0));
  core.planet->params[Planet::kSeaColor]->Set(Color(0, 0, 1), &core.defaultContext);
  auto *sky = new TRecordingBackdrop;
  sky->params[0]->Set(Color(0, 1, 0), &core.defaultContext);
  core.AddToRoles(sky);
  SetLightDirection(Vec3d(0.2, 0.1, -1.0));
  // The planet from 2.5 radii, its upper limb against the sky.
  Camera *cam = core.camera;
  const Vec3d eye(0.0, 0.0, 2.5 * kR);
  cam->SetPosition(eye, &core.defaultContext);
  cam->SetOrientation((Vec3d(0, 0.45 * kR, 0) - eye).Normalized(), Vec3d(0, 1, 0), &core.defaultContext);
  cam->imageWidth = kWide;
  cam->imageHeight = kHigh;
  cam->SetAspect(double(kWide) / kHigh, &core.defaultContext);
  core.RefreshPreviewList();

  std::vector<Kind> kinds[2];
  const double dice[2] = {0.1, 1.0};
  for (int i = 0; i < 2; ++i) {
    std::unique_ptr<Renderer> r(static_cast<Renderer *>(core.Create(Renderer::kUniqueID)));
    ASSERT_NE(r, nullptr);
    r->subPixel = 1;
    r->diceScale = dice[i];
    ASSERT_EQ(r->Prepare(&core.previewObjects, cam, 0, 0), 1) << r->Status();
    Bitmap image(kWide, kHigh, 3, 0);
    ASSERT_EQ(r->Render(&image, nullptr), 1) << r->Status();
    r->Finish();
    for (int y = 0; y < kHigh; ++y)
      for (int x = 0; x < kWide; ++x) kinds[i].push_back(KindOf(image.Pixel(x, y)));
  }
  // A coast: land beside sea in either still.
  std::vector<char> coast(kWide * kHigh, 0);
  for (const std::vector<Kind> &k : kinds)
    for (int y = 0; y < kHigh; ++y)
      for (int x = 0; x + 1 < kWide; ++x)
        for (int n : {y * kWide + x + 1, y + 1 < kHigh ? (y + 1) * kWide + x : -1}) {
          if (n < 0) continue;
          const Kind a = k[y * kWide + x], b = k[n];
          if ((a == Kind::kLand && b == Kind::kSea) || (a == Kind::kSea && b == Kind::kLand)) coast[y * kWide + x] = 1;
        }
  int judged = 0, agree = 0, counts[3] = {};
  for (int y = 0; y < kHigh; ++y)
    for (int x = 0; x < kWide; ++x) {
      bool nearCoast = false;
      for (int dy = -kCoast; dy <= kCoast && !nearCoast; ++dy)
        for (int dx = -kCoast; dx <= kCoast && !nearCoast; ++dx) {
          const int X = x + dx, Y = y + dy;
          nearCoast = X >= 0 && X < kWide && Y >= 0 && Y < kHigh && coast[Y * kWide + X];
        }
      if (nearCoast) continue;
      ++judged;
      const int i = y * kWide + x;
      agree += kinds[0][i] == kinds[1][i];
      ++counts[static_cast<int>(kinds[1][i])];
    }
  // The pose shows all three, with room left away from the coasts.
  EXPECT_GT(counts[0], 1000);
  EXPECT_GT(counts[1], 1000);
  EXPECT_GT(counts[2], 1000);
  ASSERT_GT(judged, kWide * kHigh / 4);
  EXPECT_GE(agree, 0.99 * judged) << agree << " of " << judged;
}

}  // namespace
