#pragma once
// An object with parameters, curves and sub-plug slots: the base of every
// function, noise basis, atmosphere and scene object.
#include <functional>
#include <memory>
#include <string>
#include <tlist>
#include <vector>
#include "FunContext.h"
#include "Param.h"
#include "Plugged.h"

class CurveHolder;

// Dependency messages between objects.
enum DependMessage { DEPEND_DELETED = 1, DEPEND_CHANGED = 2 };

// What a new link (a generator or a sub-plug) would do to the graph.
enum class LinkCheck { kAllowed, kLoop, kTooDeep };

// A scene state as the scene lists it: index is its place in the list.
struct SceneState {
  std::string name;
  int32_t index = 0;
  double weight = 0;
};

class ParamObj : public Plugged {
 public:
  int numParams = 0;
  Param **params = nullptr;  // owned with every parameter in it
  int numCurves = 0;
  CurveHolder **curves = nullptr;  // owned with every curve in it
  int numSubPlugs = 0;
  ParamObj **subPlugs = nullptr;  // the array is owned, the objects are not
  std::string *subPlugNames = nullptr;
  std::string name;

  ParamObj();
  ~ParamObj() override;

  std::string Name() override { return name; }
  // Body: sub-plug references, the record count, then one record per slot.
  int Load(VaskInputStream &in) override;
  int Save(VaskOutputStream &out) override;
  int PostLoad(TList<Plugged *> *objects) override;

  virtual ParamObj *Clone();
  virtual void Update(int index, FunContext *ctx);
  virtual void CreateDefaultParameter(int index, PTYPE type);
  // Fills a slot; 0 (slot left as it was) for a bad index or when the link
  // would close a loop or make a chain deeper than kMaxLinkDepth.
  virtual int SetSubPlug(int index, ParamObj *object);
  virtual void SubPlugType(int index, TList<OTYPE> &types);
  virtual ParamObj *SubPlugCreate(int index);
  // sender is an object this one depends on (a generator or a sub-plug).
  virtual void HandleDependsOnMessage(ParamObj *sender, int message, FunContext *ctx);
  // sender is an object that depends on this one.
  virtual void HandleDependedOnByMessage(ParamObj *sender, int message, FunContext *ctx);
  virtual int ParamVersion();
  virtual int OldVersionParamLoad(int version, VaskInputStream &in);
  virtual int OldVersionNumParams(int version);
  virtual void DefineBaseState();
  virtual void DefineNamedState(const std::string &stateName);
  virtual void RevertToBaseState();
  virtual void UpdateToMorphState(const SceneState *states, int count, FunContext *ctx);

  Param *GetParam(int i) const { return i >= 0 && i < numParams ? params[i] : nullptr; }
  ParamObj *GetSubPlug(int i) const { return i >= 0 && i < numSubPlugs ? subPlugs[i] : nullptr; }
  // Replaces the parameter array (count and slots); the old parameters are freed.
  void SetParamCount(int count);
  // Tells the engine that the parameter set was rebuilt (count or types changed).
  void ParameterSetChanged();
  int ParameterSetGeneration() const { return paramSetGeneration_; }
  void TellDependsOn(int message, FunContext *ctx);
  void TellDependedOnBy(int message, FunContext *ctx);

  // The longest chain of links (generator or sub-plug, object to object) a
  // graph may hold, so evaluation, which recurses once per link, has a
  // bounded depth.
  static constexpr int kMaxLinkDepth = 512;
  // Whether from may link to target: target must not reach from through
  // generators and sub-plugs, and the longest chain through the new link
  // must stay within kMaxLinkDepth. from may be null (a parameter of no object).
  static LinkCheck CheckLink(const ParamObj *from, const ParamObj *target);
  // Sub-plug references read by Load, resolved by PostLoad (-1 for none).
  const std::vector<int32_t> &StoredSubPlugs() const { return storedSubPlugs_; }

  // The stored states (DefineBaseState, DefineNamedState): i32 state count,
  // then per state its name, i32 record count and one parameter record per
  // slot. A state holds values only: its records never name a generator.
  bool HasStoredStates() const { return !states_.empty(); }
  int SaveStates(VaskOutputStream &out);
  // Replaces the stored states; 0 (the states left as they were) when the
  // stored form is damaged. Records for slots this object lacks are skipped.
  int LoadStates(VaskInputStream &in);

  // Bookkeeping of who uses this object, kept by Param::SetFunction and SetSubPlug.
  void AddDrivenParam(Param *p);
  void RemoveDrivenParam(Param *p);
  const std::vector<Param *> &DrivenParams() const { return driven_; }

 protected:
  // Reads count records into the slots, creating empty slots in the stored type.
  int LoadParamRecords(VaskInputStream &in, int count);
  // The body of a stored object, read inside its frame.
  int LoadBody(int32_t version, VaskInputStream &in);
  // Save and Load with what a derived class keeps after the base body, inside
  // the object's frame (so readers that do not know it skip it with the
  // body). The tail is read only for the current ParamVersion().
  int SaveFramed(VaskOutputStream &out, const std::function<void(VaskOutputStream &)> &tail);
  int LoadFramed(VaskInputStream &in, const std::function<int(VaskInputStream &)> &tail);

 private:
  std::vector<Param *> driven_;           // parameters this object drives
  std::vector<ParamObj *> subPlugUsers_;  // objects holding this one as a sub-plug
  std::vector<int32_t> storedSubPlugs_;   // references read by Load
  struct StoredState {
    std::string name;
    std::vector<std::unique_ptr<Param>> params;
  };
  std::vector<StoredState> states_;  // index 0 is the base state once defined
  int paramSetGeneration_ = 0;
  void ForgetUser(ParamObj *user);
  // Objects that link to this one (through a parameter they own or a slot).
  void CollectUsers(std::vector<const ParamObj *> &out) const;
  StoredState *FindState(const std::string &stateName);
};
