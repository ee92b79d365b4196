// Pop-up menus made under the private display with a recording group and a
// test control as their pop-up button: the rows and the frame built from the
// item list, mouse events in menu coordinates and focus and capture losses
// synthesised through the menu's handlers, the drawing read back through
// OnDraw, and rows appended and removed.
#include "ControlTestSupport.h"

#include <wx/dcmemory.h>

#include "VaskMenu.h"
#include "VaskMenuItem.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

const wxColour kBack(30, 30, 120);
const wxColour kLight(200, 20, 20);
const wxColour kHead(20, 160, 40);
const wxColour kText(240, 240, 0);

// Larger than the item font on purpose: a menu built from an item list takes its row height from
// this font, one that starts empty from the item font, and the tests can tell which was used.
wxFont TitleFont()
{
    return wxFont(wxFontInfo(12).Bold().FaceName("DejaVu Sans"));
}
wxFont ItemFont()
{
    return wxFont(wxFontInfo(10).FaceName("DejaVu Sans"));
}

wxSize Measured(const wxString &text, const wxFont &font)
{
    wxBitmap scratch(10, 10);
    // The small bitmap only makes the DC usable; the measured extent does not depend on it.
    wxMemoryDC dc(scratch);
    dc.SetFont(font);
    return dc.GetTextExtent(text);
}

// The pop-up button: records its Reset.
class ResetRecorder : public VaskControl
{
public:
    using VaskControl::VaskControl;
    // Replaces the base behaviour entirely: the button only counts how often the menu asks to be
    // closed, so the menu stays open and the test can go on sending events.
    void Reset() override { ++resets; }
    int resets = 0;
};

std::vector<MENUITEM> Items(std::initializer_list<std::pair<int, const char *>> rows)
{
    std::vector<MENUITEM> items;
    for (const auto &r : rows)
        items.push_back(MENUITEM{r.first, wxString::FromUTF8(r.second)});
    return items;
}

std::vector<std::string> Whats(const RecordingRadioSet &group)
{
    std::vector<std::string> out;
    for (const GroupCall &c : group.calls)
        out.push_back(c.what + " " + std::to_string(c.id));
    return out;
}

// The menu points to the button, the skin and the group, all members here, so the destructor body
// deletes it before they go and pumps once while the frame is still there.
class VaskMenuTest : public ::testing::Test
{
protected:
    ~VaskMenuTest() override
    {
        delete menu;
        Pump();
    }

    VaskMenu *Make(std::vector<MENUITEM> items, VaskControlGroup *g = nullptr)
    {
        delete menu;
        // Replaces the previous menu, whose entries become invalid with it. Without a group
        // argument the fixture's recording group is used.
        menu = new VaskMenu(items, radioSkin.get(), kBack, kLight, kHead, kText, TitleFont(), ItemFont(), 10, 10,
                            g != nullptr ? g : &group, frame, 300, 0);
        menu->SetPopUpButton(&button);
        return menu;
    }
    wxBitmap Drawn()
    {
        const wxSize size = menu->GetSize();
        // A menu without rows has no height, and wx cannot create an empty bitmap, so each side is
        // at least one pixel.
        wxBitmap bitmap(std::max(size.GetWidth(), 1), std::max(size.GetHeight(), 1), 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            menu->OnDraw(&dc);
        }
        return bitmap;
    }
    // The middle of a row, away from its borders, where the entries' strict hit test would miss.
    // Rows count from 0; with a row height of 20, row 2 gives y = 50.
    int RowY(int row, int dy = 0) const { return row * menu->GetRowHeight() + menu->GetRowHeight() / 2 + dy; }

    ShownFrame frame;
    ResetRecorder button{0, 0, 20, 20, frame, 301, nullptr, 0};
    std::unique_ptr<VaskwxBitmapCache> radioSkin = SolidSkin({VIT_OFF, VIT_ON}, 10, 8);
    RecordingRadioSet group;
    VaskMenu *menu = nullptr;
};

TEST_F(VaskMenuTest, TheItemListGivesOneRowPerItemAndTheFrameItsSize)
{
    // The first character chooses the kind of row: "@" a title, "%" a text entry, "-" a separator
    // and "*" a radio entry. It is not part of the label shown.
    Make(Items({{1, "@Title"}, {2, "%Open file"}, {3, "-"}, {4, "*Radio A"}, {5, "*Radio B"}}));
    EXPECT_FALSE(menu->IsShown());
    ASSERT_EQ(menu->GetCount(), 5);
    EXPECT_NE(dynamic_cast<VaskMenuTitleEntry *>(menu->GetEntry(0)), nullptr);
    EXPECT_NE(dynamic_cast<VaskMenuTextEntry *>(menu->GetEntry(1)), nullptr);
    EXPECT_NE(dynamic_cast<VaskMenuBreakEntry *>(menu->GetEntry(2)), nullptr);
    EXPECT_NE(dynamic_cast<VaskMenuRadioEntry *>(menu->GetEntry(3)), nullptr);
    EXPECT_NE(dynamic_cast<VaskMenuRadioEntry *>(menu->GetEntry(4)), nullptr);
    // Titles and separators lose the id from the list and get -1, and the title is given no group,
    // so they cannot report.
    const int ids[] = {-1, 2, -1, 4, 5};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(menu->GetEntry(i)->GetId(), ids[i]) << i;
    EXPECT_EQ(menu->GetEntry(1)->GetGroup(), &group);
    EXPECT_EQ(menu->GetEntry(0)->GetGroup(), nullptr);
    EXPECT_EQ(menu->GetEntry(1)->GetText(), "Open file");

    // The width comes from the item with the most characters, measured in the title font with its
    // marker still in front, plus 20. The same measurement gives the height of every row.
    const wxSize text = Measured("%Open file", TitleFont());
    EXPECT_EQ(menu->GetRowHeight(), text.GetHeight());
    EXPECT_EQ(menu->GetSize(), wxSize(text.GetWidth() + 20, 5 * text.GetHeight()));
    for (int i = 0; i < 5; ++i)
    {
        int x = -1, y = -1;
        menu->GetEntry(i)->GetPosition(x, y);
        EXPECT_EQ(wxPoint(x, y), wxPoint(0, i * text.GetHeight()));
        EXPECT_EQ(menu->GetEntry(i)->GetWidth(), text.GetWidth() + 20);
    }
    EXPECT_EQ(menu->GetSelected(), 0);
}

TEST_F(VaskMenuTest, OfTwoEqualLengthsTheFirstIsMeasured)
{
    // Length is counted in characters, not pixels. Both items have seven, so the earlier one
    // decides, even if it is the narrower and the other is wider than the frame allows for.
    Make(Items({{1, "%iiiiii"}, {2, "%WWWWWW"}}));
    EXPECT_EQ(menu->GetSize().GetWidth(), Measured("%iiiiii", TitleFont()).GetWidth() + 20);
    Make(Items({{1, "%WWWWWW"}, {2, "%iiiiii"}}));
    EXPECT_EQ(menu->GetSize().GetWidth(), Measured("%WWWWWW", TitleFont()).GetWidth() + 20);
}

TEST_F(VaskMenuTest, AnItemOfAnotherKindLeavesItsRowEmpty)
{
    // An unknown first character gives no entry but still takes up its row. Entry index and row
    // number therefore differ: entry 1 sits in row 2.
    Make(Items({{1, "%First"}, {2, "xjunk"}, {3, "%Third"}}));
    EXPECT_EQ(menu->GetCount(), 2);
    EXPECT_EQ(menu->GetRowCount(), 3);
    int x = 0, y = 0;
    menu->GetEntry(1)->GetPosition(x, y);
    EXPECT_EQ(y, 2 * menu->GetRowHeight());
    const wxBitmap drawn = Drawn();
    const int w = menu->GetSize().GetWidth();
    // Samples across the middle of the gap; it has to be filled with the background rather than
    // left black.
    for (int px = 0; px < w; px += 7)
        EXPECT_EQ(PixelAt(drawn, px, RowY(1)), kBack) << px;
}

TEST_F(VaskMenuTest, PressesOutsideResetThePopUpButtonAndEdgesCountAsInside)
{
    Make(Items({{1, "%First"}, {2, "%Second"}}));
    menu->Show(true);
    const wxSize size = menu->GetSize();
    // Two different rules meet on the edges. For the menu they are inside, so the press does not
    // close it; for an entry's strict test they are outside, so the release chooses nothing.
    for (const wxPoint &p : {wxPoint(0, 5), wxPoint(size.GetWidth(), 5), wxPoint(5, 0), wxPoint(5, size.GetHeight())})
    {
        SendMouse(menu, wxEVT_LEFT_DOWN, p.x, p.y);
        SendMouse(menu, wxEVT_LEFT_UP, p.x, p.y); // an edge selects nothing
    }
    EXPECT_EQ(button.resets, 0);
    EXPECT_TRUE(group.calls.empty());
    SendMouse(menu, wxEVT_LEFT_DOWN, -1, 5);
    EXPECT_EQ(button.resets, 1);
    // One pixel beyond the edge is the first position that counts as outside.
    SendMouse(menu, wxEVT_LEFT_DOWN, 5, size.GetHeight() + 1);
    EXPECT_EQ(button.resets, 2);

    // Losing the focus or the mouse capture has to close the menu like a press outside, by way of
    // the button's Reset and without a report to the group.
    wxFocusEvent lostFocus(wxEVT_KILL_FOCUS, menu->GetId());
    lostFocus.SetEventObject(menu);
    menu->ProcessWindowEvent(lostFocus);
    EXPECT_EQ(button.resets, 3);
    wxMouseCaptureLostEvent lostCapture(menu->GetId());
    lostCapture.SetEventObject(menu);
    menu->ProcessWindowEvent(lostCapture);
    EXPECT_EQ(button.resets, 4);
    EXPECT_TRUE(group.calls.empty());
}

// Escape closes the menu without a choice, as a press outside does; the
// menu takes no other key.
TEST_F(VaskMenuTest, EscapeResetsThePopUpButtonAndOtherKeysPassOn)
{
    Make(Items({{1, "%First"}, {2, "%Second"}}));
    menu->Show(true);
    const struct
    {
        int key;
        bool closes;
    } kKeys[] = {{'a', false}, {WXK_RETURN, false}, {WXK_DOWN, false}, {WXK_ESCAPE, true}};
    // Running total of expected resets. Escape comes last in the table, so the total stays 0 for
    // the three other keys and a wrong reset by any of them shows up at once.
    int resets = 0;
    for (const auto &k : kKeys)
    {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = k.key;
        key.SetEventObject(menu);
        // The result is true only if a handler took the event, so false shows that the menu let
        // the key pass on.
        const bool taken = menu->ProcessWindowEvent(key);
        resets += k.closes ? 1 : 0;
        EXPECT_EQ(button.resets, resets) << k.key;
        EXPECT_EQ(taken, k.closes) << k.key << ": only Escape is the menu's";
    }
    EXPECT_TRUE(group.calls.empty());
}

TEST_F(VaskMenuTest, OneMotionMovesTheHighlightToTheNeighbour)
{
    Make(Items({{1, "%First"}, {2, "%Second"}, {3, "%Third"}}));
    menu->Show(true);
    SendMouse(menu, wxEVT_MOTION, 20, RowY(0));
    EXPECT_TRUE(menu->GetEntry(0)->IsHighlighted());
    // One event has to do both jobs: clear the old row and mark the new one.
    SendMouse(menu, wxEVT_MOTION, 20, RowY(1));
    EXPECT_FALSE(menu->GetEntry(0)->IsHighlighted());
    EXPECT_TRUE(menu->GetEntry(1)->IsHighlighted());
    const wxBitmap drawn = Drawn();
    // Two pixels from the left edge lies before the label, so the pixel shows the row's background
    // and not its text.
    EXPECT_EQ(PixelAt(drawn, 2, RowY(0)), kBack);
    EXPECT_EQ(PixelAt(drawn, 2, RowY(1)), kLight);
    // Outside the menu the last highlight stays; showing again clears it.
    SendMouse(menu, wxEVT_MOTION, -5, RowY(2));
    EXPECT_TRUE(menu->GetEntry(1)->IsHighlighted());
    // Hiding the menu is enough to clear the highlight.
    menu->Show(false);
    EXPECT_FALSE(menu->GetEntry(1)->IsHighlighted());
}

TEST_F(VaskMenuTest, ChoosingReportsOnceAndARadioEntryAlsoTurnsOn)
{
    Make(Items({{1, "%Text"}, {2, "*Radio A"}, {3, "*Radio B"}}));
    menu->Show(true);
    SendMouse(menu, wxEVT_LEFT_DOWN, 20, RowY(0));
    // The release makes the choice; further down a release without any press still reports.
    SendMouse(menu, wxEVT_LEFT_UP, 20, RowY(0));
    EXPECT_EQ(Whats(group), (std::vector<std::string>{"ControlSelected 1"}));
    EXPECT_EQ(group.calls[0].sender, static_cast<const void *>(static_cast<VirtualControl *>(menu->GetEntry(0))));
    EXPECT_TRUE(menu->IsShown()); // the menu does not hide itself

    group.calls.clear();
    // Turned on by hand to show that a choice affects only its own entry: the other radio entry is
    // not switched off by the menu.
    menu->GetEntry(2)->SetOn(true);
    SendMouse(menu, wxEVT_LEFT_UP, 20, RowY(1));
    EXPECT_EQ(Whats(group), (std::vector<std::string>{"ControlSelected 2"}));
    EXPECT_TRUE(menu->GetEntry(1)->GetOn());
    EXPECT_TRUE(menu->GetEntry(2)->GetOn()); // left as it was
    EXPECT_FALSE(menu->GetEntry(0)->GetOn());

    // On and under the pointer: the on image, from a set of on and off only.
    SendMouse(menu, wxEVT_MOTION, 20, RowY(1));
    EXPECT_EQ(PixelAt(Drawn(), 3, menu->GetRowHeight() + 6), SlotColour(VIT_ON));
    EXPECT_EQ(PixelAt(Drawn(), 3, 2 * menu->GetRowHeight() + 6), SlotColour(VIT_ON));
}

TEST_F(VaskMenuTest, RemovingTheFirstOfThreeRowsMovesTheOthersUp)
{
    Make(Items({{1, "%First"}, {2, "%Second"}, {3, "%Third"}}));
    const int h = menu->GetRowHeight();
    // Removing a row shifts the later entries up, so positions taken before the call no longer
    // match, and the frame shrinks by one row. Ids stay valid.
    menu->DeleteItemPos(0);
    ASSERT_EQ(menu->GetCount(), 2);
    int x = 0, y = 0;
    menu->GetEntry(0)->GetPosition(x, y);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(menu->GetEntry(0)->GetId(), 2);
    menu->GetEntry(1)->GetPosition(x, y);
    EXPECT_EQ(y, h);
    EXPECT_EQ(menu->GetSize().GetHeight(), 2 * h);
    // Positions outside 0 to 1 and an unknown id are ignored; here nothing stops the program,
    // unlike a bad index in the list controls.
    menu->DeleteItemPos(-1);
    menu->DeleteItemPos(2);
    menu->DeleteItemID(99);
    EXPECT_EQ(menu->GetCount(), 2);
    // FindItem turns an id into the present position: id 3 has moved from 2 to 1, and -1 means not
    // found.
    EXPECT_EQ(menu->FindItem(3), 1);
    EXPECT_EQ(menu->FindItem(1), -1);
    menu->SetItemText(3, "Renamed");
    EXPECT_EQ(menu->GetEntry(1)->GetText(), "Renamed");
    menu->DeleteItemID(3);
    EXPECT_EQ(menu->GetCount(), 1);
    EXPECT_EQ(menu->GetSize().GetHeight(), h);
    // The ids are free in the group again.
    menu->AppendSelectItem("Again", 1, nullptr);
    menu->AppendSelectItem("Again", 3, nullptr);
    EXPECT_EQ(menu->GetCount(), 3);
}

TEST_F(VaskMenuTest, AfterClearAllAnAppendedEntryGoesToTheFirstRow)
{
    Make(Items({{1, "%First"}, {2, "*Second"}}));
    const int h = menu->GetRowHeight();
    menu->ClearAll();
    EXPECT_EQ(menu->GetCount(), 0);
    EXPECT_EQ(menu->GetRowCount(), 0);
    menu->Show(true);
    Drawn(); // no rows: nothing drawn, no wx assertion
    menu->Refresh();
    Pump();
    // With no rows left, even a position on the menu's edge must not be turned into an entry.
    SendMouse(menu, wxEVT_MOTION, 3, 0);
    EXPECT_TRUE(group.IsEmpty()); // the entries left the group

    RecordingRadioSet other;
    // A null group means the menu's own. An entry can also be given another group, as the next one
    // is, and then reports only there.
    menu->AppendSelectItem("New", 7, nullptr); // the menu's group
    menu->AppendRadioItem("Radio", 8, &other);
    int x = -1, y = -1;
    menu->GetEntry(0)->GetPosition(x, y);
    EXPECT_EQ(y, 0);
    menu->GetEntry(1)->GetPosition(x, y);
    EXPECT_EQ(y, h);
    EXPECT_EQ(menu->GetSize().GetHeight(), 2 * h);
    SendMouse(menu, wxEVT_LEFT_UP, 20, RowY(0));
    SendMouse(menu, wxEVT_LEFT_UP, 20, RowY(1));
    EXPECT_EQ(Whats(group), (std::vector<std::string>{"ControlSelected 7"}));
    EXPECT_EQ(Whats(other), (std::vector<std::string>{"ControlSelected 8"}));
}

TEST_F(VaskMenuTest, AMenuWithoutRowsDrawsNothingAndTakesAppends)
{
    // Nothing to measure, so the row height is 0 until a text is appended. The separator added
    // first does not set it; the text entry then does, using the item font and not the title font.
    Make({});
    EXPECT_EQ(menu->GetRowHeight(), 0);
    EXPECT_EQ(menu->GetCount(), 0);
    menu->Show(true);
    Drawn();
    Pump();
    menu->AppendLineBreak(); // a row of no height
    Drawn();
    menu->AppendSelectItem("Text", 4, nullptr);
    EXPECT_EQ(menu->GetRowHeight(), Measured("Text", ItemFont()).GetHeight());
    EXPECT_EQ(menu->GetCount(), 2);
    menu->Show(false);

    // Built without an item list, the menu follows the same rule: the first appended text fixes
    // the row height, and rows start at the top.
    VaskMenu bare(nullptr, kBack, kLight, kHead, kText, TitleFont(), ItemFont(), 0, 0, &group, frame, 302, 0);
    EXPECT_EQ(bare.GetCount(), 0);
    bare.AppendSelectItem("One", 5, nullptr);
    EXPECT_EQ(bare.GetRowHeight(), Measured("One", ItemFont()).GetHeight());
    int x = -1, y = -1;
    bare.GetEntry(0)->GetPosition(x, y);
    EXPECT_EQ(y, 0);
}

TEST_F(VaskMenuTest, AnEntrySharingItsIdWithAWindowButtonIsRemovedAndTheButtonStays)
{
    // Entry and window button share id 5 in one group. Removing by id alone could take the button
    // out instead of the entry.
    RecordingControl windowButton(30, 0, 10, 10, frame, 5, &group, 0);
    Make(Items({{5, "%Shared"}, {6, "%Other"}}));
    menu->DeleteItemID(5);
    EXPECT_EQ(menu->GetCount(), 1);
    EXPECT_EQ(windowButton.GetGroup(), &group);
    // Update reaches what is still registered, so one more recorded update each time proves that
    // the button has stayed in the group.
    group.Update(0, nullptr, nullptr);
    EXPECT_EQ(windowButton.updates.size(), 1u);
    menu->AppendSelectItem("Shared again", 5, nullptr); // the entry's id is free
    // Position 1 is the entry just appended, behind id 6. This checks removal by position as well
    // as by id, and ClearAll after it covers the third way.
    menu->DeleteItemPos(1);
    menu->ClearAll();
    group.Update(0, nullptr, nullptr);
    EXPECT_EQ(windowButton.updates.size(), 2u);
}

TEST_F(VaskMenuTest, SetSelectedSwitchesThroughTheGroupOrOnlyStoresTheId)
{
    Make(Items({{1, "*A"}, {2, "*B"}}));
    menu->SetSelected(2);
    EXPECT_EQ(menu->GetSelected(), 2);
    EXPECT_TRUE(menu->GetEntry(1)->GetOn());
    // Selecting 1 also turns entry 2 off. That switching is done by the group, which the menu
    // without one below cannot do.
    menu->SetSelected(1);
    EXPECT_TRUE(menu->GetEntry(0)->GetOn());
    EXPECT_FALSE(menu->GetEntry(1)->GetOn());

    VaskMenu lone(nullptr, kBack, kLight, kHead, kText, TitleFont(), ItemFont(), 0, 0, nullptr, frame, 303, 0);
    // No entry has id 4, and without a group nothing is looked up: the number is simply kept.
    lone.SetSelected(4);
    EXPECT_EQ(lone.GetSelected(), 4);
    EXPECT_EQ(lone.GetGroup(), nullptr);
    EXPECT_EQ(lone.GetHeadColour(), kHead);
}

} // namespace
