// Text assets, menu texts and the message database of the asset manager.
#include "AssetManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TextAssetSupport.h"
#include "VaskMenuItemRecord.h"

namespace {

using Items = std::vector<std::pair<int, std::string>>;

// Turns the records into plain pairs with UTF-8 text, which can be compared with == against a
// literal table.
Items Flat(const std::vector<MENUITEM> &items)
{
    Items out;
    for (const MENUITEM &m : items)
        out.emplace_back(m.id, std::string(m.text.utf8_str()));
    return out;
}

// Menu uses a new manager for each call, so the table cases can share one asset name. Messages
// loads into the member manager, because the tests query it afterwards.
class AssetManagerTextsTest : public ::testing::Test
{
protected:
    Items Menu(const std::string &bytes)
    {
        AssetManager m;
        AddTextAsset(m, "menu.mnu", bytes);
        std::vector<MENUITEM> items;
        EXPECT_TRUE(m.LoadMenuText("menu.mnu", items));
        return Flat(items);
    }
    bool Messages(const std::string &bytes)
    {
        AddTextAsset(manager, "tips.txt", bytes);
        return manager.LoadMessages("tips.txt");
    }

    AssetManager manager;
};

TEST_F(AssetManagerTextsTest, LoadTextGivesTheTextUpToItsFirstZeroByte)
{
    // The length 19 is given because the string holds a zero byte; without it the constructor
    // would stop there and "four" would never reach the asset. The name is looked up without
    // regard to case.
    MemoryTextAsset *a = AddTextAsset(manager, "Plain.TXT", std::string("one\r\ntwo\rthree\0four", 19));
    AddTextAsset(manager, "empty.txt", "");
    std::string text = "old";
    ASSERT_TRUE(manager.LoadText("plain.txt", text));
    EXPECT_EQ(text, "one\ntwo\nthree");
    EXPECT_EQ(a->opens, 1);
    EXPECT_EQ(a->closes, 1);
    ASSERT_TRUE(manager.LoadText("EMPTY.txt", text));
    EXPECT_EQ(text, "");
}

TEST_F(AssetManagerTextsTest, MissingAssetsAnswerFalseAndTouchNothing)
{
    std::string text = "kept";
    EXPECT_FALSE(manager.LoadText("none.txt", text));
    EXPECT_EQ(text, "kept");
    // One recognisable entry, so that a cleared or extended vector would show.
    std::vector<MENUITEM> items(1);
    items[0].id = 7;
    EXPECT_FALSE(manager.LoadMenuText("none.mnu", items));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, 7);
    EXPECT_FALSE(manager.LoadMessages("none.txt"));
}

TEST_F(AssetManagerTextsTest, MenuItemsAreAppendedAfterWhatTheVectorHeld)
{
    AddTextAsset(manager, "file.mnu", "10 %Open\n11 %Save\n");
    std::vector<MENUITEM> items(1);
    items[0].id = 3;
    items[0].text = "#Title";
    ASSERT_TRUE(manager.LoadMenuText("file.mnu", items));
    EXPECT_EQ(Flat(items), (Items{{3, "#Title"}, {10, "%Open"}, {11, "%Save"}}));
}

TEST_F(AssetManagerTextsTest, MenuLines)
{
    // 150 characters exceed the limit of 98, so 52 are dropped. The 98-character label fits
    // exactly, and what follows it on the line, "12 bogus", must not be taken for a new entry.
    const std::string longLabel(150, 'L');
    const std::string label98(98, 'L');
    // Two outcomes differ here. A line with an id but no label, such as "10x" or "12 ", gives no
    // entry and reading goes on. A line whose id cannot be read, such as "Open" or 99999999999,
    // ends the reading, and the entries before it are kept.
    const struct
    {
        const char *what;
        std::string bytes;
        Items expected;
    } cases[] = {
        {"empty text", "", {}},
        {"tab after the id", "10\t%Open\n11\t%Save", {{10, "%Open"}, {11, "%Save"}}},
        {"one character after the id", "10x\n11 %Save\n", {{11, "%Save"}}},
        {"last line only an id and a blank", "10 %Open\n12 ", {{10, "%Open"}}},
        {"a bare id line is passed over", "10\n11 %Save\n", {{11, "%Save"}}},
        {"a line without an id stops the reading", "10 %Open\nOpen\n11 %Save\n", {{10, "%Open"}}},
        {"blank lines and leading blanks are skipped",
         "\n\n  10 %Open\n\n\t11 %Save\n",
         {{10, "%Open"}, {11, "%Save"}}},
        {"signed ids", "-3 %Back\n+4 %On\n", {{-3, "%Back"}, {4, "%On"}}},
        {"an id too big for an int stops the reading", "10 %Open\n99999999999 %Big\n11 %Save\n", {{10, "%Open"}}},
        {"CR LF line ends", "10 %Open\r\n11 %Save\r\n", {{10, "%Open"}, {11, "%Save"}}},
        {"spaces inside and after the label stay", "10 %Save as \n", {{10, "%Save as "}}},
        {"a long label keeps 98 characters", "10 " + longLabel + "\n11 %Save\n", {{10, label98}, {11, "%Save"}}},
        {"the remainder of a long label is no entry",
         "10 " + label98 + "12 bogus\n11 %Save\n",
         {{10, label98}, {11, "%Save"}}},
        {"a long last line", "10 " + longLabel, {{10, label98}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Menu(c.bytes), c.expected) << c.what;
}

TEST_F(AssetManagerTextsTest, MenuLabelsAreUtf8WithLatin1Fallback)
{
    // The literals are split because "f" is a hex digit and would otherwise be read as part of the
    // escape. C3 96 is the letter in UTF-8; D6 followed by "f" is not valid UTF-8, so that label
    // alone is read as Latin-1.
    AddTextAsset(manager, "m.mnu",
                 "1 %\xC3\x96"
                 "ffnen\n2 %\xD6"
                 "ffnen\n");
    std::vector<MENUITEM> items;
    ASSERT_TRUE(manager.LoadMenuText("m.mnu", items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, wxString(L"%\u00D6ffnen"));
    EXPECT_EQ(items[1].text, wxString(L"%\u00D6ffnen"));
}

TEST_F(AssetManagerTextsTest, MessageKeysAreExactBytes)
{
    ASSERT_TRUE(Messages("Open\nopen it\nopen\nsmall\n Open\nleading\nOpen \ntrailing\nFINISH\n"));
    EXPECT_EQ(manager.GetMessage("Open"), "open it");
    EXPECT_EQ(manager.GetMessage("open"), "small");
    EXPECT_EQ(manager.GetMessage(" Open"), "leading");
    EXPECT_EQ(manager.GetMessage("Open "), "trailing");
    // A key that is not in the table is answered with the key itself.
    EXPECT_EQ(manager.GetMessage("OPEN"), "OPEN");
    EXPECT_EQ(manager.GetMessage(std::string("OPEN")), "OPEN");
}

TEST_F(AssetManagerTextsTest, OnlyTheExactWordFinishEndsTheTable)
{
    // FINISH ends the table only where a key is expected and only as the exact word. The second
    // "A" after it would be a duplicate and fail the load, so the true answer also shows that
    // reading stopped.
    ASSERT_TRUE(Messages("FINISH \nspaced\nfinish\nsmall\nA\na\nFINISH\nA\nduplicate\nB\nb\n"));
    EXPECT_EQ(manager.GetMessage("FINISH "), "spaced");
    EXPECT_EQ(manager.GetMessage("finish"), "small");
    EXPECT_EQ(manager.GetMessage("A"), "a");
    EXPECT_EQ(manager.GetMessage("B"), "B"); // after FINISH: not loaded
}

TEST_F(AssetManagerTextsTest, WithoutFinishEveryPairLoadsAndALastKeyGetsEmptyText)
{
    // The three kinds of line end are mixed on purpose. "Last" has no text line after it and is
    // stored with an empty text, which differs from a missing key, whose answer would be "Last".
    ASSERT_TRUE(Messages("A\na\r\nB\nb\rLast"));
    EXPECT_EQ(manager.GetMessage("A"), "a");
    EXPECT_EQ(manager.GetMessage("B"), "b");
    EXPECT_EQ(manager.GetMessage("Last"), "");
}

TEST_F(AssetManagerTextsTest, BlankKeyLines)
{
    ASSERT_TRUE(Messages("\nfor the empty key\nA\na\n"));
    EXPECT_EQ(manager.GetMessage(""), "for the empty key");
    EXPECT_EQ(manager.GetMessage("A"), "a");

    AssetManager other;
    EXPECT_EQ(other.GetMessage(""), "");
    // The second blank line is the empty key again, a duplicate. The load stops there and answers
    // false, but the pairs before it stay.
    AddTextAsset(other, "two.txt", "\nfirst\nA\na\n\nsecond\nB\nb\n");
    EXPECT_FALSE(other.LoadMessages("two.txt"));
    EXPECT_EQ(other.GetMessage(""), "first");
    EXPECT_EQ(other.GetMessage("A"), "a");
    EXPECT_EQ(other.GetMessage("B"), "B"); // after the failing pair: not read
}

TEST_F(AssetManagerTextsTest, EmptyTextLoadsNothing)
{
    EXPECT_TRUE(Messages(""));
    // Nothing was stored, so the lookup gives back the key.
    EXPECT_EQ(manager.GetMessage("FINISH"), "FINISH");
}

TEST_F(AssetManagerTextsTest, ASecondLoadFailsAtItsFirstPairAndKeepsTheFirst)
{
    ASSERT_TRUE(Messages("A\nfirst\nB\nb\nFINISH\n"));
    // The asset is read again and its first key, "A", is already there. An existing key is
    // refused, not replaced, and SetMessage follows the same rule.
    EXPECT_FALSE(manager.LoadMessages("tips.txt"));
    EXPECT_EQ(manager.GetMessage("A"), "first");
    EXPECT_FALSE(manager.SetMessage("B", "other"));
    EXPECT_EQ(manager.GetMessage("B"), "b");
    EXPECT_TRUE(manager.SetMessage("C", "c"));
    EXPECT_EQ(manager.GetMessage("C"), "c");
}

TEST_F(AssetManagerTextsTest, ClearKeepsTheMessagesAndTheResetEmptiesThem)
{
    AssetManager fresh;
    fresh.Clear();
    fresh.Clear();

    ASSERT_TRUE(Messages("A\na\n"));
    ASSERT_TRUE(manager.SetColour("red", 255, 0, 0, 255));
    manager.Clear();
    manager.Clear();
    EXPECT_EQ(manager.GetMessage("A"), "a");
    // The cast picks the overload for C strings; a null key gives an empty text.
    EXPECT_EQ(manager.GetMessage(static_cast<const char *>(nullptr)), "");
    ColorA c;
    EXPECT_FALSE(manager.GetColour("red", c));
    std::string text;
    EXPECT_FALSE(manager.LoadText("tips.txt", text)); // the assets went

    // Messages need this separate call, since Clear leaves them in place. Afterwards "A" is
    // unknown and is answered with itself.
    manager.ClearMessageDatabase();
    EXPECT_EQ(manager.GetMessage("A"), "A");
}

} // namespace
