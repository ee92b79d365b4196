#pragma once
// The planet preview's colours per vertex, worked out on the CPU so that the
// atmosphere can haze them: OpenGL's own lighting of the leaf (the lights,
// light model and colour material as they are when the frame is drawn),
// then the atmosphere's fog of the air (AirFog: the cloud layers are drawn
// as shells of their own, CloudShell) along the ray from the eye to the
// vertex, as a factor and an addition per channel (the fog is affine in the
// colour it is given, so its fog of black and of white tell both). The leaf is drawn with
// lighting off: texture (or white) times the factored colour, plus the
// addition as the secondary colour. The fog is evaluated on every 4th
// vertex and interpolated between; a leaf's colours are worked out again
// when the lights change, the eye has moved enough to change its haze by
// kChange (as the frame has time, by kLag times that at the latest), or the
// lit edge of a neighbour drawing a shared edge with fewer vertices changes
// (the edge then takes that neighbour's colours, so levels and strides meet
// without a step in shade).
#include <cstdint>
#include <vector>

#include "PatchBuffers.h"
#include "Vectors.h"

class Atmosphere;
struct FunContext;
class PreviewPatch;
struct PatchVertex;

class VertexShading {
 public:
  // A leaf's haze is worked out again once the eye has moved so far that
  // it may have changed by kChange: the haze changes by about its strength
  // (what the fog takes away or adds) times the move over the distance.
  static constexpr double kChange = 0.004;
  // The fog is evaluated on every kFogStep-th vertex of the grid.
  static constexpr int kFogStep = 4;

  // Reads OpenGL's lighting state (a context must be current) for a frame
  // seen from eye along dir with up. atmosphere null: no haze.
  void Begin(const Vec3d &eye, const Vec3d &dir, const Vec3d &up, Atmosphere *atmosphere, const FunContext *ctx);
  // While the eye moves, a leaf's haze may lag until it could be off by
  // this many times kChange: the leaves whose haze alone has aged are worked
  // out again the stalest first, as many as the frame has time for.
  static constexpr double kLag = 2.0;

  // How stale p's colours, drawn textured or not, at that distance, with
  // those sources for its boundary vertices (null for none: the leaves
  // beside it that draw the edge more coarsely), are: HUGE_VAL when they
  // must be worked out again (new, other lights, mode or edges), else how
  // many times kChange its haze may have changed by since (over 1: aged).
  double Age(const PreviewPatch &p, bool textured, double distance, const PreviewPatch *const sources[]) const;
  // p's colours for all its vertices; a boundary vertex with a source takes
  // the colour the source draws there. Marks p as worked out.
  void Shade(PreviewPatch &p, bool textured, const PreviewPatch *const sources[], PatchBuffers::Attribute *out);
  bool Hazed() const { return atmosphere_ != nullptr; }
  Atmosphere *Hazing() const { return atmosphere_; }
  const FunContext *Context() const { return ctx_; }
  const Vec3d &Eye() const { return eye_; }
  // The lighting's fingerprint of this frame.
  uint64_t Key() const { return key_; }
  // How many times kChange a haze of that strength, worked out from
  // shadedEye, may have changed by now at that distance.
  double HazeAge(const Vec3d &shadedEye, double haze, double distance) const;
  // The air's haze between eye and point as a factor and an addition per
  // channel (the atmosphere's AirFog, affine in the colour: black and white
  // tell both); answers its strength, the most it takes away or adds.
  static double Haze(Atmosphere &atmosphere, const FunContext &base, const Vec3d &eye, const Vec3d &point,
                     float factor[3], float added[3]);

 private:
  struct GLLight {
    Vec3d position;  // world direction toward it (directional) or world position
    bool directional = true;
    float ambient[3], diffuse[3];
  };
  std::vector<GLLight> lights_;
  // A vertex of a patch about centre, lit (0..1 a channel).
  void Light(const PatchVertex &v, const Vec3d &centre, bool textured, float out[3]) const;
  // The lit colour n draws at a world point on one of its edges.
  void EdgeFrom(const PreviewPatch &n, const Vec3d &point, bool textured, float out[3]) const;
  float modelAmbient_[3] = {0.2f, 0.2f, 0.2f};
  uint64_t key_ = 0;  // the lighting's fingerprint
  Vec3d eye_;
  Atmosphere *atmosphere_ = nullptr;
  const FunContext *ctx_ = nullptr;
};
