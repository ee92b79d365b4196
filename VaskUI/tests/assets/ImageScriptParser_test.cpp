// The image-script interpreter: its commands read back pixel by pixel, every
// script error with its warning and placeholders, the stops of a broken first
// line, and scripts that name one another (Xvfb: sources are GUI images).
#include "ImageScriptParser.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "AssetManager.h"
#include "ImageTestSupport.h"
#include "VaskImageCache.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// The colour a failed single-image run is filled with, and also the one a failed set gets in its
// "on" slot. This is the opaque form; runs whose first line says "rgba" give the same colour with
// alpha 0.
const Rgba kPink{255, 160, 200, 255};

// A grey ramp: pixel x has grey 0, 100, 255, 30 (x = 0..3), all rows alike.
const unsigned char kGreys[4] = {0, 100, 255, 30};

// Shared helpers for the two ways a script is run: Image() drives a parser directly for one
// bitmap, Set() goes through the manager to fill a set of button states. Both calls return true
// even when the script fails, so a test has to look at the recorded messages to tell success from
// failure.
class ImageScriptParserTest : public ImageManagerTest
{
protected:
    void SetUp() override
    {
        ImageManagerTest::SetUp();
        Add("ramp.png", PngBytes(4, 2, [](int x, int) {
                const unsigned char g = kGreys[x];
                return Rgba{g, g, g, 255};
            }));
        // The colour is the same everywhere and only alpha differs: 40 in columns 0 and 1, 255 in
        // columns 2 and 3. A difference between "copy" and "copya" can therefore show only in the
        // alpha channel.
        Add("halves.png", PngBytes(
                              4, 2,
                              [](int x, int) {
                                  return Rgba{200, 100, 50, static_cast<unsigned char>(x < 2 ? 40 : 255)};
                              },
                              true));
        // Its 10 by 10 size matches neither the 4 by 2 nor the 20 by 10 scripts below, which is
        // what sets off the wrong-size warnings.
        Add("small.png", SolidPng(10, 10, Rgba{1, 2, 3, 255}));
    }
    // A single-image run of the text; the output image.
    BitmapA Image(const std::string &text)
    {
        ImageScriptParser parser;
        parser.owner = &manager;
        std::string script = text;
        BitmapA out;
        // True here does not mean the script was free of errors: a failed run also returns true,
        // with the placeholder colour in the output.
        EXPECT_TRUE(parser.CreateImage(script, out));
        // The parser leaves its working image to the caller, so it is freed here. The returned
        // bitmap must not depend on it, since the tests read its pixels afterwards.
        delete parser.workingImage;
        return out;
    }
    void Set(const std::string &text, VaskBitmapACache &set)
    {
        std::string script = text;
        EXPECT_TRUE(manager.LoadImagesFromScript(script, set));
    }
    // The one warning shown, as "caption: message".
    std::string OnlyWarning()
    {
        // An EXPECT is used because the fatal ASSERT forms need a function returning void. The run
        // goes on after a mismatch, so the next line has to guard back() against an empty list.
        EXPECT_EQ(ui.messages.size(), 1u) << Shown();
        return ui.messages.empty() ? "" : ui.captions.back() + ": " + ui.messages.back();
    }
    ::testing::AssertionResult Placeholders(const VaskBitmapACache &set, int w, int h, bool transparent)
    {
        // Pairs each button state with the name of its placeholder colour. The name is looked up
        // in kPlaceholders below and also labels the failure text.
        static const struct
        {
            VASKIMAGETYPE slot;
            const char *colour;
        } rows[] = {
            {VIT_ON, "pink"},
            {VIT_OFF, "red"},
            {VIT_ON_DOWN, "blue"},
            {VIT_OFF_DOWN, "purple"},
            {VIT_ON_MOUSE_OVER, "brown"},
            {VIT_OFF_MOUSE_OVER, "green"},
            {VIT_DISABLED_ON, "orange"},
            {VIT_DISABLED_OFF, "lightblue"},
        };
        // A failed set fills the eight button states only; the two slots tested here must stay
        // null.
        if (set.m_images[VIT_IMAGE].pVal || set.m_images[VIT_UNUSED].pVal)
            return ::testing::AssertionFailure() << "slot 0 or 1 filled";
        for (const auto &row : rows)
        {
            const BitmapA *image = set.m_images[row.slot].pVal;
            // Ownership is part of the check: each placeholder has to belong to the set that holds
            // it.
            if (!image || !set.m_images[row.slot].bOwn)
                return ::testing::AssertionFailure() << row.colour << " missing or not owned";
            if (image->width != w || image->height != h)
                return ::testing::AssertionFailure() << row.colour << " has the wrong size";
            Rgba c{};
            for (const PlaceholderColour &p : kPlaceholders)
                if (std::string(p.name) == row.colour)
                    c = p.rgba;
            // Scripts of type "rgba" keep the placeholder's colour but make it fully transparent,
            // so pink is expected as 255, 160, 200, 0.
            if (transparent)
                c.a = 0;
            auto all = AllPixels(*image, c);
            if (!all)
                return all << " (" << row.colour << ")";
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ImageScriptParserTest, EmptyScriptAndWhereItEnds)
{
    // One set serves all three scripts on purpose: the second fills "on", and the third, which
    // assigns only "off", must leave "on" null again.
    VaskBitmapACache set;
    // Reaching finish without an assign is no error; it just leaves every slot null.
    Set("size rgb 2 2\nfinish\n", set);
    for (int i = 0; i < VIT_COUNT; ++i)
        EXPECT_EQ(set.m_images[i].pVal, nullptr);
    // No final line feed; lines after finish are never read; notes and extra words.
    Set("size rgb 2 2 and a note\n# a note\n\n\t\nclear red and more words\nassign on\nfinish", set);
    Set("size rgb 2 2\nclear blue\nassign off\nfinish\nnot a command\n", set);
    // Messages pile up over the three runs, so this single check covers them all.
    EXPECT_TRUE(ui.messages.empty()) << Shown();
    ASSERT_NE(set.m_images[VIT_OFF].pVal, nullptr);
    EXPECT_TRUE(AllPixels(*set.m_images[VIT_OFF].pVal, Rgba{40, 60, 220, 255}));
    EXPECT_EQ(set.m_images[VIT_ON].pVal, nullptr); // the set was emptied first
}

// One broken script and the warning it must give. The message is stored without the caption, which
// the loop puts in front.
struct ErrorCase
{
    const char *script;
    const char *message;
};

TEST_F(ImageScriptParserTest, EveryScriptErrorIsShownAndGivesPlaceholders)
{
    // Several rows pin down the order of the checks. A bare mapmask in an "rgb" script reports the
    // image type, not the missing argument, and "mapmask nosuch gone.png" reports the colour
    // although gone.png was never added. "#note" fails where "# a note" passes, because the hash
    // must stand as a word of its own. Commands and state words are case-sensitive, hence Clear
    // and On. Rows without a finish still report their own error, since the run stops at the first
    // one.
    const ErrorCase cases[] = {
        {"size rgb 4 2\nbogus\nfinish\n", "we got something that was not a command in the file..."},
        {"size rgb 4 2\n#note\nfinish\n", "we got something that was not a command in the file..."},
        {"size rgb 4 2\nClear red\nfinish\n", "we got something that was not a command in the file..."},
        {"size rgb 4 2\nclear red\n", "We've ended without a finish.."},
        {"size rgb 4 2\nclear red", "We've ended without a finish.."},
        {"size rgb 4 2\nclear\nfinish\n", "missing arg for clear"},
        {"size rgb 4 2\ncopy\n", "missing arg for copy"},
        {"size rgb 4 2\ncopya\n", "missing arg for copya"},
        {"size rgb 4 2\nmap\n", "Missing 1st arg for map"},
        {"size rgb 4 2\nmap red\n", "Missing 2nd arg for map"},
        {"size rgb 4 2\nmapmask red ramp.png\n", "Cannot use mapmask on an image type other than rgba"},
        {"size rgb 4 2\nmapmask\n", "Cannot use mapmask on an image type other than rgba"},
        {"size gui8 4 2\nmapmask red ramp.png\n", "Cannot use mapmask on an image type other than rgba"},
        {"size rgba 4 2\nmapmask\n", "Missing 1st arg for mapmask"},
        {"size rgba 4 2\nmapmask red\n", "Missing 2nd arg for mapmask"},
        {"size rgb 4 2\nsetalphafromgrey\n", "Cannot use setalphafromgrey on an image type other than rgba"},
        {"size rgba 4 2\nsetalphafromgrey\n", "Missing 1st arg for setalphafromgrey"},
        {"size rgb 4 2\nassign\n", "missing arg for assign"},
        {"size rgb 4 2\nedit 1 2 3 4 red blue\nfinish\n", "Found edit line without an edit class"},
        {"size rgb 4 2\nlbText 1 2 3 4 red\nfinish\n", "No list box info set up for lbText"},
        {"size rgb 4 2\nlbExpand 100 red blue green\nfinish\n", "No list box info set up for lbExpand"},
        {"size rgb 4 2\nlbSelDot dot.png\nfinish\n", "No list box info set up for lbSelDot"},
        {"size rgb 4 2\nclear nosuch\nfinish\n", "unrecognised colour => nosuch"},
        {"size rgb 4 2\nmap nosuch ramp.png\nfinish\n", "Could not get colour => nosuch"},
        {"size rgba 4 2\nmapmask nosuch gone.png\nfinish\n", "Could not get colour => nosuch"},
        {"size rgb 10 10\ncopy loop.sts\nfinish\n", "Cannot load image => loop.sts"},
        {"size rgb 20 10\ncopy small.png\nfinish\n",
         "File [small.png] is of size [10,10] but should be of size [20,10].  Cannot load.."},
        {"size rgb 20 10\ncopya small.png\nfinish\n",
         "File [small.png] is of size [10,10] but should be of size [20,10].  Cannot load.."},
        {"size rgba 4 2\nsetalphafromgrey small.png\nfinish\n",
         "File [small.png] is of size [10,10] but should be of size [4,2].  Cannot load.."},
        {"size rgb 4 2\nassign image\nfinish\n", "Image being assigned to a ButtonCache. Cannot do that!!"},
        {"size rgb 4 2\nassign sideways\nfinish\n", "unrecognisez button state [sideways]"},
        {"size rgb 4 2\nassign On\nfinish\n", "unrecognisez button state [On]"},
    };
    // A script that names itself cannot be one of its own sources.
    Add("loop.sts", "size rgb 10 10\ncopy loop.sts\nassign image\nfinish\n");
    for (const ErrorCase &c : cases)
    {
        SCOPED_TRACE(c.script);
        // The fixture lives through the whole loop, and OnlyWarning() demands exactly one message,
        // so leftovers of the previous case would fail this one.
        ui.messages.clear();
        ui.captions.clear();
        manager.SetSpecialInfo(nullptr);
        VaskBitmapACache set;
        Set(std::string(c.script), set);
        // Runs of image sets carry no script name.
        std::string shown = OnlyWarning();
        // The outer script itself succeeds here. The inner loop.sts is refused its own name, warns
        // and turns into a 10 by 10 placeholder, which fits the outer "size rgb 10 10" and so
        // brings no second warning. The outer script assigns nothing, so there are no placeholders
        // to check and the case ends early.
        if (std::string(c.message) == "Cannot load image => loop.sts")
        {
            // loop.sts failed inside with its own name; this run then read its placeholder.
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(shown, "Image Script Parser: Cannot load image => loop.sts [loop.sts]");
            continue;
        }
        EXPECT_EQ(shown, std::string("Image Script Parser: ") + c.message);
        int w = 0, h = 0;
        // The expected size comes from the script itself: %*s skips the type word without storing
        // it, so "size rgba 4 2" gives w = 4 and h = 2.
        sscanf(c.script, "size %*s %d %d", &w, &h);
        // Nine characters are compared so that "size rgba" is told apart from "size rgb "; "rgb"
        // and "gui8" scripts must give opaque placeholders.
        EXPECT_TRUE(Placeholders(set, w, h, std::string(c.script).compare(0, 9, "size rgba") == 0));
    }
}

// Covers the same failure path with a single output image, first with a parser run directly, then
// with a named script loaded through the manager. Only the second has a script name to add in
// brackets to the warning.
TEST_F(ImageScriptParserTest, ASingleImageFailureIsPinkAndNamesItsScript)
{
    ImageScriptParser parser;
    parser.owner = &manager;
    std::string script = "size rgb 3 2\nclear red\nassign on\nfinish\n";
    BitmapA out;
    ASSERT_TRUE(parser.CreateImage(script, out));
    EXPECT_TRUE(AllPixels(out, kPink));
    EXPECT_TRUE(AllPixels(*parser.workingImage, kPink)); // left holding the last colour
    delete parser.workingImage;
    EXPECT_EQ(OnlyWarning(), "Image Script Parser: Either trying to assign a buttonstate to an image, or spelled "
                             "'assign image' wrong.");

    ui.messages.clear();
    // The error comes after "assign image" has already delivered red, so the placeholder has to
    // replace an output that was already filled.
    Add("Broken.sts", "size rgba 3 2\nclear red\nassign image\nbogus\n");
    const BitmapA *image = nullptr;
    // Names are matched without regard to case, yet the warning below quotes the spelling of the
    // request, not the one the file was added under.
    ASSERT_TRUE(manager.LoadImageCached("BROKEN.sts", image));
    EXPECT_TRUE(AllPixels(*image, Rgba{255, 160, 200, 0})); // "rgba" placeholders are transparent
    EXPECT_EQ(OnlyWarning(),
              "Image Script Parser: we got something that was not a command in the file... [BROKEN.sts]");
    // The name must be cleared after a failed run too, or later warnings from nameless scripts
    // would carry it.
    EXPECT_EQ(manager.GetCurrentScriptName(), "");
}

// Calls ParseFile and OnError separately, with neither a set nor an output image. ParseFile
// throws, and OnError still returns true although it has nothing to fill.
TEST_F(ImageScriptParserTest, NoTargetNoPlaceholders)
{
    ImageScriptParser parser;
    parser.owner = &manager;
    std::string script = "size rgb 3 2\nclear red\nbogus\n";
    EXPECT_THROW(parser.ParseFile(script, nullptr, nullptr, nullptr), ParseError);
    EXPECT_TRUE(parser.OnError());
    EXPECT_TRUE(AllPixels(*parser.workingImage, Rgba{220, 30, 30, 255})); // untouched by OnError
    delete parser.workingImage;
}

// In an "rgb" script clear takes over the colour's own alpha, 128 for glass; in an "rgba" script
// it writes alpha 0 and leaves it to later commands to make pixels visible.
TEST_F(ImageScriptParserTest, ClearAlphaByKind)
{
    EXPECT_TRUE(AllPixels(Image("size rgb 2 2\nclear glass\nassign image\nfinish\n"), Rgba{10, 20, 30, 128}));
    EXPECT_TRUE(AllPixels(Image("size rgba 2 2\nclear glass\nassign image\nfinish\n"), Rgba{10, 20, 30, 0}));
    // "gui8" works as "rgb" does.
    EXPECT_TRUE(AllPixels(Image("size gui8 2 2\nclear glass\nassign image\nfinish\n"), Rgba{10, 20, 30, 128}));
    // Before any command the image is transparent black.
    EXPECT_TRUE(AllPixels(Image("size rgb 2 2\nassign image\nfinish\n"), Rgba{0, 0, 0, 0}));
    EXPECT_TRUE(ui.messages.empty()) << Shown();
}

TEST_F(ImageScriptParserTest, CopyIsOpaqueCopyaKeepsAlpha)
{
    const BitmapA copied = Image("size rgba 4 2\ncopy halves.png\nassign image\nfinish\n");
    EXPECT_TRUE(AllPixels(copied, Rgba{200, 100, 50, 255}));
    const BitmapA kept = Image("size rgba 4 2\ncopya halves.png\nassign image\nfinish\n");
    // Column 0 lies in the translucent half and column 3 in the opaque one, so these two samples
    // cover both alpha values.
    EXPECT_EQ(PixelOf(kept, 0, 1), (Rgba{200, 100, 50, 40}));
    EXPECT_EQ(PixelOf(kept, 3, 0), (Rgba{200, 100, 50, 255}));
    EXPECT_TRUE(ui.messages.empty()) << Shown();
}

// The tint worked out by hand: t = grey / 255, v = trunc(c * t * 255),
// new = trunc(v + old * (1 - t)).
unsigned char Tint(unsigned char colour, unsigned char old, unsigned char grey)
{
    const double t = grey / 255.0;
    // The first truncation matters. For colour 40 over 220 with grey 100, 15.69 becomes 15, and 15
    // + 133.73 gives 148; without the early cut the sum would be 149.41 and the result 149.
    const int v = static_cast<int>(colour / 255.0 * t * 255.0);
    return static_cast<unsigned char>(static_cast<int>(v + old * (1.0 - t)));
}

// Runs three commands over the same red ground with the same ramp, so each column shows one grey
// value's effect: 0 keeps the ground, 255 replaces it, and 100 and 30 blend.
TEST_F(ImageScriptParserTest, MapMapmaskAndAlphaFromGrey)
{
    // Over red (220, 30, 30) with blue (40, 60, 220).
    const BitmapA mapped = Image("size rgb 4 2\nclear red\nmap blue ramp.png\nassign image\nfinish\n");
    const BitmapA masked = Image("size rgba 4 2\nclear red\nmapmask blue ramp.png\nassign image\nfinish\n");
    const BitmapA alpha = Image("size rgba 4 2\nclear red\nsetalphafromgrey ramp.png\nassign image\nfinish\n");
    for (int x = 0; x < 4; ++x)
    {
        const unsigned char g = kGreys[x];
        // For x = 1, where grey is 100, this works out to 148, 41, 104.
        const Rgba tinted{Tint(40, 220, g), Tint(60, 30, g), Tint(220, 30, g), 255};
        EXPECT_EQ(PixelOf(mapped, x, 1), tinted) << x;
        // The mask's alpha is all or nothing: the faint grey 30 at x = 3 still gives 255, and only
        // grey 0 gives 0.
        EXPECT_EQ(PixelOf(masked, x, 0), (Rgba{tinted.r, tinted.g, tinted.b, static_cast<unsigned char>(g ? 255 : 0)}))
            << x;
        // Here the grey becomes the alpha unchanged, and the red ground keeps its colour even
        // where alpha is 0.
        EXPECT_EQ(PixelOf(alpha, x, 1), (Rgba{220, 30, 30, g})) << x;
    }
    // A fixed value that does not pass through Tint(), so a mistake shared by the helper and the
    // interpreter would still show at this column.
    EXPECT_EQ(PixelOf(mapped, 2, 0), (Rgba{40, 60, 220, 255})); // full weight: the colour itself
    EXPECT_TRUE(ui.messages.empty()) << Shown();
}

// Assign takes the working image as it stands at that moment. The second "assign on" replaces the
// red with blue, and "off_down" gets blue as well because nothing is drawn in between.
TEST_F(ImageScriptParserTest, AStateAssignedTwiceKeepsTheLaterCopy)
{
    VaskBitmapACache set;
    Set("size rgb 2 1\nclear red\nassign on\nclear blue\nassign on\nassign off_down\nfinish\n", set);
    EXPECT_TRUE(ui.messages.empty()) << Shown();
    ASSERT_NE(set.m_images[VIT_ON].pVal, nullptr);
    EXPECT_TRUE(set.m_images[VIT_ON].bOwn);
    EXPECT_TRUE(AllPixels(*set.m_images[VIT_ON].pVal, Rgba{40, 60, 220, 255}));
    EXPECT_TRUE(AllPixels(*set.m_images[VIT_OFF_DOWN].pVal, Rgba{40, 60, 220, 255}));
    // Every state word lands in its slot.
    const struct
    {
        const char *word;
        VASKIMAGETYPE slot;
    } words[] = {
        {"on", VIT_ON},
        {"off", VIT_OFF},
        {"on_down", VIT_ON_DOWN},
        {"off_down", VIT_OFF_DOWN},
        {"on_mouse_over", VIT_ON_MOUSE_OVER},
        {"off_mouse_over", VIT_OFF_MOUSE_OVER},
        {"disabled_on", VIT_DISABLED_ON},
        {"disabled_off", VIT_DISABLED_OFF},
    };
    for (const auto &w : words)
    {
        // The set is reused, but each load empties it first, so exactly one state may be listed
        // afterwards. Nothing is drawn because only the slot matters.
        Set(std::string("size rgb 1 1\nassign ") + w.word + "\nfinish\n", set);
        std::vector<VASKIMAGETYPE> states;
        set.GetStates(states);
        EXPECT_EQ(states, std::vector<VASKIMAGETYPE>{w.slot}) << w.word;
    }
}

TEST_F(ImageScriptParserTest, ScriptsAsSourcesAndCyclesThroughASecondScript)
{
    Add("inner.sts", "size rgb 4 2\nclear blue\nassign image\nfinish\n");
    // a copies b, b copies a (spelled otherwise): b's copy is refused.
    Add("a.sts", "size rgb 4 2\ncopy b.sts\nassign image\nfinish\n");
    Add("b.sts", "size rgb 4 2\ncopy A.STS\nassign image\nfinish\n");
    EXPECT_TRUE(AllPixels(Image("size rgba 4 2\ncopy inner.sts\nassign image\nfinish\n"), Rgba{40, 60, 220, 255}));
    EXPECT_TRUE(ui.messages.empty()) << Shown();
    const BitmapA *a = nullptr;
    ASSERT_TRUE(manager.LoadImageCached("a.sts", a));
    // The warning comes from b.sts, the script that made the refused request, and quotes its
    // spelling A.STS. The cycle is found although the running script was asked for as a.sts. There
    // is no second warning, because a.sts can copy b's 4 by 2 placeholder like any other image.
    EXPECT_EQ(OnlyWarning(), "Image Script Parser: Cannot load image => A.STS [b.sts]");
    EXPECT_TRUE(AllPixels(*a, kPink)); // b's placeholder, copied
    // The refused request made no entry: asked for later, it loads.
    ui.messages.clear();
    const wxImage *later = nullptr;
    ASSERT_TRUE(manager.LoadImageCached("A.STS", later));
    // 255 is the red channel of pink. With no new message below, the name that was refused inside
    // the cycle is accepted once no script is running.
    EXPECT_EQ(later->GetRed(0, 0), 255);
    EXPECT_TRUE(ui.messages.empty()) << Shown();
}

// The scripts s0 to s31 make 32 nested runs, so s31's request for s32 is the one turned down. Its
// pink placeholder is then copied back up through every level to s0; without the limit, the red
// drawn by s39 would arrive instead.
TEST_F(ImageScriptParserTest, NestingStopsAtItsDepth)
{
    // s0 copies s1 copies ... s39: the run that would be the 33rd is refused.
    for (int i = 0; i < 40; ++i)
        Add("s" + std::to_string(i) + ".sts",
            "size rgb 2 2\n" + (i < 39 ? "copy s" + std::to_string(i + 1) + ".sts\n" : "clear red\n") +
                "assign image\nfinish\n");
    const BitmapA *top = nullptr;
    ASSERT_TRUE(manager.LoadImageCached("s0.sts", top));
    EXPECT_EQ(OnlyWarning(), "Image Script Parser: Cannot load image => s32.sts [s31.sts]");
    EXPECT_TRUE(AllPixels(*top, kPink));
}

TEST_F(ImageScriptParserTest, BrokenFirstLinesStop)
{
    // The size command must be the very first line, so a leading blank line or note is fatal here
    // although both are allowed further down. The rest are a misspelt command, missing fields, a
    // type in capitals, a word in place of a number, and a width too large for an int.
    const char *const scripts[] = {
        "",
        "\nsize rgb 2 2\nfinish\n",
        "# size rgb 2 2\nfinish\n",
        "sizes rgb 2 2\nfinish\n",
        "size\nfinish\n",
        "size RGB 2 2\nfinish\n",
        "size rgb two 2\nfinish\n",
        "size rgb 2\nfinish\n",
        "size rgb 99999999999 2\nfinish\n",
    };
    for (const char *s : scripts)
    {
        VaskBitmapACache set;
        // EXPECT_DEATH runs the statement in a child process and matches the pattern against its
        // error output, so the test itself survives each stop.
        EXPECT_DEATH(Set(s, set), "src/AssetManager.*ImageScriptParser::ParseFile") << s;
    }
    // Each side must lie between 1 and 8192. The values 0, -1, 8193 and 9000 break the range at
    // either end, for width and height, and in all three image types.
    const char *const outOfRange[] = {"size rgb 0 2\n", "size rgb 2 -1\n", "size rgba 8193 1\n", "size gui8 1 9000\n"};
    for (const char *s : outOfRange)
    {
        VaskBitmapACache set;
        EXPECT_DEATH(Set(s, set), "ImageScriptParser::ParseFile.*Image size out of range on first line") << s;
    }
    // The widest accepted side.
    VaskBitmapACache set;
    // Runs in the test's own process, since a side of exactly 8192 must load normally. A height of
    // 1 keeps the image small.
    Set("size rgb 8192 1\nassign on\nfinish\n", set);
    ASSERT_NE(set.m_images[VIT_ON].pVal, nullptr);
    EXPECT_EQ(set.m_images[VIT_ON].pVal->width, 8192);
}

TEST_F(ImageScriptParserTest, TheErrorBoxOfABrokenFirstLine)
{
    // The box comes before the stop: a box that ends the run lets this
    // process see it.
    struct StopAtBox : RecordingUIServices
    {
        int ShowDialog(std::string message, std::string caption, int kind, int x, int y) override
        {
            // The box has to be recorded before the throw, or the checks on its caption and text
            // would find nothing.
            RecordingUIServices::ShowDialog(message, caption, kind, x, y);
            throw std::runtime_error("box");
        }
    } box;
    // Declared after box, so it is destroyed first and box outlives the swap.
    ScopedServices swap(&box);
    VaskBitmapACache set;
    std::string script = "size rgb 2\n";
    ImageScriptParser parser;
    parser.owner = &manager;
    // The exception thrown by the box passes out through ParseFile, which keeps the run from
    // reaching the stop that would end the test process.
    EXPECT_THROW(parser.ParseFile(script, &set, nullptr, nullptr), std::runtime_error);
    ASSERT_EQ(box.captions.size(), 1u);
    EXPECT_EQ(box.captions[0], "Error");
    EXPECT_EQ(box.messages[0], "Image not same size as specified by Size command");
    EXPECT_EQ(parser.workingImage, nullptr); // nothing made from a broken line
}

} // namespace
