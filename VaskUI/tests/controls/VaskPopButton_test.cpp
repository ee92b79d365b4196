// Pop-up and pop-side buttons owning a real menu with entries, in a shown
// frame: opened with a synthesised press through the button's handler,
// placed where the menu's and the header's screen positions say (exact under
// Xvfb without a window manager), closed with Reset and with a press outside
// the menu; lifetimes of the menu and the header; buttons without a menu.
#include "ControlTestSupport.h"

#include <wx/frame.h>

#include "VaskMenu.h"
#include "VaskMenuItem.h"
#include "VaskPopSide.h"
#include "VaskPopUp.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

const wxColour kBack(30, 30, 120);

VaskMenu *NewMenu(wxWindow *parent, VaskControlGroup *group, int rows = 2)
{
    // Entry ids are unique within a group.
    static int next = 100;
    std::vector<MENUITEM> items;
    for (int i = 0; i < rows; ++i)
        items.push_back(MENUITEM{next++, "%Entry number " + std::to_string(i)});
    return new VaskMenu(items, nullptr, kBack, *wxRED, *wxGREEN, *wxWHITE,
                        wxFont(wxFontInfo(10).FaceName("DejaVu Sans")), wxFont(wxFontInfo(10).FaceName("DejaVu Sans")),
                        0, 0, group, parent, 400, 0);
}

// Whether the window is destroyed, seen through its destroy event.
struct Gone
{
    explicit Gone(wxWindow *window)
    {
        window->Bind(wxEVT_DESTROY, [this, window](wxWindowDestroyEvent &e) {
            if (e.GetEventObject() == window)
                gone = true;
            e.Skip();
        });
    }
    bool gone = false;
};

class VaskPopButtonTest : public ::testing::Test
{
protected:
    wxPoint Screen(int x, int y) const { return frame->ClientToScreen(wxPoint(x, y)); }
    void Press(wxWindow *button)
    {
        SendMouse(button, wxEVT_LEFT_DOWN, 3, 3);
        SendMouse(button, wxEVT_LEFT_UP, 3, 3); // reaches the button here; it closes nothing
    }

    ShownFrame frame{wxSize(480, 320)};
    std::unique_ptr<VaskwxBitmapCache> skin = SolidSkin({2, 3}, 50, 20);
    RecordingRadioSet group;
};

TEST_F(VaskPopButtonTest, AlignedBelowTheMenusRightEdgeIsTheButtons)
{
    VaskMenu *menu = NewMenu(frame, &group);
    VaskPopUpButton button(skin.get(), menu, 0, 0, 200, 100, frame, 20, &group, 0);
    EXPECT_EQ(button.GetMenu(), menu);
    EXPECT_EQ(menu->GetPopUpButton(), &button);
    const wxSize m = menu->GetSize();
    EXPECT_FALSE(menu->IsShown());
    Press(&button);
    EXPECT_TRUE(button.GetOn());
    EXPECT_TRUE(menu->IsShown());
    EXPECT_TRUE(menu->HasCapture());
    EXPECT_EQ(menu->GetScreenPosition(), Screen(200 + 50 - m.GetWidth(), 100 + 20));
    EXPECT_EQ(button.GetHeaderFrame(), nullptr);
    EXPECT_TRUE(group.calls.empty()); // the pop-up button reports nothing

    // A second press while open does nothing.
    menu->Move(Screen(0, 0));
    Press(&button);
    EXPECT_EQ(menu->GetScreenPosition(), Screen(0, 0));

    button.Reset();
    EXPECT_FALSE(button.GetOn());
    EXPECT_FALSE(button.GetButtonDown());
    EXPECT_FALSE(menu->IsShown());
    EXPECT_FALSE(menu->HasCapture());
    Press(&button); // opens again, placed anew
    EXPECT_TRUE(menu->IsShown());
    EXPECT_EQ(menu->GetScreenPosition(), Screen(200 + 50 - m.GetWidth(), 120));

    // A press outside the menu closes it through the button.
    SendMouse(menu, wxEVT_LEFT_DOWN, -1, 5);
    EXPECT_FALSE(button.GetOn());
    EXPECT_FALSE(menu->IsShown());
    EXPECT_FALSE(menu->HasCapture());

    // With the menu holding the mouse the release goes to the menu, never to
    // the button: after Reset the next press still opens.
    SendMouse(&button, wxEVT_LEFT_DOWN, 3, 3);
    ASSERT_TRUE(menu->IsShown());
    SendMouse(menu, wxEVT_LEFT_UP, 3, 3);
    button.Reset();
    EXPECT_FALSE(button.GetMouseDown());
    SendMouse(&button, wxEVT_LEFT_DOWN, 3, 3);
    EXPECT_TRUE(menu->IsShown());
    EXPECT_TRUE(button.GetOn());
    button.Reset();
}

TEST_F(VaskPopButtonTest, AlignedLeftTheMenuStartsAtTheButtonsLeftEdge)
{
    VaskMenu *menu = NewMenu(frame, &group);
    VaskPopUpButton button(skin.get(), menu, 1, 0, 200, 100, frame, 20, &group, 0);
    Press(&button);
    EXPECT_EQ(menu->GetScreenPosition(), Screen(200, 120));
    button.Reset();
}

TEST_F(VaskPopButtonTest, OpeningUpwardsWithAHeaderOnlyForUpOne)
{
    VaskMenu *menu = NewMenu(frame, &group);
    VaskPopUpButton button(skin.get(), menu, 0, 1, 200, 150, frame, 20, &group, 0);
    const int rh = menu->GetRowHeight();
    const wxSize m = menu->GetSize();
    wxFrame *header = button.GetHeaderFrame();
    ASSERT_NE(header, nullptr); // made at creation
    EXPECT_FALSE(header->IsShown());
    EXPECT_EQ(header->GetParent(), menu->GetParent());
    EXPECT_EQ(header->GetSize(), wxSize(50, rh));
    EXPECT_EQ(header->GetBackgroundColour(), kBack);
    Press(&button);
    EXPECT_EQ(menu->GetScreenPosition(), Screen(200 + 50 - m.GetWidth(), 150 - m.GetHeight() - rh));
    EXPECT_TRUE(header->IsShown());
    EXPECT_EQ(header->GetScreenPosition(), Screen(200, 150 - rh));
    button.Reset();
    EXPECT_FALSE(header->IsShown());

    VaskMenu *menu2 = NewMenu(frame, &group, 1);
    VaskPopUpButton two(skin.get(), menu2, 1, 2, 300, 150, frame, 21, &group, 0);
    Press(&two);
    EXPECT_EQ(two.GetHeaderFrame(), nullptr);
    EXPECT_EQ(menu2->GetScreenPosition(), Screen(300, 150 - menu2->GetSize().GetHeight() - menu2->GetRowHeight()));
    two.Reset();
}

TEST_F(VaskPopButtonTest, EntriesAppendedBetweenOpeningsPlaceTheLargerMenu)
{
    VaskMenu *menu = NewMenu(frame, &group);
    VaskPopUpButton button(skin.get(), menu, 1, 2, 200, 200, frame, 20, &group, 0);
    Press(&button);
    const int before = menu->GetSize().GetHeight();
    button.Reset();
    button.AppendSelectItem("Entry number 2", 12, nullptr);
    button.AppendLineBreak();
    button.AppendRadioItem("Entry number 3", 13, nullptr);
    EXPECT_EQ(menu->GetEntry(4)->GetGroup(), &group); // the menu's group
    EXPECT_EQ(button.GetCount(), 5);
    EXPECT_GT(menu->GetSize().GetHeight(), before);
    Press(&button);
    const int rh = menu->GetRowHeight();
    EXPECT_EQ(menu->GetScreenPosition(), Screen(200, 200 - menu->GetSize().GetHeight() - rh));
    button.Reset();

    // The other forwarders.
    EXPECT_EQ(button.FindItem(13), 4);
    button.SetItemText(13, "Renamed");
    button.SetSelected(13);
    EXPECT_EQ(button.GetSelected(), 13);
    button.DeleteItemID(13);
    button.DeleteItemPos(0);
    EXPECT_EQ(button.GetCount(), 3);
    button.ClearAll();
    EXPECT_EQ(button.GetCount(), 0);
}

TEST_F(VaskPopButtonTest, ThePopSideButtonOpensBesideItselfAndReportsTheOpening)
{
    VaskMenu *right = NewMenu(frame, &group);
    VaskPopSideButton toRight(skin.get(), right, 1, 0, 100, 60, frame, 30, &group, 0);
    Press(&toRight);
    EXPECT_TRUE(right->IsShown());
    EXPECT_TRUE(right->HasCapture());
    EXPECT_EQ(right->GetScreenPosition(), Screen(150, 60));
    EXPECT_EQ(group.calls.size(), 1u);
    EXPECT_EQ(group.calls[0].what, "ControlSelected");
    EXPECT_EQ(group.calls[0].id, 30u);
    EXPECT_EQ(group.calls[0].sender, static_cast<const void *>(static_cast<VaskControl *>(&toRight)));
    Press(&toRight); // open: nothing more
    EXPECT_EQ(group.calls.size(), 1u);
    toRight.Reset();
    EXPECT_FALSE(right->IsShown());
    EXPECT_FALSE(right->HasCapture());

    VaskMenu *left = NewMenu(frame, &group);
    VaskPopSideButton toLeft(skin.get(), left, 0, 0, 300, 60, frame, 31, &group, 0);
    Press(&toLeft);
    EXPECT_EQ(left->GetScreenPosition(), Screen(300 - left->GetSize().GetWidth(), 60));
    toLeft.Reset();
}

TEST_F(VaskPopButtonTest, DestroyingAnOwningButtonDestroysTheMenuAndTheHeader)
{
    VaskMenu *menu = NewMenu(frame, &group);
    Gone menuGone(menu);
    auto *button = new VaskPopUpButton(skin.get(), menu, 0, 1, 200, 150, frame, 20, &group, 0);
    Gone headerGone(button->GetHeaderFrame());
    Press(button);
    delete button;
    EXPECT_TRUE(menuGone.gone);
    EXPECT_TRUE(headerGone.gone);
    EXPECT_TRUE(group.IsEmpty()); // the entries left with the menu

    VaskMenu *sideMenu = NewMenu(frame, &group);
    Gone sideGone(sideMenu);
    delete new VaskPopSideButton(skin.get(), sideMenu, 1, 0, 100, 60, frame, 30, &group, 0);
    EXPECT_TRUE(sideGone.gone);
}

TEST_F(VaskPopButtonTest, AParentDestroyedFirstTakesMenuAndButtonInItsOwnOrder)
{
    auto *holder = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
    VaskMenu *menu = NewMenu(holder, &group);
    Gone menuGone(menu);
    auto *button = new VaskPopUpButton(skin.get(), menu, 0, 1, 200, 150, holder, 20, &group, 0);
    Gone buttonGone(button);
    Press(button);
    button->Reset();
    delete holder; // the menu goes before the button that owns it
    EXPECT_TRUE(menuGone.gone);
    EXPECT_TRUE(buttonGone.gone);
    EXPECT_TRUE(group.IsEmpty());
}

TEST_F(VaskPopButtonTest, AButtonWithoutAMenuSurvivesPressAndReset)
{
    VaskPopUpButton early;
    early.Reset(); // by its owner, before Create
    EXPECT_FALSE(early.GetOn());
    EXPECT_TRUE(early.Create(skin.get(), nullptr, 0, 1, 10, 10, frame, 40, &group, 0));
    Press(&early);
    early.Reset();
    EXPECT_EQ(early.GetHeaderFrame(), nullptr);
    EXPECT_EQ(early.GetCount(), 0);
    EXPECT_EQ(early.FindItem(1), -1);
    early.AppendSelectItem("x", 1, nullptr);
    early.SetSelected(1);
    EXPECT_EQ(early.GetSelected(), 0);

    VaskPopSideButton side(skin.get(), nullptr, 1, 0, 80, 10, frame, 41, &group, 0);
    Press(&side);
    side.Reset();
    EXPECT_FALSE(side.GetOn());
    EXPECT_TRUE(group.calls.empty());

    // Created later with a menu: placed at creation.
    VaskMenu *menu = NewMenu(frame, &group);
    VaskPopUpButton later;
    EXPECT_TRUE(later.Create(skin.get(), menu, 1, 0, 150, 40, 90, 90, frame, 42, &group, 0));
    EXPECT_EQ(later.GetWidth(), 50); // sized by the skin
    EXPECT_EQ(menu->GetScreenPosition(), Screen(150, 60));
    EXPECT_EQ(menu->GetPopUpButton(), &later);
}

} // namespace
