#pragma once
// One patch of a cloud layer's shell (CloudShell): a square of a cube face
// on the layer's sphere, drawn as a 5 x 5 grid, with its bounds and (for a
// leaf) its texture of the layer's colour and density; children split the
// square into quarters, as the terrain's patches do.
#include <cstdint>
#include <memory>

#include "TextureEngine.h"
#include "Vectors.h"

class CloudLayer;
struct FunContext;

class ShellPatch {
 public:
  static constexpr int kGrid = 5;
  static constexpr int kCells = kGrid - 1;
  static constexpr int kGridVertices = kGrid * kGrid;

  ShellPatch(int face, int level, double s0, double t0, ShellPatch *parent, double radius);

  bool IsLeaf() const { return !child[0]; }
  // The world point of grid vertex (i, j) on the sphere.
  Vec3d Point(int i, int j) const;
  // The leaf's 32 x 32 texture (texel i at i / 31 across the patch): the
  // layer's colour and density at the texels' points on its sphere, the
  // texels' spacing apart, seen along rays from eye (one block evaluation).
  // key is what they were made from.
  void BuildTexture(CloudLayer &layer, const FunContext &base, const Vec3d &eye, uint64_t key);
  // The density (0..1) of the texture at (u, v), 0..1 across the patch.
  double DensityAt(double u, double v) const;

  const int face, level;
  const double s0, t0, size;  // the square on the face
  ShellPatch *const parent;
  std::unique_ptr<ShellPatch> child[4];
  const double radius;
  Vec3d centre, centreDir;
  double boundRadius = 0, angularRadius = 0, edgeLength = 0;
  // How far inside the sphere its flat cells reach at most (the largest
  // cell of its level, in a face's middle, at its diagonal's middle).
  double sag = 0;

  PatchTexture texture;
  uint64_t textureKey = 0;
  bool clear = true;  // no texel hides anything: not drawn

  // Draw time: in which frame it was last drawn, and its haze as last
  // worked out (per grid vertex the air's factor and addition, and the
  // layer's glow through the air), from which eye, of what strength, for
  // which lights, from the density of which texture (the level of the
  // ancestor or itself that lent it, and what that was made from); whether
  // any vertex glows.
  uint64_t drawFrame = 0;
  float factor[kGridVertices][3], added[kGridVertices][3], glow[kGridVertices][3];
  bool glows = false;
  Vec3d shadedEye;
  double shadedHaze = 0;
  uint64_t shadedKey = 0, shadedTexture = 0;
  int shadedLevel = -1;
  bool shaded = false;
};
