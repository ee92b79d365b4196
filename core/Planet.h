#pragma once
// The planet (built-in 0x20001): a sphere of a radius with its terrain graph
// displacing the surface above it, an optional sea and the axial tilt the
// sun follows. It is the scene's main preview object.
#include <functional>
#include <memory>
#include "PluginFactory.h"
#include "PreviewObject.h"

class PlanetPreview;

class Planet : public PreviewObject {
 public:
  static constexpr uint32_t kUniqueID = 0x20001;
  enum {
    kRadius = 0,
    kSeaLevel = 1,
    kHasSea = 2,
    kSeaColor = 3,
    kTerrainHeight = 4,
    kSurfaceColor = 5,
    kAxialTilt = 6,
    kParamCount = 7
  };
  static constexpr double kDefaultRadius = 6000000.0;

  Planet();
  ~Planet() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Planet"; }
  ParamObj *Clone() override;
  // Re-reads radius, sea level, sea flag and tilt. A radius that is not
  // finite and above 0 is not taken: the parameter gets the kept radius back
  // and a message is queued.
  void Update(int index, FunContext *ctx) override;
  // The preview mesh (preview/PlanetPreview.h). Preparing and updating make
  // no OpenGL call; an update before any preparation prepares first.
  void PreparePreview(Camera *camera, FunContext *ctx) override;
  int UpdatePreview(Camera *camera, FunContext *ctx) override;
  // Lets the mesh go; its OpenGL names wait for the next draw.
  void DeletePreview() override;
  void WireDraw(DrawingContext *dc) override;
  void ShadeDraw(DrawingContext *dc) override;
  void TextureDraw(DrawingContext *dc) override;
  // The view ray against the terrain (TerrainHit), or the sea where it lies
  // higher; a view position outside the unit square or not finite misses.
  int HitTest(Camera *camera, Vec2d view, HitInfo &hit) override;
  // The mesh, made on first use.
  PlanetPreview *Preview();

  double Radius() const { return radius_; }
  double SeaLevel() const { return seaLevel_; }  // above the radius
  int HasSea() const { return hasSea_; }
  double AxialTilt() const { return tilt_; }  // degrees

  // Test setting: a height from the centre by position and spacing that
  // stands in for the terrain graph; empty for the graph.
  std::function<double(const Vec3d &, double)> heightOverride;

 private:
  double radius_ = kDefaultRadius;
  double seaLevel_ = 0.0;
  int hasSea_ = 1;
  double tilt_ = 23.44;
  std::unique_ptr<PlanetPreview> preview_;
};

class PlanetPlug : public PluginFactory<Planet> {
 public:
  PlanetPlug() : PluginFactory(OTYPE_PREVIEWOBJECT, "Planet") {}
};
