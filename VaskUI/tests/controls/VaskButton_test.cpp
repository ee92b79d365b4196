// The skinned button with solid-colour skins built in code: every look and its
// fallbacks read back as the colour of the skin slot drawn, sizes, switching,
// and one look after a real paint on the test display.
#include "ControlTestSupport.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "VaskButton.h"
#include "VaskHintEvent.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

using RecordingButton = RecordingControlOf<VaskButton>;

// A look to put a button in: the rows of the look table.
struct Look
{
    // The states a row puts on the button. Enabled decides first, then down, then over: a disabled
    // button ignores the pointer, and a pressed one looks pressed with or without the pointer on
    // it.
    bool enabled, on, over, down;
    int type; // the look it computes
};

// The down looks and the disabled looks come in two rows, with and without the pointer over the
// button, so a test that picks rows by look runs twice for them. No row is both disabled and
// pressed.
const Look kLooks[] = {
    {false, true, false, false, VIT_DISABLED_ON},
    {false, true, true, false, VIT_DISABLED_ON},
    {false, false, false, false, VIT_DISABLED_OFF},
    {false, false, true, false, VIT_DISABLED_OFF},
    {true, true, false, false, VIT_ON},
    {true, true, true, false, VIT_ON_MOUSE_OVER},
    {true, true, true, true, VIT_ON_DOWN},
    {true, true, false, true, VIT_ON_DOWN},
    {true, false, false, false, VIT_OFF},
    {true, false, true, false, VIT_OFF_MOUSE_OVER},
    {true, false, true, true, VIT_OFF_DOWN},
    {true, false, false, true, VIT_OFF_DOWN},
};

std::string Describe(const Look &l)
{
    return std::string(l.enabled ? "enabled" : "disabled") + (l.on ? " on" : " off") + (l.over ? " over" : "") +
           (l.down ? " down" : "");
}

// Gives the button all four states of the row, the false ones too, so the look depends on the row
// and not on what the button starts with.
void PutInLook(VaskButton &b, const Look &l)
{
    b.SetOn(l.on);
    b.SetMouseOver(l.over);
    b.SetMouseDownLeft(l.down);
    b.SetEnabled(l.enabled);
}

class VaskButtonTest : public ::testing::Test
{
protected:
    // The colour that OnDraw puts at the button's centre.
    static wxColour Drawn(VaskButton &b) { return PixelAt(DrawnBitmap(b, 16, 16), 8, 8); }

    // The buttons are locals of the test bodies and children of this frame. They are destroyed
    // when the body ends, before the fixture and its frame, so the frame does not delete them a
    // second time.
    ShownFrame frame;
};

TEST_F(VaskButtonTest, EveryLookDrawsItsOwnSlot)
{
    // Slots 2 to 9 hold an image for each of the eight looks, so no fallback can hide a look that
    // was computed wrongly.
    auto skin = SolidSkin({2, 3, 4, 5, 6, 7, 8, 9});
    for (const Look &l : kLooks)
    {
        SCOPED_TRACE(Describe(l));
        VaskButton b(skin.get(), 0, 0, frame, wxID_ANY, nullptr, 0);
        PutInLook(b, l);
        EXPECT_EQ(Drawn(b), SlotColour(l.type));
    }
}

TEST_F(VaskButtonTest, MissingLooksFallBackDownToOffOrOn)
{
    struct Case
    {
        // The slots that have an image, the look the states ask for, and the slot whose colour
        // must come out.
        std::initializer_list<int> slots;
        int look;
        int drawn;
    };
    // A down look tries the over image of the same on or off state, then the plain one: with 2, 3
    // and 4 a pressed on button shows 4, with 2 and 3 alone it shows 3. On and off never stand in
    // for each other: with 0, 3, 5 and 9 the on-over look takes 3, though 5 holds the off-over
    // image.
    const Case cases[] = {
        {{2, 3}, VIT_ON_DOWN, VIT_ON},
        {{2, 3, 4}, VIT_ON_DOWN, VIT_ON_MOUSE_OVER},
        {{2, 3}, VIT_OFF_DOWN, VIT_OFF},
        {{2, 3, 5}, VIT_OFF_DOWN, VIT_OFF_MOUSE_OVER},
        {{2, 3}, VIT_ON_MOUSE_OVER, VIT_ON},
        {{2, 3}, VIT_OFF_MOUSE_OVER, VIT_OFF},
        {{2, 3}, VIT_DISABLED_ON, VIT_ON},
        {{2, 3}, VIT_DISABLED_OFF, VIT_OFF},
        {{2, 3, 6}, VIT_DISABLED_ON, VIT_DISABLED_ON},
        {{3}, VIT_ON_DOWN, VIT_ON},
        {{2}, VIT_OFF_DOWN, VIT_OFF},
        // A skin without the off images still serves the on looks, and the reverse.
        {{0, 3, 5, 9}, VIT_ON_MOUSE_OVER, VIT_ON},
        {{0, 2, 4, 8}, VIT_DISABLED_OFF, VIT_OFF},
    };
    for (const Case &c : cases)
    {
        auto skin = SolidSkin(c.slots);
        for (const Look &l : kLooks)
        {
            // Takes the rows that compute the wanted look. A case for a down or disabled look
            // therefore runs twice, once with the pointer over the button and once without.
            if (l.type != c.look)
                continue;
            SCOPED_TRACE(Describe(l) + " with " + std::to_string(c.slots.size()) + " slots");
            VaskButton b(skin.get(), 0, 0, frame, wxID_ANY, nullptr, 0);
            PutInLook(b, l);
            EXPECT_EQ(Drawn(b), SlotColour(c.drawn));
        }
    }
}

TEST_F(VaskButtonTest, OnlyOffAndOnServeEveryLook)
{
    auto skin = SolidSkin({2, 3});
    for (const Look &l : kLooks)
    {
        SCOPED_TRACE(Describe(l));
        VaskButton b(skin.get(), 0, 0, frame, wxID_ANY, nullptr, 0);
        PutInLook(b, l);
        WallpaperImageInfo<wxBitmap> info;
        ASSERT_TRUE(b.GetImageInfo(info));
        EXPECT_EQ(info.width, 16);
        EXPECT_EQ(Drawn(b), SlotColour(l.on ? VIT_ON : VIT_OFF));
    }
}

TEST_F(VaskButtonTest, ASkinOnASheetDrawsExactlyItsRectangle)
{
    // Off at (20, 3) and on at (2, 3) on one sheet; the rest of the sheet grey.
    wxImage sheetImage(40, 24);
    // Grey is neither skin colour, so a pixel taken from beside an image shows up in the checks
    // below.
    sheetImage.SetRGB(wxRect(0, 0, 40, 24), 128, 128, 128);
    const wxColour off = SlotColour(VIT_OFF), on = SlotColour(VIT_ON);
    sheetImage.SetRGB(wxRect(20, 3, 16, 16), off.Red(), off.Green(), off.Blue());
    sheetImage.SetRGB(wxRect(2, 3, 16, 16), on.Red(), on.Green(), on.Blue());
    const wxBitmap sheet(sheetImage);
    // The slot number is the index into the records. Those left at their default stand for looks
    // without an image.
    std::vector<WallpaperImageInfo<wxBitmap>> records(VIT_COUNT);
    // The record gives the rectangle on the sheet and a pointer to the bitmap. The sheet is
    // declared before the skin and the button, so it outlives both.
    records[VIT_OFF] = WallpaperImageInfo<wxBitmap>{20, 3, 16, 16, &sheet};
    records[VIT_ON] = WallpaperImageInfo<wxBitmap>{2, 3, 16, 16, &sheet};
    VaskwxBitmapCache skin;
    skin.SetWallpaperInfo(records);

    VaskButton b(&skin, 0, 0, frame, wxID_ANY, nullptr, 0);
    EXPECT_EQ(b.GetWidth(), 16);
    for (bool isOn : {false, true})
    {
        SCOPED_TRACE(isOn ? "on" : "off");
        b.SetOn(isOn);
        const wxBitmap drawn = DrawnBitmap(b, 20, 20, *wxBLACK);
        // The corners show an offset or a size that is wrong by one pixel: column 16 of the off
        // image would already be grey sheet.
        for (const wxPoint &p : {wxPoint(0, 0), wxPoint(15, 0), wxPoint(0, 15), wxPoint(15, 15)})
        {
            EXPECT_EQ(PixelAt(drawn, p.x, p.y), isOn ? on : off) << p.x << "," << p.y;
        }
        // Nothing beyond the image is touched: the window is not cleared first.
        EXPECT_EQ(PixelAt(drawn, 16, 16), *wxBLACK);
        // A copy that ran past the image would show here. For the on image at (2, 3), point (19,
        // 2) would come from (21, 5) on the sheet, which lies inside the off image.
        EXPECT_EQ(PixelAt(drawn, 19, 2), *wxBLACK);
    }
}

TEST_F(VaskButtonTest, TheMouseModelDrivesTheLook)
{
    // The disabled slots 6 and 7 are left out, since this button stays enabled. The over and down
    // slots are there, so each step of the mouse must change the colour.
    auto skin = SolidSkin({2, 3, 4, 5, 8, 9});
    RecordingGroup group;
    RecordingButton b(skin.get(), 0, 0, frame, 3, &group, 0);
    EXPECT_EQ(Drawn(b), SlotColour(VIT_OFF));
    SendMouse(&b, wxEVT_ENTER_WINDOW, 2, 2);
    EXPECT_EQ(Drawn(b), SlotColour(VIT_OFF_MOUSE_OVER));
    SendMouse(&b, wxEVT_LEFT_DOWN, 2, 2);
    EXPECT_TRUE(b.GetButtonDown());
    EXPECT_EQ(Drawn(b), SlotColour(VIT_OFF_DOWN));
    // Switching while the mouse button is held keeps the button pressed: the look goes from
    // off-down to on-down, and the release then leads to on-over because the pointer is still
    // inside.
    b.SetOn(true);
    EXPECT_EQ(Drawn(b), SlotColour(VIT_ON_DOWN));
    SendMouse(&b, wxEVT_LEFT_UP, 2, 2);
    EXPECT_FALSE(b.GetButtonDown());
    EXPECT_EQ(Drawn(b), SlotColour(VIT_ON_MOUSE_OVER));
    SendMouse(&b, wxEVT_LEAVE_WINDOW, 30, 2);
    EXPECT_EQ(Drawn(b), SlotColour(VIT_ON));
    EXPECT_TRUE(group.calls.empty()); // the base button tells no group
}

TEST_F(VaskButtonTest, SetOnRepaintsOnlyOnAChange)
{
    auto skin = SolidSkin({2, 3});
    RecordingGroup group;
    RecordingButton b(skin.get(), 0, 0, frame, 4, &group, 0);
    // A new button may still be waiting for its first paint. With the flag cleared, the dirty
    // state seen below comes from SetOn.
    b.ClearDirty();
    const int refreshes = b.refreshes;
    b.SetOn(true);
    EXPECT_TRUE(b.IsDirty());
    b.SetOn(true);
    // Two calls with true add one repaint between them, since the second finds the state already
    // set. The later call with false is a change again and adds the second.
    EXPECT_EQ(b.refreshes, refreshes + 1);
    EXPECT_TRUE(b.GetOn());
    b.SetOn(false);
    EXPECT_EQ(b.refreshes, refreshes + 2);
    EXPECT_TRUE(group.calls.empty());
}

TEST_F(VaskButtonTest, TheSkinOrTheGivenSizeSizesTheButton)
{
    auto skin = SolidSkin({2, 3}, 16, 16);
    auto wide = SolidSkin({2, 3}, 30, 10);

    VaskButton fromSkin(skin.get(), 1, 2, frame, wxID_ANY, nullptr, 0);
    EXPECT_EQ(fromSkin.GetWidth(), 16);
    EXPECT_EQ(fromSkin.GetHeight(), 16);
    EXPECT_EQ(fromSkin.wxWindow::GetSize(), wxSize(16, 16));

    VaskButton sized(skin.get(), 1, 2, 50, 20, frame, wxID_ANY, nullptr, 0);
    EXPECT_EQ(sized.GetWidth(), 50);
    EXPECT_EQ(sized.GetHeight(), 20);
    EXPECT_EQ(sized.wxWindow::GetSize(), wxSize(50, 20));

    // Create gets the same 50 by 20 as the sized constructor above but ends at the 16 by 16 of the
    // skin; the constructor keeps the size it was given.
    VaskButton created;
    ASSERT_TRUE(created.Create(skin.get(), 1, 2, 50, 20, frame, wxID_ANY, nullptr, 0));
    EXPECT_EQ(created.GetWidth(), 16);
    EXPECT_EQ(created.GetHeight(), 16);
    EXPECT_EQ(created.wxWindow::GetSize(), wxSize(16, 16));
    EXPECT_EQ(created.GetImageCache(), skin.get());

    RecordingButton switched(skin.get(), 1, 2, frame, wxID_ANY, nullptr, 0);
    switched.ClearDirty();
    const int refreshes = switched.refreshes;
    // A new skin asks for one repaint and leaves the size alone: the button stays 16 by 16 though
    // the images are now 30 by 10.
    switched.SetImageCache(wide.get());
    EXPECT_EQ(switched.GetImageCache(), wide.get());
    EXPECT_TRUE(switched.IsDirty());
    EXPECT_EQ(switched.refreshes, refreshes + 1);
    EXPECT_EQ(switched.GetWidth(), 16);
    EXPECT_EQ(switched.wxWindow::GetSize(), wxSize(16, 16));
}

TEST_F(VaskButtonTest, CreateRegistersWithTheGroup)
{
    auto skin = SolidSkin({2, 3});
    RecordingGroup group;
    VaskButton b;
    b.Create(skin.get(), 0, 0, frame, 12, &group, 0);
    EXPECT_EQ(b.GetGroup(), &group);
    EXPECT_FALSE(group.IsEmpty());
}

TEST_F(VaskButtonTest, ARealPaintShowsTheLook)
{
    auto skin = SolidSkin({2, 3}, 16, 16);
    RecordingButton b(skin.get(), 20, 30, frame, wxID_ANY, nullptr, 0);
    b.SetOn(true);
    // Update has the pending paint done now instead of at the next idle time; the dirty flag going
    // down then tells that the button has painted.
    b.Update();
    Pump();
    ASSERT_TRUE(PumpUntil([&] { return !b.IsDirty(); }));
    wxBitmap shot(16, 16, 24);
    // What was painted may reach the screen a little later, so the window is copied again until
    // the colour is there or a second has passed. The result is not used here: the pixel checks
    // below decide.
    PumpUntil(
        [&] {
            {
                wxClientDC window(&b);
                // Both device contexts must be gone before the bitmap is read, because a bitmap
                // still selected into a memory DC is not free for other use. The inner block ends
                // their lives in time.
                wxMemoryDC copy(shot);
                copy.Blit(0, 0, 16, 16, &window, 0, 0);
            }
            return PixelAt(shot, 8, 8) == SlotColour(VIT_ON);
        },
        1000);
    EXPECT_EQ(PixelAt(shot, 0, 0), SlotColour(VIT_ON));
    EXPECT_EQ(PixelAt(shot, 15, 15), SlotColour(VIT_ON));
}

TEST_F(VaskButtonTest, AQueuedHintEventReachesOnUpdate)
{
    auto skin = SolidSkin({2, 3});
    RecordingButton b(skin.get(), 0, 0, frame, 21, nullptr, 0);
    // The event queue takes ownership of the event and handles it later from the event loop, so
    // the event and its hint are made on the heap and the test pumps until the button has been
    // told.
    wxQueueEvent(&b, new VaskHintEvent(vaskEVT_CONTROL_HINT, 21, &b, new VaskMomentHint(true)));
    ASSERT_TRUE(PumpUntil([&] { return !b.updates.empty(); }));
    EXPECT_EQ(b.updates[0].id, 21u);
    EXPECT_EQ(b.updates[0].sender, &b);
    EXPECT_EQ(*b.updates[0].hintType, typeid(VaskMomentHint));
}

// Puts a look the table never computes in place.
class OddButton : public VaskButton
{
public:
    using VaskButton::VaskButton;
    // Sets the look directly, past the four states that normally decide it, and leaves the button
    // marked as up to date.
    void ForceLook(VASKIMAGETYPE type)
    {
        m_imageType = type;
        ClearDirty();
    }
};

class VaskButtonDeathTest : public VaskButtonTest
{
protected:
    // In this style the child process starts the program anew and runs up to the statement that
    // must die, instead of going on from a fork of a process with a live GUI connection.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Never pumped while these exist: a paint would stop the test program itself.
TEST_F(VaskButtonDeathTest, DrawingWithoutTheImagesNeededStops)
{
    const char *const stop = "src/VaskButton: .*VaskButton::GetImageInfo.*: assertion failed: 0";
    // There is no skin to take a size from, so the size is given.
    VaskButton bare(nullptr, 0, 0, 16, 16, frame, wxID_ANY, nullptr, 0);
    EXPECT_DEATH(DrawnBitmap(bare, 16, 16), stop);

    // Over and down images without the plain ones: the fallback goes from down to over to plain
    // and never the other way, so a button that is merely off finds nothing to draw.
    auto overOnly = SolidSkin({4, 5, 8, 9});
    VaskButton off(overOnly.get(), 0, 0, frame, wxID_ANY, nullptr, 0);
    EXPECT_DEATH(DrawnBitmap(off, 16, 16), stop);
    VaskButton pressedOn(overOnly.get(), 0, 0, frame, wxID_ANY, nullptr, 0);
    pressedOn.SetOn(true);
    pressedOn.SetMouseDownLeft(true);
    pressedOn.SetEnabled(false); // disabled on: 6, then 3, neither there
    EXPECT_DEATH(DrawnBitmap(pressedOn, 16, 16), stop);

    // Here every slot from 0 to 9 has an image, so it is the look itself that stops the program
    // and not a missing image.
    auto full = SolidSkin({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    for (VASKIMAGETYPE odd : {VIT_IMAGE, VIT_UNUSED, static_cast<VASKIMAGETYPE>(10)})
    {
        SCOPED_TRACE(static_cast<int>(odd));
        OddButton b(full.get(), 0, 0, frame, wxID_ANY, nullptr, 0);
        b.ForceLook(odd);
        WallpaperImageInfo<wxBitmap> info;
        EXPECT_DEATH(b.GetImageInfo(info), stop);
    }
}

} // namespace
