#include "VertexShading.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

#include "Atmosphere.h"
#include "Color.h"
#include "FunContext.h"
#include "PreviewPatch.h"
#include "render/BucketShader.h"

namespace {
constexpr int kG = PreviewPatch::kGrid;
constexpr int kF = PreviewPatch::kCells / VertexShading::kFogStep + 1;  // fog samples a side

void Mix(uint64_t &key, const void *data, size_t bytes) {
  const unsigned char *b = static_cast<const unsigned char *>(data);
  for (size_t i = 0; i < bytes; ++i) key = (key ^ b[i]) * 1099511628211ull;
}

float Clamp01(double v) { return v > 0.0 ? (v < 1.0 ? static_cast<float>(v) : 1.0f) : 0.0f; }

bool Finite(const ColorA &c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b); }
}  // namespace

void VertexShading::Begin(const Vec3d &eye, const Vec3d &dir, const Vec3d &up, Atmosphere *atmosphere,
                          const FunContext *ctx) {
  eye_ = eye;
  atmosphere_ = atmosphere && ctx ? atmosphere : nullptr;
  ctx_ = ctx;
  // Light positions are kept in eye coordinates; the view's rotation
  // (as gluLookAt makes it) takes them back to world ones.
  const Vec3d f = dir.Normalized();
  const Vec3d s = f.Cross(up).Normalized();
  const Vec3d u = s.Cross(f);
  auto toWorld = [&](const float *p) { return s * p[0] + u * p[1] - f * p[2]; };
  GLint count = 8;
  glGetIntegerv(GL_MAX_LIGHTS, &count);
  std::vector<GLLight> lights;
  uint64_t key = 1469598103934665603ull;
  for (int i = 0; i < count; ++i) {
    if (!glIsEnabled(GL_LIGHT0 + i)) continue;
    float position[4] = {0, 0, 1, 0}, ambient[4] = {0, 0, 0, 1}, diffuse[4] = {0, 0, 0, 1};
    glGetLightfv(GL_LIGHT0 + i, GL_POSITION, position);
    glGetLightfv(GL_LIGHT0 + i, GL_AMBIENT, ambient);
    glGetLightfv(GL_LIGHT0 + i, GL_DIFFUSE, diffuse);
    GLLight l;
    l.directional = position[3] == 0.0f;
    if (l.directional) {
      l.position = toWorld(position).Normalized();
    } else {
      const float p[3] = {position[0] / position[3], position[1] / position[3], position[2] / position[3]};
      l.position = toWorld(p) + eye;
    }
    std::copy(ambient, ambient + 3, l.ambient);
    std::copy(diffuse, diffuse + 3, l.diffuse);
    lights.push_back(l);
    // Taken back from eye coordinates, a light's direction differs in its
    // last bits whenever the view turns: only a change that could show
    // counts (a thousandth for a direction, a metre for a position).
    const double grain = l.directional ? 1e-3 : 1.0;
    const long long q[9] = {
        std::llround(l.position.x / grain), std::llround(l.position.y / grain), std::llround(l.position.z / grain),
        std::llround(l.ambient[0] * 1e3),   std::llround(l.ambient[1] * 1e3),   std::llround(l.ambient[2] * 1e3),
        std::llround(l.diffuse[0] * 1e3),   std::llround(l.diffuse[1] * 1e3),   std::llround(l.diffuse[2] * 1e3)};
    Mix(key, &i, sizeof i);
    Mix(key, q, sizeof q);
  }
  // The ambient light the renderer lights its stills with, not OpenGL's
  // light model's (0.2 as the program leaves it): the view's colours are
  // the still's.
  const float ambient = static_cast<float>(BucketShader::kAmbient);
  const float model[4] = {ambient, ambient, ambient, 1.0f};
  Mix(key, model, 3 * sizeof(float));
  Mix(key, &atmosphere_, sizeof atmosphere_);
  // While the fingerprint stays, so do the lights as last taken: a leaf's
  // lit colours then keep their bits, and a leaf taking its edge from a
  // neighbour needs no new colours when that neighbour's haze alone changes.
  if (key == key_ && lights.size() == lights_.size()) return;
  lights_ = std::move(lights);
  std::copy(model, model + 3, modelAmbient_);
  key_ = key;
}

namespace {
uint64_t EdgeKey(const PreviewPatch *const sources[]) {
  // Sources come in runs along the boundary: each run once, with where it starts.
  uint64_t key = 1469598103934665603ull;
  for (int k = 0; k < PreviewPatch::kSkirtVertices; ++k) {
    const PreviewPatch *n = sources[k];
    if (k > 0 && n == sources[k - 1]) continue;
    const int what[4] = {k, n ? n->level : -1, n ? n->drawStride : -1, n ? static_cast<int>(n->boundaryVersion) : -1};
    Mix(key, &n, sizeof n);
    Mix(key, what, sizeof what);
  }
  return key;
}
}  // namespace

double VertexShading::Age(const PreviewPatch &p, bool textured, double distance,
                          const PreviewPatch *const sources[]) const {
  if (p.shadedMode != (textured ? 1 : 0) || p.shadedKey != key_ || p.shadedEdges != EdgeKey(sources)) return HUGE_VAL;
  if (!atmosphere_) return 0.0;
  return HazeAge(p.shadedEye, p.shadedHaze, distance);
}

double VertexShading::HazeAge(const Vec3d &shadedEye, double haze, double distance) const {
  return (shadedEye - eye_).Length() * haze / (kChange * std::max(distance, 1.0));
}

double VertexShading::Haze(Atmosphere &atmosphere, const FunContext &base, const Vec3d &eye, const Vec3d &point,
                           float factor[3], float added[3]) {
  std::fill(factor, factor + 3, 1.0f);
  std::fill(added, added + 3, 0.0f);
  Vec3d ray;
  if (!UnitVector(point - eye, ray)) return 0.0;
  ColorA black(0, 0, 0, 1), white(1, 1, 1, 1);
  FunContext c0 = base;
  c0.point = point;
  c0.dir = ray;
  FunContext c1 = c0;
  atmosphere.AirFog(&c0, black);
  atmosphere.AirFog(&c1, white);
  if (!Finite(black) || !Finite(white)) return 0.0;
  const double b[3] = {black.r, black.g, black.b}, wh[3] = {white.r, white.g, white.b};
  double haze = 0;
  for (int m = 0; m < 3; ++m) {
    factor[m] = static_cast<float>(std::max(0.0, wh[m] - b[m]));
    added[m] = static_cast<float>(std::max(0.0, b[m]));
    haze = std::max({haze, 1.0 - static_cast<double>(factor[m]), static_cast<double>(added[m])});
  }
  return haze;
}

void VertexShading::Light(const PatchVertex &v, const Vec3d &centre, bool textured, float out[3]) const {
  // OpenGL's lighting with the colour as ambient and diffuse material.
  float base[3] = {1, 1, 1};
  if (!textured)
    for (int m = 0; m < 3; ++m) base[m] = v.colour[m] / 255.0f;
  const Vec3d n(v.normal[0], v.normal[1], v.normal[2]);
  double light[3] = {modelAmbient_[0], modelAmbient_[1], modelAmbient_[2]};
  for (const GLLight &l : lights_) {
    const Vec3d toward = l.directional
                             ? l.position
                             : (l.position - centre - Vec3d(v.position[0], v.position[1], v.position[2])).Normalized();
    const double d = std::max(0.0, n.Dot(toward));
    for (int m = 0; m < 3; ++m) light[m] += l.ambient[m] + d * l.diffuse[m];
  }
  for (int m = 0; m < 3; ++m) out[m] = Clamp01(base[m] * light[m]);
}

void VertexShading::EdgeFrom(const PreviewPatch &n, const Vec3d &point, bool textured, float out[3]) const {
  // The point's place on n's face, then on the nearest of n's edges.
  double s = 0, t = 0;
  PreviewPatch::OnFace(n.face, point, s, t);
  const double u = std::min(1.0, std::max(0.0, (s - n.s0) / n.size));
  const double v = std::min(1.0, std::max(0.0, (t - n.t0) / n.size));
  const double away[4] = {v, 1.0 - u, 1.0 - v, u};  // from edges t = 0, s = 1, t = 1, s = 0
  const int e = static_cast<int>(std::min_element(away, away + 4) - away);
  const double along = (e == 0 || e == 2 ? u : v) * PreviewPatch::kCells;
  const int st = PreviewPatch::Stride(n.drawStride);
  const int a = std::min(static_cast<int>(along / st) * st, PreviewPatch::kCells - st), b = a + st;
  const double w = (along - a) / st;
  // n's colours as it draws them (its own edges may have taken a coarser
  // neighbour's), else as it would light them.
  auto lit = [&](int x, float c[3]) {
    const int C = PreviewPatch::kCells;
    const int k = (e == 0 ? x : e == 1 ? C + x : e == 2 ? 3 * C - x : 4 * C - x) % PreviewPatch::kSkirtVertices;
    if (n.boundaryLit.size() == static_cast<size_t>(3 * PreviewPatch::kSkirtVertices) &&
        n.shadedMode == (textured ? 1 : 0)) {
      std::copy(&n.boundaryLit[3 * k], &n.boundaryLit[3 * k] + 3, c);
      return;
    }
    int i, j;
    PreviewPatch::BoundaryVertex(k, i, j);
    Light(n.vertices[j * kG + i], n.centre, textured, c);
  };
  float la[3], lb[3];
  lit(a, la);
  lit(b, lb);
  for (int m = 0; m < 3; ++m) out[m] = static_cast<float>(la[m] * (1 - w) + lb[m] * w);
}

void VertexShading::Shade(PreviewPatch &p, bool textured, const PreviewPatch *const sources[],
                          PatchBuffers::Attribute *out) {
  // The fog's factor and addition on the coarse grid.
  float factor[kF * kF][3], added[kF * kF][3];
  double haze = 0;  // the most the fog takes away or adds
  for (int j = 0; j < kF; ++j)
    for (int i = 0; i < kF; ++i) {
      float *fa = factor[j * kF + i], *ad = added[j * kF + i];
      std::fill(fa, fa + 3, 1.0f);
      std::fill(ad, ad + 3, 0.0f);
      if (!atmosphere_) continue;
      const float *v = p.vertices[(j * kG + i) * kFogStep].position;
      haze = std::max(haze, Haze(*atmosphere_, *ctx_, eye_, p.centre + Vec3d(v[0], v[1], v[2]), fa, ad));
    }
  float lit[PreviewPatch::kGridVertices][3];
  for (int g = 0; g < PreviewPatch::kGridVertices; ++g) Light(p.vertices[g], p.centre, textured, lit[g]);
  // Where a neighbour draws the edge with fewer vertices, the edge takes its
  // colours, so no step in shade runs along the edge.
  if (p.boundary.size() == static_cast<size_t>(PreviewPatch::kSkirtVertices))
    for (int k = 0; k < PreviewPatch::kSkirtVertices; ++k) {
      if (!sources[k]) continue;
      int i, j;
      PreviewPatch::BoundaryVertex(k, i, j);
      EdgeFrom(*sources[k], p.boundary[k], textured, lit[j * kG + i]);
    }
  for (int j = 0; j < kG; ++j)
    for (int i = 0; i < kG; ++i) {
      // The fog between its samples.
      const double gx = double(i) / kFogStep, gy = double(j) / kFogStep;
      const int i0 = std::min(static_cast<int>(gx), kF - 2), j0 = std::min(static_cast<int>(gy), kF - 2);
      const double ax = gx - i0, ay = gy - j0;
      const int s = j0 * kF + i0;
      const double w00 = (1 - ax) * (1 - ay), w10 = ax * (1 - ay), w01 = (1 - ax) * ay, w11 = ax * ay;
      PatchBuffers::Attribute &a = out[j * kG + i];
      for (int m = 0; m < 3; ++m) {
        const double f =
            factor[s][m] * w00 + factor[s + 1][m] * w10 + factor[s + kF][m] * w01 + factor[s + kF + 1][m] * w11;
        const double c =
            added[s][m] * w00 + added[s + 1][m] * w10 + added[s + kF][m] * w01 + added[s + kF + 1][m] * w11;
        a.colour[m] = Clamp01(lit[j * kG + i][m] * f);
        a.added[m] = Clamp01(c);
      }
    }
  float boundary[3 * PreviewPatch::kSkirtVertices];
  for (int k = 0; k < PreviewPatch::kSkirtVertices; ++k) {
    int i, j;
    PreviewPatch::BoundaryVertex(k, i, j);
    std::copy(lit[j * kG + i], lit[j * kG + i] + 3, &boundary[3 * k]);
  }
  // The haze is not in them: moving the eye leaves them as they were.
  const bool same = p.boundaryLit.size() == std::size(boundary) &&
                    std::equal(boundary, boundary + std::size(boundary), p.boundaryLit.begin());
  if (!same || p.shadedMode != (textured ? 1 : 0)) {
    p.boundaryLit.assign(boundary, boundary + std::size(boundary));
    ++p.boundaryVersion;
  }
  // A skirt vertex is coloured as the edge vertex it hangs from.
  for (int k = 0; k < PreviewPatch::kSkirtVertices; ++k) {
    int i, j;
    PreviewPatch::BoundaryVertex(k, i, j);
    out[PreviewPatch::kGridVertices + k] = out[j * kG + i];
  }
  p.shadedEye = eye_;
  p.shadedHaze = haze;
  p.shadedKey = key_;
  p.shadedEdges = EdgeKey(sources);
  p.shadedMode = textured ? 1 : 0;
}
