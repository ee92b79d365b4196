#include "FBitmapHeight.h"

#include "ParamMaker.h"

FBitmapHeight::FBitmapHeight() {
  SetParamCount(7);
  ParamMaker::Make<Vec2d>(this, 0, Vec2d(0, 0), 1, "Bitmap Point")->aux2 = 1;
  ParamMaker::Make<std::string>(this, 1, std::string(), 0, "File Name")->aux6 = 12;
  ParamMaker::Make<double>(this, 2, 1.0, 1, "Height Scale");
  ParamMaker::Make<double>(this, 3, 0.0, 1, "Height Offset");
  ParamMaker::Make<Vec2d>(this, 4, Vec2d(1, 1), 0, "Bitmap Size")->aux6 = 9;
  ParamMaker::Make<Vec2d>(this, 5, Vec2d(0, 0), 0, "Bitmap Offset")->aux6 = 9;
  ParamMaker::Make<int>(this, 6, 0, 0, "Tile?")->aux6 = 3;
  name = ClassName();
  functionFlags = 4;
}
FBitmapHeight::~FBitmapHeight() = default;
