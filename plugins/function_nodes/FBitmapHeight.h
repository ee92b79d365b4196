#pragma once
// Heightfield: a grid of heights read from an image or an elevation file,
// sampled bilinearly at a position, scaled and offset, once or tiled.
#include <cstdint>
#include <string>
#include "Function.h"

class FBitmapHeight : public Function {
 public:
  static constexpr uint32_t kUniqueID = 0x10018;
  // Elevation files asking for more cells than this are taken for damaged:
  // no real one comes near it, and a file must not claim unbounded memory.
  static constexpr int64_t kMaxGridCells = int64_t(1) << 26;
  FBitmapHeight();
  ~FBitmapHeight() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Bitmap Heightfield"; }
  std::string Category() override { return "Utilities"; }
  int IsValidGenerator() override { return 1; }

  void Update(int index, FunContext *ctx) override;
  int PostLoad(TList<Plugged *> *list) override;

  // The three loaders; each fills the grid on success and leaves it empty otherwise.
  void LoadBitmap(std::string &name);
  void LoadDEMFile(std::string &name);
  void LoadSTDSDEMFile(std::string &name);

  void Eval(int &o, FunContext *c) override;
  void Eval(double &o, FunContext *c) override;
  void Eval(Vec2d &o, FunContext *c) override;
  void Eval(Vec3d &o, FunContext *c) override;
  void Eval(Vec4d &o, FunContext *c) override;
  void Eval(Quaternion &o, FunContext *c) override;
  void Eval(Color &o, FunContext *c) override;
  void Eval(ColorA &o, FunContext *c) override;
  void Eval(std::string &o, FunContext *c) override;
  // The heights of the texels the region reaches (or of the whole grid),
  // scaled and offset; no rate, since nothing bounds how steep a grid is
  // between its texels. A number only.
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;

  const std::string &FileName() const { return fileName; }
  int GridWidth() const { return gridWidth; }
  int GridHeight() const { return gridHeight; }
  const double *Heights() const { return heights; }

 protected:
  std::string fileName;
  int32_t gridWidth = 0;
  int32_t gridHeight = 0;
  double *heights = nullptr;  // gridWidth x gridHeight, row-major; owned
  // The grid's lowest and highest height, noted for the grid at rangeOf.
  double gridLow = 0, gridHigh = 0;
  const double *rangeOf = nullptr;

  // Empties the grid and hands fileName to the loader its ending names.
  void Reload();
  void ClearGrid();
  // Notes the loaded grid's lowest and highest height.
  void NoteRange();
  // The elevation loaders' one warning, "Couldn't load file", shown while the
  // core is marked unstable.
  static void ReportLoadFailure(const std::string &message);

 private:
  template <class T>
  void FromColor(T &out, FunContext *ctx);
};
