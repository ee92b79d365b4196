#define GL_GLEXT_PROTOTYPES 1
#include "PlanetPreview.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <tuple>

#include "Atmosphere.h"
#include "Camera.h"
#include "Core.h"
#include "GraphFingerprint.h"
#include "PatchRefinement.h"
#include "Planet.h"
#include "Renderer.h"
#include "Scene.h"
#include "TextureEngine.h"

namespace {
using Index = unsigned short;
constexpr int kG = PreviewPatch::kGrid;
constexpr int kC = PreviewPatch::kCells;
constexpr int kMasks = 16;  // which of the four edges hang their skirt
constexpr int kVariants = PreviewPatch::kStrides * kMasks;
constexpr int kLineIndices = 2 * kG * kC * 2;
static_assert(PlanetPreview::kSplitPixels / PreviewPatch::kCells == PreviewPatch::kPixelsPerCell,
              "the patches' heights are taken with the footprint of a pixel at the split size");

double Clock() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Every stride's grid, each followed by the skirts of the edges in a mask:
// variant k * kMasks + mask. Cells two triangles each, skirt segments two each.
std::vector<Index> TriangleIndices(int offsets[kVariants], int counts[kVariants]) {
  std::vector<Index> idx;
  for (int k = 0; k < PreviewPatch::kStrides; ++k) {
    const int st = PreviewPatch::Stride(k);
    for (int mask = 0; mask < kMasks; ++mask) {
      offsets[k * kMasks + mask] = static_cast<int>(idx.size());
      for (int j = 0; j < kC; j += st)
        for (int i = 0; i < kC; i += st) {
          Index a = j * kG + i, b = a + st, c = a + st * kG + st, d = a + st * kG;
          idx.insert(idx.end(), {a, b, c, a, c, d});
        }
      // Skirt: boundary vertex k and its copy below, counter-clockwise from outside.
      const int n = PreviewPatch::kSkirtVertices;
      for (int e = 0; e < 4; ++e) {
        if (!(mask & (1 << e))) continue;
        for (int q = e * kC; q < (e + 1) * kC; q += st) {
          int i0, j0, i1, j1;
          PreviewPatch::BoundaryVertex(q, i0, j0);
          PreviewPatch::BoundaryVertex((q + st) % n, i1, j1);
          Index a = j0 * kG + i0, b = j1 * kG + i1;
          Index a2 = PreviewPatch::kGridVertices + q, b2 = PreviewPatch::kGridVertices + (q + st) % n;
          idx.insert(idx.end(), {a, a2, b2, a, b2, b});
        }
      }
      counts[k * kMasks + mask] = static_cast<int>(idx.size()) - offsets[k * kMasks + mask];
    }
  }
  return idx;
}

std::vector<Index> LineIndices() {
  std::vector<Index> idx;
  idx.reserve(kLineIndices);
  for (int j = 0; j < kG; ++j)
    for (int i = 0; i < kC; ++i) idx.insert(idx.end(), {Index(j * kG + i), Index(j * kG + i + 1)});
  for (int i = 0; i < kG; ++i)
    for (int j = 0; j < kC; ++j) idx.insert(idx.end(), {Index(j * kG + i), Index((j + 1) * kG + i)});
  return idx;
}

// How far apart a leaf's drawn vertices lie on its edges (in face units),
// and which of two draws an edge the coarser: the longer spacing, then the
// lower level.
bool Coarser(const PreviewPatch &a, const PreviewPatch &b) {
  const double sa = a.size * PreviewPatch::Stride(a.drawStride), sb = b.size * PreviewPatch::Stride(b.drawStride);
  return sa != sb ? sa > sb : a.level < b.level;
}
}  // namespace

PlanetPreview::PlanetPreview(Planet *planet) : clock(Clock), planet_(planet) {}

PlanetPreview::~PlanetPreview() { Delete(); }

double PlanetPreview::Factor(double f) {
  if (!std::isfinite(f)) return 1.0;
  return std::min(4.0, std::max(0.1, f));
}

Camera *PlanetPreview::CameraOr(Camera *camera) const {
  if (camera) return camera;
  return globalCore ? globalCore->CurrentScene()->camera : nullptr;
}

bool PlanetPreview::Source(PatchSource &src, FunContext *ctx) const {
  Core *core = globalCore;
  if (!core || !planet_) return false;
  src.core = core;
  src.planet = planet_;
  src.radius = planet_->Radius();
  if (!(src.radius > 0.0) || !std::isfinite(src.radius)) return false;
  const double sea = planet_->SeaLevel();
  src.hasSea = planet_->HasSea() && std::isfinite(sea);
  src.seaRadius = src.radius + (src.hasSea ? sea : 0.0);
  src.base = ctx ? *ctx : core->CurrentScene()->defaultContext;
  src.base.normal = Vec3d();
  src.colourKey = ColourKey();
  return true;
}

uint64_t PlanetPreview::ShapeKey() const {
  GraphFingerprint f;
  for (int i : {Planet::kRadius, Planet::kSeaLevel, Planet::kHasSea, Planet::kTerrainHeight})
    f.Add(planet_->GetParam(i));
  return f.Value();
}

uint64_t PlanetPreview::ColourKey() const {
  GraphFingerprint f;
  for (int i : {Planet::kSeaColor, Planet::kSurfaceColor}) f.Add(planet_->GetParam(i));
  return f.Value();
}

void PlanetPreview::Release(PreviewPatch &p, bool texels) {
  Core *core = globalCore;
  GLNameQueue *q = core ? &core->glNames : nullptr;
  if (core) core->GetTextureEngine()->Release(p.texture, q, texels);
  buffers_.Free(p, q);
}

void PlanetPreview::Delete() {
  std::function<void(PreviewPatch &)> drop = [&](PreviewPatch &p) {
    Release(p, true);
    for (auto &c : p.child)
      if (c) drop(*c);
  };
  for (auto &r : roots_) drop(*r);
  buffers_.Release(globalCore ? &globalCore->glNames : nullptr);
  for (auto &shell : shells_) shell->Release(globalCore ? &globalCore->glNames : nullptr);
  shells_.clear();
  roots_.clear();
  splitOrMerged_.clear();
  leaves_ = 0;
  complete_ = false;
  last_.reset();
}

void PlanetPreview::Prepare(Camera *, FunContext *ctx) {
  Delete();
  PatchSource src;
  if (!Source(src, ctx)) return;
  shapeKey_ = ShapeKey();
  lowestRadius_ = src.radius;
  for (int f = 0; f < 6; ++f) {
    roots_.push_back(std::make_unique<PreviewPatch>(f, 0, 0.0, 0.0, nullptr));
    roots_.back()->Build(src);
    lowestRadius_ = std::min(lowestRadius_, roots_.back()->minRadius);
    ++leaves_;
  }
  for (auto &r : roots_) Split(*r, src);
}

void PlanetPreview::Split(PreviewPatch &p, const PatchSource &src) {
  const double h = 0.5 * p.size;
  for (int k = 0; k < 4; ++k) {
    p.child[k] = std::make_unique<PreviewPatch>(p.face, p.level + 1, p.s0 + (k % 2) * h, p.t0 + (k / 2) * h, &p);
    p.child[k]->Build(src);
    lowestRadius_ = std::min(lowestRadius_, p.child[k]->minRadius);
    ++lastBuilt_;
  }
  // Only leaves are drawn.
  Release(p, true);
  leaves_ += 3;
  NoteChange(p);
}

void PlanetPreview::Merge(PreviewPatch &p) {
  for (auto &c : p.child) {
    Release(*c, true);
    c.reset();
  }
  leaves_ -= 3;
  NoteChange(p);
}

bool PlanetPreview::Visible(const PreviewPatch &p, const PreviewView &v) const {
  if (p.vertices.empty()) return false;
  // Beyond the horizon of the sphere below every surface seen so far; a
  // patch as low as that sphere (a smooth sea) too, so the far side of a sea
  // is neither refined nor drawn.
  return v.InFrustum(p.centre, p.boundRadius) &&
         v.AboveHorizon(p.centreDir, p.angularRadius, p.maxRadius, lowestRadius_);
}

double PlanetPreview::Pixels(const PreviewPatch &p, const PreviewView &v) const {
  // The side of the square its projected area would have: a patch seen
  // edge-on is as long across the screen as one facing the eye but much
  // shallower, so it needs fewer texels and vertices per pixel of its edge.
  // Never below kFacingFloor of facing, so a grazing patch keeps its detail
  // along the screen.
  return v.Pixels(p.centre, p.centreDir, p.edgeLength, p.boundRadius, kFacingFloor);
}

double PlanetPreview::Miss(const PreviewPatch &p, const PreviewView &v) const {
  // Terrain rough at the scale of the vertices strays from their grid about
  // as the grid of every 2nd vertex strays from them, halved (each octave of
  // a fractal half as high as the one before).
  const double d = (v.eye - p.centre).Length() - p.boundRadius;
  if (!(d > 0.0)) return HUGE_VAL;
  return 0.5 * p.positionError[1] / d * v.pixelsPerUnit;
}

int PlanetPreview::Update(Camera *camera, FunContext *ctx) {
  lastBuilt_ = 0;
  // A changed terrain (a state blend, an edit) makes every patch anew; a
  // changed colour graph only recolours them (below).
  if (!Prepared() || (planet_ && ShapeKey() != shapeKey_)) Prepare(camera, ctx);
  Camera *cam = CameraOr(camera);
  if (!cam || !Prepared()) return 1;
  PatchSource src;
  if (!Source(src, ctx)) return 1;
  src.base.camera = cam;
  const double start = clock();
  auto timeLeft = [&] { return clock() - start < kBudgetSeconds; };

  PreviewView v = PreviewView::Of(*cam, ctx);
  v.threshold = kSplitPixels / Factor(planet_->previewFactor);
  v.miss = kMissPixels / Factor(planet_->previewFactor);
  if (!std::isfinite(v.eye.x) || !std::isfinite(v.eye.y) || !std::isfinite(v.eye.z)) return 1;
  if (!last_ || !(*last_ == v)) {
    last_ = std::make_unique<PreviewView>(v);
    complete_ = false;
  }

  RefinementOutcome refined;
  if (!complete_) {
    refined = RefinePatches<PreviewPatch>(
        roots_, leaves_, kMaxDepth, kMaxLeaves, kMergeFraction,
        [&](const PreviewPatch &p, double f) {
          return Visible(p, v) && (Pixels(p, v) > f * v.threshold || Miss(p, v) > f * v.miss);
        },
        [&](const PreviewPatch &p) { return Distance(p, v.eye); }, [&](PreviewPatch &p) { Split(p, src); },
        [&](PreviewPatch &p) { Merge(p); }, timeLeft);
    complete_ = refined.complete;
  }
  const bool worked = refined.worked;
  const bool outOfTime = refined.outOfTime;

  // Textures for the leaves in view, nearest first.
  TextureEngine *engine = src.core->GetTextureEngine();
  // A call stops at the first reading of the clock past its budget.
  const bool texturesLeft = !outOfTime && UpdateTextures(v, src, worked, timeLeft);
  // The cloud shells, with what time is left (each makes one texture at
  // least, so a flight's clouds keep up with it).
  FollowLayers();
  bool shellsDone = true;
  for (auto &shell : shells_)
    shellsDone &= shell->Update(v, src.base, lowestRadius_, kMaxDepth, kMaxLeaves, engine->Enabled(), timeLeft) != 0;
  return complete_ && !texturesLeft && shellsDone ? 1 : 0;
}

bool PlanetPreview::UpdateTextures(const PreviewView &v, const PatchSource &src, bool worked,
                                   const std::function<bool()> &timeLeft) {
  TextureEngine *engine = src.core->GetTextureEngine();
  struct Candidate {
    PreviewPatch *patch;
    double distance;
  };
  // Leaves coloured from an older colour graph, those in view first
  // (their old colours and textures are drawn until then), and the leaves
  // in view without a texture, nearest first.
  std::vector<Candidate> need;
  for (auto &r : roots_)
    ForEachLeaf(*r, [&](PreviewPatch &p) {
      const bool visible = Visible(p, v), stale = p.colourKey != src.colourKey;
      if (stale || (engine->Enabled() && !p.texture.Built() && visible))
        need.push_back({&p, visible ? Distance(p, v.eye) : HUGE_VAL});
    });
  std::sort(need.begin(), need.end(), [](const Candidate &a, const Candidate &b) { return a.distance < b.distance; });
  size_t tried = 0;
  GLNameQueue *names = &src.core->glNames;
  for (Candidate &c : need) {
    if (worked && !timeLeft()) break;
    PreviewPatch &p = *c.patch;
    if (p.colourKey != src.colourKey) {
      p.Recolour(src);
      p.shadedMode = -1;  // its vertex colours are worked out again
      // The old tile is given up, so the new texels are uploaded.
      engine->Release(p.texture, names, !engine->Enabled() || !std::isfinite(c.distance));
    }
    if (engine->Enabled() && std::isfinite(c.distance)) {
      p.BuildTexture(src);
      engine->CountBuilt();
    }
    worked = true;
    ++tried;
  }
  // The geometry may have taken the whole budget: the textures wait for
  // the next call, which must come.
  return tried < need.size();
}

void PlanetPreview::FollowLayers() {
  Scene *scene = globalCore ? globalCore->CurrentScene() : nullptr;
  TList<CloudLayer *> *layers =
      scene && scene->atmosphere && scene->atmosphere->ShadesCloudLayers() ? &scene->cloudLayers : nullptr;
  std::vector<std::unique_ptr<CloudShell>> kept;
  for (int i = 0; layers && i < layers->count; ++i) {
    CloudLayer *layer = layers->Get(i);
    if (!layer) continue;
    auto it = std::find_if(shells_.begin(), shells_.end(),
                           [&](const std::unique_ptr<CloudShell> &s) { return s && s->Layer() == layer; });
    if (it != shells_.end()) {
      kept.push_back(std::move(*it));
    } else {
      kept.push_back(std::make_unique<CloudShell>(layer));
    }
  }
  for (auto &gone : shells_)
    if (gone) gone->Release(&globalCore->glNames);
  shells_ = std::move(kept);
}

void PlanetPreview::DrawShells(const PreviewView &v) {
  // A layer taken from the scene since the last update is not drawn.
  FollowLayers();
  if (shells_.empty()) return;
  for (auto &shell : shells_) shell->Frame(v, shading_, frame_, kHazeSeconds, clock);
  std::vector<CloudShell *> order;
  for (auto &shell : shells_) order.push_back(shell.get());
  // Along any ray the far sides lie beyond the near ones, the outer far
  // side beyond the inner, the inner near side beyond the outer.
  std::stable_sort(order.begin(), order.end(),
                   [](const CloudShell *a, const CloudShell *b) { return a->Radius() > b->Radius(); });
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  gluLookAt(0, 0, 0, v.dir.x, v.dir.y, v.dir.z, v.up.x, v.up.y, v.up.z);
  for (CloudShell *shell : order) shell->Draw(true);
  for (auto it = order.rbegin(); it != order.rend(); ++it) (*it)->Draw(false);
  glPopMatrix();
}

const PreviewPatch *PlanetPreview::LeafAt(const Vec3d &direction, int level) const {
  return PatchAt(roots_, direction, level);
}

int PlanetPreview::LevelAt(const Vec3d &direction) const {
  const PreviewPatch *p = LeafAt(direction, kMaxDepth + 1);
  return p ? p->level : -1;
}

void PlanetPreview::Leaves(std::vector<const PreviewPatch *> &out) const {
  for (auto &r : roots_) ForEachLeaf(*r, [&](PreviewPatch &p) { out.push_back(&p); });
}

int PlanetPreview::DeepestLevel() const {
  int deepest = -1;
  for (auto &r : roots_) ForEachLeaf(*r, [&](PreviewPatch &p) { deepest = std::max(deepest, p.level); });
  return deepest;
}

void PlanetPreview::TextureDraw(DrawingContext *dc) { Draw(dc, Mode::kTexture); }
void PlanetPreview::ShadeDraw(DrawingContext *dc) { Draw(dc, Mode::kShade); }
void PlanetPreview::WireDraw(DrawingContext *dc) { Draw(dc, Mode::kWire); }

namespace {
// A software OpenGL allocates its frame's vertices and bins anew every frame
// and frees them after: with the allocator's defaults the freed heap went
// back to the system each time and every frame faulted its pages in again
// (two fifths of the drawing thread's time). The process keeps what it has
// freed, and large blocks come from the heap too.
void KeepFreedMemory() {
  static const bool done = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    return true;
  }();
  (void)done;
}
}  // namespace

void PlanetPreview::Draw(DrawingContext *dc, Mode mode) {
  Core *core = globalCore;
  if (!core) return;
  core->glNames.Free();
  if (!Prepared()) return;
  KeepFreedMemory();
  FunContext *ctx = dc ? dc->context : nullptr;
  Camera *cam = CameraOr(dc ? dc->camera : nullptr);
  if (!cam) return;
  const Vec3d eye = cam->EyePosition(ctx), dir = cam->GetDirection(ctx), up = cam->GetUpVector(ctx);
  const PreviewView v = PreviewView::Of(*cam, ctx);

  std::vector<std::pair<double, PreviewPatch *>> drawn;
  for (auto &r : roots_)
    ForEachLeaf(*r, [&](PreviewPatch &p) {
      if (Visible(p, v)) drawn.push_back({Distance(p, eye), &p});
    });
  std::sort(drawn.begin(), drawn.end(),
            [](const std::pair<double, PreviewPatch *> &a, const std::pair<double, PreviewPatch *> &b) {
              return a.first < b.first;
            });

  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_TEXTURE_BIT);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  if (triangleIndices_.empty()) {
    triangleIndices_ = TriangleIndices(variantOffset_, variantCount_);
    lineIndices_ = LineIndices();
  }

  TextureEngine *engine = core->GetTextureEngine();
  PlaceLeaves(drawn, eye, mode, *engine, std::max(cam->imageWidth, 1) / v.viewWidth);
  FindRelayout(mode);
  if (mode != Mode::kWire) ShadeLeaves(eye, dir, up, ctx, *core);
  ListSlots(mode);
  SetDrawState(dc, mode);
  DrawBuffers(mode, *engine, eye, dir, up);
  glPopClientAttrib();
  glPopAttrib();
  if (mode != Mode::kWire) DrawShells(v);
}

void PlanetPreview::PlaceLeaves(const std::vector<std::pair<double, PreviewPatch *>> &drawn, const Vec3d &eye,
                                Mode mode, TextureEngine &engine, double ppu) {
  // Everything is written before the first draw, so no write waits for one.
  if (!drawn.empty()) buffers_.Follow(eye, drawn.front().first);
  if (mode == Mode::kTexture) engine.BeginFrame();
  for (auto &list : {&textured_, &plain_}) {
    for (auto &slots : *list) slots.clear();
  }
  ++frame_;
  const double stray = kStrayPixels / Factor(planet_->previewFactor);
  placed_.clear();
  for (auto &entry : drawn) {
    PreviewPatch &p = *entry.second;
    if (!buffers_.Place(p)) continue;
    const bool textured = mode == Mode::kTexture && engine.Place(p.texture);
    if (textured) buffers_.SetTile(p, p.texture.tile);
    p.drawStride = mode == Mode::kWire ? 0 : ChooseStride(p, entry.first, ppu, stray, !textured);
    p.drawFrame = frame_;
    placed_.push_back({&p, textured});
  }
}

void PlanetPreview::FindRelayout(Mode mode) {
  // Skirts and edge sources follow from which leaves are drawn beside each
  // other with which strides alone: worked out again only on and beside
  // what changed (a flight changes a few leaves a frame, not all of them).
  layout_.clear();
  for (const auto &pl : placed_) {
    const PreviewPatch &p = *pl.first;
    layout_.push_back({&p, p.drawStride, p.face, p.s0, p.t0, p.size});
  }
  std::sort(layout_.begin(), layout_.end());
  changed_.clear();
  std::set_symmetric_difference(layout_.begin(), layout_.end(), lastLayout_.begin(), lastLayout_.end(),
                                std::back_inserter(changed_));
  // A leaf not drawn that split or merged changes its drawn neighbours' skirts.
  changed_.insert(changed_.end(), splitOrMerged_.begin(), splitOrMerged_.end());
  splitOrMerged_.clear();
  std::swap(layout_, lastLayout_);
  relayout_.assign(placed_.size(), 0);
  for (size_t i = 0; i < placed_.size(); ++i) {
    PreviewPatch &p = *placed_[i].first;
    relayout_[i] = p.edgeSources.size() != static_cast<size_t>(PreviewPatch::kSkirtVertices) || BesideChange(p);
    // A wire frame works out no edge sources: they wait for the next frame that does.
    if (relayout_[i] && mode == Mode::kWire) p.edgeSources.clear();
  }
}

void PlanetPreview::ShadeLeaves(const Vec3d &eye, const Vec3d &dir, const Vec3d &up, FunContext *ctx, Core &core) {
  // An atmosphere that hazes the view with OpenGL's fog has set it on; any
  // other is asked for its own fog at the vertices.
  Scene *scene = core.CurrentScene();
  Atmosphere *haze = scene && !glIsEnabled(GL_FOG) ? scene->atmosphere : nullptr;
  shading_.Begin(eye, dir, up, haze, ctx ? ctx : &core.defaultContext);
  PatchBuffers::Attribute attributes[PreviewPatch::kVertices];
  // Coarse first, so a leaf taking a neighbour's edge takes it as drawn.
  std::vector<size_t> order(placed_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return Coarser(*placed_[a].first, *placed_[b].first); });
  for (size_t i : order) {
    PreviewPatch &p = *placed_[i].first;
    if (relayout_[i]) {
      p.edgeSources.resize(PreviewPatch::kSkirtVertices);
      EdgeSources(p, p.edgeSources.data());
    }
    const PreviewPatch *const *sources = p.edgeSources.data();
    const double age = shading_.Age(p, placed_[i].second, Distance(p, eye), sources);
    if (!(age > 1.0)) continue;
    if (age <= VertexShading::kLag) {
      aged_.push_back({age, i});
      continue;
    }
    shading_.Shade(p, placed_[i].second, sources, attributes);
    buffers_.SetAttributes(p, attributes);
  }
  // Their lit edges stay as they were, so no other leaf waits for them:
  // the stalest first, while the frame has time (one at least, so the
  // haze never stops following a slow move).
  std::sort(aged_.begin(), aged_.end(),
            [](const std::pair<double, size_t> &a, const std::pair<double, size_t> &b) { return a.first > b.first; });
  const double start = clock();
  for (size_t k = 0; k < aged_.size(); ++k) {
    if (k > 0 && !(clock() - start < kHazeSeconds)) break;
    PreviewPatch &p = *placed_[aged_[k].second].first;
    shading_.Shade(p, placed_[aged_[k].second].second, p.edgeSources.data(), attributes);
    buffers_.SetAttributes(p, attributes);
  }
  aged_.clear();
}

void PlanetPreview::ListSlots(Mode mode) {
  if (mode != Mode::kWire) trianglesDrawn_ = 0;
  for (size_t i = 0; i < placed_.size(); ++i) {
    const auto &pl = placed_[i];
    PreviewPatch &p = *pl.first;
    const size_t b = static_cast<size_t>(p.slot / PatchBuffers::kSlots);
    if (textured_.size() <= b) {
      textured_.resize(b + 1);
      plain_.resize(b + 1);
    }
    if (relayout_[i]) p.skirtMask = SkirtMask(p);
    const int variant = mode == Mode::kWire ? 0 : p.drawStride * kMasks + p.skirtMask;
    if (mode != Mode::kWire) trianglesDrawn_ += variantCount_[variant] / 3;
    (pl.second ? textured_ : plain_)[b].push_back({p.slot % PatchBuffers::kSlots, variant});
  }
}

void PlanetPreview::SetDrawState(const DrawingContext *dc, Mode mode) const {
  glFrontFace(GL_CCW);
  glShadeModel(GL_SMOOTH);
  if (mode == Mode::kWire) {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    const Color &c = dc && dc->highlight ? planet_->highlightColor : planet_->wireColor;
    glColor3d(c.r, c.g, c.b);
  } else {
    // Lit on the CPU (VertexShading): the texture times the colour, plus the haze.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_COLOR_SUM);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
  }
  glEnableClientState(GL_VERTEX_ARRAY);
}

void PlanetPreview::DrawBuffers(Mode mode, const TextureEngine &engine, const Vec3d &eye, const Vec3d &dir,
                                const Vec3d &up) {
  // The eye at the origin: the buffers' origin is put at its offset from the
  // eye, taken in doubles.
  const Vec3d offset = buffers_.Origin() - eye;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  gluLookAt(0, 0, 0, dir.x, dir.y, dir.z, up.x, up.y, up.z);
  glTranslated(offset.x, offset.y, offset.z);
  // Each buffer draws its textured leaves in one call, then its others in
  // one more: the textured ones of every buffer first, so the texture is
  // switched on and off once a frame.
  if (bufferDraws_.size() < textured_.size()) bufferDraws_.resize(textured_.size());
  for (size_t b = 0; b < textured_.size(); ++b)
    if (!textured_[b].empty() || !plain_[b].empty()) Elements(static_cast<int>(b), mode);
  const GLenum primitive = mode == Mode::kWire ? GL_LINES : GL_TRIANGLES;
  for (int pass = 0; pass < 2; ++pass) {
    const bool textured = pass == 0;
    if (mode != Mode::kWire) {
      if (textured) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, engine.Atlas());
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      } else {
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      }
    }
    for (size_t b = 0; b < textured_.size(); ++b) {
      if ((textured ? textured_[b] : plain_[b]).empty()) continue;
      const BufferDraw &d = bufferDraws_[b];
      const int count = textured ? d.texturedCount : d.plainCount;
      const PatchBuffers::Buffer &buffer = buffers_.At(static_cast<int>(b));
      glBindBuffer(GL_ARRAY_BUFFER, buffer.name);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.elements);
      glVertexPointer(3, GL_FLOAT, 0, reinterpret_cast<void *>(PatchBuffers::PositionsAt()));
      if (mode != Mode::kWire) {
        const GLsizei stride = sizeof(PatchBuffers::Attribute);
        const size_t at = PatchBuffers::AttributesAt();
        glColorPointer(3, GL_FLOAT, stride, reinterpret_cast<void *>(at + offsetof(PatchBuffers::Attribute, colour)));
        glSecondaryColorPointer(3, GL_FLOAT, stride,
                                reinterpret_cast<void *>(at + offsetof(PatchBuffers::Attribute, added)));
        if (textured) glTexCoordPointer(2, GL_FLOAT, 0, reinterpret_cast<void *>(PatchBuffers::CoordinatesAt()));
      }
      const size_t first = textured ? 0 : static_cast<size_t>(d.texturedCount) * sizeof(Index);
      glDrawElements(primitive, count, GL_UNSIGNED_SHORT, reinterpret_cast<const void *>(first));
    }
  }
  glPopMatrix();
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

bool PlanetPreview::Placement::operator<(const Placement &o) const {
  return std::tie(patch, stride, face, s0, t0, size) < std::tie(o.patch, o.stride, o.face, o.s0, o.t0, o.size);
}

bool PlanetPreview::Placement::operator==(const Placement &o) const {
  return std::tie(patch, stride, face, s0, t0, size) == std::tie(o.patch, o.stride, o.face, o.s0, o.t0, o.size);
}

void PlanetPreview::NoteChange(const PreviewPatch &p) {
  // Past kManyChanges every leaf is worked out again: more need not be kept.
  if (splitOrMerged_.size() <= kManyChanges) splitOrMerged_.push_back({&p, -1, p.face, p.s0, p.t0, p.size});
}

bool PlanetPreview::BesideChange(const PreviewPatch &p) const {
  if (changed_.empty()) return false;
  // Many changes (a new view): every leaf, without a search per leaf.
  if (changed_.size() > kManyChanges) return true;
  if (p.s0 == 0.0 || p.t0 == 0.0 || p.s0 + p.size == 1.0 || p.t0 + p.size == 1.0) return true;
  // Touching counts, corners included: the face's coordinates of patch
  // corners are sums of powers of two, exact in doubles.
  for (const Placement &c : changed_)
    if (c.face == p.face && c.s0 <= p.s0 + p.size && p.s0 <= c.s0 + c.size && c.t0 <= p.t0 + p.size &&
        p.t0 <= c.t0 + c.size)
      return true;
  return false;
}

int PlanetPreview::ChooseStride(const PreviewPatch &p, double distance, double pixelsPerUnit, double stray,
                                bool plain) const {
  if (!(distance > 0.0)) return 0;
  const double perMetre = pixelsPerUnit / distance;
  for (int k = PreviewPatch::kStrides - 1; k > 0; --k) {
    if (!(p.positionError[k] * perMetre <= stray)) continue;
    const double cell = p.edgeLength * PreviewPatch::Stride(k) / PreviewPatch::kCells * perMetre;
    if (cell <= kShadingPixels || (p.normalError[k] <= kNormalError && (!plain || p.colourError[k] <= kColourError)))
      return k;
  }
  return 0;
}

const PreviewPatch *PlanetPreview::Neighbour(const PreviewPatch &p, int e) const {
  // A point a quarter of the patch beyond the middle of the edge.
  const double h = 0.5 * p.size, q = 0.25 * p.size;
  const double beyond[4][2] = {
      {p.s0 + h, p.t0 - q}, {p.s0 + p.size + q, p.t0 + h}, {p.s0 + h, p.t0 + p.size + q}, {p.s0 - q, p.t0 + h}};
  return LeafAt(PreviewPatch::Direction(p.face, beyond[e][0], beyond[e][1]), p.level);
}

int PlanetPreview::SkirtMask(const PreviewPatch &p) const {
  // The neighbour of the same level shares the edge vertex for vertex only
  // when it is a leaf drawn with the same stride (one not drawn leaves no
  // gap in view).
  // Across a cube edge the neighbour's heights come from another block,
  // whose spacings a fractal may measure differently: always a skirt there.
  const bool faceEdge[4] = {p.t0 == 0.0, p.s0 + p.size == 1.0, p.t0 + p.size == 1.0, p.s0 == 0.0};
  int mask = 0;
  for (int e = 0; e < 4; ++e) {
    if (faceEdge[e]) {
      mask |= 1 << e;
      continue;
    }
    const PreviewPatch *n = Neighbour(p, e);
    const bool shared =
        n && n->level == p.level && n->IsLeaf() && (n->drawFrame != frame_ || n->drawStride == p.drawStride);
    if (!shared) mask |= 1 << e;
  }
  return mask;
}

void PlanetPreview::EdgeSources(const PreviewPatch &p, const PreviewPatch *out[PreviewPatch::kSkirtVertices]) const {
  // Per boundary vertex, the leaf just beyond it on its edge (and, at a
  // corner, on the edge before) that draws the edge more coarsely. Across an
  // edge lies one leaf of p's level or above (then it is the whole edge's)
  // or finer ones, looked up vertex by vertex.
  const PreviewPatch *across[4];
  for (int e = 0; e < 4; ++e) across[e] = Neighbour(p, e);
  auto usable = [&](const PreviewPatch *n) {
    return n && n != &p && n->IsLeaf() && n->drawFrame == frame_ && !n->vertices.empty() && Coarser(*n, p);
  };
  const double h = 1e-6 * p.size;
  const double outward[4][2] = {{0, -h}, {h, 0}, {0, h}, {-h, 0}};
  for (int k = 0; k < PreviewPatch::kSkirtVertices; ++k) {
    const int e = k / PreviewPatch::kCells;
    const PreviewPatch *best = nullptr;
    for (int edge : {e, k % PreviewPatch::kCells == 0 ? (e + 3) % 4 : -1}) {
      if (edge < 0) continue;
      const PreviewPatch *n = across[edge];
      if (n && !n->IsLeaf()) {
        int i, j;
        PreviewPatch::BoundaryVertex(k, i, j);
        const double s = p.s0 + p.size * i / PreviewPatch::kCells, t = p.t0 + p.size * j / PreviewPatch::kCells;
        n = LeafAt(PreviewPatch::Direction(p.face, s + outward[edge][0], t + outward[edge][1]), kMaxDepth + 1);
      }
      if (usable(n) && (!best || Coarser(*n, *best))) best = n;
    }
    out[k] = best;
  }
}

void PlanetPreview::Elements(int b, Mode mode) {
  // A buffer's indices follow from its slots and what each draws of its
  // grid and skirts: written again only when those change.
  BufferDraw &d = bufferDraws_[b];
  const PatchBuffers::Buffer &buffer = buffers_.At(b);
  const bool wire = mode == Mode::kWire;
  if (d.generation == buffer.generation && d.wire == wire && d.textured == textured_[b] && d.plain == plain_[b]) return;
  d.generation = buffer.generation;
  d.wire = wire;
  d.textured = textured_[b];
  d.plain = plain_[b];
  indices_.clear();
  for (const std::vector<DrawEntry> *list : {&d.textured, &d.plain}) {
    for (const DrawEntry &e : *list) {
      const Index base = static_cast<Index>(e.slot * PreviewPatch::kVertices);
      const Index *from = wire ? lineIndices_.data() : &triangleIndices_[variantOffset_[e.variant]];
      const int n = wire ? kLineIndices : variantCount_[e.variant];
      for (int i = 0; i < n; ++i) indices_.push_back(static_cast<Index>(base + from[i]));
    }
    if (list == &d.textured) d.texturedCount = static_cast<int>(indices_.size());
  }
  d.plainCount = static_cast<int>(indices_.size()) - d.texturedCount;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.elements);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices_.size() * sizeof(Index), indices_.data(), GL_DYNAMIC_DRAW);
}

int PlanetPreview::HitTest(Camera *camera, Vec2d view, HitInfo &hit) {
  Camera *cam = CameraOr(camera);
  if (!cam || !planet_ || !globalCore) return 0;
  if (!(view.x >= 0.0 && view.x <= 1.0 && view.y >= 0.0 && view.y <= 1.0)) return 0;
  Vec3d o, d;
  cam->ViewRay(view, o, d);
  const double radius = planet_->Radius();
  const double sea = planet_->SeaLevel();
  const bool hasSea = planet_->HasSea() && std::isfinite(sea);
  // The spacing of one pixel where the ray meets the sphere of the radius.
  auto sphere = [&](double r, double &t) {
    double b = o.Dot(d), disc = b * b - (o.Dot(o) - r * r);
    if (!(disc >= 0.0)) return false;
    double s = std::sqrt(disc);
    t = -b - s;
    if (t < 0.0) t = -b + s;
    return t >= 0.0;
  };
  Vec3d ground;
  bool onGround = false;
  Param *terrain = planet_->params[Planet::kTerrainHeight];
  Scene *scene = globalCore ? globalCore->CurrentScene() : nullptr;
  if (terrain->GetFunction() && !planet_->heightOverride && scene && scene->planet == planet_) {
    double tr = 0;
    const double spacing = sphere(radius, tr) ? cam->SampleSpacing(o + d * tr) : 0.0;
    onGround = TerrainHit(o, d, spacing, ground);
  } else {
    // A height without a graph is a sphere, met exactly (so is a planet
    // that is not the scene's, whose graph the march would not read).
    double h = terrain->GetFunction() ? 0.0 : terrain->GetDouble(&scene->defaultContext);
    double tg = 0;
    if (!std::isfinite(h)) h = 0.0;
    onGround = sphere(radius + h, tg);
    if (onGround) ground = o + d * tg;
  }
  double ts = 0;
  if (hasSea && sphere(radius + sea, ts) && (!onGround || ts < (ground - o).Length())) {
    hit.position = o + d * ts;
    return 1;
  }
  if (!onGround) return 0;
  hit.position = ground;
  return 1;
}
