/*
 * Keeps an object's parameters, curves and sub-plugs together with the links between objects, and
 * saves, loads, clones and morphs them. A link is recorded at both ends: the user holds a pointer
 * to a generator or sub-plug, and the used object lists its users in driven_ and subPlugUsers_,
 * which is how deletion messages reach both sides. New sub-plug links pass CheckLink, which
 * refuses loops and chains that are too deep. Loading takes two passes: Load reads values and
 * keeps sub-plug references as indices, then PostLoad turns them into pointers once the objects
 * exist. Stored states are cloned parameter sets, matched to the live ones by slot index.
 */
#include "ParamObj.h"

#include <algorithm>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "Core.h"
#include "CurveHolder.h"
#include "Function.h"

namespace {
// Bounds on counts read from a stream, so a lying count allocates nothing.
constexpr int32_t kMaxStoredSlots = 1 << 16;

// Whether count items of at least itemBytes each fit in what the frame has left.
bool CountFits(VaskInputStream &in, int32_t count, uint64_t itemBytes) {
  // The order matters: a count from a failed read is never looked at, and a negative one is
  // rejected before the cast would turn it into a huge unsigned number. The product is formed in
  // 64 bits, so it cannot overflow.
  return in.good() && count >= 0 && count <= kMaxStoredSlots &&
         static_cast<uint64_t>(count) * itemBytes <= in.Remaining();
}
}  // namespace

ParamObj::ParamObj() = default;

// Both messages go out before anything is freed, because collecting the targets reads the
// parameters' generators and the sub-plug array, and ForgetUser in the receiver still reads the
// owner of each driven parameter. Parameters and curves are owned and deleted here; for sub-plugs
// only the pointer array is freed, not the objects.
ParamObj::~ParamObj() {
  TellDependsOn(DEPEND_DELETED, nullptr);
  TellDependedOnBy(DEPEND_DELETED, nullptr);
  for (int i = 0; i < numParams; ++i) delete params[i];
  delete[] params;
  for (int i = 0; i < numCurves; ++i) delete curves[i];
  delete[] curves;
  delete[] subPlugs;
  delete[] subPlugNames;
}

// Discards the current parameters even when the count stays the same. The new slots start as null
// and the caller fills them; a negative count is treated as zero.
void ParamObj::SetParamCount(int count) {
  for (int i = 0; i < numParams; ++i) delete params[i];
  delete[] params;
  numParams = count > 0 ? count : 0;
  params = numParams ? new Param *[numParams]() : nullptr;
}

void ParamObj::ParameterSetChanged() { ++paramSetGeneration_; }

// A parameter is listed once however often it is added, so repeated linking needs no matching
// number of removals.
void ParamObj::AddDrivenParam(Param *p) {
  if (std::find(driven_.begin(), driven_.end(), p) == driven_.end()) driven_.push_back(p);
}

void ParamObj::RemoveDrivenParam(Param *p) {
  driven_.erase(std::remove(driven_.begin(), driven_.end(), p), driven_.end());
}

// Removes the user from both lists at once, whatever number of its parameters this object drives.
// It reads p->owner, so the listed parameters must still be alive.
void ParamObj::ForgetUser(ParamObj *user) {
  subPlugUsers_.erase(std::remove(subPlugUsers_.begin(), subPlugUsers_.end(), user), subPlugUsers_.end());
  driven_.erase(std::remove_if(driven_.begin(), driven_.end(), [user](Param *p) { return p->owner == user; }),
                driven_.end());
}

// Tells the objects this one uses. Sorting and removing duplicates means an object that drives
// several parameters, or is also a sub-plug, hears the message once. The targets are gathered
// before the first call, so a handler may change links without disturbing the loop.
void ParamObj::TellDependsOn(int message, FunContext *ctx) {
  std::vector<ParamObj *> targets;
  for (int i = 0; i < numParams; ++i)
    if (params[i] && params[i]->generator) targets.push_back(params[i]->generator);
  for (int i = 0; i < numSubPlugs; ++i)
    if (subPlugs[i]) targets.push_back(subPlugs[i]);
  std::sort(targets.begin(), targets.end());
  targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
  for (ParamObj *t : targets) t->HandleDependedOnByMessage(this, message, ctx);
}

// The opposite direction: tells the objects that use this one, found through their sub-plug
// entries and through the owners of driven parameters.
void ParamObj::TellDependedOnBy(int message, FunContext *ctx) {
  std::vector<ParamObj *> targets(subPlugUsers_);
  // Iterates over a copy, because RemoveDrivenParam below erases from driven_ itself.
  for (Param *p : std::vector<Param *>(driven_)) {
    if (p->owner) {
      targets.push_back(p->owner);
    } else if (message == DEPEND_DELETED && p->generator == this) {
      // An ownerless parameter has nobody to tell: let it go here.
      p->generator = nullptr;
      RemoveDrivenParam(p);
    }
  }
  std::sort(targets.begin(), targets.end());
  targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
  for (ParamObj *t : targets) t->HandleDependsOnMessage(this, message, ctx);
}

// The pointers are cleared directly, not through SetSubPlug or SetFunction, since the sender's own
// user lists disappear with it. A parameter that loses its generator falls back to its stored
// value.
void ParamObj::HandleDependsOnMessage(ParamObj *sender, int message, FunContext *) {
  if (message != DEPEND_DELETED) return;
  // The sender is going away: drop every reference to it.
  for (int i = 0; i < numParams; ++i)
    if (params[i] && params[i]->generator == sender) params[i]->generator = nullptr;
  for (int i = 0; i < numSubPlugs; ++i)
    if (subPlugs[i] == sender) subPlugs[i] = nullptr;
}

// The sender is a user of this object, so only the back references need to go.
void ParamObj::HandleDependedOnByMessage(ParamObj *sender, int message, FunContext *) {
  if (message == DEPEND_DELETED) ForgetUser(sender);
}

namespace {
// The objects o links to: its parameters' generators and its sub-plugs.
void CollectLinked(const ParamObj *o, std::vector<const ParamObj *> &out) {
  // The same object can appear more than once in the result; the callers filter repeats with their
  // own set or map.
  for (int i = 0; i < o->numParams; ++i)
    if (o->params[i] && o->params[i]->generator) out.push_back(o->params[i]->generator);
  for (int i = 0; i < o->numSubPlugs; ++i)
    if (o->subPlugs[i]) out.push_back(o->subPlugs[i]);
}

// The longest chain of links from o in one direction, or -1 once a chain
// from the start would pass cap. The cap also ends a loop that a direct
// write to a public member may have left. Heights are kept only when known
// in full, so each object is walked once.
template <class Collect>
int LongestChain(const ParamObj *o, int depth, int cap, Collect collect,
                 std::unordered_map<const ParamObj *, int> &known) {
  // depth is the number of links walked from the start, while the return value is the number of
  // links still below o. For A to B to C, a cap of 2 gives 2 from A, and a cap of 1 gives -1.
  if (depth > cap) return -1;
  auto it = known.find(o);
  // A known height must be tested again at each new depth. A height of 3 is fine when reached at
  // depth 1 under a cap of 7, but at depth 5 it makes 8 and fails.
  if (it != known.end()) return depth + it->second > cap ? -1 : it->second;
  std::vector<const ParamObj *> next;
  collect(o, next);
  int longest = 0;
  for (const ParamObj *n : next) {
    int h = LongestChain(n, depth + 1, cap, collect, known);
    // One chain that is too long settles the answer, so the walk unwinds at once without storing
    // the unfinished heights.
    if (h < 0) return -1;
    longest = std::max(longest, h + 1);
  }
  known[o] = longest;
  return longest;
}
}  // namespace

// The upward counterpart of CollectLinked. Each listed user is checked to still point here,
// because its public pointers can be changed without updating these lists.
void ParamObj::CollectUsers(std::vector<const ParamObj *> &out) const {
  for (const Param *p : driven_)
    if (p->owner && p->generator == this) out.push_back(p->owner);
  for (const ParamObj *u : subPlugUsers_)
    if (std::find(u->subPlugs, u->subPlugs + u->numSubPlugs, this) != u->subPlugs + u->numSubPlugs) out.push_back(u);
}

// Decides whether from may link to target, without changing either. A null target only clears a
// link, so it is allowed; a null from stands for a parameter without an owner and skips the loop
// search and the upward measure.
LinkCheck ParamObj::CheckLink(const ParamObj *from, const ParamObj *target) {
  if (!target) return LinkCheck::kAllowed;
  if (from == target) return LinkCheck::kLoop;
  if (from) {
    // A loop needs a way back from the target to from.
    std::unordered_set<const ParamObj *> seen{target};
    std::vector<const ParamObj *> todo{target};
    std::vector<const ParamObj *> next;
    // Searches everything reachable from target with an explicit stack. The seen set keeps an
    // object from being expanded twice, so the search ends even if a loop already exists.
    while (!todo.empty()) {
      const ParamObj *o = todo.back();
      todo.pop_back();
      next.clear();
      CollectLinked(o, next);
      for (const ParamObj *n : next) {
        if (n == from) return LinkCheck::kLoop;
        if (seen.insert(n).second) todo.push_back(n);
      }
    }
  }
  std::unordered_map<const ParamObj *, int> known;
  int above = 0;
  if (from) {
    // Measures the longest chain of users above from. One link is held back from the limit for the
    // new link itself.
    above = LongestChain(
        from, 0, kMaxLinkDepth - 1, [](const ParamObj *o, std::vector<const ParamObj *> &out) { o->CollectUsers(out); },
        known);
    if (above < 0) return LinkCheck::kTooDeep;
  }
  // Heights toward users say nothing about heights toward generators, so the map is emptied before
  // the other direction is measured.
  known.clear();
  // What is left after the upper part and the new link bounds the lower part. With a limit of 8
  // and 5 links above, 2 are allowed below: 5 + 1 + 2 = 8.
  int below = LongestChain(target, 0, kMaxLinkDepth - 1 - above, CollectLinked, known);
  return below < 0 ? LinkCheck::kTooDeep : LinkCheck::kAllowed;
}

// Creates a fresh object of the same UniqueID and replaces its parameters with clones. Generators
// and sub-plugs are shared with the original, not cloned. Returns null without a core, or when the
// created object is not a ParamObj; the caller owns the result.
ParamObj *ParamObj::Clone() {
  Plugged *made = globalCore ? globalCore->Create(UniqueID()) : nullptr;
  ParamObj *c = dynamic_cast<ParamObj *>(made);
  if (!c) {
    delete made;
    return nullptr;
  }
  for (int i = 0; i < numParams && i < c->numParams; ++i) {
    if (!params[i]) continue;
    Param *p = params[i]->Clone(c);
    delete c->params[i];
    c->params[i] = p;
    // Linking through SetFunction applies its loop and depth checks with the clone as the owner.
    p->SetFunction(params[i]->generator);
  }
  for (int i = 0; i < numSubPlugs && i < c->numSubPlugs; ++i) c->SetSubPlug(i, subPlugs[i]);
  c->name = name;
  // As after a load: the clone refreshes what it derives from its parameters.
  FunContext *ctx = &globalCore->defaultContext;
  // Runs only after all values and links are in place, one call for each slot and then one with
  // -1, so derived data is built from the complete set.
  for (int i = 0; i < c->numParams; ++i) c->Update(i, ctx);
  c->Update(-1, ctx);
  return c;
}

void ParamObj::Update(int, FunContext *) {}

// Creates nothing, so in this implementation a stored record for an empty slot is skipped by
// LoadParamRecords.
void ParamObj::CreateDefaultParameter(int, PTYPE) {}

// Returns 0 and leaves the slot alone when the index is out of range or CheckLink refuses the
// object. Null empties the slot. The sub-plug's user list holds this object once, however many
// slots refer to it.
int ParamObj::SetSubPlug(int index, ParamObj *object) {
  if (index < 0 || index >= numSubPlugs) return 0;
  ParamObj *old = subPlugs[index];
  if (object && object != old && CheckLink(this, object) != LinkCheck::kAllowed) return 0;
  subPlugs[index] = object;
  if (old && old != object) {
    // The old object may fill another slot too. With X in slots 0 and 1, clearing slot 0 must keep
    // the user entry, or X's deletion would leave slot 1 dangling.
    bool stillUsed = false;
    for (int i = 0; i < numSubPlugs; ++i) stillUsed |= subPlugs[i] == old;
    if (!stillUsed)
      old->subPlugUsers_.erase(std::remove(old->subPlugUsers_.begin(), old->subPlugUsers_.end(), this),
                               old->subPlugUsers_.end());
  }
  if (object &&
      std::find(object->subPlugUsers_.begin(), object->subPlugUsers_.end(), this) == object->subPlugUsers_.end())
    object->subPlugUsers_.push_back(this);
  return 1;
}

void ParamObj::SubPlugType(int, TList<OTYPE> &) {}

ParamObj *ParamObj::SubPlugCreate(int) { return nullptr; }

int ParamObj::ParamVersion() { return 1; }

// Returning 0 makes LoadBody fail, so this implementation refuses any version other than
// ParamVersion().
int ParamObj::OldVersionParamLoad(int, VaskInputStream &) { return 0; }

int ParamObj::OldVersionNumParams(int) { return numParams; }

int ParamObj::Save(VaskOutputStream &out) { return SaveFramed(out, nullptr); }

// Writes the version, the body length and then the body: sub-plug references, curves, parameter
// records and the optional tail. The body is built in memory first because its length has to
// precede it.
int ParamObj::SaveFramed(VaskOutputStream &out, const std::function<void(VaskOutputStream &)> &tail) {
  std::ostringstream body;
  VaskOutputStream b(body);
  // Nested records must number objects exactly as the outer stream does, so they share its index.
  b.objectIndex = out.objectIndex;
  b << static_cast<int32_t>(numSubPlugs);
  for (int i = 0; i < numSubPlugs; ++i) b << out.IndexOf(subPlugs[i]);
  b << static_cast<int32_t>(numCurves);
  for (int i = 0; i < numCurves; ++i) {
    // An empty curve slot is written as a default curve, which keeps the stored count and the
    // positions of later curves right.
    if (curves[i])
      curves[i]->Save(b);
    else
      Curve().Save(b);
  }
  b << static_cast<int32_t>(numParams);
  for (int i = 0; i < numParams; ++i) {
    if (params[i]) {
      params[i]->Save(b);
    } else {
      // An empty slot still gets a record, because records are matched to slots by position alone.
      b << kParamRecordTag << PTYPE_EMPTY;
    }
  }
  if (tail) tail(b);
  std::string bytes = body.str();
  out << static_cast<int32_t>(ParamVersion()) << static_cast<uint32_t>(bytes.size());
  out.Write(bytes.data(), bytes.size());
  return out.good() ? 1 : 0;
}

// Reads records by slot position. Surplus records, and those whose slot stays empty, are skipped
// to keep the stream aligned; an empty record leaves an existing parameter as it was. Returns 0 at
// the first damaged record, with earlier slots already changed.
int ParamObj::LoadParamRecords(VaskInputStream &in, int count) {
  for (int i = 0; i < count; ++i) {
    PTYPE type;
    if (!PeekParamRecord(in, type)) return 0;
    if (i >= numParams) {
      if (!SkipParamRecord(in)) return 0;
      continue;
    }
    if (type == PTYPE_EMPTY) {
      SkipParamRecord(in);
      continue;
    }
    if (!params[i]) CreateDefaultParameter(i, type);
    if (!params[i]) {
      if (!SkipParamRecord(in)) return 0;
      continue;
    }
    if (!params[i]->Load(in)) return 0;
  }
  return 1;
}

int ParamObj::Load(VaskInputStream &in) { return LoadFramed(in, nullptr); }

int ParamObj::LoadFramed(VaskInputStream &in, const std::function<int(VaskInputStream &)> &tail) {
  int32_t version = 0;
  uint32_t length = 0;
  in >> version >> length;
  // A body longer than what is left cannot be skipped either.
  if (!in.good() || length > in.Remaining()) return 0;
  // The end is fixed before the body is read, so the stream lands there whether the body was read
  // fully, partly or not at all, and the next object can still be loaded.
  int64_t end = in.tellg() + static_cast<int64_t>(length);
  int ok;
  {
    // The frame limits Remaining() to this body, which is what CountFits measures against. The
    // block ends it before the seek below.
    VaskInputStream::Frame body(in, length);
    ok = LoadBody(version, in);
    // The tail is read only for the current version, since an older body goes through
    // OldVersionParamLoad instead.
    if (ok && tail && version == ParamVersion()) ok = tail(in);
  }
  // References from a failed load are dropped, so a later PostLoad does not link them.
  if (!ok) storedSubPlugs_.clear();
  // The error state is cleared first, because a stream that has failed would not carry out the
  // seek.
  in.clear();
  in.seekg(end);
  return ok && in.good() ? 1 : 0;
}

int ParamObj::LoadBody(int32_t version, VaskInputStream &in) {
  // A reference takes 4 bytes, a curve at least its point count, a record its tag and type.
  int32_t n = 0;
  in >> n;
  if (!CountFits(in, n, 4)) return 0;
  // Starting at -1 means a reference that is not reached counts as none.
  storedSubPlugs_.assign(static_cast<size_t>(n), -1);
  for (int32_t i = 0; i < n && in.good(); ++i) in >> storedSubPlugs_[i];
  int32_t nc = 0;
  in >> nc;
  if (!CountFits(in, nc, 4)) return 0;
  for (int32_t i = 0; i < nc; ++i) {
    if (i < numCurves && curves[i]) {
      if (!curves[i]->Load(in)) return 0;
    } else {
      // A stored curve with no slot here is read into a temporary, only to move past it.
      Curve spare;
      if (!spare.Load(in)) return 0;
    }
  }
  // The sub-plug and curve sections are read the same way for all versions; only what follows them
  // is handed to the old loader.
  if (version != ParamVersion()) return OldVersionParamLoad(version, in);
  int32_t count = 0;
  in >> count;
  return CountFits(in, count, 8) ? LoadParamRecords(in, count) : 0;
}

// Call this after all objects in the list have been loaded. A reference of -1 or past the list
// leaves the slot alone, while one to an object that is not a ParamObj casts to null and empties
// it. SetSubPlug still applies its link checks.
int ParamObj::PostLoad(TList<Plugged *> *objects) {
  for (int i = 0; i < numParams; ++i)
    if (params[i]) params[i]->PostLoad(objects);
  for (size_t i = 0; i < storedSubPlugs_.size() && static_cast<int>(i) < numSubPlugs; ++i) {
    int32_t ref = storedSubPlugs_[i];
    if (objects && ref >= 0 && ref < objects->count)
      SetSubPlug(static_cast<int>(i), dynamic_cast<ParamObj *>(objects->Get(ref)));
  }
  storedSubPlugs_.clear();
  return 1;
}

// The empty name finds the base state. The pointer leads into the states_ vector, so adding a
// state can invalidate it.
ParamObj::StoredState *ParamObj::FindState(const std::string &stateName) {
  for (StoredState &s : states_)
    if (s.name == stateName) return &s;
  return nullptr;
}

namespace {
// Null slots are kept as null entries, so index i in the snapshot still means slot i.
void SnapshotInto(std::vector<std::unique_ptr<Param>> &dst, Param **params, int n, ParamObj *owner) {
  dst.clear();
  for (int i = 0; i < n; ++i) dst.emplace_back(params[i] ? params[i]->Clone(owner) : nullptr);
}
}  // namespace

void ParamObj::DefineBaseState() {
  // The base state is the one with an empty name and is kept at the front. An existing one is
  // overwritten, not duplicated.
  if (states_.empty() || !states_[0].name.empty()) states_.insert(states_.begin(), StoredState{});
  SnapshotInto(states_[0].params, params, numParams, this);
}

void ParamObj::DefineNamedState(const std::string &stateName) {
  if (stateName.empty()) {
    DefineBaseState();
    return;
  }
  StoredState *s = FindState(stateName);
  if (!s) {
    states_.push_back(StoredState{stateName, {}});
    // The pointer is taken after the push, which may have moved the whole vector.
    s = &states_.back();
  }
  SnapshotInto(s->params, params, numParams, this);
}

// Does nothing without a base state. It makes no Update call, unlike UpdateToMorphState, so
// derived data is left to the caller.
void ParamObj::RevertToBaseState() {
  StoredState *base = FindState(std::string());
  if (!base) return;
  for (int i = 0; i < numParams && i < static_cast<int>(base->params.size()); ++i)
    if (params[i] && base->params[i]) params[i]->Copy(base->params[i].get());
}

// Blends the base state with the named ones by weight and then updates once for the whole set.
// Without a base state nothing changes.
void ParamObj::UpdateToMorphState(const SceneState *states, int count, FunContext *ctx) {
  StoredState *base = FindState(std::string());
  if (!base) return;
  // The base receives what the named states leave over: weights of 0.25 and 0.5 leave 0.25.
  // Unknown names take nothing from it, and weights adding up to more than 1 make it negative.
  double rest = 1.0;
  for (int k = 0; k < count; ++k)
    if (FindState(states[k].name) && !states[k].name.empty()) rest -= states[k].weight;
  for (int i = 0; i < numParams && i < static_cast<int>(base->params.size()); ++i) {
    if (!params[i] || !base->params[i]) continue;
    // Must come before the first Accumulate for this parameter, so that the blend starts afresh.
    params[i]->StartAccumulate();
    params[i]->Accumulate(base->params[i].get(), rest);
    for (int k = 0; k < count; ++k) {
      StoredState *s = states[k].name.empty() ? nullptr : FindState(states[k].name);
      if (s && i < static_cast<int>(s->params.size()) && s->params[i])
        params[i]->Accumulate(s->params[i].get(), states[k].weight);
    }
  }
  Update(-1, ctx);
}

// Writes the states without a version or length around them, so LoadStates depends on reading
// exactly this order.
int ParamObj::SaveStates(VaskOutputStream &out) {
  out << static_cast<int32_t>(states_.size());
  for (const StoredState &s : states_) {
    out << s.name << static_cast<int32_t>(s.params.size());
    for (const auto &p : s.params) {
      if (p)
        p->Save(out);
      else
        out << kParamRecordTag << PTYPE_EMPTY;
    }
  }
  return out.good() ? 1 : 0;
}

int ParamObj::LoadStates(VaskInputStream &in) {
  // A state takes at least its name's length and its record count, a record its tag and type.
  int32_t n = 0;
  in >> n;
  if (!CountFits(in, n, 8)) return 0;
  // States are collected apart and moved in at the end, so a failure leaves the existing ones
  // untouched. The stream position is not restored in that case.
  std::vector<StoredState> loaded;
  for (int32_t k = 0; k < n; ++k) {
    StoredState s;
    int32_t count = 0;
    in >> s.name >> count;
    if (!CountFits(in, count, 8)) return 0;
    for (int32_t i = 0; i < count; ++i) {
      PTYPE type;
      if (!PeekParamRecord(in, type)) return 0;
      Param *slot = i < numParams ? params[i] : nullptr;
      if (type == PTYPE_EMPTY || !slot) {
        if (!SkipParamRecord(in)) return 0;
        // A skipped record within the slot range still leaves a null entry to keep the indices
        // matched; a record beyond the range is dropped altogether.
        if (i < numParams) s.params.emplace_back(nullptr);
        continue;
      }
      // Read into a value copy of the slot, so the state keeps the slot's type.
      std::unique_ptr<Param> p(slot->Clone(this));
      if (!p->Load(in)) return 0;
      // PostLoad covers only the live parameters, so the generator index read into a snapshot is
      // discarded.
      p->storedGenerator = -1;
      s.params.push_back(std::move(p));
    }
    loaded.push_back(std::move(s));
  }
  states_ = std::move(loaded);
  return 1;
}
