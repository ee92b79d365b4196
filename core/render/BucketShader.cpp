/*
 * Renders one bucket at a time into bytes. Begin must come first; Render then casts subPixel x
 * subPixel rays per pixel, sorts them into terrain, sea, satellite and sky, colours terrain and
 * sea in blocks, and averages what ShadeSample makes of each ray. The scratch arrays share the
 * index row * nx + column, and kind_ tells which of them hold a value for a ray, since they are
 * not cleared between buckets.
 */
#include "BucketShader.h"

#include <algorithm>
#include <cmath>

#include "Atmosphere.h"
#include "Camera.h"
#include "Core.h"
#include "Light.h"
#include "Planet.h"
#include "PlanetFrame.h"
#include "Satellite.h"

namespace {
// The SplitMix64 step: unsigned overflow wraps by definition, and neighbouring keys come out
// unrelated.
uint64_t Mix(uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 53 bits, which a double holds exactly, times 2^-53: the result runs from 0 up to but not
// including 1.
double Unit(uint64_t z) { return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0); }

bool Finite(const Color &c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b); }

// A NaN fails both tests and comes back unchanged, so the averaging relies on ShadeSample giving
// out finite colours.
double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

unsigned char ToByte(double v) { return static_cast<unsigned char>(std::floor(Clamp01(v) * 255.0 + 0.5)); }
}  // namespace

Vec2d BucketShader::SampleOffset(int x, int y, int a, int b, int n) {
  if (n <= 1) return Vec2d(0.5, 0.5);
  // The casts through uint32_t keep a negative coordinate from spreading its sign over the other
  // half of the key.
  const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) ^ static_cast<uint32_t>(y);
  const uint64_t h = Mix(key ^ Mix(static_cast<uint64_t>(b * n + a) + 0x51ED270B27ull));
  const double u = Unit(h), v = Unit(Mix(h));
  // One jittered sample per cell of the n x n pixel: with n = 2, a = 1 and u = 0.5 the offset is
  // 0.75. It depends on nothing of the bucket or the worker, so neither changes the picture.
  return Vec2d((a + u) / n, (b + v) / n);
}

void BucketShader::Begin(const RenderSetup &setup, Core *core, const FunContext &context) {
  setup_ = setup;
  core_ = core;
  base_ = context;
  base_.camera = setup.camera;
  march_.core = core;
  march_.shell = setup.shell;
  march_.footprint = setup.footprint;
  march_.diceScale = setup.diceScale;
  march_.threshold = setup.threshold;
  // Copied after the camera is set, so that the march's contexts carry it too.
  march_.base = base_;
  // Render only adds to these, so they cover all buckets since Begin.
  stats = RenderStatistics();
}

Color BucketShader::Lit(const Color &c, const Vec3d &normal, FunContext &ctx, bool highlight) {
  Color light(kAmbient, kAmbient, kAmbient);
  Color specular(0, 0, 0);
  if (ctx.lights) {
    for (auto *node = ctx.lights->head; node; node = node->next) {
      Light *l = node->item;
      if (!l) continue;
      Vec3d v(0, 0, 0);
      const Color in = l->Illumination(&ctx, v, 0);
      // v is the direction the light travels, hence the minus; a surface turned away from the
      // light gets 0.
      const double d = std::max(0.0, -normal.Dot(v));
      light.r += in.r * d;
      light.g += in.g * d;
      light.b += in.b * d;
      if (highlight && d > 0.0) {
        Vec3d half;
        // The half vector between the directions to the light and to the eye. It does not exist
        // when the two are opposite, and the highlight is then left out.
        if (UnitVector(-v - ctx.dir, half)) {
          // The power makes the highlight narrow: a cosine of 0.99 still gives about 0.53, one of
          // 0.9 about 0.001.
          const double s = std::pow(std::max(0.0, normal.Dot(half)), kSeaShininess);
          specular.r += in.r * s;
          specular.g += in.g * s;
          specular.b += in.b * s;
        }
      }
    }
  }
  // The highlight is added without the surface colour and can take the sum above 1; Render clamps
  // it later.
  return Color(c.r * light.r + specular.r, c.g * light.g + specular.g, c.b * light.b + specular.b);
}

void BucketShader::Render(const Bucket &b, unsigned char *rgb, float *distance) {
  const int n = setup_.subPixel;
  const int w = b.x1 - b.x0, hgt = b.y1 - b.y0;
  const int nx = w * n, ny = hgt * n;
  const size_t count = static_cast<size_t>(nx) * static_cast<size_t>(ny);
  // The arrays grow but do not shrink, so after a larger bucket their tails hold old values: loops
  // must run to count, not to size().
  if (dir_.size() < count) {
    for (auto *v : {&dir_, &points_, &pointsE_, &pointsN_, &normal_}) v->resize(count);
    for (auto *v : {&limit_, &t_, &h_, &hE_, &hN_, &spacing_}) v->resize(count);
    kind_.resize(count);
    active_.resize(count);
    satellite_.resize(count);
    ctx_.resize(count);
    colour_.resize(count);
  }
  const Vec3d eye = setup_.eye;
  const double W = setup_.fullWidth, H = setup_.fullHeight;
  for (int j = 0; j < ny; ++j) {
    const int py = b.y0 + j / n;
    for (int i = 0; i < nx; ++i) {
      const int px = b.x0 + i / n;
      // Dividing by n gives the pixel, the remainder the sample within it: with n = 3, column 7 is
      // sample 1 of pixel 2.
      const Vec2d o = SampleOffset(px, py, i % n, j % n, n);
      const Ray r = setup_.camera->GetRay((px + o.x) / W, 1.0 - (py + o.y) / H);
      const size_t k = static_cast<size_t>(j) * nx + i;
      dir_[k] = r.dir;
      limit_[k] = HUGE_VAL;
      kind_[k] = kSky;
    }
  }
  stats.primaryRays += count;

  Scene *scene = core_->CurrentScene();
  if (setup_.planet) {
    // The sea first: the terrain need not be marched beyond it.
    if (setup_.hasSea) {
      for (size_t k = 0; k < count; ++k) {
        double t0, t1;
        // An eye inside the sea's sphere has t0 below 0 and gets a limit of 0; a sphere wholly
        // behind the eye sets none.
        if (SphereCrossings(eye, dir_[k], setup_.seaRadius, t0, t1) && t1 >= 0.0) limit_[k] = std::max(t0, 0.0);
      }
    }
    // Cleared per bucket because the totals are added to stats below; otherwise earlier buckets
    // would be counted again.
    march_.evaluations = march_.boundQueries = march_.stepLimited = 0;
    if (setup_.tiles)
      march_.MarchTiled(nx, ny, eye, dir_.data(), limit_.data(), t_.data(), h_.data());
    else
      march_.March(nx, ny, eye, dir_.data(), limit_.data(), t_.data(), h_.data());
    int terrain = 0;
    for (size_t k = 0; k < count; ++k) {
      // The march leaves -1 for a miss. A finite limit can then only come from the sea loop above,
      // so the ray ends on the sea.
      if (t_[k] >= 0.0) {
        kind_[k] = kTerrain;
        ++terrain;
      } else if (limit_[k] != HUGE_VAL) {
        kind_[k] = kSea;
        t_[k] = limit_[k];
      }
    }
    if (terrain) {
      // Two more samples one footprint east and north of each hit.
      for (size_t k = 0; k < count; ++k) {
        active_[k] = kind_[k] == kTerrain;
        if (!active_[k]) {
          pointsE_[k] = pointsN_[k] = eye;
          spacing_[k] = 0.0;
          continue;
        }
        const Vec3d p = eye + dir_[k] * t_[k];
        points_[k] = p;
        const PlanetFrame f = PlanetFrame::At(p);
        double step = setup_.footprint * t_[k];
        // A hit at distance 0 would give a step of 0, and the slopes are divided by the step.
        if (!(step > 0.0)) step = 1e-6 * std::max(1.0, setup_.radius);
        pointsE_[k] = p + f.east * step;
        pointsN_[k] = p + f.north * step;
        // The spacing the march used at the hit, so the three heights carry the same detail and
        // their differences are slopes.
        spacing_[k] = march_.Spacing(t_[k]);
      }
      march_.Heights(nx, ny, pointsE_.data(), spacing_.data(), active_.data(), hE_.data());
      march_.Heights(nx, ny, pointsN_.data(), spacing_.data(), active_.data(), hN_.data());
      for (size_t k = 0; k < count; ++k) {
        if (!active_[k]) continue;
        // The terrain as heights over the sphere: up less the slopes, so a
        // flat planet's normal is its radial direction.
        const Vec3d p = points_[k];
        const PlanetFrame f = PlanetFrame::At(p);
        // Measured between the stored points, so it includes their rounding and the fallback step.
        const double step = (pointsE_[k] - p).Length();
        const double se = (hE_[k] - h_[k]) / step, sn = (hN_[k] - h_[k]) / step;
        Vec3d nrm;
        // Ground rising one metre per metre eastwards has se = 1 and sn = 0, which tilts the
        // normal 45 degrees to the west.
        if (!UnitVector(f.up - f.east * se - f.north * sn, nrm)) nrm = f.up;
        normal_[k] = FacingEye(nrm, dir_[k]);
      }
      // The surface colour of every hit in one block.
      for (size_t k = 0; k < count; ++k) {
        FunContext &c = ctx_[k];
        c = base_;
        c.active = active_[k];
        c.dir = dir_[k];
        c.shadows = setup_.shadowSwitch;
        if (active_[k]) {
          // On the terrain under the hit: the march stops within a spacing
          // along the ray, which from far away is kilometres of height, and
          // the colour graphs read the altitude of the point.
          Vec3d up;
          c.point = UnitVector(points_[k], up) ? up * h_[k] : points_[k];
          c.normal = normal_[k];
          c.dP = spacing_[k];
        }
        c.StartSample();
      }
      Planet *planet = scene->planet;
      if (planet)
        planet->params[Planet::kSurfaceColor]->SIMDGetColor(colour_.data(), ctx_.data(), nx, ny);
      else
        std::fill(colour_.begin(), colour_.begin() + static_cast<long>(count), Color(0.5, 0.5, 0.5));
    }
    // Read after both Heights calls, so that the samples for the normals are counted.
    stats.terrainEvaluations += march_.evaluations;
    stats.terrainBounds += march_.boundQueries;
    stats.stepLimited += march_.stepLimited;
    // Has to follow the terrain's colours: it needs the final kind_ and t_, and it overwrites
    // ctx_.
    SeaColours(nx, ny);
  }
  if (distance) {
    for (int j = 0; j < hgt; ++j)
      for (int i = 0; i < w; ++i) {
        // The first sample of the pixel: with w = 4 and n = 2, so nx = 8, column 1 of row 2 is at
        // 2 * 2 * 8 + 1 * 2 = 34.
        const size_t k = static_cast<size_t>(j) * n * nx + static_cast<size_t>(i) * n;
        distance[static_cast<size_t>(j) * w + i] = kind_[k] == kTerrain ? static_cast<float>(t_[k]) : HUGE_VALF;
      }
  }

  // What the rays that miss the planet meet of the satellites.
  for (size_t k = 0; k < count; ++k) {
    satellite_[k] = -1;
    if (kind_[k] != kSky) continue;
    int index = 0;
    double best = HUGE_VAL;
    for (auto *node = scene->satellites.head; node; node = node->next, ++index) {
      Satellite *s = node->item;
      // The index advances past an empty node too, so satellite_ remains a position in the list,
      // as Get is given it in ShadeSample.
      if (!s) continue;
      double t0, t1;
      // SphereCrossings takes a sphere around the origin, so the eye is moved instead of the
      // satellite.
      if (SphereCrossings(eye - s->Centre(), dir_[k], s->Radius(), t0, t1) && t1 >= 0.0) {
        const double t = std::max(t0, 0.0);
        if (t < best) {
          best = t;
          satellite_[k] = index;
        }
      }
    }
    if (satellite_[k] >= 0) {
      kind_[k] = kSatellite;
      t_[k] = best;
    }
  }

  // Sized exactly, unlike the other arrays, because the averaging below runs to sum_.size().
  sum_.assign(static_cast<size_t>(w) * hgt, Color(0, 0, 0));
  for (size_t k = 0; k < count; ++k) {
    Color c;
    ShadeSample(static_cast<int>(k), c);
    const int i = static_cast<int>(k % nx), j = static_cast<int>(k / nx);
    Color &s = sum_[static_cast<size_t>(j / n) * w + i / n];
    // Clamped before averaging, so one glaring sample cannot whiten an edge: 9, 0, 0 and 0 average
    // to 0.25 and byte 64, not to 2.25 and byte 255.
    s.r += Clamp01(c.r);
    s.g += Clamp01(c.g);
    s.b += Clamp01(c.b);
  }
  const double inv = 1.0 / (n * n);
  for (size_t p = 0; p < sum_.size(); ++p) {
    rgb[3 * p + 0] = ToByte(sum_[p].r * inv);
    rgb[3 * p + 1] = ToByte(sum_[p].g * inv);
    rgb[3 * p + 2] = ToByte(sum_[p].b * inv);
  }
}

Vec3d BucketShader::FacingEye(const Vec3d &normal, const Vec3d &dir) {
  const double away = normal.Dot(dir);
  if (!(away > 0.0)) return normal;
  // Seen edge-on: the ray grazes a slope the samples show tilted from it.
  // Turned round, the terrain's normal would point into the ground and
  // leave the sample unlit and coloured as a cliff.
  Vec3d edge;
  // Normal (0.6, 0, 0.8) seen along (1, 0, 0) has away = 0.6; taking that part off leaves (0, 0,
  // 0.8), scaled to (0, 0, 1). This needs dir to be a unit vector.
  if (UnitVector(normal - dir * away, edge)) return edge;
  return -dir;
}

Vec3d BucketShader::SeaNormal(const Vec3d &p, const Vec3d &dir) {
  Vec3d nrm;
  if (!UnitVector(p, nrm)) nrm = Vec3d(0, 0, 1);
  // Seen from below, the surface is lit on its underside; unlike the terrain's normal, this one
  // may be turned round.
  if (nrm.Dot(dir) > 0.0) nrm = -nrm;
  return nrm;
}

void BucketShader::SeaColours(int nx, int ny) {
  const size_t count = static_cast<size_t>(nx) * static_cast<size_t>(ny);
  const auto end = kind_.begin() + static_cast<long>(count);
  // Searched only up to count, as kind_ may end in values of a larger bucket.
  if (std::find(kind_.begin(), end, kSea) == end) return;
  Planet *planet = core_->CurrentScene()->planet;
  if (seaColour_.size() < count) seaColour_.resize(count);
  if (!planet) {
    std::fill(seaColour_.begin(), seaColour_.begin() + static_cast<long>(count), Color(0, 0, 0));
    return;
  }
  // One block for the bucket's sea: a sea colour that reads the terrain
  // ("Ocean Depth") evaluates it per sample, and one sample at a time each
  // node of the graph would be dispatched anew.
  for (size_t k = 0; k < count; ++k) {
    FunContext &c = ctx_[k];
    // Every context is set anew, inactive ones included, since the whole block is passed on and
    // the terrain may have used it before.
    c = base_;
    c.active = kind_[k] == kSea;
    c.dir = dir_[k];
    c.shadows = setup_.shadowSwitch;
    if (c.active) {
      c.point = setup_.eye + dir_[k] * t_[k];
      c.normal = SeaNormal(c.point, dir_[k]);
      c.dP = march_.Spacing(t_[k]);
      // The spacing of the sample's own distance, as one sample alone has.
      c.ownSpacing = 1;
    }
    c.StartSample();
  }
  planet->params[Planet::kSeaColor]->SIMDGetColor(seaColour_.data(), ctx_.data(), nx, ny);
}

void BucketShader::ShadeSample(int i, Color &out) {
  Scene *scene = core_->CurrentScene();
  const size_t k = static_cast<size_t>(i);
  // Built afresh and not taken from ctx_, which SeaColours may have overwritten for terrain rays
  // as well.
  FunContext ctx = base_;
  ctx.dir = dir_[k];
  ctx.shadows = setup_.shadowSwitch;
  ctx.StartSample();
  const Vec3d eye = setup_.eye;
  Color c(0, 0, 0);
  switch (kind_[k]) {
    case kTerrain: {
      ++stats.hits;
      ctx.point = points_[k];
      ctx.normal = normal_[k];
      ctx.dP = spacing_[k];
      const Color surface = colour_[k];
      // A surface colour that is not finite leaves the sample black, but the atmosphere is still
      // applied to it.
      if (Finite(surface)) c = Lit(surface, normal_[k], ctx, false);
      break;
    }
    case kSea: {
      ++stats.hits;
      const Vec3d p = eye + dir_[k] * t_[k];
      const Vec3d nrm = SeaNormal(p, dir_[k]);
      ctx.point = p;
      ctx.normal = nrm;
      ctx.dP = march_.Spacing(t_[k]);
      const Color sea = seaColour_[k];
      if (Finite(sea)) c = Lit(sea, nrm, ctx, true);
      break;
    }
    case kSatellite: {
      ++stats.misses;
      Satellite *s = scene->satellites.Get(satellite_[k]);
      const Vec3d p = eye + dir_[k] * t_[k];
      Vec3d nrm;
      if (!UnitVector(p - s->Centre(), nrm)) nrm = -dir_[k];
      ctx.point = p;
      ctx.normal = nrm;
      ctx.dP = setup_.footprint * t_[k];
      ctx.shadows = 0;  // the planet's shadows are not cast out there
      const Color body = s->GetColor(&ctx);
      if (Finite(body)) c = Lit(body, nrm, ctx, false);
      // Put back before the atmosphere, which is given the same context.
      ctx.shadows = setup_.shadowSwitch;
      break;
    }
    case kSky: {
      ++stats.misses;
      // Marks the context as a miss; ShadowFraction, for one, answers 0 for such a point.
      ctx.point = Vec3d(FunContext::kMiss, FunContext::kMiss, FunContext::kMiss);
      if (scene->backdrop) {
        // A copy, so that nothing the backdrop does to its context reaches the atmosphere.
        FunContext sky = ctx;
        c = scene->backdrop->Shade(&sky);
        if (!Finite(c)) c = Color(0, 0, 0);
      }
      break;
    }
  }
  if (scene->atmosphere) {
    ColorA a = CtoCA(c);
    scene->atmosphere->Fog(&ctx, a);
    c = CAtoC(a);
  }
  out = Finite(c) ? c : Color(0, 0, 0);
}
