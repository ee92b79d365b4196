/*
 * Forwards each call to the Param getter that matches the destination's type, with overload
 * resolution on the second argument making the choice at compile time. The class keeps no state,
 * and Get and GetBlock cover the same nine types, so a template that compiles for one finds the
 * other too.
 */
#pragma once
// Reads a parameter in the type a node is evaluated in: one overload per
// PTYPE for a single sample and for a block, so node templates can be
// written once for every type.
#include <string>
#include "Param.h"

class InputReader {
 public:
  // The destination is a non-const reference, so a float or long variable fails to compile instead
  // of being converted silently.
  static void Get(Param *p, int &v, FunContext *c) { v = p->GetInt(c); }
  static void Get(Param *p, double &v, FunContext *c) { v = p->GetDouble(c); }
  static void Get(Param *p, Vec2d &v, FunContext *c) { v = p->GetVec2d(c); }
  static void Get(Param *p, Vec3d &v, FunContext *c) { v = p->GetVec3d(c); }
  static void Get(Param *p, Vec4d &v, FunContext *c) { v = p->GetVec4d(c); }
  static void Get(Param *p, Quaternion &v, FunContext *c) { v = p->GetQuaternion(c); }
  static void Get(Param *p, Color &v, FunContext *c) { v = p->GetColor(c); }
  static void Get(Param *p, ColorA &v, FunContext *c) { v = p->GetColorA(c); }
  static void Get(Param *p, std::string &v, FunContext *c) { v = p->GetString(c); }

  // The pointer carries no length and nothing here checks it, so the caller must supply room for
  // the whole nx by ny block.
  static void GetBlock(Param *p, int *o, FunContext *c, int nx, int ny) { p->SIMDGetInt(o, c, nx, ny); }
  static void GetBlock(Param *p, double *o, FunContext *c, int nx, int ny) { p->SIMDGetDouble(o, c, nx, ny); }
  static void GetBlock(Param *p, Vec2d *o, FunContext *c, int nx, int ny) { p->SIMDGetVec2d(o, c, nx, ny); }
  static void GetBlock(Param *p, Vec3d *o, FunContext *c, int nx, int ny) { p->SIMDGetVec3d(o, c, nx, ny); }
  static void GetBlock(Param *p, Vec4d *o, FunContext *c, int nx, int ny) { p->SIMDGetVec4d(o, c, nx, ny); }
  static void GetBlock(Param *p, Quaternion *o, FunContext *c, int nx, int ny) { p->SIMDGetQuaternion(o, c, nx, ny); }
  static void GetBlock(Param *p, Color *o, FunContext *c, int nx, int ny) { p->SIMDGetColor(o, c, nx, ny); }
  static void GetBlock(Param *p, ColorA *o, FunContext *c, int nx, int ny) { p->SIMDGetColorA(o, c, nx, ny); }
  static void GetBlock(Param *p, std::string *o, FunContext *c, int nx, int ny) { p->SIMDGetString(o, c, nx, ny); }
};
