/*
 * Saves graphs of test objects to bytes, often edits those bytes, and loads them again to see what
 * survives. SaveAll and LoadAll wrap ObjectStream, and a Loaded owns the resulting objects. The
 * cases cover intact graphs, damaged or truncated objects, links that form loops or run too deep,
 * and counts that claim more data than is present. For the last group the program's global
 * operator new is replaced, so that the largest single request during a load can be measured.
 * Classes must be registered with the Electrician before a stream that names them is loaded.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include <cmath>
#include <memory>
#include <sstream>

#include "Core.h"
#include "CurveHolder.h"
#include "ObjectStream.h"
#include "TestRegistry.h"

// The largest single allocation while armed, so a load can be shown to ask
// for no more than the bytes it was given justify. The compiler cannot see
// that both halves below use malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Atomic because operator new can be called from any thread. Both variables are
// constant-initialised, so allocations made by static constructors before main already find them
// valid.
std::atomic<bool> gRecording{false};
std::atomic<size_t> gLargest{0};
void *Allocate(size_t n) {
  if (gRecording) {
    size_t seen = gLargest;
    // A failed exchange reloads seen with the current maximum, so the loop ends either when n has
    // been stored or when another thread has stored something at least as large.
    while (n > seen && !gLargest.compare_exchange_weak(seen, n)) {
    }
  }
  // malloc(0) may return null, which would be mistaken for exhausted memory, so a request for zero
  // bytes asks for one.
  if (void *p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace
// These replace the operators for the whole test program. The new and delete forms must change
// together, since memory from malloc has to go back through free. Over-aligned allocations use
// other overloads and are not recorded.
void *operator new(size_t n) { return Allocate(n); }
void *operator new[](size_t n) { return Allocate(n); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, size_t) noexcept { std::free(p); }
void operator delete[](void *p, size_t) noexcept { std::free(p); }

namespace {

struct Loaded {
  ObjectStream::Result r;
  ~Loaded() {
    // Entries for objects that failed to load are null, and deleting null does nothing.
    for (Plugged *p : r.objects) delete p;
  }
};

std::string SaveAll(const std::vector<Plugged *> &roots) {
  std::stringstream ss;
  VaskOutputStream out(ss);
  // A non-fatal check, so the bytes written so far are still returned after a failed save.
  EXPECT_TRUE(ObjectStream::Save(out, roots));
  return ss.str();
}

void LoadAll(const std::string &bytes, Electrician &e, Loaded &l) {
  std::stringstream ss(bytes);
  VaskInputStream in(ss);
  // Assigning replaces the earlier result without deleting its objects, so use a fresh Loaded for
  // each load.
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
  // The explicit length of 5 keeps the embedded zero byte; a text stored as a C string would come
  // back as "a|b".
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
  // The original basis has only been Set so far. Updating it here, as the load did for its copy,
  // makes both evaluations use the level 0.75.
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
  // One call for each parameter index from 0 to 3, then a single -1 for the object as a whole.
  EXPECT_EQ(r->updates, (std::vector<int>{0, 1, 2, 3, -1}));
}

TEST_F(ObjectStreamTest, EmptySlotIsMadeInTheStoredType) {
  TPoly p;
  // The slot has no parameter until this call. The loaded object starts with the same empty slot,
  // so the type has to come from the stream.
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
    // Save writes the version, length and body but not the id, so the id is put in front by hand
    // to match the form inside a stream.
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
  // None of the edits touches the object length at offset 8, which tells the loader where the next
  // object begins. Numbers are little-endian, so byte 23 is the high byte of the record count at
  // 20, and 0x40 there adds 0x40000000 to it.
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
    // Skipping 8 bytes drops the magic and the count of each single-object stream, leaving just
    // the stored object.
    stream += three + head.substr(8) + bad + tail.substr(8);
    Loaded l;
    LoadAll(stream, registry, l);
    // The failed object keeps its place as a null entry, so the indices of its neighbours do not
    // shift.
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
  // The cuts run from 1 to 99 bytes in steps of 7. For each one the first object must still load
  // whole, while the second may be null or absent from the list.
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
    // The body goes into a buffer of its own because its length has to be written before it.
    std::stringstream body;
    VaskOutputStream b(body);
    b << int32_t(0) << int32_t(0);  // no sub-plugs, no curves
    SParam<double> gain(nullptr, 6.5);
    gain.Save(b);
    std::stringstream s;
    VaskOutputStream o(s);
    o << ObjectStream::kMagic << uint32_t(1) << kTestVersionedID << version << static_cast<uint32_t>(body.str().size());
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
  // The body is the one that version 1 accepts, so these loads can fail only because of the
  // version number.
  for (int32_t version : {0, 3, 99, -5}) {
    Loaded l;
    LoadAll(oldStream(version), registry, l);
    ASSERT_EQ(l.r.objects.size(), 1u);
    EXPECT_EQ(l.r.objects[0], nullptr) << version;
    EXPECT_FALSE(l.r.problems.empty());
  }
}

TEST_F(ObjectStreamTest, FrameDamageIsReportedWithoutObjects) {
  // No input, a wrong magic, and a full eight-byte header whose count of 0xFFFFFFFF has no objects
  // behind it. Here ok is false, unlike a dropped link, which leaves ok true and adds a problem
  // line.
  for (std::string bytes :
       {std::string(), std::string("garbage!"), std::string("\x42\x4f\x4b\x56\xff\xff\xff\xff", 8)}) {
    Loaded l;
    LoadAll(bytes, registry, l);
    EXPECT_FALSE(l.r.ok);
    EXPECT_TRUE(l.r.objects.empty());
    EXPECT_FALSE(l.r.problems.empty());
  }
}

// A loop written straight into the public members (which the link checks
// cannot see) is still stored once per object; loading it keeps every
// object and drops the link that would close it, with a line naming it.
struct StoredLoop {
  int length;
  bool closeBySlot;  // the closing link is a sub-plug, else a generator
};

TEST_F(ObjectStreamTest, StoredLoopIsDroppedAndTheObjectsKept) {
  // Length 1 is an object linked to itself. The objects form a chain through parameter 0, and the
  // last one closes it back to the first.
  for (StoredLoop c : {StoredLoop{1, false}, StoredLoop{2, false}, StoredLoop{3, false}, StoredLoop{1, true},
                       StoredLoop{2, true}, StoredLoop{3, true}}) {
    std::string what = std::to_string(c.length) + (c.closeBySlot ? " by slot" : " by generator");
    std::vector<std::unique_ptr<TScale>> n;
    for (int i = 0; i < c.length; ++i) n.emplace_back(new TScale);
    for (int i = 0; i + 1 < c.length; ++i) ASSERT_TRUE(n[i]->params[0]->SetFunction(n[i + 1].get()));
    TScale &last = *n.back();
    if (c.closeBySlot) {
      last.subPlugs[0] = n[0].get();
    } else {
      last.params[1]->generator = n[0].get();
    }
    // Each object must be listed once although the walk returns to its start; without that the
    // save below could not end.
    EXPECT_EQ(ObjectStream::Reachable({n[0].get()}).size(), static_cast<size_t>(c.length)) << what;
    std::string bytes = SaveAll({n[0].get()});
    // Takes the closing link out again, so the originals no longer form a loop when they are
    // destroyed.
    last.subPlugs[0] = nullptr;
    last.params[1]->generator = nullptr;

    Loaded l;
    LoadAll(bytes, registry, l);
    ASSERT_TRUE(l.r.ok) << what;
    ASSERT_EQ(l.r.objects.size(), static_cast<size_t>(c.length)) << what;
    std::vector<TScale *> r;
    for (Plugged *p : l.r.objects) r.push_back(dynamic_cast<TScale *>(p));
    for (TScale *t : r) ASSERT_NE(t, nullptr) << what;
    // The path down stays, the closing link (the last one made) is gone.
    for (int i = 0; i + 1 < c.length; ++i) EXPECT_EQ(r[i]->params[0]->generator, r[i + 1]) << what;
    EXPECT_EQ(r.back()->params[1]->generator, nullptr) << what;
    EXPECT_EQ(r.back()->GetSubPlug(0), nullptr) << what;
    ASSERT_EQ(l.r.problems.size(), 1u) << what;
    const std::string &line = l.r.problems[0];
    // Objects are stored in the order they are reached from the root, so the one holding the
    // closing link has index length - 1.
    std::string object = "Test Scale (object " + std::to_string(c.length - 1) + ")";
    EXPECT_NE(line.find(object), std::string::npos) << line;
    EXPECT_NE(line.find(c.closeBySlot ? "sub-plug slot 0 \"Basis Function\"" : "parameter 1 \"Factor\""),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("loop"), std::string::npos) << line;
    FunContext ctx;
    double v = 0;
    // A scale multiplies parameter 0 by parameter 1, with defaults 1.5 and 2. Once the closing
    // link is gone the last object gives 3, and every object above doubles it: for length 3 the
    // result is 1.5 * 8 = 12.
    r[0]->Eval(v, &ctx);  // returns
    EXPECT_EQ(v, 1.5 * std::pow(2.0, c.length));
  }
}

TEST_F(ObjectStreamTest, StoredDiamondLoadsWhole) {
  TScale a, b, c, d;
  ASSERT_TRUE(a.params[0]->SetFunction(&b));
  ASSERT_TRUE(a.params[1]->SetFunction(&c));
  ASSERT_TRUE(b.params[0]->SetFunction(&d));
  ASSERT_TRUE(c.params[0]->SetFunction(&d));
  // d is now reached by three links, through b, through c and through the slot of c, yet it must
  // be stored once. Sharing is not a loop, so no link may be dropped.
  ASSERT_EQ(c.SetSubPlug(0, &d), 1);
  Loaded l;
  LoadAll(SaveAll({&a}), registry, l);
  ASSERT_EQ(l.r.objects.size(), 4u);
  EXPECT_TRUE(l.r.problems.empty());
  TScale *ra = dynamic_cast<TScale *>(l.r.objects[0]);
  ASSERT_NE(ra, nullptr);
  TScale *rb = dynamic_cast<TScale *>(ra->params[0]->generator);
  TScale *rc = dynamic_cast<TScale *>(ra->params[1]->generator);
  ASSERT_TRUE(rb && rc);
  EXPECT_NE(rb->params[0]->generator, nullptr);
  EXPECT_EQ(rb->params[0]->generator, rc->params[0]->generator);
  EXPECT_EQ(rc->GetSubPlug(0), rc->params[0]->generator);
  // d gives 1.5 * 2 = 3, b and c each double it to 6, and a multiplies the two to 36.
  double dv = 1.5 * 2.0;
  FunContext ctx;
  double v = 0;
  ra->Eval(v, &ctx);
  EXPECT_EQ(v, (dv * 2.0) * (dv * 2.0));
}

TEST_F(ObjectStreamTest, StoredChainPastTheDepthLimitLosesOnlyTheDeepestLink) {
  const int links = ParamObj::kMaxLinkDepth;
  for (int extra : {0, 1}) {
    std::vector<std::unique_ptr<TScale>> n;
    // A chain of links + 1 objects has exactly the permitted number of links. With extra set there
    // is one object and one link more.
    for (int i = 0; i < links + 1 + extra; ++i) {
      n.emplace_back(new TScale);
      // A factor of 1 keeps the product at 1.5 however long the chain is.
      n.back()->params[1]->Set(1.0, &globalCore->defaultContext);
    }
    for (int i = 0; i < links; ++i) ASSERT_TRUE(n[i]->params[0]->SetFunction(n[i + 1].get()));
    if (extra) n[links]->params[0]->generator = n[links + 1].get();  // past what the checks allow
    std::string bytes = SaveAll({n[0].get()});
    if (extra) n[links]->params[0]->generator = nullptr;
    // Undoes the chain before the originals are destroyed, so that no object still refers to
    // another.
    for (auto &o : n) o->params[0]->SetFunction(nullptr);

    Loaded l;
    LoadAll(bytes, registry, l);
    ASSERT_EQ(l.r.objects.size(), n.size()) << extra;
    for (Plugged *p : l.r.objects) ASSERT_NE(p, nullptr);
    TScale *deepest = dynamic_cast<TScale *>(l.r.objects[links]);
    ASSERT_NE(deepest, nullptr);
    if (!extra) {
      EXPECT_TRUE(l.r.problems.empty());
      continue;
    }
    // The link that went too deep is cleared, but the object it led to is still in the list, and
    // the links above it stay.
    EXPECT_EQ(deepest->params[0]->generator, nullptr);
    EXPECT_EQ(dynamic_cast<TScale *>(l.r.objects[links - 1])->params[0]->generator, deepest);
    ASSERT_EQ(l.r.problems.size(), 1u);
    EXPECT_NE(l.r.problems[0].find("(object " + std::to_string(links) + ")"), std::string::npos) << l.r.problems[0];
    EXPECT_NE(l.r.problems[0].find("more than " + std::to_string(links) + " links"), std::string::npos)
        << l.r.problems[0];
    FunContext ctx;
    double v = 0;
    dynamic_cast<TScale *>(l.r.objects[0])->Eval(v, &ctx);
    EXPECT_EQ(v, 1.5);
    // Cut from the top so the objects go without walking the whole chain.
    for (Plugged *p : l.r.objects) static_cast<TScale *>(p)->params[0]->SetFunction(nullptr);
  }
}

// A node with a curve and a text, to carry every kind of stored count.
constexpr uint32_t kTestCurvedID = 0x7F00F1;
class TCurved : public Function {
 public:
  TCurved() {
    SetParamCount(2);
    // The text record precedes the number's record, so the place of the latter depends on the
    // text's length and has to be computed by CurvedLayout.
    params[0] = new SParam<std::string>(this, std::string("a text of some length"));
    params[1] = new SParam<double>(this, 0.5);
    numCurves = 1;
    curves = new CurveHolder *[1] { new CurveHolder(0, "Shape") };
    numSubPlugs = 1;
    subPlugs = new ParamObj *[1]();
    subPlugNames = new std::string[1]{"Slot"};
  }
  uint32_t UniqueID() override { return kTestCurvedID; }
  std::string ClassName() override { return "Test Curved"; }
};

// Overwrites four existing bytes, low byte first, without growing the string: 0x03FFFFF0 is stored
// as F0 FF FF 03. The string must reach at least to at + 4.
void PutU32(std::string &b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
uint32_t GetU32(const std::string &b, size_t at) {
  uint32_t v = 0;
  // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and would set
  // the higher bits of the result.
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

// Offsets inside the stored TCurved, from its id on: the body starts at 12
// with the sub-plug count, then the reference, the curve count, the curve's
// point count (two points), the record count, the text record, the double record.
// The curve is stored with handles: its form word, the count, 52 bytes a point.
struct CurvedLayout {
  // The curve's form word is at 24 and its point count at 28; two points of 52 bytes fill 32 to
  // 135, which puts the record count at 136 and the first record at 140.
  size_t subCount = 12, curveCount = 20, pointCount = 28, recordCount = 136, text = 140, number = 0;
  // A record has a 12-byte head whose last word is the length of the rest, so the next record
  // starts at text + 12 + that length.
  explicit CurvedLayout(const std::string &b) { number = text + 12 + GetU32(b, text + 8); }
};

struct Lie {
  const char *what;
  void (*apply)(std::string &b, const CurvedLayout &at);
};

TEST_F(ObjectStreamTest, LyingCountFailsOnlyItsObjectAndAllocatesWithinTheBytes) {
  // The fixture does not register this class itself; without this line the middle object would
  // fail as an unknown id even when undamaged.
  registry.Register(new LocalPlug<TCurved, kTestCurvedID, OTYPE_FUNCTION>);
  TCurved mid;
  std::string alone;
  {
    std::stringstream s;
    VaskOutputStream o(s);
    o << mid.UniqueID();
    mid.Save(o);
    alone = s.str();
  }
  CurvedLayout at(alone);
  // Checks the computed offsets on undamaged bytes first. If the stored form changed, the edits
  // below would land in other fields and prove little.
  ASSERT_EQ(GetU32(alone, at.pointCount), 2u);
  ASSERT_EQ(GetU32(alone, at.recordCount), 2u);
  ASSERT_EQ(GetU32(alone, at.number + 4), static_cast<uint32_t>(PTYPE_DOUBLE));
  const std::vector<Lie> lies = {
      {"key count", [](std::string &b, const CurvedLayout &a) { PutU32(b, a.number + 12, 0x7FFFFFFF); }},
      {"record length and key count",
       [](std::string &b, const CurvedLayout &a) {
         // Both fields are raised together: 0xFFFFFF00 bytes for 0x01000000 keys is almost 256
         // bytes a key, so a count checked only against its own record's length would seem
         // plausible.
         PutU32(b, a.text + 8, 0xFFFFFF00u);
         PutU32(b, a.text + 12, 0x01000000u);
       }},
      {"text length", [](std::string &b, const CurvedLayout &a) { PutU32(b, a.text + 24, 0x03FFFFF0u); }},
      {"curve points", [](std::string &b, const CurvedLayout &a) { PutU32(b, a.pointCount, 1u << 16); }},
      {"curve count", [](std::string &b, const CurvedLayout &a) { PutU32(b, a.curveCount, 1u << 16); }},
      {"sub-plug count", [](std::string &b, const CurvedLayout &a) { PutU32(b, a.subCount, 1u << 16); }},
      {"record count", [](std::string &b, const CurvedLayout &a) { PutU32(b, a.recordCount, 0x00FFFFFFu); }},
  };
  TScale first, last;
  first.params[0]->Set(11.0, &globalCore->defaultContext);
  last.params[0]->Set(33.0, &globalCore->defaultContext);
  std::string head = SaveAll({&first});
  std::string tail = SaveAll({&last});
  auto streamWith = [&](const std::string &middle) {
    std::string three("\x03\x00\x00\x00", 4);
    return head.substr(0, 4) + three + head.substr(8) + middle + tail.substr(8);
  };
  {
    // The undamaged form loads whole.
    Loaded l;
    // The control case: without it, the null entries in the loop below could be due to the way the
    // stream is put together.
    LoadAll(streamWith(alone), registry, l);
    ASSERT_EQ(l.r.objects.size(), 3u);
    ASSERT_NE(l.r.objects[1], nullptr);
    EXPECT_TRUE(l.r.problems.empty());
  }
  for (const Lie &lie : lies) {
    std::string bad = alone;
    lie.apply(bad, at);
    std::string stream = streamWith(bad);
    Loaded l;
    // Reset first, then armed around the load alone, because the checks and their messages
    // allocate too. A stream of 500 bytes would allow 6096 bytes at once, whereas the false text
    // length asks for about 67 million.
    gLargest = 0;
    gRecording = true;
    LoadAll(stream, registry, l);
    gRecording = false;
    ASSERT_EQ(l.r.objects.size(), 3u) << lie.what;
    EXPECT_EQ(l.r.objects[1], nullptr) << lie.what;
    EXPECT_FALSE(l.r.problems.empty()) << lie.what;
    TScale *a = dynamic_cast<TScale *>(l.r.objects[0]);
    TScale *c = dynamic_cast<TScale *>(l.r.objects[2]);
    ASSERT_TRUE(a && c) << lie.what;
    EXPECT_EQ(a->params[0]->GetBaseDouble(), 11.0) << lie.what;
    EXPECT_EQ(c->params[0]->GetBaseDouble(), 33.0) << lie.what;
    // A few copies of the stream and the objects' own fixed storage, never what the count claims.
    EXPECT_LE(gLargest.load(), 4 * stream.size() + 4096) << lie.what;
  }
}

TEST_F(ObjectStreamTest, LyingLengthInsideAParameterOfNoFrameIsBoundedByTheStream) {
  // Outside an object stream the stream's own end bounds every length.
  SParam<std::string> text(nullptr, std::string("abc"));
  std::stringstream ss;
  VaskOutputStream out(ss);
  text.Save(out);
  std::string bytes = ss.str();
  // A parameter saved alone starts at offset 0, so its text length is at 24, the same distance as
  // in the record inside an object.
  PutU32(bytes, 24, 0x03FFFFF0u);  // the text's length
  std::stringstream in(bytes);
  VaskInputStream vin(in);
  SParam<std::string> back(nullptr, std::string("kept"));
  // The copies of the bytes exist before recording starts, so the limit can be a fixed 4096.
  gLargest = 0;
  gRecording = true;
  EXPECT_EQ(back.Load(vin), 0);
  gRecording = false;
  EXPECT_LE(gLargest.load(), 4096u);
  // A failed load must leave the earlier value in place.
  EXPECT_EQ(back.GetBaseString(), "kept");
}

}  // namespace
