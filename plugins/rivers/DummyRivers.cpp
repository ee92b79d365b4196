/*
 * Places a square patch on a planet with the mouse, maps points between patch and world, and
 * builds the functions that take such a helper in their slot. A press fixes an anchor and the
 * plane through it, a drag rebuilds the matrix M and the Helper Size parameter from the pointer,
 * and the release runs Update. The mapping methods read the plain fields, not the parameters, so a
 * changed parameter counts for them once Update has copied it, or WireDraw in the case of the
 * size.
 */
#include "DummyRivers.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Camera.h"
#include "Core.h"
#include "CurveHolder.h"
#include "ParamMaker.h"
#include "dprintf.h"

namespace {

FunContext *DefaultContext() { return &globalCore->defaultContext; }
FunContext *OrDefault(FunContext *ctx) { return ctx ? ctx : DefaultContext(); }

bool Finite(const Vec3d &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

const char *const kFluctuationModes[] = {
    "Uniform Point Displacement", "Skewed Point Displacement", "Gaussian Point Displacement", "Perlin", "Ridged Perlin",
    "Square Root Ridged Perlin"};

}  // namespace

// ---------------------------------------------------------------- the helper

ORiversTerrain::ORiversTerrain() {
  SetParamCount(kNumParams);
  // A number edited within its range.
  auto number = [](double lo, double hi) { return Attr().Editor(Param::kPlainNumberEditor).Range(lo, hi); };
  // The constructor does not call Update, so these defaults must agree with the initial values of
  // the fields in the class, such as 7 for the detail level and 1.3 for the fractal index.
  MakeParam(*this, kHelperSize, 1.0, "Helper Size");
  MakeParam(*this, kHelperHeight, 1.0, "Helper Height", Attr().Auxiliary());
  MakeParam(*this, kDetailLevel, 7, "Detail Level", number(7, 10));
  MakeParam(*this, kRandomSeed, 1, "Random Seed", Attr().Editor(Param::kSeedEditor));
  MakeParam(*this, kLargeScaleFractalIndex, 1.3, "Large Scale Fractal Index", number(1.0, 1.8));
  MakeParam(*this, kRuggedness, 1.0, "Ruggedness", number(0.1, 4.0));
  MakeParam(*this, kReliefBias, 4.0, "Relief Bias", number(-8.0, 8.0));
  // The modes have to be in the list, and one selected, before GetEnumString builds the
  // parameter's default from it.
  for (const char *mode : kFluctuationModes) fluctuationModes.Append(mode);
  fluctuationModes.SetSelection(4);
  MakeParam(*this, kFluctuationMode, fluctuationModes.GetEnumString(), "Fluctuation Mode",
            Attr().Editor(Param::kEnumEditor));
  MakeParam(*this, kCrossoverSpringProbability, 0.2, "Crossover Spring Probability", number(0.0, 1.0));
  MakeParam(*this, kValleyWidth, 0.5, "Valley Width", number(0.0, 1.0));
  MakeParam(*this, kRiverWidthScale, 40.0, "River Width Scale", number(0.0, 500.0));

  numCurves = 1;
  curves = new CurveHolder *[1] { new CurveHolder(1, "Response Curve") };
  if (Curve *c = curves[0]->GetCurve(1)) {
    CurvePoint p;
    p.x = 0.1;
    p.y = 1.0;
    p.left = Vec2d(0.0, 1.0);
    p.right = Vec2d(0.2, 1.0);
    p.flag = 0;
    c->AddPoint(p);
    // The last point gets level handles a tenth to either side.
    if (CurvePoint *last = c->GetPoint(c->NumPoints() - 1)) {
      last->left = Vec2d(last->x - 0.1, last->y);
      last->right = Vec2d(last->x + 0.1, last->y);
    }
  }
  name = "River/Terrain Generator";
  twiceValleyWidth = 2.0 * valleyWidth;
  dprintf("Left ORiversTerrain constructor\n");
}

ORiversTerrain::~ORiversTerrain() = default;

void ORiversTerrain::Update(int which, FunContext *ctx) {
  dprintf("Entered ORiversTerrain::Update with which=%li\n", static_cast<long>(which));
  FunContext *c = OrDefault(ctx);
  bool setHeights = false;
  // For -1 the loop runs over the whole list, 0 to 10; for 9 it handles the valley width alone.
  const int first = which == -1 ? 0 : which;
  const int last = which == -1 ? kNumParams - 1 : which;
  for (int i = first; i <= last; ++i) {
    Param *p = GetParam(i);
    // With no parameter to read, the field keeps its last value.
    if (!p) continue;
    dprintf("- updating parameter no# %i\n", i);
    switch (i) {
      case kHelperSize:
        helperSize = p->GetDouble(c);
        break;
      case kHelperHeight:
        helperHeight = p->GetDouble(c);
        break;
      case kDetailLevel:
        detailLevel = p->GetInt(c);
        break;
      case kLargeScaleFractalIndex:
        largeScaleFractalIndex = p->GetDouble(c);
        setHeights = true;
        break;
      case kRuggedness:
        ruggedness = p->GetDouble(c);
        setHeights = true;
        break;
      case kReliefBias:
        reliefBias = p->GetDouble(c);
        break;
      case kFluctuationMode:
        fluctuationModes.SetSelection(p->GetString(c));
        break;
      case kCrossoverSpringProbability:
        crossoverSpringProbability = p->GetDouble(c);
        break;
      case kValleyWidth:
        valleyWidth = p->GetDouble(c);
        // Kept in step with the valley width here, as nothing else recomputes it after
        // construction.
        twiceValleyWidth = 2.0 * valleyWidth;
        break;
      default:
        break;  // the seed and the river width scale have no copy
    }
  }
  dprintf("- setheights is %s\n", setHeights ? "true" : "false");
  PreparePreview(ctx ? ctx->camera : nullptr, ctx);
  HelperObject::Update(which, ctx);
  dprintf("Left ORiversTerrain::Update\n");
}

int ORiversTerrain::OldVersionNumParams(int version) {
  switch (version) {
    case 1:
      return 11;
    case 2:
      return 12;
    default:
      return 0;
  }
}

int ORiversTerrain::OldVersionParamLoad(int version, VaskInputStream &in) {
  // Version 2 stored one more int that the list no longer has.
  std::unique_ptr<SParam<int>> dropped(new SParam<int>(this, 0));
  if (version != 1 && version != 2) return 0;
  // The eleven current parameters come first in both versions. A failed load returns 0 at once,
  // and parameters read before it keep their new values.
  for (int i = 0; i < kNumParams; ++i)
    if (!params[i] || !params[i]->Load(in)) return 0;
  // Read to move the stream past the extra value, which is then thrown away.
  if (version == 2 && !dropped->Load(in)) return 0;
  previewChanged = 1;
  return 1;
}

void ORiversTerrain::TransformEnd() { Update(-1, DefaultContext()); }

int ORiversTerrain::UpdatePreview(Camera *camera, FunContext *ctx) {
  PreparePreview(camera, ctx);
  return 1;
}

// Compares the bytes of M with those of the matrix last inverted, so code that writes M need not
// report it. A zero that changes sign merely costs one more inversion, and a NaN that stays put
// does not force one on every call.
const Matrix &ORiversTerrain::Inverse() {
  if (std::memcmp(inverseOf_.m, M.m, sizeof M.m) != 0) {
    inverse_ = M.Invert();
    inverseOf_ = M;
  }
  return inverse_;
}

// Takes the point on the flat square at height h and pulls it along its ray from the local origin
// to distance h. With size 2, height 5 and uv (1, 0), the point (1, 0, 5) has length 5.099 and
// becomes about (0.981, 0, 4.903).
void ORiversTerrain::LocalToWorld(const Vec2d &uv, Vec3d &world) {
  const double s = helperSize, h = helperHeight;
  Vec3d p(s * uv.x / 2, s * uv.y / 2, h);
  const double len = p.Length();
  // The local origin has no direction: it stays the local origin.
  Vec3d onSphere = len > 0 && std::isfinite(len) ? p * (h / len) : Vec3d(0, 0, 0);
  world = onSphere * M;
}

// Only the direction from the local origin counts: the point is first brought to distance h, then
// x and y are divided by half the size. The result is 1 inside the square, edges included.
int ORiversTerrain::WorldToLocal(const Vec3d &world, Vec2d &uv, double *blend) {
  const double s = helperSize, h = helperHeight;
  const Vec3d q = Inverse() * world;
  const double len2 = q.Dot(q);
  // A square of no size (before the first drag) or of no finite size maps nothing.
  if (len2 == 0 || !(s != 0) || !std::isfinite(s) || !std::isfinite(h) || !std::isfinite(len2)) {
    uv = Vec2d(0, 0);
    if (blend) *blend = 0.0;
    return 0;
  }
  const Vec3d a = q * (h / std::sqrt(len2));
  const double u = a.x / (s / 2), v = a.y / (s / 2);
  uv = Vec2d(u, v);
  if (blend) {
    // The weight is 1 at the centre and falls to 0 at the edges: u = v = 0.5 gives 0.25. Each
    // factor is held at 0 or above, or else u = v = 2 would multiply two negatives into 1.
    const double b = std::max(0.0, 1.0 - std::fabs(u)) * std::max(0.0, 1.0 - std::fabs(v));
    const CurveHolder *curve = ResponseCurve();
    // The curve may leave the range 0 to 1, so its result is clamped afterwards.
    const double c = curve ? curve->EvalGrey(b) : b;
    *blend = std::min(1.0, std::max(0.0, c));
  }
  if (u >= -1 && u <= 1 && v >= -1 && v <= 1) return 1;
  // The response curve may turn a weight of 0 into something else, so the blend is cleared again
  // outside the square. The coordinates stay as computed.
  if (blend) *blend = 0.0;
  return 0;
}

void ORiversTerrain::WireDraw(DrawingContext *dc) {
  const Color &c = dc && dc->highlight ? highlightColor : wireColor;
  const double rgb[3] = {c.r, c.g, c.b};
  glColor3dv(rgb);
  glPushMatrix();
  // Reads the parameter directly because a drag sets it without calling Update, and the square
  // should follow the pointer.
  if (Param *p = GetParam(kHelperSize)) helperSize = p->GetDouble(DefaultContext());
  const double s = helperSize, h = helperHeight;
  const Vec3d o = Vec3d(0, 0, 0) * M;
  glBegin(GL_LINES);
  for (int i = 0; i < 10; ++i) {
    // Ten ticks over nine gaps reach both corners: with size 2 they run from -1 to 1.
    const double t = i / 9.0;
    const Vec3d edge[4] = {Vec3d(t * s - s / 2, -s / 2, h), Vec3d(t * s - s / 2, s / 2, h),
                           Vec3d(-s / 2, t * s - s / 2, h), Vec3d(s / 2, t * s - s / 2, h)};
    for (const Vec3d &e : edge) {
      const Vec3d d = e * M - o;
      // A tick spans 0.9 to 1.1 of the distance from the local origin, so at distance 10 it runs
      // from 9 to 11.
      const Vec3d outer = o + d * 1.1, inner = o + d * 0.9;
      const double v0[3] = {outer.x, outer.y, outer.z}, v1[3] = {inner.x, inner.y, inner.z};
      glVertex3dv(v0);
      glVertex3dv(v1);
    }
  }
  glEnd();
  glPopMatrix();
}

int ORiversTerrain::MouseDown(Vec3d point, FunContext *ctx, const Matrix &) {
  FunContext *c = OrDefault(ctx);
  // The size drops to zero before anything can fail, so even a press that returns 0 clears it.
  if (Param *p = GetParam(kHelperSize)) p->Set(0.0, c);
  Camera *camera = c->camera;
  const Vec2d view = camera ? camera->ViewPosition(point) : Vec2d(-1, -1);
  PreviewObject *target = globalCore->GetMainPreviewObject();
  if (!target) return 0;
  HitInfo hit;
  // Without a camera or a hit, the point passed in serves as the anchor.
  if (!camera || !target->HitTest(camera, view, hit)) hit.position = point;
  const Vec3d a = hit.position;
  if (Finite(a)) {
    anchor_ = a;
    // PlaceFrame puts the local origin one planet radius behind the world centre, so the height
    // needs that radius added to reach the anchor. With radius 1 and an anchor at distance 1 the
    // height is 2, and 2 - 1 = 1 lands on the anchor.
    helperHeight = globalCore->PlanetRadius() + a.Length();
    if (Param *p = GetParam(kHelperHeight)) p->Set(helperHeight, c);
  }
  // An anchor at the centre (or not finite) has no plane: drags then keep the frame.
  Vec3d n;
  anchored_ = Finite(a) && UnitVector(a, n);
  if (anchored_) {
    // The plane stands at right angles to the line from the centre to the anchor; its points p
    // satisfy n.p + offset = 0.
    planeNormal_ = n;
    planeOffset_ = -n.Dot(a);
  }
  PreparePreview(nullptr, ctx);
  return 1;
}

// Meets the pointer's ray with the anchor plane and builds the axes from there: z is the plane
// normal, x points from the pointer to the anchor, and y is z cross x. M is written after the last
// check, so a refused pointer leaves no half-built frame.
bool ORiversTerrain::PlaceFrame(const Vec3d &point, FunContext *ctx) {
  // The context must not be null here; both callers pass it through OrDefault.
  Camera *camera = ctx->camera;
  if (!anchored_ || !camera) return false;
  Vec3d o, d;
  camera->ViewRay(camera->ViewPosition(point), o, d);
  const double along = planeNormal_.Dot(d);
  if (along == 0 || !std::isfinite(along)) return false;  // parallel to the plane
  // Solves n.(o + k d) + offset = 0 for k. With n.o = 10, offset -4 and along -2, k is 3.
  const double k = -(planeNormal_.Dot(o) + planeOffset_) / along;
  const Vec3d q = o + d * k;
  Vec3d x, y;
  const Vec3d &z = planeNormal_;
  // The order matters, since y is made from the x that the test before it fills in. A pointer
  // right on the anchor gives no x direction and is refused.
  if (!Finite(q) || !UnitVector(anchor_ - q, x) || !UnitVector(z.Cross(x), y)) return false;
  // The anchor is the centre of the square, so its distance to the pointer is half a side: 3 away
  // makes a size of 6.
  const double size = 2 * (anchor_ - q).Length();
  if (!std::isfinite(size)) return false;
  const double r = globalCore->PlanetRadius();
  const Vec3d rows[4] = {x, y, z, z * -r};
  for (int i = 0; i < 4; ++i) {
    M(i, 0) = rows[i].x;
    M(i, 1) = rows[i].y;
    M(i, 2) = rows[i].z;
  }
  // Brings the cached inverse up to date now rather than at the next WorldToLocal.
  Inverse();
  if (Param *p = GetParam(kHelperSize)) p->Set(size, ctx);
  return true;
}

int ORiversTerrain::MouseDrag(Vec3d point, FunContext *ctx) {
  // A refused pointer is not an error for the drag: the last good frame stays and the call still
  // returns 1.
  PlaceFrame(point, OrDefault(ctx));
  UpdatePreview(nullptr, ctx);
  return 1;
}

int ORiversTerrain::MouseUp(Vec3d point, FunContext *ctx) {
  FunContext *c = OrDefault(ctx);
  PlaceFrame(point, c);
  // Comes after PlaceFrame so that the final size reaches helperSize, which the mapping methods
  // use.
  Update(-1, c);
  UpdatePreview(nullptr, ctx);
  return 1;
}

// ---------------------------------------------------------------- the functions

RiverFunction::RiverFunction(const char *className, const char *slotName, bool binaryTexture) {
  name = className;
  numSubPlugs = 1;
  subPlugs = new ParamObj *[1] { nullptr };
  subPlugNames = new std::string[1]{slotName};
  // Binary Texture has the last index, so leaving it out does not shift the other two.
  SetParamCount(binaryTexture ? 3 : 2);
  MakeParam(*this, kEvaluatePoint, Vec2d(0, 0), "Evaluate Point", Attr().PerSample().Editor(Param::kComponentEditor));
  MakeParam(*this, kBicubicInterpolation, 0, "Bicubic Interpolation", Attr().Editor(Param::kSwitchEditor));
  if (binaryTexture) MakeParam(*this, kBinaryTexture, 1, "Binary Texture", Attr().Editor(Param::kSwitchEditor));
}

void RiverFunction::SubPlugType(int, TList<OTYPE> &types) { types.Add(OTYPE_HELPEROBJECT); }

FRivers::FRivers() : RiverFunction("PX Rivers", "River Generator", false) {
  if (globalCore->loading) return;  // a loaded planet brings its own helper
  // Another module may have claimed the id: only a helper goes into the slot.
  Plugged *made = globalCore->Create(ORiversTerrain::kUniqueID);
  auto *helper = made && made->ObjectType() == OTYPE_HELPEROBJECT ? dynamic_cast<ParamObj *>(made) : nullptr;
  // Once the slot has accepted the helper, the constructor must not delete it. A refused helper or
  // an object of another type is deleted below, where a null pointer does no harm.
  if (helper && SetSubPlug(0, helper)) return;
  delete made;
}

// Unlike FRivers, this function and FTexture start with an empty slot.
FTerrain::FTerrain() : RiverFunction("PX Terrain", "Terrain Generator", false) {}

FTexture::FTexture() : RiverFunction("PX Texture", "Land/River Generator", true) {}
