/*
 * Draws a satellite as a sphere in immediate-mode OpenGL, either filled and lit or as a grid of
 * lines. Both draw methods take centre and radius from the derived class, give up on values that
 * cannot be drawn, and place their points through SphereDirection. The filled sphere gets its
 * lighting here, vertex by vertex, from a local copy of the scene's lights. State changes sit
 * between SetDrawState and glPopAttrib, so the view's own settings come back afterwards.
 */
#include "Satellite.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "Core.h"
#include "Light.h"
#include "render/BucketShader.h"

Satellite::~Satellite() = default;

namespace {
constexpr double kPi = 3.14159265358979323846;

// Unit direction of facet corner (slice i, stack j): stack 0 is the south pole.
Vec3d SphereDirection(int i, int j) {
  // Of 64 slices, slice 16 lies at a quarter turn (+y) and slice 64 meets slice 0 again; of 32
  // stacks, stack 16 is the equator and stack 32 the north pole (+z).
  double lon = 2.0 * kPi * i / Satellite::kSlices;
  double lat = -0.5 * kPi + kPi * j / Satellite::kStacks;
  return Vec3d(std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat));
}

// The drawing context's lights win over the current scene's. Null when there is neither, which
// leaves the sphere with ambient light alone.
TList<Light *> *LightsOf(DrawingContext *dc) {
  if (dc && dc->context && dc->context->lights) return dc->context->lights;
  return globalCore ? &globalCore->CurrentScene()->lights : nullptr;
}

FunContext *ContextOf(DrawingContext *dc) {
  if (dc && dc->context) return dc->context;
  return globalCore ? &globalCore->CurrentScene()->defaultContext : nullptr;
}

struct GLLight {
  Vec3d position;
  bool distant;
  Color diffuse;
};

// Leaves one entry on the attribute stack: the caller must reach glPopAttrib, so no return may
// come between the two.
void SetDrawState() {
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_TEXTURE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_COLOR_MATERIAL);
  glShadeModel(GL_SMOOTH);
  glFrontFace(GL_CCW);
  glPolygonMode(GL_FRONT, GL_FILL);
}
}  // namespace

void Satellite::TextureDraw(DrawingContext *dc) {
  if (globalCore) globalCore->glNames.Free();
  const Vec3d c = Centre();
  const double r = Radius();
  // Written as a negation so that a NaN radius fails along with zero and negative ones.
  if (!(r > 0.0) || !std::isfinite(r) || !std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) return;
  Color colour = GetColor(ContextOf(dc));

  // The lights as the view will hand them to OpenGL later in the frame.
  GLLight lights[16];
  // Counts the slots in use: null entries take none, and lights past the sixteenth are ignored.
  int nLights = 0;
  if (TList<Light *> *list = LightsOf(dc)) {
    for (int i = 0; i < list->count && nLights < 16; ++i) {
      Light *l = list->Get(i);
      if (!l) continue;
      double p[4], d[4];
      l->GetGLPosition(p);
      l->GetGLDiffuse(d);
      GLLight &g = lights[nLights++];
      g.position = Vec3d(p[0], p[1], p[2]);
      // A fourth coordinate of 0 marks a direction toward the light instead of a point, so it is
      // normalised once here and serves every vertex.
      g.distant = p[3] == 0.0;
      if (g.distant) g.position = g.position.Normalized();
      g.diffuse = Color(d[0], d[1], d[2]);
    }
  }
  const double ambient = BucketShader::kAmbient;
  // The unit vector n is both the surface normal and the way from the centre to the vertex. A
  // light of diffuse 1 standing 60 degrees off the normal adds 0.5; one behind the surface adds 0.
  // The colour has to be set before glVertex3d, which captures it.
  auto shade = [&](const Vec3d &n) {
    Vec3d p = c + n * r;
    double lr = ambient, lg = ambient, lb = ambient;
    for (int k = 0; k < nLights; ++k) {
      Vec3d toLight = lights[k].distant ? lights[k].position : (lights[k].position - p).Normalized();
      double f = std::max(0.0, n.Dot(toLight));
      lr += lights[k].diffuse.r * f;
      lg += lights[k].diffuse.g * f;
      lb += lights[k].diffuse.b * f;
    }
    auto clamp = [](double v) { return std::isfinite(v) ? std::min(1.0, std::max(0.0, v)) : 0.0; };
    glColor3d(clamp(colour.r * lr), clamp(colour.g * lg), clamp(colour.b * lb));
    glVertex3d(p.x, p.y, p.z);
  };

  SetDrawState();
  for (int j = 0; j < kStacks; ++j) {
    // Counter-clockwise seen from outside: the upper ring first at each step east.
    glBegin(GL_TRIANGLE_STRIP);
    // Runs to kSlices inclusive: the 65th pair repeats the first and closes the seam.
    for (int i = 0; i <= kSlices; ++i) {
      shade(SphereDirection(i, j + 1));
      shade(SphereDirection(i, j));
    }
    glEnd();
  }
  glPopAttrib();
}

void Satellite::WireDraw(DrawingContext *dc) {
  if (globalCore) globalCore->glNames.Free();
  const Vec3d c = Centre();
  const double r = Radius();
  if (!(r > 0.0) || !std::isfinite(r) || !std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) return;
  const Color &colour = dc && dc->highlight ? highlightColor : wireColor;
  SetDrawState();
  glColor3d(colour.r, colour.g, colour.b);
  auto vertex = [&](int i, int j) {
    Vec3d p = c + SphereDirection(i, j) * r;
    glVertex3d(p.x, p.y, p.z);
  };
  // Every other facet line: 15 latitudes between the poles, 32 meridians.
  for (int j = 2; j < kStacks; j += 2) {
    glBegin(GL_LINE_LOOP);
    // GL_LINE_LOOP joins the last point to the first, so slice kSlices is not repeated here.
    for (int i = 0; i < kSlices; ++i) vertex(i, j);
    glEnd();
  }
  for (int i = 0; i < kSlices; i += 2) {
    glBegin(GL_LINE_STRIP);
    for (int j = 0; j <= kStacks; ++j) vertex(i, j);
    glEnd();
  }
  glPopAttrib();
}
