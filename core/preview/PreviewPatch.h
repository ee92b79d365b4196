#pragma once
// One patch of the planet preview's cube sphere: a 17 x 17 grid of surface
// vertices over a square of one cube face, a skirt hanging below its edges,
// its bounds, how far the grid drawn at every 2nd, 4th, 8th or 16th vertex
// strays from the whole grid, and (for a leaf) its colour texture. Children split the
// square into quarters.
#include <cstdint>
#include <memory>
#include <vector>

#include "Color.h"
#include "FunContext.h"
#include "TextureEngine.h"
#include "Vectors.h"

class Camera;
class Core;
class Planet;

// A vertex: position relative to the patch centre, texture coordinates 0..1
// across the patch.
struct PatchVertex {
  float position[3];
  float normal[3];
  float tex[2];
  uint8_t colour[4];
};

// What building a patch reads of the planet.
struct PatchSource {
  Core *core = nullptr;
  Planet *planet = nullptr;
  double radius = 0;
  bool hasSea = false;
  double seaRadius = 0;
  FunContext base;  // copied into every sample's context
  // The fingerprint of the colour graphs the patches are coloured from.
  uint64_t colourKey = 0;
};

class PreviewPatch {
 public:
  static constexpr int kGrid = 17;
  static constexpr int kCells = kGrid - 1;
  static constexpr int kGridVertices = kGrid * kGrid;
  static constexpr int kSkirtVertices = 4 * kCells;
  static constexpr int kVertices = kGridVertices + kSkirtVertices;
  // The grid may be drawn at every vertex, every 2nd, 4th, 8th or 16th.
  static constexpr int kStrides = 5;
  // Pixels across a cell of a patch the size the preview splits at.
  static constexpr double kPixelsPerCell = 4.0;
  static constexpr int Stride(int k) { return 1 << k; }

  PreviewPatch(int face, int level, double s0, double t0, PreviewPatch *parent);

  // The unit direction of face point (s, t), both 0..1 across the face
  // (beyond it the face's plane goes on). u x v = n on every face, so a
  // grid running along s then t is counter-clockwise seen from outside.
  static Vec3d Direction(int face, double s, double t);
  // The face a direction points into and its (s, t) there; -1 for none.
  static int FaceOf(const Vec3d &direction, double &s, double &t);
  // (s, t) of a direction on the plane of the given face (false when it
  // does not point toward that face's side).
  static bool OnFace(int face, const Vec3d &direction, double &s, double &t);
  // Boundary vertex k (0..kSkirtVertices-1) of the grid, counter-clockwise
  // seen from outside: the edge t = 0 along +s, s = 1 along +t, t = 1 along
  // -s, s = 0 along -t (edge e holds k = 16 e .. 16 e + 16).
  static void BoundaryVertex(int k, int &i, int &j);
  // A colour channel as a texel's or vertex's byte: 0..1 held, black where
  // not finite.
  static uint8_t Byte(double c);

  // Heights, then colours: one block evaluation each.
  void Build(const PatchSource &src);
  // The leaf's 32 x 32 texture from the colour graph (one block evaluation).
  void BuildTexture(const PatchSource &src);
  // The vertex colours again from the source's colour graphs over the
  // heights kept (one block evaluation); the texture is left to the caller.
  void Recolour(const PatchSource &src);

  bool IsLeaf() const { return !child[0]; }

  const int face, level;
  const double s0, t0, size;  // the square on the face
  PreviewPatch *const parent;
  std::unique_ptr<PreviewPatch> child[4];

  Vec3d centre;                         // world position the vertices are relative to
  Vec3d centreDir;                      // unit direction of the patch's middle
  double boundRadius = 0;               // every vertex lies within it of centre
  double angularRadius = 0;             // largest angle of a corner from centreDir
  double edgeLength = 0;                // metres along the first edge
  double minRadius = 0, maxRadius = 0;  // of the surface, from the centre of the planet
  std::vector<PatchVertex> vertices;    // kVertices
  // The boundary vertices' world positions (BoundaryVertex order), so
  // neighbours of one level share their edge to the last bit.
  std::vector<Vec3d> boundary;
  // Per stride: the grid's largest distance from the whole grid (metres),
  // its largest normal error (length of the difference) and colour error
  // (largest channel, 0..1). Zero for the whole grid.
  float positionError[kStrides] = {}, normalError[kStrides] = {}, colourError[kStrides] = {};
  // Draw time: the stride this leaf was last drawn with, in which frame.
  int drawStride = 0;
  uint64_t drawFrame = 0;
  // Draw time: what its neighbours as drawn ask of it (PlanetPreview), kept
  // while the drawn leaves and their strides stay the same: the edges
  // hanging a skirt, and per boundary vertex the leaf it takes its colour from.
  int skirtMask = 0;
  std::vector<const PreviewPatch *> edgeSources;
  // Draw time: what its colours in the buffer were worked out for
  // (VertexShading): the eye, the lighting's fingerprint, textured (1) or
  // not (0); -1 not yet; and its haze's strength (VertexShading::Shade).
  Vec3d shadedEye;
  double shadedHaze = 0;
  uint64_t shadedKey = 0, shadedEdges = 0;
  // How often its boundary's lit colours changed: a leaf taking its edge
  // from this one needs working out again only then, not each time this
  // one's haze alone is.
  uint32_t boundaryVersion = 0;
  std::vector<float> boundaryLit;  // the lit colours of its boundary vertices, as drawn
  int shadedMode = -1;
  // The colour graphs' fingerprint its colours were made from (PatchSource).
  uint64_t colourKey = 0;
  PatchTexture texture;
  unsigned buffer = 0;  // the shared vertex buffer holding it, from its first draw
  int slot = -1;        // its place there (PatchBuffers)

 private:
  // Terrain radius (not raised to the sea) and normal per grid vertex, for
  // the texture's samples.
  std::vector<double> terrain_;
  std::vector<Vec3d> normals_;
  // Build's steps over the grid with one ring beyond it (dirs, the heights
  // at two spacings): the drawn and the lit positions with terrain_ and the
  // radii; the grid's normals_, drawn and lit points and sea flags; the
  // vertices and the skirt from the grid's points and colours.
  void Lift(const PatchSource &src, const Vec3d *dirs, const double *height, Vec3d *pos, Vec3d *lit);
  void GridPoints(const PatchSource &src, const Vec3d *dirs, const Vec3d *pos, const Vec3d *lit, Vec3d *points,
                  Vec3d *litPoints, bool *sea);
  void PutVertices(const Vec3d *dirs, const Vec3d *points, const Color *colour);
  // The strides' errors; points null: the colours' only.
  void StrideErrors(const Vec3d *points, const Color *colour);
  // Neighbouring vertices' spacing at the middle of a face of this level.
  double VertexSpacing(const PatchSource &src) const;
  static void PutColour(PatchVertex &v, const Color &c);
  void Colours(const PatchSource &src, const Vec3d *points, const Vec3d *normals, const bool *sea, double spacing,
               int nx, int ny, Color *out);
};
