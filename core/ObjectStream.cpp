#include "ObjectStream.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <unordered_map>

#include "Electrician.h"
#include "FunContext.h"
#include "ParamObj.h"
#include "Function.h"

namespace {
constexpr uint32_t kMaxObjects = 1u << 20;

class IndexMap : public ObjectIndex {
 public:
  std::unordered_map<const void *, int32_t> map;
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
}  // namespace

std::vector<Plugged *> ObjectStream::Reachable(const std::vector<Plugged *> &roots) {
  std::vector<Plugged *> order;
  std::unordered_map<const Plugged *, bool> seen;
  std::vector<Plugged *> todo(roots.rbegin(), roots.rend());
  while (!todo.empty()) {
    Plugged *p = todo.back();
    todo.pop_back();
    if (!p || seen[p]) continue;
    seen[p] = true;
    order.push_back(p);
    if (ParamObj *o = dynamic_cast<ParamObj *>(p)) {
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
    int64_t start = in.tellg();
    in >> version >> length;
    if (!in.good()) {
      r.problems.push_back("the stream ends inside object " + std::to_string(k));
      r.ok = false;
      break;
    }
    int64_t end = in.tellg() + static_cast<int64_t>(length);
    // Each object reads only its own bytes, so a damaged record cannot run
    // into the next object. Read in steps: a lying length costs only what the
    // stream really holds.
    std::string bytes;
    {
      in.seekg(start);
      uint64_t want = 8 + static_cast<uint64_t>(length);
      char buf[1 << 16];
      while (bytes.size() < want) {
        size_t step = static_cast<size_t>(std::min<uint64_t>(sizeof buf, want - bytes.size()));
        if (!in.Read(buf, step)) break;
        bytes.append(buf, step);
      }
    }
    if (bytes.size() < 8 + static_cast<uint64_t>(length)) {
      r.problems.push_back("the stream ends inside object " + std::to_string(k));
      r.objects.push_back(nullptr);
      r.ok = false;
      break;
    }
    Plugged *obj = registry.Create(id);
    if (!obj) {
      r.problems.push_back("unknown object id " + Hex(id) + "; skipped");
    } else {
      std::istringstream body(bytes);
      VaskInputStream bodyIn(body);
      if (!obj->Load(bodyIn)) {
        r.problems.push_back("could not read the stored " + obj->ClassName() + " (version " +
                             std::to_string(version) + "); skipped");
        delete obj;
        obj = nullptr;
      }
    }
    r.objects.push_back(obj);
    in.clear();
    in.seekg(end);
  }
  // References are resolved only once every object exists.
  TList<Plugged *> list;
  for (Plugged *p : r.objects) list.Append(p);
  for (Plugged *p : r.objects)
    if (p) p->PostLoad(&list);
  for (Plugged *p : r.objects) {
    ParamObj *o = dynamic_cast<ParamObj *>(p);
    if (!o) continue;
    for (int i = 0; i < o->numParams; ++i) o->Update(i, ctx);
    o->Update(-1, ctx);
  }
  return r;
}
