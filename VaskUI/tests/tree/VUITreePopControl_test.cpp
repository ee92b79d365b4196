// The pop-up row: the toggle's place, the owner's window place and the row's
// sizes, expanding refused without a window, SetExpanded with and without the
// toggle's look, toggle clicks, and the expanded picture.
#include <gtest/gtest.h>

#include "VUITreePopControl.h"
#include "VUITreeTestSupport.h"
#include "VaskWindow.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// A fixed alignment point of 50 makes every expected x in these tests a plain number, independent
// of the tree's own layout.
class At50 : public VUITreePopControl
{
public:
    At50() : VUITreePopControl(&ShippedAssets(), "Details") {}
    int GetAllignmentPt() override { return 50; }
};

// One collapsed row without a window stands in the tree at the start of each test. The window
// belongs to the test, which detaches it from the row before destroying it.
class PopRow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree = new VaskMainVUITreeControl;
        ASSERT_TRUE(tree->Create(300, &ShippedAssets(), 0, 0, 600, 500, frame.holder, -1, nullptr, 0));
        row = new At50;
        AddToEnd(tree, row);
        tree->RefreshTree();
        wxYield();
    }
    void TearDown() override
    {
        tree->Destroy();
        Pump();
    }
    // The owner's window, made where the row says, hidden until expanded.
    VaskWindow *Window(int w = 120, int h = 60)
    {
        auto *window = new VaskWindow;
        // The offsets are valid only once the row has been created, which SetUp has done by adding
        // it to the tree. The window is a child of the row's display window, so its position is
        // relative to the row.
        window->Create(row->GetXOffset(), row->GetYOffset(), w, h, row->GetDisplayWindow(), -1, 0);
        window->Show(false);
        row->SetVaskWindowPtr(window);
        return window;
    }
    int TreeHeight() { return tree->GetTreeRoot()->GetHeight(); }
    wxSize Shown()
    {
        wxYield();
        return row->GetSize();
    }

    TreeFrame frame;
    VaskMainVUITreeControl *tree = nullptr;
    At50 *row = nullptr;
};

void Click(wxWindow *w)
{
    SendMouse(w, wxEVT_LEFT_DOWN, 3, 3);
    SendMouse(w, wxEVT_LEFT_UP, 3, 3);
}

TEST_F(PopRow, CollapsedAndExpandedSizesAndTheWindowsPlace)
{
    VaskTreePopToggleButton *toggle = row->GetToggle();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(wxPoint(toggle->GetPosX(), toggle->GetPosY()), wxPoint(45, 11));
    EXPECT_FALSE(toggle->GetOn());
    // The window's place follows from the toggle's: 45 + 11 = 56 across, and the middle line at 16
    // down.
    EXPECT_EQ(row->GetXOffset(), 56);
    EXPECT_EQ(row->GetYOffset(), 16);
    EXPECT_EQ(row->GetDisplayWindow(), static_cast<wxWindow *>(row));
    EXPECT_EQ(Shown(), wxSize(56, 32));
    VaskWindow *window = Window();
    // Handing the window over changes nothing yet.
    EXPECT_EQ(row->GetMaxWidth(), 56);
    EXPECT_EQ(row->GetMaxHeight(), 32);
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(ShownPosition(window), wxPoint(56, 16));

    const int before = TreeHeight();
    row->SetExpanded(true, true);
    EXPECT_TRUE(window->IsShown());
    // The window's size now counts: 56 + 120 - 1 = 175 wide and 16 + 60 = 76 high, so the tree
    // grows by 76 - 32 = 44.
    EXPECT_EQ(row->GetMaxWidth(), 175);
    EXPECT_EQ(row->GetMaxHeight(), 76);
    EXPECT_EQ(Shown(), wxSize(175, 76));
    EXPECT_EQ(TreeHeight(), before + 44);
    row->SetExpanded(false, true);
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(toggle->GetOn());
    EXPECT_EQ(Shown(), wxSize(56, 32));
    // The row is told to forget the window first, so it holds no pointer to it once Destroy has
    // run.
    row->SetVaskWindowPtr(nullptr);
    window->Destroy();
}

TEST_F(PopRow, WithoutAWindowAClickLeavesTheToggleOffAndTheRowCollapsed)
{
    // A click would normally leave the toggle on, so a refused expansion has to switch it back
    // off; otherwise it would show a state the row is not in.
    Click(row->GetToggle());
    EXPECT_FALSE(row->GetToggle()->GetOn());
    EXPECT_FALSE(row->GetExpanded());
    EXPECT_EQ(row->GetMaxHeight(), 32);
    EXPECT_EQ(Shown().GetHeight(), 32);
    row->GetToggle()->SetOn(true);
    // The second argument says to leave the toggle's look alone, yet a refusal for want of a
    // window still switches it off.
    row->SetExpanded(true, false);
    EXPECT_FALSE(row->GetToggle()->GetOn());
}

TEST_F(PopRow, SetExpandedWithoutTheToggleLeavesItsLookAndTheSameStateChangesNothing)
{
    VaskWindow *window = Window();
    const int before = TreeHeight();
    // With false as the second argument the row expands and the tree grows, but the toggle keeps
    // its off look.
    row->SetExpanded(true, false);
    EXPECT_TRUE(row->GetExpanded());
    EXPECT_TRUE(window->IsShown());
    EXPECT_FALSE(row->GetToggle()->GetOn());
    EXPECT_EQ(TreeHeight(), before + 44);
    // The row is already expanded, so the call returns before it reaches the toggle, even though
    // true now asks for it to be updated.
    row->SetExpanded(true, true);
    EXPECT_FALSE(row->GetToggle()->GetOn());
    row->SetExpanded(false, false);
    EXPECT_FALSE(window->IsShown());
    // This is a real change of state after the collapse, so the same arguments that did nothing
    // before now switch the toggle on.
    row->SetExpanded(true, true);
    EXPECT_TRUE(row->GetToggle()->GetOn());
    EXPECT_TRUE(window->IsShown());
    // A click on the toggle collapses it again, one on the off toggle expands.
    Click(row->GetToggle());
    EXPECT_FALSE(row->GetExpanded());
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(TreeHeight(), before);
    Click(row->GetToggle());
    EXPECT_TRUE(row->GetExpanded());
    EXPECT_TRUE(row->GetToggle()->GetOn());
    row->SetVaskWindowPtr(nullptr);
    window->Destroy();
}

TEST_F(PopRow, ExpandedItDrawsTheConnectorDownTheWholeRow)
{
    VaskWindow *window = Window();
    row->SetExpanded(true, true);
    const wxColour line = CtoWxC(row->GetLineCol());
    const wxColour back = CtoWxC(row->GetBackgroundCol());
    wxBitmap drawn = DrawnBitmap(*row, 175, 76);
    // The samples run from the first pixel row to the last, 75 in a row 76 high, so a connector
    // that stopped at the middle line would fail at 40.
    for (int y : {0, 16, 40, 75})
        EXPECT_EQ(PixelAt(drawn, 50, y), line) << y;
    // Nothing is drawn to the right of the connector on the middle line, and the pixel just left
    // of it is background too.
    EXPECT_EQ(PixelAt(drawn, 53, 16), back);
    EXPECT_EQ(PixelAt(drawn, 49, 60), back);
    // Kept until the row grows: a new background shows only then.
    row->SetBackgroundCol(Color(0, 1, 0));
    drawn = DrawnBitmap(*row, 175, 76);
    EXPECT_EQ(PixelAt(drawn, 49, 60), back);
    // A window 80 high makes the row 16 + 80 = 96, more than the 76 of the kept picture, so it is
    // drawn afresh and the green background appears.
    window->VaskWindow::SetSize(120, 80);
    drawn = DrawnBitmap(*row, 175, 96);
    EXPECT_EQ(PixelAt(drawn, 49, 60), wxColour(0, 255, 0));
    row->SetVaskWindowPtr(nullptr);
    window->Destroy();
}

TEST_F(PopRow, OffsetsBeforeCreateStopTheProgram)
{
    // Each offset needs its own death test, because the child process ends at the first failed
    // check. The patterns name the function and m_Created, so only the stop for a row not yet
    // created passes.
    EXPECT_DEATH(
        {
            VUITreePopControl lone(&ShippedAssets(), "Details");
            lone.GetXOffset();
        },
        "src/VUIControls.*GetXOffset.*m_Created");
    EXPECT_DEATH(
        {
            VUITreePopControl lone(&ShippedAssets(), "Details");
            lone.GetYOffset();
        },
        "src/VUIControls.*GetYOffset.*m_Created");
}

} // namespace
