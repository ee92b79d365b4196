// The check-box row on a shown frame: values set and clamped without a hint,
// the row before Create, clicks through the toggle's own handlers with the
// one node hint after the change, other controls' hints, the drawing kept
// after the first paint, and the toggle placed by its image set.
#include <gtest/gtest.h>

#include "GraphicsFunctions.h"
#include "VUITreeCheckBox.h"
#include "VUIValueRowTestSupport.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// Reads the row's value at each node hint, as an owner does.
class ReadingRecorder : public HintRecorder
{
public:
    void Update(unsigned int id, VaskControl *sender, VaskControlHint *hint) override
    {
        // A hint that arrives before the test has set row is still recorded below, only without a
        // reading.
        if (row != nullptr)
        {
            // Starts at -1, which the tests never expect, so a GetValue that writes nothing shows
            // up as a wrong reading.
            int v = -1;
            row->GetValue(v);
            seen.push_back(v);
        }
        HintRecorder::Update(id, sender, hint);
    }
    VUITreeCheckBox *row = nullptr;
    std::vector<int> seen;
};

class CheckBoxRow : public ValueRowTest
{
protected:
    // Creates the row outside a tree, straight on the frame's holder. The test owns the result and
    // must delete it, and a group passed as g has to outlive the row. Without g the row reports to
    // the fixture's own group.
    VUITreeCheckBox *Make(VaskControlGroup *g = nullptr)
    {
        auto *row = new VUITreeCheckBox(&ShippedAssets(), "Check", false);
        // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(row->Create(frame.holder, -1, g != nullptr ? g : &group, 0));
        return row;
    }
    static int Value(VUITreeCheckBox *row)
    {
        int v = -1;
        row->GetValue(v);
        return v;
    }
    // Sends enter, press and release straight to the toggle's handlers, all at the same point, so
    // that the release falls where the press did. Nothing is pumped: the tests expect value and
    // hint to be there when this returns.
    static void Click(VUITreeCheckBox *row)
    {
        VUITreeSubButtonToggle *t = row->GetToggle();
        SendMouse(t, wxEVT_ENTER_WINDOW, 4, 4);
        SendMouse(t, wxEVT_LEFT_DOWN, 4, 4);
        SendMouse(t, wxEVT_LEFT_UP, 4, 4);
    }
};

TEST_F(CheckBoxRow, SetValueClampsAndSendsNothing)
{
    VUITreeCheckBox *row = Make();
    EXPECT_EQ(Value(row), 0);
    // The order makes each write flip the row, which starts at 0: 2 turns it on, -1 off, 1 on, 0
    // off, 5 on, -3 off. A write that did nothing would therefore fail its own case.
    const struct
    {
        int set;
        int want;
    } cases[] = {{2, 1}, {-1, 0}, {1, 1}, {0, 0}, {5, 1}, {-3, 0}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.set);
        row->SetValue(c.set);
        EXPECT_EQ(Value(row), c.want);
        EXPECT_EQ(row->GetToggle()->GetOn(), c.want == 1);
    }
    EXPECT_TRUE(group.hints.empty());
    delete row;
}

TEST_F(CheckBoxRow, BeforeCreateTheRowIsOffAndIgnoresSetValue)
{
    auto *row = new VUITreeCheckBox(&ShippedAssets(), "Check", false);
    EXPECT_EQ(Value(row), 0);
    // The toggle holds the state and does not exist yet, so this write is dropped and not kept for
    // a later Create.
    row->SetValue(1);
    EXPECT_EQ(Value(row), 0);
    EXPECT_EQ(row->GetToggle(), nullptr);
    delete row; // never created: no assertion
}

TEST_F(CheckBoxRow, AClickSendsOneChangedHintAfterTheToggleChanged)
{
    ReadingRecorder reader;
    VUITreeCheckBox *row = Make(&reader);
    // Set only once the row is made. The count of one hint after the first click still covers
    // Create, so creation must send nothing.
    reader.row = row;
    Click(row);
    EXPECT_EQ(Value(row), 1);
    ASSERT_EQ(reader.hints.size(), 1u);
    EXPECT_EQ(reader.hints[0].type, &typeid(NodeChangedHint));
    EXPECT_EQ(reader.hints[0].sender, row);
    // The value read from inside Update is already the new one. A hint sent before the toggle
    // changed would have read 0 here.
    EXPECT_EQ(reader.seen, (std::vector<int>{1}));

    Click(row);
    EXPECT_EQ(Value(row), 0);
    ASSERT_EQ(reader.hints.size(), 2u);
    EXPECT_EQ(reader.hints[1].type, &typeid(NodeChangedHint));
    EXPECT_EQ(reader.seen, (std::vector<int>{1, 0}));
    delete row;
}

TEST_F(CheckBoxRow, InATreeTheHintCarriesTheNodeID)
{
    auto *tree = new VaskMainVUITreeControl;
    ASSERT_TRUE(tree->Create(300, &ShippedAssets(), 0, 0, 600, 500, frame.holder, -1, nullptr, 0));
    tree->GetTreeControlGroup()->Register(&group);
    auto *row = new VUITreeCheckBox(&ShippedAssets(), "Check", false);
    auto *node = AddToEnd(tree, row);
    tree->RefreshTree();
    Click(row);
    // Asserted, since back() on an empty list would be undefined.
    ASSERT_EQ(NodeHints().size(), 1u);
    EXPECT_EQ(group.hints.back().nodeID, node->GetNodeID());
    // Rules out -1, the ID a row reports outside a tree, which could otherwise match on both sides
    // of the check above.
    EXPECT_GE(node->GetNodeID(), 0);
    // The fixture's group outlives the tree, so it is taken out of the tree's group before the
    // tree goes.
    tree->GetTreeControlGroup()->DeRegister(&group);
    tree->Destroy();
    Pump();
}

TEST_F(CheckBoxRow, OnlyIntegerHintsOfOtherControlsReachTheOwner)
{
    VUITreeCheckBox *row = Make();
    // The toggle reports to this inner group and not to the owner's. Calling its Update directly
    // stands in for a hint from some further control inside the row.
    VaskControlGroup *inner = row->GetToggle()->GetGroup();
    ASSERT_NE(inner, nullptr);
    VaskControl other;
    RealValChanged real(1.0);
    StringValChanged text("1");
    inner->Update(0, &other, &real);
    inner->Update(0, &other, &text);
    EXPECT_TRUE(group.hints.empty());
    EXPECT_EQ(Value(row), 0);
    IntValChanged on(1);
    // The sender is not the toggle, yet the row takes over the 1 and tells its owner once.
    inner->Update(0, &other, &on);
    EXPECT_EQ(Value(row), 1);
    EXPECT_EQ(NodeHints(), (std::vector<const std::type_info *>{Changed()}));
    delete row;
}

TEST_F(CheckBoxRow, TheLabelAndLineAreDrawnOnceAndKept)
{
    VUITreeCheckBox *row = Make();
    const int A = row->GetAllignmentPt();
    const int W = row->GetMaxWidth();
    const int H = row->GetMaxHeight();
    // The base row's width: its alignment point is the name's width plus 20, so 103 more makes the
    // name's width plus 123.
    EXPECT_EQ(W, A + 103);
    EXPECT_EQ(H, 32);
    const wxColour line = CtoWxC(row->GetLineCol());
    const wxBitmap first = DrawnBitmap(*row, W, H, *wxRED);
    // The line runs at half the row height, 32 / 2 = 16, and still shows at A + 17, the last
    // column before the toggle at A + 18.
    EXPECT_EQ(PixelAt(first, A + 10, 16), line);
    EXPECT_EQ(PixelAt(first, A + 17, 16), line);
    EXPECT_NE(PixelAt(first, A + 10, 10), line);
    // Renamed after the first paint: the kept picture stays.
    row->ChangeName("Another name");
    row->SetLineCol(Color(1.0, 0.0, 0.0));
    const wxBitmap second = DrawnBitmap(*row, W, H, *wxGREEN);
    // ASSERT stops at the first differing pixel, so a repainted row reports one place and not
    // hundreds.
    for (int x = 0; x < W; x += 3)
        for (int y = 0; y < H; y += 3)
            ASSERT_EQ(PixelAt(second, x, y), PixelAt(first, x, y)) << x << "," << y;
    delete row;
}

TEST_F(CheckBoxRow, TheToggleIsSizedByItsImagesAndCentred)
{
    const VaskwxBitmapCache *images = nullptr;
    ASSERT_TRUE(ShippedAssets().LoadImagesCached("vui_tree_x.sts", images));
    VUITreeCheckBox *row = Make();
    EXPECT_EQ(row->GetToggle()->GetWidth(), images->GetWidth());
    EXPECT_EQ(row->GetToggle()->GetHeight(), images->GetHeight());
    EXPECT_EQ(row->GetToggle()->GetPosX(), row->GetAllignmentPt() + 18);
    // 16 is the middle of the 32 pixel row, and the cast drops the fraction: an image 17 high
    // gives 16 - 8.5 = 7.5, so 7.
    EXPECT_EQ(row->GetToggle()->GetPosY(), static_cast<int>(16 - images->GetHeight() * 0.5));
    EXPECT_TRUE(row->GetToggle()->IsVisible());

    // Off an empty box, on a cross through its middle.
    wxColour mark, face;
    ASSERT_TRUE(ShippedAssets().GetColour("vuiedit_tree_fg", mark));
    ASSERT_TRUE(ShippedAssets().GetColour("vuitree_lb_face", face));
    const int w = images->GetWidth();
    const int h = images->GetHeight();
    EXPECT_EQ(PixelAt(DrawnBitmap(*row->GetToggle(), w, h), w / 2, h / 2), face);
    // No click is sent: the write alone has to change what the toggle draws.
    row->SetValue(1);
    EXPECT_EQ(PixelAt(DrawnBitmap(*row->GetToggle(), w, h), w / 2, h / 2), mark);
    delete row;
}

} // namespace
