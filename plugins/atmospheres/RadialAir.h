#pragma once
// The air of the two Gaussian radial atmospheres, written once: a density
// that falls off as exp(-k^2 (r^2 - Rs^2)) with the distance r from the
// planet's centre, integrated along a ray in closed form, the glow it gives
// around the lights, the blend toward the air colour, and the sky background
// the real-time view paints with it.
#include "Atmosphere.h"
#include "Color.h"
#include "FunContext.h"
#include "Vectors.h"

class RadialAir {
 public:
  static constexpr double kHalfRootPi = 0.886226925;

  // tau of the ray O + t D from t0 to t1 (b = D.O, oo = |O|^2): minus the
  // integral of the density with the length in units of 1 / k, so that a
  // channel keeps exp(tau * extinction). No air (0) when k is not finite.
  // Where the product of the closed form is not finite (thin air, where the
  // exponential overflows as both erfc underflow) the same integral is taken
  // in logarithms.
  static double Depth(double k, double b, double oo, double Rs, double t0, double t1);
  // Depth of the stretches of one ray, whose ends the stretches share: the
  // factor of the ray's nearest approach is taken once, and the erfc of a
  // shared end once, so a ray cut into segments costs one erfc per crossing
  // and one exp; each stretch's depth is bit for bit Depth's.
  class Path {
   public:
    Path(double k, double b, double oo, double Rs) : k_(k), b_(b), oo_(oo), Rs_(Rs) {}
    double Depth(double t0, double t1);

   private:
    double Erfc(double x);
    double k_, b_, oo_, Rs_;
    double g_ = 0.0;
    bool gReady_ = false;
    // The last two erfc taken: a stretch's ends, the nearer of which the
    // next stretch toward the eye asks first.
    double x_[2] = {}, e_[2] = {};
    int kept_ = 0, next_ = 0;
  };

  // The logarithmic form of Depth, for any finite k.
  static double DepthFromLogs(double k, double b, double oo, double Rs, double t0, double t1);
  // log(erfc(x)), finite for every finite x.
  static double LogErfc(double x);

  // The fraction of a channel of this extinction kept over depth tau: a
  // channel of extinction 0 keeps all, an infinite depth keeps nothing.
  static double Kept(double tau, double extinction);
  // The exponent of the glow's cosine: 1 / size, 1000 below 0.001.
  static double HaloExponent(double size);

  // The glow of the context's lights seen along the unit direction D over a
  // stretch of depth tau, times strength, channel by channel times air. The
  // shadow switch is lowered around each query and put back.
  static Color Halo(FunContext *ctx, const Vec3d &D, double strength, double exponent, double tau, double maxExtinction,
                    const Color &air);
  // Blends out toward air over depth tau: red's and green's glow (times
  // glowFactor) is added after the fade, blue's passes through it. Alpha stays.
  static void Blend(ColorA &out, double tau, const Color &extinction, const Color &air, const Color &halo,
                    double glowFactor);

  // The sky colours of atmosphere along n directions, seen from the camera:
  // 0 (nothing written) beyond twice the planet radius, faded out between
  // 1.3 and 2 radii, each channel clamped to 0..1 before the fade. Leaves the
  // context's point where the last Fog put it (first (1e50, 1e50, 1e50)) and
  // its direction at the last one.
  static int Background(Atmosphere &atmosphere, FunContext *ctx, const Vec3d *dirs, int n, Color *out);
};
