#include "ArchiveAsset.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ArchiveAssetTest, TextTurnsEveryLineEndIntoLF)
{
    struct Case
    {
        std::string bytes, text;
    } cases[] = {
        {"a\r\nb\rc\r", "a\nb\nc\n"}, // the seven bytes of a, CR, LF, b, CR, c, CR
        {"\n\r\n\r\r", "\n\n\n\n"},
        {"", ""},
        {"no line end", "no line end"},
    };
    for (const Case &c : cases)
    {
        std::string block = c.bytes + "\r\n"; // bytes past the entry are not its own
        ArchiveAsset a(reinterpret_cast<unsigned char *>(&block[0]), static_cast<int>(c.bytes.size()));
        const char *text = a.GetTextPtr();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text), c.text);
        block[0] = 'Z'; // built once, then served from the asset
        EXPECT_EQ(a.GetTextPtr(), text);
        EXPECT_EQ(std::string(a.GetTextPtr()), c.text);
    }
}

TEST(ArchiveAssetTest, TrivialMembers)
{
    unsigned char bytes[] = {1, 2, 3};
    ArchiveAsset a(bytes, 3);
    a.name = "a.bin";
    EXPECT_TRUE(a.Open());
    EXPECT_TRUE(a.Close());
    EXPECT_EQ(a.GetDataPtr(), bytes); // still there after Close: the loader owns the bytes
    EXPECT_EQ(a.GetSize(), 3);

    ArchiveAsset empty;
    EXPECT_EQ(empty.GetDataPtr(), nullptr);
    EXPECT_EQ(empty.GetSize(), 0);
    EXPECT_STREQ(empty.GetTextPtr(), "");

    ArchiveAsset copy(a); // takes nothing from its source
    EXPECT_EQ(copy.name, "");
    EXPECT_EQ(copy.GetDataPtr(), nullptr);
    EXPECT_EQ(copy.GetSize(), 0);
}

TEST(ArchiveAssetTest, DeletingTheAssetLeavesItsBytes)
{
    unsigned char bytes[] = {'x', 'y'};
    Asset *a = new ArchiveAsset(bytes, 2);
    delete a; // through the base: must not free the loader's bytes
    EXPECT_EQ(bytes[0], 'x');
}

} // namespace
