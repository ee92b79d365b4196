/*
 * Checks how a planet description is read into a scene, built into a planet file and refused when
 * it is wrong. The tests share one core, made the process's global core for the suite, while
 * scenes are created per test, or per case for the errors. Good text is judged by the objects,
 * links and values it yields and by loading the built bytes into a second core. Bad text is judged
 * by its message and by what is left behind. The last test runs the command line tool as a
 * separate process and compares its file with a build made here.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include "Camera.h"
#include "Core.h"
#include "FSampleLeaf.h"
#include "Moon.h"
#include "Planet.h"
#include "PlanetDescription.h"
#include "Sun.h"

namespace {

// Where two byte strings first differ (their length when one is a prefix), or
// nothing: binary planets are not printed whole.
std::string Mismatch(const std::string &a, const std::string &b) {
  if (a == b) return "";
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "differ at byte " + std::to_string(i) + " of " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Description : public ::testing::Test {
 protected:
  static Core *core;
  static Core *saved;
  // The suite's core is the process's core: objects report to it and the
  // altitude reads its planet.
  static void SetUpTestSuite() {
    core = new Core;
    saved = globalCore;
    globalCore = core;
    core->Initialize(nullptr);
  }
  static void TearDownTestSuite() {
    // The former global core returns before this one is freed, so the global pointer does not
    // dangle.
    globalCore = saved;
    delete core;
    core = nullptr;
  }
  static std::string Tiny() { return ReadFile(TEST_PLANETS_DIR "/tiny.vkd"); }
};
Core *Description::core = nullptr;
Core *Description::saved = nullptr;

TEST_F(Description, ReadsObjectsValuesLinksRolesTimeAndStates) {
  Scene scene;
  std::string error;
  ASSERT_TRUE(PlanetDescription::Read(Tiny(), "tiny.vkd", *core, scene, error)) << error;
  ASSERT_NE(scene.planet, nullptr);
  EXPECT_EQ(scene.planet->Radius(), 1000.0);
  EXPECT_EQ(scene.planet->SeaLevel(), 5.0);
  // The cast shows that the link reached the terrain height and that the generator has the right
  // class.
  EXPECT_NE(dynamic_cast<FLatitude *>(scene.planet->params[Planet::kTerrainHeight]->GetFunction()), nullptr);
  ASSERT_NE(scene.camera, nullptr);
  EXPECT_EQ(scene.camera->GetPosition(), Vec3d(0, 0, 3000));
  ASSERT_EQ(scene.lights.Count(), 1);
  EXPECT_NE(dynamic_cast<Sun *>(scene.lights.Get(0)), nullptr);
  ASSERT_EQ(scene.satellites.Count(), 1);
  auto *moon = dynamic_cast<Moon *>(scene.satellites.Get(0));
  ASSERT_NE(moon, nullptr);
  EXPECT_FLOAT_EQ(scene.sunPosition, 0.25f);
  EXPECT_FLOAT_EQ(scene.yearTime, 0.5f);
  // At least five objects exist here: the planet, its height generator, the camera, the sun and
  // the moon. The count of four shows that not every object made is listed as a scene object.
  EXPECT_EQ(scene.sceneObjects.Count(), 4);
  ASSERT_EQ(scene.previewObjects.Count(), 1);  // rebuilt: the planet
  EXPECT_EQ(scene.previewObjects.Get(0), scene.planet);
  // The state holds its value over the base.
  ASSERT_EQ(scene.sceneStates.Count(), 1);
  EXPECT_EQ(scene.sceneStates.Get(0)->name, "Big Moon");
  // Makes this scene the core's current one, so that the state calls below act on it. Declared
  // after the scene, it ends before the scene is destroyed.
  Core::SceneScope scope(&scene, core);
  EXPECT_EQ(moon->GetParam(0)->GetDouble(&scene.defaultContext), 30.0);
  // Weight 1 applies the state in full, taking the moon's first parameter from its base of 30 to
  // 60.
  std::vector<SceneState> states{{"Big Moon", 0, 1.0}};
  core->SetSceneStateValues(states);
  EXPECT_EQ(moon->GetParam(0)->GetDouble(&scene.defaultContext), 60.0);
}

TEST_F(Description, TheFileIsThePlanetDataAndTheSmallestBlock) {
  std::string bytes, again, error;
  ASSERT_TRUE(PlanetDescription::Build(Tiny(), "tiny.vkd", *core, bytes, error)) << error;
  // A second build of the same text must give the same bytes, so nothing variable may enter the
  // file.
  ASSERT_TRUE(PlanetDescription::Build(Tiny(), "tiny.vkd", *core, again, error)) << error;
  EXPECT_EQ(Mismatch(bytes, again), "");
  const unsigned char block[8] = {0x8D, 0x8C, 0x8B, 0x8A, 0xFF, 0xFF, 0, 0};
  // Guards the subtraction below: with fewer than eight bytes the unsigned result would wrap and
  // substr would throw.
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(Mismatch(bytes.substr(bytes.size() - 8), std::string(reinterpret_cast<const char *>(block), 8)), "");
  // The planet data alone is what the core reads and writes again.
  Core other;
  // A fresh core knows nothing of the build, so what it loads comes from the bytes alone.
  other.Initialize(nullptr);
  std::istringstream s(bytes);
  VaskInputStream in(s);
  ASSERT_EQ(other.LoadTheFile(in), 1);
  EXPECT_EQ(other.QueuedMessageCount(), 0);
  // The load must stop right before the eight-byte block, leaving it unread.
  EXPECT_EQ(static_cast<size_t>(s.tellg()), bytes.size() - 8);
  std::ostringstream out;
  VaskOutputStream o(out);
  ASSERT_TRUE(other.SaveTheFile(o));
  EXPECT_EQ(Mismatch(out.str(), bytes.substr(0, bytes.size() - 8)), "");
}

// Each error names the file and its line, and leaves nothing.
TEST_F(Description, ErrorsNameTheLineAndLeaveNothing) {
  const std::string head = "object p 0x20001 \"Planet\"\nrole planet p\n";  // lines 1 and 2
  struct Case {
    std::string text;
    int line;
    const char *says;
  } cases[] = {
      {head + "object x 0x7F7F7F \"Planet\"\n", 3, "no class has the unique id 0x7F7F7F"},
      {head + "object x 0x20002 \"Planet\"\n", 3, "is \"Camera\", not \"Planet\""},
      {head + "object x zz \"Camera\"\n", 3, "is not a unique id"},
      {head + "set q \"Radius\" 5\n", 3, "unknown label \"q\""},
      {head + "set p \"Radios\" 5\n", 3, "has no parameter \"Radios\""},
      {head + "# fine\n\nset p \"Radius\" 6e6x\n", 5, "\"6e6x\" is not a number"},
      {head + "set p \"Radius\" 1 2\n", 3, "the value must be a number"},
      {head + "set p \"Radius\" \"6\"\n", 3, "the value must be a number"},
      {head + "set p \"Sea?\" 1.5\n", 3, "\"1.5\" is not an integer"},
      {head + "set p \"Radius\n", 3, "a string is not closed"},
      {head + "grow p\n", 3, "unknown statement \"grow\""},
      {head + "object p 0x20002 \"Camera\"\n", 3, "the label \"p\" is taken"},
      {head + "object c 0x20002 \"Camera\"\nrole planet c\n", 4, "cannot be the planet"},
      {head + "object q 0x20001 \"Planet\"\nrole planet q\n", 4, "already has a planet"},
      {head + "role sky p\n", 3, "unknown role \"sky\""},
      {head + "object c 0x20002 \"Camera\"\ndrive p \"Radius\" c\n", 4, "is no function"},
      {head + "object a 0x20031 \"Altitude\"\nplug p 0 a\n", 4, "has no sub-plug slot 0"},
      {head + "time noon 0.5\n", 3, "\"noon\" is not a number"},
      {head + "object c 0x20002 \"Camera\"\nstate \"S\" c \"Position\" 1 2 3\n", 4, "no part of a state"},
      {head + "state \"\" p \"Radius\" 5\n", 3, "a state needs a name"},
      {head + "state \"S\" p \"Radius\" x\n", 3, "\"x\" is not a number"},
      {"object p 0x20001 \"Planet\"\nset p \"Radius\" 7\n", 3, "no planet"},
      {head + "set p \"Radius\" nan\n", 3, "\"nan\" is not a number"},
      {head + "set p \"Radius\" 1e400\n", 3, "\"1e400\" is not a number"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // A new scene for each case, since Read must be given an empty one.
    Scene scene;
    std::string error;
    EXPECT_FALSE(PlanetDescription::Read(c.text, "bad.vkd", *core, scene, error));
    const std::string where = "bad.vkd:" + std::to_string(c.line) + ": ";
    // The message has to begin with the file and line, not merely contain them.
    EXPECT_EQ(error.compare(0, where.size(), where), 0) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(scene.planet, nullptr);
    EXPECT_EQ(scene.sceneObjects.Count(), 0);
    // A marker value: a failed build must leave the caller's bytes as they were.
    std::string bytes = "untouched";
    EXPECT_FALSE(PlanetDescription::Build(c.text, "bad.vkd", *core, bytes, error));
    EXPECT_EQ(bytes, "untouched");
  }
}

// A value the object itself refuses when it is updated makes the build fail
// with the object's own message; older messages stay queued.
TEST_F(Description, AnObjectsRefusalFailsTheBuild) {
  // Queued before the build, which must tell its own messages from those already waiting.
  core->AddErrorMessage("Earlier", "kept");
  std::string bytes, error;
  // 0 is a well-formed number, so the text parses and the refusal comes from the planet itself.
  // Its message therefore carries the file name but no line.
  EXPECT_FALSE(PlanetDescription::Build("object p 0x20001 \"Planet\"\nset p \"Radius\" 0\nrole planet p\n", "r.vkd",
                                        *core, bytes, error));
  EXPECT_NE(error.find("r.vkd: Planet: The radius must be a number above 0"), std::string::npos) << error;
  EXPECT_TRUE(bytes.empty());
  // Only the earlier message may remain: the refusal has moved from the queue into error. Fetching
  // the message below also leaves the shared core's queue empty.
  ASSERT_EQ(core->QueuedMessageCount(), 1);
  std::string caption, message;
  core->GetQueuedMessage(caption, message);
  EXPECT_EQ(message, "kept");
}

TEST_F(Description, StringsAndCommentsAndSpacing) {
  Scene scene;
  std::string error;
  // Mixes leading blanks, tabs, quotes inside a comment, a carriage return before the line feed
  // and a number with a plus sign; all must be accepted.
  const std::string text =
      "\t object  p\t0x20001 \"Planet\"   # a planet \"with\" a comment\r\n"
      "role planet p\n"
      "object m 0x20003 \"Moon\"\n"
      "set m \"Radius\" +12.5\n"
      "role satellite m\n";
  ASSERT_TRUE(PlanetDescription::Read(text, "x.vkd", *core, scene, error)) << error;
  ASSERT_EQ(scene.satellites.Count(), 1);
  EXPECT_EQ(scene.satellites.Get(0)->GetParam(0)->GetBaseDouble(), 12.5);
}

// system returns a wait status, not the exit code, so it is decoded here; a tool that did not exit
// normally gives -1. The shell splits args at spaces, so paths in it must contain none.
int RunTool(const std::string &args) {
  const int status = std::system((std::string(VKGBUILD) + " " + args + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Description, TheToolWritesAtomicallyOrNothing) {
  // An array, because mkdtemp writes the chosen name over the X characters.
  char dir[] = "/tmp/vkgbuild-test-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string d = dir;
  {
    // The inner block closes the stream, so the text is on disk before the tool reads it.
    std::ofstream bad(d + "/bad.vkd");
    bad << "object p 0x20001 \"Planet\"\nset p \"Radius\" big\n";
  }
  EXPECT_NE(RunTool(d + "/bad.vkd " + d + "/out.vkg"), 0);
  // Opening for reading fails when the file does not exist, so a failed run must not have created
  // it.
  EXPECT_FALSE(std::ifstream(d + "/out.vkg").good());
  EXPECT_NE(RunTool(d + "/missing.vkd " + d + "/out.vkg"), 0);
  EXPECT_NE(RunTool(""), 0);
  ASSERT_EQ(RunTool(std::string(TEST_PLANETS_DIR) + "/tiny.vkd " + d + "/out.vkg"), 0);
  std::string bytes, error;
  ASSERT_TRUE(PlanetDescription::Build(Tiny(), "tiny.vkd", *core, bytes, error));
  // The tool and the call in this process must produce the same bytes.
  EXPECT_EQ(Mismatch(ReadFile(d + "/out.vkg"), bytes), "");
  // Nothing else is left beside it.
  const std::string listing = d + ".listing";
  // The listing is written beside the directory, as inside it would list itself. With -A hidden
  // names show too, so a leftover temporary file would be seen.
  ASSERT_EQ(std::system(("ls -A " + d + " > " + listing).c_str()), 0);
  EXPECT_EQ(ReadFile(listing), "bad.vkd\nout.vkg\n");
  std::system(("rm -rf " + d + " " + listing).c_str());
}

}  // namespace
