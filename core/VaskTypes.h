#pragma once
// Parameter and object type codes shared by the engine, the program and the plug-ins.
#include <cstdint>

enum PTYPE : int32_t {
  PTYPE_INT = 0,
  PTYPE_DOUBLE = 1,
  PTYPE_VEC2D = 2,
  PTYPE_VEC3D = 3,
  PTYPE_VEC4D = 4,
  PTYPE_QUATERNION = 5,
  PTYPE_COLOR = 6,
  PTYPE_COLORA = 7,
  PTYPE_STRING = 8,
  PTYPE_EMPTY = 9999999  // an empty parameter slot in a stored record
};
inline bool IsValidPTYPE(int32_t t) { return t >= PTYPE_INT && t <= PTYPE_STRING; }

enum OTYPE : int32_t {
  OTYPE_FUNCTION = 0,
  OTYPE_LIGHT = 2,
  OTYPE_CAMERA = 3,
  OTYPE_OBJECT = 4,
  OTYPE_PREVIEWOBJECT = 5,
  OTYPE_HELPEROBJECT = 6,
  OTYPE_ATMOSPHERE = 7,
  OTYPE_BACKDROP = 8,
  OTYPE_RENDERER = 9,
  OTYPE_IMAGEFILEHANDLER = 15,
  OTYPE_NOISE = 16,
  OTYPE_RENDERSETTINGS = 19,  // the program's render-settings records
  OTYPE_CLOUDLAYER = 24,
  OTYPE_SATELLITE = 25
};
