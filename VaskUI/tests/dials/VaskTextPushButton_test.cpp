// The text push button on a shown frame, clicked with synthesised mouse
// events through its own handlers: what reaches its group, and its looks and
// label read back as pixels from solid skins and from a skinless button.
#include "ControlTestSupport.h"

#include "VaskTextPushButton.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

const wxColour kText(10, 20, 200);
const wxColour kHover(220, 30, 30);
const wxColour kBack(30, 160, 40);
constexpr int kW = 80;
constexpr int kH = 30;

// Glyph sizes depend on the fonts installed, so the tests look for ink in a colour and allow a few
// pixels of tolerance instead of comparing exact shapes.
wxFont LabelFont()
{
    return wxFont(wxFontInfo(14).Family(wxFONTFAMILY_SWISS).Bold().FaceName("DejaVu Sans"));
}

// Pixels of exactly that colour inside the rectangle.
int Count(const wxBitmap &bitmap, const wxColour &colour, const wxRect &area)
{
    // Converted once, ahead of the loops, as wxBitmap gives no direct pixel reads. The area must
    // lie inside the bitmap, since nothing here clips it. Smoothed glyph edges blend with the
    // ground and do not match, so callers ask for more than 0 pixels, not for a fixed number.
    const wxImage image = bitmap.ConvertToImage();
    int n = 0;
    // wxRect's right and bottom are the last pixels inside it, hence <= here.
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
            if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                image.GetBlue(x, y) == colour.Blue())
                ++n;
    return n;
}

// The smallest rectangle holding every pixel of the colour; empty when none.
wxRect Ink(const wxBitmap &bitmap, const wxColour &colour)
{
    const wxImage image = bitmap.ConvertToImage();
    // Starts at 0 x 0, which IsEmpty reads as nothing found yet. The first match sets a 1 x 1 box
    // and later ones widen it: matches at x = 10 and x = 14 give left 10, width 5.
    wxRect box;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                image.GetBlue(x, y) == colour.Blue())
                box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
    return box;
}

// Turns each call into its name and id, so that one comparison checks number, order and ids
// together. The sender is left out and has to be checked apart.
std::vector<std::string> Whats(const RecordingRadioSet &group)
{
    std::vector<std::string> out;
    for (const GroupCall &c : group.calls)
        out.push_back(c.what + " " + std::to_string(c.id));
    return out;
}

using RecordingTextPush = RecordingControlOf<VaskTextPushButton>;

class VaskTextPushButtonTest : public ::testing::Test
{
protected:
    // The skin is handed over as a plain pointer. The tests declare it before the button, so it is
    // destroyed after it. The label's position is 8, 4.
    std::unique_ptr<RecordingTextPush> Skinned(const VaskwxBitmapCache *skin, int id, VaskControlGroup *group)
    {
        return std::make_unique<RecordingTextPush>(skin, 8, 4, "HHH", 0, 0, LabelFont(), kText, kBack, kHover, frame,
                                                   id, group, 0);
    }
    static wxBitmap Drawn(VaskWindow &b) { return DrawnBitmap(b, kW, kH); }

    ShownFrame frame;
};

TEST_F(VaskTextPushButtonTest, APressIsReportedAndTheReleaseOnlyOverTheButton)
{
    auto skin = SolidSkin({2, 5, 9}, kW, kH);
    struct Case
    {
        const char *what;
        std::vector<std::pair<wxEventType, wxPoint>> events;
        std::vector<std::string> reports;
    };
    // The button is 80 wide, so x = 120 is outside it.
    const wxPoint in(5, 5), out(120, 5);
    // The right-button case sends no enter event: a press is reported without one. In the last
    // case the pointer has left before the release, so the group hears of the press but not of a
    // release.
    const Case cases[] = {
        {"press and release on it",
         {{wxEVT_ENTER_WINDOW, in}, {wxEVT_LEFT_DOWN, in}, {wxEVT_LEFT_UP, in}},
         {"ControlSelected 41", "ControlUnSelected 41"}},
        {"right press and release",
         {{wxEVT_RIGHT_DOWN, in}, {wxEVT_RIGHT_UP, in}},
         {"ControlSelected 41", "ControlUnSelected 41"}},
        {"press, leave, release",
         {{wxEVT_LEFT_DOWN, in}, {wxEVT_LEAVE_WINDOW, out}, {wxEVT_LEFT_UP, out}},
         {"ControlSelected 41"}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new group for each case starts with no calls, and being declared before the button it
        // outlives it.
        RecordingRadioSet group;
        auto b = Skinned(skin.get(), 41, &group);
        EXPECT_EQ(b->GetWidth(), kW); // sized by the skin
        EXPECT_EQ(b->GetHeight(), kH);
        for (const auto &e : c.events)
            SendMouse(b.get(), e.first, e.second.x, e.second.y);
        EXPECT_EQ(Whats(group), c.reports);
        // The cast gives the address of the button's VaskControl part, the type in which the group
        // records its sender.
        for (const GroupCall &call : group.calls)
            EXPECT_EQ(call.sender, static_cast<VaskControl *>(b.get()));
        EXPECT_TRUE(b->updates.empty()); // no hints
    }
}

TEST_F(VaskTextPushButtonTest, TheLookFollowsHoverAndPressAlsoWithoutAGroup)
{
    auto skin = SolidSkin({2, 5, 9}, kW, kH);
    auto b = Skinned(skin.get(), 42, nullptr);
    const wxRect label(0, 0, kW, kH);
    wxBitmap idle = Drawn(*b);
    // Pixel 1, 1 lies left of and above the label's position at 8, 4, so it shows the skin's image
    // and never a glyph.
    EXPECT_EQ(PixelAt(idle, 1, 1), SlotColour(VIT_OFF));
    EXPECT_GT(Count(idle, kText, label), 0);
    EXPECT_EQ(Count(idle, kHover, label), 0);

    const int before = b->refreshes;
    SendMouse(b.get(), wxEVT_ENTER_WINDOW, 5, 5);
    EXPECT_GT(b->refreshes, before); // hover repaints
    wxBitmap over = Drawn(*b);
    EXPECT_EQ(PixelAt(over, 1, 1), SlotColour(VIT_OFF_MOUSE_OVER));
    EXPECT_GT(Count(over, kHover, label), 0);
    // The hover colour replaces the text colour entirely; nothing of the idle label may remain
    // under it.
    EXPECT_EQ(Count(over, kText, label), 0);

    SendMouse(b.get(), wxEVT_LEFT_DOWN, 5, 5);
    wxBitmap down = Drawn(*b);
    EXPECT_EQ(PixelAt(down, 1, 1), SlotColour(VIT_OFF_DOWN));
    EXPECT_GT(Count(down, kHover, label), 0);
    SendMouse(b.get(), wxEVT_LEFT_UP, 5, 5);
    // The pointer is still over the button after the release, so the look goes back to hover, not
    // to idle.
    EXPECT_EQ(PixelAt(Drawn(*b), 1, 1), SlotColour(VIT_OFF_MOUSE_OVER));

    // The label sits at its position: nothing of it left of x = 8 or above y = 4.
    const wxRect ink = Ink(idle, kText);
    EXPECT_GE(ink.GetLeft(), 8);
    EXPECT_GE(ink.GetTop(), 4);
}

TEST_F(VaskTextPushButtonTest, ASkinWithOnlyTheOffImageShowsItInEveryLook)
{
    auto skin = SolidSkin({2}, kW, kH);
    auto b = Skinned(skin.get(), 43, nullptr);
    const wxRect label(0, 0, kW, kH);
    struct Step
    {
        wxEventType event;
        // A reference is enough, because the colours it is bound to live as long as the program.
        const wxColour &text;
    };
    // wxEVT_NULL stands for no event: the first step checks the button as it was made. The order
    // matters, since each step builds on the state the one before left behind.
    const Step steps[] = {{wxEVT_NULL, kText},
                          {wxEVT_ENTER_WINDOW, kHover},
                          {wxEVT_LEFT_DOWN, kHover},
                          {wxEVT_LEFT_UP, kHover},
                          {wxEVT_LEAVE_WINDOW, kText}};
    for (const Step &s : steps)
    {
        if (s.event != wxEVT_NULL)
            SendMouse(b.get(), s.event, s.event == wxEVT_LEAVE_WINDOW ? 120 : 5, 5);
        const wxBitmap drawn = Drawn(*b);
        EXPECT_EQ(PixelAt(drawn, 1, 1), SlotColour(VIT_OFF));
        // The opposite corner, 78, 28, shows that the image covers the whole button.
        EXPECT_EQ(PixelAt(drawn, kW - 2, kH - 2), SlotColour(VIT_OFF));
        EXPECT_GT(Count(drawn, s.text, label), 0);
    }
    // The same pointer comes back for both: a missing look is answered with the off image itself.
    EXPECT_EQ(b->GetImage(VIT_OFF_DOWN), b->GetImage(VIT_OFF));
    EXPECT_EQ(b->GetImage(VIT_DISABLED_ON), nullptr); // on's chain ends without an image
}

TEST_F(VaskTextPushButtonTest, ASkinWithoutTheLookOrTheOffImageShowsTheBackgroundAndTheText)
{
    // The skin has an image for on, but a button that is off does not borrow it; the background
    // colour is filled in instead.
    auto skin = SolidSkin({VIT_ON}, kW, kH);
    auto b = Skinned(skin.get(), 44, nullptr);
    const wxBitmap drawn = Drawn(*b);
    EXPECT_EQ(PixelAt(drawn, 1, 1), kBack);
    EXPECT_GT(Count(drawn, kText, wxRect(0, 0, kW, kH)), 0);
}

TEST_F(VaskTextPushButtonTest, ASkinlessButtonIsFilledAtEveryDrawWithTheLabelCentred)
{
    RecordingRadioSet group;
    RecordingTextPush b("HHH", 30, 20, LabelFont(), kText, kBack, kHover, kW, kH, frame, 45, &group, 0);
    EXPECT_EQ(b.GetPosition(), wxPoint(30, 20)); // the pair places the button
    EXPECT_EQ(b.GetBgColour(), kBack);
    // Drawn over black and then over white: if the corners are kBack both times, the button
    // painted them itself and did not leave what was in the bitmap.
    for (const wxColour &fill : {*wxBLACK, *wxWHITE})
    {
        const wxBitmap drawn = DrawnBitmap(b, kW, kH, fill);
        EXPECT_EQ(PixelAt(drawn, 0, 0), kBack);
        EXPECT_EQ(PixelAt(drawn, kW - 1, kH - 1), kBack);
        // Centred: the ink's middle within a few pixels of the button's.
        const wxRect ink = Ink(drawn, kText);
        // Stops here when no text was drawn, as the middle of an empty box says nothing.
        ASSERT_FALSE(ink.IsEmpty());
        // Ink from x = 25 with a width of 30 would have its middle at 25 + 15 = 40, half of the 80
        // wide button.
        EXPECT_NEAR(ink.GetLeft() + ink.GetWidth() / 2.0, kW / 2.0, 3.0);
        EXPECT_NEAR(ink.GetTop() + ink.GetHeight() / 2.0, kH / 2.0, 4.0);
    }
    SendMouse(&b, wxEVT_ENTER_WINDOW, 5, 5);
    EXPECT_GT(Count(DrawnBitmap(b, kW, kH), kHover, wxRect(0, 0, kW, kH)), 0);
    SendMouse(&b, wxEVT_LEFT_DOWN, 5, 5);
    SendMouse(&b, wxEVT_LEFT_UP, 5, 5);
    EXPECT_EQ(Whats(group), (std::vector<std::string>{"ControlSelected 45", "ControlUnSelected 45"}));

    const int before = b.refreshes;
    b.SetText("HHH"); // the same text still repaints
    EXPECT_GT(b.refreshes, before);
    b.SetText("I");
    EXPECT_EQ(b.GetText(), "I");
    // The pointer entered earlier and has not left, so the label is looked for in the hover
    // colour. The narrower text must be centred anew: kept at the start of "HHH", it would sit too
    // far left.
    const wxRect narrow = Ink(DrawnBitmap(b, kW, kH), kHover);
    EXPECT_NEAR(narrow.GetLeft() + narrow.GetWidth() / 2.0, kW / 2.0, 3.0);
}

TEST_F(VaskTextPushButtonTest, TheDefaultButtonHasNoWindowAndNoSkin)
{
    // Without Create there is no native window yet. The getters must still answer, with null or an
    // empty text, before one exists.
    VaskTextPushButton empty;
    EXPECT_EQ(empty.GetHandle(), nullptr);
    EXPECT_EQ(empty.GetImageCache(), nullptr);
    EXPECT_EQ(empty.GetImage(VIT_OFF), nullptr);
    EXPECT_TRUE(empty.GetText().empty());
}

} // namespace
