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

  // The view draws satellites before its own lights are set: a sphere of the
  // colour shaded per vertex by the scene's lights and the renderer's
  // ambient, OpenGL lighting off; the wire frame is its latitude and
  // longitude lines. World units, under the view's matrices.
  void TextureDraw(DrawingContext *dc) override;
  void ShadeDraw(DrawingContext *dc) override { TextureDraw(dc); }
  void WireDraw(DrawingContext *dc) override;
  static constexpr int kSlices = 64;  // around the axis
  static constexpr int kStacks = 32;  // pole to pole
};
