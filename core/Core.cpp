/*
 * Holds the running program's core: it registers the built-in classes, builds the first scene and
 * answers questions about the planet's surface. The core is itself a scene, and nearly every scene
 * method starts from CurrentScene, so the same call works on another scene while a SceneScope is
 * alive on the calling thread. Height queries evaluate the terrain parameter under a per-thread
 * guard that stops recursion. Scene states are stored in the objects and blended by weights kept
 * in the scene. Initialize adds the sample leaves and then the plug-ins from disk, and messages
 * wait in a locked queue until someone takes them.
 */
#include "Core.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "ImageFileHandler.h"

#include "BoundMemo.h"
#include "Camera.h"
#include "FSamplePosition.h"
#include "MachineInfo.h"
#include "Moon.h"
#include "Planet.h"
#include "Renderer.h"
#include "Sun.h"
#include "preview/TextureEngine.h"

#ifndef VASK_DEFAULT_PLUGIN_DIR
// Used when the build names no directory. Being relative, it is looked up from the working
// directory.
#define VASK_DEFAULT_PLUGIN_DIR "plugins"
#endif

Core *globalCore = new Core();  // plug-ins may be used before VaskInitialize

namespace {
// The scene a thread installed, and for which core.
thread_local const Core *tScopeCore = nullptr;
// Read and written together with tScopeCore. Both belong to one thread, so a scope opened on a
// worker does not change what other threads see.
thread_local Scene *tScopeScene = nullptr;
// Set while this thread's PlanetHeight evaluates a terrain.
thread_local int tInTerrain = 0;

// Counts up for its lifetime, so each way out of a height query, an exception included, lowers the
// mark again.
struct TerrainGuard {
  TerrainGuard() { ++tInTerrain; }
  ~TerrainGuard() { --tInTerrain; }
};

constexpr double kCameraAltitude = 10000.0;
}  // namespace

Core::Core() {
  RegisterImageHandlers(electrician_);
  electrician_.Register(new CameraPlug);
  electrician_.Register(new SunPlug);
  electrician_.Register(new MoonPlug);
  electrician_.Register(new PlanetPlug);
  electrician_.Register(new RendererPlug(this));

  auto *p = new Planet;
  AddToRoles(p);
  auto *cam = new Camera;
  AddToRoles(cam);
  AddToRoles(new Sun);
  AddToRoles(new Moon);
  // The distance from the centre needs the planet's radius, so the planet is made first.
  cam->SetPosition(Vec3d(p->Radius() + kCameraAltitude, 0, 0), &defaultContext);
  // On the x axis (1, 0, 0) points away from the planet's centre, so this view is level and faces
  // the north pole.
  cam->SetOrientation(Vec3d(0, 0, 1), Vec3d(1, 0, 0), &defaultContext);
  sunPosition = 0.5f;
  yearTime = 0.25f;
  // Passes the two times set just above to the sun and moon, so it has to follow both the times
  // and the AddToRoles calls.
  UpdateForLightSourceChanges();
  RefreshPreviewList();
  UpdateEyeHeight();
  drawReady = 1;
}

// The objects go while the registry still holds the plug-ins' code.
Core::~Core() {
  rayEngine.Close();
  Clear();
  imageHandlers_.clear();
}

// The previous pair is saved before the body replaces it, which lets scopes nest. They must end on
// the thread that opened them, in reverse order.
Core::SceneScope::SceneScope(Scene *scene, Core *core) : prevCore_(tScopeCore), prevScene_(tScopeScene) {
  tScopeCore = core;
  tScopeScene = scene;
}

Core::SceneScope::~SceneScope() {
  tScopeCore = prevCore_;
  tScopeScene = prevScene_;
}

// A scene installed for a different core is ignored and this core answers with itself. The cast is
// needed because const queries share this method with those that change the scene.
Scene *Core::CurrentScene() const {
  if (tScopeScene && tScopeCore == this) return tScopeScene;
  return const_cast<Core *>(this);
}

PreviewObject *Core::GetMainPreviewObject() { return CurrentScene()->planet; }

// Rebuilds the list with the planet first, followed by the helper objects reached from it that can
// be previewed. Without a planet the list stays empty and hasSea keeps its last value.
void Core::RefreshPreviewList() {
  Scene *s = CurrentScene();
  s->previewObjects.DeleteList();
  // The cursor would otherwise still point into the list just emptied.
  s->previewObjects.cursor = nullptr;
  // The drawing context belongs to the core, so refreshing a scene installed by a scope must not
  // redirect it.
  if (s == this) {
    drawingContext.camera = camera;
    drawingContext.context = &defaultContext;
  }
  if (!s->planet) return;
  s->previewObjects.Append(s->planet);
  std::vector<ParamObj *> reached;
  CollectReached(s->planet, reached);
  for (ParamObj *o : reached)
    if (o->ObjectType() == OTYPE_HELPEROBJECT)
      if (auto *po = dynamic_cast<PreviewObject *>(o)) s->previewObjects.Append(po);
  s->hasSea = s->planet->HasSea();
}

// Reads the OpenGL details again on each call, while the object holding them is made once. Until
// some call has made that object, GetOpenGLVersion answers 0.
void Core::InitMachineInfo() {
  if (!machineInfo_) machineInfo_ = std::make_unique<MachineInfo>();
  machineInfo_->ReadOpenGL();
}

std::string Core::GetMachineInfo() {
  if (!machineInfo_) machineInfo_ = std::make_unique<MachineInfo>();
  return machineInfo_->Lines();
}

double Core::GetOpenGLVersion() const { return machineInfo_ ? machineInfo_->OpenGLVersion() : 0.0; }

// Made on first use, so merely asking whether texture updates are enabled also creates the engine.
TextureEngine *Core::GetTextureEngine() {
  if (!textureEngine_) textureEngine_ = std::make_unique<TextureEngine>();
  return textureEngine_.get();
}

void Core::EnableTextureUpdate(int on) { GetTextureEngine()->Enable(on); }

int Core::TextureUpdateEnabled() { return GetTextureEngine()->Enabled(); }

Planet *Core::EnsurePlanet() {
  Scene *s = CurrentScene();
  if (!s->planet) s->AddToRoles(new Planet);
  return s->planet;
}

double Core::PlanetRadius() const {
  const Scene *s = CurrentScene();
  return s->planet ? s->planet->Radius() : Planet::kDefaultRadius;
}

double Core::SeaLevel() const {
  const Scene *s = CurrentScene();
  return s->planet ? s->planet->SeaLevel() : 0.0;
}

int Core::HasSea() const {
  const Scene *s = CurrentScene();
  return s->planet ? s->planet->HasSea() : s->hasSea;
}

// Gives the distance of the surface from the planet's centre, not an altitude: radius plus terrain
// height in the direction of the point. Anything that cannot be evaluated gives the bare radius.
double Core::PlanetHeight(const Vec3d &point, double spacing) {
  Scene *s = CurrentScene();
  Planet *planet = s->planet;
  if (!planet) return Planet::kDefaultRadius;
  const double radius = planet->Radius();
  // A terrain node that asks for the terrain again would recurse without end.
  if (tInTerrain) return radius;
  TerrainGuard guard;
  // The test setting answers for the whole query, as it is given.
  if (planet->heightOverride) return planet->heightOverride(point, spacing);
  Param *terrain = planet->params[Planet::kTerrainHeight];
  const double len = point.Length();
  const bool direction = len > 0.0 && std::isfinite(len);
  // A graph is never asked where there is no direction; a stored height
  // does not depend on the point.
  if (!direction && terrain->GetFunction()) return radius;
  // A copy, so that the query leaves the scene's shared context unchanged.
  FunContext ctx = s->defaultContext;
  // The terrain is sampled on the sphere whatever the point's distance: with radius 6000000, (0,
  // 0, 9000000) becomes (0, 0, 6000000).
  ctx.point = direction ? point * (radius / len) : Vec3d(0, 0, 0);
  ctx.dP = spacing > 0.0 && std::isfinite(spacing) ? spacing : 0.0;
  ctx.active = 1;
  ctx.StartSample();
  const double h = radius + terrain->GetDouble(&ctx);
  return std::isfinite(h) ? h : radius;
}

// Block form of the height query, with nx * ny contexts and as many results. The contexts are
// working storage: active samples come back with their point moved onto the sphere, and those
// without a direction come back inactive.
void Core::PlanetHeights(FunContext *ctx, int nx, int ny, double *out) {
  const int n = nx * ny;
  if (n <= 0) return;
  Scene *s = CurrentScene();
  Planet *planet = s->planet;
  const double radius = planet ? planet->Radius() : Planet::kDefaultRadius;
  if (!planet || tInTerrain) {
    std::fill(out, out + n, radius);
    return;
  }
  TerrainGuard guard;
  Param *terrain = planet->params[Planet::kTerrainHeight];
  // A stored height is the same everywhere, so only a graph forces samples without a direction to
  // drop out.
  const bool graph = terrain->GetFunction() != nullptr;
  for (int i = 0; i < n; ++i) {
    FunContext &c = ctx[i];
    if (!c.active) continue;
    const double len = c.point.Length();
    const bool direction = len > 0.0 && std::isfinite(len);
    if (!direction && graph) {
      c.active = 0;  // the radius, as PlanetHeight answers
      continue;
    }
    c.point = direction ? c.point * (radius / len) : Vec3d(0, 0, 0);
    c.dP = c.dP > 0.0 && std::isfinite(c.dP) ? c.dP : 0.0;
    // Each sample keeps the spacing it was given, as PlanetHeight does: the
    // block's points need not be a grid (a march's rays lie at different
    // distances), so a spacing measured among them would make a height
    // depend on its neighbours.
    c.ownSpacing = 1;
    c.StartSample();
  }
  // Until the loop below adds the radius, out holds terrain heights relative to the sphere.
  terrain->SIMDGetDouble(out, ctx, nx, ny);
  for (int i = 0; i < n; ++i) {
    ctx[i].ownSpacing = 0;  // the caller's contexts keep no mark
    const double h = radius + out[i];
    // One NaN or infinite height costs only its own sample.
    out[i] = ctx[i].active && std::isfinite(h) ? h : radius;
  }
}

// Bounds the terrain height around a point for a range of sample spacings. The result is relative
// to the sphere, so the cases where a height query gives the bare radius are a constant 0 here.
void Core::TerrainBound(const FunContext &base, const Vec3d &point, double radius, double spacing, double spacingLo,
                        double spacingHi, ValueBound &out) {
  // Set first, so that each early return below leaves a valid "unknown" answer.
  out = ValueBound::Unknown();
  Scene *s = CurrentScene();
  Planet *planet = s->planet;
  const double zero = 0.0;
  if (!planet || tInTerrain) {
    out = ValueBound::Constant(&zero, 1);
    return;
  }
  // A plain function offers no graph to derive a bound from.
  if (planet->heightOverride) return;
  TerrainGuard guard;
  Param *terrain = planet->params[Planet::kTerrainHeight];
  const double r = planet->Radius(), len = point.Length();
  if (!(len > 0.0) || !std::isfinite(len)) return;
  FunContext ctx = base;
  ctx.point = point * (r / len);
  auto spacingOf = [](double v) { return v > 0.0 && std::isfinite(v) ? v : 0.0; };
  ctx.dP = spacingOf(spacing);
  ctx.active = 1;
  ctx.ownSpacing = 1;
  ctx.StartSample();
  // The region keeps pointers to ctx and memo, so both must live until ParamBound returns.
  BoundMemo memo;
  BoundRegion region;
  region.ctx = &ctx;
  region.memo = &memo;
  // This is the extent of the region asked about; r above is the planet's radius.
  region.radius = radius;
  // The range is widened to contain the sample's own spacing: spacing 10 with limits 20 and 40
  // gives 10 to 40. An unusable lower limit counts as 0.
  region.spacingLo = std::fmin(spacingOf(spacingLo), ctx.dP);
  region.spacingHi = std::fmax(spacingOf(spacingHi), ctx.dP);
  ParamBound(terrain, region, 1, out);
}

// A bad radius is reported and skipped, while the sea settings are still applied.
void Core::SetSimplePlanet(double radius, double seaLevel, int hasSea) {
  Planet *p = EnsurePlanet();
  FunContext *ctx = &CurrentScene()->defaultContext;
  if (std::isfinite(radius) && radius > 0.0)
    p->params[Planet::kRadius]->Set(radius, ctx);
  else
    AddErrorMessage("Planet", "The radius must be a number above 0; it stays as it was.");
  p->params[Planet::kSeaLevel]->Set(seaLevel, ctx);
  p->params[Planet::kHasSea]->Set(hasSea != 0 ? 1 : 0, ctx);
  // Runs after all the values are set, and before hasSea is copied from the planet into the scene.
  p->Update(-1, ctx);
  CurrentScene()->hasSea = p->HasSea();
}

void Core::SetSimpleTerrainHeight(double h) {
  Planet *p = EnsurePlanet();
  p->params[Planet::kTerrainHeight]->Set(h, &CurrentScene()->defaultContext);
}

// An empty function removes the override, because PlanetHeight tests it before calling.
void Core::SetPlanetHeightFunction(std::function<double(const Vec3d &, double)> h) {
  EnsurePlanet()->heightOverride = std::move(h);
}

void Core::UpdateEyeHeight() {
  Scene *s = CurrentScene();
  if (!s->camera || !s->planet) return;
  const Vec3d c = s->camera->GetPosition(&s->defaultContext);
  // Five times the camera's height above the terrain, at least 1: 200 above gives 1000, while 0.1
  // above, or any depth below, gives 1.
  const double e = 5.0 * (c.Length() - PlanetHeight(c, 1.0));
  s->eyeHeight = std::isfinite(e) ? std::max(e, 1.0) : 1.0;
}

// Hands the scene's times to the suns and satellites. Lights of other kinds and empty entries fail
// the cast and are passed over; without a planet the tilt is 0.
void Core::UpdateForLightSourceChanges() {
  Scene *s = CurrentScene();
  const double tilt = s->planet ? s->planet->AxialTilt() : 0.0;
  for (auto *n = s->lights.head; n; n = n->next)
    if (auto *sun = dynamic_cast<Sun *>(n->item)) sun->SetTime(s->sunPosition, s->yearTime, tilt);
  for (auto *n = s->satellites.head; n; n = n->next)
    if (n->item) n->item->SetTime(s->sunPosition, s->yearTime);
}

// The camera is taken out, so defining, reverting or blending scene states leaves the view where
// it is. Objects are added to out, which is not cleared first.
void Core::StateObjects(std::vector<ParamObj *> &out) {
  Scene *s = CurrentScene();
  s->CollectObjects(out);
  out.erase(std::remove(out.begin(), out.end(), static_cast<ParamObj *>(s->camera)), out.end());
}

void Core::GetSceneStateValues(std::vector<SceneState> &states) {
  states.clear();
  for (auto *n = CurrentScene()->sceneStates.head; n; n = n->next)
    if (n->item) states.push_back(*n->item);
}

// Matches states by name, not position. States that are not mentioned keep their weight, unknown
// names are ignored, and the first entry wins if a name is given twice. Weights are limited to
// 0..1, so 1.7 becomes 1.
void Core::SetSceneStateValues(std::vector<SceneState> &states) {
  for (auto *n = CurrentScene()->sceneStates.head; n; n = n->next) {
    SceneState *mine = n->item;
    if (!mine) continue;
    for (const SceneState &given : states) {
      if (given.name != mine->name) continue;
      // NaN counts as no weight.
      mine->weight = given.weight >= 0.0 ? std::min(given.weight, 1.0) : 0.0;
      break;
    }
  }
  UpdateToMorphState();
}

void Core::DefineBaseSceneState() {
  std::vector<ParamObj *> objects;
  StateObjects(objects);
  for (ParamObj *o : objects) o->DefineBaseState();
}

// Defining a known name again updates the objects' stored state without a second list entry. An
// empty name is refused.
bool Core::DefineSceneState(const std::string &stateName) {
  if (stateName.empty()) return false;
  Scene *s = CurrentScene();
  bool known = false;
  for (auto *n = s->sceneStates.head; n; n = n->next)
    if (n->item && n->item->name == stateName) known = true;
  // The second field is the count before appending, so the third state gets 2. Weight 0 keeps the
  // new state from affecting the scene until it is raised.
  if (!known) s->sceneStates.Append(new SceneState{stateName, s->sceneStates.Count(), 0.0});
  std::vector<ParamObj *> objects;
  StateObjects(objects);
  for (ParamObj *o : objects) o->DefineNamedState(stateName);
  return true;
}

void Core::RevertToBaseSceneState() {
  Scene *s = CurrentScene();
  for (auto *n = s->sceneStates.head; n; n = n->next)
    if (n->item) n->item->weight = 0.0;
  std::vector<ParamObj *> objects;
  StateObjects(objects);
  for (ParamObj *o : objects) o->RevertToBaseState();
  // A separate loop, so that no object updates while another still holds its blended values.
  for (ParamObj *o : objects) o->Update(-1, &s->defaultContext);
  if (s->planet) s->hasSea = s->planet->HasSea();
}

void Core::UpdateToMorphState() {
  Scene *s = CurrentScene();
  std::vector<SceneState> states;
  GetSceneStateValues(states);
  std::vector<ParamObj *> objects;
  StateObjects(objects);
  // Each object receives the full set of states and weights and does its own blending.
  for (ParamObj *o : objects) o->UpdateToMorphState(states.data(), static_cast<int>(states.size()), &s->defaultContext);
  if (s->planet) s->hasSea = s->planet->HasSea();
}

void VaskInitialize() {
  // globalCore is already made during static initialisation, so this creates one only after
  // VaskUninitialize has cleared it.
  if (!globalCore) globalCore = new Core();
}

void InitVUITextureEngine() {
  if (globalCore) globalCore->GetTextureEngine();
}

void Init_Noise() {}

void VaskUninitialize(Core *&core) {
  // core is usually globalCore itself: take the pointer before clearing either.
  Core *doomed = core;
  if (doomed == globalCore) globalCore = nullptr;
  core = nullptr;
  // Both pointers are null by now, so nothing run by the destructor can reach the dying core
  // through them. A null core is harmless here.
  delete doomed;
}

std::string Core::GetApplicationPath() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  // readlink adds no terminator, so the length has to come from its result.
  std::string p(buf, static_cast<size_t>(n));
  size_t slash = p.rfind('/');
  // Keeps the final slash, which callers rely on when appending a name: "/opt/app/bin/prog" gives
  // "/opt/app/bin/".
  return slash == std::string::npos ? "./" : p.substr(0, slash + 1);
}

// A non-empty environment variable wins and is not checked for existence. Next comes a readable
// "plugins" directory beside the program, then the built-in default.
std::string Core::PluginDirectory() {
  if (const char *env = std::getenv("VASK_PLUGIN_DIR"))
    if (*env) return env;
  std::string beside = GetApplicationPath() + "plugins";
  if (access(beside.c_str(), R_OK | X_OK) == 0) return beside;
  return VASK_DEFAULT_PLUGIN_DIR;
}

// Each built-in is registered only if its id is still free, so a repeated call does not add it
// twice. The return value is always 1.
int Core::Initialize(CoreCallback *callback) {
  // Built-ins first, so their ids stay theirs.
  if (!electrician_.GetByID(FSamplePosition::kUniqueID)) electrician_.Register(new FSamplePositionPlug);
  if (!electrician_.GetByID(FAltitude::kUniqueID)) electrician_.Register(new FSampleLeafPlug<FAltitude>);
  if (!electrician_.GetByID(FLatitude::kUniqueID)) electrician_.Register(new FSampleLeafPlug<FLatitude>);
  if (!electrician_.GetByID(FSlope::kUniqueID)) electrician_.Register(new FSampleLeafPlug<FSlope>);
  if (!electrician_.GetByID(FSurfaceNormal::kUniqueID)) electrician_.Register(new FSampleLeafPlug<FSurfaceNormal>);
  std::string dir = PluginDirectory();
  if (callback) callback->Message("Loading plug-ins from " + dir);
  electrician_.LoadDirectory(dir);
  if (callback) callback->Message("Plug-ins loaded");
  // The constructor makes a camera, so this applies only if it has since gone. A new camera looks
  // along -z, which is straight down from this position, so no orientation is set.
  if (!camera) {
    auto *cam = new Camera;
    AddToRoles(cam);
    // Above the north pole, looking down on the whole planet.
    cam->SetPosition(Vec3d(0, 0, 3.0 * PlanetRadius()), &defaultContext);
  }
  AttachContext();
  return 1;
}

void Core::AddErrorMessage(const std::string &caption, const std::string &message) {
  std::lock_guard<std::mutex> lock(messagesMutex_);
  messages_.emplace_back(caption, message);
}

// The count also serves as a mark: read it before some work, then pass it to DiscardMessagesFrom
// or TakeMessagesFrom to handle only what was added since. Taking messages from the front in
// between shifts the mark.
int Core::QueuedMessageCount() const {
  std::lock_guard<std::mutex> lock(messagesMutex_);
  return static_cast<int>(messages_.size());
}

void Core::DiscardMessagesFrom(int count) {
  std::lock_guard<std::mutex> lock(messagesMutex_);
  // With five messages and a mark of 3 the last two go. A negative mark or one past the end
  // changes nothing.
  if (count >= 0 && static_cast<size_t>(count) < messages_.size()) messages_.resize(static_cast<size_t>(count));
}

std::vector<std::pair<std::string, std::string>> Core::TakeMessagesFrom(int count) {
  std::lock_guard<std::mutex> lock(messagesMutex_);
  std::vector<std::pair<std::string, std::string>> taken;
  // Unlike discarding, a negative mark counts as 0 here and takes everything.
  const size_t first = count > 0 ? static_cast<size_t>(count) : 0;
  if (first < messages_.size()) {
    taken.assign(messages_.begin() + static_cast<std::ptrdiff_t>(first), messages_.end());
    messages_.resize(first);
  }
  return taken;
}

// Hands out the oldest message first. On an empty queue both strings are left as they were.
bool Core::GetQueuedMessage(std::string &caption, std::string &message) {
  std::lock_guard<std::mutex> lock(messagesMutex_);
  if (messages_.empty()) return false;
  caption = messages_.front().first;
  message = messages_.front().second;
  messages_.pop_front();
  return true;
}

// Returns a handler that the core keeps and owns, so callers must not delete it. The first
// registered class that accepts the extension is used, and null means that none does.
ImageFileHandler *Core::GetImageHandler(const std::string &extension) {
  // A kept handler serves only while its class is registered.
  for (const auto &h : imageHandlers_)
    if (h->Extension() == extension && electrician_.GetByID(h->UniqueID())) return h.get();
  for (int i = 0; i < electrician_.NumPlugins(); ++i) {
    Plugin *factory = electrician_.GetByIndex(i);
    if (!factory || factory->Type() != OTYPE_IMAGEFILEHANDLER) continue;
    // Held here so that a candidate of the wrong type, or one refusing the extension, is deleted
    // on the way to the next.
    std::unique_ptr<Plugged> object(factory->Create());
    auto *handler = dynamic_cast<ImageFileHandler *>(object.get());
    if (!handler || !handler->SelectExtension(extension)) continue;
    // Ownership passes to imageHandlers_; handler points to this same object.
    object.release();
    imageHandlers_.emplace_back(handler);
    return handler;
  }
  return nullptr;
}
