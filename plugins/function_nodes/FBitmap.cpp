#include "FBitmap.h"

#include "ParamMaker.h"

FBitmap::FBitmap() {
  SetParamCount(6);
  ParamMaker::Make<Vec2d>(this, 0, Vec2d(0, 0), 1, "Bitmap Point")->aux2 = 1;
  ParamMaker::Make<std::string>(this, 1, std::string(), 0, "File Name")->aux6 = 12;
  ParamMaker::Make<Vec2d>(this, 2, Vec2d(1, 1), 0, "Bitmap Size")->aux6 = 9;
  ParamMaker::Make<Vec2d>(this, 3, Vec2d(0, 0), 0, "Bitmap Offset")->aux6 = 9;
  ParamMaker::Make<int>(this, 4, 0, 0, "Tile?")->aux6 = 3;
  SParam<int> *loaded = ParamMaker::Make<int>(this, 5, 0, 0, "loaded");
  loaded->aux6 = 3;
  loaded->aux2 = 1;
  name = ClassName();
  functionFlags = 0x104;
}
FBitmap::~FBitmap() = default;
