#pragma once
// A cloud layer as the real-time view draws it: a translucent shell on the
// layer's sphere (the planet's radius plus the layer's height), a quadtree
// of ShellPatches refined for the view by the terrain's rules (split while
// a patch looks larger than the split size, its size weighed by how
// squarely it faces the eye; in view and not hidden by the planet; the
// same depth and leaf budget), each leaf textured from the layer's own
// graphs (CloudLayer::Cover) at its texels' spacing, in an RGBA atlas of
// its own. A leaf without its texture yet draws with the nearest
// ancestor's. The textures are made again when the layer or the lights
// change (a fingerprint of their graphs), the shell anew when its height
// does.
//
// Drawn after the terrain, depth-tested against it without writing depth,
// blended by the layer's density over what lies behind: texture colour
// times the air's haze between the eye and the shell, plus the haze's
// light (per vertex, VertexShading); then, added in a pass of its own
// where it shows, the layer's glow toward the lights through the haze (per
// vertex): what the cloudy atmosphere composes along a ray. The side away
// from the eye (seen through the near side beyond the planet's limb, or
// the only side seen from below) is drawn first, the near side after.
// Edges beside a coarser leaf lie on that leaf's edge, so no crack opens.
// Each leaf is drawn nearer the eye along the rays by what its flat cells
// lie inside the sphere (the same pixels), so the terrain under the layer
// does not hide it. Depth clamping keeps the shell beyond the far plane
// (the view's far plane follows the terrain, the layer reaches the horizon
// beyond it).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "PreviewView.h"
#include "ShellPatch.h"
#include "TextureEngine.h"

class CloudLayer;
class GLNameQueue;
class VertexShading;
struct FunContext;

class CloudShell {
 public:
  explicit CloudShell(CloudLayer *layer) : layer_(layer) {}
  ~CloudShell();
  CloudShell(const CloudShell &) = delete;
  CloudShell &operator=(const CloudShell &) = delete;
  CloudLayer *Layer() const { return layer_; }
  double Radius() const { return radius_; }

  // Refines for the view (nothing hidden by the sphere of horizonRadius is
  // refined), then makes the textures the leaves in view lack or have from
  // an older layer, nearest first: one at least, more while timeLeft.
  // Textures only while texturing is on. Non-zero once nothing is left.
  int Update(const PreviewView &v, const FunContext &base, double horizonRadius, int maxDepth, int maxLeaves,
             bool texturing, const std::function<bool()> &timeLeft);
  // Draw time: the leaves in view with a texture, their haze worked out
  // again where the eye has moved enough (those aged past VertexShading's
  // lag whatever it takes, the others within hazeSeconds), into this
  // frame's vertices. frame counts the frames.
  void Frame(const PreviewView &v, const VertexShading &shading, uint64_t frame, double hazeSeconds,
             const std::function<double()> &clock);
  // Draw time: one side of the shell (back: the side facing away from the
  // eye), under a look-at from the eye.
  void Draw(bool back);
  // No OpenGL: the shell is dropped, its names go to the queue.
  void Release(GLNameQueue *queue);

  int LeafCount() const { return leaves_; }
  int TrianglesInLastFrame() const { return static_cast<int>(indices_.size() / 3); }
  uint64_t TexturesBuilt() const { return engine_.BuiltCount(); }
  // Leaves, in no particular order.
  void Leaves(std::vector<const ShellPatch *> &out) const;

 private:
  CloudLayer *layer_;
  double radius_ = 0;
  double horizon_ = 0;
  std::vector<std::unique_ptr<ShellPatch>> roots_;
  int leaves_ = 0;
  bool complete_ = false;
  std::unique_ptr<PreviewView> last_;
  TextureEngine engine_{4};
  GLNameQueue *names_ = nullptr;
  // This frame's vertices (relative to the eye), atlas coordinates, haze
  // factors and additions, and triangles.
  std::vector<float> positions_, coordinates_, colours_, added_, glow_;
  std::vector<unsigned> indices_, glowIndices_;

  uint64_t Key(const FunContext &base) const;
  void Prepare(double radius, const FunContext &base, const Vec3d &eye, uint64_t key);
  bool Visible(const ShellPatch &p, const PreviewView &v) const;
  void Split(ShellPatch &p);
  void Merge(ShellPatch &p);
  void Drop(ShellPatch &p);
  // The patch whose texture p draws with: itself or its nearest ancestor with one.
  const ShellPatch *TextureSource(const ShellPatch &p) const;
  // p's haze and glow at its grid vertices, from the eye.
  void Shade(ShellPatch &p, const ShellPatch &source, const VertexShading &shading);
  // The share of its distance p's vertices are drawn at (its vertices
  // moved toward the eye along their rays: the same pixels, nearer): its
  // flat cells lie inside the sphere, and the terrain below the layer must
  // not hide them. distance is the eye's from p.
  static double Pull(const ShellPatch &p, const Vec3d &eye, double distance);
  // Grid vertex (i, j) of p where it is drawn: on a coarser drawn leaf's
  // edge where one lies beside it.
  Vec3d Drawn(const ShellPatch &p, int i, int j, uint64_t frame) const;
};
