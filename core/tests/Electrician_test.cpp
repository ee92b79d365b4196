/*
 * Checks that an Electrician takes plugin factories from shared modules, finds them by index or
 * ID, and makes objects from them. LoadModule and LoadDirectory add factories to the list that
 * GetByIndex, GetByID and Create use. The tests own what they create, load or withdraw through
 * unique_ptr. These are declared after the Electrician and so destroyed before it, which matters
 * because their code lives in the loaded module.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "Core.h"
#include "ObjectStream.h"
#include "TestRegistry.h"

namespace {

TEST(Electrician, LoadsTheTestPluginAndCreatesByID) {
  Electrician e;
  ASSERT_TRUE(e.LoadModule(TestPluginDir() + "/test_plugin.so"));
  ASSERT_EQ(e.NumPlugins(), 5);
  // Indexes follow this order, so reordering the module's classes would break the check.
  const uint32_t ids[] = {kTestScaleID, kTestVersionedID, kTestHiddenID, kTestFlatNoiseID, kTestPolyID};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(e.GetByIndex(i)->UniqueID(), ids[i]);
  EXPECT_EQ(e.GetByIndex(5), nullptr);
  EXPECT_EQ(e.GetByIndex(-1), nullptr);
  EXPECT_EQ(e.GetByID(kTestHiddenID)->Hidden(), 1);
  EXPECT_EQ(e.GetByID(kTestScaleID)->Hidden(), 0);
  EXPECT_EQ(e.GetByID(kTestFlatNoiseID)->Type(), OTYPE_NOISE);
  EXPECT_EQ(e.GetByID(kTestScaleID)->Description(), "Test Scale");
  std::unique_ptr<Plugged> hidden(e.Create(kTestHiddenID));  // still creatable
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->ClassName(), "Test Hidden");
  EXPECT_EQ(e.Create(0xDEADBEEF), nullptr);
  EXPECT_EQ(e.GetByID(0xDEADBEEF), nullptr);
}

TEST(Electrician, ObjectsFromAModuleSaveAndLoadBack) {
  Electrician e;
  ASSERT_TRUE(e.LoadModule(TestPluginDir() + "/test_plugin.so"));
  std::unique_ptr<Plugged> made(e.Create(kTestScaleID));
  ParamObj *obj = dynamic_cast<ParamObj *>(made.get());
  ASSERT_NE(obj, nullptr);  // one type identity across the module boundary
  // 8.25 is an exact binary fraction, so the comparisons need no tolerance; the loaded function
  // must give 16.5.
  obj->params[0]->Set(8.25, &globalCore->defaultContext);
  obj->params[2]->Set(Vec3d(-1, 0.5, 9), &globalCore->defaultContext);
  std::stringstream ss;
  VaskOutputStream out(ss);
  ASSERT_TRUE(ObjectStream::Save(out, {obj}));
  VaskInputStream in(ss);
  ObjectStream::Result r = ObjectStream::Load(in, e, &globalCore->defaultContext);
  ASSERT_EQ(r.objects.size(), 1u);
  std::unique_ptr<Plugged> back(r.objects[0]);
  ParamObj *b = dynamic_cast<ParamObj *>(back.get());
  ASSERT_NE(b, nullptr);
  for (int i = 0; i < obj->numParams; ++i) EXPECT_TRUE(b->params[i]->IsIdentical(obj->params[i])) << i;
  Function *f = dynamic_cast<Function *>(b);
  ASSERT_NE(f, nullptr);
  double v = 0;
  f->Eval(v, &globalCore->defaultContext);
  EXPECT_EQ(v, 8.25 * 2.0);
}

TEST(Electrician, BrokenModulesAreReportedAndSkipped) {
  char dir[] = "/tmp/vask_plugins_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string d = dir;
  { std::ofstream(d + "/garbage.so") << "not an ELF file"; }
  { std::ofstream(d + "/notes.txt") << "ignored"; }
  // The two writers above are temporaries, so their files are closed and complete before the
  // directory is scanned.
  std::string cmd = "cp '" + TestPluginDir() + "/no_entry.so' '" + TestPluginDir() + "/test_plugin.so' " + d;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Electrician e;
  // Of four files just test_plugin.so loads. The other two .so files become problems, while
  // notes.txt is passed over without one.
  EXPECT_EQ(e.LoadDirectory(d), 1);
  EXPECT_EQ(e.NumPlugins(), 5);
  EXPECT_EQ(e.Problems().size(), 2u);  // the garbage file and the module without entry points
  std::unique_ptr<Plugged> p(e.Create(kTestPolyID));
  EXPECT_NE(p, nullptr);
  EXPECT_EQ(e.LoadDirectory(d + "/missing"), 0);
  // The module is still loaded here; POSIX keeps the mapping of a deleted file usable.
  std::system(("rm -rf '" + d + "'").c_str());
}

TEST(Electrician, DuplicateIdsKeepTheFirstFactory) {
  Electrician e;
  // These classes take four of the module's five ids first. A clash is no failure: LoadModule
  // still returns true.
  RegisterTestClasses(e);
  int before = e.NumPlugins();
  ASSERT_TRUE(e.LoadModule(TestPluginDir() + "/test_plugin.so"));
  // Only the hidden class is new; the others' ids are taken.
  EXPECT_EQ(e.NumPlugins(), before + 1);
  std::unique_ptr<Plugged> p(e.Create(kTestScaleID));
  EXPECT_NE(p, nullptr);
}

TEST(Electrician, AWithdrawnFactoryMakesNothingUntilItIsBack) {
  Electrician e;
  ASSERT_TRUE(e.LoadModule(TestPluginDir() + "/test_plugin.so"));
  std::unique_ptr<Plugged> before(e.Create(kTestScaleID));
  ASSERT_NE(before, nullptr);
  // The factory now belongs to the caller, so lookups by its id give null and the count falls from
  // 5 to 4. Register takes a bare pointer, hence the release below.
  std::unique_ptr<Plugin> factory = e.Withdraw(kTestScaleID);
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->UniqueID(), kTestScaleID);
  EXPECT_EQ(e.NumPlugins(), 4);
  EXPECT_EQ(e.GetByID(kTestScaleID), nullptr);
  EXPECT_EQ(e.Create(kTestScaleID), nullptr);
  EXPECT_EQ(e.Withdraw(kTestScaleID), nullptr);
  EXPECT_EQ(e.Withdraw(0xDEADBEEF), nullptr);
  EXPECT_EQ(before->UniqueID(), kTestScaleID);  // what it made lives on
  // Given back before the module closes, it is freed with the others.
  e.Register(factory.release());
  std::unique_ptr<Plugged> after(e.Create(kTestScaleID));
  EXPECT_NE(after, nullptr);
  EXPECT_EQ(e.NumPlugins(), 5);
}

}  // namespace
