/*
 * Tests the helpers that create a parameter, put it into a numbered slot of its owner and apply
 * optional attributes. Holder is a bare owner with empty slots, so whatever a test finds there
 * came from MakeParam or MakeParamAs. The attributes are read back from the parameter's aux words,
 * and words that were not asked for must keep the value a new parameter has.
 */
#include "ParamMaker.h"

#include <gtest/gtest.h>

#include "ExtremeHelper.h"
#include "Function.h"

namespace {

class Holder : public Function {
 public:
  explicit Holder(int count) { SetParamCount(count); }
  uint32_t UniqueID() override { return 0x7F00FE; }
  std::string ClassName() override { return "Holder"; }
};

// The three numbers are the expected contents of aux9, aux6 and aux2, in that order.
struct WordsCase {
  const char *what;
  ParamAttributes attributes;
  int perSample, editorKind, auxiliary;
};

TEST(ParamMaker, SetsTheGivenWordsAndLeavesTheOthersAsNew) {
  // A new parameter has 0, 14 and 0 in these words. The last case matters because the plain number
  // editor is itself 0: an editor given as 0 must replace the 14 and not be taken for "none
  // given".
  const WordsCase cases[] = {
      {"none given", Attr(), 0, 14, 0},
      {"per sample", Attr().PerSample(), 1, 14, 0},
      {"per sample from a flag", Attr().PerSample(0), 0, 14, 0},
      {"editor", Attr().Editor(Param::kEnumEditor), 0, 11, 0},
      {"auxiliary", Attr().Auxiliary(), 0, 14, 1},
      {"all three", Attr().PerSample().Editor(Param::kSwitchEditor).Auxiliary(1), 1, 3, 1},
      {"plain number", Attr().Editor(Param::kPlainNumberEditor), 0, 0, 0},
  };
  for (const WordsCase &c : cases) {
    // Slot 2 of three is used, so the check that slot 0 is still null shows that the index is
    // respected.
    Holder h(3);
    SParam<double> *p = MakeParam(h, 2, 4.5, "Gain", c.attributes);
    EXPECT_EQ(h.params[2], p) << c.what;
    EXPECT_EQ(h.params[0], nullptr) << c.what;
    EXPECT_EQ(p->owner, &h) << c.what;
    EXPECT_EQ(p->name, "Gain") << c.what;
    EXPECT_EQ(p->numKeys, 1) << c.what;
    EXPECT_EQ(p->GetBaseDouble(), 4.5) << c.what;
    EXPECT_EQ(p->aux9, c.perSample) << c.what;
    EXPECT_EQ(p->aux6, c.editorKind) << c.what;
    EXPECT_EQ(p->aux2, c.auxiliary) << c.what;
    EXPECT_EQ(p->aux5, -1) << c.what;  // words the helper never sets stay as new
  }
}

TEST(ParamMaker, RangeOnlyWhereGivenAndConvertedIntoTheType) {
  Holder h(3);
  SParam<double> *wide = MakeParam(h, 0, 1.0, "Wide");
  double lo, hi;
  // Without a Range the limits stay at the extremes the helper reports for double, so nothing
  // narrows the parameter.
  ExtremeHelper::GetExtremes(lo, hi);
  EXPECT_EQ(wide->min, lo);
  EXPECT_EQ(wide->max, hi);

  // The bounds are given as plain numbers and converted to the parameter's type. For a vector the
  // number goes into each component, so 1e50 becomes (1e50, 1e50, 1e50), and the default value is
  // left alone.
  SParam<Vec3d> *v = MakeParam(h, 1, Vec3d(1, 2, 3), "Largest Feature", Attr().Range(0.0, 1e50));
  EXPECT_EQ(v->min, Vec3d(0, 0, 0));
  EXPECT_EQ(v->max, Vec3d(1e50, 1e50, 1e50));
  EXPECT_EQ(v->GetBaseVec3d(), Vec3d(1, 2, 3));

  SParam<int> *i = MakeParam(h, 2, 2, "Input domain", Attr().Range(1, 4));
  EXPECT_EQ(i->min, 1);
  EXPECT_EQ(i->max, 4);
}

TEST(ParamMaker, MakesEveryStoredType) {
  Holder h(4);
  // The stored type follows from the type of the default value, which is why the text is passed as
  // a std::string.
  EXPECT_EQ(MakeParam(h, 0, std::string("a|b"), "Mode", Attr().Editor(Param::kEnumEditor))->Type(), PTYPE_STRING);
  EXPECT_EQ(MakeParam(h, 1, Color(1, 0, 0), "Tint")->Type(), PTYPE_COLOR);
  EXPECT_EQ(MakeParam(h, 2, ColorA(1, 0, 0, 1), "Fog")->Type(), PTYPE_COLORA);
  EXPECT_EQ(MakeParam(h, 3, Vec2d(1, 1), "Size", Attr().Editor(Param::kComponentEditor))->aux6, 9);
  EXPECT_EQ(h.params[0]->GetBaseString(), "a|b");
}

TEST(ParamMaker, MakesAParameterOfAClassOfItsOwnWithTheSameWords) {
  Holder h(2);
  // The class is named explicitly because a Vec4d value alone does not say that a quaternion is
  // wanted. The attributes must reach the same aux words as with MakeParam.
  QuaternionParam *q = MakeParamAs<QuaternionParam>(h, 1, Vec4d(0, 0, 0, 1), "Orientation",
                                                    Attr().Editor(Param::kComponentEditor).Auxiliary());
  EXPECT_EQ(h.params[1], q);
  EXPECT_EQ(q->Type(), PTYPE_QUATERNION);
  EXPECT_EQ(q->owner, &h);
  EXPECT_EQ(q->name, "Orientation");
  EXPECT_EQ(q->numKeys, 1);
  EXPECT_EQ(q->aux9, 0);
  EXPECT_EQ(q->aux6, Param::kComponentEditor);
  EXPECT_EQ(q->aux2, 1);
  EXPECT_EQ(q->aux5, -1);
}

}  // namespace
