#pragma once
// A typed parameter of a ParamObj: keyed values with a range, optionally
// driven by a generator function. SParam<T> (SParam.h) fills the operations.
#include <cstdint>
#include <string>
#include <tlist>
#include "Color.h"
#include "Converter.h"
#include "FunContext.h"
#include "VaskStream.h"
#include "VaskTypes.h"
#include "Vectors.h"

class Function;
class ParamObj;
class Plugged;

// Stored parameter record: tag, PTYPE, then the value data.
constexpr uint32_t kParamRecordTag = 14;

class Param {
 public:
  // Editor kinds (the interface kind word, aux6): how the interface offers
  // the parameter. Stored with it, so the numbers never change.
  static constexpr int32_t kPlainNumberEditor = 0;
  static constexpr int32_t kSeedEditor = 1;
  static constexpr int32_t kColourEditor = 2;
  static constexpr int32_t kSwitchEditor = 3;     // on / off
  static constexpr int32_t kComponentEditor = 9;  // each component its own number
  static constexpr int32_t kEnumEditor = 11;      // one of an option list
  static constexpr int32_t kFileNameEditor = 12;
  static constexpr int32_t kDefaultEditor = 14;  // a new parameter's

  Function *generator;
  TList<Function *> functionList;
  ParamObj *owner;
  void *valueRef;
  int32_t numKeys;
  int32_t maxKeys;
  double *keyPositions;
  Converter *converter;
  uint32_t aux1;  // status flag / changed mark
  int32_t aux2;   // expert / auxiliary interface flag
  int32_t aux3;
  int32_t aux4;
  int32_t aux5;
  int32_t aux6;  // interface kind (14 when new, 11 an enumerated option)
  uint32_t aux7;
  int32_t aux8;
  int32_t aux9;  // parameter flag: may be driven per sample
  std::string name;
  std::string text2;
  std::string text3;
  int32_t aux10;

  // The words above by what they mean. Stored files hold the words
  // themselves, so these only name them: the values stay as they are.
  // aux9, the per-sample (parameter) flag: 1 where evaluations read the value
  // at every sample, so a generator may drive it.
  int32_t PerSampleFlag() const { return aux9; }
  void SetPerSampleFlag(int32_t flag) { aux9 = flag; }
  // aux6, the editor (interface) kind: one of the k...Editor values above.
  int32_t EditorKind() const { return aux6; }
  void SetEditorKind(int32_t kind) { aux6 = kind; }
  // aux2, the auxiliary (expert) flag: offered among the expert settings.
  int32_t AuxiliaryFlag() const { return aux2; }
  void SetAuxiliaryFlag(int32_t flag) { aux2 = flag; }
  // aux1, the changed mark (status flag); a loader clears it after a value it
  // sets itself, so that value does not count as the user's change.
  uint32_t ChangedMark() const { return aux1; }
  void ClearChangedMark() { aux1 = 0; }

  explicit Param(ParamObj *owner);
  Param(const Param &) = delete;
  Param &operator=(const Param &) = delete;

  virtual ~Param();
  virtual PTYPE Type() = 0;
  virtual int GeneratorWidget() { return 0; }
  virtual int ProWidget() { return 0; }

  // Value at a context; a generator's value wins.
  virtual int GetInt(FunContext *ctx) = 0;
  virtual double GetDouble(FunContext *ctx) = 0;
  virtual Vec2d GetVec2d(FunContext *ctx) = 0;
  virtual Vec3d GetVec3d(FunContext *ctx) = 0;
  virtual Vec4d GetVec4d(FunContext *ctx) = 0;
  virtual Quaternion GetQuaternion(FunContext *ctx) = 0;
  virtual Color GetColor(FunContext *ctx) = 0;
  virtual ColorA GetColorA(FunContext *ctx) = 0;
  virtual std::string GetString(FunContext *ctx) = 0;

  // The stored value, ignoring any generator.
  virtual int GetBaseInt() = 0;
  virtual double GetBaseDouble() = 0;
  virtual Vec2d GetBaseVec2d() = 0;
  virtual Vec3d GetBaseVec3d() = 0;
  virtual Vec4d GetBaseVec4d() = 0;
  virtual Quaternion GetBaseQuaternion() = 0;
  virtual Color GetBaseColor() = 0;
  virtual ColorA GetBaseColorA() = 0;
  virtual std::string GetBaseString() = 0;

  // Block getters: nx * ny samples, one context each.
  virtual void SIMDGetInt(int *out, FunContext *ctx, int nx, int ny) = 0;
  virtual void SIMDGetDouble(double *out, FunContext *ctx, int nx, int ny) = 0;
  virtual void SIMDGetVec2d(Vec2d *out, FunContext *ctx, int nx, int ny) = 0;
  virtual void SIMDGetVec3d(Vec3d *out, FunContext *ctx, int nx, int ny) = 0;
  virtual void SIMDGetVec4d(Vec4d *out, FunContext *ctx, int nx, int ny) = 0;
  virtual void SIMDGetQuaternion(Quaternion *out, FunContext *ctx, int nx, int ny) = 0;
  virtual void SIMDGetColor(Color *out, FunContext *ctx, int nx, int ny) = 0;
  virtual void SIMDGetColorA(ColorA *out, FunContext *ctx, int nx, int ny) = 0;
  virtual void SIMDGetString(std::string *out, FunContext *ctx, int nx, int ny) = 0;

  // Store a value, converted into the parameter's own type. Never calls the owner's Update.
  virtual void Set(int v, FunContext *ctx) = 0;
  virtual void Set(double v, FunContext *ctx) = 0;
  virtual void Set(const Vec2d &v, FunContext *ctx) = 0;
  virtual void Set(const Vec3d &v, FunContext *ctx) = 0;
  virtual void Set(const Vec4d &v, FunContext *ctx) = 0;
  virtual void Set(const Quaternion &v, FunContext *ctx) = 0;
  virtual void Set(const Color &v, FunContext *ctx) = 0;
  virtual void Set(const ColorA &v, FunContext *ctx) = 0;
  virtual void Set(const std::string &v, FunContext *ctx) = 0;

  virtual void GetRangeInt(int &mn, int &mx) = 0;
  virtual void GetRangeDouble(double &mn, double &mx) = 0;
  virtual void GetRangeVec2d(Vec2d &mn, Vec2d &mx) = 0;
  virtual void GetRangeVec3d(Vec3d &mn, Vec3d &mx) = 0;
  virtual void GetRangeVec4d(Vec4d &mn, Vec4d &mx) = 0;
  virtual void GetRangeQuaternion(Quaternion &mn, Quaternion &mx) = 0;
  virtual void GetRangeColor(Color &mn, Color &mx) = 0;
  virtual void GetRangeColorA(ColorA &mn, ColorA &mx) = 0;
  virtual void GetRangeString(std::string &mn, std::string &mx) = 0;

  virtual void SetRange(const int &mn, const int &mx) = 0;
  virtual void SetRange(const double &mn, const double &mx) = 0;
  virtual void SetRange(const Vec2d &mn, const Vec2d &mx) = 0;
  virtual void SetRange(const Vec3d &mn, const Vec3d &mx) = 0;
  virtual void SetRange(const Vec4d &mn, const Vec4d &mx) = 0;
  virtual void SetRange(const Quaternion &mn, const Quaternion &mx) = 0;
  virtual void SetRange(const Color &mn, const Color &mx) = 0;
  virtual void SetRange(const ColorA &mn, const ColorA &mx) = 0;
  virtual void SetRange(const std::string &mn, const std::string &mx) = 0;

  // Reads / writes one whole record (tag, PTYPE, data); non-zero on success.
  virtual int Load(VaskInputStream &in) = 0;
  virtual int Save(VaskOutputStream &out) = 0;
  // Resolves the stored generator reference against the loaded objects.
  virtual int PostLoad(TList<Plugged *> *objects) = 0;

  virtual int IsIdentical(Param *other) = 0;
  virtual Param *Clone(ParamObj *newOwner) = 0;
  virtual void Copy(Param *source) = 0;
  virtual void StartAccumulate() = 0;
  virtual void Accumulate(Param *source, double weight) = 0;

  // Makes f (or nothing, when null) the generator that drives this parameter.
  // false, with the generator left as it was, when f would then reach this
  // parameter's owner (a loop) or make a chain deeper than ParamObj::kMaxLinkDepth.
  bool SetFunction(Function *f);
  Function *GetFunction() const { return generator; }

  // Generator reference read by Load (its index in the stream), resolved by PostLoad; -1 for none.
  int32_t storedGenerator = -1;
};

// A new parameter of the given type for owner, with the type's zero value and
// widest range; null for a PTYPE that is not one of the nine.
Param *NewDefaultParameter(ParamObj *owner, PTYPE type, int keys, const std::string &name);
// Reads the type word of a stored record without consuming it; false at a bad tag.
bool PeekParamRecord(VaskInputStream &in, PTYPE &type);
// Skips one whole stored record; false when it is damaged.
bool SkipParamRecord(VaskInputStream &in);

// The stored value of any parameter, converted to the caller's type.
inline void BaseValueOf(Param *p, int &v) { v = p->GetBaseInt(); }
inline void BaseValueOf(Param *p, double &v) { v = p->GetBaseDouble(); }
inline void BaseValueOf(Param *p, Vec2d &v) { v = p->GetBaseVec2d(); }
inline void BaseValueOf(Param *p, Vec3d &v) { v = p->GetBaseVec3d(); }
inline void BaseValueOf(Param *p, Vec4d &v) { v = p->GetBaseVec4d(); }
inline void BaseValueOf(Param *p, Quaternion &v) { v = p->GetBaseQuaternion(); }
inline void BaseValueOf(Param *p, Color &v) { v = p->GetBaseColor(); }
inline void BaseValueOf(Param *p, ColorA &v) { v = p->GetBaseColorA(); }
inline void BaseValueOf(Param *p, std::string &v) { v = p->GetBaseString(); }
