// The list-box rows: the list box's place and the row's width, the plain row
// that leaves its entries to the owner and reports nothing, and the
// enumerated-option row: its choices and selection from an option string,
// picks through the list's own open-and-pick path, and damaged strings.
#include <gtest/gtest.h>

#include "TextAssetSupport.h"
#include "VUITreeLB.h"
#include "VUITreeTestSupport.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// Overriding the alignment point fixes it at 40 for either row class, so the tests can state exact
// pixels instead of depending on what the tree would give.
template <class Row>
class At40 : public Row
{
public:
    At40() : Row(&ShippedAssets(), "Mode") {}
    int GetAllignmentPt() override { return 40; }
};

// The base fixture supplies the tree, the frame, InTree and the recorder whose hints list shows
// what a row reported to its group.
class ListBoxRows : public TreeRowTest
{};

// Opens the list box with a press and picks with keys.
void Pick(VaskListBox *box, std::initializer_list<int> keys)
{
    SendMouse(box, wxEVT_LEFT_DOWN, 3, 3);
    SendMouse(box, wxEVT_LEFT_UP, 3, 3);
    // An ASSERT inside a helper returns from the helper only. The calling test goes on, so its own
    // checks on the selection fail as well when the list did not open.
    ExpandedVaskListBox *list = box->GetExpandedBox();
    ASSERT_NE(list, nullptr);
    for (int code : keys)
    {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = code;
        list->ProcessWindowEvent(key);
    }
    // Events left over from the pick are handled here, so callers check the selection and the
    // hints afterwards.
    Pump();
}

// Copying the shown texts into a vector lets a test compare count, order and wording in one
// expectation.
std::vector<std::string> Entries(VaskListBox *box)
{
    std::vector<std::string> out;
    for (int i = 0; i < box->GetCount(); ++i)
        out.push_back(box->GetItemText(i));
    return out;
}

TEST_F(ListBoxRows, TheBoxSitsRightOfTheAlignmentPointCentredByItsHeight)
{
    auto *row = new At40<VUITreeLB>;
    // Before Create there is no list box to measure, so the width is just the alignment point plus
    // 4, that is 44.
    EXPECT_EQ(row->GetMaxWidth(), 44);
    EXPECT_EQ(row->GetMaxHeight(), 32);
    InTree(row);
    VaskListBox *box = row->GetListBox();
    ASSERT_NE(box, nullptr);
    VaskListBoxInfo info;
    ASSERT_TRUE(ShippedAssets().LoadListBoxCached("vuitree_listbox.lbs", info));
    // The height comes from the skin's own bitmaps instead of a fixed number, so the check still
    // holds if the skin's artwork changes size.
    const int H = info.bitmaps->GetHeight();
    EXPECT_EQ(box->GetHeight(), H);
    EXPECT_EQ(box->GetParent(), row);
    // The x is 40 + 15 = 55. The y centres the box on the row's middle line at 16 and cuts off the
    // fraction: a height of 20 gives 6, and a height of 21 gives 5.5, which becomes 5.
    EXPECT_EQ(wxPoint(box->GetPosX(), box->GetPosY()), wxPoint(55, static_cast<int>(16 - H * 0.5)));
    // The 23 covers the gap of 15 left of the box and 8 more to its right, so a box 120 wide makes
    // the row 40 + 120 + 23 = 183.
    EXPECT_EQ(row->GetMaxWidth(), 40 + box->GetWidth() + 23);
    EXPECT_EQ(row->GetWidth(), row->GetMaxWidth());
    EXPECT_TRUE(box->IsShown());
    // The cast matters because the row has more than one base, and the callback part need not
    // share the row's own address.
    EXPECT_EQ(box->GetDisplayCallback(), static_cast<LBDisplayCallback *>(row));
}

// Opening a plain row must neither fill nor clear the list. The first press leaves it at 0
// entries, and the two that the owner appends later are still exactly two after another opening
// and a pick.
TEST_F(ListBoxRows, APlainRowOpensEmptyAndItsPicksSendNothing)
{
    VUITreeLB *row = InTree(new VUITreeLB(&ShippedAssets(), "Mode"));
    VaskListBox *box = row->GetListBox();
    SendMouse(box, wxEVT_LEFT_DOWN, 3, 3);
    SendMouse(box, wxEVT_LEFT_UP, 3, 3);
    EXPECT_EQ(box->GetCount(), 0);
    box->HideExpandedBox();
    Pump();
    box->Append("Fast", nullptr);
    box->Append("Fine", nullptr);
    // End goes to index 1 and Return takes it, so the selection does change while the recorder
    // stays empty.
    Pick(box, {WXK_END, WXK_RETURN});
    EXPECT_EQ(box->GetSelected(), 1);
    EXPECT_EQ(box->GetCount(), 2);
    EXPECT_TRUE(recorder.hints.empty());
}

TEST_F(ListBoxRows, AnOptionStringShowsItsChoicesAndAPickReportsOnce)
{
    auto *row = InTree(new At40<VUITreeEnumLB>);
    // The number before the first bar is the selected index and the remaining parts are the
    // choices, so this string selects north out of four. Setting a value from code sends no hint;
    // only a pick does.
    row->SetValue("0|north|east|south|west");
    EXPECT_TRUE(recorder.hints.empty());
    VaskListBox *box = row->GetListBox();
    EXPECT_EQ(Entries(box), (std::vector<std::string>{"north", "east", "south", "west"}));
    EXPECT_EQ(box->GetSelected(), 0);
    EXPECT_EQ(box->GetShownText(), "north");

    // Home goes to index 0 and three Downs reach index 3, west. The moves themselves must not
    // report, which is why exactly one hint is expected after five keys.
    Pick(box, {WXK_HOME, WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_RETURN});
    EXPECT_EQ(box->GetSelected(), 3);
    std::string value;
    // GetValue gives back the whole option string with the new index in front, so the string is
    // the row's full state and the choices survive a pick.
    row->GetValue(value);
    EXPECT_EQ(value, "3|north|east|south|west");
    ASSERT_EQ(recorder.hints.size(), 1u);
    EXPECT_EQ(*recorder.hints[0].type, typeid(NodeChangedHint));
    EXPECT_EQ(recorder.hints[0].nodeID, row->GetVUIControlNode()->GetNodeID());
    // The sender is compared as a VaskControl pointer, since converting the row to that base may
    // change the address.
    EXPECT_EQ(recorder.hints[0].sender, static_cast<VaskControl *>(row));

    // Opening refills from the option string, keeping the new selection.
    SendMouse(box, wxEVT_LEFT_DOWN, 3, 3);
    // Four entries, not eight, show that the refill replaces the old ones. The selection stays at
    // 3 because the pick was already written into the option string that the refill reads.
    EXPECT_EQ(box->GetCount(), 4);
    EXPECT_EQ(box->GetSelected(), 3);
    box->HideExpandedBox();
    Pump();
}

TEST_F(ListBoxRows, ANegativeSelectionShowsNoEntrySelected)
{
    auto *row = InTree(new VUITreeEnumLB(&ShippedAssets(), "Quality"));
    row->SetValue("1|low|medium|high");
    EXPECT_EQ(row->GetListBox()->GetShownText(), "medium");
    // Medium is selected first, so -1 has to clear an existing selection and its shown text rather
    // than merely leave a new list untouched.
    row->SetValue("-1|low|medium|high");
    EXPECT_EQ(row->GetListBox()->GetCount(), 3);
    EXPECT_EQ(row->GetListBox()->GetSelected(), -1);
    EXPECT_EQ(row->GetListBox()->GetShownText(), "");
    std::string value;
    row->GetValue(value);
    // The negative index is kept in the value as given, although the list box shows nothing
    // selected.
    EXPECT_EQ(value, "-1|low|medium|high");
    EXPECT_TRUE(recorder.hints.empty());
}

TEST_F(ListBoxRows, ARowWithoutAGroupChangesItsSelectionSilently)
{
    VUITreeEnumLB row(&ShippedAssets(), "Quality");
    // Created straight on the frame with a null group, the row has nobody to report to; the pick
    // must still reach the option string, where End turns the index from 0 into 2.
    ASSERT_TRUE(row.Create(frame.holder, -1, nullptr, 0));
    row.SetValue("0|low|medium|high");
    Pick(row.GetListBox(), {WXK_END, WXK_RETURN});
    std::string value;
    row.GetValue(value);
    EXPECT_EQ(value, "2|low|medium|high");
    EXPECT_TRUE(recorder.hints.empty());
}

// The expected list comes from an EnumStringParser given the same text. The test therefore checks
// that the row agrees with the parser and keeps its index in range, without fixing what the parser
// makes of each string.
TEST_F(ListBoxRows, ADamagedStringLeavesAValidList)
{
    auto *row = InTree(new VUITreeEnumLB(&ShippedAssets(), "Quality"));
    const char *damaged[] = {"", "x", "7|a|b", "1|a|b\\", "|||", "-5|a", "1", "99999999999999999999|a|b", "2|a\\|b|c"};
    for (const char *text : damaged)
    {
        SCOPED_TRACE(text);
        // One row takes all the strings in turn, so entries or a selection left from the previous
        // string would show up as a mismatch.
        row->SetValue(text);
        EnumStringParser expected;
        expected.Initialize(text);
        VaskListBox *box = row->GetListBox();
        ASSERT_EQ(box->GetCount(), expected.GetSize());
        for (int i = 0; i < box->GetCount(); ++i)
            EXPECT_EQ(box->GetItemText(i), expected.GetEnumItem(i));
        EXPECT_GE(box->GetSelected(), -1);
        EXPECT_LT(box->GetSelected(), box->GetCount());
        // The list box knows -1 as its only empty selection, so any negative index from the parser
        // is expected as -1; a parsed -5 would appear as -1 here.
        EXPECT_EQ(box->GetSelected(), expected.GetSelection() < 0 ? -1 : expected.GetSelection());
        std::string value;
        row->GetValue(value);
        EXPECT_EQ(value, expected.GetEnumString());
    }
    EXPECT_TRUE(recorder.hints.empty());
}

TEST_F(ListBoxRows, SetValueBeforeCreateStopsTheProgram)
{
    // SetValue fills the list box through UpDateData, and a row that was never created has none.
    // The pattern ties the stop to that function, so a crash elsewhere would not pass.
    EXPECT_DEATH(
        {
            VUITreeEnumLB row(&ShippedAssets(), "Quality");
            row.SetValue("0|a|b");
        },
        "src/VUIControls.*UpDateData.*me");
}

class ListBoxRowsDeathTest : public ListBoxRows
{
protected:
    // The flag is set before the base SetUp and only in this derived fixture, so the threadsafe
    // style is asked for just where the toolkit and the shared assets are used inside the death
    // statement.
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ListBoxRows::SetUp();
    }
};

// A skin whose script fails has no image cache: Create stops, naming the
// skin, before anything reads the missing cache.
TEST_F(ListBoxRowsDeathTest, AFailingListBoxSkinStopsCreate)
{
    // Adding the row to the tree is enough to reach Create, which loads the skin at once; no
    // separate start call is needed. The skin is replaced before the row is added, and only within
    // the child process.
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
            AddToEnd(tree, new VUITreeLB(&ShippedAssets(), "Mode"));
        },
        "src/VUIControls.*Create.*vuitree_listbox.lbs");
}

} // namespace
