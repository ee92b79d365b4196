#pragma once
// The adaptive radial fog: density 1 up to a floor radius, falling off
// exponentially above it and ending one scale higher, integrated along the
// ray's part inside that outer sphere by an adaptive trapezoid rule. Only
// distances from the centre matter, so the two sides of the ray's nearest
// point to the centre are integrated over the same distances.
#include <cmath>
#include <cstdint>
#include <string>
#include "Atmosphere.h"

class ARadialFog2 : public Atmosphere {
 public:
  static constexpr uint32_t kUniqueID = 0x5000E;
  enum {
    kAtmosphereFloor = 0,
    kAtmosphereScale = 1,
    kAtmosphereColor = 2,
    kColorPerspective = 3,
    kFogScale = 4,
    kMaxError = 5,
    kNumParams = 6
  };
  // Pieces this short add nothing and are not split.
  static constexpr double kMinPiece = 1e-9;
  // Halving stops this many levels below each first piece.
  static constexpr int kMaxDepth = 16;

  ARadialFog2();
  ~ARadialFog2() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "_Radial Fog 2"; }
  void Update(int index, FunContext *ctx) override;
  // Does not change the context.
  void Fog(FunContext *ctx, ColorA &colour) override;
  void GLSetup(FunContext *ctx) override;

  // The density at the distance r from the centre.
  virtual double Fog(double r);
  // Adds to acc the value of the piece from a (at distance ts) to b (at te)
  // along the unit direction dir, halving it while its ends disagree by
  // more than tol.
  virtual void CalcFog(const Vec3d &a, const Vec3d &b, const Vec3d &dir, double ts, double te, double tol, double w,
                       double &acc);

 protected:
  // What the last Fog call read.
  double floor_ = 0.0;
  double scale_ = 0.0;
  Color colour_;
  Color colourPerspective_;  // stored and edited, not read by the fog
  double fogScale_ = 0.0;
  double maxError_ = 0.0;  // stored and edited, not read by the fog

 private:
  int depth_ = 0;  // halving levels below the current first piece
  // While Fog integrates a chord, the outer sphere's radius: no point of the
  // chord is taken farther out. A piece given directly keeps its distances.
  double rim_ = HUGE_VAL;
  void FirstPiece(const Vec3d &a, const Vec3d &b, const Vec3d &dir, double ts, double te, double tol, double w,
                  double &acc);
};
