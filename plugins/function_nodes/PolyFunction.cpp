/*
 * Inputs are declared first; driving a parameter and an engine request then both end in MakeInput,
 * which fills only declared, still empty slots.
 */
#include "PolyFunction.h"

#include "Core.h"

void PolyFunction::DeclareInput(int slot, const char *inputName) {
  // A surplus or out-of-range declaration is dropped silently, so recorded slots can index params
  // unchecked.
  if (numInputs_ >= kMaxInputs || slot < 0 || slot >= numParams) return;
  inputSlot_[numInputs_] = slot;
  inputName_[numInputs_] = inputName;
  ++numInputs_;
}

bool PolyFunction::IsInputSlot(int slot) const {
  for (int k = 0; k < numInputs_; ++k)
    if (inputSlot_[k] == slot) return true;
  return false;
}

void PolyFunction::MakeInput(int slot, PTYPE type) {
  for (int k = 0; k < numInputs_; ++k) {
    if (inputSlot_[k] != slot || params[slot]) continue;
    Param *p = NewDefaultParameter(this, type, 1, inputName_[k]);
    if (!p) return;  // not one of the nine types: the slot stays empty
    if (setsMadeValue_) p->Set(madeValue_, globalCore ? &globalCore->defaultContext : nullptr);
    params[slot] = p;
    return;
  }
}

void PolyFunction::SetOverriddenParam(Param *driven) {
  if (driven) {
    PTYPE type = driven->Type();
    // Inputs made earlier keep their first type, even when the node later drives a parameter of
    // another type.
    for (int k = 0; k < numInputs_; ++k) MakeInput(inputSlot_[k], type);
  }
  Function::SetOverriddenParam(driven);
}

void PolyFunction::CreateDefaultParameter(int index, PTYPE type) {
  if (IsInputSlot(index)) MakeInput(index, type);
}

void PolyFunction::ApplyActivationRule() {
  // A node with one input stays active here. With two, the loop stops at the first that is
  // missing, undriven or actively driven: one inactive generator beside a plain value leaves the
  // node active.
  bool off = numInputs_ == 2;
  for (int k = 0; off && k < numInputs_; ++k) {
    Param *p = params[inputSlot_[k]];
    off = p && p->generator && !p->generator->IsActive();
  }
  SetActive(off ? 0 : 1);
}
