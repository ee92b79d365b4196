// The text fields the text row and the expandable vector row share: made side
// by side from one skin, each in a group of its own with the row listening,
// and taken down box first, then its group.
#ifndef VASKUI_VUITREEEDITFIELDS_H
#define VASKUI_VUITREEEDITFIELDS_H

#include <array>
#include <vector>

#include "VUITreeTextEdits.h"

class AssetManager;

// A skin whose script fails gives no bitmap to lay the field out by: that is
// a missing resource, and the program stops naming it.
const wxBitmap *LoadFieldSkin(AssetManager *assetman, const char *skin, VaskEditInfo &info);

// Fields 0..n-1 of the row at left + i × (skin width + 8), centred in the
// row's height, with empty texts (shown by the style as 0, 0.000000 or nothing).
void CreateEditFields(std::vector<VUITreeEditEntry> &fields, const char *skin, AssetManager *assetman, VaskControl *row,
                      int left, int rowHeight, bool editable, int style);

void DestroyEditFields(std::vector<VUITreeEditEntry> &fields, VaskControl *row);

// A value's components in the engine's storage order (x, y, z, w; r, g, b, a).
using FieldParts = std::array<double, 4>;

inline FieldParts SplitFields(const Vec2d &v)
{
    return {v.x, v.y, 0, 0};
}
inline FieldParts SplitFields(const Vec3d &v)
{
    return {v.x, v.y, v.z, 0};
}
inline FieldParts SplitFields(const Vec4d &v)
{
    return {v.x, v.y, v.z, v.w};
}
inline FieldParts SplitFields(const Quaternion &v)
{
    return {v.x, v.y, v.z, v.w};
}
inline FieldParts SplitFields(const Color &v)
{
    return {v.r, v.g, v.b, 0};
}
inline FieldParts SplitFields(const ColorA &v)
{
    return {v.r, v.g, v.b, v.a};
}

inline void JoinFields(const FieldParts &p, Vec2d &v)
{
    v = Vec2d(p[0], p[1]);
}
inline void JoinFields(const FieldParts &p, Vec3d &v)
{
    v = Vec3d(p[0], p[1], p[2]);
}
inline void JoinFields(const FieldParts &p, Vec4d &v)
{
    v = Vec4d(p[0], p[1], p[2], p[3]);
}
inline void JoinFields(const FieldParts &p, Quaternion &v)
{
    v = Quaternion(p[0], p[1], p[2], p[3]);
}
inline void JoinFields(const FieldParts &p, Color &v)
{
    v = Color(p[0], p[1], p[2]);
}
inline void JoinFields(const FieldParts &p, ColorA &v)
{
    v = ColorA(p[0], p[1], p[2], p[3]);
}

#endif
