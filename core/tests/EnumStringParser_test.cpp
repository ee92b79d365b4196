/*
 * Checks a list of choices with one selected index, and the string it is stored as: the index,
 * then the choices, separated by bars, with a backslash before a bar or backslash inside a choice.
 * Append and SetSelection build the state, GetEnumString encodes it and Initialize decodes it.
 * SetSelection also takes a string, either such an encoding or a choice's own text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EnumStringParser.h"

namespace {

EnumStringParser Make(const std::vector<std::string> &items, int sel) {
  // Choices go in before the selection, since an index past the current list is refused; -1 undoes
  // the selection made by the first Append.
  EnumStringParser p;
  for (const std::string &s : items) p.Append(s);
  p.SetSelection(sel);
  return p;
}

void ExpectItems(const EnumStringParser &p, const std::vector<std::string> &items, int sel) {
  // A size mismatch ends this helper before the loop can index past items.
  ASSERT_EQ(p.GetSize(), static_cast<int>(items.size()));
  for (int i = 0; i < p.GetSize(); ++i) EXPECT_EQ(p.GetEnumItem(i), items[i]);
  EXPECT_EQ(p.GetSelection(), sel);
}

TEST(EnumStringParser, RoundTrips) {
  struct Case {
    std::vector<std::string> items;
    int sel;
  };
  // An empty list encodes as -1 alone and a single empty choice as 0 and a bar, so the two stay
  // distinct. The explicit length 8 keeps the zero byte inside its string.
  const Case cases[] = {
      {{}, -1},
      {{"Exponential", "Exponential Squared"}, 0},
      {{"low", "medium", "high"}, 2},
      {{"low", "medium", "high"}, -1},
      {{""}, 0},
      {{"", "", ""}, 1},
      {{"a|b", "back\\slash", "\\|", "|", "\\", "ends\\"}, 3},
      {{std::string("nul\0byte", 8), "new\nline", "1|2|3"}, 2},
  };
  for (const Case &c : cases) {
    EnumStringParser p = Make(c.items, c.sel);
    ExpectItems(p, c.items, c.sel);
    std::string enc = p.GetEnumString();
    EnumStringParser q;
    EXPECT_TRUE(q.Initialize(enc)) << enc;
    ExpectItems(q, c.items, c.sel);
    EXPECT_EQ(q.GetEnumString(), enc);
  }
}

TEST(EnumStringParser, EncodingIsTheDocumentedOne) {
  EXPECT_EQ(Make({"low", "medium", "high"}, 1).GetEnumString(), "1|low|medium|high");
  EXPECT_EQ(Make({"a|b", "c\\"}, 0).GetEnumString(), "0|a\\|b|c\\\\");
  EXPECT_EQ(EnumStringParser().GetEnumString(), "-1");
}

TEST(EnumStringParser, AppendClearAndIndexSelection) {
  EnumStringParser p;
  EXPECT_EQ(p.GetSelection(), -1);
  p.Append("Exponential");
  EXPECT_EQ(p.GetSelection(), 0);  // the first choice is selected
  p.Append("Exponential Squared");
  EXPECT_EQ(p.GetSelection(), 0);
  EXPECT_TRUE(p.SetSelection(1));
  EXPECT_FALSE(p.SetSelection(2));  // past the last choice: unchanged
  EXPECT_EQ(p.GetSelection(), 1);
  // A negative index is accepted: it clears the selection and reads back as -1.
  EXPECT_TRUE(p.SetSelection(-5));
  EXPECT_EQ(p.GetSelection(), -1);
  EXPECT_EQ(p.GetEnumItem(7), "");
  EXPECT_EQ(p.GetEnumItem(-1), "");
  p.Clear();
  ExpectItems(p, {}, -1);
}

TEST(EnumStringParser, SelectionFromAnOptionString) {
  const std::vector<std::string> modes = {"Uniform Point Displacement",
                                          "Skewed Point Displacement",
                                          "Gaussian Point Displacement",
                                          "Perlin",
                                          "Ridged Perlin",
                                          "Square Root Ridged Perlin"};
  EnumStringParser p = Make(modes, 4);
  EXPECT_TRUE(p.SetSelection(Make(modes, 3).GetEnumString()));
  EXPECT_EQ(p.GetSelection(), 3);
  // By a choice's own text.
  EXPECT_TRUE(p.SetSelection(std::string("Square Root Ridged Perlin")));
  EXPECT_EQ(p.GetSelection(), 5);

  // A string of another list: its selected choice is found by name.
  EnumStringParser three = Make({"Cell ID", "Distance", "Distance Squared"}, 2);
  EXPECT_TRUE(three.SetSelection(Make({"Distance Squared", "Distance"}, 1).GetEnumString()));
  EXPECT_EQ(three.GetSelection(), 1);
  // Named nowhere: its index, when that is one of ours.
  three.SetSelection(0);
  // Difference Squared is not among these choices, so its index 1 is used, being below 3.
  EXPECT_TRUE(three.SetSelection(Make({"Difference", "Difference Squared"}, 1).GetEnumString()));
  EXPECT_EQ(three.GetSelection(), 1);
  // Duplicate texts in an identical list keep the index.
  EnumStringParser dup = Make({"A", "A"}, 0);
  // A search by name would stop at the first A, index 0.
  EXPECT_TRUE(dup.SetSelection(Make({"A", "A"}, 1).GetEnumString()));
  EXPECT_EQ(dup.GetSelection(), 1);
}

TEST(EnumStringParser, StringsThatNameNoChoiceLeaveTheSelection) {
  EnumStringParser p = Make({"x", "y", "z"}, 2);
  // The third string selects j at index 9, neither a known name nor below 3. The last holds one
  // empty choice, so index 1 is past its own list. A stored -1 is refused, unlike the integer -1.
  const std::string bad[] = {"", "garbage", "9|a|b|c|d|e|f|g|h|i|j", "-1|x|y|z", "|||", "1|"};
  for (const std::string &s : bad) {
    EXPECT_FALSE(p.SetSelection(s)) << s;
    EXPECT_EQ(p.GetSelection(), 2) << s;
  }
}

TEST(EnumStringParser, DamagedStringsDecodeToAValidState) {
  struct Case {
    std::string text;
    std::vector<std::string> items;
    int sel;
  };
  // Without a readable number the list comes out empty. With one, the choices are kept: an index
  // past the list becomes -1, a lone escape vanishes and an unknown escape leaves its letter.
  const Case cases[] = {
      {"", {}, -1},
      {"garbage", {}, -1},
      {"|a|b", {}, -1},
      {"x1|a", {}, -1},
      {"-", {}, -1},
      {"99999999999999999999|a", {}, -1},
      {"5|a|b", {"a", "b"}, -1},   // selection past the list
      {"1|a|b\\", {"a", "b"}, 1},  // lone escape at the end
      {"0|a\\qb", {"aqb"}, 0},     // an escape that is not ours
      {"2", {}, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // The old contents show that Initialize replaces the state even when it returns false.
    EnumStringParser p = Make({"old", "choices"}, 1);
    EXPECT_FALSE(p.Initialize(c.text));
    ExpectItems(p, c.items, c.sel);
    // Whatever came out is a state that encodes and decodes cleanly.
    EnumStringParser q;
    EXPECT_TRUE(q.Initialize(p.GetEnumString()));
    ExpectItems(q, c.items, c.sel);
  }
}

TEST(EnumStringParser, EveryTruncationOfAGoodStringIsSafe) {
  std::string enc = Make({"a|b", "c\\d", "e"}, 2).GetEnumString();
  for (size_t n = 0; n <= enc.size(); ++n) {
    EnumStringParser p;
    // The result is ignored because a prefix can be well formed: without the final e there are
    // still three choices, the last one empty. One bar fewer leaves two, so index 2 must become
    // -1.
    p.Initialize(enc.substr(0, n));
    EXPECT_LT(p.GetSelection(), p.GetSize());
    EXPECT_GE(p.GetSelection(), -1);
  }
}

}  // namespace
