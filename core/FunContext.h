#pragma once
// One sample's evaluation context; a block passes one per sample.
#include <tlist>
#include "Vectors.h"

class Camera;
class Light;

struct FunContext {
  static constexpr double kMiss = 1e50;  // a ray that hit nothing has this point

  Vec3d point;          // where the sample lies
  Vec3d normal;         // surface normal there; zero while unknown
  Vec3d dir{0, 0, -1};  // ray direction
  double dP = 0;        // sample spacing
  Vec3d basisPoint;     // replaces point while basisPointSet is non-zero
  int basisPointSet = 0;
  double time = 0;
  int active = 1;      // 0: the sample is not to be evaluated
  int ownSpacing = 0;  // 1: dP is the sample's spacing; a block does not measure it among its neighbours
  int shadows = 1;     // shadow switch
  Camera *camera = nullptr;
  TList<Light *> *lights = nullptr;

  // A new sample starts: the basis point stops standing in for the position
  // (the point and the normal, filled in before, are kept).
  void StartSample() { basisPointSet = 0; }

  bool IsMiss() const { return point.x == kMiss && point.y == kMiss && point.z == kMiss; }

  // Sample spacing of sample (i, j) of an nx x ny block, measured among the
  // block's positions: the distance to the nearest active neighbour in the
  // grid, 0 when none is known, and 0 for a sample whose context carries
  // its own spacing (the caller takes dP instead).
  static double FindBestdP(int i, int nx, int j, int ny, const Vec2d *positions, const FunContext *ctx);
  static double FindBestdP(int i, int nx, int j, int ny, const Vec4d *positions, const FunContext *ctx);
};
