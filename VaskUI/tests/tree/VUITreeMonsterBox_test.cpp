// The monster-box row: the toggle's and the list's places, the collapsed and
// expanded sizes, SetExpanded and toggle clicks laying the tree out, the
// list's size drags and MonSizeChangeHint followed by the tree, the kept
// expanded picture, the frame bitmaps' ownership and the outside group.
#include <gtest/gtest.h>

#include "VUITreeMonsterBox.h"
#include "VUITreeTestSupport.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// Counts its deletions.
class CountedBitmap : public wxBitmap
{
public:
    // The counter belongs to the test and is reached through a pointer, so it can still be read
    // after the bitmap is gone. It must outlive every bitmap that points to it.
    explicit CountedBitmap(int *deleted) : wxBitmap(8, 8), deleted(deleted) {}
    ~CountedBitmap() override { ++*deleted; }
    int *deleted;
};

class At50 : public VUITreeMonsterBox
{
public:
    // With the defaults the row has no frame bitmaps, owns nothing and gets no outside group, so
    // its list falls back on the row's own group.
    At50(int w, int h, VaskControlGroup *group = nullptr, const wxBitmap *f1 = nullptr, const wxBitmap *f2 = nullptr,
         const wxBitmap *f3 = nullptr, bool own = false)
        : VUITreeMonsterBox(&ShippedAssets(), "Layers", f1, f2, f3, own, w, h, ListName(), group)
    {}
    int GetAllignmentPt() override { return 50; }
    // The name is needed while the base class is being constructed, before any member of At50
    // exists. A static local is built on first use, so it is ready by then, and it outlives every
    // row.
    static std::string &ListName()
    {
        static std::string name = "layers";
        return name;
    }
};

// The tests share a tree that starts without rows, and measure mostly by how its height changes,
// so the height of an empty tree never has to be known.
class MonsterRow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree = new VaskMainVUITreeControl;
        ASSERT_TRUE(tree->Create(300, &ShippedAssets(), 0, 0, 620, 540, frame.holder, -1, nullptr, 0));
    }
    void TearDown() override
    {
        tree->Destroy();
        Pump();
    }
    At50 *InTree(At50 *row)
    {
        AddToEnd(tree, row);
        tree->RefreshTree();
        // Yielding lets pending size and layout events run before a test reads positions.
        wxYield();
        return row;
    }
    int TreeHeight() { return tree->GetTreeRoot()->GetHeight(); }
    // Takes the last row out of the tree and deletes its node, which deletes the row.
    void DeleteLast()
    {
        // Once the node is deleted, any row or list pointer that a test still holds is dangling,
        // so whatever is needed later must be read before this call.
        VaskLeafNode *node = nullptr;
        ASSERT_TRUE(GetTree(tree)->RemoveFromEnd(node));
        delete node;
    }

    TreeFrame frame;
    VaskMainVUITreeControl *tree = nullptr;
};

// The toggle acts on the release, so a click needs both events; the point 3,3 lies inside its 11
// by 11 area.
void Click(wxWindow *w)
{
    SendMouse(w, wxEVT_LEFT_DOWN, 3, 3);
    SendMouse(w, wxEVT_LEFT_UP, 3, 3);
}

// The real window size is read after pending events have run, unlike GetMaxWidth and GetMaxHeight,
// which the tests read straight from the row.
wxSize Shown(wxWindow *w)
{
    wxYield();
    return w->GetSize();
}

TEST_F(MonsterRow, ANewRowIsCollapsedWithItsToggleAndListInPlace)
{
    At50 *row = InTree(new At50(180, 100));
    VaskVUIMonToggleButton *toggle = row->GetToggle();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(wxSize(toggle->GetWidth(), toggle->GetHeight()), wxSize(11, 11));
    // The toggle is centred on the alignment point and on the middle line: 50 - 5 = 45 and 16 - 5
    // = 11, where 5 is half of 11 rounded down.
    EXPECT_EQ(wxPoint(toggle->GetPosX(), toggle->GetPosY()), wxPoint(45, 11));
    EXPECT_EQ(row->GetHalfToggleWidth(), 5);
    VaskMonsterBox *list = row->GetMonsterBox();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetParent(), row);
    // The list starts right after the toggle, at 45 + 11 = 56, and its top lies on the row's
    // middle line at 16.
    EXPECT_EQ(wxPoint(list->GetPosX(), list->GetPosY()), wxPoint(56, 16));
    EXPECT_EQ(list->GetListName(), "layers");
    Color mo;
    ShippedAssets().GetColour("vuiedit_scrollbar_mo", mo);
    EXPECT_EQ(list->scrollColour, mo);

    EXPECT_FALSE(row->GetExpanded());
    EXPECT_FALSE(toggle->GetOn());
    EXPECT_FALSE(list->IsShown());
    // Collapsed, the row ends where the toggle does, at 45 + 11 = 56, and the hidden list adds
    // nothing to either size.
    EXPECT_EQ(row->GetMaxWidth(), 56);
    EXPECT_EQ(row->GetMaxHeight(), 32);
    EXPECT_EQ(Shown(row), wxSize(56, 32));
    EXPECT_EQ(list->GetGroup(), row->GetOwnGroup());
}

TEST_F(MonsterRow, SetExpandedShowsTheListAndLaysTheTreeOutOnce)
{
    At50 *row = InTree(new At50(180, 100));
    const int before = TreeHeight();
    row->SetExpanded(true, true);
    EXPECT_TRUE(row->GetExpanded());
    EXPECT_TRUE(row->GetToggle()->GetOn());
    EXPECT_TRUE(row->GetMonsterBox()->IsShown());
    // The width is 56 + 180 - 1 = 235 and the height 16 + 100 = 116. The tree therefore grows by
    // 116 - 32 = 84.
    EXPECT_EQ(row->GetMaxWidth(), 235);
    EXPECT_EQ(row->GetMaxHeight(), 116);
    EXPECT_EQ(Shown(row), wxSize(235, 116));
    EXPECT_EQ(TreeHeight(), before + 84);
    // The same state again changes nothing, not even the toggle.
    row->GetToggle()->SetOn(false);
    // The toggle was switched off by hand just before, so a repeated call that did any work would
    // switch it on again. It stays off, which shows that the call returns early.
    row->SetExpanded(true, true);
    EXPECT_FALSE(row->GetToggle()->GetOn());
    EXPECT_TRUE(row->GetMonsterBox()->IsShown());

    row->SetExpanded(false, true);
    EXPECT_FALSE(row->GetMonsterBox()->IsShown());
    EXPECT_EQ(Shown(row), wxSize(56, 32));
    EXPECT_EQ(TreeHeight(), before);
}

TEST_F(MonsterRow, SetExpandedBeforeCreateOnlyRecordsAndCreateStartsFromIt)
{
    auto *row = new At50(180, 100);
    // With no windows yet, the call can only store the state: the list is null and the height
    // still 32. Create then has to read that state and set the toggle, the list and the sizes from
    // it.
    row->SetExpanded(true, true);
    EXPECT_TRUE(row->GetExpanded());
    EXPECT_EQ(row->GetMonsterBox(), nullptr);
    EXPECT_EQ(row->GetMaxHeight(), 32);
    InTree(row);
    EXPECT_TRUE(row->GetToggle()->GetOn());
    EXPECT_TRUE(row->GetMonsterBox()->IsShown());
    EXPECT_EQ(Shown(row), wxSize(235, 116));
}

TEST_F(MonsterRow, AToggleClickGrowsTheTreeByTheListHeightLessSixteen)
{
    At50 *row = InTree(new At50(200, 150));
    const int before = TreeHeight();
    // The press alone must leave the row collapsed; the state changes on the release.
    SendMouse(row->GetToggle(), wxEVT_LEFT_DOWN, 3, 3);
    EXPECT_FALSE(row->GetExpanded());
    SendMouse(row->GetToggle(), wxEVT_LEFT_UP, 3, 3);
    EXPECT_TRUE(row->GetExpanded());
    EXPECT_TRUE(row->GetToggle()->GetOn());
    EXPECT_TRUE(row->GetMonsterBox()->IsShown());
    // The list's first 16 pixels fit within the collapsed height of 32, since it begins at y 16. A
    // list 150 high makes the row 166 high, which is 134 more than before.
    EXPECT_EQ(TreeHeight(), before + 150 - 16);
    EXPECT_EQ(Shown(row), wxSize(255, 166));
    Click(row->GetToggle());
    EXPECT_FALSE(row->GetExpanded());
    EXPECT_FALSE(row->GetToggle()->GetOn());
    EXPECT_EQ(TreeHeight(), before);
}

TEST_F(MonsterRow, EverySizeHintFromTheListLaysTheTreeOutWithTheNewSize)
{
    At50 *row = InTree(new At50(180, 100));
    row->SetExpanded(true, true);
    VaskMonsterBox *list = row->GetMonsterBox();
    const int before = TreeHeight();
    // Drag the grip down in two steps.
    const int x = list->GetListWidth() - 15;
    // The press has to land on the grip near the list's lower right corner. The assertion after it
    // stops the test if the point misses, since the moves would then resize nothing.
    const int y = list->GetListHeight() - 17;
    SendMouse(list, wxEVT_LEFT_DOWN, x, y);
    ASSERT_TRUE(list->IsDraggingGrip());
    // No event loop runs inside the drag: the capture stays.
    SendMouse(list, wxEVT_MOTION, x, y + 20);
    // The list has grown from 100 to 120, so the row is 16 + 120 = 136 high, already during the
    // drag and not just at the release.
    EXPECT_EQ(row->GetMaxHeight(), 136);
    EXPECT_EQ(TreeHeight(), before + 20);
    EXPECT_EQ(row->GetSize().GetHeight(), 136);
    // The move is measured from the press and not from the last step: 50 down gives a list of 150
    // and a row of 166, where adding the steps would give 186.
    SendMouse(list, wxEVT_MOTION, x, y + 50);
    EXPECT_EQ(row->GetMaxHeight(), 166);
    EXPECT_EQ(TreeHeight(), before + 50);
    SendMouse(list, wxEVT_LEFT_UP, x, y + 50);
    EXPECT_EQ(Shown(row).GetHeight(), 166);

    // A hint broadcast through the list's group does the same.
    list->VaskWindow::SetSize(180, 90);
    // The qualified SetSize changes the list without telling the row, so the row keeps its old
    // size until this hint arrives. With a list 90 high it becomes 106, which is 10 less than the
    // starting 116.
    MonSizeChangeHint hint;
    row->GetOwnGroup()->Update(0, list, &hint);
    EXPECT_EQ(Shown(row), wxSize(235, 106));
    EXPECT_EQ(TreeHeight(), before - 10);
    // Other hints and the row's own are ignored.
    list->VaskWindow::SetSize(180, 120);
    // The list is now 120 high, so a row that reacted would become 136. Staying at 106 shows that
    // both the type of the hint and its sender are checked.
    NodeChangedHint other;
    row->GetOwnGroup()->Update(0, list, &other);
    row->GetOwnGroup()->Update(0, row, &hint);
    EXPECT_EQ(Shown(row), wxSize(235, 106));
}

TEST_F(MonsterRow, TheKeptPictureIsReusedWhenTheListShrinksAndRebuiltWhenItGrows)
{
    At50 *row = InTree(new At50(180, 100));
    row->SetExpanded(true, true);
    const wxColour first = CtoWxC(row->GetBackgroundCol());
    const wxColour line = CtoWxC(row->GetLineCol());
    wxBitmap drawn = DrawnBitmap(*row, 235, 116);
    EXPECT_EQ(PixelAt(drawn, 50, 100), line);
    EXPECT_EQ(PixelAt(drawn, 20, 100), first);

    row->SetBackgroundCol(Color(1, 0, 0));
    // A list 80 high needs only 96 rows of the kept 116, so the old picture is reused and still
    // shows the first background, not the red just set. The blue canvas would show wherever
    // nothing was painted.
    row->GetMonsterBox()->VaskWindow::SetSize(160, 80);
    drawn = DrawnBitmap(*row, 235, 116, *wxBLUE);
    EXPECT_EQ(PixelAt(drawn, 20, 80), first);
    EXPECT_EQ(PixelAt(drawn, 50, 80), line);

    // The row now needs 16 + 120 = 136, more than the kept 116, so the picture is rebuilt with the
    // red background. Growth in height alone is enough, as the width has gone down from 235 to
    // 215.
    row->GetMonsterBox()->VaskWindow::SetSize(160, 120);
    drawn = DrawnBitmap(*row, 215, 136);
    EXPECT_EQ(PixelAt(drawn, 20, 80), wxColour(255, 0, 0));
    EXPECT_EQ(PixelAt(drawn, 50, 130), line);
}

TEST_F(MonsterRow, CollapsedItDrawsAsTheRowBase)
{
    At50 *row = InTree(new At50(180, 100));
    const wxBitmap drawn = DrawnBitmap(*row, 56, 32);
    const wxColour line = CtoWxC(row->GetLineCol());
    // The connector shows at the top of the row and to the right of its centre, while the centre
    // point itself keeps the background colour.
    EXPECT_EQ(PixelAt(drawn, 50, 0), line);
    EXPECT_EQ(PixelAt(drawn, 53, 16), line);
    EXPECT_EQ(PixelAt(drawn, 50, 16), CtoWxC(row->GetBackgroundCol()));
}

TEST_F(MonsterRow, OwnedFrameBitmapsAreFreedOnceAndBorrowedOnesNever)
{
    // The number freed counts distinct bitmaps: three when all differ, two when the same one is
    // passed twice, because an owned bitmap used in two places must be deleted once. A borrowing
    // row frees none, created or not.
    struct Case
    {
        bool own;
        bool created;
        bool sameTwice;
        int freed;
    } cases[] = {
        {true, true, false, 3},   {true, false, false, 3}, {false, true, false, 0},
        {false, false, false, 0}, {true, true, true, 2},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.own) + std::to_string(c.created) + std::to_string(c.sameTwice));
        int deleted = 0;
        auto *a = new CountedBitmap(&deleted);
        auto *b = new CountedBitmap(&deleted);
        auto *d = c.sameTwice ? b : new CountedBitmap(&deleted);
        auto *row = new At50(180, 100, nullptr, a, b, d, c.own);
        // Both ways a row can end are covered: through its tree node after Create, and by a plain
        // delete of a row that never had a window. Ownership has to be settled in either case.
        if (c.created)
        {
            InTree(row);
            row->SetExpanded(true, true);
            DrawnBitmap(*row->GetMonsterBox(), 180, 100);
            // Drawing the list uses the frames but must not delete them; they live until the row
            // goes.
            EXPECT_EQ(deleted, 0);
            DeleteLast();
        }
        else
            delete row;
        EXPECT_EQ(deleted, c.freed);
        // Borrowed bitmaps are still the test's to free, and the shared one is deleted only once
        // here too.
        if (!c.own)
        {
            delete a;
            delete b;
            if (!c.sameTwice)
                delete d;
        }
    }
}

TEST_F(MonsterRow, TheOutsideGroupHearsTheListAndForgetsTheRowWithIt)
{
    // This group is a local of the test and is gone before TearDown destroys the tree, so the row
    // that refers to it has to be deleted within the body.
    HintRecorder outside;
    auto *row = InTree(new At50(180, 100, &outside));
    VaskMonsterBox *list = row->GetMonsterBox();
    EXPECT_EQ(list->GetGroup(), &outside);
    // The list reports to the outside group, and the row hears those reports because its own group
    // is registered there. Without that link a drag would resize the list and leave the tree as it
    // was.
    EXPECT_TRUE(outside.CurrentlyRegistered(row->GetOwnGroup()));
    row->SetExpanded(true, true);
    const int before = TreeHeight();
    // The list's own reports go to the outside group, and the row follows.
    const int x = list->GetListWidth() - 15;
    const int y = list->GetListHeight() - 17;
    SendMouse(list, wxEVT_LEFT_DOWN, x, y);
    SendMouse(list, wxEVT_MOTION, x, y + 30);
    SendMouse(list, wxEVT_LEFT_UP, x, y + 30);
    EXPECT_EQ(TreeHeight(), before + 30);
    ASSERT_FALSE(outside.hints.empty());
    EXPECT_EQ(*outside.hints.back().type, typeid(MonSizeChangeHint));

    // The address is saved before the row is deleted and serves afterwards only as a key for the
    // lookup; it is never dereferenced.
    VaskControlGroup *own = row->GetOwnGroup();
    DeleteLast();
    EXPECT_FALSE(outside.CurrentlyRegistered(own));
    EXPECT_TRUE(outside.IsEmpty());
    // The next broadcast reaches no freed row.
    MonSizeChangeHint hint;
    // Clearing the earlier reports leaves exactly one hint to count, the one sent here. The call
    // also has to finish without touching the group that went with the row.
    outside.hints.clear();
    outside.Update(0, nullptr, &hint);
    EXPECT_EQ(outside.hints.size(), 1u);
}

} // namespace
