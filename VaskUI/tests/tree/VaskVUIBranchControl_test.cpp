// Branches: ids, expanding and collapsing, emptying, the header row's
// geometry and picture, and the toggle.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/uiaction.h>

#include "VUITreeTestSupport.h"
#include "VaskVUIBranchControl.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// A second header row of a branch, to see when its expanded picture is drawn.
class PictureHeader : public VaskVUIBranchControl
{
public:
    using VaskVUIBranchControl::VaskVUIBranchControl;
    wxBitmap *Picture() const { return m_pExpanded; }
    // The height the kept picture was made for; together with KeyWidth it shows whether a draw
    // remade the picture.
    int KeyHeight() const { return m_picHeight; }
    int KeyWidth() const { return m_picWidth; }
    // Puts a green dot straight into the kept bitmap. If a later draw shows the dot, the picture
    // was copied; if the dot is gone, it was made again. The header must have been drawn expanded
    // before, since the bitmap pointer is used without a check.
    void MarkPicture()
    {
        wxMemoryDC dc(*m_pExpanded);
        dc.SetPen(*wxGREEN_PEN);
        dc.DrawPoint(1, 1);
    }
};

// Each test gets its own 600 by 500 tree and adds branches and rows to it with the free Add
// functions. A branch has two sides that are checked separately: the node's state, and the windows
// that show it, namely the header, its toggle and the child rows. Exp, Col and the toggle change
// both sides, while calls such as Expand and Collapse change the state alone.
class Branches : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree = new VaskMainVUITreeControl;
        // A failed ASSERT here makes gtest skip the test body but still run TearDown, which is why
        // tree is assigned before this line.
        ASSERT_TRUE(tree->Create(200, &ShippedAssets(), 0, 0, 600, 500, frame.holder, -1, nullptr, 0));
        root = tree->GetTreeRoot();
    }
    void TearDown() override
    {
        // The tree has to go while the frame still exists; the frame is a member of the fixture
        // and is destroyed only after TearDown.
        tree->Destroy();
        Pump();
    }
    // Two child rows, 80 high and 150 wide with alignment 40.
    std::vector<VaskVUIControl *> Children(VaskBranchNode *branch)
    {
        std::vector<VaskVUIControl *> rows{new PlainRow(40, 150, 40), new PlainRow(40, 150, 40)};
        for (VaskVUIControl *row : rows)
            AddToEnd(branch, row);
        tree->RefreshTree();
        return rows;
    }
    // The toggle acts on the release, so the press alone would change nothing.
    void Click(VaskButton *button)
    {
        SendMouse(button, wxEVT_LEFT_DOWN, 3, 3);
        SendMouse(button, wxEVT_LEFT_UP, 3, 3);
    }

    TreeFrame frame;
    VaskMainVUITreeControl *tree = nullptr;
    VaskTreeRootNode *root = nullptr;
};

TEST_F(Branches, ABranchTakesAnIdAndItsChildTreeTheNext)
{
    VaskLeafNode *row = AddToEnd(tree, new PlainRow(20, 100, 30));
    VaskBranchNode *branch = AddBranchToEnd(tree, "Terrain");
    VaskLeafNode *inner = AddToEnd(branch, new PlainRow(20, 100, 30));
    EXPECT_EQ(row->GetNodeID(), 1);
    EXPECT_EQ(branch->GetNodeID(), 2);
    // Ids are handed out in the order of adding, and the branch uses two: 2 for itself and 3 for
    // its child tree. The row inside it therefore gets 4.
    EXPECT_EQ(branch->GetTree()->GetNodeID(), 3);
    EXPECT_EQ(inner->GetNodeID(), 4);
    EXPECT_EQ(GetTree(branch), branch->GetTree());
    // The window id of the header leads back to the branch node, so window ids and node ids are
    // separate numbers.
    EXPECT_EQ(root->GetNodeFromVaskControlID(branch->GetVaskVUIControl()->GetId()), branch);
    // The header row reports to no group; rows inside do, to the tree's.
    EXPECT_EQ(branch->GetVaskVUIControl()->GetGroup(), nullptr);
    EXPECT_EQ(inner->GetVaskVUIControl()->GetGroup(), tree->GetTreeControlGroup());
    // Child rows are child windows of the header, so their positions count from the header's
    // corner, not from the tree's.
    EXPECT_EQ(inner->GetVaskVUIControl()->GetParent(), branch->GetVaskVUIControl());
    VaskBranchNode *first = AddBranchToBegin(tree, "First");
    VaskBranchNode *middle = AddBranchAtPosition(tree, 1, "Middle");
    EXPECT_EQ(root->GetAtPos(0), first);
    EXPECT_EQ(root->GetAtPos(1), middle);
    // The order is now First, Middle, the plain row, Terrain: the two insertions pushed the branch
    // from index 1 to 3.
    EXPECT_EQ(root->GetAtPos(3), branch);
}

TEST_F(Branches, ANewBranchIsCollapsedAndExpShowsItsRows)
{
    VaskBranchNode *branch = AddBranchToEnd(tree, "Terrain");
    std::vector<VaskVUIControl *> rows = Children(branch);
    EXPECT_FALSE(branch->IsExpanded());
    EXPECT_FALSE(rows[0]->IsVisible());
    EXPECT_EQ(branch->GetBranchControl()->GetHeight(), 36);

    branch->Exp();
    EXPECT_TRUE(branch->IsExpanded());
    EXPECT_TRUE(branch->GetBranchControl()->GetToggle()->GetOn());
    EXPECT_TRUE(rows[0]->IsVisible());
    EXPECT_TRUE(rows[1]->IsVisible());
    // The rows start 38 pixels below the header's top and are 40 high each: 38 + 80 = 118.
    EXPECT_EQ(branch->GetBranchControl()->GetHeight(), 118);
    const wxPoint at = ShownPosition(rows[1]);
    // Expanding an expanded branch must be harmless; adding the rows' height or offset a second
    // time would show in the two checks below.
    branch->Exp();
    EXPECT_EQ(ShownPosition(rows[1]), at);
    EXPECT_EQ(branch->GetBranchControl()->GetHeight(), 118);

    branch->Col();
    EXPECT_FALSE(rows[0]->IsVisible());
    EXPECT_FALSE(branch->GetBranchControl()->GetToggle()->GetOn());
    EXPECT_EQ(branch->GetBranchControl()->GetHeight(), 36);
}

TEST_F(Branches, TheStateOnlyCallsChangeNoWindow)
{
    VaskBranchNode *branch = AddBranchToEnd(tree, "Terrain");
    std::vector<VaskVUIControl *> rows = Children(branch);
    VaskVUIBranchControl *header = branch->GetBranchControl();
    // From here on only the nodes change. The child tree counts as visible while the row windows
    // stay hidden, the header keeps its collapsed height of 36 and the toggle stays off.
    branch->SetExpandedVal(true);
    EXPECT_TRUE(branch->IsExpanded());
    EXPECT_TRUE(branch->GetTree()->IsVisible());
    EXPECT_FALSE(rows[0]->IsVisible());
    EXPECT_EQ(header->GetHeight(), 36);
    branch->Collapse();
    branch->Expand();
    // The state was set to expanded above, Collapse clears it, Expand sets it again and this
    // Toggle clears it once more.
    branch->Toggle();
    EXPECT_FALSE(branch->IsExpanded());
    EXPECT_FALSE(branch->GetTree()->GetBegin()->IsVisible());
    branch->Toggle();
    EXPECT_TRUE(branch->GetTree()->GetBegin()->IsVisible());
    EXPECT_FALSE(rows[0]->IsVisible());
    EXPECT_FALSE(header->GetToggle()->GetOn());
    EXPECT_EQ(header->GetHeight(), 36);
}

TEST_F(Branches, SetNullCollapsesAndEmptiesTheBranchOnce)
{
    VaskBranchNode *branch = AddBranchToEnd(tree, "Terrain");
    std::vector<VaskVUIControl *> rows = Children(branch);
    // The ids are read now because SetNull deletes the rows, after which these pointers must not
    // be used.
    const int id0 = rows[0]->GetId(), id1 = rows[1]->GetId();
    // Proves that the lookup finds the row beforehand, so the null result after SetNull means it
    // was removed.
    ASSERT_NE(root->GetNodeFromVaskControlID(id0), nullptr);
    branch->Exp();
    branch->SetNull(true);
    EXPECT_TRUE(branch->GetNull());
    EXPECT_FALSE(branch->IsExpanded());
    EXPECT_EQ(branch->GetTree()->GetSize(), 0);
    // The deleted rows left the root's list.
    EXPECT_EQ(root->GetNodeFromVaskControlID(id0), nullptr);
    EXPECT_EQ(root->GetNodeFromVaskControlID(id1), nullptr);
    EXPECT_EQ(root->GetNodeList().size(), 2u);
    EXPECT_EQ(branch->GetBranchControl()->GetHeight(), 36);
    // A second call on the already emptied branch must find nothing left to delete.
    branch->SetNull(true);
    EXPECT_EQ(branch->GetTree()->GetSize(), 0);
    // A null branch ignores its toggle.
    Click(branch->GetBranchControl()->GetToggle());
    EXPECT_FALSE(branch->IsExpanded());
    branch->SetNull(false);
    EXPECT_FALSE(branch->GetNull());
}

TEST_F(Branches, TheHeaderGrowsOverItsChildRows)
{
    VaskBranchNode *branch = AddBranchToEnd(tree, "Terrain");
    VaskVUIBranchControl *header = branch->GetBranchControl();
    const int A = header->GetAllignmentPt();
    // Without rows the header ends 10 pixels right of the alignment point, the column where child
    // rows would start.
    EXPECT_EQ(header->GetMaxWidth(), A + 10);
    EXPECT_EQ(header->GetMaxHeight(), 36);
    VaskButton *toggle = header->GetToggle();
    ASSERT_EQ(toggle->GetWidth(), 11);
    ASSERT_EQ(toggle->GetHeight(), 11);
    // An 11-pixel button at A - 5 has its middle pixel on A. In the same way, a top of 13 puts its
    // middle on 18, the height of the connector line.
    EXPECT_EQ(toggle->GetPosX(), A - 5);
    EXPECT_EQ(toggle->GetPosY(), 13);

    std::vector<VaskVUIControl *> rows = Children(branch);
    branch->Exp();
    EXPECT_EQ(header->GetMaxHeight(), 118);
    // Rows start at A + 10 and are 150 wide, which gives A + 160.
    EXPECT_EQ(header->GetMaxWidth(), A + 160);
    EXPECT_EQ(header->GetWidth(), A + 160);
    EXPECT_EQ(rows[0]->GetPosX(), A + 10);
    EXPECT_EQ(rows[0]->GetPosY(), 38);
    EXPECT_EQ(rows[1]->GetPosY(), 78);

    const wxColour background = CtoWxC(header->GetBackgroundCol());
    const wxColour line = CtoWxC(header->GetLineCol());
    const wxBitmap picture = DrawnBitmap(*header, A + 160, 118, *wxRED);
    // The vertical line runs down column A; it is sampled near the top and at 110, close to the
    // bottom edge at 118.
    EXPECT_EQ(PixelAt(picture, A, 3), line);
    EXPECT_EQ(PixelAt(picture, A, 110), line);
    EXPECT_EQ(PixelAt(picture, A + 10, 18), line);
    EXPECT_EQ(PixelAt(picture, A + 20, 18), line);
    // One pixel above the connector is already background, so the line does not spread upward.
    EXPECT_EQ(PixelAt(picture, A + 10, 17), background);
    // The curve leaves the connector and reaches the child rows' column.
    bool nearEnd = false;
    // The rows start at A + 10 with their alignment 40 further in, so the curve should arrive at A
    // + 50. The scan covers the four pixel rows just above the first child at 38 and accepts any
    // colour but the background.
    for (int y = 34; y < 38; ++y)
        for (int x = A + 46; x <= A + 50; ++x)
            nearEnd = nearEnd || PixelAt(picture, x, y) != background;
    EXPECT_TRUE(nearEnd);
    EXPECT_EQ(PixelAt(picture, A + 30, 30), background);
    // The name lies left of the alignment point, around the connector's height.
    bool text = false;
    for (int y = 8; y < 30; ++y)
        for (int x = 0; x < A - 6; ++x)
            text = text || PixelAt(picture, x, y) != background;
    EXPECT_TRUE(text);
}

TEST_F(Branches, AnExpandedGapMovesTheHeaderDownAndCollapsingMovesTheToggleBack)
{
    VaskBranchNode *branch = AddBranchToEnd(tree, "Terrain");
    VaskVUIBranchControl *header = branch->GetBranchControl();
    const int A = header->GetAllignmentPt();
    header->SetExpGapFromTop(8);
    std::vector<VaskVUIControl *> rows = Children(branch);
    // 38 + 8 = 46. The offset already includes the gap while the branch is collapsed, but the
    // toggle and the height follow it only after Exp.
    EXPECT_EQ(header->GetTreeOffsetY(), 46);
    branch->Exp();
    // The offset of 46 plus two rows of 40.
    EXPECT_EQ(header->GetMaxHeight(), 126);
    EXPECT_EQ(header->GetToggle()->GetPosY(), 21);
    EXPECT_EQ(rows[0]->GetPosY(), 46);
    const wxBitmap picture = DrawnBitmap(*header, header->GetMaxWidth(), 126, *wxRED);
    // The connector moved from 18 to 26 with the gap, and its old height must now be background.
    // Column A + 12 is used because the toggle reaches only to A + 5.
    EXPECT_EQ(PixelAt(picture, A + 12, 26), CtoWxC(header->GetLineCol()));
    EXPECT_EQ(PixelAt(picture, A + 12, 18), CtoWxC(header->GetBackgroundCol()));
    branch->Col();
    EXPECT_EQ(header->GetToggle()->GetPosY(), 13);
    EXPECT_EQ(header->GetMaxHeight(), 36);
}

TEST_F(Branches, TheToggleActsOnTheReleaseAndLaysTheTreeOutAgain)
{
    VaskBranchNode *branch = AddBranchToEnd(tree, "Terrain");
    auto *below = new PlainRow(20, 100, 30);
    AddToEnd(tree, below);
    std::vector<VaskVUIControl *> rows = Children(branch);
    // The collapsed branch is 36 high, so the next row begins there. Expanding pushes it to 118,
    // the header's expanded height.
    ASSERT_EQ(below->GetPosY(), 36);
    VaskButton *toggle = branch->GetBranchControl()->GetToggle();
    SendMouse(toggle, wxEVT_LEFT_DOWN, 3, 3);
    EXPECT_FALSE(branch->IsExpanded());
    SendMouse(toggle, wxEVT_LEFT_UP, 3, 3);
    EXPECT_TRUE(branch->IsExpanded());
    EXPECT_TRUE(toggle->GetOn());
    EXPECT_EQ(below->GetPosY(), 118);
    EXPECT_TRUE(rows[0]->IsVisible());
    Click(toggle);
    EXPECT_FALSE(branch->IsExpanded());
    EXPECT_EQ(below->GetPosY(), 36);
    EXPECT_FALSE(rows[0]->IsVisible());
}

TEST_F(Branches, ARealClickOnTheToggleExpandsTheBranch)
{
    VaskBranchNode *branch = AddBranchToEnd(tree, "Terrain");
    std::vector<VaskVUIControl *> rows = Children(branch);
    VaskButton *toggle = branch->GetBranchControl()->GetToggle();
    wxYield();
    wxUIActionSimulator sim;
    sim.MouseMove(toggle->ClientToScreen(wxPoint(5, 5)));
    // The result of this wait is not checked; the test relies on the ASSERT after the click.
    PumpUntil([&] { return toggle->GetMouseOver(); }, 1000);
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return branch->IsExpanded(); }));
    PumpUntil([&] { return rows[1]->IsShownOnScreen(); });
    EXPECT_TRUE(rows[1]->IsShownOnScreen());
    // The second row sits one row height below the first: 38 + 40 = 78.
    EXPECT_EQ(ShownPosition(rows[1]), wxPoint(branch->GetBranchControl()->GetAllignmentPt() + 10, 78));
}

TEST_F(Branches, AnUnchangedExpandedHeaderCopiesItsPictureAndAWiderRowRedrawsIt)
{
    VaskBranchNode *branch = AddBranchToEnd(tree, "Terrain");
    std::vector<VaskVUIControl *> rows = Children(branch);
    branch->Exp();
    // A separate header on the same branch, placed on the frame and not in the tree, so that the
    // test alone decides when it is drawn. As a local it is destroyed before the frame, its
    // parent.
    PictureHeader header(branch, "Terrain");
    ASSERT_TRUE(header.Create(frame.holder, -1, nullptr, 0));
    const int W = header.GetMaxWidth(), H = header.GetMaxHeight();
    // The first draw makes the picture and keeps it; the returned copy is not needed.
    DrawnBitmap(header, W, H);
    ASSERT_NE(header.Picture(), nullptr);
    EXPECT_EQ(header.KeyWidth(), W);
    EXPECT_EQ(header.KeyHeight(), H);
    header.MarkPicture();
    EXPECT_EQ(PixelAt(DrawnBitmap(header, W, H), 1, 1), *wxGREEN);

    auto *wide = new PlainRow(40, 300, 40);
    // A row of 300 makes the header 150 pixels wider than the earlier rows of 150 did, so the kept
    // picture no longer fits its size.
    AddToEnd(branch, wide);
    tree->RefreshTree();
    const int wider = header.GetMaxWidth();
    ASSERT_GT(wider, W);
    EXPECT_NE(PixelAt(DrawnBitmap(header, wider, header.GetMaxHeight()), 1, 1), *wxGREEN);
    EXPECT_EQ(header.KeyWidth(), wider);
}

// gtest runs suites whose names end in DeathTest before the others, which keeps these checks early
// in the program's life.
class BranchesDeathTest : public Branches
{
protected:
    void SetUp() override
    {
        // In this style each EXPECT_DEATH starts the program again for this one test, so the child
        // process runs SetUp too and builds its own tree before it reaches the failing call.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        Branches::SetUp();
    }
};

TEST_F(BranchesDeathTest, AddBranchAtPositionOutsideTheListStops)
{
    AddBranchToEnd(tree, "One");
    // With one entry the only valid position is 0. Position 1 is not taken as a request to append;
    // that is what AddBranchToEnd is for.
    EXPECT_DEATH(AddBranchAtPosition(tree, 1, "Two"), "src/VaskVUITree.*AddBranchAtPosition.*0");
}

TEST_F(BranchesDeathTest, ABranchWithoutParentStops)
{
    EXPECT_DEATH(VaskBranchNode(nullptr, "x"), "src/VaskVUITree.*VaskBranchNode.*parent");
}

} // namespace
