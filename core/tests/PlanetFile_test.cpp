/*
 * Checks how a Core saves a whole scene as planet data and loads it back, both for good data and
 * for damaged bytes. BuildFull fills a core with a scene, Save and Load pass it through strings,
 * and Split and Join take the bytes apart and rebuild them so that one chunk can be altered inside
 * a consistent frame. A core must have its classes registered before it loads, because stored
 * objects are recreated from their ids. Load results are judged by the return value, by the core's
 * message queue, which reading empties, and by Kept, which compares a core with its earlier self.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <unordered_set>

#include "Atmosphere.h"
#include "Camera.h"
#include "Core.h"
#include "Light.h"
#include "ObjectStream.h"
#include "Planet.h"
#include "PlanetTestScenes.h"
#include "Satellite.h"
#include "SceneTestObjects.h"
#include "TestRegistry.h"
#include "planet/PlanetFile.h"

namespace {

constexpr uint32_t kAtmosphereID = 0x7E0010;
constexpr uint32_t kBackdropID = 0x7E0011;
constexpr uint32_t kProbeID = 0x7E0012;

class TestAtmosphere : public Atmosphere {
 public:
  TestAtmosphere() {
    SetParamCount(1);
    // One parameter is enough to give the role's object some stored content besides its id.
    params[0] = new SParam<double>(this, 0.125);
    params[0]->name = "Haze";
  }
  uint32_t UniqueID() override { return kAtmosphereID; }
  std::string ClassName() override { return "Test Atmosphere"; }
  void Fog(FunContext *, ColorA &) override {}
  void GLSetup(FunContext *) override {}
};

class TestBackdrop : public Backdrop {
 public:
  TestBackdrop() {
    SetParamCount(1);
    params[0] = new SParam<Color>(this, Color(0.1, 0.2, 0.3));
    params[0]->name = "Sky";
  }
  uint32_t UniqueID() override { return kBackdropID; }
  std::string ClassName() override { return "Test Backdrop"; }
  Color Shade(FunContext *) override { return Color(0.1, 0.2, 0.3); }
};

// Records the watched core's loading flag when the load lifecycle updates it.
class LoadingProbe : public Function {
 public:
  // The registry creates the probe during the load, so a test has no instance to configure
  // beforehand; the watched core and the result are therefore shared by the whole class.
  static Core *&Watched() {
    static Core *c = nullptr;
    return c;
  }
  static int &Seen() {
    // -1 means no update was recorded, which neither value of the loading flag can be confused
    // with.
    static int s = -1;
    return s;
  }
  uint32_t UniqueID() override { return kProbeID; }
  std::string ClassName() override { return "Loading Probe"; }
  void Eval(double &out, FunContext *) override { out = 0.0; }
  void Update(int index, FunContext *) override {
    // Index -1 is the update of the whole object rather than of one parameter. Nothing is recorded
    // while no core is being watched.
    if (index == -1 && Watched()) Seen() = Watched()->loading;
  }
};

// Registration is per core, so two cores in one test can know different classes. Passing false for
// withCloudLayers plays the part of a missing plug-in.
void RegisterSceneClasses(Core &core, bool withCloudLayers = true) {
  Electrician &e = core.GetElectrician();
  e.Register(new LocalPlug<TScale, kTestScaleID, OTYPE_FUNCTION>);
  e.Register(new LocalPlug<TestHelperObject, 0x7E0004, OTYPE_HELPEROBJECT>);
  e.Register(new LocalPlug<TestAtmosphere, kAtmosphereID, OTYPE_ATMOSPHERE>);
  e.Register(new LocalPlug<TestBackdrop, kBackdropID, OTYPE_BACKDROP>);
  e.Register(new LocalPlug<LoadingProbe, kProbeID, OTYPE_FUNCTION>);
  if (withCloudLayers) e.Register(new LocalPlug<TestCloudLayer, 0x7E0003, OTYPE_CLOUDLAYER>);
}

// Points at objects of the built scene for later comparison; it frees nothing itself.
struct Built {
  std::vector<Function *> chain;
  TestHelperObject *helper = nullptr;
};

// The full test scene: every role, a placed helper, a three-node graph, two states.
Built BuildFull(Core &core) {
  RegisterSceneClasses(core);
  PlanetTestParts parts;
  parts.atmosphere = new TestAtmosphere;
  parts.backdrop = new TestBackdrop;
  parts.cloudLayer = new TestCloudLayer(2500.0);
  auto *helper = new TestHelperObject;
  parts.helper = helper;
  for (int i = 0; i < 3; ++i) {
    auto *node = new TScale;
    // The nodes get 1, 2 and 3, so their order in the chain can be recognised after loading.
    node->params[1]->Set(1.0 + i, &core.defaultContext);
    parts.chain.push_back(node);
  }
  BuildPlanetTestScene(core, parts);
  return {parts.chain, helper};
}

std::string Save(Core &core) {
  std::ostringstream s;
  VaskOutputStream out(s);
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so can't
  // be used in a function that returns a string.
  EXPECT_EQ(core.SaveTheFile(out), 1);
  return s.str();
}

// Returns what LoadTheFile returns: 1 when a planet was loaded, even with messages about lost
// parts, and 0 when the data was refused.
int Load(Core &core, const std::string &bytes) {
  std::istringstream s(bytes);
  VaskInputStream in(s);
  return core.LoadTheFile(in);
}

// Empties the queue, so a second call sees just what was reported in between. A test that needs
// several checks on the same messages has to keep the returned list.
std::vector<std::pair<std::string, std::string>> Messages(Core &core) {
  std::vector<std::pair<std::string, std::string>> all;
  std::string caption, text;
  while (core.GetQueuedMessage(caption, text)) all.emplace_back(caption, text);
  return all;
}

bool AnyMessageHas(const std::vector<std::pair<std::string, std::string>> &m, const std::string &part) {
  for (const auto &e : m)
    if (e.first == "Planet File" && e.second.find(part) != std::string::npos) return true;
  return false;
}

// Reads the least significant byte first: 78 56 34 12 gives 0x12345678. The cast to unsigned char
// keeps bytes above 0x7F from being sign-extended into the higher bits.
uint32_t U32At(const std::string &b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

// The inverse of U32At; it overwrites four existing bytes and never lengthens the string.
void PutU32(std::string &b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

std::string U32(uint32_t v) {
  std::string b(4, '\0');
  PutU32(b, 0, v);
  return b;
}

// The chunks of planet data, and planet data made of chunks.
using Chunks = std::vector<std::pair<uint32_t, std::string>>;

Chunks Split(const std::string &bytes) {
  Chunks c;
  // Skips the frame's three words: magic, version and body length.
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    uint32_t id = U32At(bytes, at), len = U32At(bytes, at + 4);
    // The end mark is left out of the result, since Join appends its own.
    if (id == PlanetFile::kChunkEnd) break;
    c.emplace_back(id, bytes.substr(at + 8, len));
    at += 8 + len;
  }
  return c;
}

// Recomputes the lengths from the payloads, so an altered chunk still sits in a frame that adds
// up. One chunk of 4 bytes gives a body of 8 + 4 + 8 = 20 bytes and 32 bytes in all.
std::string Join(const Chunks &chunks) {
  std::string body;
  for (const auto &c : chunks) body += U32(c.first) + U32(static_cast<uint32_t>(c.second.size())) + c.second;
  body += U32(PlanetFile::kChunkEnd) + U32(0);
  return U32(PlanetFile::kMagic) + U32(PlanetFile::kVersion) + U32(static_cast<uint32_t>(body.size())) + body;
}

// Returns a reference so that callers can patch the payload in place. If the id is absent the test
// is marked as failed, and a static string gives the reference something that outlives the call.
std::string &ChunkOf(Chunks &c, uint32_t id) {
  for (auto &e : c)
    if (e.first == id) return e.second;
  ADD_FAILURE() << "no chunk " << id;
  static std::string none;
  return none;
}

// What a refusal must leave: the same objects, the same planet.
struct Kept {
  // Takes the snapshot at construction, so it must be made before the load under test. Planet and
  // camera are compared by address: an equal replacement counts as a change too.
  explicit Kept(Core &c)
      : core(c), planet(c.planet), camera(c.camera), radius(c.PlanetRadius()), objects(c.sceneObjects.Count()) {}
  void Check(const std::string &what) {
    EXPECT_EQ(core.planet, planet) << what;
    EXPECT_EQ(core.camera, camera) << what;
    EXPECT_EQ(core.PlanetRadius(), radius) << what;
    EXPECT_EQ(core.sceneObjects.Count(), objects) << what;
    EXPECT_EQ(core.drawReady, 1) << what;
  }
  Core &core;
  Planet *planet;
  Camera *camera;
  double radius;
  int objects;
};

// Limits the address space while a call runs, so a load that would allocate
// from a lying count fails loudly instead of quietly taking gigabytes.
template <class F>
void WithAddressSpaceCap(size_t extraBytes, F f) {
  // On Linux the first number in statm is the process's total size in pages; the cap is that size
  // plus the allowance, since the limit applies to the whole address space.
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  statm >> pages;
  rlimit old{};
  getrlimit(RLIMIT_AS, &old);
  // Copies the old limits so that only the soft one is changed; a lowered hard limit could not be
  // raised again by an ordinary process.
  rlimit cap = old;
  cap.rlim_cur = pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) + extraBytes;
  // A stricter soft limit that is already in force stays as it is.
  if (old.rlim_cur != RLIM_INFINITY && old.rlim_cur < cap.rlim_cur) cap.rlim_cur = old.rlim_cur;
  setrlimit(RLIMIT_AS, &cap);
  // The exception must not leave this function, or the restoring call below would be skipped and
  // later tests would run under the cap.
  try {
    f();
  } catch (const std::bad_alloc &) {
    ADD_FAILURE() << "an allocation passed the cap";
  }
  setrlimit(RLIMIT_AS, &old);
}

TEST(PlanetFileTest, FullSceneRoundTripsByteForByteWithEveryRole) {
  Core a;
  Built built = BuildFull(a);
  const std::string first = Save(a);
  // Saving twice also shows that saving does not alter the scene.
  EXPECT_EQ(Save(a), first);  // the same scene, the same bytes
  ASSERT_EQ(U32At(first, 0), 0x4C504B56u);
  EXPECT_EQ(U32At(first, 4), 1u);
  // The length word counts what follows the 12-byte frame head.
  EXPECT_EQ(U32At(first, 8), first.size() - 12);

  Core b;
  RegisterSceneClasses(b);
  ASSERT_EQ(Load(b, first), 1);
  EXPECT_TRUE(Messages(b).empty());
  // Saving the loaded scene again covers whatever is stored; the checks below confirm that it also
  // reached the live objects.
  EXPECT_EQ(Save(b), first);

  // The roles and what they hold.
  ASSERT_NE(b.planet, nullptr);
  EXPECT_EQ(b.PlanetRadius(), 6400000.0);
  EXPECT_NE(dynamic_cast<TestAtmosphere *>(b.atmosphere), nullptr);
  EXPECT_NE(dynamic_cast<TestBackdrop *>(b.backdrop), nullptr);
  ASSERT_EQ(b.cloudLayers.Count(), 1);
  EXPECT_EQ(b.cloudLayers.Get(0)->GetHeight(), 1000.0);  // not a parameter: the class's default
  EXPECT_EQ(b.lights.Count(), 1);
  EXPECT_EQ(b.satellites.Count(), 1);
  EXPECT_EQ(b.sceneObjects.Count(), a.sceneObjects.Count());
  EXPECT_FLOAT_EQ(b.sunPosition, 0.3125f);
  EXPECT_FLOAT_EQ(b.yearTime, 0.71875f);
  EXPECT_EQ(b.drawReady, 1);
  ASSERT_NE(b.camera, nullptr);
  EXPECT_EQ(b.camera->GetPosition(&b.defaultContext), a.camera->GetPosition(&a.defaultContext));
  EXPECT_EQ(b.defaultContext.camera, b.camera);

  // The three-node graph and the placed helper in the first node's slot.
  Function *n0 = b.planet->params[Planet::kTerrainHeight]->GetFunction();
  ASSERT_NE(n0, nullptr);
  Function *n1 = n0->params[0]->GetFunction();
  ASSERT_NE(n1, nullptr);
  Function *n2 = n1->params[0]->GetFunction();
  ASSERT_NE(n2, nullptr);
  EXPECT_EQ(n2->params[0]->GetFunction(), nullptr);
  EXPECT_EQ(n2->params[1]->GetBaseDouble(), 3.0);
  auto *helper = dynamic_cast<TestHelperObject *>(n0->GetSubPlug(0));
  ASSERT_NE(helper, nullptr);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(helper->M(i, j), built.helper->M(i, j)) << i << "," << j;
  // The helper's hidden state and its cleared change mark must come from the file, since a new
  // helper starts with both at 1.
  EXPECT_EQ(helper->IsVisible(), 0);
  EXPECT_EQ(helper->previewChanged, 0);
  ASSERT_EQ(b.previewObjects.Count(), 2);
  EXPECT_EQ(b.previewObjects.Get(1), helper);
  const Vec3d at(1.0, 2.0, 3.0);
  EXPECT_EQ(b.PlanetHeight(at, 1.0), a.PlanetHeight(at, 1.0));
  EXPECT_EQ(b.eyeHeight, a.eyeHeight);

  // Both states, with their weights, blend as they did.
  std::vector<SceneState> sa, sb;
  a.GetSceneStateValues(sa);
  b.GetSceneStateValues(sb);
  ASSERT_EQ(sb.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(sb[i].name, sa[i].name);
    EXPECT_EQ(sb[i].index, sa[i].index);
    EXPECT_EQ(sb[i].weight, sa[i].weight);
  }
  // Full weight on Flood and none on Drought, applied to both cores, so the loaded states are
  // proved by their effect and not just by their names.
  std::vector<SceneState> flood{{"Flood", 0, 1.0}, {"Drought", 1, 0.0}};
  a.SetSceneStateValues(flood);
  b.SetSceneStateValues(flood);
  EXPECT_EQ(b.SeaLevel(), 80.0);
  EXPECT_EQ(b.SeaLevel(), a.SeaLevel());
  EXPECT_EQ(b.planet->AxialTilt(), a.planet->AxialTilt());
  // The base values must have been stored beside the states, or there would be no 12.5 to return
  // to.
  b.RevertToBaseSceneState();
  EXPECT_EQ(b.SeaLevel(), 12.5);
}

TEST(PlanetFileTest, StreamIsLeftAfterThePlanetDataAndTheLoadingFlagRestored) {
  Core a;
  BuildFull(a);
  auto *probe = new LoadingProbe;
  a.sceneObjects.Append(probe);
  // The extra word stands right behind the planet data; it reads back intact only if the load
  // stops at exactly the right byte.
  const std::string data = Save(a) + U32(0x8A8B8C8D);
  // Run with the caller's flag at 0 and at 1, because the load has to put back the former value
  // and not simply clear it.
  for (unsigned char callers : {0, 1}) {
    Core b;
    RegisterSceneClasses(b);
    LoadingProbe::Watched() = &b;
    // Reset for each round, so the 1 expected below can't be left over from the previous core.
    LoadingProbe::Seen() = -1;
    b.loading = callers;
    std::istringstream s(data);
    VaskInputStream in(s);
    ASSERT_EQ(b.LoadTheFile(in), 1);
    EXPECT_EQ(LoadingProbe::Seen(), 1) << "the flag is set while objects load";
    EXPECT_EQ(b.loading, callers);
    uint32_t next = 0;
    in >> next;
    EXPECT_TRUE(in.good());
    EXPECT_EQ(next, 0x8A8B8C8Du);
  }
  // The watched core was local to the loop and is gone; a later update of a probe must not follow
  // that pointer.
  LoadingProbe::Watched() = nullptr;
}

TEST(PlanetFileTest, RefusalsKeepTheCurrentPlanetWhole) {
  Core source;
  // A newly constructed core already has a planet and can be saved, so it supplies a small valid
  // file.
  const std::string good = Save(source);
  std::string otherMagic = good;
  PutU32(otherMagic, 0, ObjectStream::kMagic);
  std::string v2 = good;
  PutU32(v2, 4, 2);
  std::string v0 = good;
  PutU32(v0, 4, 0);
  // Claims a body of 0xFFFFFFFF bytes, but the data is 12 + 88 = 100 bytes long.
  std::string huge = U32(PlanetFile::kMagic) + U32(1) + U32(0xFFFFFFFF) + std::string(88, '\x07');
  Chunks noPlanet = Split(good);
  // The roles chunk starts with the index of the planet's object, and 0xFFFFFFFF names none. The
  // next case uses index 1, the camera, which exists but has the wrong kind.
  PutU32(ChunkOf(noPlanet, PlanetFile::kChunkRoles), 0, 0xFFFFFFFF);
  Chunks cameraAsPlanet = Split(good);
  PutU32(ChunkOf(cameraAsPlanet, PlanetFile::kChunkRoles), 0, 1);
  Chunks noRoles = Split(good);
  noRoles.erase(
      std::remove_if(noRoles.begin(), noRoles.end(), [](const auto &c) { return c.first == PlanetFile::kChunkRoles; }),
      noRoles.end());
  Chunks allCount = Split(good);
  // The object count is the second word of its chunk. This case is expected to be refused for lack
  // of a planet, not with a message about the count.
  PutU32(ChunkOf(allCount, PlanetFile::kChunkObjects), 4, 0xFFFFFFFF);
  // Cuts off the 8 bytes of the end mark and lowers the body length by the same 8. Without that
  // correction the data would count as ending early, which is another case.
  std::string noEnd = good.substr(0, good.size() - 8);
  PutU32(noEnd, 8, U32At(noEnd, 8) - 8);

  struct Case {
    const char *what;
    std::string bytes;
    const char *message;
    bool leftAfter;  // the frame could be read: a following word is there
  } cases[] = {
      {"empty stream", "", "could not be read", false},
      {"another kind of data", otherMagic, "not a planet file", false},
      {"format version 2", v2, "newer format (version 2)", true},
      {"format version 0", v0, "no format version", true},
      {"length 0xFFFFFFFF on 100 bytes", huge, "ends early", false},
      {"no planet role", Join(noPlanet), "no planet", true},
      {"the camera as the planet", Join(cameraAsPlanet), "which is no planet", true},
      {"no roles", Join(noRoles), "no planet", true},
      {"object count 0xFFFFFFFF", Join(allCount), "no planet", true},
      {"no end mark", noEnd, "no end mark", true},
  };
  Core core;
  // An unusual radius, so a refusal that fell back to a default planet would be noticed.
  core.SetSimplePlanet(1234567.0, 3.0);
  for (const Case &c : cases) {
    Kept kept(core);
    core.loading = 0;
    // The empty case gets no trailing word, because those four bytes would make the stream
    // non-empty.
    std::string data = c.bytes.empty() ? std::string() : c.bytes + U32(0x8A8B8C8D);
    std::istringstream s(data);
    VaskInputStream in(s);
    // 64 MiB is far below what the false lengths and counts would ask for if they were believed.
    WithAddressSpaceCap(64u << 20, [&] { EXPECT_EQ(core.LoadTheFile(in), 0) << c.what; });
    kept.Check(c.what);
    EXPECT_EQ(core.loading, 0) << c.what;
    auto m = Messages(core);
    ASSERT_FALSE(m.empty()) << c.what;
    EXPECT_EQ(m[0].first, "Planet File") << c.what;
    EXPECT_NE(m[0].second.find(c.message), std::string::npos) << c.what << ": " << m[0].second;
    EXPECT_NE(m[0].second.find("current planet is kept"), std::string::npos) << c.what;
    // When the frame was readable, even a refusal has to consume the whole planet data, so the
    // caller can carry on with what follows it.
    if (c.leftAfter) {
      uint32_t next = 0;
      in >> next;
      EXPECT_EQ(next, 0x8A8B8C8Du) << c.what;
    }
  }
  // Another kind of data is left where it starts, for its own reader.
  std::istringstream s(otherMagic);
  VaskInputStream in(s);
  EXPECT_EQ(core.LoadTheFile(in), 0);
  // With a foreign magic the stream position goes back to the start instead of staying behind the
  // words already read.
  EXPECT_EQ(in.tellg(), 0);
  Messages(core);
}

TEST(PlanetFileTest, StreamThatNeverOpenedIsRefused) {
  Core core;
  Kept kept(core);
  std::ifstream missing("/nonexistent/planet.vkg", std::ios::binary);
  VaskInputStream in(missing);
  EXPECT_EQ(core.LoadTheFile(in), 0);
  kept.Check("missing file");
  EXPECT_TRUE(AnyMessageHas(Messages(core), "could not be read"));
  // Nor can anything be saved to one.
  std::ofstream nowhere("/nonexistent/planet.vkg", std::ios::binary);
  VaskOutputStream out(nowhere);
  EXPECT_EQ(core.SaveTheFile(out), 0);
}

// Tries each proper prefix, from no bytes to all but the last, on one core, so damage left by an
// earlier refusal would surface in a later round.
TEST(PlanetFileTest, TruncationAtEveryByteIsRefused) {
  Core source;
  const std::string good = Save(source);
  Core core;
  core.SetSimplePlanet(2000000.0, 0.0);
  Kept kept(core);
  for (size_t n = 0; n < good.size(); ++n) {
    ASSERT_EQ(Load(core, good.substr(0, n)), 0) << n;
    kept.Check("cut at " + std::to_string(n));
    // Draining the queue in each round makes sure that this cut, and not an earlier one, produced
    // the message.
    ASSERT_FALSE(Messages(core).empty()) << n;
  }
  // After all the refusals the same core still accepts the complete data, and its radius changes
  // from 2000000 to the default.
  EXPECT_EQ(Load(core, good), 1);
  EXPECT_EQ(core.PlanetRadius(), Planet::kDefaultRadius);
}

TEST(PlanetFileTest, LyingCountsLoadWhatIsThereWithinTheBytes) {
  Core a;
  BuildFull(a);
  const std::string good = Save(a);
  // An object count a little above the truth: the objects there load.
  Chunks more = Split(good);
  std::string &objects = ChunkOf(more, PlanetFile::kChunkObjects);
  // Unlike the count of 0xFFFFFFFF, which is refused, an excess of 1000 still lets the objects
  // that are present load.
  PutU32(objects, 4, U32At(objects, 4) + 1000);
  // A list count past its chunk.
  Chunks lights = Split(good);
  // The light count is at byte 16 of the roles chunk, behind four other words.
  PutU32(ChunkOf(lights, PlanetFile::kChunkRoles), 16, 0x7FFFFFFF);
  // A state count past its chunk.
  Chunks states = Split(good);
  PutU32(ChunkOf(states, PlanetFile::kChunkStates), 0, 0x7FFFFFFF);
  struct Case {
    const char *what;
    std::string bytes;
    const char *message;
  } cases[] = {
      {"object count", Join(more), "ends inside object"},
      {"light count", Join(lights), "light list cannot be read"},
      {"state count", Join(states), "scene states cannot be read"},
  };
  for (const Case &c : cases) {
    Core b;
    RegisterSceneClasses(b);
    // These loads succeed: the damaged list is reported and given up, while the planet from the
    // file is used.
    WithAddressSpaceCap(64u << 20, [&] { EXPECT_EQ(Load(b, c.bytes), 1) << c.what; });
    ASSERT_NE(b.planet, nullptr);
    EXPECT_EQ(b.PlanetRadius(), 6400000.0) << c.what;
    EXPECT_TRUE(AnyMessageHas(Messages(b), c.message)) << c.what;
  }
}

TEST(PlanetFileTest, UnknownObjectIsSkippedWithItsReferencesEmpty) {
  Core a;
  Built built = BuildFull(a);
  const std::string bytes = Save(a);
  Core b;
  // The file contains a cloud layer, and this core can't create one.
  RegisterSceneClasses(b, false);  // no cloud layer class: a missing plug-in
  ASSERT_EQ(Load(b, bytes), 1);
  EXPECT_EQ(b.cloudLayers.Count(), 0);
  auto m = Messages(b);
  EXPECT_TRUE(AnyMessageHas(m, "unknown object id 0x7E0003"));
  // Its stored states have nowhere to go.
  EXPECT_TRUE(AnyMessageHas(m, "stored states of object"));
  // Everything else is there.
  EXPECT_NE(b.atmosphere, nullptr);
  EXPECT_NE(b.planet->params[Planet::kTerrainHeight]->GetFunction(), nullptr);
  (void)built;
}

TEST(PlanetFileTest, UnknownNodeLeavesTheParameterItDroveEmpty) {
  Core a;
  Built built = BuildFull(a);
  const std::string bytes = Save(a);
  Core b;
  // Every class but the graph's node.
  Electrician &e = b.GetElectrician();
  e.Register(new LocalPlug<TestHelperObject, 0x7E0004, OTYPE_HELPEROBJECT>);
  e.Register(new LocalPlug<TestAtmosphere, kAtmosphereID, OTYPE_ATMOSPHERE>);
  e.Register(new LocalPlug<TestBackdrop, kBackdropID, OTYPE_BACKDROP>);
  e.Register(new LocalPlug<TestCloudLayer, 0x7E0003, OTYPE_CLOUDLAYER>);
  ASSERT_EQ(Load(b, bytes), 1);
  // The unknown node drove this parameter; the link has to end up empty instead of pointing at
  // some other object.
  EXPECT_EQ(b.planet->params[Planet::kTerrainHeight]->GetFunction(), nullptr);
  char id[16];
  // Builds the id in upper-case hex, the form in which the message prints it.
  std::snprintf(id, sizeof id, "0x%X", kTestScaleID);
  EXPECT_TRUE(AnyMessageHas(Messages(b), std::string("unknown object id ") + id));
  // The helper only the node held belongs to nobody now; the planet is the only preview object.
  EXPECT_EQ(b.previewObjects.Count(), 1);
  // With the graph gone nothing raises the terrain, so the height is the bare radius.
  EXPECT_EQ(b.PlanetHeight(Vec3d(1, 0, 0), 1.0), 6400000.0);
  (void)built;
}

TEST(PlanetFileTest, RoleOfTheWrongKindOrOutOfRangeIsLeftEmpty) {
  Core a;
  BuildFull(a);
  const std::string good = Save(a);
  // Index 0 is the planet; the camera is 1.
  Chunks planetAsCamera = Split(good);
  // Byte 4 of the roles chunk names the camera and byte 8 the atmosphere. A bad planet index
  // refuses the file, but these two roles can be replaced or left out.
  PutU32(ChunkOf(planetAsCamera, PlanetFile::kChunkRoles), 4, 0);
  Chunks farAtmosphere = Split(good);
  PutU32(ChunkOf(farAtmosphere, PlanetFile::kChunkRoles), 8, 9999);
  {
    Core b;
    RegisterSceneClasses(b);
    ASSERT_EQ(Load(b, Join(planetAsCamera)), 1);
    ASSERT_NE(b.camera, nullptr);  // a new default one
    // Both pointers are converted to their common base, so the comparison is between objects and
    // not between unrelated types.
    EXPECT_NE(static_cast<ParamObj *>(b.camera), static_cast<ParamObj *>(b.planet));
    EXPECT_GT(b.camera->GetPosition(&b.defaultContext).Length(), b.PlanetRadius());
    EXPECT_TRUE(AnyMessageHas(Messages(b), "(0x20001, Planet), which cannot take that role"));
  }
  {
    Core b;
    RegisterSceneClasses(b);
    ASSERT_EQ(Load(b, Join(farAtmosphere)), 1);
    EXPECT_EQ(b.atmosphere, nullptr);
    EXPECT_TRUE(AnyMessageHas(Messages(b), "names object 9999, which the file does not hold"));
  }
}

TEST(PlanetFileTest, UnknownChunksAreSkipped) {
  Core a;
  BuildFull(a);
  const std::string good = Save(a);
  Chunks c = Split(good);
  // One unknown chunk goes in among the known ones and an empty one behind them, so skipping is
  // tried with a payload of 40 bytes and with none.
  c.insert(c.begin() + 1, {77, std::string(40, '\x55')});
  c.emplace_back(0x1234, std::string());
  Core b;
  RegisterSceneClasses(b);
  ASSERT_EQ(Load(b, Join(c)), 1);
  EXPECT_TRUE(Messages(b).empty());
  // Unknown chunks are not carried along: saving gives the original bytes without them.
  EXPECT_EQ(Save(b), good);
}

TEST(PlanetFileTest, StoredLoopAndTooDeepChainLoseTheirLinkWithAMessage) {
  {
    Core a;
    Built built = BuildFull(a);
    // A loop a damaged writer made: the last node drives the first.
    built.chain[2]->params[0]->generator = built.chain[0];
    const std::string bytes = Save(a);
    // The loop was written straight into the generator field, past the checks of SetFunction, so
    // it is taken out the same way once the bytes exist.
    built.chain[2]->params[0]->generator = nullptr;
    Core b;
    RegisterSceneClasses(b);
    ASSERT_EQ(Load(b, bytes), 1);
    EXPECT_TRUE(AnyMessageHas(Messages(b), "would close a loop; the link was dropped"));
    // Evaluating the height at all is the point here: with the loop still in place the call would
    // not come back.
    EXPECT_EQ(b.PlanetHeight(Vec3d(1, 0, 0), 1.0), b.PlanetHeight(Vec3d(1, 0, 0), 1.0));
  }
  {
    Core a;
    RegisterSceneClasses(a);
    // A chain one link past the limit, written around the checks.
    std::vector<TScale *> nodes;
    // 513 nodes: the planet's link to the first and 512 links between them make 513, one more than
    // the limit of 512.
    for (int i = 0; i < ParamObj::kMaxLinkDepth + 1; ++i) nodes.push_back(new TScale);
    a.planet->params[Planet::kTerrainHeight]->generator = nodes[0];
    for (size_t i = 1; i < nodes.size(); ++i) nodes[i - 1]->params[0]->generator = nodes[i];
    const std::string bytes = Save(a);
    // The nodes were never added to the scene, so the test frees them itself. All links are cut
    // first, so no node still refers to a neighbour that is already deleted.
    for (TScale *n : nodes) n->params[0]->generator = nullptr;
    a.planet->params[Planet::kTerrainHeight]->generator = nullptr;
    for (TScale *n : nodes) delete n;
    Core b;
    RegisterSceneClasses(b);
    ASSERT_EQ(Load(b, bytes), 1);
    EXPECT_TRUE(AnyMessageHas(Messages(b), "would make a chain of more than 512 links"));
    int depth = 0;
    // Counts the nodes reachable from the planet, one for each link. 512 remain, so just the
    // deepest link was dropped.
    for (Function *f = b.planet->params[Planet::kTerrainHeight]->GetFunction(); f; f = f->params[0]->GetFunction())
      ++depth;
    EXPECT_EQ(depth, ParamObj::kMaxLinkDepth);
  }
}

TEST(PlanetFileTest, MessagesStopAtTwentyWithACount) {
  Core a;
  RegisterSceneClasses(a);
  // Thirty objects of a class that the loading core doesn't know cause thirty problems: twenty are
  // reported singly and the last message sums up the other ten, 21 in all.
  for (int i = 0; i < 30; ++i) a.AddToRoles(new TestCloudLayer);
  const std::string bytes = Save(a);
  Core b;
  RegisterSceneClasses(b, false);
  ASSERT_EQ(Load(b, bytes), 1);
  auto m = Messages(b);
  ASSERT_EQ(m.size(), 21u);
  for (const auto &e : m) EXPECT_EQ(e.first, "Planet File");
  EXPECT_EQ(m.back().second, "\u2026 and 10 more problems");
}

TEST(PlanetFileTest, PreviewObjectKeepsItsPlacementAndFlagsInItsBody) {
  Electrician e;
  e.Register(new LocalPlug<TestHelperObject, 0x7E0004, OTYPE_HELPEROBJECT>);
  TestHelperObject h;
  // Placement, visibility and change mark are all set away from their defaults, so a field that
  // was not stored can't pass by chance.
  h.Translate(Vec3d(1.5, -2.0, 3.25));
  h.Scale(Vec3d(2, 3, 4));
  h.SetVisible(0);
  h.previewChanged = 0;
  std::stringstream ss;
  VaskOutputStream out(ss);
  // Goes through ObjectStream directly, so the object's own body is tested without a Core or the
  // planet frame.
  ASSERT_TRUE(ObjectStream::Save(out, {&h}));
  VaskInputStream in(ss);
  FunContext ctx;
  ObjectStream::Result r = ObjectStream::Load(in, e, &ctx);
  ASSERT_EQ(r.objects.size(), 1u);
  auto *back = dynamic_cast<TestHelperObject *>(r.objects[0]);
  ASSERT_NE(back, nullptr);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(back->M(i, j), h.M(i, j));
  EXPECT_EQ(back->IsVisible(), 0);
  EXPECT_EQ(back->previewChanged, 0);
  // The objects in a load result belong to the caller here.
  delete back;

  // A body of the base form alone (an older store) keeps the defaults.
  struct Plain : TestHelperObject {
    // Writes the base part only. The class id is inherited, so loading creates an ordinary
    // TestHelperObject that finds no placement in its body.
    int Save(VaskOutputStream &o) override { return ParamObj::Save(o); }
  } plain;
  // Moved before saving, so an origin of 0 after loading shows that the default was kept and not a
  // stored placement.
  plain.Translate(Vec3d(9, 9, 9));
  std::stringstream ps;
  VaskOutputStream pout(ps);
  ASSERT_TRUE(ObjectStream::Save(pout, {&plain}));
  VaskInputStream pin(ps);
  ObjectStream::Result pr = ObjectStream::Load(pin, e, &ctx);
  ASSERT_EQ(pr.objects.size(), 1u);
  auto *old = dynamic_cast<TestHelperObject *>(pr.objects[0]);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->Origin(), Vec3d(0, 0, 0));
  EXPECT_EQ(old->IsVisible(), 1);
  EXPECT_EQ(old->previewChanged, 1);
  delete old;
}

TEST(PlanetFileTest, CopySceneIsEqualAndSharesNoObject) {
  Core a;
  BuildFull(a);
  const std::string bytes = Save(a);
  // The caller owns the copy, and it must outlive the scope below, which works on it.
  std::unique_ptr<Scene> copy(a.CopyScene());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(a.loading, 0);
  // Copying must leave the source core as it was: loading flag at 0 and no messages queued.
  EXPECT_TRUE(Messages(a).empty());
  std::vector<ParamObj *> mine, theirs;
  a.CollectObjects(mine);
  copy->CollectObjects(theirs);
  EXPECT_EQ(mine.size(), theirs.size());
  // The equal counts alone would not reveal a shared object, so each object of the copy is looked
  // up among the originals.
  std::unordered_set<ParamObj *> set(mine.begin(), mine.end());
  for (ParamObj *o : theirs) EXPECT_EQ(set.count(o), 0u);
  const Vec3d at(0.3, 0.9, -0.2);
  const double h = a.PlanetHeight(at, 1.0);
  {
    // While the scope exists, calls on the core act on the copied scene; at the closing brace the
    // core has its own scene again.
    Core::SceneScope scope(copy.get(), &a);
    EXPECT_EQ(Save(a), bytes);
    EXPECT_EQ(a.PlanetHeight(at, 1.0), h);
    EXPECT_EQ(a.eyeHeight, copy->eyeHeight);
    EXPECT_EQ(copy->previewObjects.Count(), 2);
    EXPECT_EQ(copy->defaultContext.camera, copy->camera);
    // A change to the copy stays in the copy.
    a.SetSimplePlanet(1000.0, 0.0);
  }
  // The new radius of 1000 went to the copy, so the core is back at 6400000 and its height is
  // unchanged.
  EXPECT_EQ(a.PlanetRadius(), 6400000.0);
  EXPECT_EQ(copy->planet->Radius(), 1000.0);
  EXPECT_EQ(a.PlanetHeight(at, 1.0), h);
}

}  // namespace

namespace {

TEST(PlanetFileTest, ObjectsReadBeforeARefusalAreFreed) {
  Core a;
  RegisterSceneClasses(a);
  for (int i = 0; i < 3; ++i) a.AddToRoles(new TestCloudLayer);
  const std::string good = Save(a);
  // The objects load, then a part that claims more than the body holds.
  Chunks c = Split(good);
  std::string damaged = Join(c);
  // The head of an unknown chunk that claims 0x7FFFFFF0 bytes but brings none.
  const std::string tail = U32(9) + U32(0x7FFFFFF0);
  // Placed in front of the 8-byte end mark, so the objects have been read by the time the bad
  // length is met.
  damaged.insert(damaged.size() - 8, tail);
  // The frame length grows by the 8 inserted bytes; the outer frame stays consistent and only the
  // inner chunk is wrong.
  PutU32(damaged, 8, U32At(damaged, 8) + static_cast<uint32_t>(tail.size()));
  Core b;
  RegisterSceneClasses(b);
  // The counter runs on across tests, so the difference is what matters.
  const int before = DeleteCounter::Count();
  ASSERT_EQ(Load(b, damaged), 0);
  // One deletion for each of the three cloud layers: more would mean a double deletion, fewer a
  // leak.
  EXPECT_EQ(DeleteCounter::Count() - before, 3);
  EXPECT_TRUE(AnyMessageHas(Messages(b), "ends early"));
  EXPECT_EQ(b.cloudLayers.Count(), 0);
}

}  // namespace
