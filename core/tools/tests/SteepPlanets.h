#pragma once
// Planets made steeper than users make them, and poses over them where a
// march is likely to pass terrain, for the march's reference test and its
// bench: the default planet, the default with its heights x4, ridged
// multifractal ranges, 250 m terraces from a modulo, needles of
// high-frequency gradient octaves and a heightfield read from an elevation
// file (core/tests/planets). The program defines TEST_PLANETS_DIR (that
// folder), DEFAULT_PLANET_SOURCE (the default planet's description) and
// DEFAULT_PLANET (the default planet as built).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Camera.h"
#include "Core.h"
#include "DemWriter.h"
#include "PlanetDescription.h"

class SteepPlanets {
 public:
  struct Planet {
    const char *name;
    std::string text;  // the description; empty: the default planet as built
  };
  struct Pose {
    const char *name;
    Vec3d eye, look, up;
  };

  // The planets; the elevation file is written into dir.
  static std::vector<Planet> All(const std::string &dir) {
    const std::string planets = TEST_PLANETS_DIR;
    // The default's terrain through one more node, four times as high, put
    // where the terrain's graph is described.
    std::string times4 = ReadFile(DEFAULT_PLANET_SOURCE);
    const std::string drive = "drive planet \"Terrain Height\" terrain";
    const size_t at = times4.find(drive);
    if (at != std::string::npos)
      times4.replace(at, drive.size(),
                     "object times4 0x10005 \"Multiply\"\n"
                     "drive planet \"Terrain Height\" times4\n"
                     "drive times4 \"Mult 1\" terrain\n"
                     "set times4 \"Mult 2\" 4");
    return {
        {"default", ""},
        {"default x4", times4},
        {"ridged", ReadFile(planets + "/steep-ridged.vkd")},
        {"terraces", ReadFile(planets + "/steep-terraces.vkd")},
        {"needles", ReadFile(planets + "/steep-needles.vkd")},
        {"elevation file", ReadFile(planets + "/steep-dem.vkd") + "set dem \"File Name\" \"" + WriteDem(dir) + "\"\n"}};
  }

  // Loads the planet into core, in dir (the elevation loader leaves a copy
  // of its grid in the working folder); false, with the problem, when it
  // does not build or load.
  static bool Load(Core &core, const Planet &p, const std::string &dir, std::string &problem) {
    std::string bytes;
    if (p.text.empty()) {
      bytes = ReadFile(DEFAULT_PLANET);
    } else if (!PlanetDescription::Build(p.text, p.name, core, bytes, problem)) {
      return false;
    }
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::istringstream in(bytes);
    VaskInputStream stream(in);
    const bool loaded = core.LoadTheFile(stream) && core.camera;
    std::filesystem::current_path(here);
    if (!loaded) problem = std::string("the planet did not load: ") + p.name;
    return loaded;
  }

  // Four poses about the highest of 4000 points within 40 km of the point
  // under the planet's camera, whose ground is `highest` from the centre.
  static std::vector<Pose> Poses(Core &core, double &highest) {
    const double R = core.PlanetRadius();
    auto ground = [&core](const Vec3d &u) { return core.PlanetHeight(u * core.PlanetRadius(), 1.0); };
    const Vec3d c = core.camera->GetPosition(&core.defaultContext).Normalized();
    Vec3d e1 = std::fabs(c.z) < 0.9 ? Vec3d(0, 0, 1) : Vec3d(1, 0, 0);
    e1 = (e1 - c * e1.Dot(c)).Normalized();
    const Vec3d e2 = c.Cross(e1);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-1, 1);
    Vec3d peak = c;
    double best = -HUGE_VAL;
    for (int k = 0; k < 4000; ++k) {
      const Vec3d p = (c * R + e1 * (40000 * u(rng)) + e2 * (40000 * u(rng))).Normalized();
      const double g = ground(p);
      if (g > best) best = g;
      if (g == best) peak = p;
    }
    highest = best;
    // Along the ground from the peak towards e1: d metres away, h above it.
    auto away = [&](double d) { return (peak * R + e1 * d).Normalized(); };
    auto look = [&](const Vec3d &from, const Vec3d &to) { return (to - from).Normalized(); };
    const Vec3d top = peak * best;
    const Vec3d low = away(8000) * (ground(away(8000)) + 3.0);
    const Vec3d skim = away(15000) * (best + 30.0);
    const Vec3d over = away(5000) * (ground(away(5000)) + 2000.0);
    const Vec3d high = away(150000) * (R + 30000.0);
    auto level = [&](const Vec3d &from, const Vec3d &to) {
      const Vec3d up = from.Normalized(), d = look(from, to);
      return (d - up * d.Dot(up)).Normalized();
    };
    auto down = [&](const Vec3d &from, const Vec3d &to, double degrees) {
      const Vec3d up = from.Normalized(), h = level(from, to);
      const double a = degrees * M_PI / 180;
      return (h * std::cos(a) - up * std::sin(a)).Normalized();
    };
    return {{"low towards the peak", low, look(low, top), low.Normalized()},
            {"skimming its top", skim, level(skim, top), skim.Normalized()},
            {"2 km over the ground", over, down(over, top, 20), over.Normalized()},
            {"30 km up", high, look(high, top), high.Normalized()}};
  }

  // The planet's camera at the pose, for images of width x height.
  static void Apply(Core &core, const Pose &p, int width, int height) {
    FunContext *ctx = &core.defaultContext;
    Camera *cam = core.camera;
    const Vec3d right = p.look.Cross(p.up).Normalized();
    cam->SetPosition(p.eye, ctx);
    cam->SetOrientation(p.look, right.Cross(p.look), ctx);
    cam->imageWidth = width;
    cam->imageHeight = height;
    cam->SetAspect(double(width) / height, ctx);
    cam->Invalidate();
  }

 private:
  static std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // A grid of steep peaks: cones of up to 2.5 km on a 1.2 km plateau, a
  // texel every 40 km / 128, some one texel wide.
  static std::string WriteDem(const std::string &dir) {
    constexpr int kSize = 128;
    std::vector<int> h(kSize * kSize, 1200);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> at(0, kSize - 1), radius(0, 6), top(500, 2500);
    for (int k = 0; k < 60; ++k) {
      const int cx = at(rng), cy = at(rng), r = radius(rng), peak = top(rng);
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          const double d = std::hypot(x - cx, y - cy) / (r + 1);
          if (d < 1) h[y * kSize + x] = std::max(h[y * kSize + x], 1200 + static_cast<int>(peak * (1 - d)));
        }
    }
    dem_writer::Dem dem;
    for (int y = 0; y < kSize; ++y) {
      dem_writer::Profile p;
      p.y = y;
      p.samples.assign(h.begin() + y * kSize, h.begin() + (y + 1) * kSize);
      dem.profiles.push_back(p);
    }
    const std::string path = dir + "/peaks.dem";
    std::ofstream(path) << dem.Text();
    return path;
  }
};
