#pragma once
// One planet's objects in their roles. The scene owns every object its roles
// reach (through generators and sub-plugs as well) and deletes each once.
// Core derives from it; a render worker may work on a copy of its own.
#include <string>
#include <tlist>
#include <vector>
#include "FunContext.h"
#include "ParamObj.h"

class Atmosphere;
class Backdrop;
class Camera;
class CloudLayer;
class Light;
class Planet;
class PreviewObject;
class Satellite;

class Scene {
 public:
  Scene();
  virtual ~Scene();
  Scene(const Scene &) = delete;
  Scene &operator=(const Scene &) = delete;

  // Carries this scene's camera and lights (AttachContext keeps it so).
  FunContext defaultContext;
  Camera *camera = nullptr;
  Planet *planet = nullptr;  // also the main preview object
  Atmosphere *atmosphere = nullptr;
  Backdrop *backdrop = nullptr;
  TList<Light *> lights;
  TList<Satellite *> satellites;
  // The planet first, then the helper objects its graphs reach
  // (Core::RefreshPreviewList rebuilds it).
  TList<PreviewObject *> previewObjects;
  TList<CloudLayer *> cloudLayers;
  TList<ParamObj *> sceneObjects;   // every object in a role
  TList<SceneState *> sceneStates;  // owned
  float sunPosition = 0.5f;         // time of day
  float yearTime = 0.25f;
  int hasSea = 1;
  double eyeHeight = 1.0;
  int drawReady = 0;  // 0 while a planet is being replaced

  // Puts an object into the role its kind has (a second camera, planet,
  // atmosphere or backdrop is refused) and appends it to sceneObjects; the
  // scene then owns it. false (not taken) for an object of no role.
  bool AddToRoles(ParamObj *object);
  // Exchanges everything, each default context keeping its own scene's
  // camera and lights.
  void Swap(Scene &other);
  // Deletes every object the roles reach and every scene state; the lists
  // are emptied, the numbers stay.
  void Clear();
  // Every object in a role, then everything they reach through generators
  // and sub-plugs; each once, in a fixed order.
  void CollectObjects(std::vector<ParamObj *> &out) const;
  // What start reaches through generators and sub-plugs, start excluded.
  static void CollectReached(ParamObj *start, std::vector<ParamObj *> &out);
  void AttachContext();
};
