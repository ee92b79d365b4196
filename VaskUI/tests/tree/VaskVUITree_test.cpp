// The tree's nodes: ids, row lists and their positions, measuring, placing,
// hit testing and the building functions, over a real tree window.
#include <gtest/gtest.h>

#include <algorithm>

#include "VUITreeTestSupport.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// Gives each test a fresh tree window and its root. A row that a test takes off the tree is the
// test's to delete or put back.
class TreeNodes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree = new VaskMainVUITreeControl;
        // A failed ASSERT here skips the test body, but googletest still runs TearDown, so tree
        // has to be set before the first check.
        ASSERT_TRUE(tree->Create(200, &ShippedAssets(), 0, 0, 500, 500, frame.holder, -1, nullptr, 0));
        root = tree->GetTreeRoot();
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override
    {
        tree->Destroy();
        Pump();
    }

    // allign is the distance from the row's left edge to its alignment point, so it also decides
    // where the row lands horizontally.
    VaskLeafNode *Row(int allign = 20, int width = 100, int height = 30)
    {
        return AddToEnd(tree, new PlainRow(allign, width, height));
    }
    std::vector<POSITION> Positions(VaskTreeNode *list)
    {
        std::vector<POSITION> out;
        for (int i = 0; i < list->GetSize(); ++i)
            out.push_back(list->GetAtPos(i)->GetPosition());
        return out;
    }
    // Searches the registered nodes, not the rows: a node taken off the rows stays registered
    // until it is deregistered or deleted. Only pointers are compared; the node itself is not
    // read.
    bool Listed(VaskNode *node)
    {
        const auto &list = root->GetNodeList();
        return std::find(list.begin(), list.end(), node) != list.end();
    }

    TreeFrame frame;
    VaskMainVUITreeControl *tree = nullptr;
    VaskTreeRootNode *root = nullptr;
};

TEST_F(TreeNodes, IdsFollowCreationOrderAndLeaveTheListOnDeletion)
{
    // Created in the order a, b, c but placed as b, c, a: b goes in front of a, then c goes in at
    // index 1 and pushes a to index 2. This keeps id and place apart.
    VaskLeafNode *a = Row();
    VaskLeafNode *b = AddToBegin(tree, new PlainRow(20, 100, 30));
    VaskLeafNode *c = AddAtPosition(tree, new PlainRow(20, 100, 30), 1);
    EXPECT_EQ(root->GetNodeID(), 0);
    EXPECT_EQ(a->GetNodeID(), 1);
    EXPECT_EQ(b->GetNodeID(), 2);
    EXPECT_EQ(c->GetNodeID(), 3);
    EXPECT_EQ(root->GetAtPos(0), b);
    EXPECT_EQ(root->GetAtPos(1), c);
    EXPECT_EQ(root->GetAtPos(2), a);
    // Three, not four: the root has id 0 but is not counted here.
    ASSERT_EQ(root->GetNodeList().size(), 3u);

    // Read before the deletion, since c cannot be asked afterwards.
    const int controlId = c->GetVaskVUIControl()->GetId();
    EXPECT_EQ(root->GetNodeFromVaskControlID(controlId), c);
    VaskLeafNode *removed = nullptr;
    ASSERT_TRUE(root->RemoveAtPosition(removed, 1));
    EXPECT_EQ(removed, c);
    // Off the list but still the caller's registered node.
    EXPECT_TRUE(Listed(c));
    EXPECT_FALSE(c->OnTree());
    EXPECT_FALSE(c->GetVaskVUIControl()->IsShown());
    delete removed;
    EXPECT_FALSE(Listed(c));
    EXPECT_EQ(root->GetNodeFromVaskControlID(controlId), nullptr);
    EXPECT_EQ(root->GetNodeList().size(), 2u);
    // Ids are never given twice.
    EXPECT_EQ(Row()->GetNodeID(), 4);
}

TEST_F(TreeNodes, DeregisterAnswersTrueOnceAndClearsTheId)
{
    // Row() registers a with id 1. Registering it again after the id is cleared hands out the next
    // number, 2, and not the old 1.
    VaskLeafNode *a = Row();
    EXPECT_TRUE(root->Deregister(a));
    EXPECT_EQ(a->GetNodeID(), -1);
    EXPECT_FALSE(root->Deregister(a));
    EXPECT_TRUE(root->Register(a));
    EXPECT_EQ(a->GetNodeID(), 2);
}

TEST_F(TreeNodes, PositionsHoldAfterEveryAddRemoveAndExchange)
{
    // A lone row is BEGIN, not END. From the third row on, each append also turns the previous END
    // into MIDDLE.
    VaskLeafNode *a = Row();
    EXPECT_EQ(Positions(root), (std::vector<POSITION>{BEGIN}));
    Row();
    EXPECT_EQ(Positions(root), (std::vector<POSITION>{BEGIN, END}));
    Row();
    EXPECT_EQ(Positions(root), (std::vector<POSITION>{BEGIN, MIDDLE, END}));
    Row();
    EXPECT_EQ(Positions(root), (std::vector<POSITION>{BEGIN, MIDDLE, MIDDLE, END}));

    VaskLeafNode *out = nullptr;
    ASSERT_TRUE(root->RemoveFromEnd(out));
    EXPECT_EQ(Positions(root), (std::vector<POSITION>{BEGIN, MIDDLE, END}));
    // Putting the removed row in front turns a, the former BEGIN, into MIDDLE.
    ASSERT_TRUE(root->AddToBegin(out));
    EXPECT_EQ(root->GetBegin(), out);
    EXPECT_EQ(Positions(root), (std::vector<POSITION>{BEGIN, MIDDLE, MIDDLE, END}));

    // The old node leaves the list (hidden, kept), the new one takes its place.
    VaskLeafNode *spare = nullptr;
    ASSERT_TRUE(root->RemoveFromEnd(spare));
    // The rows are now out, a and the second row, with the former last row in spare. Exchange puts
    // spare at a's index 1, so the size stays three.
    ASSERT_TRUE(root->Exchange(spare, a));
    EXPECT_EQ(root->GetAtPos(1), spare);
    EXPECT_FALSE(a->OnTree());
    EXPECT_TRUE(spare->OnTree());
    EXPECT_EQ(Positions(root), (std::vector<POSITION>{BEGIN, MIDDLE, END}));
    delete a;
}

TEST_F(TreeNodes, NodeLevelOperationsRefusePositionsOutsideTheList)
{
    VaskLeafNode *a = Row();
    VaskLeafNode *out = nullptr;
    // a leaves the rows but stays alive, so the same node can be offered again below.
    ASSERT_TRUE(root->RemoveFromBegin(out));
    // An empty list takes nothing at position 0; AddAtPosition never appends.
    EXPECT_FALSE(root->AddAtPosition(a, 0));
    EXPECT_FALSE(a->OnTree());
    ASSERT_TRUE(root->AddToEnd(a));
    // With one row the only valid index is 0: -1 lies before it, 1 equals the size and 5 lies well
    // past it.
    for (int pos : {-1, 1, 5})
    {
        SCOPED_TRACE(pos);
        VaskLeafNode *b = nullptr;
        EXPECT_FALSE(root->RemoveAtPosition(b, pos));
        EXPECT_EQ(b, nullptr);
        EXPECT_EQ(root->GetAtPos(pos), nullptr);
    }
    VaskLeafNode *c = Row();
    // Appending c and taking it off again gives a live node outside the tree. Only a is left, so
    // GetSize() is 1, the first index past the end.
    ASSERT_TRUE(root->RemoveFromEnd(out));
    EXPECT_FALSE(root->AddAtPosition(c, root->GetSize()));
    EXPECT_FALSE(c->OnTree());
    EXPECT_EQ(root->GetSize(), 1);
    EXPECT_EQ(root->GetBegin(), a);
    delete c;
}

TEST_F(TreeNodes, ExchangeWithAnOldNodeNotInTheListLeavesTheNewNodeOff)
{
    Row();
    VaskLeafNode *old = Row();
    VaskLeafNode *fresh = Row();
    VaskLeafNode *out = nullptr;
    // The first call takes fresh and the second takes old, so neither is on the tree when they are
    // exchanged.
    ASSERT_TRUE(root->RemoveFromEnd(out));
    ASSERT_TRUE(root->RemoveFromEnd(out));
    EXPECT_FALSE(root->Exchange(fresh, old));
    EXPECT_FALSE(fresh->OnTree());
    EXPECT_EQ(root->GetSize(), 1);
    delete old;
    delete fresh;
}

TEST_F(TreeNodes, RowsAreStackedWithTheirAlignmentPointsOnOneColumn)
{
    // Left of the alignment point lie 30 and 90, right of it 100 - 30 = 70 and 120 - 90 = 30. The
    // tree needs the larger of each side, 90 + 70 = 160, which is wider than either row.
    VaskLeafNode *a = Row(30, 100, 32);
    VaskLeafNode *b = Row(90, 120, 40);
    EXPECT_EQ(root->GetRealTreeAllign(), 90);
    EXPECT_EQ(root->GetRealTreeWidth(), 90 + 70);
    EXPECT_EQ(root->GetHeight(), 72);
    tree->RefreshTree();
    auto *ra = static_cast<VaskVUIControlNode *>(a);
    auto *rb = static_cast<VaskVUIControlNode *>(b);
    EXPECT_EQ(ra->GetX1() - rb->GetX1(), 60);
    // Both alignment points on the root's column (200 - 36).
    EXPECT_EQ(ra->GetX1() + 30, 164);
    EXPECT_EQ(rb->GetX1() + 90, 164);
    // Rows have no gap between them: b starts at 32, where a ends, and itself ends at 32 + 40 =
    // 72.
    EXPECT_EQ(ra->GetY1(), 0);
    EXPECT_EQ(rb->GetY1(), 32);
    EXPECT_EQ(rb->GetY2(), 72);
    // The row windows got those rectangles.
    EXPECT_EQ(a->GetVaskVUIControl()->GetPosX(), ra->GetX1());
    EXPECT_EQ(b->GetVaskVUIControl()->GetPosY(), 32);
    EXPECT_EQ(b->GetVaskVUIControl()->GetWidth(), 120);
    EXPECT_TRUE(a->GetVaskVUIControl()->IsVisible());
}

TEST_F(TreeNodes, AnEmptyRootHasHeightZeroAndHitsItself)
{
    EXPECT_EQ(root->GetHeight(), 0);
    EXPECT_EQ(root->GetWidth(), 164);
    VaskNode *hit = nullptr;
    // Even a point with negative coordinates answers the root, so the caller gets a node and not
    // null.
    for (auto p : {wxPoint(0, 0), wxPoint(50, 300), wxPoint(-5, -5)})
    {
        EXPECT_TRUE(root->GetNodeFromPoint(hit, p.x, p.y));
        EXPECT_EQ(hit, root);
    }
}

TEST_F(TreeNodes, APointOnARowsBottomEdgeHitsThatRow)
{
    VaskLeafNode *a = Row(30, 100, 32);
    VaskLeafNode *b = Row(90, 120, 40);
    tree->RefreshTree();
    // Root coordinates: the rows' column at 164, a from x 134, b from x 74.
    VaskNode *hit = nullptr;
    // y 32 is both a's bottom edge and b's top edge. The upper row wins, so b is first hit at 33.
    root->GetNodeFromPoint(hit, 150, 32);
    EXPECT_EQ(hit, a);
    root->GetNodeFromPoint(hit, 150, 33);
    EXPECT_EQ(hit, b);
    // Left of the upper row's rectangle: the list itself.
    root->GetNodeFromPoint(hit, 100, 10);
    EXPECT_EQ(hit, root);
    // b spans x 74 to 194, so x 100 misses a but falls inside b.
    root->GetNodeFromPoint(hit, 100, 60);
    EXPECT_EQ(hit, b);
    root->GetNodeFromPoint(hit, 150, 73);
    EXPECT_EQ(hit, root);
}

TEST_F(TreeNodes, RowsGetTheTreesColoursAndGroup)
{
    auto *row = new PlainRow(20, 100, 30);
    VaskLeafNode *node = AddToEnd(tree, row);
    EXPECT_EQ(row->GetVUIControlNode(), node);
    EXPECT_EQ(row->GetGroup(), tree->GetTreeControlGroup());
    EXPECT_EQ(row->GetParent(), root->GetRootControl());
    // The expected colours are read from the tree, so the test holds whatever colours it uses.
    const Color line = tree->GetLineCol(), background = tree->GetBackgroundCol(), over = tree->GetMouseOverCol();
    EXPECT_EQ(CtoWxC(row->GetLineCol()), CtoWxC(line));
    EXPECT_EQ(CtoWxC(row->GetBackgroundCol()), CtoWxC(background));
    EXPECT_EQ(CtoWxC(row->GetMouseOverCol()), CtoWxC(over));
    EXPECT_EQ(row->GetWidth(), 100);
    EXPECT_EQ(row->GetHeight(), 30);
}

TEST(VaskVUIControl, ANewControlHasTheInitialColours)
{
    // The control is never put in a node or a window, so these values come from construction
    // alone.
    PlainRow row(1, 2, 3);
    EXPECT_EQ(CtoWxC(row.GetBackgroundCol()), wxColour(0, 0, 0));
    EXPECT_EQ(CtoWxC(row.GetLineCol()), wxColour(255, 255, 255));
    EXPECT_EQ(CtoWxC(row.GetMouseOverCol()), wxColour(255, 255, 255));
    EXPECT_EQ(row.GetVUIControlNode(), nullptr);
}

TEST(VaskTreeRootNode, WithoutATreeWindowItsColoursAreBlackAndWhite)
{
    TreeFrame frame;
    VaskTreeRootNode root(100, Color(0, 0, 0), &ShippedAssets());
    EXPECT_EQ(CtoWxC(root.GetBackgroundCol()), wxColour(0, 0, 0));
    EXPECT_EQ(CtoWxC(root.GetLineCol()), wxColour(255, 255, 255));
    EXPECT_FALSE(root.IsVisible());
    EXPECT_EQ(root.GetRoot(), &root);
}

// Runs the fixture for checks that abort. In the threadsafe style googletest starts the test
// program again for each EXPECT_DEATH and reruns the test up to it, so the child builds its own
// windows instead of using a forked copy.
class TreeNodesDeathTest : public TreeNodes
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        TreeNodes::SetUp();
    }
};

TEST_F(TreeNodesDeathTest, TheFreeAddAtPositionStopsOutsideTheList)
{
    Row();
    // With one row, index 1 equals the size. The node's own AddAtPosition answers false for this,
    // while the free function aborts.
    EXPECT_DEATH(AddAtPosition(tree, new PlainRow(1, 2, 3), 1), "src/VaskVUITree.*AddAtPosition.*0");
}

TEST_F(TreeNodesDeathTest, GetTreeOfARowStops)
{
    VaskLeafNode *row = Row();
    EXPECT_DEATH(GetTree(row), "src/VaskVUITree.*GetTree");
    EXPECT_DEATH(GetTree(static_cast<VaskMainVUITreeControl *>(nullptr)), "src/VaskVUITree.*GetTree");
    // Create is never called on this one, so it has no root to find.
    VaskMainVUITreeControl uncreated;
    EXPECT_DEATH(GetTree(&uncreated), "src/VaskVUITree.*GetTree.*GetTreeRoot");
}

TEST_F(TreeNodesDeathTest, ANodeAlreadyOnATreeCannotBeAddedAgain)
{
    VaskLeafNode *row = Row();
    EXPECT_DEATH(root->AddToEnd(row), "src/VaskVUITree.*CheckNewEntry.*OnTree");
}

TEST(VaskVUIControlNodeDeathTest, ARowUnderARootWithoutATreeWindowStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TreeFrame frame;
    VaskTreeRootNode root(100, Color(0, 0, 0), &ShippedAssets());
    // Gives the root's control a window directly under the frame, so the missing tree is what
    // stops the constructor.
    root.GetRootControl()->Create(0, 0, 100, 100, frame.holder, -1, nullptr, 0);
    EXPECT_DEATH(VaskVUIControlNode(new PlainRow(1, 2, 3), &root, true), "src/VaskVUITree.*VaskVUIControlNode.*tree");
}

} // namespace
