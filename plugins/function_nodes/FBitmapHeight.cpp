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
