#pragma once
// The engine's process-wide core object: the default evaluation context, the
// scratch stack, the registry, the user-message queue and the planet queries.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "Electrician.h"
#include "FunContext.h"
#include "MemStack.h"
#include "Vectors.h"

class Camera;
class ImageFileHandler;

class CoreCallback {
 public:
  virtual ~CoreCallback() = default;
  virtual void Message(const std::string &text) = 0;
};

class Core {
 public:
  Core();
  ~Core();

  FunContext defaultContext;
  MemStack memStack;
  // Sample spacing some fractals use instead of the context's (always positive).
  double fixedSampleSpacing = 0.001;

  unsigned char loading = 0;  // set by callers around a planet load
  // The current camera (may be null); Initialize makes a default one that the core owns.
  Camera *camera = nullptr;
  int modified = 0;

  // Loads the plug-ins (from the plug-in directory) and registers the built-ins.
  int Initialize(CoreCallback *callback);
  Electrician &GetElectrician() { return electrician_; }
  Plugged *Create(uint32_t id) { return electrician_.Create(id); }
  // The image-file handler for an extension (any case), set to write it; null
  // when no handler serves it. The core keeps the handler: do not delete it.
  ImageFileHandler *GetImageHandler(const std::string &extension);

  // The plug-in directory: VASK_PLUGIN_DIR when set, else plugins/ beside the
  // program, else the build's plug-in directory.
  static std::string PluginDirectory();
  static std::string GetApplicationPath();

  void SetStableState(int s) { stable_ = s; }
  int GetStableState() const { return stable_; }
  void SetFrozen(int f) { frozen_ = f; }
  int IsFrozen() const { return frozen_; }

  void AddErrorMessage(const std::string &caption, const std::string &message);
  // Takes the oldest queued message; false when none is queued.
  bool GetQueuedMessage(std::string &caption, std::string &message);
  int QueuedMessageCount() const { return static_cast<int>(messages_.size()); }

  // Planet queries, answered from a sphere with a sea until a planet is loaded.
  double PlanetHeight(const Vec3d &point, double spacing);
  double PlanetRadius() const { return planetRadius_; }
  double SeaLevel() const { return seaLevel_; }
  int HasSea() const { return hasSea_; }
  void SetSimplePlanet(double radius, double seaLevel, int hasSea = 1) {
    planetRadius_ = radius;
    seaLevel_ = seaLevel;
    hasSea_ = hasSea;
  }
  // Height of the simple planet's terrain above its radius.
  void SetSimpleTerrainHeight(double h) { terrainHeight_ = h; }
  // Terrain whose height (from the centre, as PlanetHeight answers) varies
  // with the position; an empty function goes back to the simple terrain.
  void SetPlanetHeightFunction(std::function<double(const Vec3d &, double)> h) { heightFunction_ = std::move(h); }

 private:
  Electrician electrician_;
  int stable_ = 1;
  int frozen_ = 0;
  std::deque<std::pair<std::string, std::string>> messages_;
  double planetRadius_ = 6378.0;
  double seaLevel_ = 0.0;
  int hasSea_ = 1;
  double terrainHeight_ = 0.0;
  std::function<double(const Vec3d &, double)> heightFunction_;
  std::vector<std::unique_ptr<ImageFileHandler>> imageHandlers_;  // freed before the registry
  std::unique_ptr<Camera> ownedCamera_;  // freed before the registry
};

extern Core *globalCore;

// Creates globalCore when there is none.
void VaskInitialize();
// Deletes the core and clears the pointer.
void VaskUninitialize(Core *&core);
