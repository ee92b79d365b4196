/*
 * Blends colours toward a fog colour by their distance from the eye, in software through Fog and
 * in OpenGL through GLSetup. Both evaluate the parameters on each call and derive the density as
 * ln 2 over the half distance, so the two views follow the same curve. Squared turns the fog type
 * string into the choice of curve for both.
 */
#include "AFog.h"

#include <GL/gl.h>

#include <cmath>

#include "AtmosParam.h"
#include "Camera.h"

namespace {
// ln 2 as the renders and the real-time view take it.
constexpr double kLn2 = 0.69314718;
constexpr float kLn2f = 0.6931472f;
}  // namespace

AFog::AFog() {
  // The order of these entries must match the enum in the header, because Squared compares the
  // selected index with kExponential.
  fogType_.Append("Exponential");
  fogType_.Append("Exponential Squared");
  fogType_.SetSelection(0);
  atmos::StartParams(*this, kNumParams);
  MakeParam(*this, kFogType, fogType_.GetEnumString(), "Fog Type", Attr().Editor(Param::kEnumEditor));
  MakeParam(*this, kHalfDistance, 50000.0, "Fog Half Distance", Attr().Range(0.0, 1e50));
  MakeParam(*this, kFogColor, ColorA(1.0, 1.0, 1.0, 1.0), "Fog Color", Attr().Editor(Param::kColourEditor));
  name = ClassName();
}

AFog::~AFog() = default;

void AFog::Update(int index, FunContext *ctx) { ParamObj::Update(index, ctx); }

bool AFog::Squared(FunContext *ctx) {
  fogType_.SetSelection(params[kFogType]->GetString(ctx));
  return fogType_.GetSelection() != kExponential;
}

// With a half distance of 50000 and d = 50000, x is ln 2: the exponential curve leaves 0.5 of the
// colour, the squared one exp(-0.48), about 0.62.
double AFog::Transmission(double k, double d, bool squared) {
  if (d == 0.0) return 1.0;
  double x = k * d;
  return squared ? std::exp(-(x * x)) : std::exp(-x);
}

void AFog::Fog(FunContext *ctx, ColorA &c) {
  bool squared = Squared(ctx);
  double k = kLn2 / params[kHalfDistance]->GetDouble(ctx);
  Vec3d eye = ctx->camera->EyePosition(ctx);
  double f = Transmission(k, (ctx->point - eye).Length(), squared);
  ColorA fog = params[kFogColor]->GetColorA(ctx);
  double g = 1.0 - f;
  c.r = f * c.r + g * fog.r;
  c.g = f * c.g + g * fog.g;
  c.b = f * c.b + g * fog.b;
  c.a = f * c.a + g * fog.a;
}

void AFog::GLSetup(FunContext *ctx) {
  glFogi(GL_FOG_MODE, Squared(ctx) ? GL_EXP2 : GL_EXP);
  float half = static_cast<float>(params[kHalfDistance]->GetDouble(ctx));
  // OpenGL multiplies this density by the distance as Transmission does with k. GL_FOG itself is
  // not enabled here.
  float density = static_cast<float>(kLn2f / half);
  glFogf(GL_FOG_DENSITY, density);
  ColorA c = params[kFogColor]->GetColorA(ctx);
  GLfloat colour[4] = {static_cast<GLfloat>(c.r), static_cast<GLfloat>(c.g), static_cast<GLfloat>(c.b),
                       static_cast<GLfloat>(c.a)};
  glFogfv(GL_FOG_COLOR, colour);
}
