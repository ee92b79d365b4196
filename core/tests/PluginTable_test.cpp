/*
 * Checks that a table built from a list of factory types makes a new factory for each valid index,
 * owned by the caller, and returns null for other indices.
 */
#include "PluginTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "Plugged.h"
#include "PluginFactory.h"

namespace {

template <uint32_t ID>
class Numbered : public Plugged {
 public:
  static constexpr uint32_t kUniqueID = ID;
  uint32_t UniqueID() override { return ID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Numbered"; }
};

// Make receives only an index, so a table entry needs a constructor without arguments; this
// wrapper supplies the type and description.
template <uint32_t ID>
class NumberedPlug : public PluginFactory<Numbered<ID>> {
 public:
  NumberedPlug() : PluginFactory<Numbered<ID>>(OTYPE_FUNCTION, "Numbered") {}
};

// Not in id order: the index is the position in the table.
using Table = PluginTable<NumberedPlug<0x7E2003>, NumberedPlug<0x7E2001>, NumberedPlug<0x7E2002>>;

TEST(PluginTable, AnswersItsFactoriesInTableOrderAndNullOutside) {
  EXPECT_EQ(Table::kCount, 3);
  const uint32_t ids[] = {0x7E2003, 0x7E2001, 0x7E2002};
  for (int i = 0; i < Table::kCount; ++i) {
    std::unique_ptr<Plugin> p(Table::Make(i));
    ASSERT_NE(p, nullptr) << i;
    EXPECT_EQ(p->UniqueID(), ids[i]) << i;
  }
  // 3 is the first index past the end, and the extreme values catch range checks whose arithmetic
  // would overflow.
  for (int outside : {3, -1, 1000, INT_MIN, INT_MAX}) EXPECT_EQ(Table::Make(outside), nullptr) << outside;
}

TEST(PluginTable, EveryCallHandsOverANewFactory) {
  std::unique_ptr<Plugin> a(Table::Make(0)), b(Table::Make(0));
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.get(), b.get());
}

}  // namespace
