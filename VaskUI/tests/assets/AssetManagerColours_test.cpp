// The colour database of the asset manager: the text's forms, its five errors
// with their line numbers, the three look-up forms and their fallback.
#include "AssetManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include <wx/colour.h>

#include "TestSupport.h"
#include "TextAssetSupport.h"

namespace {

// The green and blue channel of the fallback colour, 100 of 255, on the scale from 0 to 1.
const double kFunny = 100 / 255.0;

class AssetManagerColoursTest : public ::testing::Test
{
protected:
    // False means either a script error, which is shown to the user, or a missing asset, which is
    // not.
    bool Load(const std::string &bytes)
    {
        AddTextAsset(manager, "colours.txt", bytes);
        return manager.LoadColourData("colours.txt");
    }
    ColorA Get(const std::string &name)
    {
        // Starts from values no test expects, so a look-up that leaves the colour unwritten shows
        // up in the comparison.
        ColorA c(-1, -1, -1, -1);
        EXPECT_TRUE(manager.GetColour(name, c)) << name;
        return c;
    }
    bool Has(const std::string &name)
    {
        ColorA c;
        return manager.GetColour(name, c);
    }

    // Has to precede the member below, which holds its address; destruction in reverse order then
    // removes the installation before the recorder.
    RecordingUIServices ui;
    ScopedServices installed{&ui};
    AssetManager manager;
};

TEST_F(AssetManagerColoursTest, NumericDefinitionsAndAlpha)
{
    // A fourth number is the alpha: 102 / 255 = 0.4. If the fourth word is no number, alpha stays
    // 255 and the rest of the line is ignored, so the 7 and 8 behind "#" have no effect. In that
    // place "#" is an ordinary word and does not start a comment.
    ASSERT_TRUE(Load("three 255 0 51\nfour 0 255 0 102\nword 1 2 3 opaque\nhash 1 2 3 # 7 8\nsigned +10 -0 0 +51\n"));
    EXPECT_EQ(Get("three"), ColorA(1.0, 0.0, 51 / 255.0, 1.0));
    EXPECT_EQ(Get("four"), ColorA(0.0, 1.0, 0.0, 102 / 255.0));
    EXPECT_EQ(Get("word"), ColorA(1 / 255.0, 2 / 255.0, 3 / 255.0, 1.0));
    EXPECT_EQ(Get("hash"), ColorA(1 / 255.0, 2 / 255.0, 3 / 255.0, 1.0));
    EXPECT_EQ(Get("signed"), ColorA(10 / 255.0, 0.0, 0.0, 51 / 255.0));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AssetManagerColoursTest, CommentsEmptyLinesAndAliases)
{
    // A line is a comment when its first word is "#", even after a tab. An alias takes over the
    // alpha as well, here 40, and words after the aliased name are ignored.
    ASSERT_TRUE(Load("# a note 1 2 3\n\nbase 10 20 30 40\ncopy base and more words\n\t# indented note\n"));
    EXPECT_EQ(Get("copy"), Get("base"));
    EXPECT_EQ(Get("copy").a, 40 / 255.0);
    EXPECT_FALSE(Has("#"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AssetManagerColoursTest, AnAliasCopiesValuesBeyondTheByteRangeExactly)
{
    // The alias must copy the stored values; a detour through bytes would turn 65527 into
    // something else.
    ASSERT_TRUE(Load("far 65527 -65527 300 2147483647\nnear far\n"));
    EXPECT_EQ(Get("near"), Get("far"));
    EXPECT_EQ(Get("far").r, 65527 / 255.0); // stored unclamped
}

TEST_F(AssetManagerColoursTest, ErrorsNameTheirLine)
{
    // A line of blanks is an error although an empty one is skipped, and both are counted. "#x"
    // without a space is a colour name. An alias can refer only to lines above it. "12abc" yields
    // red 12 and then fails at "abc", so the message is about green and blue; "1.5" breaks at ".5"
    // in the same way. In the last case "A" does not clash with "a", because names are
    // case-sensitive.
    const struct
    {
        std::string text;
        std::string message;
    } cases[] = {
        {"a 1 2 3\n\n   \nb 1 2 3\n", "Cannot get 1st arg (colourname) on line 3"},
        {"a 1 2 3\n\t\n", "Cannot get 1st arg (colourname) on line 2"},
        {"a 1 2 3\n#x notacolour\n", "Colour [notacolour] does not exist, on line 2"},
        {"a 1 2 3\n#x\n", "Cannot get 2nd arg (predef_colorname or rednum) on line 2"},
        {"a 1 2 3\nlonely  \n", "Cannot get 2nd arg (predef_colorname or rednum) on line 2"},
        {"early later\nlater 1 2 3\n", "Colour [later] does not exist, on line 1"},
        {"a 1 2 3\nb # 1 2 3\n", "Colour [#] does not exist, on line 2"},
        {"# note\na 1.5 2 3\n", "Got red but Cannot get green and blue data's on line 2"},
        {"a 1 2\n", "Got red but Cannot get green and blue data's on line 1"},
        {"a 1 2 3\n\na 4 5 6\n", "We've already got colour [a] on line 3"},
        {"a 1 2 3\nb 4 5 6\nb a\n", "We've already got colour [b] on line 3"},
        // Numbers too big for an int cannot be read, like any other bad word.
        {"a 99999999999 0 0\n", "Colour [99999999999] does not exist, on line 1"},
        {"a 1 99999999999 0\n", "Got red but Cannot get green and blue data's on line 1"},
        {"a 12abc 1 2\n", "Got red but Cannot get green and blue data's on line 1"},
        {"a 1 2 3\r\n\r\nA 1 2 3\r\n  \r\n", "Cannot get 1st arg (colourname) on line 4"},
    };
    for (const auto &c : cases)
    {
        // A fresh recorder and manager for each case, so one case's message or colours cannot
        // affect the next.
        RecordingUIServices seen;
        ScopedServices scope(&seen);
        AssetManager m;
        AddTextAsset(m, "c.txt", c.text);
        EXPECT_FALSE(m.LoadColourData("c.txt")) << c.text;
        ASSERT_EQ(seen.messages.size(), 1u) << c.text;
        EXPECT_EQ(seen.messages[0], c.message) << c.text;
        EXPECT_EQ(seen.captions[0], "ColorDatabase Script Error");
        EXPECT_EQ(seen.kinds[0], 0);
    }
}

TEST_F(AssetManagerColoursTest, AnErrorKeepsEarlierColoursAndReadsNoFurther)
{
    EXPECT_FALSE(Load("a 1 2 3\nb 4 5 6\na 7 8 9\nc 1 1 1\n"));
    EXPECT_EQ(Get("a"), ColorA(1 / 255.0, 2 / 255.0, 3 / 255.0, 1.0));
    EXPECT_TRUE(Has("b"));
    EXPECT_FALSE(Has("c"));
}

TEST_F(AssetManagerColoursTest, AHugeAlphaIsNoNumberAndStays255)
{
    // Too large a number in the optional fourth place counts as a plain word; in the first three
    // places it makes the load fail.
    ASSERT_TRUE(Load("a 1 2 3 99999999999\n"));
    EXPECT_EQ(Get("a").a, 1.0);
}

TEST_F(AssetManagerColoursTest, MissingAssetFailsSilently)
{
    EXPECT_FALSE(manager.LoadColourData("none.txt"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AssetManagerColoursTest, MissingNamesGiveTheFallbackInEveryForm)
{
    ASSERT_TRUE(manager.SetColour("Panel", 1, 2, 3, 4));
    // A miss returns false but still overwrites the output, so a caller that ignores the result
    // gets the fallback, not its old colour. Names must match exactly, including case and trailing
    // spaces.
    Color c(0, 0, 0);
    EXPECT_FALSE(manager.GetColour("panel", c));
    EXPECT_EQ(c, Color(1.0, kFunny, kFunny));
    ColorA ca(0, 0, 0, 0);
    EXPECT_FALSE(manager.GetColour("PANEL", ca));
    EXPECT_EQ(ca, ColorA(1.0, kFunny, kFunny, 1.0));
    wxColour w(*wxBLACK);
    EXPECT_FALSE(manager.GetColour("panel ", w));
    EXPECT_EQ(w, wxColour(255, 100, 100));
    EXPECT_TRUE(manager.GetColour("Panel", w));
    EXPECT_EQ(w, wxColour(1, 2, 3));
}

TEST_F(AssetManagerColoursTest, ColourFormDropsAlpha)
{
    ASSERT_TRUE(manager.SetColour("glass", 10, 20, 30, 40));
    Color c;
    ASSERT_TRUE(manager.GetColour("glass", c));
    EXPECT_EQ(c, Color(10 / 255.0, 20 / 255.0, 30 / 255.0));
    // An existing name is refused, so the first definition stands.
    EXPECT_FALSE(manager.SetColour("glass", 1, 1, 1, 1));
    ASSERT_TRUE(manager.GetColour("glass", c));
    EXPECT_EQ(c.r, 10 / 255.0);
}

TEST_F(AssetManagerColoursTest, GuiFormTruncatesInRangeAndSaturatesBeyond)
{
    // In range the byte must survive the division by 255 and the way back, as 254 does. Beyond it
    // the channel sticks at the nearer end: 300 is stored as about 1.18 and gives 255, and -1
    // gives 0.
    const struct
    {
        int value;
        int channel;
    } cases[] = {
        {0, 0},     {1, 1},  {100, 100}, {254, 254},     {255, 255},   {256, 255},
        {300, 255}, {-1, 0}, {-300, 0},  {INT_MAX, 255}, {INT_MIN, 0},
    };
    for (const auto &c : cases)
    {
        const std::string name = "v" + std::to_string(c.value);
        ASSERT_TRUE(manager.SetColour(name, c.value, c.value, c.value, 255));
        wxColour w;
        ASSERT_TRUE(manager.GetColour(name, w));
        EXPECT_EQ(w, wxColour(c.channel, c.channel, c.channel)) << c.value;
        ColorA stored;
        ASSERT_TRUE(manager.GetColour(name, stored));
        EXPECT_EQ(stored.r, c.value / 255.0); // the database itself does not clamp
    }
}

TEST_F(AssetManagerColoursTest, ClearEmptiesTheColours)
{
    ASSERT_TRUE(Load("a 1 2 3\n"));
    manager.ClearColourDatabase();
    EXPECT_FALSE(Has("a"));
    // Succeeds only because the name is gone; a colour still held would be refused.
    EXPECT_TRUE(manager.SetColour("a", 4, 5, 6, 7));
    manager.Clear();
    EXPECT_FALSE(Has("a"));
}

} // namespace
