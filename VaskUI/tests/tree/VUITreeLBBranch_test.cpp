// The list-box branch: its list box's place in the header while collapsed and
// expanded, the header's width, and the routing of the list's refill and pick.
#include <gtest/gtest.h>

#include "TextAssetSupport.h"
#include "VUITreeLBBranch.h"
#include "VUITreeTestSupport.h"
#include "VaskVUIBranchControl.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// Counts the hooks, and fills the list on every refill.
class CountingBranch : public VaskLBBranchNode
{
public:
    using VaskLBBranchNode::VaskLBBranchNode;
    // OnStartUp is only counted, so a test can tell whether DoStartSequence reached the hook; the
    // counter staying at 0 shows that the start has not run.
    void OnStartUp() override { ++startUps; }
    void OnItemSelected() override { ++picks; }
    // Clearing before appending keeps the count at 2 however often the list opens; without
    // ClearAll a second opening would hold 4 entries. The entry order matters, since the tests
    // expect the last one, Billow, at index 1.
    void UpDateData(VaskListBox *box) override
    {
        ++refills;
        box->ClearAll();
        box->Append("Ridged", nullptr);
        box->Append("Billow", nullptr);
    }
    int startUps = 0;
    int picks = 0;
    int refills = 0;
};

// Each test gets a fresh tree holding one CountingBranch with one plain row under it.
// DoStartSequence is left to the tests, because one of them needs the branch before its list box
// exists.
class ListBoxBranch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree = new VaskMainVUITreeControl;
        // A fatal failure in SetUp makes gtest skip the test body, so the bodies use tree and
        // branch without checking them for null.
        ASSERT_TRUE(tree->Create(200, &ShippedAssets(), 0, 0, 700, 500, frame.holder, -1, nullptr, 0));
        branch = new CountingBranch(GetTree(tree), "Basis");
        GetTree(tree)->AddToEnd(branch);
        AddToEnd(branch, new PlainRow(40, 150, 40));
        tree->RefreshTree();
    }
    // TearDown runs before the fixture's members are destroyed, so frame, whose holder is the
    // tree's parent, is still alive while the tree goes and Pump runs.
    void TearDown() override
    {
        tree->Destroy();
        Pump();
    }

    TreeFrame frame;
    VaskMainVUITreeControl *tree = nullptr;
    CountingBranch *branch = nullptr;
};

TEST_F(ListBoxBranch, TheListBoxIsCentredCollapsedAndAtTheTopExpanded)
{
    VaskVUIBranchControl *header = branch->GetBranchControl();
    // The expected positions are written relative to the alignment point, so they hold whatever
    // value this branch returns. With a point of 30, the box would stand at x 45 and the header
    // would be 290 wide.
    const int A = header->GetAllignmentPt();
    EXPECT_EQ(header->GetMaxWidth(), A + 260);
    EXPECT_EQ(header->GetExpGapFromTop(), 0);
    branch->DoStartSequence();
    EXPECT_EQ(branch->startUps, 1);
    VaskListBox *box = branch->GetListBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetParent(), header);
    EXPECT_EQ(box->GetWidth(), 120);
    EXPECT_EQ(box->GetHeight(), 20);
    EXPECT_EQ(box->GetPosX(), A + 15);
    // A box 20 high at y 8 has its middle at y 18; expanding moves it up to y 0 and leaves its x
    // alone.
    EXPECT_EQ(box->GetPosY(), 8);
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(box->GetDisplayCallback(), branch);
    // The toggle's place is recorded after the start and compared after both Exp and Col, to show
    // that only the list box moves.
    const wxPoint toggle(header->GetToggle()->GetPosX(), header->GetToggle()->GetPosY());

    branch->Exp();
    EXPECT_EQ(box->GetPosY(), 0);
    EXPECT_EQ(box->GetPosX(), A + 15);
    EXPECT_EQ(wxPoint(header->GetToggle()->GetPosX(), header->GetToggle()->GetPosY()), toggle);
    branch->Col();
    EXPECT_EQ(box->GetPosY(), 8);
    EXPECT_EQ(wxPoint(header->GetToggle()->GetPosX(), header->GetToggle()->GetPosY()), toggle);
    // The collapsed header keeps its extra width whatever the box's width.
    EXPECT_EQ(header->GetWidth(), A + 260);
}

// Without DoStartSequence there is no list box, so Exp and Col have to cope with a null one; the
// test also shows that neither of them triggers the start.
TEST_F(ListBoxBranch, ExpandingBeforeTheStartMovesNothing)
{
    branch->Exp();
    branch->Col();
    EXPECT_EQ(branch->GetListBox(), nullptr);
    EXPECT_EQ(branch->startUps, 0);
}

TEST_F(ListBoxBranch, OpeningRefillsFirstEveryTimeAndAPickCallsOnItemSelectedOnce)
{
    branch->DoStartSequence();
    VaskListBox *box = branch->GetListBox();
    for (int opening = 1; opening <= 2; ++opening)
    {
        SCOPED_TRACE(opening);
        SendMouse(box, wxEVT_LEFT_DOWN, 5, 5);
        // The expanded list is fetched again on each round rather than kept from the last opening,
        // and the assertion stops the test before a null one is used.
        ExpandedVaskListBox *list = box->GetExpandedBox();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(branch->refills, opening);
        EXPECT_EQ(box->GetCount(), 2);
        // End moves to the last entry, index 1, and Return takes it. The second round picks the
        // same index again and must still count, so picks rises from 1 to 2.
        for (int code : {WXK_END, WXK_RETURN})
        {
            wxKeyEvent key(wxEVT_CHAR);
            key.m_keyCode = code;
            list->ProcessWindowEvent(key);
        }
        Pump();
        EXPECT_EQ(box->GetSelected(), 1);
        EXPECT_EQ(branch->picks, opening);
    }
    // A pick reported by another control is not the branch's.
    PlainRow other(1, 2, 3);
    // The group is told of a selection whose sender is an unrelated row; picks stays at 2 because
    // the branch has to compare the sender with its own list box.
    box->GetGroup()->ControlSelected(0, &other);
    EXPECT_EQ(branch->picks, 2);
}

TEST(VaskLBBranchNode, WithoutADerivedBranchTheBoxHasNoEntriesToOpen)
{
    TreeFrame frame;
    auto *tree = new VaskMainVUITreeControl;
    ASSERT_TRUE(tree->Create(200, &ShippedAssets(), 0, 0, 700, 500, frame.holder, -1, nullptr, 0));
    auto *branch = new VaskLBBranchNode(GetTree(tree), "Plain");
    GetTree(tree)->AddToEnd(branch);
    tree->RefreshTree();
    branch->DoStartSequence();
    // The base class appends nothing on the refill, so the press finds 0 entries, no expanded list
    // is made and the selection stays at -1.
    SendMouse(branch->GetListBox(), wxEVT_LEFT_DOWN, 5, 5);
    EXPECT_EQ(branch->GetListBox()->GetCount(), 0);
    EXPECT_EQ(branch->GetListBox()->GetExpandedBox(), nullptr);
    EXPECT_EQ(branch->GetListBox()->GetSelected(), -1);
    tree->Destroy();
    Pump();
}

class ListBoxBranchDeathTest : public ListBoxBranch
{
protected:
    // The threadsafe style runs the test binary again for the child process, which goes through
    // SetUp itself before it reaches the death statement. The flag has to be set before
    // EXPECT_DEATH is evaluated.
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ListBoxBranch::SetUp();
    }
};

// A skin whose script fails has no image cache: the start stops, naming the
// skin, before anything reads the missing cache.
TEST_F(ListBoxBranchDeathTest, AFailingListBoxSkinStopsTheStart)
{
    // The statement runs in a child process, so replacing the skin in the shared assets does not
    // reach later tests. The replacement takes over the platform and language fields of the
    // shipped asset, so it differs in its text and not in those fields. The pattern requires the
    // message to name the source file, the function and the skin.
    EXPECT_DEATH(
        {
            RecordingUIServices ui;
            ScopedServices installed(&ui);
            Asset *shipped = nullptr;
            ShippedAssets().GetAsset("vuitree_listbox.lbs", shipped);
            auto *broken = new MemoryTextAsset("vuitree_listbox.lbs", "size rgb 4 2\nfinish\n");
            broken->platform = shipped->platform;
            broken->language = shipped->language;
            broken->sublanguage = shipped->sublanguage;
            ShippedAssets().SetAsset(broken);
            branch->DoStartSequence();
        },
        "src/VUITreeLBBranch.*DoStartSequence.*vuitree_listbox.lbs");
}

} // namespace
