/*
 * Lays a square of a cube face onto a cloud layer's sphere, measures its bounds and samples the
 * layer into texels. The constructor fixes the geometry, which BuildTexture then reuses for its
 * sample points and spacing. DensityAt reads back the alpha bytes BuildTexture stored, so before a
 * build it answers 0. The texels are RGBA, so the TextureEngine that places them must have 4
 * channels.
 */
#include "ShellPatch.h"

#include <algorithm>
#include <cmath>

#include "Atmosphere.h"
#include "ContextBlock.h"
#include "Core.h"
#include "PreviewPatch.h"

ShellPatch::ShellPatch(int f, int l, double s, double t, ShellPatch *p, double r)
    : face(f), level(l), s0(s), t0(t), size(std::ldexp(1.0, -l)), parent(p), radius(r) {
  centreDir = PreviewPatch::Direction(face, s0 + 0.5 * size, t0 + 0.5 * size);
  centre = centreDir * radius;
  edgeLength = (Point(0, 0) - Point(kCells, 0)).Length();
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      const Vec3d q = Point(i, j);
      boundRadius = std::max(boundRadius, (q - centre).Length());
      // Rounding can push the cosine just past 1 at the middle vertex, where acos would give NaN,
      // hence the clamp.
      angularRadius = std::max(angularRadius, std::acos(std::min(1.0, std::max(-1.0, q.Dot(centreDir) / radius))));
    }
  // A cell there spans c of the face (2 across), its half-diagonal
  // subtends atan(c / sqrt 2).
  const double c = 2.0 * size / kCells;
  // At level 0 a cell spans c = 0.5, so the root is about 1.061 and sag about 0.057 of the radius.
  sag = radius * (1.0 - 1.0 / std::sqrt(1.0 + 0.5 * c * c));
  std::fill(&factor[0][0], &factor[0][0] + 3 * kGridVertices, 1.0f);
  std::fill(&added[0][0], &added[0][0] + 3 * kGridVertices, 0.0f);
  std::fill(&glow[0][0], &glow[0][0] + 3 * kGridVertices, 0.0f);
}

Vec3d ShellPatch::Point(int i, int j) const {
  return PreviewPatch::Direction(face, s0 + size * i / kCells, t0 + size * j / kCells) * radius;
}

void ShellPatch::BuildTexture(CloudLayer &layer, const FunContext &base, const Vec3d &eye, uint64_t key) {
  constexpr int kT = TextureEngine::kSize;
  constexpr int kTN = kT * kT;
  Core *core = globalCore;
  if (!core) return;
  ContextBlock block(core, kTN, base);
  FunContext *ctx = block.get();
  const double spacing = edgeLength / (kT - 1);
  for (int y = 0; y < kT; ++y)
    for (int x = 0; x < kT; ++x) {
      FunContext &c = ctx[y * kT + x];
      const Vec3d d = PreviewPatch::Direction(face, s0 + size * x / (kT - 1), t0 + size * y / (kT - 1));
      c.point = d * radius;
      c.normal = d;
      Vec3d ray;
      // An eye exactly on the sample point gives no ray, so the view falls back to straight down.
      c.dir = UnitVector(c.point - eye, ray) ? ray : -d;
      c.dP = spacing;
      c.active = 1;
      c.shadows = 0;  // the view casts no shadows
      c.StartSample();
    }
  double *density = PushArray<double>(core, kTN);
  Color *colour = PushArray<Color>(core, kTN);
  layer.Cover(ctx, kT, kT, density, colour);
  texture.texels.resize(kTN * 4);
  clear = true;
  for (int t = 0; t < kTN; ++t) {
    uint8_t *texel = &texture.texels[t * 4];
    texel[0] = PreviewPatch::Byte(colour[t].r);
    texel[1] = PreviewPatch::Byte(colour[t].g);
    texel[2] = PreviewPatch::Byte(colour[t].b);
    texel[3] = PreviewPatch::Byte(density[t]);
    // This tests the stored byte, so a density too small to reach 1 of 255 still leaves the patch
    // clear.
    clear &= texel[3] == 0;
  }
  // The two pops match the two PushArray calls, so density and colour must not be read from here
  // on.
  core->memStack.Pop();
  core->memStack.Pop();
  textureKey = key;
}

double ShellPatch::DensityAt(double u, double v) const {
  constexpr int kT = TextureEngine::kSize;
  if (!texture.Built()) return 0.0;
  // Takes the nearest texel without blending: u = 0.5 gives 15.5, which lround takes to 16.
  const int x = std::min(kT - 1, std::max(0, static_cast<int>(std::lround(u * (kT - 1)))));
  const int y = std::min(kT - 1, std::max(0, static_cast<int>(std::lround(v * (kT - 1)))));
  return texture.texels[(y * kT + x) * 4 + 3] / 255.0;
}
