// The font database of the asset manager, under the test display: fonts are
// compared with fonts built from the table's wx values.
#include "AssetManager.h"

#include <gtest/gtest.h>

#include <string>

#include <wx/font.h>

#include "TextAssetSupport.h"
#include "ToolkitTestSupport.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// Builds the reference font. The defaults are normal style and weight, the same as for a
// definition line that leaves those words out.
wxFont Made(int size, wxFontFamily family, wxFontStyle style = wxFONTSTYLE_NORMAL,
            wxFontWeight weight = wxFONTWEIGHT_NORMAL)
{
    return wxFont(wxFontInfo(size).Family(family).Style(style).Weight(weight));
}

class AssetManagerFontsTest : public ::testing::Test
{
protected:
    // A script error keeps what was read before it, so tests may look at fonts after a false
    // answer.
    bool Load(const std::string &bytes)
    {
        AddTextAsset(manager, "fonts.txt", bytes);
        return manager.LoadFontData("fonts.txt");
    }
    wxFont Get(const std::string &name)
    {
        wxFont f;
        EXPECT_TRUE(manager.GetFont(name, f)) << name;
        return f;
    }

    // Declared ahead of the guard that holds its address, so it also outlives the guard.
    RecordingUIServices ui;
    ScopedServices installed{&ui};
    AssetManager manager;
};

TEST_F(AssetManagerFontsTest, WordsMapToTheWxValues)
{
    // The fields are name, size, family, then optional style and weight, separated by spaces or
    // tabs; anything after the weight is ignored. A size of 0 is passed on as 0, while a negative
    // size stands for the default size of wx, which is why its reference uses wxFontInfo() without
    // an argument.
    const struct
    {
        const char *name;
        const char *line;
        wxFont font;
    } cases[] = {
        {"plain", "plain 12 default", Made(12, wxFONTFAMILY_DEFAULT)},
        {"deco", "deco 11 decorative italic", Made(11, wxFONTFAMILY_DECORATIVE, wxFONTSTYLE_ITALIC)},
        {"serif", "serif 10 roman slant light", Made(10, wxFONTFAMILY_ROMAN, wxFONTSTYLE_SLANT, wxFONTWEIGHT_LIGHT)},
        {"hand", "hand 9 script normal bold", Made(9, wxFONTFAMILY_SCRIPT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD)},
        {"sans", "sans 8 swiss normal normal and more words", Made(8, wxFONTFAMILY_SWISS)},
        {"mono", "mono\t14\tmodern\titalic\tbold",
         Made(14, wxFONTFAMILY_MODERN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD)},
        {"large", "  large 70 swiss", Made(70, wxFONTFAMILY_SWISS)},
        {"signed", "signed +13 swiss", Made(13, wxFONTFAMILY_SWISS)},
        {"zero", "zero 0 swiss", wxFont(wxFontInfo(0).Family(wxFONTFAMILY_SWISS))},
        {"negative", "negative -5 swiss normal bold",
         wxFont(wxFontInfo().Family(wxFONTFAMILY_SWISS).Weight(wxFONTWEIGHT_BOLD))},
    };
    // The lines are loaded as one script, so a name used twice in the table would stop the load.
    std::string text;
    for (const auto &c : cases)
        text += std::string(c.line) + "\n";
    ASSERT_TRUE(Load(text)) << (ui.messages.empty() ? std::string() : ui.messages[0]);
    EXPECT_TRUE(ui.messages.empty());
    for (const auto &c : cases)
    {
        const wxFont got = Get(c.name);
        EXPECT_TRUE(got.IsOk()) << c.line;
        // Compared inside EXPECT_TRUE so that a failure prints the native descriptions of both
        // fonts.
        EXPECT_TRUE(got == c.font) << c.line << ": " << got.GetNativeFontInfoDesc().utf8_str().data() << " vs "
                                   << c.font.GetNativeFontInfoDesc().utf8_str().data();
    }
    EXPECT_EQ(Get("large").GetPointSize(), 70);
    EXPECT_EQ(Get("zero"), wxFont(wxFontInfo(0).Family(wxFONTFAMILY_SWISS)));
    EXPECT_EQ(Get("negative").GetPointSize(), wxFont(wxFontInfo()).GetPointSize());
    EXPECT_EQ(Get("hand").GetWeight(), wxFONTWEIGHT_BOLD);
    // The comparison tells families apart.
    EXPECT_FALSE(Get("serif") == Made(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_SLANT, wxFONTWEIGHT_LIGHT));
    EXPECT_EQ(Get("deco").GetStyle(), wxFONTSTYLE_ITALIC);
}

TEST_F(AssetManagerFontsTest, LinesThatAreNoDefinitionAreSkippedButCounted)
{
    EXPECT_FALSE(Load("Fonts of the interface, by name\n\ntwo words\ntitle big swiss\nhuge 99999999999 swiss\n"
                      "ok 10 swiss\nbad 10 Swiss\n"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Unknown Family Arg [Swiss] on line 7");
    EXPECT_EQ(ui.captions[0], "FontDatabase Script Error");
    EXPECT_TRUE(Get("ok").IsOk());
    wxFont f;
    EXPECT_FALSE(manager.GetFont("huge", f));
}

TEST_F(AssetManagerFontsTest, ErrorsReportTheFirstBadWordWithItsLine)
{
    const struct
    {
        std::string text;
        std::string message;
    } cases[] = {
        {"a 10 Roman\n", "Unknown Family Arg [Roman] on line 1"},
        {"a 12pt swiss\n", "Unknown Family Arg [pt] on line 1"},
        {"a 10 swiss bold\n", "Unknown Style Arg [bold] on line 1"},
        {"a 10 swiss Italic bold\n", "Unknown Style Arg [Italic] on line 1"},
        {"a 10 swiss italic heavy\n", "Unknown Weight Arg [heavy] on line 1"},
        {"a 10 sans oblique heavy\n", "Unknown Family Arg [sans] on line 1"},
        {"a 10 swiss\r\nb 11 swiss\r\n\r\na 12 roman\r\n", "Already have font [a] on line 4"},
    };
    for (const auto &c : cases)
    {
        // Separate recorder and manager for each case, because exactly one message is expected.
        RecordingUIServices seen;
        ScopedServices scope(&seen);
        AssetManager m;
        AddTextAsset(m, "f.txt", c.text);
        EXPECT_FALSE(m.LoadFontData("f.txt")) << c.text;
        ASSERT_EQ(seen.messages.size(), 1u) << c.text;
        EXPECT_EQ(seen.messages[0], c.message);
        EXPECT_EQ(seen.captions[0], "FontDatabase Script Error");
    }
}

TEST_F(AssetManagerFontsTest, ASecondDefinitionKeepsTheFirstAndStopsTheLoad)
{
    EXPECT_FALSE(Load("a 10 swiss\na 20 roman bold\nc 9 swiss\n"));
    EXPECT_EQ(Get("a"), Made(10, wxFONTFAMILY_SWISS));
    wxFont f;
    EXPECT_FALSE(manager.GetFont("c", f));
}

TEST_F(AssetManagerFontsTest, NamesAreCaseSensitiveAndMissesLeaveTheFontAlone)
{
    ASSERT_TRUE(Load("Label 10 swiss\nlabel 12 roman\n"));
    EXPECT_EQ(Get("Label"), Made(10, wxFONTFAMILY_SWISS));
    EXPECT_EQ(Get("label"), Made(12, wxFONTFAMILY_ROMAN));
    const wxFont mine = Made(7, wxFONTFAMILY_MODERN);
    wxFont f = mine;
    // A missing font leaves the output untouched, unlike a missing colour, which writes a
    // fallback. Callers can therefore preset their own default.
    EXPECT_FALSE(manager.GetFont("LABEL", f));
    EXPECT_EQ(f, mine);
}

// Pango counts sizes in 1/1024 point in an int. 2097151 * 1024 = 2147482624 still fits, but
// 2097152 * 1024 = 2^31 does not, so larger sizes are cut to 2097151. Family, style and weight are
// kept.
TEST_F(AssetManagerFontsTest, SizesBeyondWhatGtkHoldsGetTheLargestItHolds)
{
    // A wrapped size would be a wx assertion and a font of size 0.
    ASSERT_TRUE(Load("edge 2097151 swiss\nbig 2097152 swiss\nhuge 2147483647 roman normal bold\n"));
    EXPECT_EQ(Get("edge").GetPointSize(), 2097151);
    EXPECT_EQ(Get("big"), Made(2097151, wxFONTFAMILY_SWISS));
    EXPECT_EQ(Get("huge"), Made(2097151, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
}

TEST_F(AssetManagerFontsTest, SetFontRefusesANameAlreadyThere)
{
    EXPECT_TRUE(manager.SetFont("x", Made(10, wxFONTFAMILY_SWISS)));
    // Refused without touching the stored font; replacing one requires clearing the database
    // first.
    EXPECT_FALSE(manager.SetFont("x", Made(20, wxFONTFAMILY_ROMAN)));
    EXPECT_EQ(Get("x"), Made(10, wxFONTFAMILY_SWISS));
}

TEST_F(AssetManagerFontsTest, MissingAssetFailsSilentlyAndClearEmpties)
{
    EXPECT_FALSE(manager.LoadFontData("none.txt"));
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_TRUE(Load("a 10 swiss\n"));
    manager.Clear();
    wxFont f;
    EXPECT_FALSE(manager.GetFont("a", f));
    // Accepted because Clear removed the earlier "a"; it also gives ClearFontDatabase something to
    // remove.
    EXPECT_TRUE(manager.SetFont("a", Made(11, wxFONTFAMILY_SWISS)));
    manager.ClearFontDatabase();
    EXPECT_FALSE(manager.GetFont("a", f));
}

} // namespace
