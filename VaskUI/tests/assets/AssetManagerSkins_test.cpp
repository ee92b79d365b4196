// Edit-box skins and list-box descriptions: the skin lines read into their
// records, the placeholders and warnings of every failure, the caches, and
// Clear over a manager holding every kind of asset, cache, sheet, skin and
// database (Xvfb: bitmaps and fonts).
#include "AssetManagerSkins.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/image.h>

#include "ImageScriptParser.h"
#include "ImageTestSupport.h"
#include "VaskEditInfo.h"
#include "VaskImageCache.h"
#include "VaskListBoxInfo.h"
#include "WallpaperBitmapHolder.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

const wxColour kFallback(255, 100, 100); // the colour database's answer for a name it lacks

// Fixture for the skin and list-box tests. SetUp gives the manager three named colours, one named
// font and the scroll scripts, and gives `caller` recognisable values, so a test can tell a field
// the script wrote from one it left alone.
class SkinTest : public ImageManagerTest
{
protected:
    void SetUp() override
    {
        ImageManagerTest::SetUp();
        manager.SetColour("ink", 10, 20, 30, 255);
        manager.SetColour("mark", 200, 210, 220, 255);
        manager.SetColour("paper", 1, 2, 3, 255);
        mono = wxFont(wxFontInfo(11).Family(wxFONTFAMILY_MODERN));
        manager.SetFont("mono", mono);
        caller.font = wxFont(wxFontInfo(20).Family(wxFONTFAMILY_ROMAN));
        caller.height = 77;
        caller.backColour = wxColour(5, 6, 7);
        // The scroll images every "lbExpand" line takes.
        for (const char *name : {"blender_scroll_off.sts", "blender_scroll_up.sts", "blender_scroll_down.sts"})
            scrollScripts.push_back(Add(name, "size rgb 10 24\nclear blue\nassign image\nfinish\n"));
    }
    // Joins the recorded boxes as "caption: message", separated by "|", and empties both lists. A
    // check therefore sees only what was raised since the previous call, and an empty string means
    // no box was shown. A repeated warning would appear twice in the text and fail the comparison.
    std::string Warnings()
    {
        std::string all;
        for (size_t i = 0; i < ui.messages.size(); ++i)
            all += (i ? "|" : "") + ui.captions[i] + ": " + ui.messages[i];
        ui.messages.clear();
        ui.captions.clear();
        return all;
    }
    // One edit-widget run of the text over a copy of `caller`.
    bool Edit(const std::string &text, VaskEditInfo &info, BitmapA &image)
    {
        info = caller;
        ImageScriptParser parser;
        parser.owner = &manager;
        std::string script = text;
        const bool result = parser.CreateEditWidget(script, image, &info);
        // The working image is not freed by the run itself, so the helper deletes it once the
        // result has been taken.
        delete parser.workingImage;
        return result;
    }
    // One list-box load of the text under a fresh name, into a description
    // with a cache of its own.
    bool List(const std::string &text, OldVaskListBoxInfo &info)
    {
        // The counter gives each load a name of its own, so one test can load several descriptions
        // without meeting an earlier asset.
        const std::string name = "d" + std::to_string(++lists) + ".lbs";
        Add(name, text);
        // A test that has put its own cache into `info` keeps it, which lets it check what a
        // failed load does to images already there. Otherwise a new cache is made, and `owned`
        // frees it with the fixture, after the test's local `info` has gone.
        if (!info.bitmaps)
        {
            info.bitmaps = new VaskwxBitmapCache;
            info.ownsBitmaps = true;
            owned.emplace_back(info.bitmaps);
        }
        const bool result = manager.LoadListBox(name.c_str(), info);
        // While it reads a description the manager uses its special info pointer, so the pointer
        // has to be null again after a failed load as well as after a good one.
        EXPECT_EQ(manager.GetSpecialInfo(), nullptr);
        return result;
    }

    wxFont mono;
    VaskEditInfo caller;
    // Kept for their open counters, which show whether an "lbExpand" line really ran the scroll
    // scripts or took cached images.
    std::vector<MemoryTextAsset *> scrollScripts;
    std::vector<std::unique_ptr<VaskwxBitmapCache>> owned;
    int lists = 0;
};

// ---- Edit-box skins ----

TEST_F(SkinTest, AnEditLineFillsTheRecord)
{
    VaskEditInfo info;
    BitmapA image;
    // The words after the font name are ignored without a warning. The first colour word goes to
    // the text and the second to the selection.
    ASSERT_TRUE(Edit("size rgb 6 4\nclear ink\nassign image\nedit 2 3 100 14 ink mark mono and more words\nfinish\n",
                     info, image));
    EXPECT_EQ(Warnings(), "");
    EXPECT_EQ(info.left, 2);
    EXPECT_EQ(info.top, 3);
    EXPECT_EQ(info.width, 100);
    EXPECT_EQ(info.height, 14);
    EXPECT_EQ(info.textColour, wxColour(10, 20, 30));
    EXPECT_EQ(info.selectColour, wxColour(200, 210, 220));
    EXPECT_EQ(info.backColour, caller.backColour); // never set by a skin
    EXPECT_TRUE(info.font == mono);
    EXPECT_TRUE(AllPixels(image, Rgba{10, 20, 30, 255}));

    // Without a font word the font stays; a second edit line wins.
    ASSERT_TRUE(Edit("size rgb 2 2\nedit 1 1 1 1 mark ink\n# note\nedit -4 5 +6 7 ink mark\nfinish", info, image));
    // The first edit line had the colours the other way round, so ink as text colour shows that
    // the second line replaced them. Signed numbers such as -4 and +6 are read, the "#" line
    // raises nothing, and the last line needs no line end.
    EXPECT_EQ(Warnings(), "");
    EXPECT_EQ(info.left, -4);
    EXPECT_EQ(info.width, 6);
    EXPECT_EQ(info.textColour, wxColour(10, 20, 30));
    EXPECT_TRUE(info.font == caller.font);
}

// One faulty script line and the single warning it must raise.
struct EditErrorCase
{
    const char *line;
    const char *warning;
    int left, top, width, height; // what the record holds afterwards
};

// Numbers go into the record one at a time, from left to right, so a fault keeps those before it.
// "edit 2 3 100" gives left 2, top 3 and width 100, while the height stays at the caller's 77.
// With "x" as the width, the width ends as 0 and the 9 after it is not reached.
TEST_F(SkinTest, EditLineErrorsKeepWhatWasReadAndGiveThePlaceholder)
{
    const EditErrorCase cases[] = {
        {"edit 2 3 100", "Image Script Parser: Missing arguments for edit line", 2, 3, 100, 77},
        {"edit 2 3 x 9 ink mark", "Image Script Parser: Missing arguments for edit line", 2, 3, 0, 77},
        {"edit 2 3 4 5 ink", "Image Script Parser: Missing arguments for edit line", 2, 3, 4, 5},
        {"edit 2 3 4 5 nosuch mark", "Image Script Parser: Could not get colour => nosuch", 2, 3, 4, 5},
        {"edit 2 3 4 5 ink nosuch", "Image Script Parser: Could not get colour => nosuch", 2, 3, 4, 5},
        {"edit 2 3 4 5 ink mark nofont", "Image Script Parser: Could not get font => nofont", 2, 3, 4, 5},
        {"bogus\nedit 2 3 4 5 ink mark", "Image Script Parser: we got something that was not a command in the file...",
         -999, 0, 0, 77},
    };
    for (const EditErrorCase &c : cases)
    {
        SCOPED_TRACE(c.line);
        // The "bogus" row fails before its edit line is read, so top and width still hold the
        // caller's values. Setting them to 0 here gives that row its expected 0, 0. Its left is
        // -999, the mark a run sets before it has seen an edit line.
        caller.top = caller.width = 0;
        VaskEditInfo info;
        BitmapA image;
        // A script error still answers true, because the placeholder counts as a skin. That holds
        // even for the "bogus" row, where left is still -999.
        EXPECT_TRUE(Edit(std::string("size rgba 3 2\nclear ink\nassign image\n") + c.line + "\nfinish\n", info, image));
        EXPECT_EQ(Warnings(), c.warning);
        // The script had already assigned an ink image, so the placeholder replaces finished work.
        // Its alpha is 0 because the script says "rgba"; the "rgb" scripts in the tests below get
        // the same colour with alpha 255.
        EXPECT_TRUE(AllPixels(image, Rgba{255, 160, 200, 0}));
        EXPECT_EQ(info.left, c.left);
        EXPECT_EQ(info.top, c.top);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        const std::string line = c.line;
        // An unknown colour name is not left out of the record: the field takes the fallback
        // colour, then the warning is raised. The colours are handled in order, so an unknown
        // second name leaves the first one properly set.
        if (line == "edit 2 3 4 5 nosuch mark")
            EXPECT_EQ(info.textColour, kFallback);
        else if (line == "edit 2 3 4 5 ink nosuch")
        {
            EXPECT_EQ(info.textColour, wxColour(10, 20, 30));
            EXPECT_EQ(info.selectColour, kFallback);
        }
        else if (line == "edit 2 3 4 5 ink mark nofont")
            EXPECT_FALSE(info.font.IsOk()); // the null font
        else
        {
            // This covers the lines with missing arguments and the "bogus" row. In "edit 2 3 4 5
            // ink" the one colour word is present but not applied, since both words must be there
            // before either field is set.
            EXPECT_EQ(info.textColour, caller.textColour); // no colour changed
            EXPECT_TRUE(info.font == caller.font);
        }
    }
}

// The run recognises a missing edit line by left still being -999. The second script has an edit
// line whose left is -999, so it cannot be told from a script without one and fails in the same
// way.
TEST_F(SkinTest, NoEditLineAnswersFalse)
{
    for (const char *script :
         {"size rgb 3 2\nclear ink\nassign image\nfinish\n", "size rgb 3 2\nedit -999 1 2 3 ink mark\nfinish\n"})
    {
        SCOPED_TRACE(script);
        VaskEditInfo info;
        BitmapA image;
        EXPECT_FALSE(Edit(script, info, image));
        // The scripts themselves ran without a fault, so the warning carries the caption of the
        // final check and not that of the parser.
        EXPECT_EQ(Warnings(), "Create Edit Widget: Didn't find any edit widget data");
        EXPECT_EQ(info.left, -999);
        EXPECT_TRUE(AllPixels(image, Rgba{255, 160, 200, 255}));
    }
}

TEST_F(SkinTest, AnExceptionThatIsNoParseErrorGivesThePlaceholderWithoutAWarning)
{
    // The inner script's warning box throws: the edit run sees a foreign exception.
    struct ThrowOnce : RecordingUIServices
    {
        int ShowDialog(std::string message, std::string caption, int kind, int x, int y) override
        {
            // The message is recorded before the throw, so the test can still count it.
            RecordingUIServices::ShowDialog(message, caption, kind, x, y);
            // Only the first box throws. A second one would return normally and be recorded, and
            // the size check below would then find it.
            if (!thrown++)
                throw std::runtime_error("box");
            return 0;
        }
        int thrown = 0;
    } box;
    // While `box` is in place the warnings go to it and not to `ui`, so this test counts
    // `box.messages` and does not call Warnings().
    ScopedServices swap(&box);
    Add("broken.sts", "size rgb 3 2\nbogus\n");
    VaskEditInfo info;
    BitmapA image;
    EXPECT_TRUE(Edit("size rgb 3 2\nedit 1 2 3 4 ink mark\ncopy broken.sts\nassign image\nfinish\n", info, image));
    EXPECT_EQ(box.messages.size(), 1u); // the inner script's only
    // The edit line stands before the copy that fails, so its numbers are already in the record.
    // The image is lost to the placeholder, although the answer is true.
    EXPECT_EQ(info.left, 1);
    EXPECT_TRUE(AllPixels(image, Rgba{255, 160, 200, 255}));
}

TEST_F(SkinTest, CachedEditSkinsRunOnce)
{
    MemoryTextAsset *asset =
        Add("field.sts", "size rgb 5 3\nclear paper\nassign image\nedit 1 1 3 1 ink mark mono\nfinish\n");
    const wxBitmap *first = nullptr, *second = nullptr;
    VaskEditInfo a, b;
    ASSERT_TRUE(manager.LoadEditWidgetCached("field.sts", first, a));
    ASSERT_TRUE(manager.LoadEditWidgetCached("field.sts", second, b));
    // The same pointer for both calls means that the second one got the cached bitmap, not an
    // equal copy. The open counter confirms that the script was read once, while record `b` was
    // still filled in full from the cache.
    EXPECT_EQ(first, second);
    EXPECT_EQ(asset->opens, 1);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.width, 3);
    EXPECT_EQ(a.textColour, b.textColour);
    EXPECT_EQ(a.selectColour, wxColour(200, 210, 220));
    EXPECT_TRUE(a.font == mono && b.font == mono);
    ASSERT_TRUE(first && first->IsOk());
    EXPECT_EQ(first->GetWidth(), 5);
    EXPECT_EQ(first->GetHeight(), 3);
    // Column 4, row 2 is the last pixel of the 5 by 3 image.
    EXPECT_EQ(PixelAt(*first, 4, 2), wxColour(1, 2, 3));
    EXPECT_EQ(Warnings(), "");

    // A script error is a skin too: its placeholder is cached.
    MemoryTextAsset *broken = Add("broken.sts", "size rgb 2 2\nedit 1 1 1 1 ink\nfinish\n");
    const wxBitmap *placeholder = nullptr;
    ASSERT_TRUE(manager.LoadEditWidgetCached("broken.sts", placeholder, a));
    ASSERT_TRUE(manager.LoadEditWidgetCached("broken.sts", placeholder, a));
    EXPECT_EQ(broken->opens, 1);
    // Two loads but one warning: the second load took the placeholder from the cache and did not
    // run the faulty script again.
    EXPECT_EQ(Warnings(), "Image Script Parser: Missing arguments for edit line");
    EXPECT_EQ(PixelAt(*placeholder, 1, 1), wxColour(255, 160, 200));
}

// Unlike a script error, a missing edit line makes the load answer false and stores nothing. The
// second call therefore opens the script again and warns again.
TEST_F(SkinTest, ASkinWithoutAnEditLineIsNotCached)
{
    MemoryTextAsset *asset = Add("plain.sts", "size rgb 5 3\nclear paper\nassign image\nfinish\n");
    for (int call = 1; call <= 2; ++call)
    {
        // The pointer starts as something other than null, so the null found below must have been
        // written by the failed load.
        const wxBitmap *bitmap = &wxNullBitmap;
        VaskEditInfo info = caller;
        EXPECT_FALSE(manager.LoadEditWidgetCached("plain.sts", bitmap, info));
        EXPECT_EQ(bitmap, nullptr);
        // The record gets placeholder values in place of the caller's, and -1 instead of the -999
        // which the parser leaves. The font is the one field that keeps what the caller had.
        EXPECT_EQ(info.left, -1);
        EXPECT_EQ(info.top, -1);
        EXPECT_EQ(info.width, -1);
        EXPECT_EQ(info.height, -1);
        EXPECT_EQ(info.textColour, wxColour(0, 0, 100));
        EXPECT_EQ(info.selectColour, wxColour(255, 0, 255));
        EXPECT_EQ(info.backColour, wxColour(0, 100, 0));
        EXPECT_TRUE(info.font == caller.font);
        EXPECT_EQ(asset->opens, call);
        EXPECT_EQ(Warnings(), "Create Edit Widget: Didn't find any edit widget data");
    }
}

// These are broken preconditions, not failures to report: the process must end with a message
// naming the source and the function. EXPECT_DEATH runs its statement in a child process, so the
// manager here lives on and can be used for the next check.
TEST_F(SkinTest, AMissingSkinStops)
{
    const wxBitmap *bitmap = nullptr;
    VaskEditInfo info;
    EXPECT_DEATH(manager.LoadEditWidgetCached("absent.sts", bitmap, info), "src/AssetManager.*LoadEditWidget");
    VaskListBoxInfo list;
    EXPECT_DEATH(manager.LoadListBoxCached("absent.lbs", list), "src/AssetManager.*LoadListBox");
    BitmapA image;
    ImageScriptParser parser;
    parser.owner = &manager;
    std::string script = "size rgb 1 1\nfinish\n";
    EXPECT_DEATH(parser.CreateEditWidget(script, image, nullptr), "src/AssetManager.*CreateEditWidget");
    // A new description has no image cache. LoadListBox callers must supply one first, as the List
    // helper does.
    OldVaskListBoxInfo noCache;
    EXPECT_DEATH(parser.CreateListBox(script, &noCache), "src/AssetManager.*CreateListBox");
}

// ---- List-box descriptions ----

TEST_F(SkinTest, ADescriptionWithLbTextOnly)
{
    OldVaskListBoxInfo info;
    // Neither "assign" nor "lbExpand" nor "lbSelDot" occurs, so the image cache stays empty and
    // the optional fields keep their starting values. The words after the colour are ignored.
    ASSERT_TRUE(List("size rgb 4 2\nlbText 3 4 50 12 ink trailing words\nfinish\n", info));
    EXPECT_EQ(Warnings(), "");
    EXPECT_EQ(info.textLeft, 3);
    EXPECT_EQ(info.textTop, 4);
    EXPECT_EQ(info.textWidth, 50);
    EXPECT_EQ(info.textHeight, 12);
    EXPECT_EQ(info.textColour, wxColour(10, 20, 30));
    std::vector<VASKIMAGETYPE> states;
    info.bitmaps->GetStates(states);
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(info.maxListHeight, 0);
    EXPECT_EQ(info.selDot, nullptr);
    EXPECT_EQ(info.scrollOffImage, nullptr);
    EXPECT_EQ(info.scrollUpImage, nullptr);
    EXPECT_EQ(info.scrollDownImage, nullptr);
    // The scroll images belong to "lbExpand" alone. A description without that line must not open
    // their scripts.
    for (MemoryTextAsset *s : scrollScripts)
        EXPECT_EQ(s->opens, 0);
}

TEST_F(SkinTest, AssignedStatesBecomeBitmapsWithoutAlpha)
{
    Add("dot.png", SolidPng(3, 3, Rgba{9, 8, 7, 255}));
    OldVaskListBoxInfo info;
    ASSERT_TRUE(List("size rgba 4 2\nclear ink\nassign off\nclear mark\nassign on\n"
                     "lbSelDot dot.png\nlbExpand 120 paper mark ink\nlbText 1 2 3 4 mark\nfinish\n",
                     info));
    EXPECT_EQ(Warnings(), "");
    std::vector<VASKIMAGETYPE> states;
    info.bitmaps->GetStates(states);
    // The states are those assigned, in enum order, and the cache owns their bitmaps. Each
    // "assign" keeps the picture as it was at that moment: the later "clear mark" changes VIT_ON
    // but not VIT_OFF.
    EXPECT_EQ(states, (std::vector<VASKIMAGETYPE>{VIT_OFF, VIT_ON}));
    for (VASKIMAGETYPE s : states)
    {
        EXPECT_TRUE(info.bitmaps->m_images[s].bOwn);
        EXPECT_FALSE(info.bitmaps->m_images[s].pVal->HasAlpha());
    }
    // "clear" in an "rgba" script is transparent; without alpha the colour shows.
    EXPECT_EQ(PixelAt(*info.bitmaps->m_images[VIT_OFF].pVal, 3, 1), wxColour(10, 20, 30));
    EXPECT_EQ(PixelAt(*info.bitmaps->m_images[VIT_ON].pVal, 0, 0), wxColour(200, 210, 220));
    // The arguments of "lbExpand 120 paper mark ink" are, in order, the greatest list height, the
    // list colour, the highlight colour and the highlighted text's colour.
    EXPECT_EQ(info.maxListHeight, 120);
    EXPECT_EQ(info.listColour, wxColour(1, 2, 3));
    EXPECT_EQ(info.highlightColour, wxColour(200, 210, 220));
    EXPECT_EQ(info.highlightTextColour, wxColour(10, 20, 30));
    // The dot and the scroll images are borrowed from the manager's image cache. Loading the same
    // names again must give the very same pointers, so a description must not delete them.
    const wxBitmap *dot = nullptr, *off = nullptr, *up = nullptr, *down = nullptr;
    ASSERT_TRUE(manager.LoadImageCached("dot.png", dot));
    ASSERT_TRUE(manager.LoadImageCached("blender_scroll_off.sts", off));
    ASSERT_TRUE(manager.LoadImageCached("blender_scroll_up.sts", up));
    ASSERT_TRUE(manager.LoadImageCached("blender_scroll_down.sts", down));
    EXPECT_EQ(info.selDot, dot);
    EXPECT_EQ(info.scrollOffImage, off);
    EXPECT_EQ(info.scrollUpImage, up);
    EXPECT_EQ(info.scrollDownImage, down);
}

// Script lines with one fault, and the warning expected from them.
struct ListErrorCase
{
    const char *lines;
    const char *warning;
};

// A failed load answers false, adds none of the script's images and leaves the cache as it was,
// but text numbers read before the fault stay in the record. Two rows have no script error:
// without an "lbText" line, or with -999 as its left, the final check finds no text data.
TEST_F(SkinTest, FailedDescriptionsKeepTheirImagesAndWhatWasRead)
{
    const ListErrorCase cases[] = {
        {"lbText 5 6 7", "Image Script Parser: Error parsing list box text line"},
        {"lbText 5 6 7 8", "Image Script Parser: Error parsing list box text line"},
        {"lbText 5 6 7 8 nosuch", "Image Script Parser: Could not get colour => nosuch"},
        {"lbText 5 6 7 8 ink\nlbExpand", "Image Script Parser: Error parsing list box expand line"},
        {"lbText 5 6 7 8 ink\nlbExpand 9 paper mark", "Image Script Parser: Error parsing list box expand line"},
        {"lbText 5 6 7 8 ink\nlbExpand 9 paper nosuch ink", "Image Script Parser: Could not get colour => nosuch"},
        {"lbText 5 6 7 8 ink\nlbSelDot", "Image Script Parser: Error parsing list box selDot line"},
        {"clear ink\nassign off\nfinish\n", "Create List Box: Didn't find any text widget data"},
        {"lbText -999 6 7 8 ink\nfinish\n", "Create List Box: Didn't find any text widget data"},
        {"lbText 5 6 7 8 ink\nassign image",
         "Image Script Parser: Image being assigned to a ButtonCache. Cannot do that!!"},
    };
    for (const ListErrorCase &c : cases)
    {
        SCOPED_TRACE(c.lines);
        OldVaskListBoxInfo info;
        info.bitmaps = new VaskwxBitmapCache;
        owned.emplace_back(info.bitmaps);
        auto *kept = new wxBitmap(2, 2);
        // This image stands for what the cache held before the load. Each script assigns "on"
        // before its fault, so a cache filled during the run would show VIT_ON as well, and one
        // emptied at the start would have lost VIT_ON_DOWN.
        info.bitmaps->AssignImageOwn(VIT_ON_DOWN, kept);
        info.textHeight = 55;
        EXPECT_FALSE(List(std::string("size rgb 4 2\nassign on\n") + c.lines + "\nfinish\n", info));
        EXPECT_EQ(Warnings(), c.warning);
        std::vector<VASKIMAGETYPE> states;
        info.bitmaps->GetStates(states);
        EXPECT_EQ(states, std::vector<VASKIMAGETYPE>{VIT_ON_DOWN});
        EXPECT_EQ(info.bitmaps->m_images[VIT_ON_DOWN].pVal, kept);
        const std::string lines = c.lines;
        // The prefix is 11 characters long and leaves out the two rows that give no such numbers:
        // the one without "lbText" and the one starting at -999.
        if (lines.compare(0, 11, "lbText 5 6 ") == 0)
        {
            EXPECT_EQ(info.textLeft, 5);
            EXPECT_EQ(info.textTop, 6);
            EXPECT_EQ(info.textWidth, 7);
            // "lbText 5 6 7" ends before the height, so the 55 set above survives. "lbText 5 6 7
            // 8" lacks only the colour, so its 8 has already been stored.
            EXPECT_EQ(info.textHeight, lines == "lbText 5 6 7" ? 55 : 8);
        }
    }
    // The colour before an unknown one is set, the rest and the scroll images are not.
    OldVaskListBoxInfo info;
    EXPECT_FALSE(List("size rgb 4 2\nlbText 5 6 7 8 ink\nlbExpand 9 paper nosuch mark\nfinish\n", info));
    // The text of this warning was checked in the table, so it is only thrown away here.
    Warnings();
    EXPECT_EQ(info.maxListHeight, 9);
    EXPECT_EQ(info.listColour, wxColour(1, 2, 3));
    EXPECT_EQ(info.highlightColour, kFallback);
    // "mark" follows the unknown name and is not applied, so this field keeps its starting black,
    // while the unknown colour itself became the fallback.
    EXPECT_EQ(info.highlightTextColour, wxColour(0, 0, 0));
    EXPECT_EQ(info.scrollOffImage, nullptr);
    EXPECT_EQ(info.scrollDownImage, nullptr);
}

TEST_F(SkinTest, AnExceptionThatIsNoParseErrorFailsWithoutAWarning)
{
    struct ThrowOnce : RecordingUIServices
    {
        int ShowDialog(std::string message, std::string caption, int kind, int x, int y) override
        {
            RecordingUIServices::ShowDialog(message, caption, kind, x, y);
            if (!thrown++)
                throw std::runtime_error("box");
            return 0;
        }
        int thrown = 0;
    } box;
    ScopedServices swap(&box);
    Add("broken.sts", "size rgb 4 2\nbogus\n");
    OldVaskListBoxInfo info;
    // The text line was read and "on" was assigned before the copy threw, yet the cache stays
    // empty: images reach it only when the whole description succeeds. The exception is caught
    // inside the load and turned into false.
    EXPECT_FALSE(List("size rgb 4 2\nlbText 1 2 3 4 ink\nassign on\ncopy broken.sts\nfinish\n", info));
    EXPECT_EQ(box.messages.size(), 1u); // the inner script's only
    std::vector<VASKIMAGETYPE> states;
    info.bitmaps->GetStates(states);
    EXPECT_TRUE(states.empty());

    // A warning box of the description's own that throws: the special info is
    // still reset on the way out.
    box.thrown = 0;
    Add("short.lbs", "size rgb 4 2\nlbText 1\nfinish\n");
    // Here the load is already reporting its own error when the box throws, so the exception
    // reaches the caller. A pointer left in the special info would outlast the load that set it.
    EXPECT_THROW(manager.LoadListBox("short.lbs", info), std::runtime_error);
    EXPECT_EQ(manager.GetSpecialInfo(), nullptr);
}

TEST_F(SkinTest, CachedDescriptionsAndTheirPlaceholder)
{
    MemoryTextAsset *good = Add("list.lbs", "size rgb 4 2\nclear ink\nassign on\nlbText 1 2 30 4 mark\n"
                                            "lbExpand 80 paper ink mark\nfinish\n");
    MemoryTextAsset *other =
        Add("other.lbs", "size rgb 4 2\nlbText 1 2 3 4 mark\nlbExpand 60 paper ink mark\nfinish\n");
    VaskListBoxInfo a, b, c;
    ASSERT_TRUE(manager.LoadListBoxCached("list.lbs", a));
    ASSERT_TRUE(manager.LoadListBoxCached("list.lbs", b));
    ASSERT_TRUE(manager.LoadListBoxCached("other.lbs", c));
    EXPECT_EQ(Warnings(), "");
    EXPECT_EQ(good->opens, 1);
    EXPECT_EQ(other->opens, 1);
    EXPECT_EQ(manager.GetSpecialInfo(), nullptr);
    ASSERT_NE(a.bitmaps, nullptr);
    // Records of the same description share one cached image set. A different description gets a
    // set of its own.
    EXPECT_EQ(a.bitmaps, b.bitmaps);
    EXPECT_NE(a.bitmaps, c.bitmaps);
    const wxBitmap *on = nullptr;
    ASSERT_TRUE(a.bitmaps->GetImage(VIT_ON, on));
    EXPECT_EQ(PixelAt(*on, 0, 0), wxColour(10, 20, 30));
    EXPECT_EQ(a.textWidth, 30);
    EXPECT_EQ(b.textColour, wxColour(200, 210, 220));
    EXPECT_EQ(a.maxListHeight, 80);
    EXPECT_EQ(c.maxListHeight, 60);
    // The second description takes the scroll images from the image cache.
    EXPECT_NE(a.scrollOffImage, nullptr);
    EXPECT_EQ(a.scrollOffImage, c.scrollOffImage);
    EXPECT_EQ(a.scrollUpImage, c.scrollUpImage);
    EXPECT_EQ(a.scrollDownImage, c.scrollDownImage);
    // Two descriptions use "lbExpand", yet each scroll script ran once.
    for (MemoryTextAsset *s : scrollScripts)
        EXPECT_EQ(s->opens, 1);

    // A failed description: the placeholder record, its scroll images kept,
    // nothing cached.
    MemoryTextAsset *bad = Add("bad.lbs", "size rgb 4 2\nclear ink\nassign on\nfinish\n");
    for (int call = 1; call <= 2; ++call)
    {
        // Starting from a complete record shows what the placeholder overwrites: everything
        // checked here except the three scroll images, which still equal those of `a`.
        VaskListBoxInfo p = a;
        EXPECT_FALSE(manager.LoadListBoxCached("bad.lbs", p));
        EXPECT_EQ(Warnings(), "Create List Box: Didn't find any text widget data");
        EXPECT_EQ(bad->opens, call);
        EXPECT_EQ(p.bitmaps, nullptr);
        EXPECT_EQ(p.textLeft, -1);
        EXPECT_EQ(p.textTop, -1);
        EXPECT_EQ(p.textWidth, -1);
        EXPECT_EQ(p.textHeight, -1);
        EXPECT_EQ(p.textColour, wxColour(255, 255, 255));
        EXPECT_EQ(p.maxListHeight, -1);
        EXPECT_EQ(p.selDot, nullptr);
        EXPECT_EQ(p.listColour, wxColour(100, 0, 0));
        EXPECT_EQ(p.highlightColour, wxColour(0, 100, 0));
        EXPECT_EQ(p.highlightTextColour, wxColour(0, 0, 100));
        EXPECT_EQ(p.scrollOffImage, a.scrollOffImage);
        EXPECT_EQ(p.scrollUpImage, a.scrollUpImage);
        EXPECT_EQ(p.scrollDownImage, a.scrollDownImage);
        EXPECT_EQ(manager.GetSpecialInfo(), nullptr);
    }
    // A script error likewise.
    Add("error.lbs", "size rgb 4 2\nlbText 1 2\nfinish\n");
    EXPECT_FALSE(manager.LoadListBoxCached("error.lbs", c));
    EXPECT_EQ(Warnings(), "Image Script Parser: Error parsing list box text line");
    EXPECT_EQ(manager.GetSpecialInfo(), nullptr);
}

// ---- Clearing ----

class CountedSet : public VaskwxBitmapCache
{
public:
    explicit CountedSet(int *deleted) : deleted_(deleted) {}
    ~CountedSet() override { ++*deleted_; }

private:
    int *deleted_;
};

TEST_F(SkinTest, ReleasingDescriptionsFreesOnlyOwnedSets)
{
    // Declared before the sets because `borrowed` raises the counter once more in its destructor
    // at the end of the test.
    int deleted = 0;
    std::map<std::string, OldVaskListBoxInfo> descriptions;
    CountedSet borrowed(&deleted);
    borrowed.AssignImageOwn(VIT_ON, new wxBitmap(2, 2));
    auto *owned = new CountedSet(&deleted);
    owned->AssignImageOwn(VIT_ON, new wxBitmap(2, 2));
    // The ownership flag is left at its default, so releasing must only forget this pointer. The
    // set lives on the stack and must not be deleted.
    descriptions["borrowed"].bitmaps = &borrowed;
    descriptions["owned"].bitmaps = owned;
    descriptions["owned"].ownsBitmaps = true;
    ReleaseListBoxDescriptions(descriptions);
    EXPECT_TRUE(descriptions.empty());
    // Only the set marked as owned has gone. The borrowed one still answers with its image below.
    EXPECT_EQ(deleted, 1);
    const wxBitmap *still = nullptr;
    EXPECT_TRUE(borrowed.GetImage(VIT_ON, still));
    EXPECT_EQ(still->GetWidth(), 2);
}

TEST_F(SkinTest, ClearReleasesEveryKindAndKeepsMessagesKeysAndSpecialInfo)
{
    manager.SetPlatform("Linux");
    manager.SetLanguage("English", "American");
    ASSERT_TRUE(manager.SetMessage("hello", "Hello there"));
    // Any address will do, since the test only compares the pointer.
    int specialInfo = 0;
    Add("tile.png", SolidPng(2, 2, Rgba{0, 128, 128, 255}));
    Add("button.sts", "size rgb 4 2\nclear ink\nassign off\nfinish\n");
    Add("field.sts", "size rgb 5 3\nclear paper\nassign image\nedit 1 1 3 1 ink mark mono\nfinish\n");
    Add("list.lbs", "size rgb 4 2\nassign on\nlbText 1 2 3 4 ink\nlbExpand 50 paper ink mark\nfinish\n");
    const Bitmap *rgb = nullptr;
    const BitmapA *rgba = nullptr;
    const wxBitmap *bitmap = nullptr, *skin = nullptr;
    const wxImage *image = nullptr;
    const VaskBitmapACache *engineSet = nullptr;
    const VaskwxBitmapCache *sheetSet = nullptr;
    VaskEditInfo edit;
    VaskListBoxInfo list;
    // The four calls differ only in the type of the output pointer, and each type has a cache of
    // its own. The two button loads below do the same for image sets.
    ASSERT_TRUE(manager.LoadImageCached("tile.png", rgb));
    ASSERT_TRUE(manager.LoadImageCached("tile.png", rgba));
    ASSERT_TRUE(manager.LoadImageCached("tile.png", bitmap));
    ASSERT_TRUE(manager.LoadImageCached("tile.png", image));
    ASSERT_TRUE(manager.LoadImagesCached("button.sts", engineSet));
    ASSERT_TRUE(manager.LoadImagesCached("button.sts", sheetSet));
    ASSERT_TRUE(manager.LoadEditWidgetCached("field.sts", skin, edit));
    ASSERT_TRUE(manager.LoadListBoxCached("list.lbs", list));
    EXPECT_EQ(Warnings(), "");
    // Set after the loads, because loading a list box resets the special info to null.
    manager.SetSpecialInfo(&specialInfo);

    manager.Clear();
    EXPECT_TRUE(manager.Assets().empty());
    EXPECT_TRUE(manager.Loaders().empty());
    EXPECT_EQ(manager.GetMessage("hello"), "Hello there");
    EXPECT_EQ(manager.GetSpecialInfo(), &specialInfo);
    std::string platform, language, sublanguage;
    manager.GetPlatform(platform);
    manager.GetLanguage(language, sublanguage);
    EXPECT_EQ(platform, "Linux");
    // The language names are stored in lower case, while the platform keeps its spelling.
    EXPECT_EQ(language, "english");
    EXPECT_EQ(sublanguage, "american");
    wxColour colour;
    EXPECT_FALSE(manager.GetColour("ink", colour));
    wxFont font;
    EXPECT_FALSE(manager.GetFont("mono", font));
    // The wallpaper holder had a set under this name from the button load, so a failed lookup
    // shows that it was emptied too.
    VaskwxBitmapCache probe;
    EXPECT_FALSE(manager.GetWallpaperHolder().GetImageCache("button.sts", probe));
    manager.Clear(); // an emptied manager may be cleared again
    // The manager is a fixture member and outlives the local this points to.
    manager.SetSpecialInfo(nullptr);

    // Every cache was emptied: the same names load anew from new assets.
    SetUp();
    // The names are the same but the contents differ: the tile is 1 by 1 instead of 2 by 2, the
    // edit left is 2 instead of 1 and the text left is 9 instead of 1. A stale cache entry would
    // give an old value.
    std::vector<MemoryTextAsset *> fresh = {
        Add("tile.png", SolidPng(1, 1, Rgba{0, 128, 128, 255})),
        Add("button.sts", "size rgb 4 2\nclear ink\nassign off\nfinish\n"),
        Add("field.sts", "size rgb 5 3\nclear paper\nassign image\nedit 2 1 3 1 ink mark\nfinish\n"),
        Add("list.lbs", "size rgb 4 2\nlbText 9 2 3 4 ink\nfinish\n"),
    };
    ASSERT_TRUE(manager.LoadImageCached("tile.png", rgb));
    ASSERT_TRUE(manager.LoadImageCached("tile.png", rgba));
    ASSERT_TRUE(manager.LoadImageCached("tile.png", bitmap));
    ASSERT_TRUE(manager.LoadImageCached("tile.png", image));
    // One open for each of the four image types. A cache that had kept its entry would make this
    // number smaller.
    EXPECT_EQ(fresh[0]->opens, 4);
    EXPECT_EQ(rgba->width, 1);
    ASSERT_TRUE(manager.LoadImagesCached("button.sts", engineSet));
    ASSERT_TRUE(manager.LoadImagesCached("button.sts", sheetSet));
    EXPECT_EQ(fresh[1]->opens, 2);
    ASSERT_TRUE(manager.LoadEditWidgetCached("field.sts", skin, edit));
    EXPECT_EQ(edit.left, 2);
    ASSERT_TRUE(manager.LoadListBoxCached("list.lbs", list));
    EXPECT_EQ(list.textLeft, 9);
    // `list` still held the pointer loaded before Clear. The new description has no "lbExpand", so
    // the load must overwrite it with null.
    EXPECT_EQ(list.scrollOffImage, nullptr);
    EXPECT_EQ(Warnings(), "");
}

TEST_F(SkinTest, ClearOnAFreshManager)
{
    // Has no assets, colours or cached images, so Clear must cope with nothing to release, twice
    // in a row.
    AssetManager empty;
    empty.Clear();
    empty.Clear();
    EXPECT_TRUE(empty.Assets().empty());
    EXPECT_EQ(empty.GetSpecialInfo(), nullptr);
}

} // namespace
