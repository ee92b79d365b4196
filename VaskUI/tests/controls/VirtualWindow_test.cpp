// Windowless window, control and button inside a host window on a shown
// frame: the host counts its repaints and captures, the controls are driven
// through the host-side operations and drawn into memory DCs, and the looks
// are read back as the colour of the solid skin slot drawn.
#include "ControlTestSupport.h"

#include <wx/tooltip.h>

#include "VaskWindow.h"
#include "VirtualButton.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// The host of the windowless controls: counts what they ask of it.
class CountingHost : public VaskWindow
{
public:
    CountingHost(wxWindow *parent) : VaskWindow(0, 0, 100, 60, parent, wxID_ANY, 0) {}

    // Counts the calls, not the paints that follow, and still forwards each one, so the host goes
    // on behaving like a real window while the tests read the counters.
    void Refresh(bool erase = true, const wxRect *rect = nullptr) override
    {
        ++refreshes;
        if (erase)
            ++erasing;
        VaskWindow::Refresh(erase, rect);
    }
    // Forwarding matters here: the capture tests also ask host->IsMouseCaptive(), which depends on
    // the base class having taken the capture.
    void CaptureMouse() override
    {
        ++captures;
        VaskWindow::CaptureMouse();
    }
    void ReleaseMouse() override
    {
        ++releases;
        VaskWindow::ReleaseMouse();
    }

    int refreshes = 0;
    // The part of refreshes that came with erase true, so equal counters mean that each repaint
    // asked for erasing.
    int erasing = 0;
    int captures = 0;
    int releases = 0;
};

// A windowless button whose computed state can be read, which tells when it
// is destroyed, and which can point at a group without registering there.
class InspectButton : public VirtualButton
{
public:
    // Incremented rather than set, so a second destruction would show as 2 instead of passing
    // unnoticed. Buttons that leave the pointer null are simply not tracked.
    ~InspectButton() override
    {
        if (destroyed)
            ++*destroyed;
    }
    // The state as last computed, not computed on demand. A test has to end with a call that
    // recomputes it, as the look test does with SetEnabled.
    VASKIMAGETYPE State() const { return m_state; }
    // Sets only the button's side of the link. The group's own entries stay as they are, so the
    // caller must have made an entry if the group is to know the button.
    void PointAt(VaskControlGroup *group) { m_pControlGroup = group; }

    int *destroyed = nullptr;
};

// Opens the group's table of windowless controls to the tests, which can then check the ids it is
// keyed by.
class InspectGroup : public RecordingRadioSet
{
public:
    using RecordingRadioSet::RecordingRadioSet;

    std::vector<unsigned int> VirtualKeys() const
    {
        std::vector<unsigned int> keys;
        for (const auto &entry : m_virtualControls)
            keys.push_back(entry.first);
        return keys;
    }
};

// A skin that tells when it is destroyed.
class TrackedSkin : public VaskwxBitmapCache
{
public:
    // Fills one slot with a 12 x 8 bitmap that the cache owns. A button created with this skin
    // takes its size from that image.
    explicit TrackedSkin(bool *gone) : gone_(gone)
    {
        wxImage image(12, 8);
        AssignImageOwn(VIT_OFF, new wxBitmap(image));
    }
    ~TrackedSkin() override { *gone_ = true; }

private:
    // Written in the destructor, so the flag has to outlive the skin; the test declares its flags
    // before the skins for that reason.
    bool *gone_;
};

const wxColour kFill(1, 2, 3); // no slot's colour

class VirtualWindowTest : public ::testing::Test
{
protected:
    // The initialiser uses frame as the parent, so frame must stay declared before host: members
    // are built in declaration order.
    VirtualWindowTest() : host(new CountingHost(frame)) {}

    // What the control's OnDraw puts into a 16 x 16 bitmap filled with kFill.
    static wxBitmap Draw(VirtualWindow &control, const wxColour &background = *wxWHITE)
    {
        wxBitmap bitmap(16, 16, 24);
        {
            // The inner scope ends the DC before the bitmap is returned, which releases the bitmap
            // from the DC so that its pixels can be read.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(kFill));
            dc.Clear();
            // The brush changes after Clear, so the pixels hold kFill while the DC's background is
            // another colour. A control that paints the background shows that colour, and one that
            // draws nothing leaves kFill.
            dc.SetBackground(wxBrush(background));
            control.OnDraw(&dc);
        }
        return bitmap;
    }

    ShownFrame frame;
    CountingHost *host; // destroyed with the frame
};

TEST_F(VirtualWindowTest, AnUncreatedControlCoversNothing)
{
    VirtualButton b;
    EXPECT_EQ(b.GetId(), 0u);
    EXPECT_EQ(b.GetPosX(), 0);
    EXPECT_EQ(b.GetPosY(), 0);
    EXPECT_EQ(b.GetWidth(), 0);
    EXPECT_EQ(b.GetHeight(), 0);
    EXPECT_FALSE(b.IsVisible());
    EXPECT_EQ(b.GetHost(), nullptr);
    EXPECT_EQ(b.GetGroup(), nullptr);
    EXPECT_EQ(b.GetImage(), nullptr);
    // Without a host and a skin nothing is asked for and nothing drawn.
    b.SetOn(true);
    b.SetMouseOver(true);
    // The DC's background is white here, so kFill also shows that a button without a look does not
    // even clear. A plain VirtualControl does paint the background.
    EXPECT_EQ(PixelAt(Draw(b), 8, 8), kFill);
}

TEST_F(VirtualWindowTest, CreationSizesFromTheArgumentsOrTheSkin)
{
    auto skin = SolidSkin({2, 3}, 24, 12);
    struct Case
    {
        const char *what;
        bool sized, withSkin;
        int w, h;
    };
    // The size arguments count only without a skin: 40 x 30 gives way to the skin's 24 x 12. With
    // neither a skin nor a size, the control falls back to 10 x 10.
    const Case cases[] = {
        {"short form, no skin", false, false, 10, 10},
        {"sized form, no skin", true, false, 40, 30},
        {"short form, skin", false, true, 24, 12},
        {"sized form, skin", true, true, 24, 12},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        VirtualButton b;
        // The skin is lent to each button in turn (the false passed to Create), so one cache
        // serves both skin cases and must survive each button's destruction.
        VaskwxBitmapCache *cache = c.withSkin ? skin.get() : nullptr;
        const bool made = c.sized ? b.Create(cache, false, 5, 7, 40, 30, nullptr, host, 3, nullptr)
                                  : b.Create(cache, false, 5, 7, nullptr, host, 3, nullptr);
        EXPECT_TRUE(made);
        EXPECT_EQ(b.GetWidth(), c.w);
        EXPECT_EQ(b.GetHeight(), c.h);
        EXPECT_EQ(b.GetPosX(), 5);
        EXPECT_EQ(b.GetPosY(), 7);
        EXPECT_EQ(b.GetId(), 3u);
        EXPECT_EQ(b.GetHost(), host);
        EXPECT_EQ(b.GetGroup(), nullptr); // a null group: registered nowhere
    }
    EXPECT_EQ(host->refreshes, 0); // creating repaints nothing
}

TEST_F(VirtualWindowTest, RepaintsAskTheHostForAnErasingRefresh)
{
    VirtualControl c;
    c.Create(0, 0, nullptr, host, 1, nullptr);
    // The argument asks for no erasing, yet the host must still see erase true, which is why
    // erasing is expected to rise along with refreshes.
    c.Refresh(false);
    EXPECT_EQ(host->refreshes, 1);
    EXPECT_EQ(host->erasing, 1);
    // Geometry, colours and the shown flag are only recorded.
    c.SetWindowPos(3, 4, 20, 10);
    c.SetBgColour(*wxRED);
    c.Show();
    c.Hide();
    // Still the one refresh from above: a caller that moves, recolours, shows or hides a control
    // has to ask for the repaint itself.
    EXPECT_EQ(host->refreshes, 1);
}

// One row per look: the flags the host gives, the state computed, and the
// slot drawn with each skin (-1: nothing drawn).
struct LookRow
{
    bool enabled, on, over, down;
    int state;
    // Indexes into the skin's m_images, one column per skin of the test below.
    int full, offAndOn, single, noDisabled;
};

// Disabled outranks pressed, and pressed outranks hovered; on or off then picks between the two
// slots of that look. All four flags set gives 8, and the same row disabled gives 6. A missing
// slot falls back to plain on or off: a disabled, hovered, off button without slot 7 draws 2, not
// the hover slot 5.
const LookRow kLookTable[] = {
    // enabled on    over   down   state  full off/on single no-disabled
    {true, false, false, false, 2, 2, 2, -1, 2},  {true, false, true, false, 5, 5, 2, -1, 5},
    {true, false, false, true, 9, 9, 2, -1, 9},   {true, false, true, true, 9, 9, 2, -1, 9},
    {true, true, false, false, 3, 3, 3, -1, 3},   {true, true, true, false, 4, 4, 3, -1, 4},
    {true, true, false, true, 8, 8, 3, -1, 8},    {true, true, true, true, 8, 8, 3, -1, 8},
    {false, false, false, false, 7, 7, 2, -1, 2}, {false, false, true, false, 7, 7, 2, -1, 2},
    {false, false, false, true, 7, 7, 2, -1, 2},  {false, false, true, true, 7, 7, 2, -1, 2},
    {false, true, false, false, 6, 6, 3, -1, 3},  {false, true, true, false, 6, 6, 3, -1, 3},
    {false, true, false, true, 6, 6, 3, -1, 3},   {false, true, true, true, 6, 6, 3, -1, 3},
};

TEST_F(VirtualWindowTest, EveryLookDrawsItsSlotOrItsFallback)
{
    struct Skin
    {
        const char *name;
        std::unique_ptr<VaskwxBitmapCache> cache;
        // Pointer to the LookRow column that holds this skin's expected slots; row.*skin.drawn
        // reads it, so one loop body checks all the skins.
        int LookRow::*drawn;
    };
    Skin skins[] = {
        {"full set", SolidSkin({2, 3, 4, 5, 6, 7, 8, 9}), &LookRow::full},
        {"off and on only", SolidSkin({2, 3}), &LookRow::offAndOn},
        {"single image only", SolidSkin({0}), &LookRow::single},
        {"no disabled images", SolidSkin({0, 2, 3, 4, 5, 8, 9}), &LookRow::noDisabled},
    };
    for (const Skin &skin : skins)
        for (const LookRow &row : kLookTable)
        {
            SCOPED_TRACE(std::string(skin.name) + (row.enabled ? " enabled" : " disabled") + (row.on ? " on" : " off") +
                         (row.over ? " over" : "") + (row.down ? " down" : ""));
            InspectButton b;
            b.Create(skin.cache.get(), false, 0, 0, nullptr, host, 1, nullptr);
            b.SetOn(row.on);
            b.SetMouseOver(row.over);
            b.SetMouseDownLeft(row.down);
            // Comes last because SetEnabled recomputes the state even when the flag does not
            // change, so State() below reflects all four flags.
            b.SetEnabled(row.enabled);
            EXPECT_EQ(b.State(), row.state);
            EXPECT_EQ(b.GetButtonDown(), row.down);
            const int slot = row.*skin.drawn;
            const wxBitmap *image = b.GetImage();
            if (slot < 0)
            {
                EXPECT_EQ(image, nullptr);
                // For the skin with slot 0 alone, a filled slot 0 does not stand in for a missing
                // look: nothing is found and the fill stays.
                EXPECT_EQ(PixelAt(Draw(b), 8, 8), kFill);
                continue;
            }
            // Compares pointers: the button hands out the skin's own bitmap and not a copy, so the
            // result is valid only as long as the skin.
            EXPECT_EQ(image, skin.cache->m_images[slot].pVal);
            const wxBitmap drawn = Draw(b);
            // Opposite corners, to show that the look covers the whole 16 x 16 bitmap and not just
            // its middle.
            EXPECT_EQ(PixelAt(drawn, 0, 0), SlotColour(slot));
            EXPECT_EQ(PixelAt(drawn, 15, 15), SlotColour(slot));
        }
}

TEST_F(VirtualWindowTest, TheLookupNeverAsksForTheSingleImage)
{
    auto skin = SolidSkin({0, 3});
    VirtualButton b;
    // A non-null start value that is never dereferenced. Finding null afterwards proves that a
    // failed lookup writes the output and does not leave it alone.
    const wxBitmap *image = reinterpret_cast<const wxBitmap *>(&b); // overwritten
    EXPECT_FALSE(b.GetImage(VIT_IMAGE, *skin, image));
    EXPECT_EQ(image, nullptr);
    // Slot 0 is filled but slot 2 is not, so the off-down look has nothing to fall back to. The
    // on-down look below finds slot 3.
    EXPECT_FALSE(b.GetImage(VIT_OFF_DOWN, *skin, image));
    EXPECT_EQ(image, nullptr);
    EXPECT_TRUE(b.GetImage(VIT_ON_DOWN, *skin, image));
    EXPECT_EQ(image, skin->m_images[VIT_ON].pVal);
}

TEST_F(VirtualWindowTest, AControlDrawsTheContextBackgroundAndItsLookOnce)
{
    VirtualControl c;
    c.Create(0, 0, nullptr, host, 1, nullptr);
    EXPECT_TRUE(c.IsDirty());
    // Green is the DC's background, so the control takes the colour from the context it is given.
    // Drawing also clears the dirty flag that a new control starts with.
    EXPECT_EQ(PixelAt(Draw(c, *wxGREEN), 8, 8), *wxGREEN);
    EXPECT_FALSE(c.IsDirty());
}

TEST_F(VirtualWindowTest, ChangesRepaintOnceAndMarkDirtyOnce)
{
    auto skin = SolidSkin({2, 3});
    VirtualButton b;
    b.Create(skin.get(), false, 0, 0, nullptr, host, 1, nullptr);
    // Clears the dirty flag left by creation; otherwise the first check below would hold even if
    // SetMouseOver did nothing.
    b.RecalcState();

    b.SetMouseOver(true);
    EXPECT_TRUE(b.IsDirty());
    b.RecalcState();
    // Setting the value it already has must neither mark the button dirty nor reach the host, so
    // the count stays at 1.
    b.SetMouseOver(true);
    EXPECT_FALSE(b.IsDirty());
    EXPECT_EQ(host->refreshes, 1);

    b.SetOn(true);
    EXPECT_TRUE(b.IsDirty());
    b.RecalcState();
    b.SetOn(true);
    EXPECT_FALSE(b.IsDirty());
    EXPECT_EQ(host->refreshes, 2);

    // Enabling what is enabled repaints nothing but still recomputes.
    b.SetDirty();
    b.SetEnabled(true);
    EXPECT_FALSE(b.IsDirty());
    EXPECT_EQ(host->refreshes, 2);
    b.SetEnabled(false);
    EXPECT_EQ(host->refreshes, 3);
}

TEST_F(VirtualWindowTest, APressMovesTheButtonDownFlagAndRepaints)
{
    auto skin = SolidSkin({2, 3, 9});
    VirtualButton b;
    b.Create(skin.get(), false, 0, 0, nullptr, host, 1, nullptr);
    b.SetMouseDownLeft(true);
    EXPECT_TRUE(b.GetButtonDown());
    EXPECT_TRUE(b.GetMouseDown());
    EXPECT_EQ(PixelAt(Draw(b), 8, 8), SlotColour(VIT_OFF_DOWN));
    b.SetMouseDownRight(true); // still held: the button flag does not move
    EXPECT_TRUE(b.GetButtonDown());
    b.SetMouseDownLeft(false);
    EXPECT_TRUE(b.GetButtonDown());
    // The button flag follows either mouse button. Left down, right down, left up still leaves the
    // right one holding, and only this last release lets the button up.
    b.SetMouseDownRight(false);
    EXPECT_FALSE(b.GetButtonDown());
    EXPECT_EQ(PixelAt(Draw(b), 8, 8), SlotColour(VIT_OFF));
    // A lower bound, one repaint for each of the four setter calls; a call that repaints more than
    // once is accepted.
    EXPECT_GE(host->refreshes, 4);
}

// Builds an event to be passed straight to a handler. It never goes through the toolkit's event
// queue, so the handler sees exactly these coordinates and modifiers.
wxMouseEvent MouseAt(wxEventType type, int x, int y, bool alt = false, bool shift = false)
{
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.m_altDown = alt;
    event.m_shiftDown = shift;
    return event;
}

TEST_F(VirtualWindowTest, TheGuiMouseHandlersFeedTheModel)
{
    VirtualControl c;
    c.Create(0, 0, nullptr, host, 1, nullptr);
    wxMouseEvent enter = MouseAt(wxEVT_ENTER_WINDOW, 2, 3);
    c.OnEntering(enter);
    EXPECT_TRUE(c.GetMouseOver());
    wxMouseEvent down = MouseAt(wxEVT_LEFT_DOWN, 4, 5, true, false);
    c.OnLeftDown(down);
    EXPECT_TRUE(c.GetMouseDownLeft());
    EXPECT_TRUE(c.GetMetaA());
    EXPECT_FALSE(c.GetMetaB());
    int x = 0, y = 0;
    c.GetLastDownPos(x, y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 5);
    // This press carries shift without alt, the reverse of the one before, and GetMetaKey must
    // still report a modifier.
    wxMouseEvent right = MouseAt(wxEVT_RIGHT_DOWN, 6, 7, false, true);
    c.OnRightDown(right);
    EXPECT_TRUE(c.GetMouseDownRight());
    EXPECT_TRUE(c.GetMetaKey());
    // Leaving without the capture drops both buttons.
    wxMouseEvent leave = MouseAt(wxEVT_LEAVE_WINDOW, 90, 1);
    c.OnLeaving(leave);
    EXPECT_FALSE(c.GetMouseOver());
    EXPECT_FALSE(c.GetMouseDown());
    // Leaving also records the pointer's position, so the last position is that of the leave event
    // and not that of the last press.
    c.GetLastMousePos(x, y);
    EXPECT_EQ(x, 90);
    EXPECT_EQ(y, 1);

    // A disabled control ignores them all.
    c.SetEnabled(false);
    c.OnEntering(enter);
    c.OnLeftDown(down);
    EXPECT_FALSE(c.GetMouseOver());
    EXPECT_FALSE(c.GetMouseDown());
}

TEST_F(VirtualWindowTest, OnlyTheControlHoldingTheHostsCaptureReleasesIt)
{
    VirtualControl a, b;
    a.Create(0, 0, nullptr, host, 1, nullptr);
    b.Create(20, 0, nullptr, host, 2, nullptr);
    a.CaptureMouse();
    EXPECT_TRUE(a.IsMouseCaptive());
    EXPECT_TRUE(host->IsMouseCaptive());
    b.CaptureMouse(); // the host holds it already
    EXPECT_FALSE(b.IsMouseCaptive());
    a.CaptureMouse();
    // Three CaptureMouse calls, one capture on the host: b was refused, and a's repeat was
    // absorbed because a already holds it.
    EXPECT_EQ(host->captures, 1);

    // A control that does not hold the capture must not take it away from the one that does, so
    // the host sees no release.
    b.ReleaseMouse();
    EXPECT_TRUE(host->IsMouseCaptive());
    EXPECT_EQ(host->releases, 0);

    // Leaving while holding the capture keeps the button held.
    a.SetMouseOver(true);
    a.SetMouseDownLeft(true);
    wxMouseEvent leave = MouseAt(wxEVT_LEAVE_WINDOW, 90, 1);
    a.OnLeaving(leave);
    EXPECT_FALSE(a.GetMouseOver());
    EXPECT_TRUE(a.GetMouseDownLeft());

    a.ReleaseMouse();
    EXPECT_FALSE(a.IsMouseCaptive());
    EXPECT_FALSE(host->IsMouseCaptive());
    EXPECT_EQ(host->releases, 1);
    // The repeat must stop in the control, since wxWidgets treats releasing a capture that is not
    // held as an error.
    a.ReleaseMouse();
    EXPECT_EQ(host->releases, 1);

    // Without a host there is nothing to capture.
    VirtualControl lone;
    lone.CaptureMouse();
    EXPECT_FALSE(lone.IsMouseCaptive());
}

// The placeholder keeps a host without a tip apart from one whose tip is empty.
std::string HostTip(wxWindow *host)
{
    wxToolTip *tip = host->GetToolTip();
    return tip ? std::string(tip->GetTip().utf8_str()) : std::string("<none>");
}

TEST_F(VirtualWindowTest, ControlsSharingAHostEachSetTheHostsTip)
{
    VirtualButton first, second;
    first.Create(nullptr, false, 0, 0, nullptr, host, 1, nullptr);
    second.Create(nullptr, false, 20, 0, nullptr, host, 2, nullptr);
    first.SetToolTip("first one");
    second.SetToolTip("second one");
    // The tip belongs to the host window, so there is one for all its controls and the latest call
    // wins.
    EXPECT_EQ(HostTip(host), "second one");
    first.SetToolTip("first two");
    EXPECT_EQ(HostTip(host), "first two");
    second.SetToolTip("second two");
    EXPECT_EQ(HostTip(host), "second two");
    // The host's own replacement frees the tip the controls last set.
    host->wxWindow::SetToolTip(wxString("host's own"));
    first.SetToolTip(u8"first, \u00e9");
    EXPECT_EQ(HostTip(host), u8"first, \u00e9");
    // A control without a host only keeps its text.
    VirtualButton lone;
    lone.SetToolTip("lone");
    EXPECT_EQ(HostTip(host), u8"first, \u00e9");
}

TEST_F(VirtualWindowTest, RegistrationUsesTheUnsignedId)
{
    InspectGroup group;
    VirtualControl minusOne, seven;
    minusOne.Create(0, 0, nullptr, host, static_cast<unsigned int>(-1), &group);
    seven.Create(0, 0, 5, 5, nullptr, host, 7, &group);
    EXPECT_EQ(minusOne.GetId(), 0xFFFFFFFFu);
    // The order is part of the check: compared as unsigned, 7 comes before 0xFFFFFFFF, while a
    // signed key would put -1 first. Both forms of Create, with and without a size, have
    // registered here.
    EXPECT_EQ(group.VirtualKeys(), (std::vector<unsigned int>{7u, 0xFFFFFFFFu}));
    EXPECT_EQ(minusOne.GetGroup(), &group);
    VirtualControl none;
    none.Create(0, 0, nullptr, host, 9, nullptr);
    EXPECT_EQ(group.VirtualKeys().size(), 2u);
}

TEST_F(VirtualWindowTest, AnOwnedSkinIsFreedWithTheButtonABorrowedOneIsNot)
{
    bool ownedGone = false, borrowedGone = false;
    // On the heap because button a takes it over and deletes it. The borrowed skin can live on the
    // stack, since b must leave it alone.
    auto *owned = new TrackedSkin(&ownedGone);
    TrackedSkin borrowed(&borrowedGone);
    {
        VirtualButton a, b;
        a.Create(owned, true, 0, 0, nullptr, host, 1, nullptr);
        b.Create(&borrowed, false, 0, 0, nullptr, host, 2, nullptr);
        EXPECT_EQ(a.GetWidth(), 12);
        EXPECT_EQ(a.GetHeight(), 8);
    }
    EXPECT_TRUE(ownedGone);
    EXPECT_FALSE(borrowedGone);
    EXPECT_EQ(borrowed.m_images[VIT_OFF].bOwn, true); // untouched
}

// Every way an owned windowless control can go: it is deleted exactly once
// and leaves no entry a later broadcast could reach.
TEST_F(VirtualWindowTest, AnOwnedControlIsDeletedOnce)
{
    struct Case
    {
        const char *what;
        bool ownedUnderOwnId; // else owned under 50, registered by its id 5
        // Carries out one way of going. It gets both the group and the button, as some cases
        // delete the button directly and others have the group do it.
        std::function<void(InspectGroup &, InspectButton *)> destroy;
    };
    const Case cases[] = {
        {"owned under its id, deleted by its owner", true, [](InspectGroup &, InspectButton *b) { delete b; }},
        {"owned under another id, deleted by its owner", false, [](InspectGroup &, InspectButton *b) { delete b; }},
        {"owned under its id, released by the group", true,
         [](InspectGroup &g, InspectButton *) { g.DeRegister(5u, false); }},
        {"owned under another id, released by the group", false,
         [](InspectGroup &g, InspectButton *) { g.DeRegister(50u, false); }},
        {"released by pointer", false,
         [](InspectGroup &g, InspectButton *b) { g.DeRegister(static_cast<VirtualControl *>(b), false); }},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        InspectGroup group;
        int destroyed = 0;
        // On the heap and not deleted at the end of the loop: the case's destroy step is what
        // frees it.
        auto *b = new InspectButton;
        b->destroyed = &destroyed;
        if (c.ownedUnderOwnId)
        {
            // Created without a group, so the owner entry under 5 is the only one. PointAt then
            // adds the link back to the group without making a second entry.
            b->Create(nullptr, false, 0, 0, nullptr, host, 5, nullptr);
            group.RegisterOwner(5u, b);
            b->PointAt(&group);
        }
        else
        {
            // Here the group holds the same button twice, under 5 from Create and under 50 as
            // owner. Whichever way it goes, both entries have to vanish with the one deletion.
            b->Create(nullptr, false, 0, 0, nullptr, host, 5, &group);
            group.RegisterOwner(50u, b);
        }
        c.destroy(group, b);
        // 0 would mean a leak and 2 a double deletion.
        EXPECT_EQ(destroyed, 1);
        EXPECT_TRUE(group.IsEmpty());
        // Both ids are tried in every case, so an entry left behind under either one would lead to
        // the freed button.
        group.SetOnControl(5, true, nullptr);
        group.SetOnControl(50, true, nullptr);
        group.ShowAll(nullptr, true, nullptr);
    }
}

TEST_F(VirtualWindowTest, AControlOutlivesItsGroup)
{
    auto skin = SolidSkin({2, 3});
    // On the heap so that it can be deleted while both controls are still alive, the reverse of
    // the usual order.
    auto *group = new InspectGroup;
    auto *listening = new RecordingVirtualControl;
    VirtualButton byId;
    byId.Create(skin.get(), false, 0, 0, nullptr, host, 4, group);
    listening->Create(skin.get(), false, 0, 0, nullptr, host, 6, group);
    // Create has already registered this control by its id; this adds a registration by pointer.
    // Deleting the group must clear the control's link in spite of the two.
    group->Register(static_cast<VirtualControl *>(listening));
    delete group;
    EXPECT_EQ(byId.GetGroup(), nullptr);
    EXPECT_EQ(listening->GetGroup(), nullptr);
    delete listening; // neither touches the freed group (address sanitizer)
    byId.SetOn(true);
}

class VirtualWindowDeathTest : public VirtualWindowTest
{
protected:
    // In this style the death test's child process runs the test binary afresh instead of going on
    // from a fork, which suits a process where a GUI toolkit may have started threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(VirtualWindowDeathTest, LooksOutsideTheTableStop)
{
    auto skin = SolidSkin({2, 3});
    VirtualButton b;
    const wxBitmap *image = nullptr;
    // 1 and 10 lie just outside the looks 2 to 9, and -1 is below all the slots. Slot 0 is not
    // listed because asking for it returns false instead of stopping.
    for (int type : {1, 10, -1})
    {
        SCOPED_TRACE(type);
        // The pattern holds the function's full signature as the assertion prints it, so a change
        // to the name or parameter types of GetImage has to be made here too.
        EXPECT_DEATH(b.GetImage(static_cast<VASKIMAGETYPE>(type), *skin, image),
                     "src/VirtualButton: .*VirtualButton::GetImage\\(VASKIMAGETYPE, const VaskwxBitmapCache&, "
                     "const wxBitmap\\*&\\) const: assertion failed");
    }
}

TEST_F(VirtualWindowDeathTest, NullContextsAndASecondBindStop)
{
    // The groups are declared before the controls and so are destroyed after them, which keeps the
    // group that c is bound to alive until c is gone.
    InspectGroup first, second;
    VirtualButton b;
    VirtualControl c;
    // The qualified call skips any override in VirtualControl and reaches the check in the base
    // class itself.
    EXPECT_DEATH(c.VirtualWindow::OnDraw(nullptr), "src/VirtualWindow: .*VirtualWindow::OnDraw\\(wxDC\\*\\)");
    EXPECT_DEATH(b.OnDraw(nullptr), "src/VirtualButton: .*VirtualButton::OnDraw\\(wxDC\\*\\)");
    c.Bind(&first);
    EXPECT_EQ(c.GetGroup(), &first);
    // Binding is allowed only while the control has no group; moving it to another one stops the
    // program. The __null in the pattern is how GCC and Clang spell an expanded NULL, so the text
    // depends on the compiler.
    EXPECT_DEATH(c.Bind(&second), "src/VirtualControl: void VirtualControl::Bind \\(VaskControlGroup \\*\\): "
                                  "assertion failed: m_pControlGroup == __null");
}

} // namespace
