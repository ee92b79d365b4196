/*
 * Turns a scene into one framed block of bytes and back. Writing numbers the objects reachable
 * from the scene's roots, then stores roles and states as indices into that numbering, so objects
 * and indices must keep the same order. Reading checks the frame, gathers the body in memory and
 * hands it to a Reader, which loads the objects, fills the roles and lists from them, then applies
 * time and states and frees what nothing uses. A broken frame, a missing object or role chunk, or
 * a missing planet refuses the data and empties the scene; smaller losses become problem lines and
 * reading goes on.
 */
#include "PlanetFile.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "Atmosphere.h"
#include "Camera.h"
#include "Electrician.h"
#include "Light.h"
#include "ObjectStream.h"
#include "Planet.h"
#include "Satellite.h"
#include "Scene.h"
#include "VaskStream.h"

namespace PlanetFile {
namespace {

// A body is read in pieces of this size, so a length that lies costs at most
// what the stream really holds.
constexpr size_t kReadStep = 1 << 16;

std::string Hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%X", v);
  return b;
}

// The length goes before the data so that a reader can step over a chunk whose id it does not
// know.
void PutChunk(VaskOutputStream &out, uint32_t id, const std::string &data) {
  out << id << static_cast<uint32_t>(data.size());
  out.Write(data.data(), data.size());
}

// An item missing from the index is written as -1 instead of being left out, so the count always
// matches the entries that follow.
template <class T>
void PutList(VaskOutputStream &out, const TList<T *> &list, const std::unordered_map<const void *, int32_t> &index) {
  int32_t n = 0;
  for (auto *node = list.head; node; node = node->next) ++n;
  out << n;
  for (auto *node = list.head; node; node = node->next) {
    auto it = index.find(node->item);
    out << (it == index.end() ? int32_t(-1) : it->second);
  }
}

// The roots in role order; the stream holds them and what they reach.
std::vector<Plugged *> Roots(const Scene &s) {
  // Empty roles stay in the vector as null pointers, so whatever takes the roots has to accept
  // nulls.
  std::vector<Plugged *> roots{s.planet, s.camera, s.atmosphere, s.backdrop};
  for (auto *n = s.lights.head; n; n = n->next) roots.push_back(n->item);
  for (auto *n = s.satellites.head; n; n = n->next) roots.push_back(n->item);
  for (auto *n = s.previewObjects.head; n; n = n->next) roots.push_back(n->item);
  for (auto *n = s.cloudLayers.head; n; n = n->next) roots.push_back(n->item);
  for (auto *n = s.sceneObjects.head; n; n = n->next) roots.push_back(n->item);
  return roots;
}

// Serves one body only, since the have flags are not reset. The objects it loads are its own to
// free until Body returns true; from then on they belong to the scene.
class Reader {
 public:
  Reader(Electrician &registry, Scene &into, ReadResult &result) : registry_(registry), into_(into), result_(result) {}

  // Reads the chunks of a whole body; false when it must be refused.
  bool Body(const std::string &body);

 private:
  bool Chunks(const std::string &body);

 private:
  Electrician &registry_;
  Scene &into_;
  ReadResult &result_;
  // Slot k is object k of the stream. An object that could not be read leaves a null slot, so the
  // indices after it still fit.
  std::vector<Plugged *> objects_;
  // The raw data of these chunks, kept until the end mark, because it can only be resolved once
  // the objects are there.
  std::string roles_, time_, states_;
  bool haveObjects_ = false, haveRoles_ = false, haveTime_ = false, haveStates_ = false;

  void Problem(const std::string &line) { result_.problems.push_back(line); }
  bool Refuse(const std::string &why) {
    result_.refusal = why;
    return false;
  }
  // Needs an index in range whose slot is not null; callers check both first.
  std::string Describe(int32_t k) {
    Plugged *p = objects_[static_cast<size_t>(k)];
    return "object " + std::to_string(k) + " (" + Hex(p->UniqueID()) + ", " + p->ClassName() + ")";
  }
  // The object a role names, null (with a line) when there is none or it is
  // of another kind. Slots of objects that could not be read were reported
  // when they were read.
  template <class T>
  T *Resolve(int32_t k, const std::string &role) {
    // Write stores -1 for an empty role, so this is no loss and gets no line.
    if (k == -1) return nullptr;
    if (k < 0 || static_cast<size_t>(k) >= objects_.size()) {
      Problem("The " + role + " names object " + std::to_string(k) + ", which the file does not hold; left empty.");
      return nullptr;
    }
    Plugged *p = objects_[static_cast<size_t>(k)];
    if (!p) return nullptr;
    T *t = dynamic_cast<T *>(p);
    if (!t) Problem("The " + role + " names " + Describe(k) + ", which cannot take that role; left empty.");
    return t;
  }
  void Objects(const std::string &data);
  bool Roles();
  void Time();
  void States();
  void FreeUnowned();
  void FreeAll();
};

bool Reader::Body(const std::string &body) {
  // Whatever was read before a refusal goes with it.
  if (Chunks(body)) return true;
  FreeAll();
  return false;
}

bool Reader::Chunks(const std::string &body) {
  std::istringstream bytes(body);
  VaskInputStream in(bytes);
  for (;;) {
    uint32_t id = 0, length = 0;
    in >> id >> length;
    if (!in.good()) return Refuse("The planet file is damaged: its body has no end mark.");
    if (id == kChunkEnd) break;
    // Checked before the string is allocated: a length of 4,000,000,000 in a body of 100 bytes is
    // refused without asking for that memory.
    if (length > in.Remaining()) return Refuse("The planet file is damaged: a part of it ends early.");
    std::string data(length, '\0');
    if (length && !in.Read(&data[0], length)) return Refuse("The planet file is damaged: a part of it ends early.");
    bool *seen = nullptr;
    std::string *keep = nullptr;
    switch (id) {
      case kChunkObjects:
        seen = &haveObjects_;
        break;
      case kChunkRoles:
        seen = &haveRoles_, keep = &roles_;
        break;
      case kChunkTime:
        seen = &haveTime_, keep = &time_;
        break;
      case kChunkStates:
        seen = &haveStates_, keep = &states_;
        break;
      default:
        continue;  // a later version's: skipped by its length
    }
    // The first chunk of a kind wins. Loading objects twice would replace the vector that holds
    // the first set and lose track of them.
    if (*seen) {
      Problem("The planet file holds part " + std::to_string(id) + " twice; the second was ignored.");
      continue;
    }
    *seen = true;
    // Only the objects are loaded at once. The other chunks wait, so the chunks may come in any
    // order in the body.
    if (keep)
      keep->swap(data);
    else
      Objects(data);
  }
  // Time and states may be missing; the scene then keeps its default time and has no states.
  if (!haveObjects_ || !haveRoles_) return Refuse("The planet file holds no planet.");
  if (!Roles()) return false;
  Time();
  States();
  // Last, because States still looks objects up by index and would report a slot emptied here as
  // one that could not be read.
  FreeUnowned();
  return true;
}

void Reader::Objects(const std::string &data) {
  std::istringstream bytes(data);
  VaskInputStream in(bytes);
  ObjectStream::Result r = ObjectStream::Load(in, registry_, &into_.defaultContext);
  objects_ = std::move(r.objects);
  for (const std::string &p : r.problems) Problem(p);
}

bool Reader::Roles() {
  std::istringstream bytes(roles_);
  VaskInputStream in(bytes);
  int32_t planet = -1, camera = -1, atmosphere = -1, backdrop = -1;
  in >> planet >> camera >> atmosphere >> backdrop;
  if (!in.good()) return Refuse("The planet file is damaged: its roles cannot be read.");
  // Covers -1, an index past the end and an object that could not be read. The planet is the one
  // role without which nothing loads.
  if (planet < 0 || static_cast<size_t>(planet) >= objects_.size() || !objects_[static_cast<size_t>(planet)])
    return Refuse("The planet file holds no planet.");
  Planet *p = dynamic_cast<Planet *>(objects_[static_cast<size_t>(planet)]);
  if (!p) return Refuse("The planet file's planet is " + Describe(planet) + ", which is no planet.");
  into_.planet = p;
  into_.camera = Resolve<Camera>(camera, "camera role");
  into_.atmosphere = Resolve<Atmosphere>(atmosphere, "atmosphere role");
  into_.backdrop = Resolve<Backdrop>(backdrop, "backdrop role");

  // Each list: i32 count, then the indices; 4 bytes an entry. A list that
  // cannot be read leaves it and the lists after it empty.
  bool broken = false;
  // The last argument is a null pointer that only carries the element type T, which Resolve needs
  // for its cast.
  auto list = [&](auto &target, const char *role, auto *kind) {
    using T = std::remove_pointer_t<decltype(kind)>;
    if (broken) return;
    int32_t n = 0;
    in >> n;
    // The product is taken in 64 bits, so a huge count cannot wrap round to a small one; n = 3
    // needs 12 bytes left. The lists follow each other without lengths of their own, so after a
    // bad count the start of the next one is unknown.
    if (!in.good() || n < 0 || static_cast<uint64_t>(n) * 4 > in.Remaining()) {
      Problem(std::string("The ") + role + " list cannot be read; it and the lists after it were left empty.");
      broken = true;
      return;
    }
    for (int32_t i = 0; i < n; ++i) {
      int32_t k = -1;
      in >> k;
      // Entries that resolve to nothing and repeats are dropped, so the list may end up shorter
      // than n.
      if (T *t = Resolve<T>(k, std::string(role) + " list"))
        if (!target.Contains(t)) target.Append(t);
    }
  };
  list(into_.lights, "light", static_cast<Light *>(nullptr));
  list(into_.satellites, "satellite", static_cast<Satellite *>(nullptr));
  // The preview list is derived from the planet (Core::RefreshPreviewList
  // rebuilds it), so it is checked but owns nothing.
  TList<PreviewObject *> previews;
  // Has to be read even though it is thrown away, since the cloud-layer list begins where it ends.
  list(previews, "preview-object", static_cast<PreviewObject *>(nullptr));
  previews.DeleteList();
  list(into_.cloudLayers, "cloud-layer", static_cast<CloudLayer *>(nullptr));
  list(into_.sceneObjects, "scene-object", static_cast<ParamObj *>(nullptr));
  if (!into_.sceneObjects.Contains(into_.planet)) into_.sceneObjects.Append(into_.planet);

  if (!into_.camera) {
    // Other causes already have their line, from Resolve or from loading the objects.
    if (camera == -1) Problem("The planet file holds no camera; a new one looks at the planet.");
    // This camera is not in objects_, so FreeAll would not delete it. Nothing after this point may
    // refuse the body.
    auto *cam = new Camera;
    const double r = p->Radius();
    // On the x axis, 10000 above the surface: a radius of 6000000 puts it at x = 6010000.
    cam->SetPosition(Vec3d(r + 10000.0, 0, 0), &into_.defaultContext);
    cam->SetOrientation(Vec3d(0, 0, 1), Vec3d(1, 0, 0), &into_.defaultContext);
    into_.AddToRoles(cam);
  } else if (!into_.sceneObjects.Contains(into_.camera)) {
    into_.sceneObjects.Append(into_.camera);
  }
  into_.AttachContext();
  return true;
}

void Reader::Time() {
  if (!haveTime_) return;
  std::istringstream bytes(time_);
  VaskInputStream in(bytes);
  float day = 0, year = 0;
  in >> day >> year;
  // Both values are read before either is stored, so a chunk cut off after the day leaves both at
  // their defaults.
  if (!in.good()) {
    Problem("The planet file's time cannot be read; the time of day and year are the defaults.");
    return;
  }
  into_.sunPosition = day;
  into_.yearTime = year;
}

void Reader::States() {
  if (!haveStates_) return;
  std::istringstream bytes(states_);
  VaskInputStream in(bytes);
  // A state takes at least its name's length, its index and its weight.
  int32_t n = 0;
  in >> n;
  if (!in.good() || n < 0 || static_cast<uint64_t>(n) * 16 > in.Remaining()) {
    Problem("The planet file's scene states cannot be read; the planet has none.");
    return;
  }
  // Gathered here first: if the third state fails to read, the first two are dropped with it and
  // the scene has none, as the message says.
  std::vector<SceneState> states;
  for (int32_t i = 0; i < n; ++i) {
    SceneState s;
    in >> s.name >> s.index >> s.weight;
    if (!in.good()) {
      Problem("The planet file's scene states cannot be read; the planet has none.");
      return;
    }
    states.push_back(s);
  }
  for (const SceneState &s : states) into_.sceneStates.Append(new SceneState(s));

  // Each object's stored states: i32 object index, u32 length, its data.
  int32_t m = 0;
  in >> m;
  // Each record takes at least 8 bytes, its index and its length, so m = 5 needs 40 bytes left.
  if (!in.good() || m < 0 || static_cast<uint64_t>(m) * 8 > in.Remaining()) {
    Problem("The objects' stored states cannot be read; the scene states change nothing.");
    return;
  }
  for (int32_t i = 0; i < m; ++i) {
    int32_t k = -1;
    uint32_t length = 0;
    in >> k >> length;
    if (!in.good() || length > in.Remaining()) {
      Problem("The objects' stored states end early; the rest were skipped.");
      return;
    }
    // Where the next record starts, fixed before the object reads anything. With the data at 40
    // and a length of 100 it is 140, however much LoadStates takes.
    const int64_t end = in.tellg() + static_cast<int64_t>(length);
    ParamObj *o = k >= 0 && static_cast<size_t>(k) < objects_.size()
                      ? dynamic_cast<ParamObj *>(objects_[static_cast<size_t>(k)])
                      : nullptr;
    if (!o) {
      Problem("The stored states of object " + std::to_string(k) +
              ", which the file does not hold or which could not be read, were skipped.");
    } else {
      // The frame lives only in this block, so it is gone before the stream is moved to the next
      // record.
      VaskInputStream::Frame frame(in, length);
      if (!o->LoadStates(in)) Problem("The stored states of " + Describe(k) + " cannot be read; it has none.");
    }
    // A failed load can leave the stream in an error state, in which the seek and the records
    // after it would fail too.
    in.clear();
    in.seekg(end);
  }
}

// Objects no role reaches belong to nobody: they go.
void Reader::FreeUnowned() {
  // Objects found only in the file's preview list are not kept by it, since that list was never
  // stored in the scene.
  std::vector<ParamObj *> owned;
  into_.CollectObjects(owned);
  std::unordered_set<const Plugged *> keep(owned.begin(), owned.end());
  for (Plugged *&p : objects_)
    if (p && !keep.count(p)) {
      delete p;
      p = nullptr;
    }
}

// The scene lets go of its pointers first; then each object is deleted once through objects_,
// although several roles and lists may have named it.
void Reader::FreeAll() {
  into_.camera = nullptr;
  into_.planet = nullptr;
  into_.atmosphere = nullptr;
  into_.backdrop = nullptr;
  into_.lights.DeleteList();
  into_.lights.cursor = nullptr;
  into_.satellites.DeleteList();
  into_.satellites.cursor = nullptr;
  into_.previewObjects.DeleteList();
  into_.previewObjects.cursor = nullptr;
  into_.cloudLayers.DeleteList();
  into_.cloudLayers.cursor = nullptr;
  into_.sceneObjects.DeleteList();
  into_.sceneObjects.cursor = nullptr;
  // The states are not in objects_, so they are deleted here, before the list that leads to them
  // is emptied.
  for (auto *n = into_.sceneStates.head; n; n = n->next) delete n->item;
  into_.sceneStates.DeleteList();
  into_.sceneStates.cursor = nullptr;
  into_.AttachContext();
  for (Plugged *&p : objects_) {
    delete p;
    p = nullptr;
  }
}

}  // namespace

// bytes is filled even when the result is false, so callers must check the result before using it.
bool Write(Scene &scene, std::string &bytes) {
  const std::vector<Plugged *> roots = Roots(scene);
  // Role and state indices are positions in this vector. They fit on reading only if Save, given
  // the same roots, writes the objects in this order.
  const std::vector<Plugged *> all = ObjectStream::Reachable(roots);
  std::unordered_map<const void *, int32_t> index;
  for (size_t i = 0; i < all.size(); ++i) index[all[i]] = static_cast<int32_t>(i);
  auto indexOf = [&](const void *o) -> int32_t {
    auto it = index.find(o);
    return o && it != index.end() ? it->second : -1;
  };

  std::ostringstream body;
  VaskOutputStream b(body);
  bool ok = true;
  {
    std::ostringstream s;
    VaskOutputStream o(s);
    ok = ObjectStream::Save(o, roots) && ok;
    PutChunk(b, kChunkObjects, s.str());
  }
  {
    std::ostringstream s;
    VaskOutputStream o(s);
    // The roles, and the lists after them, carry no names, so their order must be the one
    // Reader::Roles reads.
    o << indexOf(scene.planet) << indexOf(scene.camera) << indexOf(scene.atmosphere) << indexOf(scene.backdrop);
    PutList(o, scene.lights, index);
    PutList(o, scene.satellites, index);
    PutList(o, scene.previewObjects, index);
    PutList(o, scene.cloudLayers, index);
    PutList(o, scene.sceneObjects, index);
    PutChunk(b, kChunkRoles, s.str());
  }
  {
    std::ostringstream s;
    VaskOutputStream o(s);
    o << scene.sunPosition << scene.yearTime;
    PutChunk(b, kChunkTime, s.str());
  }
  {
    std::ostringstream s;
    VaskOutputStream o(s);
    int32_t n = 0;
    // Counts only nodes with an item, because the loop below skips the empty ones.
    for (auto *node = scene.sceneStates.head; node; node = node->next) n += node->item ? 1 : 0;
    o << n;
    for (auto *node = scene.sceneStates.head; node; node = node->next)
      if (const SceneState *st = node->item) o << st->name << st->index << st->weight;
    // Collected first because the count goes before the records. If only objects 2 and 7 have
    // stored states, the count is 2 and the records carry the indices 2 and 7.
    std::vector<std::pair<int32_t, std::string>> stored;
    for (size_t i = 0; i < all.size(); ++i) {
      auto *po = dynamic_cast<ParamObj *>(all[i]);
      if (!po || !po->HasStoredStates()) continue;
      std::ostringstream t;
      VaskOutputStream ot(t);
      // The call stands left of the && so that it still runs after an earlier failure.
      ok = po->SaveStates(ot) && ok;
      stored.emplace_back(static_cast<int32_t>(i), t.str());
    }
    o << static_cast<int32_t>(stored.size());
    for (const auto &e : stored) {
      o << e.first << static_cast<uint32_t>(e.second.size());
      o.Write(e.second.data(), e.second.size());
    }
    PutChunk(b, kChunkStates, s.str());
  }
  b << kChunkEnd << uint32_t(0);
  const std::string data = body.str();

  std::ostringstream whole;
  VaskOutputStream w(whole);
  w << kMagic << kVersion << static_cast<uint32_t>(data.size());
  w.Write(data.data(), data.size());
  bytes = whole.str();
  // The size fields are 32 bits wide. The body contains all its chunks, so this one check covers
  // their lengths as well.
  return ok && b.good() && w.good() && data.size() <= UINT32_MAX;
}

ReadResult Read(VaskInputStream &in, Electrician &registry, Scene &into) {
  ReadResult result;
  // Kept so that data of another kind can be handed back from its first byte.
  const int64_t start = in.tellg();
  uint32_t magic = 0, version = 0, length = 0;
  in >> magic;
  if (!in.good()) {
    result.refusal = "The planet file could not be read (it is empty or could not be opened).";
    return result;
  }
  if (magic != kMagic) {
    // Another kind of data: left for whoever reads it.
    in.clear();
    if (start >= 0) in.seekg(start);
    result.refusal = "This is not a planet file.";
    return result;
  }
  in >> version >> length;
  if (!in.good()) {
    result.refusal = "The planet file ends early.";
    return result;
  }
  const int64_t bodyStart = in.tellg();
  if (version != kVersion) {
    // The frame is ours whatever the version, so the stream can be left after it.
    if (length <= in.Remaining() && bodyStart >= 0) in.seekg(bodyStart + static_cast<int64_t>(length));
    // Versions are unsigned and kVersion is 1, so the second message is for version 0 alone.
    result.refusal = version > kVersion
                         ? "The planet file was written in a newer format (version " + std::to_string(version) +
                               ") than this program reads (version " + std::to_string(kVersion) + ")."
                         : "The planet file is damaged: it names no format version.";
    return result;
  }
  std::string body;
  // The string grows only as data arrives: 150000 bytes come in steps of 65536, 65536 and 18928,
  // and a stream that stops early ends the loop at that step.
  while (body.size() < length) {
    const size_t step = std::min<size_t>(kReadStep, length - body.size());
    const size_t have = body.size();
    body.resize(have + step);
    if (!in.Read(&body[have], step)) {
      result.refusal = "The planet file ends early.";
      return result;
    }
  }
  // The stream already stands after the planet data here, so even a body that is refused leaves it
  // at whatever follows.
  Reader reader(registry, into, result);
  result.loaded = reader.Body(body);
  return result;
}

}  // namespace PlanetFile
