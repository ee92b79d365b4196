// The tree window: its scroll bar and root control, scrolling the row
// windows, resizing, its colours, and the end marker's glyph.
#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include "VUITreeTestSupport.h"
#include "VaskMomentBtn.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// Each test works on a 420 by 400 tree window and follows one chain: the rows' total height sets
// the bar's fraction and visibility, the slider's value times the hidden height gives the scroll
// position, and the row windows move up by that many pixels. Rows must be laid out before
// positions are read, which the Rows helper takes care of. Tests outside the fixture cover the
// time before Create, the end marker and the root control alone.
class TreeWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree = new VaskMainVUITreeControl;
        // The first argument is the alignment column counted from the window's left edge; 420 and
        // 400 are the width and height that the numbers in the tests build on.
        ASSERT_TRUE(tree->Create(250, &ShippedAssets(), 0, 0, 420, 400, frame.holder, -1, nullptr, 0));
        root = tree->GetTreeRoot();
        bar = tree->GetScrollBar();
    }
    void TearDown() override
    {
        tree->Destroy();
        Pump();
    }

    // n rows of 100 pixels, laid out.
    std::vector<VaskVUIControl *> Rows(int n)
    {
        std::vector<VaskVUIControl *> rows;
        for (int i = 0; i < n; ++i)
        {
            rows.push_back(new PlainRow(20, 100, 100));
            AddToEnd(tree, rows.back());
        }
        tree->RefreshTree();
        // Lets pending window events run, so that callers read settled positions.
        wxYield();
        return rows;
    }

    TreeFrame frame;
    VaskMainVUITreeControl *tree = nullptr;
    VaskTreeRootNode *root = nullptr;
    VaskTreeRootScrollControl *bar = nullptr;
};

TEST_F(TreeWindow, CreatePlacesTheBarTheRootControlAndTheColumn)
{
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetPosX(), 10);
    EXPECT_EQ(bar->GetPosY(), 10);
    EXPECT_EQ(bar->GetWidth(), 11);
    // The window's height of 400 less 10 pixels above and below.
    EXPECT_EQ(bar->GetHeight(), 380);
    VaskVUITreeRootControl *control = root->GetRootControl();
    EXPECT_EQ(control->GetPosX(), 36);
    EXPECT_EQ(control->GetPosY(), 0);
    // The root control starts at 36, and its own coordinates begin there: 250 - 36 = 214.
    EXPECT_EQ(root->GetAllignmentPoint(), 214);
    EXPECT_TRUE(root->IsVisible());
    EXPECT_EQ(root->GetTreeControl(), tree);
    // Empty: the bar is hidden.
    EXPECT_FALSE(bar->IsVisible());

    VaskVUIControl *row = Rows(1)[0];
    // The row's alignment point lies 20 pixels inside it, and that point must land on the tree's
    // column.
    EXPECT_EQ(row->GetPosX() + 20, 214);
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(tree->GetScrollPos(), 0);
}

TEST_F(TreeWindow, TheTreeColoursComeFromTheColourDatabase)
{
    Color line, background, over;
    ShippedAssets().GetColour("vuiedit_tree_fg", line);
    ShippedAssets().GetColour("vuiedit_tree_bg", background);
    ShippedAssets().GetColour("vuiedit_tree_mo", over);
    // Both sides go through CtoWxC, so the comparison is made on the 0 to 255 channels that wx
    // paints with.
    EXPECT_EQ(CtoWxC(tree->GetLineCol()), CtoWxC(line));
    EXPECT_EQ(CtoWxC(tree->GetBackgroundCol()), CtoWxC(background));
    EXPECT_EQ(CtoWxC(tree->GetMouseOverCol()), CtoWxC(over));
    EXPECT_EQ(CtoWxC(root->GetRootControl()->GetLineCol()), CtoWxC(line));
    // The window and the root control paint nothing but their background.
    const wxBitmap drawn = DrawnBitmap(*root->GetRootControl(), 20, 20, *wxRED);
    EXPECT_EQ(PixelAt(drawn, 5, 5), CtoWxC(background));
}

TEST_F(TreeWindow, TallRowsShowTheBarAndScrollTheRowWindows)
{
    std::vector<VaskVUIControl *> rows = Rows(12);
    ASSERT_EQ(root->GetHeight(), 1200);
    EXPECT_TRUE(bar->IsVisible());
    // The window shows 400 of 1200 pixels. The remaining 800 are the scroll range used in the
    // checks below.
    EXPECT_NEAR(bar->GetFractionVal(), 1.0 / 3.0, 1e-12);
    std::vector<int> before;
    for (VaskVUIControl *row : rows)
        before.push_back(ShownPosition(row).y);
    EXPECT_EQ(before[3], 300);

    bar->SetSliderVal(0.5, true);
    // 0.5 of the 800 hidden pixels.
    EXPECT_EQ(tree->GetScrollPos(), 400);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(ShownPosition(rows[i]).y, before[i] - 400) << i;

    // The same pixel offset again: nothing moves.
    bar->SetSliderVal(0.5004, true);
    EXPECT_EQ(tree->GetScrollPos(), 400);
    EXPECT_EQ(ShownPosition(rows[5]).y, before[5] - 400);
    tree->Update();
    EXPECT_EQ(ShownPosition(rows[5]).y, before[5] - 400);

    bar->SetSliderVal(1.0, true);
    EXPECT_EQ(tree->GetScrollPos(), 800);
    // The last row starts at 1100 and ends at 1200; scrolled by 800 it occupies 300 to 400, flush
    // with the window's lower edge.
    EXPECT_EQ(ShownPosition(rows[11]).y, 1100 - 800);

    // A new layout puts every row back and ends scrolled to the slider.
    tree->RefreshTree();
    EXPECT_EQ(tree->GetScrollPos(), 800);
    EXPECT_EQ(ShownPosition(rows[11]).y, 300);
}

TEST_F(TreeWindow, SetTreeSizeKeepsTheSliderAndLaysTheTreeOutAgain)
{
    std::vector<VaskVUIControl *> rows = Rows(12);
    bar->SetSliderVal(0.5, true);
    ASSERT_EQ(tree->GetScrollPos(), 400);
    tree->SetTreeSize(420, 600);
    EXPECT_EQ(tree->GetHeight(), 600);
    EXPECT_EQ(bar->GetHeight(), 580);
    EXPECT_DOUBLE_EQ(bar->GetSliderVal(), 0.5);
    EXPECT_EQ(root->GetRootControl()->GetHeight(), 600);
    // Now 600 of 1200 pixels are visible, so the hidden part shrinks to 600 and the unchanged
    // slider value of 0.5 means 300 pixels instead of 400.
    EXPECT_NEAR(bar->GetFractionVal(), 0.5, 1e-12);
    EXPECT_EQ(tree->GetScrollPos(), 300);
    EXPECT_EQ(ShownPosition(rows[4]).y, 400 - 300);

    // Tall enough for every row: the bar goes, the rows stay where they were scrolled.
    tree->SetTreeSize(420, 1300);
    EXPECT_FALSE(bar->IsVisible());
}

TEST_F(TreeWindow, SetLineColAfterCreateReachesTheRootControlNotTheRows)
{
    VaskVUIControl *row = Rows(1)[0];
    const wxColour old = CtoWxC(row->GetLineCol());
    tree->SetLineCol(Color(1.0, 0.0, 0.0));
    tree->SetBackgroundCol(Color(0.0, 0.0, 1.0));
    EXPECT_EQ(CtoWxC(root->GetRootControl()->GetLineCol()), wxColour(255, 0, 0));
    EXPECT_EQ(CtoWxC(root->GetRootControl()->GetBackgroundCol()), wxColour(0, 0, 255));
    // A row takes the tree's colours when it is added and keeps them; later changes to the tree do
    // not reach it.
    EXPECT_EQ(CtoWxC(row->GetLineCol()), old);
    // A row added now takes the new colours.
    auto *later = new PlainRow(20, 100, 20);
    AddToEnd(tree, later);
    EXPECT_EQ(CtoWxC(later->GetLineCol()), wxColour(255, 0, 0));
}

TEST(TreeWindowBeforeCreate, ColoursSetBeforeCreateAreReplaced)
{
    TreeFrame frame;
    auto *tree = new VaskMainVUITreeControl;
    // The colour a tree has until Create reads the colour database.
    EXPECT_EQ(CtoWxC(tree->GetBackgroundCol()), wxColour(0, 255, 255));
    tree->SetLineCol(Color(1.0, 0.0, 0.0));
    // Nothing exists yet: these do nothing.
    tree->Update();
    tree->RefreshTree();
    tree->SetTreeSize(100, 100);
    ASSERT_TRUE(tree->Create(100, &ShippedAssets(), 0, 0, 200, 200, frame.holder, -1, nullptr, 0));
    Color line;
    ShippedAssets().GetColour("vuiedit_tree_fg", line);
    // Create overwrites the red set above, so own colours must be set after it.
    EXPECT_EQ(CtoWxC(tree->GetLineCol()), CtoWxC(line));
    tree->Destroy();
    // One whose Create never ran goes quietly.
    delete new VaskMainVUITreeControl;
}

TEST_F(TreeWindow, ClickingTheBarsDownArrowScrollsTheRows)
{
    std::vector<VaskVUIControl *> rows = Rows(12);
    VaskMomentBtn *down = bar->GetDownButton();
    ASSERT_NE(down, nullptr);
    const int before = ShownPosition(rows[2]).y;
    // The simulator moves the real pointer, so the point has to be in screen coordinates.
    const wxPoint centre = down->ClientToScreen(wxPoint(down->GetWidth() / 2, down->GetHeight() / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(centre);
    PumpUntil([&] { return down->GetMouseOver(); }, 1000);
    sim.MouseDown();
    // The button is held until the slider has moved. How far it gets depends on timing, so the
    // checks below work from the slider's value and not from a fixed distance.
    PumpUntil([&] { return bar->GetSliderVal() > 0.0; });
    sim.MouseUp();
    Pump();
    ASSERT_GT(bar->GetSliderVal(), 0.0);
    const int p = tree->GetScrollPos();
    // 800 is the hidden height, 1200 - 400, and adding 0.5 before the cut rounds to the nearest
    // pixel.
    EXPECT_EQ(p, static_cast<int>(800 * bar->GetSliderVal() + 0.5));
    EXPECT_GT(p, 0);
    EXPECT_EQ(ShownPosition(rows[2]).y, before - p);
}

TEST(VaskTerminatorControl, TheRingClosesTheLineAndIsDrawnOnce)
{
    TreeFrame frame;
    VaskTerminatorControl end;
    EXPECT_EQ(end.GetAllignmentPt(), 20);
    EXPECT_EQ(end.GetMaxWidth(), 40);
    EXPECT_EQ(end.GetMaxHeight(), 40);
    ASSERT_TRUE(end.Create(frame.holder, -1, nullptr, 0));
    EXPECT_EQ(end.GetWidth(), 40);
    end.SetLineCol(Color(1.0, 1.0, 0.0));
    end.SetBackgroundCol(Color(0.0, 0.0, 1.0));
    // The glyph is made by the first draw, so colours set between Create and that draw still
    // count.
    EXPECT_FALSE(end.HasGlyph());
    const wxBitmap first = DrawnBitmap(end, 40, 40, *wxRED);
    // The line runs down column 20, the marker's alignment point.
    EXPECT_EQ(PixelAt(first, 20, 5), wxColour(255, 255, 0));
    EXPECT_EQ(PixelAt(first, 25, 21), wxColour(255, 255, 0));
    EXPECT_EQ(PixelAt(first, 20, 21), wxColour(0, 0, 255));
    EXPECT_EQ(PixelAt(first, 3, 35), wxColour(0, 0, 255));
    // Below the line's end and above the ring: background.
    EXPECT_EQ(PixelAt(first, 20, 24), wxColour(0, 0, 255));
    // Later colours do not remake the kept glyph.
    end.SetLineCol(Color(0.0, 1.0, 0.0));
    const wxBitmap second = DrawnBitmap(end, 40, 40, *wxRED);
    // Still the yellow of the first draw, although the line colour is green by now: the kept glyph
    // is copied, not drawn again.
    EXPECT_EQ(PixelAt(second, 20, 5), wxColour(255, 255, 0));
}

TEST(VaskTerminatorControl, EndsAListInATree)
{
    TreeFrame frame;
    auto *tree = new VaskMainVUITreeControl;
    ASSERT_TRUE(tree->Create(200, &ShippedAssets(), 0, 0, 300, 300, frame.holder, -1, nullptr, 0));
    AddToBegin(tree, new PlainRow(40, 120, 32));
    auto *end = new VaskTerminatorControl;
    AddToEnd(tree, end);
    tree->RefreshTree();
    // 200 - 36 = 164 is the column inside the root control, and the marker's alignment point lies
    // 20 pixels in.
    EXPECT_EQ(end->GetPosX() + 20, 164);
    // The marker follows directly below the row, which is 32 high.
    EXPECT_EQ(end->GetPosY(), 32);
    EXPECT_EQ(tree->GetTreeRoot()->GetEnd()->GetPosition(), END);
    tree->Destroy();
}

TEST(VaskVUITreeRootControl, ThePositionOnlyCreateMakesTenByTenAndTellsTheRoot)
{
    TreeFrame frame;
    VaskTreeRootNode root(50, Color(0, 0, 0), &ShippedAssets());
    // Set before the window exists; Create has to pass the state on, which the last check of this
    // test confirms.
    root.SetVisible(true);
    ASSERT_TRUE(root.GetRootControl()->Create(7, 9, frame.holder, -1, nullptr, 0));
    EXPECT_EQ(root.GetRootControl()->GetWidth(), 10);
    EXPECT_EQ(root.GetRootControl()->GetHeight(), 10);
    EXPECT_EQ(root.GetOwnX1(), 7);
    // The root node learns the control's area from Create: it starts at 9 and is 10 high, so it
    // ends at 19.
    EXPECT_EQ(root.GetOwnY2(), 19);
    EXPECT_TRUE(root.GetRootControl()->IsVisible());
}

TEST(VaskMainVUITreeControlDeathTest, CreateWithoutAnAssetManagerStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TreeFrame frame;
    VaskMainVUITreeControl *tree = new VaskMainVUITreeControl;
    EXPECT_DEATH(tree->Create(100, nullptr, 0, 0, 100, 100, frame.holder, -1, nullptr, 0),
                 "src/VaskVUITree.*Create.*assetManager");
    // The failing Create ran only in the child process. In this process the tree never got a
    // window, and Destroy just disposes of the object.
    tree->Destroy();
}

} // namespace
