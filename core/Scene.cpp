/*
 * Sorts one planet's objects into roles, walks the graphs behind them and deletes them all
 * together. AddToRoles fills the roles; CollectObjects uses them as the roots of Walk, and Clear
 * depends on that list to free shared objects just once. The default context mirrors the camera
 * and the light list, so AddToRoles, Swap and Clear call AttachContext after changing them.
 */
#include "Scene.h"

#include <unordered_set>
#include <utility>

#include "Atmosphere.h"
#include "Camera.h"
#include "Function.h"
#include "Light.h"
#include "Planet.h"
#include "Satellite.h"

namespace {
// Exchanges the nodes without copying items. The list objects themselves stay put, so a pointer to
// a scene's list remains valid but now sees the other's items.
template <class T>
void SwapLists(TList<T> &a, TList<T> &b) {
  std::swap(a.head, b.head);
  std::swap(a.count, b.count);
  std::swap(a.cursor, b.cursor);
  std::swap(a.tail, b.tail);
}

// Depth-first, each object once; roots come out in their order.
void Walk(const std::vector<ParamObj *> &roots, std::unordered_set<const ParamObj *> &seen,
          std::vector<ParamObj *> &out) {
  // An explicit stack keeps deep graphs from using up the call stack. With roots A and B, and a
  // generator G on a parameter of A, the output is A, G, B.
  std::vector<ParamObj *> stack;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    ParamObj *o = stack.back();
    stack.pop_back();
    // An object can be on the stack several times; testing as it is popped drops the repeats, ends
    // cycles and skips null roots.
    if (!o || !seen.insert(o).second) continue;
    out.push_back(o);
    // Pushed in reverse so the first parameter's graph comes out first.
    for (int j = o->numSubPlugs - 1; j >= 0; --j)
      if (o->subPlugs[j]) stack.push_back(o->subPlugs[j]);
    // Pushed after the sub-plugs and therefore popped before them: parameter generators precede
    // sub-plugs in the output.
    for (int i = o->numParams - 1; i >= 0; --i)
      if (o->params[i] && o->params[i]->GetFunction()) stack.push_back(o->params[i]->GetFunction());
  }
}
}  // namespace

Scene::Scene() { AttachContext(); }

Scene::~Scene() { Clear(); }

// The camera is copied as a pointer and goes stale when the role changes; the lights are held by
// address, so later appends show without another call.
void Scene::AttachContext() {
  defaultContext.camera = camera;
  defaultContext.lights = &lights;
}

bool Scene::AddToRoles(ParamObj *object) {
  if (!object) return false;
  bool taken = false;
  if (auto *p = dynamic_cast<Planet *>(object)) {
    // The comma puts both assignments under the one if, here and in the branches below.
    if (!planet) planet = p, taken = true;
  } else if (auto *c = dynamic_cast<Camera *>(object)) {
    if (!camera) camera = c, taken = true;
  } else if (auto *l = dynamic_cast<Light *>(object)) {
    if (!lights.Contains(l)) lights.Append(l), taken = true;
  } else if (auto *s = dynamic_cast<Satellite *>(object)) {
    if (!satellites.Contains(s)) satellites.Append(s), taken = true;
  } else if (auto *a = dynamic_cast<Atmosphere *>(object)) {
    if (!atmosphere) atmosphere = a, taken = true;
  } else if (auto *b = dynamic_cast<Backdrop *>(object)) {
    if (!backdrop) backdrop = b, taken = true;
  } else if (auto *k = dynamic_cast<CloudLayer *>(object)) {
    if (!cloudLayers.Contains(k)) cloudLayers.Append(k), taken = true;
  }
  // Refused objects (no role, role occupied, already listed) stay with the caller, who still has
  // to free them.
  if (!taken) return false;
  sceneObjects.Append(object);
  AttachContext();
  return true;
}

void Scene::Swap(Scene &other) {
  if (&other == this) return;
  // This also carries over the pointers to the other scene's camera and lights; the two
  // AttachContext calls at the end set them right.
  std::swap(defaultContext, other.defaultContext);
  std::swap(camera, other.camera);
  std::swap(planet, other.planet);
  std::swap(atmosphere, other.atmosphere);
  std::swap(backdrop, other.backdrop);
  SwapLists(lights, other.lights);
  SwapLists(satellites, other.satellites);
  SwapLists(previewObjects, other.previewObjects);
  SwapLists(cloudLayers, other.cloudLayers);
  SwapLists(sceneObjects, other.sceneObjects);
  SwapLists(sceneStates, other.sceneStates);
  std::swap(sunPosition, other.sunPosition);
  std::swap(yearTime, other.yearTime);
  std::swap(hasSea, other.hasSea);
  std::swap(eyeHeight, other.eyeHeight);
  std::swap(drawReady, other.drawReady);
  AttachContext();
  other.AttachContext();
}

// Roles without an object add null roots, and objects in several lists add repeats; Walk drops
// both. What a root reaches comes out before the next root.
void Scene::CollectObjects(std::vector<ParamObj *> &out) const {
  std::vector<ParamObj *> roots;
  roots.push_back(planet);
  roots.push_back(camera);
  for (auto *n = lights.head; n; n = n->next) roots.push_back(n->item);
  for (auto *n = satellites.head; n; n = n->next) roots.push_back(n->item);
  roots.push_back(atmosphere);
  roots.push_back(backdrop);
  for (auto *n = cloudLayers.head; n; n = n->next) roots.push_back(n->item);
  for (auto *n = sceneObjects.head; n; n = n->next) roots.push_back(n->item);
  for (auto *n = previewObjects.head; n; n = n->next) roots.push_back(n->item);
  std::unordered_set<const ParamObj *> seen;
  out.clear();
  Walk(roots, seen, out);
}

void Scene::CollectReached(ParamObj *start, std::vector<ParamObj *> &out) {
  out.clear();
  if (!start) return;
  std::unordered_set<const ParamObj *> seen;
  Walk({start}, seen, out);
  // Walk puts start first, and its seen set keeps a cycle from adding it again, so removing the
  // first element is enough.
  out.erase(out.begin());
}

void Scene::Clear() {
  std::vector<ParamObj *> doomed;
  // Has to run before the roles are emptied, since they are the roots of the search.
  CollectObjects(doomed);
  camera = nullptr;
  planet = nullptr;
  atmosphere = nullptr;
  backdrop = nullptr;
  lights.DeleteList();
  satellites.DeleteList();
  previewObjects.DeleteList();
  cloudLayers.DeleteList();
  sceneObjects.DeleteList();
  lights.cursor = nullptr;
  satellites.cursor = nullptr;
  previewObjects.cursor = nullptr;
  cloudLayers.cursor = nullptr;
  sceneObjects.cursor = nullptr;
  // Scene states are not among the roots of CollectObjects, so they are deleted separately, while
  // the nodes still lead to them.
  for (auto *n = sceneStates.head; n; n = n->next) delete n->item;
  sceneStates.DeleteList();
  sceneStates.cursor = nullptr;
  AttachContext();
  // Each deletion tells the survivors, so none keeps a link to a freed object.
  for (ParamObj *o : doomed) delete o;
}
