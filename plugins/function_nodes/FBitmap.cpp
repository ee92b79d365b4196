/*
 * Turns an image into a texture: the point parameter is shifted and scaled into image coordinates,
 * folded or checked against the edges, and looked up in a mip-map. Update drives loading, and
 * LoadBitmap replaces the image and the mip-map together; a null mip-map is how the evaluators
 * know there is no image. Single samples go through SampleColor without filtering, while blocks go
 * through BlockLookup, which measures the spacing between neighbouring samples first. Most output
 * types are conversions of the colour result. The last methods read parameter sets saved under
 * older versions.
 */
#include "FBitmap.h"

#include "BitmapMipmap.h"
#include "Core.h"
#include "ImageLoader.h"
#include "ParamConvert.h"
#include "ParamMaker.h"
#include "ScratchArray.h"
#include "TileWrap.h"
#include "VaskOhNo.h"

namespace {

// The order is also the order in saved files: version 1 holds the first two slots, and version 2
// is read by counting from kPoint to kTile. Renumbering would break old planets.
enum Slot { kPoint = 0, kFileName = 1, kSize = 2, kOffset = 3, kTile = 4, kLoaded = 5 };

const Color kNoImage(0.2, 0.2, 0.2);

FunContext *DefaultContext() { return &globalCore->defaultContext; }

// Tiling folds (u, v) into the image; otherwise the image's edges bound it,
// both included. A coordinate that is not finite (a zero "Bitmap Size") lies
// outside in both modes.
bool PlaceOnImage(double &u, double &v, int tile) {
  if (tile == 1) return TileWrap::Fold(u, 1.0) && TileWrap::Fold(v, 1.0);
  return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

Color ColorOf(const unsigned char *rgb) { return Color(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0); }

// Floating-point sums depend on their order, so the channels are added as in the single-sample
// Eval.
double MeanOf(const unsigned char *rgb) { return ((rgb[0] / 255.0 + rgb[1] / 255.0) + rgb[2] / 255.0) / 3; }

}  // namespace

FBitmap::FBitmap() {
  SetParamCount(6);
  MakeParam<Vec2d>(*this, kPoint, Vec2d(0, 0), "Bitmap Point", Attr().PerSample().Auxiliary());
  MakeParam<std::string>(*this, kFileName, std::string(), "File Name", Attr().Editor(Param::kFileNameEditor));
  MakeParam<Vec2d>(*this, kSize, Vec2d(1, 1), "Bitmap Size", Attr().Editor(Param::kComponentEditor));
  MakeParam<Vec2d>(*this, kOffset, Vec2d(0, 0), "Bitmap Offset", Attr().Editor(Param::kComponentEditor));
  MakeParam<int>(*this, kTile, 0, "Tile?", Attr().Editor(Param::kSwitchEditor));
  // Written by LoadBitmap after each attempt, so a value read from a file lasts only until the
  // next load.
  MakeParam<int>(*this, kLoaded, 0, "loaded", Attr().Editor(Param::kSwitchEditor).Auxiliary());
  name = ClassName();
  functionFlags = 0x104;
}

// The mip-map was built on the address of image; this body runs before the members are destroyed,
// so it goes first.
FBitmap::~FBitmap() { delete mipmap; }

void FBitmap::Update(int index, FunContext *ctx) {
  // Only a change of the name itself counts as a single attempt. With -1 a missing file leads to
  // the fallback, which may ask the user.
  if (index == -1 || index == kFileName) {
    std::string fileName = params[kFileName]->GetString(ctx);
    LoadBitmap(fileName, index == kFileName);
  }
  Function::Update(index, ctx);
}

void FBitmap::LoadBitmap(std::string &fileName, bool singleAttempt) {
  Param *nameParam = params[kFileName];
  // The :: selects the free loader, which the member of the same name would otherwise hide. The
  // old mip-map stays until the end of this method and does not match the image meanwhile.
  bool ok = ::LoadBitmap(fileName, image);
  if (ok) {
    EnsureFullPath(fileName);
    nameParam->Set(fileName, DefaultContext());
  } else if (singleAttempt) {
    // The parameter keeps the name that failed; only the loaded flag and the mip-map show that
    // there is no image.
    globalCore->AddErrorMessage("Error loading image file", "An error occured loading the file " + fileName);
  } else {
    // A planet that moved with its images: the bare name, read from the working directory.
    std::string bare = fileName;
    // Stripped on a copy, because the message and the search below still need the full original
    // path.
    StripPathAway(bare);
    ok = ::LoadBitmap(bare, image);
    if (ok) {
      EnsureFullPath(bare);
      nameParam->Set(bare, DefaultContext());
    } else {
      globalCore->AddErrorMessage("Couldn't find image file", "Please locate the file " + fileName);
      // The core is marked unstable only while the user is asked. Afterwards the state is set to
      // 1, whatever it was before.
      globalCore->SetStableState(0);
      std::string chosen = fileName;
      bool found = FindBitmap(fileName, chosen);
      globalCore->SetStableState(1);
      if (found) {
        ok = ::LoadBitmap(chosen, image);
        // The user's choice is kept even when it cannot be read.
        EnsureFullPath(chosen);
        nameParam->Set(chosen, DefaultContext());
      } else {
        // Here ok is still false from the bare-name attempt, so the node ends up with no name and
        // no image.
        nameParam->Set(std::string(), DefaultContext());
      }
    }
  }
  params[kLoaded]->Set(ok ? 1 : 0, DefaultContext());
  delete mipmap;
  mipmap = ok ? new BitmapMipmap(&image) : nullptr;
}

// --- single samples ----------------------------------------------------------

Color FBitmap::SampleColor(FunContext *ctx) {
  // Tested before any parameter is read, so the inputs are not evaluated without an image.
  if (!mipmap) return kNoImage;
  Vec2d p = params[kPoint]->GetVec2d(ctx);
  Vec2d s = params[kSize]->GetVec2d(ctx);
  Vec2d o = params[kOffset]->GetVec2d(ctx);
  int tile = params[kTile]->GetInt(ctx);
  // A point of 3 with offset 1 and size 4 gives 0.5, the middle of the image.
  double u = (p.x - o.x) / s.x, v = (p.y - o.y) / s.y;
  if (!PlaceOnImage(u, v, tile)) return Color(0, 0, 0);
  unsigned char rgb[3];
  // A lone sample has no neighbours to measure a footprint from, hence spacing 0.
  mipmap->GetColor(u, v, 0.0, rgb);
  return ColorOf(rgb);
}

void FBitmap::Eval(double &o, FunContext *c) {
  if (!mipmap) {
    // Taken from one channel, since summing three 0.2s and dividing by 3 can round to a slightly
    // different number.
    o = kNoImage.r;
    return;
  }
  Color k = SampleColor(c);
  o = ((k.r + k.g) + k.b) / 3;
}
void FBitmap::Eval(int &o, FunContext *c) {
  double v;
  Eval(v, c);
  o = paramconv::Trunc(v);
}
void FBitmap::Eval(Color &o, FunContext *c) { o = SampleColor(c); }
void FBitmap::Eval(Vec2d &o, FunContext *c) { paramconv::Convert(SampleColor(c), o); }
void FBitmap::Eval(Vec3d &o, FunContext *c) { paramconv::Convert(SampleColor(c), o); }
void FBitmap::Eval(Vec4d &o, FunContext *c) { paramconv::Convert(SampleColor(c), o); }
void FBitmap::Eval(Quaternion &o, FunContext *c) { paramconv::Convert(SampleColor(c), o); }
void FBitmap::Eval(ColorA &o, FunContext *c) { paramconv::Convert(SampleColor(c), o); }
void FBitmap::Eval(std::string &o, FunContext *c) { Converter::convert(SampleColor(c), o); }

void FBitmap::Bound(const BoundRegion &region, int components, ValueBound &out) {
  // Set first, so that the early return for anything but a single number leaves a valid answer.
  out = ValueBound::Unknown();
  if (components != 1) return;
  double centre;
  Eval(centre, region.ctx);
  if (!mipmap) {
    out = ValueBound::Constant(&centre, 1);
    return;
  }
  // The interval also covers samples outside the image, whose black gives 0; a full byte gives 255
  // / 255 = 1.
  out = ValueBound::Scalar(centre, {0.0, 1.0, HUGE_VAL, HUGE_VAL});
}

// --- blocks --------------------------------------------------------------------

template <class Put, class Miss>
void FBitmap::BlockLookup(FunContext *ctx, int nx, int ny, Put put, Miss miss) {
  // Both sides are tested because two negative ones, say -2 and -3, would multiply to a positive
  // count.
  const int n = nx > 0 && ny > 0 ? nx * ny : 0;
  ScratchArray<Vec2d> coords(n);
  if (n == 0) return;
  Vec2d *uv = coords.data();
  params[kPoint]->SIMDGetVec2d(uv, ctx, nx, ny);
  // Size, offset and tiling are read once, from the block's first context, and hold for all its
  // samples; only the point varies.
  Vec2d s = params[kSize]->GetVec2d(ctx);
  Vec2d o = params[kOffset]->GetVec2d(ctx);
  int tile = params[kTile]->GetInt(ctx);
  // The whole block is converted before the loop, since the spacing of one sample is measured
  // against others in uv.
  for (int k = 0; k < n; ++k) uv[k] = Vec2d((uv[k].x - o.x) / s.x, (uv[k].y - o.y) / s.y);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const int k = j * nx + i;
      if (!ctx[k].active) {
        miss(k);
        continue;
      }
      // Measured before folding, so a tile seam does not look like a wide footprint.
      double spacing = FunContext::FindBestdP(i, nx, j, ny, uv, ctx);
      // Folding changes these copies only; uv must stay unfolded for the samples still to be
      // measured.
      double u = uv[k].x, v = uv[k].y;
      if (!PlaceOnImage(u, v, tile) || !mipmap) {
        miss(k);
        continue;
      }
      unsigned char rgb[3];
      mipmap->GetColor(u, v, spacing, rgb);
      put(k, rgb);
    }
}

void FBitmap::SIMDEval(Color *o, FunContext *c, int nx, int ny) {
  BlockLookup(
      c, nx, ny, [o](int k, const unsigned char *rgb) { o[k] = ColorOf(rgb); }, [o](int k) { o[k] = Color(0, 0, 0); });
}
void FBitmap::SIMDEval(int *o, FunContext *c, int nx, int ny) {
  BlockLookup(
      c, nx, ny, [o](int k, const unsigned char *rgb) { o[k] = (rgb[0] + rgb[1] + rgb[2]) / 3; },
      [o](int k) { o[k] = 0; });
}
void FBitmap::SIMDEval(double *o, FunContext *c, int nx, int ny) {
  BlockLookup(
      c, nx, ny, [o](int k, const unsigned char *rgb) { o[k] = MeanOf(rgb); }, [o](int k) { o[k] = 0.0; });
}
// The block keeps the colour order here, unlike the single sample.
void FBitmap::SIMDEval(Vec3d *o, FunContext *c, int nx, int ny) {
  BlockLookup(
      c, nx, ny, [o](int k, const unsigned char *rgb) { o[k] = Vec3d(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0); },
      [o](int k) { o[k] = Vec3d(0, 0, 0); });
}

template <class T>
void FBitmap::FromColorBlock(T *out, FunContext *ctx, int nx, int ny) {
  const int n = nx > 0 && ny > 0 ? nx * ny : 0;
  ScratchArray<Color> colors(n);
  if (n == 0) return;
  // The pointer type selects the Color overload, which fills all n entries, inactive ones with
  // black, so each can be converted.
  SIMDEval(colors.data(), ctx, nx, ny);
  for (int k = 0; k < n; ++k) paramconv::Convert(colors[static_cast<size_t>(k)], out[k]);
}
void FBitmap::SIMDEval(Vec2d *o, FunContext *c, int nx, int ny) { FromColorBlock(o, c, nx, ny); }
void FBitmap::SIMDEval(Vec4d *o, FunContext *c, int nx, int ny) { FromColorBlock(o, c, nx, ny); }
void FBitmap::SIMDEval(Quaternion *o, FunContext *c, int nx, int ny) { FromColorBlock(o, c, nx, ny); }
void FBitmap::SIMDEval(ColorA *o, FunContext *c, int nx, int ny) { FromColorBlock(o, c, nx, ny); }
void FBitmap::SIMDEval(std::string *o, FunContext *c, int nx, int ny) { FromColorBlock(o, c, nx, ny); }

// --- older parameter sets ------------------------------------------------------

int FBitmap::OldVersionNumParams(int version) {
  switch (version) {
    case 1:
      return 2;
    // The optional "loaded" that OldVersionParamLoad looks for after these five is not counted.
    case 2:
      return 5;
    case 3:
      return 6;
    default:
      return 0;  // unknown: nothing can be read under it
  }
}

int FBitmap::OldVersionParamLoad(int version, VaskInputStream &in) {
  if (version == 1) {
    params[kPoint]->Load(in);
    params[kFileName]->Load(in);
    // The settings added later start as a new node's.
    params[kSize]->Set(Vec2d(1, 1), DefaultContext());
    // A default filled in while loading should not count as a change to the parameter.
    params[kSize]->ClearChangedMark();
    params[kOffset]->Set(Vec2d(0, 0), DefaultContext());
    params[kOffset]->ClearChangedMark();
    params[kTile]->Set(0, DefaultContext());
    params[kTile]->ClearChangedMark();
    params[kLoaded]->Set(0, DefaultContext());
    params[kLoaded]->ClearChangedMark();
    return 1;
  }
  if (version == 2) {
    for (int slot = kPoint; slot <= kTile; ++slot) params[slot]->Load(in);
    // Remembered so that a failed read of "loaded" can be undone and whatever follows is read from
    // the right place.
    int64_t before = in.tellg();
    if (params[kLoaded]->Load(in)) return 1;
    // Some version 2 planets end before "loaded".
    in.clear();
    in.seekg(before);
    params[kLoaded]->Set(0, DefaultContext());
    params[kLoaded]->ClearChangedMark();
    return 1;
  }
  // Other versions are refused without touching the stream or the parameters.
  return 0;
}
