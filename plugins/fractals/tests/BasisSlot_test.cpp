// The basis kept for a sub-plug slot must follow whatever the slot holds.
#include <gtest/gtest.h>

#include "BasisSlot.h"
#include "F3DistortMultifrac.h"
#include "F3Monofractal.h"
#include "SParam.h"
#include "TestBases.h"

namespace {

TEST(BasisSlot, FollowsTheObjectFromCallToCall) {
  RecordingNoise a, b;
  PointGenerator notNoise;
  BasisSlot slot;
  struct Step {
    ParamObj *held;
    Noise *expected;
  };
  // Repeats, changes, a non-basis, an empty slot and a return to a seen object.
  const Step steps[] = {
      {&a, &a}, {&a, &a}, {&b, &b}, {&notNoise, nullptr}, {nullptr, nullptr}, {&a, &a}, {&notNoise, nullptr}, {&b, &b}};
  for (const Step &s : steps) EXPECT_EQ(slot.Get(s.held), s.expected);
}

// A slot changed between samples changes the next sample.
template <class F>
void ExpectSlotChangesTakeEffect(F &f, int detailIndex) {
  RecordingNoise one, two;
  one.constant = two.constant = true;
  one.constantValue = 1;
  two.constantValue = 2;
  PointGenerator notNoise;
  f.params[detailIndex]->Set(1.0, nullptr);  // spacing 1: exactly one octave
  f.SetSubPlug(0, &one);
  const double v1 = EvalAtSpacing(f, 1.0);
  f.SetSubPlug(0, &two);
  const double v2 = EvalAtSpacing(f, 1.0);
  EXPECT_EQ(v2 - v1, 1.0);  // one octave of weight 1: the basis values' difference
  f.SetSubPlug(0, &notNoise);
  EXPECT_EQ(EvalAtSpacing(f, 1.0), 0.0);  // no basis: nothing
  f.SetSubPlug(0, &one);
  EXPECT_EQ(EvalAtSpacing(f, 1.0), v1);
  f.SetSubPlug(0, nullptr);
}

TEST(BasisSlot, MonofractalFollowsItsSlot) {
  F3Monofractal f;
  ExpectSlotChangesTakeEffect(f, 5);
}

TEST(BasisSlot, DistortedFractalFollowsItsSlot) {
  F3DistortMultifrac f;
  ExpectSlotChangesTakeEffect(f, 5);
}

}  // namespace
