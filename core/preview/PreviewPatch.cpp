#include "PreviewPatch.h"

#include <algorithm>
#include <cmath>

#include "ContextBlock.h"
#include "Core.h"
#include "Param.h"
#include "Planet.h"

namespace {
struct Face {
  Vec3d n, u, v;
};
const Face kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

bool Finite(const Vec3d &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

uint8_t PreviewPatch::Byte(double c) {
  if (!std::isfinite(c)) return 0;
  c = std::min(1.0, std::max(0.0, c));
  return static_cast<uint8_t>(std::lround(c * 255.0));
}

PreviewPatch::PreviewPatch(int f, int l, double s, double t, PreviewPatch *p)
    : face(f), level(l), s0(s), t0(t), size(std::ldexp(1.0, -l)), parent(p) {}

Vec3d PreviewPatch::Direction(int face, double s, double t) {
  const Face &f = kFaces[face];
  return (f.n + f.u * (2.0 * s - 1.0) + f.v * (2.0 * t - 1.0)).Normalized();
}

int PreviewPatch::FaceOf(const Vec3d &direction, double &s, double &t) {
  int best = -1;
  double most = 0;
  for (int f = 0; f < 6; ++f) {
    const double c = kFaces[f].n.Dot(direction);
    if (c > most) {
      most = c;
      best = f;
    }
  }
  if (best < 0 || !std::isfinite(most)) return -1;
  const Vec3d onCube = direction * (1.0 / most);
  s = 0.5 * (onCube.Dot(kFaces[best].u) + 1.0);
  t = 0.5 * (onCube.Dot(kFaces[best].v) + 1.0);
  return best;
}

bool PreviewPatch::OnFace(int face, const Vec3d &direction, double &s, double &t) {
  const Face &f = kFaces[face];
  const double c = f.n.Dot(direction);
  if (!(c > 0.0)) return false;
  const Vec3d onCube = direction * (1.0 / c);
  s = 0.5 * (onCube.Dot(f.u) + 1.0);
  t = 0.5 * (onCube.Dot(f.v) + 1.0);
  return true;
}

void PreviewPatch::BoundaryVertex(int k, int &i, int &j) {
  const int c = kCells;
  if (k < c) {
    i = k;
    j = 0;
  } else if (k < 2 * c) {
    i = c;
    j = k - c;
  } else if (k < 3 * c) {
    i = c - (k - 2 * c);
    j = c;
  } else {
    i = 0;
    j = c - (k - 3 * c);
  }
}

void PreviewPatch::Colours(const PatchSource &src, const Vec3d *points, const Vec3d *normals, const bool *sea,
                           double spacing, int nx, int ny, Color *out) {
  const int n = nx * ny;
  ContextBlock block(src.core, n, src.base);
  FunContext *ctx = block.get();
  bool anySea = false, anyLand = false;
  for (int i = 0; i < n; ++i) {
    ctx[i].point = points[i];
    ctx[i].normal = normals[i];
    ctx[i].dP = spacing;
    ctx[i].active = sea[i] ? 0 : 1;
    ctx[i].StartSample();
    anySea |= sea[i];
    anyLand |= !sea[i];
  }
  if (anyLand) src.planet->params[Planet::kSurfaceColor]->SIMDGetColor(out, ctx, nx, ny);
  if (anySea) {
    Color *seaColour = PushArray<Color>(src.core, n);
    for (int i = 0; i < n; ++i) {
      ctx[i].active = sea[i] ? 1 : 0;
      ctx[i].StartSample();
    }
    src.planet->params[Planet::kSeaColor]->SIMDGetColor(seaColour, ctx, nx, ny);
    for (int i = 0; i < n; ++i)
      if (sea[i]) out[i] = seaColour[i];
    src.core->memStack.Pop();
  }
}

namespace {
// The grid with one ring beyond it, so normals at the edges match the neighbours'.
constexpr int kE = PreviewPatch::kGrid + 2;
constexpr int kEN = kE * kE;

// The terrain's heights at the directions of the ringed grid, first with a
// pixel's footprint, then with the vertices' spacing: 2 x kEN.
void Heights(const PatchSource &src, const Vec3d *dirs, double vertexSpacing, double *height) {
  // Spacings taken at the middle of a face, so that they depend on the level
  // alone: patches of one level then find the same heights on their common
  // edge. The surface is drawn where the terrain lies seen with a pixel's
  // footprint at the size a patch splits at (a quarter of the vertices'
  // spacing): with the vertices' own spacing a fractal left out the octaves
  // that raise its mountains, and the mesh lay hundreds of metres below
  // them. Its light and colours keep the heights of the vertices' spacing,
  // which those octaves would only speckle.
  Core *core = src.core;
  const double spacings[2] = {vertexSpacing / PreviewPatch::kPixelsPerCell, vertexSpacing};
  for (int k = 0; k < 2; ++k) {
    double *out = height + k * kEN;
    if (src.planet->heightOverride) {
      for (int i = 0; i < kEN; ++i) out[i] = core->PlanetHeight(dirs[i] * src.radius, spacings[k]);
      continue;
    }
    ContextBlock block(core, kEN, src.base);
    FunContext *ctx = block.get();
    for (int i = 0; i < kEN; ++i) {
      ctx[i].point = dirs[i] * src.radius;
      ctx[i].dP = spacings[k];
      ctx[i].active = 1;
    }
    core->PlanetHeights(ctx, kE, kE, out);
  }
}
}  // namespace

void PreviewPatch::Build(const PatchSource &src) {
  Core *core = src.core;
  const double step = size / kCells;
  Vec3d *dirs = PushArray<Vec3d>(core, kEN);
  double *height = PushArray<double>(core, 2 * kEN);
  for (int j = 0; j < kE; ++j)
    for (int i = 0; i < kE; ++i) dirs[j * kE + i] = Direction(face, s0 + (i - 1) * step, t0 + (j - 1) * step);
  colourKey = src.colourKey;
  const double vertexSpacing = VertexSpacing(src);
  Heights(src, dirs, vertexSpacing, height);
  // Drawn positions (pos) and those the light and colours are taken at (lit).
  Vec3d *pos = PushArray<Vec3d>(core, 2 * kEN);
  Vec3d *lit = pos + kEN;
  Lift(src, dirs, height, pos, lit);
  centre = pos[(kGrid / 2 + 1) * kE + kGrid / 2 + 1];
  centreDir = dirs[(kGrid / 2 + 1) * kE + kGrid / 2 + 1];
  edgeLength = (pos[1 * kE + 1] - pos[1 * kE + kGrid]).Length();

  Vec3d *points = PushArray<Vec3d>(core, 2 * kGridVertices);
  Vec3d *litPoints = points + kGridVertices;
  bool *sea = PushArray<bool>(core, kGridVertices);
  GridPoints(src, dirs, pos, lit, points, litPoints, sea);
  Color *colour = PushArray<Color>(core, kGridVertices);
  Colours(src, litPoints, normals_.data(), sea, vertexSpacing, kGrid, kGrid, colour);
  StrideErrors(points, colour);
  PutVertices(dirs, points, colour);
  angularRadius = 0;
  for (int c = 0; c < 4; ++c) {
    Vec3d corner = dirs[((c / 2) * kCells + 1) * kE + (c % 2) * kCells + 1];
    angularRadius = std::max(angularRadius, std::acos(std::min(1.0, std::max(-1.0, corner.Dot(centreDir)))));
  }
  if (!Finite(centre) || !std::isfinite(boundRadius)) {
    // Only a radius that is not finite could do this; nothing is drawn then.
    boundRadius = 0;
    vertices.clear();
    boundary.clear();
  }
  for (int i = 0; i < 6; ++i) core->memStack.Pop();
}

void PreviewPatch::Lift(const PatchSource &src, const Vec3d *dirs, const double *height, Vec3d *pos, Vec3d *lit) {
  terrain_.resize(kGridVertices);
  minRadius = HUGE_VAL;
  maxRadius = -HUGE_VAL;
  for (int j = 0; j < kE; ++j)
    for (int i = 0; i < kE; ++i) {
      const int e = j * kE + i;
      const bool inside = i >= 1 && i <= kGrid && j >= 1 && j <= kGrid;
      for (int k = 0; k < 2; ++k) {
        // A height that is not finite is no displacement.
        const double h = std::isfinite(height[k * kEN + e]) ? height[k * kEN + e] : src.radius;
        const double r = src.hasSea ? std::max(h, src.seaRadius) : h;
        (k == 0 ? pos : lit)[e] = dirs[e] * r;
        if (k == 1 && inside) terrain_[(j - 1) * kGrid + (i - 1)] = h;
        if (k == 0 && inside) {
          minRadius = std::min(minRadius, r);
          maxRadius = std::max(maxRadius, r);
        }
      }
    }
}

void PreviewPatch::GridPoints(const PatchSource &src, const Vec3d *dirs, const Vec3d *pos, const Vec3d *lit,
                              Vec3d *points, Vec3d *litPoints, bool *sea) {
  normals_.resize(kGridVertices);
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      const int e = (j + 1) * kE + (i + 1), g = j * kGrid + i;
      Vec3d du = lit[e + 1] - lit[e - 1], dv = lit[e + kE] - lit[e - kE];
      Vec3d n;
      if (!UnitVector(du.Cross(dv), n)) n = dirs[e];
      normals_[g] = n;
      points[g] = pos[e];
      litPoints[g] = lit[e];
      sea[g] = src.hasSea && terrain_[g] < src.seaRadius;
    }
}

void PreviewPatch::PutVertices(const Vec3d *dirs, const Vec3d *points, const Color *colour) {
  vertices.assign(kVertices, PatchVertex{});
  boundRadius = 0;
  auto put = [&](PatchVertex &v, const Vec3d &p, int g, int i, int j) {
    Vec3d rel = p - centre;
    v.position[0] = static_cast<float>(rel.x);
    v.position[1] = static_cast<float>(rel.y);
    v.position[2] = static_cast<float>(rel.z);
    v.normal[0] = static_cast<float>(normals_[g].x);
    v.normal[1] = static_cast<float>(normals_[g].y);
    v.normal[2] = static_cast<float>(normals_[g].z);
    v.tex[0] = static_cast<float>(i) / kCells;
    v.tex[1] = static_cast<float>(j) / kCells;
    PutColour(v, colour[g]);
    boundRadius = std::max(boundRadius, rel.Length());
  };
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) put(vertices[j * kGrid + i], points[j * kGrid + i], j * kGrid + i, i, j);
  // The skirt hangs just deeper than the step between neighbours of
  // different detail or stride (the coarsest grid's stray and a share of the
  // relief, a fiftieth of the edge on flat ground): seen along the ground a
  // deeper one stood many times taller on the screen than its leaf and cost
  // the rasterizer as much again.
  const double depth = 0.02 * edgeLength + 0.05 * (maxRadius - minRadius) + positionError[kStrides - 1];
  boundary.resize(kSkirtVertices);
  for (int k = 0; k < kSkirtVertices; ++k) {
    int i, j;
    BoundaryVertex(k, i, j);
    const int g = j * kGrid + i;
    boundary[k] = points[g];
    Vec3d down = dirs[(j + 1) * kE + (i + 1)] * depth;
    put(vertices[kGridVertices + k], points[g] - down, g, i, j);
  }
}

void PreviewPatch::Recolour(const PatchSource &src) {
  colourKey = src.colourKey;
  if (vertices.empty() || terrain_.size() != static_cast<size_t>(kGridVertices)) return;
  Core *core = src.core;
  Vec3d *litPoints = PushArray<Vec3d>(core, kGridVertices);
  bool *sea = PushArray<bool>(core, kGridVertices);
  Color *colour = PushArray<Color>(core, kGridVertices);
  const double step = size / kCells;
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      const int g = j * kGrid + i;
      const double r = src.hasSea ? std::max(terrain_[g], src.seaRadius) : terrain_[g];
      litPoints[g] = Direction(face, s0 + i * step, t0 + j * step) * r;
      sea[g] = src.hasSea && terrain_[g] < src.seaRadius;
    }
  Colours(src, litPoints, normals_.data(), sea, VertexSpacing(src), kGrid, kGrid, colour);
  StrideErrors(nullptr, colour);
  for (int v = 0; v < kVertices; ++v) {
    int g = v;
    if (v >= kGridVertices) {
      int i, j;
      BoundaryVertex(v - kGridVertices, i, j);
      g = j * kGrid + i;
    }
    PutColour(vertices[v], colour[g]);
  }
  for (int i = 0; i < 3; ++i) core->memStack.Pop();
}

double PreviewPatch::VertexSpacing(const PatchSource &src) const {
  const double step = size / kCells;
  return (Direction(0, 0.5, 0.5) - Direction(0, 0.5 + step, 0.5)).Length() * src.radius;
}

void PreviewPatch::PutColour(PatchVertex &v, const Color &c) {
  v.colour[0] = Byte(c.r);
  v.colour[1] = Byte(c.g);
  v.colour[2] = Byte(c.b);
  v.colour[3] = 255;
}

void PreviewPatch::StrideErrors(const Vec3d *points, const Color *colour) {
  positionError[0] = normalError[0] = colourError[0] = 0.0f;
  const bool shape = points != nullptr;
  // Colours as drawn: held to 0..1, black where not finite.
  float drawn[kGridVertices][3];
  for (int g = 0; g < kGridVertices; ++g) {
    const double c[3] = {colour[g].r, colour[g].g, colour[g].b};
    for (int m = 0; m < 3; ++m)
      drawn[g][m] = std::isfinite(c[m]) ? static_cast<float>(std::min(1.0, std::max(0.0, c[m]))) : 0.0f;
  }
  auto square = [](const Vec3d &d) { return d.Dot(d); };
  for (int k = 1; k < kStrides; ++k) {
    const int st = Stride(k), cells = kCells / st;
    double ep = 0, en = 0, ec = 0;
    for (int j = 0; j < kGrid; ++j)
      for (int i = 0; i < kGrid; ++i) {
        // The coarse cell holding the vertex and the vertex's place in it,
        // on the triangle the drawn cell puts there (diagonal a-c).
        const int ci = std::min(i / st, cells - 1), cj = std::min(j / st, cells - 1);
        const int di = i - ci * st, dj = j - cj * st;
        const int g = j * kGrid + i;
        if ((di == 0 || di == st) && (dj == 0 || dj == st)) continue;  // a corner: drawn as it is
        const double u = double(di) / st, v = double(dj) / st;
        const int a = cj * st * kGrid + ci * st, c = a + st * kGrid + st;
        const int o = u >= v ? a + st : a + st * kGrid;  // b below the diagonal, d above it
        const double wa = 1 - std::max(u, v), wo = std::fabs(u - v), wc = std::min(u, v);
        if (shape) {
          ep = std::max(ep, square(points[a] * wa + points[o] * wo + points[c] * wc - points[g]));
          en = std::max(en, square(normals_[a] * wa + normals_[o] * wo + normals_[c] * wc - normals_[g]));
        }
        for (int m = 0; m < 3; ++m)
          ec = std::max(ec, std::fabs(drawn[a][m] * wa + drawn[o][m] * wo + drawn[c][m] * wc - drawn[g][m]));
      }
    // Up from the finer stride: a coarser grid never counts as closer.
    if (shape) {
      positionError[k] = static_cast<float>(std::max<double>(std::sqrt(ep), positionError[k - 1]));
      normalError[k] = static_cast<float>(std::max<double>(std::sqrt(en), normalError[k - 1]));
    }
    colourError[k] = static_cast<float>(std::max<double>(ec, colourError[k - 1]));
  }
}

void PreviewPatch::BuildTexture(const PatchSource &src) {
  constexpr int kT = TextureEngine::kSize;
  constexpr int kTN = kT * kT;
  if (vertices.empty() || terrain_.empty()) return;
  Core *core = src.core;
  Vec3d *points = PushArray<Vec3d>(core, kTN);
  Vec3d *normals = PushArray<Vec3d>(core, kTN);
  bool *sea = PushArray<bool>(core, kTN);
  Color *colour = PushArray<Color>(core, kTN);
  for (int y = 0; y < kT; ++y)
    for (int x = 0; x < kT; ++x) {
      // The edge texels on the edges: the atlas filters between texel centres only.
      const double fs = static_cast<double>(x) / (kT - 1), ft = static_cast<double>(y) / (kT - 1);
      // Terrain and normal between the grid vertices around the texel.
      const double gx = fs * kCells, gy = ft * kCells;
      const int i = std::min(static_cast<int>(gx), kCells - 1), j = std::min(static_cast<int>(gy), kCells - 1);
      const double ax = gx - i, ay = gy - j;
      const int g = j * kGrid + i;
      const double w00 = (1 - ax) * (1 - ay), w10 = ax * (1 - ay), w01 = (1 - ax) * ay, w11 = ax * ay;
      double h = terrain_[g] * w00 + terrain_[g + 1] * w10 + terrain_[g + kGrid] * w01 + terrain_[g + kGrid + 1] * w11;
      Vec3d n = normals_[g] * w00 + normals_[g + 1] * w10 + normals_[g + kGrid] * w01 + normals_[g + kGrid + 1] * w11;
      const int t = y * kT + x;
      const bool wet = src.hasSea && h < src.seaRadius;
      const Vec3d d = Direction(face, s0 + fs * size, t0 + ft * size);
      points[t] = d * (wet ? src.seaRadius : h);
      normals[t] = n.Normalized();
      sea[t] = wet;
    }
  const double spacing = edgeLength / (kT - 1);
  Colours(src, points, normals, sea, spacing, kT, kT, colour);
  texture.texels.resize(kTN * 3);
  for (int t = 0; t < kTN; ++t) {
    texture.texels[t * 3] = Byte(colour[t].r);
    texture.texels[t * 3 + 1] = Byte(colour[t].g);
    texture.texels[t * 3 + 2] = Byte(colour[t].b);
  }
  for (int i = 0; i < 4; ++i) core->memStack.Pop();
}
