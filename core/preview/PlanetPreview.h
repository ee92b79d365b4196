#pragma once
// The planet's preview mesh: six root patches of a cube sphere refined by
// the camera (split while a patch looks larger than 64 pixels / preview
// factor, its size weighed by how squarely it faces the eye, or while the
// terrain between its vertices may stray from them by more than kMissPixels,
// inside the view and above the horizon; at most kMaxDepth deep and
// kMaxLeaves leaves, the nearest first), updated progressively within a time
// budget per call, drawn from a few shared vertex buffers (PatchBuffers)
// relative to an origin near the eye, textures from one atlas.
// Preparing and updating make no OpenGL call; names are made while drawing
// and given to the core's queue when the mesh lets them go.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "CloudShell.h"
#include "DrawingContext.h"
#include "HitInfo.h"
#include "PatchBuffers.h"
#include "PreviewPatch.h"
#include "PreviewView.h"
#include "Vectors.h"
#include "VertexShading.h"

class Camera;
class Core;
class Planet;
class TextureEngine;

class PlanetPreview {
 public:
  static constexpr int kMaxDepth = 24;
  static constexpr int kMaxLeaves = 6000;
  static constexpr double kSplitPixels = 64.0;
  // A leaf also splits while the terrain between its vertices may stray from
  // them by more than this many pixels / preview factor.
  static constexpr double kMissPixels = 2.0;
  // A call's work; the frame around it has the rest of its 33 ms.
  static constexpr double kBudgetSeconds = 0.005;
  // A leaf is drawn with every 2nd, 4th, 8th or 16th vertex while that
  // strays from the whole grid by at most kStrayPixels / preview factor (the
  // whole grid lies on the terrain as a pixel's footprint sees it, so the
  // stray is most of what the drawn surface misses it by) and,
  // unless its cells look no larger than kShadingPixels, its normals by at
  // most kNormalError (about 8.5 degrees: rough terrain seen from afar keeps
  // its hills, not each vertex's shading) and, drawn without a texture, its
  // colours by at most kColourError.
  static constexpr double kStrayPixels = 1.5;
  static constexpr double kShadingPixels = 4.0;
  static constexpr double kNormalError = 0.15;
  static constexpr double kColourError = 0.015;
  // A frame's time for working out again the leaves whose haze alone has
  // aged (those aged past VertexShading::kLag are worked out whatever it takes).
  static constexpr double kHazeSeconds = 0.001;

  explicit PlanetPreview(Planet *planet);
  ~PlanetPreview();

  // The roots and their first split; any mesh before is dropped.
  void Prepare(Camera *camera, FunContext *ctx);
  // Splits and merges for the camera (null: the scene's), nearest first,
  // then textures, until the clock has run kBudgetSeconds. Non-zero once
  // the geometry for this camera is complete and every leaf in view has its
  // texture (with texture updates on), or without any camera.
  int Update(Camera *camera, FunContext *ctx);
  // Drops the mesh; its names go to the core's queue.
  void Delete();
  bool Prepared() const { return !roots_.empty(); }

  void TextureDraw(DrawingContext *dc);
  void ShadeDraw(DrawingContext *dc);
  void WireDraw(DrawingContext *dc);
  int HitTest(Camera *camera, Vec2d view, HitInfo &hit);

  // The preview factor as the mesh uses it: 0.1..4, 1 for one not finite.
  static double Factor(double previewFactor);

  // Seconds; the tests set their own.
  std::function<double()> clock;

  int LeafCount() const { return leaves_; }
  int PatchesBuiltInLastUpdate() const { return lastBuilt_; }
  // The level of the leaf under a direction.
  int LevelAt(const Vec3d &direction) const;
  // The patch under a direction: its leaf, or the patch of that level above it.
  const PreviewPatch *LeafAt(const Vec3d &direction, int level) const;
  // Triangles the last textured or shaded draw sent (skirts included).
  int TrianglesInLastDraw() const { return trianglesDrawn_; }
  int DeepestLevel() const;
  // Leaves, in no particular order.
  void Leaves(std::vector<const PreviewPatch *> &out) const;
  // The cloud layers' shells, in the scene's order of its layers (none
  // unless the atmosphere shades the layers).
  const std::vector<std::unique_ptr<CloudShell>> &Shells() const { return shells_; }

 private:
  enum class Mode { kTexture, kShade, kWire };

  Planet *planet_;
  std::vector<std::unique_ptr<PreviewPatch>> roots_;
  int leaves_ = 0;
  int lastBuilt_ = 0;
  bool complete_ = false;
  std::unique_ptr<PreviewView> last_;
  double lowestRadius_ = 0;  // no surface lies below it (for the horizon)
  // Every stride's and skirt's triangle indices into one leaf's vertices, and its grid's lines.
  std::vector<unsigned short> triangleIndices_, lineIndices_, indices_;
  PatchBuffers buffers_;
  VertexShading shading_;
  std::vector<std::unique_ptr<CloudShell>> shells_;
  // A shell for each of the scene's cloud layers while the atmosphere
  // shades them; the shells of layers gone are let go.
  void FollowLayers();
  // Draw time: the shells over the drawn terrain, the far sides first.
  void DrawShells(const PreviewView &v);
  // Per buffer, the slots of one frame's draw (textured or not) and what of
  // the triangle indices each draws (stride and skirts).
  struct DrawEntry {
    int slot, variant;
    bool operator==(const DrawEntry &o) const { return slot == o.slot && variant == o.variant; }
  };
  // Per buffer, what its index buffer was last written for and holds:
  // the textured leaves' triangles (or lines), then the others'.
  struct BufferDraw {
    uint64_t generation = 0;
    bool wire = false;
    std::vector<DrawEntry> textured, plain;
    int texturedCount = 0, plainCount = 0;
  };
  std::vector<BufferDraw> bufferDraws_;
  std::vector<std::vector<DrawEntry>> textured_, plain_;
  std::vector<std::pair<PreviewPatch *, bool>> placed_;
  std::vector<std::pair<double, size_t>> aged_;  // a frame's aged leaves: age, place in placed_
  // Per stride and set of skirted edges (16): where its indices start, how many.
  using VariantTable = int[PreviewPatch::kStrides * 16];
  VariantTable variantOffset_ = {}, variantCount_ = {};
  uint64_t frame_ = 0;
  int trianglesDrawn_ = 0;
  // A drawn leaf as its neighbours' skirts and edge sources depend on it:
  // where it lies (an address may be reused) and the stride it is drawn with.
  struct Placement {
    const PreviewPatch *patch;
    int stride, face;
    double s0, t0, size;
    bool operator<(const Placement &o) const;
    bool operator==(const Placement &o) const;
  };
  // This frame's and the last frame's drawn leaves, the leaves drawn in only
  // one of them or with another stride, and per placed leaf whether its
  // skirts and edge sources are to be worked out again (it lies on or beside
  // a change).
  std::vector<Placement> layout_, lastLayout_, changed_;
  std::vector<Placement> splitOrMerged_;  // since the last draw, drawn or not
  std::vector<char> relayout_;
  static constexpr size_t kManyChanges = 64;
  void NoteChange(const PreviewPatch &p);  // p split or merged
  // Whether p lies on or beside one of changed_ (or on a cube edge, whose
  // neighbours lie on another face, while anything changed).
  bool BesideChange(const PreviewPatch &p) const;

  bool Source(PatchSource &src, FunContext *ctx) const;
  // Fingerprints of what the patches' shape (radius, sea, terrain graph) and
  // colours (the sea's and the surface's graphs) are made from.
  uint64_t ShapeKey() const;
  uint64_t ColourKey() const;
  uint64_t shapeKey_ = 0;  // what the mesh was prepared with
  Camera *CameraOr(Camera *camera) const;
  // Update's textures: the leaves coloured from an older colour graph
  // recoloured and the leaves in view given their textures, nearest first,
  // while timeLeft (one at least unless the geometry worked). True while
  // some are left for the next call.
  bool UpdateTextures(const PreviewView &v, const PatchSource &src, bool worked, const std::function<bool()> &timeLeft);
  void Split(PreviewPatch &p, const PatchSource &src);
  void Merge(PreviewPatch &p);
  void Release(PreviewPatch &p, bool texels);
  bool Visible(const PreviewPatch &p, const PreviewView &v) const;
  double Pixels(const PreviewPatch &p, const PreviewView &v) const;
  // How far (pixels) the terrain between p's vertices may stray from them.
  double Miss(const PreviewPatch &p, const PreviewView &v) const;
  void Draw(DrawingContext *dc, Mode mode);
  // Draw time, in order. The leaves in view (nearest first, with their
  // distances) into the buffers and the atlas, each with the stride it is
  // drawn with (ppu: pixels per unit of distance): placed_.
  void PlaceLeaves(const std::vector<std::pair<double, PreviewPatch *>> &drawn, const Vec3d &eye, Mode mode,
                   TextureEngine &engine, double ppu);
  // Which placed leaves work out their skirts and edge sources again: relayout_.
  void FindRelayout(Mode mode);
  // The vertex colours of the leaves whose lighting or haze has aged.
  void ShadeLeaves(const Vec3d &eye, const Vec3d &dir, const Vec3d &up, FunContext *ctx, Core &core);
  // Per buffer, the slots drawn textured and the others, with their variants.
  void ListSlots(Mode mode);
  void SetDrawState(const DrawingContext *dc, Mode mode) const;
  // The buffers' draws, the eye at the origin: the textured slots of every
  // buffer, then the others.
  void DrawBuffers(Mode mode, const TextureEngine &engine, const Vec3d &eye, const Vec3d &dir, const Vec3d &up);
  // Draw time: buffer b's index buffer for this frame's slots.
  void Elements(int b, Mode mode);
  // The coarsest stride whose stray from the whole grid is small enough
  // seen from that distance (pixels per unit of distance).
  int ChooseStride(const PreviewPatch &p, double distance, double pixelsPerUnit, double stray, bool plain) const;
  // The edges whose neighbour does not share p's drawn vertices.
  int SkirtMask(const PreviewPatch &p) const;
  // The patch across edge e: the leaf there or the patch of p's level.
  const PreviewPatch *Neighbour(const PreviewPatch &p, int e) const;
  // Per boundary vertex, the leaf drawn this frame beside it that draws the
  // shared edge with fewer vertices (or, as many, of a lower level); null
  // where there is none.
  void EdgeSources(const PreviewPatch &p, const PreviewPatch *out[PreviewPatch::kSkirtVertices]) const;
};
