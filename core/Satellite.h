#pragma once
// A body that circles the planet, seen in the sky of the view and the render.
#include "PreviewObject.h"

class Satellite : public PreviewObject {
 public:
  ~Satellite() override;
  OTYPE ObjectType() override { return OTYPE_SATELLITE; }

  // World position of the body's centre, and its radius (metres).
  virtual Vec3d Centre() = 0;
  virtual double Radius() = 0;
  // The body's colour before lighting, as the view and the render show it.
  virtual Color GetColor(FunContext *) { return Color(0.8, 0.8, 0.8); }
  // Moves the body to where it stands at a time of day and of year
  // (fractions); the base stays where it is.
  virtual void SetTime(double /*timeOfDay*/, double /*yearTime*/) {}
};
