#define GL_GLEXT_PROTOTYPES 1
#include "CloudShell.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "Atmosphere.h"
#include "Core.h"
#include "GraphFingerprint.h"
#include "Light.h"
#include "MachineInfo.h"
#include "PatchRefinement.h"
#include "PreviewPatch.h"
#include "VertexShading.h"

namespace {
constexpr int kG = ShellPatch::kGrid;
constexpr int kC = ShellPatch::kCells;
// A leaf's vertices are drawn at most this share of their distance nearer
// the eye (Pull), and rays are taken to meet it at least this squarely.
constexpr double kMostPull = 0.5;
constexpr double kGrazing = 0.05;
// A leaf whose glow stays below this at every vertex is drawn without its
// glow pass (half a level of an 8-bit channel).
constexpr float kFaintestGlow = 0.5f / 255.0f;

float Clamp01(double v) { return v > 0.0 ? (v < 1.0 ? static_cast<float>(v) : 1.0f) : 0.0f; }

// Depth clamping (OpenGL 3.2) keeps what lies beyond the far plane; asked
// of the current context.
bool DepthClamp() {
#ifdef GL_DEPTH_CLAMP
  const GLubyte *version = glGetString(GL_VERSION);
  return version && MachineInfo::ParseVersion(reinterpret_cast<const char *>(version)) >= 3.2;
#else
  return false;
#endif
}
}  // namespace

CloudShell::~CloudShell() { Release(names_ ? names_ : (globalCore ? &globalCore->glNames : nullptr)); }

uint64_t CloudShell::Key(const FunContext &base) const {
  // The textures take the lights' colours (a layer may be tinted by them).
  GraphFingerprint f;
  f.Add(static_cast<ParamObj *>(layer_));
  for (int i = 0; base.lights && i < base.lights->count; ++i) f.Add(static_cast<ParamObj *>(base.lights->Get(i)));
  return f.Value();
}

void CloudShell::Release(GLNameQueue *queue) {
  std::function<void(ShellPatch &)> drop = [&](ShellPatch &p) {
    engine_.Release(p.texture, queue, true);
    for (auto &c : p.child)
      if (c) drop(*c);
  };
  for (auto &r : roots_) drop(*r);
  roots_.clear();
  leaves_ = 0;
  complete_ = false;
  last_.reset();
}

void CloudShell::Drop(ShellPatch &p) {
  for (auto &c : p.child) {
    if (!c) continue;
    Drop(*c);
    engine_.Release(c->texture, names_, true);
    c.reset();
  }
}

void CloudShell::Prepare(double radius, const FunContext &base, const Vec3d &eye, uint64_t key) {
  Release(names_);
  radius_ = radius;
  // The roots' textures at once: every leaf has an ancestor's to draw with.
  for (int f = 0; f < 6; ++f) {
    roots_.push_back(std::make_unique<ShellPatch>(f, 0, 0.0, 0.0, nullptr, radius));
    if (engine_.Enabled()) {
      roots_.back()->BuildTexture(*layer_, base, eye, key);
      engine_.CountBuilt();
    }
    ++leaves_;
  }
}

bool CloudShell::Visible(const ShellPatch &p, const PreviewView &v) const {
  return v.InFrustum(p.centre, p.boundRadius) && v.AboveHorizon(p.centreDir, p.angularRadius, radius_, horizon_);
}

void CloudShell::Split(ShellPatch &p) {
  const double h = 0.5 * p.size;
  for (int k = 0; k < 4; ++k)
    p.child[k] = std::make_unique<ShellPatch>(p.face, p.level + 1, p.s0 + (k % 2) * h, p.t0 + (k / 2) * h, &p, radius_);
  // Its texture stays: the children draw with it until they have theirs.
  leaves_ += 3;
}

void CloudShell::Merge(ShellPatch &p) {
  Drop(p);
  leaves_ -= 3;
}

int CloudShell::Update(const PreviewView &v, const FunContext &base, double horizonRadius, int maxDepth, int maxLeaves,
                       bool texturing, const std::function<bool()> &timeLeft) {
  Core *core = globalCore;
  if (!core || !layer_) return 1;
  names_ = &core->glNames;
  engine_.Enable(texturing ? 1 : 0);
  const double radius = core->PlanetRadius() + layer_->GetHeight();
  if (!(radius > 0.0) || !std::isfinite(radius)) {
    Release(names_);
    return 1;
  }
  const uint64_t key = Key(base);
  if (roots_.empty() || radius != radius_) Prepare(radius, base, v.eye, key);
  if (horizon_ != horizonRadius) complete_ = false;
  horizon_ = horizonRadius;
  if (!last_ || !(*last_ == v)) {
    last_ = std::make_unique<PreviewView>(v);
    complete_ = false;
  }
  if (!complete_) {
    complete_ = RefinePatches<ShellPatch>(
                    roots_, leaves_, maxDepth, maxLeaves, kMergeFraction,
                    [&](const ShellPatch &p, double f) {
                      return Visible(p, v) && v.Pixels(p.centre, p.centreDir, p.edgeLength, p.boundRadius,
                                                       kFacingFloor) > f * v.threshold;
                    },
                    [&](const ShellPatch &p) { return Distance(p, v.eye); }, [&](ShellPatch &p) { Split(p); },
                    [&](ShellPatch &p) { Merge(p); }, timeLeft)
                    .complete;
  }
  if (!texturing) return complete_ ? 1 : 0;
  std::vector<std::pair<double, ShellPatch *>> need;
  for (auto &r : roots_)
    ForEachLeaf(*r, [&](ShellPatch &p) {
      if ((!p.texture.Built() || p.textureKey != key) && Visible(p, v)) need.push_back({Distance(p, v.eye), &p});
    });
  std::sort(need.begin(), need.end(),
            [](const std::pair<double, ShellPatch *> &a, const std::pair<double, ShellPatch *> &b) {
              return a.first < b.first;
            });
  size_t built = 0;
  for (auto &n : need) {
    if (built > 0 && !timeLeft()) break;
    ShellPatch &p = *n.second;
    // A tile of the old texels is given up, so the new ones are uploaded.
    engine_.Release(p.texture, names_, false);
    p.BuildTexture(*layer_, base, v.eye, key);
    engine_.CountBuilt();
    ++built;
  }
  return complete_ && built == need.size() ? 1 : 0;
}

double CloudShell::Pull(const ShellPatch &p, const Vec3d &eye, double distance) {
  // Along a ray meeting the sphere at incidence i the flat cells lie up to
  // sag / cos i beyond it; a ray's grazing incidence is taken as kGrazing.
  Vec3d ray;
  const double incidence = UnitVector(p.centre - eye, ray) ? std::fabs(ray.Dot(p.centreDir)) : 1.0;
  const double beyond = p.sag / std::max(incidence, kGrazing);
  return 1.0 - std::min(kMostPull, beyond / std::max(distance, 1.0));
}

const ShellPatch *CloudShell::TextureSource(const ShellPatch &p) const {
  const ShellPatch *s = &p;
  while (s && !s->texture.Built()) s = s->parent;
  return s;
}

void CloudShell::Leaves(std::vector<const ShellPatch *> &out) const {
  for (auto &r : roots_) ForEachLeaf(*r, [&](ShellPatch &p) { out.push_back(&p); });
}

Vec3d CloudShell::Drawn(const ShellPatch &p, int i, int j, uint64_t frame) const {
  Vec3d w = p.Point(i, j);
  if (i != 0 && i != kC && j != 0 && j != kC) return w;
  // The edges the vertex lies on (t = 0, s = 1, t = 1, s = 0) and, across
  // each, a point a quarter of the patch beyond the edge's middle.
  const double h = 0.5 * p.size, q = 0.25 * p.size;
  const double beyond[4][2] = {
      {p.s0 + h, p.t0 - q}, {p.s0 + p.size + q, p.t0 + h}, {p.s0 + h, p.t0 + p.size + q}, {p.s0 - q, p.t0 + h}};
  const bool on[4] = {j == 0, i == kC, j == kC, i == 0};
  for (int e = 0; e < 4; ++e) {
    if (!on[e]) continue;
    const ShellPatch *n = PatchAt(roots_, PreviewPatch::Direction(p.face, beyond[e][0], beyond[e][1]), p.level);
    if (!n || !n->IsLeaf() || n->level >= p.level || n->drawFrame != frame) continue;
    // The coarser leaf's edge nearest the vertex, between its two grid
    // vertices around it.
    double s = 0, t = 0;
    if (!PreviewPatch::OnFace(n->face, w, s, t)) continue;
    const double u = std::min(1.0, std::max(0.0, (s - n->s0) / n->size));
    const double v = std::min(1.0, std::max(0.0, (t - n->t0) / n->size));
    const double away[4] = {v, 1.0 - u, 1.0 - v, u};
    const int ne = static_cast<int>(std::min_element(away, away + 4) - away);
    const double along = (ne == 0 || ne == 2 ? u : v) * kC;
    const int a = std::min(static_cast<int>(along), kC - 1);
    const double f = along - a;
    auto corner = [&](int k) {
      switch (ne) {
        case 0:
          return n->Point(k, 0);
        case 1:
          return n->Point(kC, k);
        case 2:
          return n->Point(k, kC);
        default:
          return n->Point(0, k);
      }
    };
    w = corner(a) * (1.0 - f) + corner(a + 1) * f;
  }
  return w;
}

void CloudShell::Shade(ShellPatch &p, const ShellPatch &source, const VertexShading &shading) {
  Atmosphere *air = shading.Hazing();
  const FunContext *ctx = shading.Context();
  const Vec3d eye = shading.Eye();
  double haze = 0;
  p.glows = false;
  for (int j = 0; j < kG; ++j)
    for (int i = 0; i < kG; ++i) {
      const int g = j * kG + i;
      const Vec3d w = p.Point(i, j);
      float *fa = p.factor[g], *ad = p.added[g], *gl = p.glow[g];
      std::fill(gl, gl + 3, 0.0f);
      if (air && ctx) {
        haze = std::max(haze, VertexShading::Haze(*air, *ctx, eye, w, fa, ad));
      } else {
        std::fill(fa, fa + 3, 1.0f);
        std::fill(ad, ad + 3, 0.0f);
      }
      // The glow through the haze, added in a pass of its own: it may
      // outshine what the density-weighted blend can carry.
      const double s = p.s0 + p.size * i / kC, t = p.t0 + p.size * j / kC;
      const double d = source.DensityAt((s - source.s0) / source.size, (t - source.t0) / source.size);
      Vec3d ray;
      if (!(d > 0.0) || !ctx || !UnitVector(w - eye, ray)) continue;
      FunContext at = *ctx;
      at.point = w;
      at.dir = ray;
      at.shadows = 0;
      at.StartSample();
      const Color glow = layer_->Glow(&at, d);
      const double g3[3] = {glow.r, glow.g, glow.b};
      for (int m = 0; m < 3; ++m) {
        gl[m] = Clamp01(std::isfinite(g3[m]) ? fa[m] * g3[m] : 0.0);
        haze = std::max(haze, static_cast<double>(gl[m]));
        p.glows |= gl[m] >= kFaintestGlow;
      }
    }
  p.shadedEye = eye;
  p.shadedHaze = haze;
  p.shadedKey = shading.Key();
  p.shadedTexture = source.textureKey;
  p.shadedLevel = source.level;
  p.shaded = true;
}

void CloudShell::Frame(const PreviewView &v, const VertexShading &shading, uint64_t frame, double hazeSeconds,
                       const std::function<double()> &clock) {
  positions_.clear();
  coordinates_.clear();
  colours_.clear();
  added_.clear();
  glow_.clear();
  indices_.clear();
  glowIndices_.clear();
  struct Leaf {
    ShellPatch *patch;
    const ShellPatch *source;  // whose texture it draws with
    double distance;
  };
  std::vector<Leaf> drawn;
  for (auto &r : roots_)
    ForEachLeaf(*r, [&](ShellPatch &p) {
      if (!Visible(p, v)) return;
      const ShellPatch *src = TextureSource(p);
      if (!src || src->clear) return;
      drawn.push_back({&p, src, Distance(p, v.eye)});
    });
  // Every leaf drawn is known before any edge is laid on its neighbour's.
  std::vector<Leaf> placed;
  for (Leaf &d : drawn) {
    if (!engine_.Place(const_cast<ShellPatch *>(d.source)->texture)) continue;
    d.patch->drawFrame = frame;
    placed.push_back(d);
  }
  // Haze and glow: new, for other lights or from another texture now, or
  // aged past the lag at once, the others the stalest first while the
  // frame has time.
  std::vector<std::pair<double, size_t>> aged;
  for (size_t k = 0; k < placed.size(); ++k) {
    ShellPatch &p = *placed[k].patch;
    const ShellPatch &src = *placed[k].source;
    const bool stale =
        !p.shaded || p.shadedKey != shading.Key() || p.shadedTexture != src.textureKey || p.shadedLevel != src.level;
    const double age = stale ? HUGE_VAL : shading.HazeAge(p.shadedEye, p.shadedHaze, placed[k].distance);
    if (age > VertexShading::kLag)
      Shade(p, src, shading);
    else if (age > 1.0)
      aged.push_back({age, k});
  }
  std::sort(aged.begin(), aged.end(),
            [](const std::pair<double, size_t> &a, const std::pair<double, size_t> &b) { return a.first > b.first; });
  const double start = clock();
  for (size_t k = 0; k < aged.size(); ++k) {
    if (k > 0 && !(clock() - start < hazeSeconds)) break;
    Shade(*placed[aged[k].second].patch, *placed[aged[k].second].source, shading);
  }
  for (const Leaf &d : placed) {
    const ShellPatch &p = *d.patch;
    const ShellPatch &src = *d.source;
    const unsigned base = static_cast<unsigned>(positions_.size() / 3);
    const double pull = Pull(p, v.eye, d.distance);
    for (int j = 0; j < kG; ++j)
      for (int i = 0; i < kG; ++i) {
        const int g = j * kG + i;
        const Vec3d rel = (Drawn(p, i, j, frame) - v.eye) * pull;
        positions_.insert(positions_.end(), {float(rel.x), float(rel.y), float(rel.z)});
        const double s = p.s0 + p.size * i / kC, t = p.t0 + p.size * j / kC;
        float tc[2];
        TextureEngine::Coordinates(src.texture.tile, (s - src.s0) / src.size, (t - src.t0) / src.size, tc);
        coordinates_.insert(coordinates_.end(), {tc[0], tc[1]});
        colours_.insert(colours_.end(), p.factor[g], p.factor[g] + 3);
        added_.insert(added_.end(), p.added[g], p.added[g] + 3);
        glow_.insert(glow_.end(), p.glow[g], p.glow[g] + 3);
      }
    // Counter-clockwise seen from outside, as the terrain's cells.
    for (int j = 0; j < kC; ++j)
      for (int i = 0; i < kC; ++i) {
        const unsigned a = base + j * kG + i, b = a + 1, c = a + kG + 1, e = a + kG;
        indices_.insert(indices_.end(), {a, b, c, a, c, e});
        if (p.glows) glowIndices_.insert(glowIndices_.end(), {a, b, c, a, c, e});
      }
  }
}

void CloudShell::Draw(bool back) {
  if (indices_.empty() || !engine_.Atlas()) return;
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_TEXTURE_BIT |
               GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_FOG_BIT);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
#ifdef GL_DEPTH_CLAMP
  if (DepthClamp()) glEnable(GL_DEPTH_CLAMP);
#endif
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glFrontFace(GL_CCW);
  glEnable(GL_CULL_FACE);
  glCullFace(back ? GL_FRONT : GL_BACK);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, engine_.Atlas());
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_COLOR_SUM);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, positions_.data());
  glTexCoordPointer(2, GL_FLOAT, 0, coordinates_.data());
  glColorPointer(3, GL_FLOAT, 0, colours_.data());
  glSecondaryColorPointer(3, GL_FLOAT, 0, added_.data());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, indices_.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!glowIndices_.empty()) {
    // What the layer adds toward the lights, over what is drawn.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_COLOR_SUM);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
    glBlendFunc(GL_ONE, GL_ONE);
    glColorPointer(3, GL_FLOAT, 0, glow_.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(glowIndices_.size()), GL_UNSIGNED_INT, glowIndices_.data());
  }
  glPopClientAttrib();
  glPopAttrib();
}
