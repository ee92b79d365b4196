#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "Core.h"
#include "ObjectStream.h"
#include "TestRegistry.h"

namespace {

struct Loaded {
  ObjectStream::Result r;
  ~Loaded() {
    for (Plugged *p : r.objects) delete p;
  }
};

std::string SaveAll(const std::vector<Plugged *> &roots) {
  std::stringstream ss;
  VaskOutputStream out(ss);
  EXPECT_TRUE(ObjectStream::Save(out, roots));
  return ss.str();
}

void LoadAll(const std::string &bytes, Electrician &e, Loaded &l) {
  std::stringstream ss(bytes);
  VaskInputStream in(ss);
  l.r = ObjectStream::Load(in, e, &globalCore->defaultContext);
}

class ObjectStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestClasses(registry); }
  Electrician registry;
};

TEST_F(ObjectStreamTest, GraphRoundTripKeepsParametersGeneratorsAndSubPlugs) {
  TScale root;
  TScale gen;
  TFlatNoise basis;
  root.params[0]->Set(4.0, &globalCore->defaultContext);
  root.params[3]->Set(std::string("a|b\0c", 5), &globalCore->defaultContext);
  gen.params[1]->Set(-3.0, &globalCore->defaultContext);
  basis.params[0]->Set(0.75, &globalCore->defaultContext);
  ConnectGenerator(root.params[1], &gen);
  root.SetSubPlug(0, &basis);

  Loaded l;
  LoadAll(SaveAll({&root}), registry, l);
  ASSERT_TRUE(l.r.ok);
  ASSERT_EQ(l.r.objects.size(), 3u);  // root, then what it reaches
  TScale *r = dynamic_cast<TScale *>(l.r.objects[0]);
  ASSERT_NE(r, nullptr);
  for (int i = 0; i < root.numParams; ++i) {
    EXPECT_TRUE(r->params[i]->IsIdentical(root.params[i])) << i;
    EXPECT_EQ(r->params[i]->name, root.params[i]->name) << i;
  }
  TScale *g = dynamic_cast<TScale *>(r->params[1]->generator);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->params[1]->GetBaseDouble(), -3.0);
  TFlatNoise *b = dynamic_cast<TFlatNoise *>(r->GetSubPlug(0));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->level, 0.75);  // its Update ran before any evaluation
  FunContext c;
  c.point = Vec3d(1, 0, 0);
  double v = 0;
  r->Eval(v, &c);
  basis.Update(-1, &globalCore->defaultContext);
  double expect = 0;
  root.Eval(expect, &c);
  EXPECT_EQ(v, expect);
}

TEST_F(ObjectStreamTest, LifecyclePostLoadThenEveryIndexThenMinusOne) {
  TScale a;
  Loaded l;
  LoadAll(SaveAll({&a}), registry, l);
  TScale *r = dynamic_cast<TScale *>(l.r.objects.at(0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->postLoads, 1);
  EXPECT_EQ(r->updates, (std::vector<int>{0, 1, 2, 3, -1}));
}

TEST_F(ObjectStreamTest, EmptySlotIsMadeInTheStoredType) {
  TPoly p;
  p.CreateDefaultParameter(0, PTYPE_VEC3D);
  p.params[0]->Set(Vec3d(1, 2, 3), &globalCore->defaultContext);
  Loaded l;
  LoadAll(SaveAll({&p}), registry, l);
  TPoly *r = dynamic_cast<TPoly *>(l.r.objects.at(0));
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->params[0], nullptr);
  EXPECT_EQ(r->params[0]->Type(), PTYPE_VEC3D);
  EXPECT_EQ(r->params[0]->GetBaseVec3d(), Vec3d(1, 2, 3));
}

// Streams holding a damaged object between two good ones: the bad one fails
// alone and the stream goes on after it.
struct Damage {
  const char *what;
  void (*apply)(std::string &body);  // edits the middle object's stored bytes
};

TEST_F(ObjectStreamTest, DamagedObjectFailsAloneAndTheStreamContinues) {
  // The middle object is a TVersioned; find its bytes by saving it alone.
  TVersioned mid;
  std::string alone;
  {
    std::stringstream s;
    VaskOutputStream o(s);
    o << mid.UniqueID();
    mid.Save(o);
    alone = s.str();
  }
  // Offsets inside the stored object: id 0, version 4, length 8, body 12.
  // Body: sub-plug count 12, curve count 16, record count 20, first record 24.
  std::vector<Damage> cases = {
      {"unknown id", [](std::string &b) { b[0] = '\x55'; }},
      {"unknown version", [](std::string &b) { b[4] = 9; }},
      {"bad PTYPE", [](std::string &b) { b[28] = 42; }},
      {"bad tag", [](std::string &b) { b[24] = 3; }},
      {"lying record count", [](std::string &b) { b[23] = '\x40'; }},
      {"damaged second record", [](std::string &b) { b[91] = '\x7f'; }},
  };
  for (const Damage &d : cases) {
    std::string bad = alone;
    d.apply(bad);
    TScale first, last;
    first.params[0]->Set(11.0, &globalCore->defaultContext);
    last.params[0]->Set(33.0, &globalCore->defaultContext);
    std::string head = SaveAll({&first});
    std::string tail = SaveAll({&last});
    // Build: magic, count 3, first object, damaged, last object.
    std::string stream = head.substr(0, 4);
    std::string three("\x03\x00\x00\x00", 4);
    stream += three + head.substr(8) + bad + tail.substr(8);
    Loaded l;
    LoadAll(stream, registry, l);
    ASSERT_EQ(l.r.objects.size(), 3u) << d.what;
    EXPECT_EQ(l.r.objects[1], nullptr) << d.what;
    EXPECT_FALSE(l.r.problems.empty()) << d.what;
    TScale *a = dynamic_cast<TScale *>(l.r.objects[0]);
    TScale *c = dynamic_cast<TScale *>(l.r.objects[2]);
    ASSERT_TRUE(a && c) << d.what;
    EXPECT_EQ(a->params[0]->GetBaseDouble(), 11.0) << d.what;
    EXPECT_EQ(c->params[0]->GetBaseDouble(), 33.0) << d.what;
  }
}

TEST_F(ObjectStreamTest, TruncatedLastObjectFailsAlone) {
  TScale first;
  TVersioned second;
  first.params[0]->Set(5.0, &globalCore->defaultContext);
  std::string bytes = SaveAll({&first, &second});
  for (size_t cut = 1; cut < 100; cut += 7) {
    Loaded l;
    LoadAll(bytes.substr(0, bytes.size() - cut), registry, l);
    ASSERT_GE(l.r.objects.size(), 1u) << cut;
    TScale *a = dynamic_cast<TScale *>(l.r.objects[0]);
    ASSERT_NE(a, nullptr) << cut;
    EXPECT_EQ(a->params[0]->GetBaseDouble(), 5.0);
    if (l.r.objects.size() > 1) {
      EXPECT_EQ(l.r.objects[1], nullptr) << cut;
    }
    EXPECT_FALSE(l.r.problems.empty()) << cut;
  }
}

TEST_F(ObjectStreamTest, OldVersionLoadsFromTheFirstRecordAndRefusalFailsCleanly) {
  // Version 1 stored only "Gain": write it by hand.
  auto oldStream = [](int32_t version) {
    std::stringstream body;
    VaskOutputStream b(body);
    b << int32_t(0) << int32_t(0);  // no sub-plugs, no curves
    SParam<double> gain(nullptr, 6.5);
    gain.Save(b);
    std::stringstream s;
    VaskOutputStream o(s);
    o << ObjectStream::kMagic << uint32_t(1) << kTestVersionedID << version
      << static_cast<uint32_t>(body.str().size());
    o.Write(body.str().data(), body.str().size());
    return s.str();
  };
  {
    Loaded l;
    LoadAll(oldStream(1), registry, l);
    TVersioned *v = dynamic_cast<TVersioned *>(l.r.objects.at(0));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->params[0]->GetBaseDouble(), 6.5);
    EXPECT_EQ(v->params[1]->GetBaseInt(), 7);  // not stored in version 1: default
  }
  for (int32_t version : {0, 3, 99, -5}) {
    Loaded l;
    LoadAll(oldStream(version), registry, l);
    ASSERT_EQ(l.r.objects.size(), 1u);
    EXPECT_EQ(l.r.objects[0], nullptr) << version;
    EXPECT_FALSE(l.r.problems.empty());
  }
}

TEST_F(ObjectStreamTest, FrameDamageIsReportedWithoutObjects) {
  for (std::string bytes : {std::string(), std::string("garbage!"), std::string("\x42\x4f\x4b\x56\xff\xff\xff\xff", 8)}) {
    Loaded l;
    LoadAll(bytes, registry, l);
    EXPECT_FALSE(l.r.ok);
    EXPECT_TRUE(l.r.objects.empty());
    EXPECT_FALSE(l.r.problems.empty());
  }
}

TEST_F(ObjectStreamTest, CycleIsStoredOnce) {
  TScale a, b;
  ConnectGenerator(a.params[0], &b);
  ConnectGenerator(b.params[0], &a);
  std::vector<Plugged *> all = ObjectStream::Reachable({&a});
  EXPECT_EQ(all.size(), 2u);
  Loaded l;
  LoadAll(SaveAll({&a}), registry, l);
  ASSERT_EQ(l.r.objects.size(), 2u);
  TScale *ra = dynamic_cast<TScale *>(l.r.objects[0]);
  TScale *rb = dynamic_cast<TScale *>(l.r.objects[1]);
  ASSERT_TRUE(ra && rb);
  EXPECT_EQ(ra->params[0]->generator, rb);
  EXPECT_EQ(rb->params[0]->generator, ra);
  ra->params[0]->SetFunction(nullptr);
  rb->params[0]->SetFunction(nullptr);
  a.params[0]->SetFunction(nullptr);
  b.params[0]->SetFunction(nullptr);
}

}  // namespace
