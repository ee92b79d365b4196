/*
 * Turns a line-based text description into a scene and the scene into bytes. Each line is split
 * into tokens and carried out at once by Reader, so a label must be created before it is used;
 * state lines are parsed at once but applied only at the end. Finish updates the objects, records
 * the states and deletes what no role reaches. A broken rule throws Failure, which Read turns into
 * a message with file and line while Reader's destructor empties the scene. Build runs this on a
 * scene of its own and hands out bytes only on full success.
 */
#include "PlanetDescription.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <vector>
#include "Atmosphere.h"
#include "Camera.h"
#include "Core.h"
#include "Function.h"
#include "Light.h"
#include "Param.h"
#include "Planet.h"
#include "PreviewObject.h"
#include "Satellite.h"
#include "Scene.h"
#include "VaskStream.h"

namespace {

// Carries the reason alone; Read catches it and adds the file name and line number.
struct Failure {
  std::string reason;
};

// The flag keeps "12" in quotes apart from a bare 12, so that strings and numbers cannot stand in
// for each other. An empty text can come only from a quoted token.
struct Token {
  std::string text;
  bool quoted = false;
};

// Splits a line into words and quoted strings; '#' outside quotes ends it.
std::vector<Token> Tokenize(const std::string &line) {
  std::vector<Token> out;
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      Token t;
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        const char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\') {
          // A backslash as the last character leaves closed false, so the line is reported as an
          // unclosed string.
          if (i >= n) break;
          const char e = line[i++];
          if (e != '"' && e != '\\') throw Failure{"unknown escape \\" + std::string(1, e) + " in a string"};
          t.text += e;
        } else {
          t.text += d;
        }
      }
      if (!closed) throw Failure{"a string is not closed"};
      out.push_back(t);
    } else {
      // A word also ends at a quote or '#', so ab"c d"#x gives the word ab and the quoted string c
      // d. It is never empty, since its first character has passed the tests above.
      Token t;
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"' && line[i] != '#')
        t.text += line[i++];
      out.push_back(t);
    }
  }
  return out;
}

// Accepts the text only if it is a number to its last character. from_chars takes no leading '+',
// so that is stepped over first; it does read "inf" and "nan", which isfinite then refuses. v may
// be written even when the result is false, as for "1.5x", so callers must test the result first.
bool ReadDouble(const std::string &s, double &v) {
  const char *b = s.data(), *e = s.data() + s.size();
  if (b != e && *b == '+') ++b;
  auto r = std::from_chars(b, e, v);
  return r.ec == std::errc() && r.ptr == e && std::isfinite(v);
}

bool ReadInt(const std::string &s, int &v) {
  const char *b = s.data(), *e = s.data() + s.size();
  if (b != e && *b == '+') ++b;
  auto r = std::from_chars(b, e, v);
  return r.ec == std::errc() && r.ptr == e;
}

// from_chars does not know the 0x prefix, so it is skipped and the base set to 16: 0x7F0001 reads
// as 8323073. A bare "0x" is too short to count as hexadecimal and fails as a decimal at the x. A
// minus sign fails because the target is unsigned.
bool ReadId(const std::string &s, uint32_t &v) {
  const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
  const char *b = s.data() + (hex ? 2 : 0), *e = s.data() + s.size();
  auto r = std::from_chars(b, e, v, hex ? 16 : 10);
  return b != e && r.ec == std::errc() && r.ptr == e;
}

// The casts matter because isalpha and isalnum are undefined for negative char values, which bytes
// above 127 can be.
bool IsLabel(const std::string &s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

const char *TypeName(PTYPE t) {
  switch (t) {
    case PTYPE_INT:
      return "an integer";
    case PTYPE_DOUBLE:
      return "a number";
    case PTYPE_VEC2D:
      return "2 numbers";
    case PTYPE_VEC3D:
      return "3 numbers";
    case PTYPE_VEC4D:
      return "4 numbers";
    case PTYPE_QUATERNION:
      return "4 numbers";
    case PTYPE_COLOR:
      return "3 numbers";
    case PTYPE_COLORA:
      return "4 numbers";
    default:
      return "a string";
  }
}

// The 0 for other types tells Value to expect a single quoted string. This switch, TypeName and
// SetInto must agree on the types they list, and no count may exceed the four places of d_.
int Components(PTYPE t) {
  switch (t) {
    case PTYPE_INT:
    case PTYPE_DOUBLE:
      return 1;
    case PTYPE_VEC2D:
      return 2;
    case PTYPE_VEC3D:
    case PTYPE_COLOR:
      return 3;
    case PTYPE_VEC4D:
    case PTYPE_QUATERNION:
    case PTYPE_COLORA:
      return 4;
    default:
      return 0;
  }
}

// A value for the parameter, read whole or not at all.
class Value {
 public:
  // Checks the whole value before a parameter is touched, so a line with a bad third number leaves
  // the old value as it was. The parameter's type decides how many words are needed: a color takes
  // exactly 3, and a quoted number is refused.
  Value(Param *p, const std::vector<Token> &words) : type_(p->Type()) {
    const int n = Components(type_);
    const std::string want = std::string("the value must be ") + TypeName(type_);
    if (n == 0) {
      if (words.size() != 1 || !words[0].quoted) throw Failure{want + " in quotes"};
      text_ = words[0].text;
      return;
    }
    if (static_cast<int>(words.size()) != n) throw Failure{want};
    for (int i = 0; i < n; ++i) {
      if (words[i].quoted) throw Failure{want};
      if (type_ == PTYPE_INT) {
        if (!ReadInt(words[i].text, i_)) throw Failure{"\"" + words[i].text + "\" is not an integer"};
      } else if (!ReadDouble(words[i].text, d_[i])) {
        throw Failure{"\"" + words[i].text + "\" is not a number"};
      }
    }
  }

  // Picks the member by the type seen at construction, so p must be the parameter the value was
  // read for or one of the same type.
  void SetInto(Param *p, FunContext *ctx) const {
    switch (type_) {
      case PTYPE_INT:
        p->Set(i_, ctx);
        break;
      case PTYPE_DOUBLE:
        p->Set(d_[0], ctx);
        break;
      case PTYPE_VEC2D:
        p->Set(Vec2d(d_[0], d_[1]), ctx);
        break;
      case PTYPE_VEC3D:
        p->Set(Vec3d(d_[0], d_[1], d_[2]), ctx);
        break;
      case PTYPE_VEC4D:
        p->Set(Vec4d(d_[0], d_[1], d_[2], d_[3]), ctx);
        break;
      case PTYPE_QUATERNION:
        p->Set(Quaternion(d_[0], d_[1], d_[2], d_[3]), ctx);
        break;
      case PTYPE_COLOR:
        p->Set(Color(d_[0], d_[1], d_[2]), ctx);
        break;
      case PTYPE_COLORA:
        p->Set(ColorA(d_[0], d_[1], d_[2], d_[3]), ctx);
        break;
      default:
        p->Set(text_, ctx);
        break;
    }
  }

 private:
  PTYPE type_;
  int i_ = 0;
  double d_[4] = {0, 0, 0, 0};
  std::string text_;
};

// The parameter is borrowed from its object, so these entries must be used before Finish deletes
// the unreached objects. The value is already parsed, which lets a mistake be reported at its own
// line.
struct StateLine {
  std::string name;
  Param *param;
  Value value;
};

class Reader {
 public:
  Reader(Core &core, Scene &scene) : core_(core), scene_(scene) {}
  // Covers every exit before Finish has completed, including a Failure thrown inside Finish
  // itself, because done_ is set there last.
  ~Reader() {
    if (!done_) Discard();
  }

  void Statement(const std::vector<Token> &t) {
    if (t.empty()) return;
    if (t[0].quoted) throw Failure{"a statement starts with its keyword"};
    const std::string &k = t[0].text;
    if (k == "object")
      Object(t);
    else if (k == "set")
      Set(t);
    else if (k == "drive")
      Drive(t);
    else if (k == "plug")
      Plug(t);
    else if (k == "role")
      Role(t);
    else if (k == "time")
      Time(t);
    else if (k == "state")
      State(t);
    else
      throw Failure{"unknown statement \"" + k + "\""};
  }

  // After the last line: every check that needs the whole description.
  void Finish() {
    if (!scene_.planet) throw Failure{"no planet: a description needs \"role planet <label>\""};
    Core::SceneScope scope(&scene_, &core_);
    FunContext *ctx = &scene_.defaultContext;
    // As a load does before any evaluation: every parameter, then the whole.
    for (ParamObj *o : order_) {
      // Runs in order of creation and includes objects without a role, since the unreached ones
      // are deleted only further down.
      for (int i = 0; i < o->numParams; ++i) o->Update(i, ctx);
      o->Update(-1, ctx);
    }
    scene_.hasSea = scene_.planet->HasSea();
    // The sun and the satellites placed for the time, as a load places them.
    core_.UpdateForLightSourceChanges();
    if (!states_.empty()) {
      core_.DefineBaseSceneState();
      // Lists names by first appearance, so lines of one state may lie apart in the text and are
      // still applied together.
      std::vector<std::string> names;
      for (const StateLine &s : states_)
        if (std::find(names.begin(), names.end(), s.name) == names.end()) names.push_back(s.name);
      for (const std::string &name : names) {
        for (const StateLine &s : states_)
          if (s.name == name) s.value.SetInto(s.param, ctx);
        core_.DefineSceneState(name);
        // Without this step each state would build on the one before: if A sets a height and B
        // only a color, B would be recorded with A's height too.
        core_.RevertToBaseSceneState();
      }
    }
    core_.RefreshPreviewList();
    // Objects that no role reaches are not the scene's.
    std::vector<ParamObj *> reached;
    scene_.CollectObjects(reached);
    std::set<ParamObj *> kept(reached.begin(), reached.end());
    // The scene keeps the objects it can reach, directly or through others; the rest still belong
    // to this reader and are freed here.
    for (auto &entry : objects_)
      if (!kept.count(entry.second)) delete entry.second;
    objects_.clear();
    order_.clear();
    done_ = true;
  }

 private:
  Core &core_;
  Scene &scene_;
  std::map<std::string, ParamObj *> objects_;
  // The map is sorted by label, so the order of creation has to be kept separately for the
  // updates.
  std::vector<ParamObj *> order_;  // as created
  std::vector<StateLine> states_;
  bool done_ = false;

  // The scene's objects must be collected before Clear, while it still lists them. Objects outside
  // that set are deleted here, and the others are left to the scene, so that none is freed twice.
  void Discard() {
    std::vector<ParamObj *> reached;
    scene_.CollectObjects(reached);
    std::set<ParamObj *> owned(reached.begin(), reached.end());
    for (auto &entry : objects_)
      if (!owned.count(entry.second)) delete entry.second;
    objects_.clear();
    scene_.Clear();
    scene_.camera = nullptr;
    scene_.planet = nullptr;
    scene_.atmosphere = nullptr;
    scene_.backdrop = nullptr;
    scene_.AttachContext();
  }

  // The count n includes the keyword, so "role planet p" has n = 3.
  static void Count(const std::vector<Token> &t, size_t n, const char *form) {
    if (t.size() != n) throw Failure{std::string("expected ") + form};
  }
  static const std::string &Word(const Token &t, const char *what) {
    if (t.quoted) throw Failure{std::string(what) + " is not quoted"};
    return t.text;
  }
  static const std::string &Quoted(const Token &t, const char *what) {
    if (!t.quoted) throw Failure{std::string(what) + " must be in quotes"};
    return t.text;
  }

  ParamObj *Find(const Token &t) {
    const std::string &label = Word(t, "a label");
    auto it = objects_.find(label);
    if (it == objects_.end()) throw Failure{"unknown label \"" + label + "\""};
    return it->second;
  }

  // Empty slots are skipped, since a node may leave an input unmade until it is asked for. The
  // name must match exactly, and the first match wins.
  static Param *FindParam(ParamObj *o, const std::string &name) {
    for (int i = 0; i < o->numParams; ++i)
      if (o->params[i] && o->params[i]->name == name) return o->params[i];
    throw Failure{"\"" + o->ClassName() + "\" has no parameter \"" + name + "\""};
  }

  void Object(const std::vector<Token> &t) {
    Count(t, 4, "object <label> <unique id> \"<class name>\"");
    const std::string &label = Word(t[1], "a label");
    if (!IsLabel(label)) throw Failure{"\"" + label + "\" is not a label (letters, digits, _)"};
    if (objects_.count(label)) throw Failure{"the label \"" + label + "\" is taken"};
    uint32_t id = 0;
    if (!ReadId(Word(t[2], "a unique id"), id)) throw Failure{"\"" + t[2].text + "\" is not a unique id"};
    const std::string &cls = Quoted(t[3], "the class name");
    Plugged *made = core_.Create(id);
    auto *o = dynamic_cast<ParamObj *>(made);
    if (!o) {
      // Reached with null for an unknown id, where delete does nothing, or with an object that has
      // no parameters and so cannot be used here.
      delete made;
      std::ostringstream s;
      s << "no class has the unique id 0x" << std::hex << std::uppercase << id;
      throw Failure{s.str()};
    }
    // The class name is a second check on the id: a mistyped id that belongs to another class is
    // reported instead of building the wrong object. The real name is copied first, because the
    // message is made after the delete.
    if (o->ClassName() != cls) {
      const std::string real = o->ClassName();
      delete o;
      throw Failure{"the unique id " + t[2].text + " is \"" + real + "\", not \"" + cls + "\""};
    }
    objects_[label] = o;
    order_.push_back(o);
  }

  void Set(const std::vector<Token> &t) {
    if (t.size() < 4) throw Failure{"expected set <label> \"<parameter name>\" <value>"};
    ParamObj *o = Find(t[1]);
    Param *p = FindParam(o, Quoted(t[2], "the parameter name"));
    // Takes the remaining words whatever their number; Value compares it with what the parameter's
    // type needs.
    const Value v(p, std::vector<Token>(t.begin() + 3, t.end()));
    v.SetInto(p, &scene_.defaultContext);
  }

  void Drive(const std::vector<Token> &t) {
    Count(t, 4, "drive <label> \"<parameter name>\" <label>");
    ParamObj *o = Find(t[1]);
    Param *p = FindParam(o, Quoted(t[2], "the parameter name"));
    auto *f = dynamic_cast<Function *>(Find(t[3]));
    if (!f) throw Failure{"\"" + t[3].text + "\" is no function and cannot drive a parameter"};
    // The third label drives the parameter named by the first two. A refused link is an error of
    // this line, not something to ignore.
    if (!ConnectGenerator(p, f)) throw Failure{"the link would make a loop or too deep a graph"};
  }

  void Plug(const std::vector<Token> &t) {
    Count(t, 4, "plug <label> <slot> <label>");
    ParamObj *o = Find(t[1]);
    int slot = 0;
    if (!ReadInt(Word(t[2], "a slot"), slot)) throw Failure{"\"" + t[2].text + "\" is not a slot number"};
    // Slots count from 0, so an object with one sub-plug accepts 0 alone. The range is settled
    // before SetSubPlug is called.
    if (slot < 0 || slot >= o->numSubPlugs) {
      throw Failure{"\"" + o->ClassName() + "\" has no sub-plug slot " + t[2].text};
    }
    ParamObj *target = Find(t[3]);
    if (!o->SetSubPlug(slot, target))
      throw Failure{"the sub-plug is refused (a loop, too deep a graph or the wrong kind)"};
  }

  template <class T>
  static T *As(ParamObj *o, const char *role) {
    auto *x = dynamic_cast<T *>(o);
    if (!x) throw Failure{"\"" + o->ClassName() + "\" cannot be the " + role};
    return x;
  }
  // Takes the scene's pointer by reference, so one helper fills the planet, camera, atmosphere and
  // backdrop and refuses a second holder of a role.
  template <class T>
  static void Single(T *&slot, T *x, const char *role) {
    if (slot) throw Failure{std::string("the scene already has a ") + role};
    slot = x;
  }
  template <class T>
  static void Append(TList<T *> &list, T *x, const char *role) {
    if (list.Contains(x)) throw Failure{std::string("already a ") + role};
    list.Append(x);
  }

  void Role(const std::vector<Token> &t) {
    Count(t, 3, "role <planet|camera|atmosphere|backdrop|light|satellite|cloud|preview> <label>");
    const std::string &r = Word(t[1], "a role");
    ParamObj *o = Find(t[2]);
    if (r == "planet")
      Single(scene_.planet, As<Planet>(o, "planet"), "planet");
    else if (r == "camera")
      Single(scene_.camera, As<Camera>(o, "camera"), "camera");
    else if (r == "atmosphere")
      Single(scene_.atmosphere, As<Atmosphere>(o, "atmosphere"), "atmosphere");
    else if (r == "backdrop")
      Single(scene_.backdrop, As<Backdrop>(o, "backdrop"), "backdrop");
    else if (r == "light")
      Append(scene_.lights, As<Light>(o, "light"), "light");
    else if (r == "satellite")
      Append(scene_.satellites, As<Satellite>(o, "satellite"), "satellite");
    else if (r == "cloud")
      Append(scene_.cloudLayers, As<CloudLayer>(o, "cloud layer"), "cloud layer");
    else if (r == "preview")
      Append(scene_.previewObjects, As<PreviewObject>(o, "preview object"), "preview object");
    else
      throw Failure{"unknown role \"" + r + "\""};
    // Preview objects stay out of the general list. The Contains test keeps an object that is
    // given more than one role from being listed twice.
    if (r != "preview" && !scene_.sceneObjects.Contains(o)) scene_.sceneObjects.Append(o);
    scene_.AttachContext();
  }

  void Time(const std::vector<Token> &t) {
    Count(t, 3, "time <time of day> <time of year>");
    double day = 0, year = 0;
    if (!ReadDouble(Word(t[1], "a time"), day)) throw Failure{"\"" + t[1].text + "\" is not a number"};
    if (!ReadDouble(Word(t[2], "a time"), year)) throw Failure{"\"" + t[2].text + "\" is not a number"};
    // Both numbers have been parsed by now, so a bad second one leaves the scene's times
    // unchanged. They are narrowed to float here.
    scene_.sunPosition = static_cast<float>(day);
    scene_.yearTime = static_cast<float>(year);
  }

  void State(const std::vector<Token> &t) {
    if (t.size() < 5) throw Failure{"expected state \"<name>\" <label> \"<parameter name>\" <value>"};
    const std::string &name = Quoted(t[1], "the state's name");
    if (name.empty()) throw Failure{"a state needs a name"};
    ParamObj *o = Find(t[2]);
    // The type test also catches a camera that has no role yet, so the order of the role and state
    // lines makes no difference.
    if (o == scene_.camera || dynamic_cast<Camera *>(o)) throw Failure{"the camera is no part of a state"};
    Param *p = FindParam(o, Quoted(t[3], "the parameter name"));
    // Nothing is set yet: Finish applies the value on top of the finished base scene, even if
    // later lines change that base.
    states_.push_back(StateLine{name, p, Value(p, std::vector<Token>(t.begin() + 4, t.end()))});
  }
};

}  // namespace

bool PlanetDescription::Read(const std::string &text, const std::string &fileName, Core &core, Scene &scene,
                             std::string &error) {
  Reader reader(core, scene);
  std::istringstream in(text);
  std::string line;
  int number = 0;
  try {
    while (std::getline(in, line)) {
      ++number;
      if (line.find('\0') != std::string::npos) throw Failure{"a NUL byte"};
      reader.Statement(Tokenize(line));
    }
    // A failure in Finish belongs to no single line, so it is reported one past the last: a text
    // of 10 lines gives 11.
    ++number;
    reader.Finish();
  } catch (const Failure &f) {
    error = fileName + ":" + std::to_string(number) + ": " + f.reason;
    return false;
  }
  return true;
}

bool PlanetDescription::Build(const std::string &text, const std::string &fileName, Core &core, std::string &bytes,
                              std::string &error) {
  // What the objects report while they are updated or written (a radius
  // they refuse) makes the planet unsound.
  const int queued = core.QueuedMessageCount();
  Scene scene;
  if (!Read(text, fileName, core, scene, error)) return false;
  std::ostringstream out;
  VaskOutputStream stream(out);
  int saved;
  {
    Core::SceneScope scope(&scene, &core);
    saved = core.SaveTheFile(stream);
  }
  // Tested before the save result, so that a specific message wins over the general one. With 2
  // messages queued before and 4 now, entries 0 and 1 are put back, entry 2 becomes the error and
  // entry 3 is dropped.
  if (core.QueuedMessageCount() > queued) {
    // The first new message is the reason; the older ones stay queued.
    std::vector<std::pair<std::string, std::string>> all;
    std::string caption, message;
    while (core.GetQueuedMessage(caption, message)) all.emplace_back(caption, message);
    for (int i = 0; i < queued; ++i) core.AddErrorMessage(all[i].first, all[i].second);
    error = fileName + ": " + all[queued].first + ": " + all[queued].second;
    return false;
  }
  if (!saved) {
    error = fileName + ": the planet could not be written";
    return false;
  }
  stream << kAppBlockMagic << kAppBlockEnd;
  // Checked after the last write, so a failure in the closing marks counts too. The caller's bytes
  // are assigned only below, and stay untouched on every failing path.
  if (!stream.good()) {
    error = fileName + ": the planet could not be written";
    return false;
  }
  bytes = out.str();
  return true;
}
