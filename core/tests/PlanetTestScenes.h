#pragma once
// Test scenes for the planet file: every role filled, a placed helper, a
// graph on the terrain, a time and two scene states. Shared by the tests and
// the fuzz corpus writer, each with the classes its registry can make.
#include <string>
#include <vector>

#include "Camera.h"
#include "Core.h"
#include "Function.h"
#include "Param.h"
#include "Planet.h"
#include "PreviewObject.h"

struct PlanetTestParts {
  // Each optional; the scene takes them into their roles.
  ParamObj *atmosphere = nullptr;
  ParamObj *backdrop = nullptr;
  ParamObj *cloudLayer = nullptr;
  // Placed, and held in the first node's sub-plug slot 0.
  PreviewObject *helper = nullptr;
  // chain[0] drives the terrain height, chain[i] drives chain[i - 1]'s
  // parameter 0.
  std::vector<Function *> chain;
};

// Fills the scene a new Core holds (planet, camera, sun, moon) with parts.
inline void BuildPlanetTestScene(Core &core, const PlanetTestParts &parts) {
  core.SetSimplePlanet(6400000.0, 12.5, 1);
  Planet *planet = core.planet;
  for (ParamObj *o : {parts.atmosphere, parts.backdrop, parts.cloudLayer})
    if (o) core.AddToRoles(o);
  for (size_t i = 0; i < parts.chain.size(); ++i) {
    Param *driven = i == 0 ? planet->params[Planet::kTerrainHeight] : parts.chain[i - 1]->GetParam(0);
    if (driven) ConnectGenerator(driven, parts.chain[i]);
  }
  if (parts.helper) {
    parts.helper->Translate(Vec3d(6400100.0, -250.0, 75.5));
    parts.helper->Rotate(Quaternion(0.0, 0.6, 0.0, 0.8));
    parts.helper->Scale(Vec3d(2.0, 0.5, 3.0));
    parts.helper->SetVisible(0);
    parts.helper->previewChanged = 0;
    if (!parts.chain.empty()) parts.chain[0]->SetSubPlug(0, parts.helper);
  }
  if (core.camera) {
    core.camera->SetPosition(Vec3d(6400000.0 + 3500.0, 1200.0, -800.0), &core.defaultContext);
    core.camera->SetOrientation(Vec3d(0, 1, 0), Vec3d(1, 0, 0), &core.defaultContext);
  }
  core.SetBUISunPosition(0.3125f);
  core.SetBUIYearTime(0.71875f);
  core.UpdateForLightSourceChanges();
  core.RefreshPreviewList();

  // Two states of the sea level and the axial tilt.
  FunContext *ctx = &core.defaultContext;
  core.DefineBaseSceneState();
  planet->params[Planet::kSeaLevel]->Set(80.0, ctx);
  planet->params[Planet::kAxialTilt]->Set(10.0, ctx);
  core.DefineSceneState("Flood");
  planet->params[Planet::kSeaLevel]->Set(-40.0, ctx);
  core.DefineSceneState("Drought");
  core.RevertToBaseSceneState();
  std::vector<SceneState> weights{{"Flood", 0, 0.25}, {"Drought", 1, 0.5}};
  core.SetSceneStateValues(weights);
  core.UpdateEyeHeight();
}
