#pragma once
// The engine's process-wide core object: the default evaluation context, the
// scratch stack, the registry, the user-message queue and the planet queries.
// It is also the program's scene (Scene.h); the queries read the calling
// thread's current scene.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>
#include "DrawingContext.h"
#include "Electrician.h"
#include "FunContext.h"
#include "GLNameQueue.h"
#include "MemStack.h"
#include "PlanetSpaceFrame.h"
#include "RayEngine.h"
#include "Scene.h"
#include "ValueBound.h"
#include "Vectors.h"

class ImageFileHandler;
class MachineInfo;
class TextureEngine;

class CoreCallback {
 public:
  virtual ~CoreCallback() = default;
  virtual void Message(const std::string &text) = 0;
};

class Core;
extern Core *globalCore;

class Core : public Scene {
 public:
  // A bare scene: the planet with its defaults, the sun, the moon and a
  // camera 10000 above (R, 0, 0) looking north with +x up.
  Core();
  ~Core() override;

  // The calling thread's own scratch stack.
  ThreadMemStack memStack;
  // The render workers; closed by the destructor.
  RayEngine rayEngine{this};
  // Sample spacing some fractals use instead of the context's (always positive).
  double fixedSampleSpacing = 0.001;

  unsigned char loading = 0;  // set by callers around a planet load
  int modified = 0;

  // The planet data (core/README.md, "The planet file"). LoadTheFile reads
  // it into a new scene and swaps that in only when it is sound: 1 when
  // loaded, 0 (the current planet kept, a message queued under "Planet
  // File") when refused. The stream is left after the planet data whenever
  // its frame could be read. loading is set for the whole load and then
  // given back its value.
  int LoadTheFile(VaskInputStream &in);
  // 0 when the stream fails.
  int SaveTheFile(VaskOutputStream &out);
  // A deep copy of the current scene that shares no object with it, for a
  // worker to install with SceneScope; null when it cannot be made. The
  // caller owns it.
  Scene *CopyScene();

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

  // Any thread may queue; messages keep their order of arrival.
  void AddErrorMessage(const std::string &caption, const std::string &message);
  // Takes the oldest queued message; false when none is queued.
  bool GetQueuedMessage(std::string &caption, std::string &message);
  int QueuedMessageCount() const;
  // Drops the messages queued after the first count.
  void DiscardMessagesFrom(int count);
  // Takes the messages queued after the first count, oldest first (caption,
  // message); the first count stay queued.
  std::vector<std::pair<std::string, std::string>> TakeMessagesFrom(int count);

  // Installs a scene for the calling thread only, until it goes out of
  // scope (the scene it replaced comes back); other threads keep theirs.
  class SceneScope {
   public:
    explicit SceneScope(Scene *scene, Core *core = globalCore);
    ~SceneScope();
    SceneScope(const SceneScope &) = delete;
    SceneScope &operator=(const SceneScope &) = delete;

   private:
    const Core *prevCore_;
    Scene *prevScene_;
  };
  // The calling thread's scene for this core, else the core's own.
  Scene *CurrentScene() const;
  TList<CloudLayer *> *CloudLayerList() { return &CurrentScene()->cloudLayers; }
  TList<ParamObj *> *SceneObjectList() { return &CurrentScene()->sceneObjects; }
  // The planet; null without one.
  PreviewObject *GetMainPreviewObject();
  // The planet, then every helper object the planet's graphs reach.
  void RefreshPreviewList();

  // Planet queries on the current scene. PlanetHeight is the distance of the
  // surface from the centre under point: the radius plus "Terrain Height"
  // read at the radius along point with the spacing as the context's dP (0
  // for a spacing that is not a positive number). The radius answers a
  // terrain graph asked at the centre or at a point not finite, a terrain
  // that is not finite and a PlanetHeight asked while this thread's
  // PlanetHeight is evaluating the terrain.
  double PlanetHeight(const Vec3d &point, double spacing);
  // PlanetHeight for the active samples of an nx x ny block in one block
  // evaluation of the terrain graph: each context holds the point and the
  // spacing asked (and is turned into the sample PlanetHeight would give);
  // out[i] is the distance from the centre. A test height function is not
  // the planet's graph and is not used here.
  void PlanetHeights(FunContext *ctx, int nx, int ny, double *out);
  // What "Terrain Height" (PlanetHeight less the radius) can be over the
  // ball of `radius` metres of the sample space around the sample
  // PlanetHeight(point, spacing) takes, at spacings from spacingLo to
  // spacingHi (ValueBound.h), in a sample that starts from base as the
  // samples PlanetHeights is given do: the graph's bound, the stored height,
  // nothing known for a test height function, 0 asked from inside the
  // terrain.
  void TerrainBound(const FunContext &base, const Vec3d &point, double radius, double spacing, double spacingLo,
                    double spacingHi, ValueBound &out);
  double PlanetRadius() const;
  double SeaLevel() const;  // above the radius
  int HasSea() const;
  // Converts to the unit up at point (Vec3d) or the local frame (Matrix).
  PlanetSpaceFrame PlanetSpace(const Vec3d &point) const { return PlanetSpaceFrame{PlanetFrame::At(point)}; }
  // Test settings of the current planet (made when the scene has none).
  // A radius that is not finite and above 0 is not taken (a message is queued).
  void SetSimplePlanet(double radius, double seaLevel, int hasSea = 1);
  // The planet's "Terrain Height" value (above the radius).
  void SetSimpleTerrainHeight(double h);
  // Terrain whose height (from the centre, as PlanetHeight answers) varies
  // with the position: it answers PlanetHeight as it is asked, unchecked
  // (only a question from inside it gets the radius); an empty function goes
  // back to the terrain graph.
  void SetPlanetHeightFunction(std::function<double(const Vec3d &, double)> h);

  // What the view hands every preview object's draw: the current camera and
  // the default context (RefreshPreviewList follows the core's own scene);
  // the view clears highlight before each draw.
  DrawingContext drawingContext;
  // OpenGL names given up where no context may be current; every preview
  // draw frees them first.
  GLNameQueue glNames;

  // Machine information. InitMachineInfo needs a current context.
  void InitMachineInfo();
  // One fact a line: processor, cores, memory, then OpenGL once known.
  std::string GetMachineInfo();
  // The leading major.minor of GL_VERSION; 0 before InitMachineInfo or when
  // it cannot be read.
  double GetOpenGLVersion() const;

  // The planet preview's patch textures: built only while updates are on
  // (the default); the time panel switches them off while a dial is held.
  void EnableTextureUpdate(int on);
  int TextureUpdateEnabled();
  // Made by InitVUITextureEngine, or by the first preview that needs it.
  TextureEngine *GetTextureEngine();

  // Eye height: 5 x the camera's height above the terrain, at least 1.0.
  void UpdateEyeHeight();

  // Time of day and of year, fractions; UpdateForLightSourceChanges moves the
  // sun and the satellites to them with the planet's tilt.
  void SetBUISunPosition(float t) { CurrentScene()->sunPosition = t; }
  void SetRelativeRotationPosition(float t) { CurrentScene()->sunPosition = t; }
  float GetRelativeRotationPosition() const { return CurrentScene()->sunPosition; }
  void SetBUIYearTime(float t) { CurrentScene()->yearTime = t; }
  void UpdateForLightSourceChanges();

  // Scene states of the current scene, in list order. Set matches by exact
  // name (others ignored), clamps weights to 0..1 and blends every object.
  void GetSceneStateValues(std::vector<SceneState> &states);
  void SetSceneStateValues(std::vector<SceneState> &states);
  // Snapshots every object but the camera (navigation is no part of a state).
  void DefineBaseSceneState();
  // false for an empty name (that is the base state's).
  bool DefineSceneState(const std::string &stateName);
  void RevertToBaseSceneState();
  void UpdateToMorphState();

 private:
  Electrician electrician_;
  int stable_ = 1;
  int frozen_ = 0;
  std::deque<std::pair<std::string, std::string>> messages_;
  mutable std::mutex messagesMutex_;
  std::vector<std::unique_ptr<ImageFileHandler>> imageHandlers_;  // freed before the registry
  std::unique_ptr<MachineInfo> machineInfo_;
  std::unique_ptr<TextureEngine> textureEngine_;
  // The current scene's planet, made with its defaults when it has none.
  Planet *EnsurePlanet();
  void StateObjects(std::vector<ParamObj *> &out);
};

extern Core *globalCore;

// Creates globalCore when there is none.
void VaskInitialize();
// Deletes the core and clears the pointer.
void VaskUninitialize(Core *&core);
// Sets up globalCore's patch-texture cache; makes no OpenGL call, so
// start-up runs it before any context exists.
void InitVUITextureEngine();
// Start-up's call to prepare the noise bases: ours keep their tables in the
// noise plug-in, so there is nothing to do here.
void Init_Noise();
