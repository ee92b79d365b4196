// Text radio buttons of one set on a shown frame, driven with synthesised
// mouse events through their own handlers: the set's selection and toggle
// mode, a button held down by its owner, leaving while pressed, and the texts
// and their colours read back as pixels over solid skins.
#include "ControlTestSupport.h"

#include <array>

#include "VaskTextRadioButton.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// The text and highlight colours are distinct, so an exact pixel match tells which of them the
// texts were drawn in.
const wxColour kText(10, 20, 200);
const wxColour kSecond(90, 90, 90);
const wxColour kHighlight(220, 30, 30);
constexpr int kW = 90;
constexpr int kH = 24;

wxFont LabelFont()
{
    return wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS).Bold().FaceName("DejaVu Sans"));
}

// Only exact matches count, so the blended edge pixels of smoothed letters are left out and the
// tests compare with 0 or with an earlier count. GetBottom and GetRight are the last row and
// column inside the area, hence the <=. The area must lie within the bitmap, as nothing here clips
// it.
int Count(const wxBitmap &bitmap, const wxColour &colour, const wxRect &area)
{
    const wxImage image = bitmap.ConvertToImage();
    int n = 0;
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
            if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                image.GetBlue(x, y) == colour.Blue())
                ++n;
    return n;
}

// Keeps the order of the calls, so comparing the whole list also shows that no further call came.
std::vector<std::string> Whats(const RecordingRadioSet &group)
{
    std::vector<std::string> out;
    for (const GroupCall &c : group.calls)
        out.push_back(c.what + " " + std::to_string(c.id));
    return out;
}

using RecordingTextRadio = RecordingControlOf<VaskTextRadioButton>;

// Both events go to the same point inside the button, with no enter or leave, so the outcome rests
// on the press and release alone.
void Click(wxWindow *b, int x = 5, int y = 5)
{
    SendMouse(b, wxEVT_LEFT_DOWN, x, y);
    SendMouse(b, wxEVT_LEFT_UP, x, y);
}

class VaskTextRadioButtonTest : public ::testing::Test
{
protected:
    VaskTextRadioButtonTest()
    {
        // The ids are 61, 62 and 63, from top to bottom at y 0, 24 and 48.
        for (int i = 0; i < 3; ++i)
            rows[i] = std::make_unique<RecordingTextRadio>("HH", 4, 2, LabelFont(), kText, kSecond, skin.get(), 0,
                                                           kH * i, frame, 61 + i, &set, 0);
        // The middle button starts on, and the set is told of its id as well, so that buttons and
        // set agree before a test begins. Neither step leaves an entry in set.calls.
        rows[1]->SetOn(true);
        set.SetOnControl(62, true, nullptr);
    }

    std::array<bool, 3> States() const { return {rows[0]->GetOn(), rows[1]->GetOn(), rows[2]->GetOn()}; }

    // The order of the members matters: they are destroyed from the last to the first, so the
    // buttons go before the set and skin they use and before the frame that is their parent
    // window.
    ShownFrame frame;
    std::unique_ptr<VaskwxBitmapCache> skin = SolidSkin({2, 3, 4, 5, 8, 9}, kW, kH);
    RecordingRadioSet set;
    std::unique_ptr<RecordingTextRadio> rows[3];
};

TEST_F(VaskTextRadioButtonTest, AReleaseOnAnOffButtonSelectsItAndSwitchesTheOthersOff)
{
    EXPECT_EQ(rows[0]->GetWidth(), kW); // sized by the skin
    EXPECT_EQ(rows[0]->GetGroup(), &set);
    Click(rows[2].get());
    EXPECT_EQ(States(), (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ(set.GetSelected(), 63u);
    EXPECT_EQ(Whats(set), (std::vector<std::string>{"ControlSelected 63"}));
    EXPECT_EQ(set.calls[0].sender, static_cast<VaskControl *>(rows[2].get()));
    EXPECT_TRUE(set.Calls("Update").empty()); // no hints

    // A release on the button that is on, outside toggle mode: nothing.
    Click(rows[2].get());
    EXPECT_EQ(States(), (std::array<bool, 3>{false, false, true}));
    // Still the one call of the first click.
    EXPECT_EQ(set.calls.size(), 1u);
}

// Toggle mode lets the set end up with no button on, and it belongs to the single button: only the
// middle one gets it here.
TEST_F(VaskTextRadioButtonTest, InToggleModeAReleaseOnTheOnButtonSwitchesItOff)
{
    rows[1]->SetToggle(true);
    Click(rows[1].get());
    EXPECT_EQ(States(), (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(Whats(set), (std::vector<std::string>{"ControlUnSelected 62"}));
    Click(rows[1].get()); // and on again
    EXPECT_EQ(States(), (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(Whats(set), (std::vector<std::string>{"ControlUnSelected 62", "ControlSelected 62"}));
}

// The first button is off and the second on, so both directions are covered. The second needs
// toggle mode for the check to mean anything, as without it a release on an on button does nothing
// anyway.
TEST_F(VaskTextRadioButtonTest, AButtonHeldDownByItsOwnerIgnoresEveryRelease)
{
    rows[0]->SetButtonDown(true);
    rows[0]->SetToggle(true);
    Click(rows[0].get());
    rows[1]->SetButtonDown(true);
    rows[1]->SetToggle(true);
    Click(rows[1].get());
    EXPECT_EQ(States(), (std::array<bool, 3>{false, true, false}));
    EXPECT_TRUE(set.calls.empty());
}

TEST_F(VaskTextRadioButtonTest, LeavingWhilePressedTurnsAnOffButtonOn)
{
    SendMouse(rows[0].get(), wxEVT_ENTER_WINDOW, 5, 5);
    SendMouse(rows[0].get(), wxEVT_LEFT_DOWN, 5, 5);
    EXPECT_TRUE(set.calls.empty()); // a press does nothing
    // x is 90 + 20 = 110, outside the button. Leaving selects as a release would, so the middle
    // button goes off too.
    SendMouse(rows[0].get(), wxEVT_LEAVE_WINDOW, kW + 20, 5);
    EXPECT_EQ(States(), (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(Whats(set), (std::vector<std::string>{"ControlSelected 61"}));
    SendMouse(rows[0].get(), wxEVT_LEFT_UP, kW + 20, 5); // the release already went
    EXPECT_EQ(set.calls.size(), 1u);
}

TEST_F(VaskTextRadioButtonTest, TheTextsTakeTheHighlightWhileOnOrUnderThePointer)
{
    const wxRect all(0, 0, kW, kH);
    RecordingTextRadio &off = *rows[0];
    wxBitmap idle = DrawnBitmap(off, kW, kH);
    // (88, 1) is in the top right corner, clear of the two letters that start at x 4, so it shows
    // the skin alone.
    EXPECT_EQ(PixelAt(idle, kW - 2, 1), SlotColour(VIT_OFF));
    EXPECT_GT(Count(idle, kText, all), 0);
    EXPECT_EQ(Count(idle, kHighlight, all), 0);

    // Its own highlight colour, from the form that takes one.
    wxColour text = kText, second = kSecond, highlight = kHighlight;
    RecordingTextRadio lit("HH", 4, 2, LabelFont(), text, second, highlight, skin.get(), 100, 0, frame, 64, &set, 0);
    SendMouse(&lit, wxEVT_ENTER_WINDOW, 5, 5);
    wxBitmap over = DrawnBitmap(lit, kW, kH);
    EXPECT_EQ(PixelAt(over, kW - 2, 1), SlotColour(VIT_OFF_MOUSE_OVER));
    EXPECT_GT(Count(over, kHighlight, all), 0);
    EXPECT_EQ(Count(over, kText, all), 0);
    // The pointer leaves before the button is switched on, so the highlight found next can only
    // come from the on state.
    SendMouse(&lit, wxEVT_LEAVE_WINDOW, kW + 20, 5);
    lit.SetOn(true);
    wxBitmap on = DrawnBitmap(lit, kW, kH);
    EXPECT_EQ(PixelAt(on, kW - 2, 1), SlotColour(VIT_ON));
    EXPECT_GT(Count(on, kHighlight, all), 0);
    EXPECT_EQ(lit.GetColour2(), kSecond); // kept, not drawn

    // The foreground colour is the one for the idle state, so the button must be off before black
    // can show.
    lit.SetFgCol(wxColour(0, 0, 0));
    lit.SetOn(false);
    EXPECT_GT(Count(DrawnBitmap(lit, kW, kH), wxColour(0, 0, 0), all), 0);
}

TEST_F(VaskTextRadioButtonTest, SetTextRepaintsOnlyOnAChange)
{
    RecordingTextRadio &b = *rows[0];
    // The right half, x 45 to 89: two letters from x 4 stay out of it and eight reach into it.
    const wxRect right(kW / 2, 0, kW / 2, kH);
    EXPECT_EQ(Count(DrawnBitmap(b, kW, kH), kText, right), 0); // "HH" stays on the left

    int before = b.refreshes;
    b.SetText("HH");
    EXPECT_EQ(b.refreshes, before);
    b.SetText("HHHHHHHH");
    EXPECT_GT(b.refreshes, before);
    std::string text;
    b.GetText(text);
    EXPECT_EQ(text, "HHHHHHHH");
    EXPECT_GT(Count(DrawnBitmap(b, kW, kH), kText, right), 0);

    // A second text without its place is stored and not drawn.
    const int inkBefore = Count(DrawnBitmap(b, kW, kH), kText, wxRect(0, 0, kW, kH));
    before = b.refreshes;
    b.SetText2("WW");
    EXPECT_GT(b.refreshes, before);
    b.GetText2(text);
    EXPECT_EQ(text, "WW");
    EXPECT_EQ(Count(DrawnBitmap(b, kW, kH), kText, wxRect(0, 0, kW, kH)), inkBefore);
    before = b.refreshes;
    b.SetText2("WW");
    EXPECT_EQ(b.refreshes, before);
}

// The texts start at x 2 and x 60. The areas are x 0 to 39, the gap 40 to 57 and 58 to 89, and the
// empty gap shows two separate texts and not one long one.
TEST_F(VaskTextRadioButtonTest, TwoTextsEachAtItsOwnPlace)
{
    RecordingTextRadio two("HH", 2, 2, "HH", 60, 2, LabelFont(), kText, kSecond, skin.get(), 100, 0, frame, 65, &set,
                           0);
    const wxBitmap drawn = DrawnBitmap(two, kW, kH);
    EXPECT_GT(Count(drawn, kText, wxRect(0, 0, 40, kH)), 0);
    EXPECT_GT(Count(drawn, kText, wxRect(58, 0, kW - 58, kH)), 0);
    EXPECT_EQ(Count(drawn, kText, wxRect(40, 0, 18, kH)), 0);
}

TEST_F(VaskTextRadioButtonTest, CreatedLaterAndSized)
{
    // Buttons local to a test are destroyed at the end of its body, before the fixture's set, skin
    // and frame.
    VaskTextRadioButton later;
    EXPECT_EQ(later.GetGroup(), nullptr);
    EXPECT_TRUE(later.Create("HH", 4, 2, LabelFont(), kText, kSecond, skin.get(), 100, 30, frame, 66, &set, 0));
    EXPECT_EQ(later.GetGroup(), &set);
    EXPECT_EQ(later.GetWidth(), kW);
    Click(&later);
    EXPECT_EQ(set.GetSelected(), 66u);
    // The middle button was on from the fixture. Its going off shows that Create really joined the
    // button to the set.
    EXPECT_FALSE(rows[1]->GetOn());

    // The sized form draws into a buffer of its own size.
    RecordingTextRadio wide("HH", 4, 2, LabelFont(), kText, kSecond, skin.get(), 100, 60, 120, 30, frame, 67, &set, 0);
    // The given 120 wins over the skin's width of 90.
    EXPECT_EQ(wide.GetWidth(), 120);
    const wxBitmap drawn = DrawnBitmap(wide, 120, 30);
    EXPECT_GT(Count(drawn, kText, wxRect(0, 0, 40, kH)), 0);

    VaskTextRadioButton sizedLater;
    EXPECT_TRUE(
        sizedLater.Create("HH", 4, 2, LabelFont(), kText, kSecond, skin.get(), 100, 100, 120, 30, frame, 68, &set, 0));
    EXPECT_EQ(sizedLater.GetGroup(), &set);
}

TEST_F(VaskTextRadioButtonTest, ASetDestroyedFirstIsNoLongerReached)
{
    // The set is on the heap so that it can be destroyed while its button still lives.
    auto lone = std::make_unique<RecordingRadioSet>();
    VaskTextRadioButton b("HH", 4, 2, LabelFont(), kText, kSecond, skin.get(), 100, 0, frame, 69, lone.get(), 0);
    lone.reset();
    EXPECT_EQ(b.GetGroup(), nullptr);
    // Without a set the button still switches itself on; a stale pointer to the set would be used
    // here.
    Click(&b);
    EXPECT_TRUE(b.GetOn());
}

} // namespace
