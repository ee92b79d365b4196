// The menu entries on their own: the strict hit test and the highlight, what
// a choice reports, the look of each kind read back as pixels from a target
// image (radio images from a solid-colour skin), and the stop of a radio
// entry drawn without images.
#include "ControlTestSupport.h"

#include "VaskMenuItem.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Three clearly different colours, none of them black, so a single pixel tells background, text,
// highlight and untouched target apart.
const wxColour kBack(30, 30, 120);
const wxColour kText(240, 240, 0);
const wxColour kLight(200, 20, 20);

// What the entry draws into a target image of w x h first filled black.
wxBitmap DrawnEntry(VaskMenuItem &entry, int w, int h)
{
    wxBitmap target(w, h, 24);
    {
        // The DC ends with this block, which frees the bitmap for reading. The black fill makes
        // every pixel that the entry left alone recognisable.
        wxMemoryDC dc(target);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        entry.OnDraw(&dc);
    }
    return target;
}

// Turns each recorded call into text such as "ControlSelected 7", in order, so one comparison
// checks number, order and ids of the reports.
std::vector<std::string> Whats(const RecordingRadioSet &group)
{
    std::vector<std::string> out;
    for (const GroupCall &c : group.calls)
        out.push_back(c.what + " " + std::to_string(c.id));
    return out;
}

TEST(VaskMenuItemTest, APointOnTheBorderNeitherHighlightsNorSelects)
{
    RecordingRadioSet group;
    // The entry covers x 0 to 100 and y 20 to 40. Because the borders do not count, the points
    // that hit are x 1 to 99 and y 21 to 39; the loop tries all four borders and one point above.
    VaskMenuTextEntry entry(nullptr, 7, "Open", 0, 20, 100, 20, &group);
    entry.SetColours(kBack, kText, kLight);
    for (const wxPoint &p : {wxPoint(0, 30), wxPoint(100, 30), wxPoint(50, 20), wxPoint(50, 40), wxPoint(50, 10)})
    {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        entry.Status(p.x, p.y);
        EXPECT_FALSE(entry.IsHighlighted());
        EXPECT_FALSE(entry.InSide(p.x, p.y));
    }
    EXPECT_TRUE(group.calls.empty());
    entry.Status(1, 21);
    EXPECT_TRUE(entry.IsHighlighted());
    EXPECT_EQ(entry.GetCurrentBackground(), kLight);
    entry.Status(50, 40); // off again
    EXPECT_FALSE(entry.IsHighlighted());
    EXPECT_EQ(entry.GetCurrentBackground(), kBack);
    // InSide is more than a question: on a hit it also makes the choice and reports it, so calling
    // it twice would report twice.
    EXPECT_TRUE(entry.InSide(99, 39));
    EXPECT_EQ(Whats(group), (std::vector<std::string>{"ControlSelected 7"}));
    // Both sides are compared as plain addresses, so the entry is converted to VirtualControl
    // first; with several bases the address of that part can differ from the entry's own.
    EXPECT_EQ(group.calls[0].sender, static_cast<const void *>(static_cast<VirtualControl *>(&entry)));
    EXPECT_FALSE(entry.GetOn()); // a text entry never turns on
    entry.Status(50, 30);
    entry.Reset();
    EXPECT_FALSE(entry.IsHighlighted());
}

TEST(VaskMenuItemTest, AnEntryWithoutAGroupReportsNothingAndTitlesAndSeparatorsNeverChoose)
{
    RecordingRadioSet group;
    VaskMenuTextEntry lone(nullptr, 8, "Lone", 0, 0, 100, 20, nullptr);
    // Without a group the hit still counts and returns true; only the report is left out.
    EXPECT_TRUE(lone.InSide(50, 10));
    VaskMenuTitleEntry title(nullptr, -1, "Title", 0, 0, 100, 20, nullptr);
    VaskMenuBreakEntry line(nullptr, -1, 0, 0, 100, 20, nullptr);
    // The casts give both elements the same pointer type, which the braced list needs.
    for (VaskMenuItem *e : {static_cast<VaskMenuItem *>(&title), static_cast<VaskMenuItem *>(&line)})
    {
        e->SetColours(kBack, kText, kLight);
        // The point is well inside, so the refusal comes from the kind of entry and not from the
        // hit test.
        EXPECT_FALSE(e->InSide(50, 10));
        e->Status(50, 10);
        EXPECT_FALSE(e->IsHighlighted());
        EXPECT_EQ(e->GetId(), -1);
    }
    EXPECT_TRUE(group.IsEmpty());
}

TEST(VaskMenuItemTest, ASeparatorDrawsItsLineAtHalfItsHeight)
{
    // One odd and one even height, as the division rounds down: 15 gives row 7 and 16 gives row 8.
    // Every other row must be background, so the line is one pixel thick.
    for (int h : {15, 16})
    {
        SCOPED_TRACE(h);
        VaskMenuBreakEntry line(nullptr, -1, 0, 0, 60, h, nullptr);
        line.SetColours(kBack, kText, kLight);
        EXPECT_EQ(line.GetMiddle(), h / 2);
        const wxBitmap drawn = DrawnEntry(line, 60, h);
        for (int y = 0; y < h; ++y)
            EXPECT_EQ(PixelAt(drawn, 30, y), y == h / 2 ? kText : kBack) << y;
    }
}

TEST(VaskMenuItemTest, TextAndTitleDrawTheirLabelsOverTheirBackground)
{
    const wxFont font(wxFontInfo(11).Bold().FaceName("DejaVu Sans"));
    VaskMenuTextEntry text(nullptr, 9, "HHH", 0, 20, 80, 20, nullptr);
    text.SetColours(kBack, kText, kLight);
    text.SetFont(font);
    VaskMenuTitleEntry title(nullptr, -1, "HHH", 0, 0, 80, 20, nullptr);
    title.SetColours(kLight, kText, kBack);
    title.SetFont(font);
    // Scans column by column and returns the leftmost x that holds a pixel of the exact text
    // colour within the twenty rows from top. With no such pixel it returns -1, which fails the
    // lower bounds below.
    auto firstInk = [](const wxBitmap &b, int top) {
        const wxImage image = b.ConvertToImage();
        for (int x = 0; x < image.GetWidth(); ++x)
            for (int y = top; y < top + 20; ++y)
                if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) == kText)
                    return x;
        return -1;
    };
    const wxBitmap drawnText = DrawnEntry(text, 80, 40);
    EXPECT_EQ(PixelAt(drawnText, 2, 2), *wxBLACK); // only its own rectangle
    EXPECT_EQ(PixelAt(drawnText, 2, 22), kBack);
    // A range rather than one value, because a glyph starts a little to the right of where it is
    // drawn and its first column may be blended. The title's label begins further left than the
    // text entry's.
    EXPECT_GE(firstInk(drawnText, 20), 15);
    EXPECT_LE(firstInk(drawnText, 20), 18);
    text.Status(5, 25);
    EXPECT_EQ(PixelAt(DrawnEntry(text, 80, 40), 2, 22), kLight);

    const wxBitmap drawnTitle = DrawnEntry(title, 80, 20);
    EXPECT_EQ(PixelAt(drawnTitle, 2, 2), kLight);
    EXPECT_GE(firstInk(drawnTitle, 0), 10);
    EXPECT_LE(firstInk(drawnTitle, 0), 13);
}

TEST(VaskMenuItemTest, ARadioEntryShowsTheImageOfItsState)
{
    RecordingRadioSet group;
    auto skin = SolidSkin({VIT_OFF, VIT_ON}, 10, 10);
    VaskMenuRadioEntry radio(skin.get(), nullptr, 12, "Radio", 0, 0, 80, 20, &group);
    radio.SetColours(kBack, kText, kLight);
    EXPECT_EQ(PixelAt(DrawnEntry(radio, 80, 20), 5, 9), SlotColour(VIT_OFF));
    EXPECT_EQ(PixelAt(DrawnEntry(radio, 80, 20), 5, 2), kBack); // the image starts at y = 4
    // Choosing a radio entry also turns it on, unlike a text entry.
    EXPECT_TRUE(radio.InSide(40, 10));
    EXPECT_TRUE(radio.GetOn());
    radio.Status(40, 10);
    // The state is worked out from being on and being highlighted, so RecalcState has to follow
    // both changes before GetState is read.
    radio.RecalcState();
    EXPECT_EQ(radio.GetState(), VIT_ON_MOUSE_OVER);
    // No on_mouse_over image: the on image.
    EXPECT_EQ(PixelAt(DrawnEntry(radio, 80, 20), 5, 9), SlotColour(VIT_ON));
    // Chosen again while on: stays on, reports again.
    EXPECT_TRUE(radio.InSide(40, 10));
    EXPECT_TRUE(radio.GetOn());
    EXPECT_EQ(Whats(group), (std::vector<std::string>{"ControlSelected 12", "ControlSelected 12"}));
}

TEST(VaskMenuItemTest, DrawingARadioEntryWithoutImagesStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    VaskMenuRadioEntry radio(nullptr, nullptr, 13, "Radio", 0, 0, 80, 20, nullptr);
    radio.SetColours(kBack, kText, kLight);
    // The whole drawing runs in the child process; the stop comes when the entry looks up its
    // image, which the pattern checks by function name.
    EXPECT_DEATH(DrawnEntry(radio, 80, 20), "src/VaskMenuItem.*VaskMenuItem::GetImageInfo");
    auto onlyImage = SolidSkin({VIT_IMAGE}, 10, 10); // no on or off image to fall back to
    VaskMenuRadioEntry bare(onlyImage.get(), nullptr, 14, "Radio", 0, 0, 80, 20, nullptr);
    bare.SetColours(kBack, kText, kLight);
    EXPECT_DEATH(DrawnEntry(bare, 80, 20), "src/VaskMenuItem.*VaskMenuItem::GetImageInfo");
}

TEST(VaskMenuItemTest, AnEntryOfNoHeightStillHasABitmap)
{
    VaskMenuBreakEntry line(nullptr, -1, 0, 0, 0, 0, nullptr);
    line.SetColours(kBack, kText, kLight);
    // wx refuses a bitmap of zero width or height, so the entry must not ask for one of its own
    // size here.
    DrawnEntry(line, 4, 4); // no wx assertion
    int x = 0, y = 0;
    line.SetPosition(3, 9);
    line.GetPosition(x, y);
    EXPECT_EQ(wxPoint(x, y), wxPoint(3, 9));
}

} // namespace
