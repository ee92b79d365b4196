/*
 * Neutral defaults for helpers that override nothing: conversions leave their outputs untouched,
 * and blend values are 0.
 */
#include "HelperObject.h"

HelperObject::~HelperObject() = default;

int HelperObject::WorldToLocal(const Vec3d &, Vec2d &, double *) { return 0; }

void HelperObject::LocalToWorld(const Vec2d &, Vec3d &) {}

double HelperObject::BlendVal(const Vec3d &) { return 0.0; }

double HelperObject::BlendVal(const Vec2d &) { return 0.0; }
