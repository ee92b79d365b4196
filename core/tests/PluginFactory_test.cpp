/*
 * Checks that a factory describes its class without making an object, and that each Create returns
 * a new one which the caller must delete. The id comes from the class's kUniqueID or, where there
 * is none, from the constructor's first argument.
 */
#include "PluginFactory.h"

#include <gtest/gtest.h>

#include <memory>

#include "Plugged.h"

namespace {

// A class that declares its id, and one that answers it only through an object.
class Declared : public Plugged {
 public:
  static constexpr uint32_t kUniqueID = 0x7E1001;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_NOISE; }
  std::string ClassName() override { return "Declared"; }
};

class Undeclared : public Plugged {
 public:
  uint32_t UniqueID() override { return 0x7E1002; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Undeclared"; }
};

TEST(PluginFactory, AnswersTheClassIdOrTheGivenOneWithTypeDescriptionAndHiddenFlag) {
  // With neither an id nor a hidden flag passed, the id is read from the class and the flag stays
  // 0.
  PluginFactory<Declared> declared(OTYPE_NOISE, "Declared class");
  EXPECT_EQ(declared.UniqueID(), Declared::kUniqueID);
  EXPECT_EQ(declared.Type(), OTYPE_NOISE);
  EXPECT_EQ(declared.Description(), "Declared class");
  EXPECT_EQ(declared.Hidden(), 0);

  // Undeclared has no kUniqueID, so the id must be passed and should match what its objects
  // answer.
  PluginFactory<Undeclared> given(0x7E1002, OTYPE_FUNCTION, "Given id", true);
  EXPECT_EQ(given.UniqueID(), 0x7E1002u);
  EXPECT_EQ(given.Type(), OTYPE_FUNCTION);
  EXPECT_EQ(given.Description(), "Given id");
  EXPECT_EQ(given.Hidden(), 1);
}

TEST(PluginFactory, EveryCreateMakesANewObjectOfTheClass) {
  PluginFactory<Undeclared> f(0x7E1002, OTYPE_FUNCTION, "Undeclared");
  std::unique_ptr<Plugged> a(f.Create()), b(f.Create());
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.get(), b.get());
  EXPECT_NE(dynamic_cast<Undeclared *>(a.get()), nullptr);
  EXPECT_EQ(b->UniqueID(), f.UniqueID());
}

}  // namespace
