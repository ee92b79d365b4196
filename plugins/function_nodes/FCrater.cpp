#include "FCrater.h"

#include "ParamMaker.h"

FCrater::FCrater() : radius(1.0), depth(0.2), rimHeight(0.15), centreHeight(0.08) {
  SetParamCount(5);
  ParamMaker::Make<Vec2d>(this, 0, Vec2d(0, 0), 1, "Crater position");
  ParamMaker::Make<double>(this, 1, radius, 1, "Crater radius");
  ParamMaker::Make<double>(this, 2, depth, 1, "Crater depth");
  ParamMaker::Make<double>(this, 3, rimHeight, 1, "Crater Rim Height");
  ParamMaker::Make<double>(this, 4, centreHeight, 1, "Crater Centre Height");
  name = ClassName();
}
FCrater::~FCrater() = default;
