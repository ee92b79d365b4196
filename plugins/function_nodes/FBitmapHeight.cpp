#include "FBitmapHeight.h"

#include <cmath>

#include "Bitmap.h"
#include "Core.h"
#include "ImageLoader.h"
#include "ParamConvert.h"
#include "ParamMaker.h"
#include "TileWrap.h"
#include "VaskOhNo.h"
#include "VaskStrings.h"

namespace {
enum Slot { kPoint = 0, kFileName = 1, kScale = 2, kHeightOffset = 3, kSize = 4, kOffset = 5, kTile = 6 };
}  // namespace

FBitmapHeight::FBitmapHeight() {
  SetParamCount(7);
  MakeParam<Vec2d>(*this, kPoint, Vec2d(0, 0), "Bitmap Point", Attr().PerSample().Auxiliary());
  MakeParam<std::string>(*this, kFileName, std::string(), "File Name", Attr().Editor(Param::kFileNameEditor));
  MakeParam<double>(*this, kScale, 1.0, "Height Scale", Attr().PerSample());
  MakeParam<double>(*this, kHeightOffset, 0.0, "Height Offset", Attr().PerSample());
  MakeParam<Vec2d>(*this, kSize, Vec2d(1, 1), "Bitmap Size", Attr().Editor(Param::kComponentEditor));
  MakeParam<Vec2d>(*this, kOffset, Vec2d(0, 0), "Bitmap Offset", Attr().Editor(Param::kComponentEditor));
  MakeParam<int>(*this, kTile, 0, "Tile?", Attr().Editor(Param::kSwitchEditor));
  name = ClassName();
  functionFlags = 4;
}

FBitmapHeight::~FBitmapHeight() { delete[] heights; }

void FBitmapHeight::ClearGrid() {
  delete[] heights;
  heights = nullptr;
  gridWidth = 0;
  gridHeight = 0;
  rangeOf = nullptr;
}

void FBitmapHeight::NoteRange() {
  rangeOf = nullptr;
  if (!heights || gridWidth <= 0 || gridHeight <= 0) return;
  const size_t count = static_cast<size_t>(gridWidth) * static_cast<size_t>(gridHeight);
  gridLow = HUGE_VAL;
  gridHigh = -HUGE_VAL;
  for (size_t k = 0; k < count; ++k) {
    gridLow = std::fmin(gridLow, heights[k]);
    gridHigh = std::fmax(gridHigh, heights[k]);
  }
  if (gridLow <= gridHigh) rangeOf = heights;
}

void FBitmapHeight::ReportLoadFailure(const std::string &message) {
  globalCore->SetStableState(0);
  WarningMessage("Couldn't load file", message);
  globalCore->SetStableState(1);
}

void FBitmapHeight::Reload() {
  ClearGrid();
  // An unnamed node (a new one, or a planet saved before a file was chosen) reads nothing.
  if (fileName.empty()) return;
  // A name too short for a three-letter ending has none of the known ones.
  std::string ending = ToLower(fileName.size() >= 3 ? fileName.substr(fileName.size() - 3) : fileName);
  if (ending == "dem") {
    LoadDEMFile(fileName);
  } else if (ending == "png" || ending == "jpg" || ending == "tif" || ending == "tga" || ending == "bmp") {
    LoadBitmap(fileName);
  } else {
    LoadSTDSDEMFile(fileName);
  }
}

void FBitmapHeight::Update(int index, FunContext *ctx) {
  if (index == -1 || index == kFileName) {
    std::string current = params[kFileName]->GetString(ctx);
    if (current != fileName) {
      fileName = current;
      Reload();
    }
  }
  Function::Update(index, ctx);
}

int FBitmapHeight::PostLoad(TList<Plugged *> *list) {
  fileName = params[kFileName]->GetString(&globalCore->defaultContext);
  Reload();
  return ParamObj::PostLoad(list);
}

void FBitmapHeight::LoadBitmap(std::string &name) {
  Bitmap image;
  if (!::LoadBitmap(name.c_str(), image) || image.Empty()) return;
  const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  double *grid = new (std::nothrow) double[count];
  if (!grid) return;
  const int step = image.PixelSize();
  const unsigned char *p = image.data;
  for (size_t k = 0; k < count; ++k, p += step) {
    // A grey image's level is its own mean.
    grid[k] = image.format == 3 ? ((p[0] + p[1]) + p[2]) / 3.0 : p[0];
  }
  gridWidth = image.width;
  gridHeight = image.height;
  heights = grid;
  NoteRange();
}

void FBitmapHeight::Eval(double &result, FunContext *ctx) {
  result = 0.0;
  if (!heights || gridWidth <= 0 || gridHeight <= 0) return;
  Vec2d p = params[kPoint]->GetVec2d(ctx);
  double scale = params[kScale]->GetDouble(ctx);
  double offset = params[kHeightOffset]->GetDouble(ctx);
  Vec2d s = params[kSize]->GetVec2d(ctx);
  Vec2d o = params[kOffset]->GetVec2d(ctx);
  int tile = params[kTile]->GetInt(ctx);
  const double w = gridWidth, h = gridHeight;
  double fx = ((p.x - o.x) / s.x) * w;
  double fy = ((p.y - o.y) / s.y) * h;
  // Cells stay doubles until they are known to lie on the grid, so far-off or
  // non-finite positions convert to no index at all.
  double cx = std::floor(fx), cy = std::floor(fy);
  double dx = fx - cx, dy = fy - cy;
  if (tile == 1) {
    if (!TileWrap::Fold(cx, w) || !TileWrap::Fold(cy, h)) return;
  } else if (!(cx >= 0 && cx < w && cy >= 0 && cy < h)) {
    return;
  }
  const int ix = static_cast<int>(cx), iy = static_cast<int>(cy);
  // The right-hand and next-row neighbours wrap, also when placed once.
  const int ix1 = (ix + 1) % gridWidth, iy1 = (iy + 1) % gridHeight;
  auto at = [this](int x, int y) { return heights[static_cast<size_t>(x) + static_cast<size_t>(y) * gridWidth]; };
  double v = ((at(ix, iy) * (1 - dx) * (1 - dy) + at(ix1, iy) * dx * (1 - dy)) + at(ix, iy1) * (1 - dx) * dy) +
             at(ix1, iy1) * dx * dy;
  result = v * scale + offset;
}

void FBitmapHeight::Eval(int &o, FunContext *c) {
  double v;
  Eval(v, c);
  o = paramconv::Trunc(v);
}

template <class T>
void FBitmapHeight::FromColor(T &out, FunContext *ctx) {
  double v;
  Eval(v, ctx);
  paramconv::Convert(Color(v, v, v), out);
}
void FBitmapHeight::Eval(Color &o, FunContext *c) { FromColor(o, c); }
void FBitmapHeight::Eval(Vec2d &o, FunContext *c) { FromColor(o, c); }
void FBitmapHeight::Eval(Vec3d &o, FunContext *c) { FromColor(o, c); }
void FBitmapHeight::Eval(Vec4d &o, FunContext *c) { FromColor(o, c); }
void FBitmapHeight::Eval(Quaternion &o, FunContext *c) { FromColor(o, c); }
void FBitmapHeight::Eval(ColorA &o, FunContext *c) { FromColor(o, c); }
void FBitmapHeight::Eval(std::string &o, FunContext *c) { FromColor(o, c); }

namespace {
// At most this many texels are read for one region's interval; a region
// reaching more takes the whole grid's.
constexpr double kMaxBoundTexels = 4096;
}  // namespace

void FBitmapHeight::Bound(const BoundRegion &region, int components, ValueBound &out) {
  out = ValueBound::Unknown();
  if (components != 1) return;
  double centre;
  Eval(centre, region.ctx);
  if (!heights || gridWidth <= 0 || gridHeight <= 0) {
    out = ValueBound::Constant(&centre, 1);
    return;
  }
  if (rangeOf != heights) return;
  ValueBound point, scale, offset;
  ParamBound(params[kPoint], region, 2, point);
  ParamBound(params[kScale], region, 1, scale);
  ParamBound(params[kHeightOffset], region, 1, offset);
  if (!scale.Known() || !offset.Known()) return;
  const Vec2d s = params[kSize]->GetVec2d(region.ctx);
  const Vec2d o = params[kOffset]->GetVec2d(region.ctx);
  const bool tile = params[kTile]->GetInt(region.ctx) == 1;
  const double w = gridWidth, h = gridHeight;
  // The cells the point's interval falls in, and the next column and row,
  // which the interpolation reads (wrapping, also when placed once).
  double x0 = std::floor((point.lo[0] - o.x) / s.x * w), x1 = std::floor((point.hi[0] - o.x) / s.x * w);
  double y0 = std::floor((point.lo[1] - o.y) / s.y * h), y1 = std::floor((point.hi[1] - o.y) / s.y * h);
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  Bounded grid{gridLow, gridHigh, HUGE_VAL, HUGE_VAL};
  // Off the grid, or at a position in no period, the value is 0.
  bool outside = true, whollyOff = false;
  // Cells past 2^52 are not all whole numbers apart: the whole grid's range there.
  const double exact = 4503599627370496.0;
  if (point.Known() && std::isfinite(x0 + x1 + y0 + y1) &&
      std::fmax(std::fmax(std::fabs(x0), std::fabs(x1)), std::fmax(std::fabs(y0), std::fabs(y1))) < exact) {
    outside = false;
    if (!tile) {
      outside = x0 < 0 || x1 >= w || y0 < 0 || y1 >= h;
      whollyOff = x1 < 0 || x0 >= w || y1 < 0 || y0 >= h;
      x0 = std::fmax(x0, 0.0);
      x1 = std::fmin(x1, w - 1);
      y0 = std::fmax(y0, 0.0);
      y1 = std::fmin(y1, h - 1);
    }
    const double columns = x1 - x0 + 2, rows = y1 - y0 + 2;
    if (!whollyOff && columns * rows <= kMaxBoundTexels) {
      double fx0 = x0, fy0 = y0;
      TileWrap::Fold(fx0, w);
      TileWrap::Fold(fy0, h);
      grid.lo = HUGE_VAL;
      grid.hi = -HUGE_VAL;
      // Columns and rows from the first on, wrapping as the interpolation's neighbours do.
      for (int j = 0; j < static_cast<int>(rows); ++j) {
        const size_t y = (static_cast<size_t>(fy0) + j) % gridHeight;
        for (int i = 0; i < static_cast<int>(columns); ++i) {
          const size_t x = (static_cast<size_t>(fx0) + i) % gridWidth;
          grid.lo = std::fmin(grid.lo, heights[x + y * gridWidth]);
          grid.hi = std::fmax(grid.hi, heights[x + y * gridWidth]);
        }
      }
    }
  }
  if (whollyOff) {
    out = ValueBound::Scalar(centre, Bounded::Exactly(0.0));
    return;
  }
  Bounded v = grid * scale.Component(0) + offset.Component(0);
  // That 0 comes before any scale and offset.
  if (outside) v = Hull(v, Bounded::Exactly(0.0));
  v.rate = v.spread = HUGE_VAL;
  out = ValueBound::Scalar(centre, v);
}
