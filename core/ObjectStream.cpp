/*
 * Writes a graph of linked objects as numbered records and rebuilds it. Save numbers what
 * Reachable finds and offers that numbering through the stream's objectIndex while the objects
 * write themselves. Load works in passes: it creates and reads the objects, lets PostLoad resolve
 * their links, then updates them. An object that cannot be read leaves a null slot and an entry in
 * problems, so the other indices stay valid.
 */
#include "ObjectStream.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <unordered_map>

#include "Electrician.h"
#include "FunContext.h"
#include "Function.h"
#include "ParamObj.h"

namespace {
constexpr uint32_t kMaxObjects = 1u << 20;

class IndexMap : public ObjectIndex {
 public:
  std::unordered_map<const void *, int32_t> map;
  // An object outside the saved set gives -1, which fits the loading side, where only references
  // of 0 and above count as links.
  int32_t IndexOf(const void *o) const override {
    auto it = map.find(o);
    return it == map.end() ? -1 : it->second;
  }
};

std::string Hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%X", v);
  return b;
}

// A reference an object read, to be resolved by its PostLoad.
struct StoredLink {
  bool subPlug;
  int index;
  Param *param;  // the parameter holding it (generators only)
  int32_t ref;
};

// Has to run before PostLoad, so that the links asked for can be compared with those made. Stored
// sub-plugs beyond the object's slot count are ignored.
std::vector<StoredLink> StoredLinksOf(ParamObj *o) {
  std::vector<StoredLink> links;
  for (int i = 0; i < o->numParams; ++i)
    if (o->params[i] && o->params[i]->storedGenerator >= 0)
      links.push_back({false, i, o->params[i], o->params[i]->storedGenerator});
  const std::vector<int32_t> &subs = o->StoredSubPlugs();
  for (size_t i = 0; i < subs.size() && static_cast<int>(i) < o->numSubPlugs; ++i)
    if (subs[i] >= 0) links.push_back({true, static_cast<int>(i), nullptr, subs[i]});
  return links;
}

std::string Quoted(const std::string &s) { return s.empty() ? std::string() : " \"" + s + "\""; }

// Names every stored link that resolved to an object of the right kind but
// was not made because the graph would loop or grow too deep.
void ReportRefusedLinks(ParamObj *o, uint32_t k, const std::vector<StoredLink> &links, TList<Plugged *> &list,
                        std::vector<std::string> &problems) {
  for (const StoredLink &l : links) {
    if (l.ref >= list.count) continue;
    std::string what;
    LinkCheck why;
    if (l.subPlug) {
      ParamObj *t = dynamic_cast<ParamObj *>(list.Get(l.ref));
      // Nothing is reported when the target is null or of another kind, or when the link was made.
      if (!t || o->GetSubPlug(l.index) == t) continue;
      why = ParamObj::CheckLink(o, t);
      what = "sub-plug slot " + std::to_string(l.index) +
             Quoted(o->subPlugNames ? o->subPlugNames[l.index] : std::string());
    } else {
      // A PostLoad that rebuilt its parameters has nothing left to compare.
      if (o->GetParam(l.index) != l.param) continue;
      Function *f = dynamic_cast<Function *>(list.Get(l.ref));
      if (!f || l.param->generator == f) continue;
      why = ParamObj::CheckLink(l.param->owner, f);
      what = "the generator of parameter " + std::to_string(l.index) + Quoted(l.param->name);
    }
    // CheckLink is asked again only to learn the reason. If it now allows the link, neither a loop
    // nor the depth explains its absence, so no refusal is reported.
    if (why == LinkCheck::kAllowed) continue;
    problems.push_back("the stored " + o->ClassName() + " (object " + std::to_string(k) + "): " + what + " (object " +
                       std::to_string(l.ref) + ") " +
                       (why == LinkCheck::kLoop
                            ? std::string("would close a loop")
                            : "would make a chain of more than " + std::to_string(ParamObj::kMaxLinkDepth) + " links") +
                       "; the link was dropped");
  }
}
}  // namespace

std::vector<Plugged *> ObjectStream::Reachable(const std::vector<Plugged *> &roots) {
  std::vector<Plugged *> order;
  std::unordered_map<const Plugged *, bool> seen;
  // The list is worked from its back, so the roots go in reversed to have the first one visited
  // first.
  std::vector<Plugged *> todo(roots.rbegin(), roots.rend());
  while (!todo.empty()) {
    Plugged *p = todo.back();
    todo.pop_back();
    // The test is made on taking an object out, since it may have been put in several times before
    // its first visit. It also ends the walk on cyclic links.
    if (!p || seen[p]) continue;
    seen[p] = true;
    order.push_back(p);
    if (ParamObj *o = dynamic_cast<ParamObj *>(p)) {
      // Pushed in reverse, and before the generators, so that generators come out first, in
      // parameter order, and then the sub-plugs. With two driven parameters and one sub-plug the
      // order is generator 0 and all it newly reaches, generator 1, then the sub-plug.
      for (int i = o->numSubPlugs - 1; i >= 0; --i) todo.push_back(o->subPlugs[i]);
      for (int i = o->numParams - 1; i >= 0; --i)
        if (o->params[i]) todo.push_back(o->params[i]->generator);
    }
  }
  return order;
}

bool ObjectStream::Save(VaskOutputStream &out, const std::vector<Plugged *> &roots) {
  std::vector<Plugged *> all = Reachable(roots);
  IndexMap index;
  for (size_t i = 0; i < all.size(); ++i) index.map[all[i]] = static_cast<int32_t>(i);
  // The index lives only in this call, so the stream gets its earlier pointer back before
  // returning.
  const ObjectIndex *previous = out.objectIndex;
  out.objectIndex = &index;
  out << kMagic << static_cast<uint32_t>(all.size());
  for (Plugged *p : all) {
    out << p->UniqueID();
    if (!p->Save(out)) out << int32_t(0) << uint32_t(0);
  }
  out.objectIndex = previous;
  return out.good();
}

ObjectStream::Result ObjectStream::Load(VaskInputStream &in, Electrician &registry, FunContext *ctx) {
  Result r;
  uint32_t magic = 0, count = 0;
  in >> magic >> count;
  if (!in.good() || magic != kMagic) {
    r.problems.push_back("not a stored object stream");
    return r;
  }
  if (count > kMaxObjects) {
    r.problems.push_back("the stream claims " + std::to_string(count) + " objects");
    return r;
  }
  r.ok = true;
  for (uint32_t k = 0; k < count; ++k) {
    uint32_t id = 0, length = 0;
    int32_t version = 0;
    in >> id;
    // Marks the position before version and length, because the object's Load is handed these two
    // fields along with the body.
    int64_t start = in.tellg();
    in >> version >> length;
    if (!in.good()) {
      r.problems.push_back("the stream ends inside object " + std::to_string(k));
      r.ok = false;
      break;
    }
    // Taken from the stored length, so the next record is found even if this object is unknown or
    // fails to load.
    int64_t end = in.tellg() + static_cast<int64_t>(length);
    // Each object reads only its own bytes, so a damaged record cannot run
    // into the next object. A length past what the stream holds is refused
    // before anything is allocated for it.
    std::string bytes;
    if (length <= in.Remaining()) {
      in.seekg(start);
      // The 8 bytes are the version and the length, 4 each: a body of 20 bytes makes a buffer of
      // 28.
      bytes.resize(8 + static_cast<size_t>(length));
      if (!in.Read(&bytes[0], bytes.size())) bytes.clear();
    }
    // Catches both a length that was refused and a read that failed, since either leaves the
    // buffer empty.
    if (bytes.size() < 8 + static_cast<uint64_t>(length)) {
      r.problems.push_back("the stream ends inside object " + std::to_string(k));
      r.objects.push_back(nullptr);
      r.ok = false;
      break;
    }
    Plugged *obj = registry.Create(id);
    if (!obj) {
      r.problems.push_back("object " + std::to_string(k) + ": unknown object id " + Hex(id) +
                           " (a missing plug-in?); skipped, every reference to it is empty");
    } else {
      std::istringstream body(bytes);
      VaskInputStream bodyIn(body);
      if (!obj->Load(bodyIn)) {
        r.problems.push_back("object " + std::to_string(k) + ": could not read the stored " + obj->ClassName() +
                             " (id " + Hex(id) + ", version " + std::to_string(version) + "); skipped");
        delete obj;
        obj = nullptr;
      }
    }
    // Null is appended too: references are positions in this list, and leaving a slot out would
    // shift every later one.
    r.objects.push_back(obj);
    in.clear();
    in.seekg(end);
  }
  // References are resolved only once every object exists. A link that
  // would close a loop or pass the depth limit is refused as it is made (the
  // later one in stream order): it is reported and dropped, the objects stay.
  TList<Plugged *> list;
  for (Plugged *p : r.objects) list.Append(p);
  for (size_t k = 0; k < r.objects.size(); ++k) {
    Plugged *p = r.objects[k];
    if (!p) continue;
    ParamObj *o = dynamic_cast<ParamObj *>(p);
    std::vector<StoredLink> links;
    if (o) links = StoredLinksOf(o);
    p->PostLoad(&list);
    if (o) ReportRefusedLinks(o, static_cast<uint32_t>(k), links, list, r.problems);
  }
  // A separate pass, because a link may point to an object later in the stream, whose own PostLoad
  // must have run before anything is evaluated through it.
  for (Plugged *p : r.objects) {
    ParamObj *o = dynamic_cast<ParamObj *>(p);
    if (!o) continue;
    for (int i = 0; i < o->numParams; ++i) o->Update(i, ctx);
    o->Update(-1, ctx);
  }
  return r;
}
