// The drop-down list entries and the open list frame, made under the private
// display with a test owner that records SetSelected and Show: sizes and the
// scroll state, the hit test, the key table, type-ahead, every way of closing,
// and the drawing read back through OnDrawBox into a memory DC. Mouse, key,
// focus and activation events are synthesised: without a window manager a new
// frame gets no keyboard focus.
#include "ControlTestSupport.h"

#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/weakref.h>

#include "VaskListBox.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Five distinct colours, so that one pixel tells which part of the drawing reached it: border,
// list, highlight or dot.
const wxColour kText(240, 240, 0);
const wxColour kList(20, 20, 90);
const wxColour kLight(200, 30, 30);
const wxColour kLightText(30, 220, 220);
const wxColour kDot(10, 200, 40);

wxFont Mono(int points = 10)
{
    return wxFont(wxFontInfo(points).Family(wxFONTFAMILY_TELETYPE).FaceName("DejaVu Sans Mono"));
}

// Stands in for the control that owns the list. It logs SetSelected and Show as strings in one
// vector, so a single comparison checks the calls, their arguments and their order.
class TestOwner : public VaskListBoxCallback
{
public:
    int GetSelected() override { return selected; }
    void SetSelected(int index, bool notify) override
    {
        calls.push_back("SetSelected " + std::to_string(index) + (notify ? " true" : " false"));
        // Sampled during the call, because afterwards the list is gone. The flag starts as true,
        // so finding it false also proves that a choice was made.
        listShownAtChoice = watched && watched->IsShown();
        selected = index;
    }
    bool Show(bool show) override
    {
        // The suffix records whether the list was still attached to its owner at that moment:
        // "Show true closed" means m_pExpanded had been cleared before Show was called.
        calls.push_back(std::string("Show ") + (show ? "true" : "false") +
                        (m_pExpanded == nullptr ? " closed" : " open"));
        return true;
    }

    std::vector<std::string> calls;
    // A plain pointer that Open sets anew for each list. SetSelected reads it, so the window must
    // still exist whenever a choice arrives.
    wxWindow *watched = nullptr;
    bool listShownAtChoice = true;
};

// Each test fills the owner's entries, opens a list over them, sends it events and looks at the
// highlight, the owner's log or the drawn pixels. A test that opens several lists destroys one and
// pumps before it changes the entries or opens the next.
class ExpandedVaskListBoxTest : public ::testing::Test
{
protected:
    ExpandedVaskListBoxTest()
    {
        // Must come before Fill, since a text entry takes its height from the frame's font when it
        // is made and keeps it.
        frame->SetFont(Mono());
        owner.textColour = kText;
        owner.listColour = kList;
        owner.highlightColour = kLight;
        owner.highlightTextColour = kLightText;
    }
    ~ExpandedVaskListBoxTest() override
    {
        // The weak reference is empty once the window is gone, and a closed list is already on its
        // way out, so only a list still open is destroyed here. Pump then lets the deferred
        // destruction finish while the owner, to which the list holds a pointer, still exists.
        if (list && !list->IsClosed())
            list->Destroy();
        Pump();
    }

    // "-" is a separator, anything else a text entry.
    void Fill(std::initializer_list<const char *> texts)
    {
        owner.elements.clear();
        for (const char *t : texts)
        {
            if (std::string(t) == "-")
                owner.elements.emplace_back(new VaskListBoxSeperator);
            else
                owner.elements.emplace_back(new VaskListBoxText(frame, t, nullptr));
        }
    }
    // Measures the first entry, so it needs a filled list that begins with text; a leading
    // separator would give 8 instead.
    int RowHeight() const { return owner.elements.front()->GetHeight(); }
    int Total() const
    {
        int total = 0;
        for (const auto &e : owner.elements)
            total += e->GetHeight();
        return total;
    }
    // A negative height means a list that fits: the sum of the entries plus one border row at the
    // top and one at the bottom, so three rows of 16 give 50. The default offset of 1 puts the
    // first entry just below the top border.
    ExpandedVaskListBox *Open(int height = -1, int width = 120, int offset = 1)
    {
        if (height < 0)
            height = Total() + 2;
        wxFont font = Mono();
        auto *l = new ExpandedVaskListBox(&owner, nullptr, font, true, 200, 150, width, height, offset);
        // Attached here by hand, as the list's owner would do. Without it the log would say
        // "closed" even if the list never detached itself.
        owner.m_pExpanded = l;
        l->SetBackgroundColour(kList);
        l->SetForegroundColour(kText);
        l->Show();
        PumpUntil([l] { return l->IsShownOnScreen(); });
        list = l;
        owner.watched = l;
        return l;
    }
    // Calls OnDrawBox directly instead of waiting for a paint event, so the result depends neither
    // on the screen nor on the scroll bar's own window. The inner block ends the memory DC before
    // the bitmap is returned, which releases the bitmap for reading.
    wxBitmap Drawn()
    {
        const wxSize size = list->GetClientSize();
        wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            list->OnDrawBox(&dc);
        }
        return bitmap;
    }
    void Key(int code)
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = code;
        // Only printable ASCII carries a character: 'b' arrives with 98 in both fields, while
        // Escape, Delete (127) and the arrow keys arrive with 0 and so cannot pass for typed text.
        event.m_uniChar = code >= 32 && code < 127 ? code : 0;
        event.SetEventObject(list.get());
        // Goes straight to the window's handlers, so no keyboard focus is needed. The list must
        // still exist; between closing and the next Pump it does.
        list->ProcessWindowEvent(event);
    }
    void Motion(int y) { SendMouse(list.get(), wxEVT_MOTION, 20, y); }

    ShownFrame frame;
    TestOwner owner;
    // Becomes empty when the window is destroyed, which is how the tests tell a destroyed list
    // from one that is merely closed.
    wxWeakRef<ExpandedVaskListBox> list;
};

TEST_F(ExpandedVaskListBoxTest, ATextEntryMeasuresItsHeightOnceAndASeparatorIsEightHighWithoutText)
{
    frame->SetFont(Mono(8));
    int dummy = 0;
    VaskListBoxText small(frame, "Small", &dummy);
    // Read while the 8 point font is still set; after the next line the same call would measure
    // the 20 point font.
    const int smallHeight = wxClientDC(frame).GetCharHeight();
    frame->SetFont(Mono(20));
    VaskListBoxText large(frame, "Large", nullptr);
    EXPECT_EQ(small.GetHeight(), smallHeight);
    EXPECT_EQ(large.GetHeight(), wxClientDC(frame).GetCharHeight());
    EXPECT_LT(small.GetHeight(), large.GetHeight());
    EXPECT_TRUE(small.IsSelectable());
    EXPECT_EQ(small.GetClientData(), &dummy);
    // A new text does not measure again: the entry keeps its 8 point height although the frame now
    // has the 20 point font.
    small.SetString("Renamed");
    EXPECT_EQ(small.GetString(), "Renamed");
    EXPECT_EQ(small.GetHeight(), smallHeight);

    VaskListBoxSeperator separator;
    EXPECT_EQ(separator.GetHeight(), 8);
    EXPECT_EQ(separator.GetClientData(), nullptr);
    EXPECT_FALSE(separator.IsSelectable());
    separator.SetString("text");
    EXPECT_EQ(separator.GetString(), "");

    // The line runs through the middle of its 8 rows, across the clip box.
    wxBitmap bitmap(60, 40, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetClippingRegion(1, 1, 50, 38);
        dc.SetPen(wxPen(kText, 1, wxPENSTYLE_SOLID));
        separator.Draw(&dc, 5, 10);
    }
    // The separator is drawn at y = 10 and is 8 high, so its line lies at 10 + 8 / 2 = 14. The
    // clip region covers x = 1 to 50, which leaves 0 and 52 black.
    EXPECT_EQ(PixelAt(bitmap, 0, 14), *wxBLACK);
    EXPECT_EQ(PixelAt(bitmap, 52, 14), *wxBLACK); // clipped
    for (int x : {2, 10, 40, 49})
    {
        EXPECT_EQ(PixelAt(bitmap, x, 14), kText) << x;
        EXPECT_EQ(PixelAt(bitmap, x, 13), *wxBLACK) << x;
        EXPECT_EQ(PixelAt(bitmap, x, 15), *wxBLACK) << x;
    }
}

TEST_F(ExpandedVaskListBoxTest, AListThatFitsShowsNoBarAndStartsItsEntriesAtOne)
{
    Fill({"Alpha", "Beta", "Gamma"});
    owner.selected = 0;
    Open();
    const int h = RowHeight();
    EXPECT_EQ(list->GetClientSize().GetHeight(), 3 * h + 2);
    EXPECT_EQ(list->GetVisibleHeight(), 3 * h);
    EXPECT_EQ(list->GetTotalHeight(), 3 * h);
    ASSERT_NE(list->GetScrollBar(), nullptr);
    EXPECT_FALSE(list->GetScrollBar()->IsShown());
    EXPECT_EQ(list->GetContentOffset(), 1);
    EXPECT_EQ(list->GetHighlight(), 0);

    const wxBitmap drawn = Drawn();
    EXPECT_EQ(PixelAt(drawn, 50, 0), kText); // the border
    EXPECT_EQ(PixelAt(drawn, 0, h), kText);
    // The highlight bar of entry 0 starts at row 1; the rows below are the list's.
    EXPECT_EQ(PixelAt(drawn, 1, 1), kLight);
    // The bar covers rows 1 to h, both included, so row h + 1 is the first of the next entry.
    EXPECT_EQ(PixelAt(drawn, 1, h), kLight);
    EXPECT_EQ(PixelAt(drawn, 1, h + 1), kList);
    // No bar at the right: only the list colour beside the border.
    EXPECT_EQ(PixelAt(drawn, 114, 2 * h), kList);
}

// Whatever entry is selected, and wherever the keys move the highlight, a
// list that fits keeps every entry in view from row 1: the first one can be
// reached without scrolling.
TEST_F(ExpandedVaskListBoxTest, AListThatFitsNeverScrollsWhateverIsSelectedOrHighlighted)
{
    Fill({"1. Low", "2. Medium", "3. Normal", "4. High", "5. Maximum"});
    const int h = RowHeight();
    // Samples the middle of each row at x = 100, to the right of these short texts; with rows of
    // 16, row 2 is read at y = 1 + 32 + 8 = 41. Exactly one row may have the highlight colour.
    auto expectShown = [&](int highlight, const std::string &when) {
        EXPECT_EQ(list->GetContentOffset(), 1) << when;
        EXPECT_FALSE(list->GetScrollBar()->IsShown()) << when;
        ASSERT_EQ(list->GetHighlight(), highlight) << when;
        const wxBitmap drawn = Drawn();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(PixelAt(drawn, 100, 1 + i * h + h / 2), i == highlight ? kLight : kList) << when << ", row " << i;
    };
    for (int selected = 0; selected < 5; ++selected)
    {
        const std::string opened = "opened on " + std::to_string(selected);
        owner.selected = selected;
        Open();
        ASSERT_EQ(list->GetClientSize().GetHeight(), 5 * h + 2);
        expectShown(selected, opened);
        // The keys form a chain, each starting where the one before stopped: End goes to 4, Up
        // from there to 3, Home to 0 and Down to 1.
        const struct
        {
            int key;
            int highlight;
        } kKeys[] = {{WXK_HOME, 0}, {WXK_END, 4}, {WXK_UP, 3}, {WXK_HOME, 0}, {WXK_DOWN, 1}};
        for (const auto &k : kKeys)
        {
            Key(k.key);
            expectShown(k.highlight, opened + ", key " + std::to_string(k.key));
        }
        list->Destroy();
        Pump();
    }
}

TEST_F(ExpandedVaskListBoxTest, TheHitTestGivesBoundaryRowsToTheUpperEntryAndSkipsSeparators)
{
    Fill({"Alpha", "-", "Beta", "Gamma"});
    Open();
    const int h = RowHeight();
    EXPECT_EQ(list->GetHighlight(), -1);
    struct Case
    {
        int y;
        int highlight;
    };
    // y' = y - 1 (the content offset): Alpha spans 0..h, the separator h..h+8, Beta h+8..2h+8.
    const Case cases[] = {
        {1, 0},
        {1 + h, 0},
        {1 + h + 4, 0}, // a separator keeps it
        {1 + h + 8, 2},
        {1 + h + 9, 2},
        {1 + 2 * h + 8, 2},
        {1 + 2 * h + 9, 3},
        {1 + 3 * h + 8, 3},
        {1 + 3 * h + 30, 3}, // below the last
        {0, 3},              // above the first
    };
    for (const Case &c : cases)
    {
        Motion(c.y);
        EXPECT_EQ(list->GetHighlight(), c.highlight) << c.y;
    }
    // Moving the mouse only highlights; the owner hears nothing until the list closes.
    EXPECT_TRUE(owner.calls.empty());
}

TEST_F(ExpandedVaskListBoxTest, TheKeyTableMovesTheHighlight)
{
    struct Case
    {
        std::initializer_list<const char *> entries;
        int start;
        int key;
        int result;
    };
    // Without a highlight the arrows do nothing, but Home and End still work. Up and Down pass
    // over separators to the next text. When none is left, Up stops on entry 0 even if that is a
    // separator, while Down stays where it was. Home and End take the first and last entry
    // whatever they are.
    const Case cases[] = {
        {{"A", "B", "C"}, 0, WXK_UP, 0},     {{"A", "B", "C"}, 2, WXK_DOWN, 2},  {{"A", "B", "C"}, -1, WXK_UP, -1},
        {{"A", "B", "C"}, -1, WXK_DOWN, -1}, {{"A", "B", "C"}, 1, WXK_UP, 0},    {{"A", "B", "C"}, 1, WXK_LEFT, 0},
        {{"A", "B", "C"}, 1, WXK_DOWN, 2},   {{"A", "B", "C"}, 1, WXK_RIGHT, 2}, {{"A", "-", "C"}, 0, WXK_DOWN, 2},
        {{"A", "-", "C"}, 2, WXK_UP, 0},     {{"-", "B", "C"}, 1, WXK_UP, 0},    {{"-", "-", "C"}, 2, WXK_UP, 0},
        {{"A", "B", "-"}, 1, WXK_DOWN, 1},   {{"-", "B", "-"}, -1, WXK_HOME, 0}, {{"-", "B", "-"}, 1, WXK_END, 2},
        {{"A", "B", "C"}, -1, WXK_END, 2},   {{"A", "B", "C"}, 2, WXK_HOME, 0},  {{"A", "B", "C"}, 1, WXK_F1, 1},
    };
    for (const Case &c : cases)
    {
        Fill(c.entries);
        owner.selected = c.start;
        Open();
        Key(c.key);
        EXPECT_EQ(list->GetHighlight(), c.result) << c.start << " key " << c.key;
        EXPECT_FALSE(list->IsClosed());
        list->Destroy();
        Pump();
    }
    // Home and End in an empty list leave no highlight.
    owner.elements.clear();
    owner.selected = -1;
    Open(2);
    Key(WXK_HOME);
    EXPECT_EQ(list->GetHighlight(), -1);
    Key(WXK_END);
    EXPECT_EQ(list->GetHighlight(), -1);
    EXPECT_TRUE(owner.calls.empty());
}

TEST_F(ExpandedVaskListBoxTest, ReturnChoosesOnceInTheCloseOrder)
{
    Fill({"Alpha", "Beta", "Gamma"});
    owner.selected = 0;
    Open();
    Key(WXK_DOWN);
    ASSERT_EQ(list->GetHighlight(), 1);
    Key(WXK_RETURN);
    EXPECT_TRUE(list->IsClosed());
    Key(WXK_RETURN); // a late key reaches a deaf frame
    // The log and the flag together fix the order: the list hides and detaches, the owner is
    // shown, and only then is the choice delivered. The second Return adds nothing.
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"Show true closed", "SetSelected 1 true"}));
    EXPECT_FALSE(owner.listShownAtChoice);
    EXPECT_EQ(owner.m_pExpanded, nullptr);
    // Destruction is deferred to the event loop, so the closed frame could still take the late key
    // above.
    Pump();
    EXPECT_FALSE(list); // destroyed
}

TEST_F(ExpandedVaskListBoxTest, ReturnWithoutAHighlightOrOnASeparatorClosesWithoutAChoice)
{
    // With -1 nothing is highlighted; with 1 the owner's selection is the separator, which the
    // list accepts as its opening highlight. Return must not report either as a choice, yet the
    // owner is still told to show itself.
    for (int start : {-1, 1})
    {
        Fill({"Alpha", "-", "Gamma"});
        owner.selected = start;
        Open();
        if (start == 1)
        {
            ASSERT_EQ(list->GetHighlight(), 1);
        }
        owner.calls.clear();
        Key(WXK_RETURN);
        EXPECT_EQ(owner.calls, (std::vector<std::string>{"Show true closed"})) << start;
        EXPECT_EQ(owner.selected, start);
        Pump();
        EXPECT_FALSE(list);
    }
}

TEST_F(ExpandedVaskListBoxTest, EveryWayOutWithoutAChoiceClosesOnce)
{
    Fill({"Alpha", "Beta"});
    struct Way
    {
        const char *name;
        std::function<void(ExpandedVaskListBox *)> send;
    };
    // The presses lie just beyond the frame: x = -1 is one column to the left, and y equal to the
    // height is the first row below, since the last row inside is height - 1.
    const std::vector<Way> ways = {
        {"Escape", [this](ExpandedVaskListBox *) { Key(WXK_ESCAPE); }},
        {"press outside", [](ExpandedVaskListBox *l) { SendMouse(l, wxEVT_LEFT_DOWN, -1, 5); }},
        {"press below", [](ExpandedVaskListBox *l) { SendMouse(l, wxEVT_LEFT_DOWN, 5, l->GetSize().GetHeight()); }},
        {"focus lost",
         [](ExpandedVaskListBox *l) {
             wxFocusEvent e(wxEVT_KILL_FOCUS, l->GetId());
             e.SetEventObject(l);
             l->ProcessWindowEvent(e);
         }},
        {"deactivated",
         [](ExpandedVaskListBox *l) {
             wxActivateEvent e(wxEVT_ACTIVATE, false, l->GetId());
             e.SetEventObject(l);
             l->ProcessWindowEvent(e);
         }},
        {"capture lost",
         [](ExpandedVaskListBox *l) {
             wxMouseCaptureLostEvent e(l->GetId());
             e.SetEventObject(l);
             l->ProcessWindowEvent(e);
         }},
    };
    for (const Way &way : ways)
    {
        owner.selected = 0;
        owner.calls.clear();
        ExpandedVaskListBox *l = Open();
        // Takes the capture explicitly, so that the HasCapture check below proves that closing
        // releases it.
        l->CaptureMouse();
        way.send(l);
        EXPECT_TRUE(l->IsClosed()) << way.name;
        EXPECT_FALSE(l->IsShown()) << way.name;
        EXPECT_FALSE(l->HasCapture()) << way.name;
        // Whatever comes late changes nothing.
        for (const Way &late : ways)
            late.send(l);
        // Even a press inside on the entry that was highlighted must not choose once the list is
        // closed. The pointer remains valid here because the frame is not destroyed before Pump.
        SendMouse(l, wxEVT_LEFT_DOWN, 5, 5);
        EXPECT_EQ(owner.calls, (std::vector<std::string>{"Show true closed"})) << way.name;
        EXPECT_EQ(owner.selected, 0);
        Pump();
        EXPECT_FALSE(list) << way.name;
    }
}

TEST_F(ExpandedVaskListBoxTest, APressOnTheHighlightedEntryChoosesItAndTheEdgesAreInside)
{
    Fill({"Alpha", "-", "Gamma"});
    owner.selected = -1;
    Open();
    const int h = RowHeight();
    // Nothing highlighted: a press inside does nothing, the edges included.
    const wxSize size = list->GetSize();
    // The corner at width - 1, height - 1 is the last pixel inside. Treated as outside, it would
    // close the list.
    for (const wxPoint &p : {wxPoint(0, 0), wxPoint(size.GetWidth() - 1, size.GetHeight() - 1), wxPoint(5, 5)})
        SendMouse(list.get(), wxEVT_LEFT_DOWN, p.x, p.y);
    EXPECT_FALSE(list->IsClosed());
    EXPECT_TRUE(owner.calls.empty());
    // With rows of 16 this is y = 27, so y' = 26, two rows into Gamma, which starts at 24. The
    // motion has to come first, because a press chooses the highlighted entry.
    Motion(1 + h + 8 + 2);
    ASSERT_EQ(list->GetHighlight(), 2);
    SendMouse(list.get(), wxEVT_LEFT_DOWN, 20, 1 + h + 8 + 2);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"Show true closed", "SetSelected 2 true"}));
}

TEST_F(ExpandedVaskListBoxTest, TypeAheadExtendsItsPrefixAndTheTimerEmptiesIt)
{
    Fill({"Apple", "Banana", "-", "Bar", "cherry"});
    Open();
    // Serves only to build an event for OnPrefixTimer, so the prefix can be emptied at once
    // without waiting for the list's own timer.
    wxTimer timer;
    wxTimerEvent tick(timer);
    Key('b');
    EXPECT_EQ(list->GetHighlight(), 1);
    EXPECT_TRUE(list->GetPrefixTimer().IsRunning());
    // Case is ignored in both directions: the typed 'A' is stored as 'a' and still matches
    // "Banana", and later 'C' finds "cherry".
    Key('A');
    EXPECT_EQ(list->GetPrefix(), "ba");
    EXPECT_EQ(list->GetHighlight(), 1);
    Key('r');
    // "bar" no longer fits Banana, so the search moves on to Bar. Its index is 3 because the
    // separator counts as an entry.
    EXPECT_EQ(list->GetHighlight(), 3);
    // No match: the highlight stays and the character stays in the prefix.
    Key('z');
    EXPECT_EQ(list->GetPrefix(), "barz");
    EXPECT_EQ(list->GetHighlight(), 3);
    Key('q');
    EXPECT_EQ(list->GetPrefix(), "barzq");
    list->OnPrefixTimer(tick);
    EXPECT_EQ(list->GetPrefix(), "");
    Key('C');
    EXPECT_EQ(list->GetHighlight(), 4);
    Key('a');
    EXPECT_EQ(list->GetPrefix(), "ca");
    EXPECT_EQ(list->GetHighlight(), 4);
    // Emptying the prefix is what lets the next 'a' find Apple; added to the old one it would make
    // "caa", which matches nothing.
    list->OnPrefixTimer(tick);
    Key('a');
    EXPECT_EQ(list->GetHighlight(), 0);
    // A separator never matches, even an empty prefix; special keys are not typed.
    Key(WXK_DELETE);
    Key(WXK_F2);
    EXPECT_EQ(list->GetPrefix(), "a");
    EXPECT_TRUE(owner.calls.empty());
}

TEST_F(ExpandedVaskListBoxTest, ThePrefixTimerFiresAfterASecond)
{
    Fill({"Apple", "Banana"});
    Open();
    Key('b');
    ASSERT_EQ(list->GetPrefix(), "b");
    // Here the real timer has to run, so events are pumped until the prefix is empty. The limit of
    // 3000 leaves slack on a slow machine, and the timer must not start again afterwards.
    EXPECT_TRUE(PumpUntil([this] { return list->GetPrefix().empty(); }, 3000));
    EXPECT_FALSE(list->GetPrefixTimer().IsRunning());
}

TEST_F(ExpandedVaskListBoxTest, TheSelectionDotIndentsTheEntriesAndMarksTheSelectedOne)
{
    Fill({"Alpha", "Beta", "Gamma"});
    owner.selected = 1;
    const int h = RowHeight();
    {
        // First without a dot bitmap: the entries begin right beside the border and the selected
        // one gets no mark. This is the reference for the second half.
        Open();
        Motion(1 + h / 2); // highlight Alpha
        ASSERT_EQ(list->GetHighlight(), 0);
        const wxBitmap drawn = Drawn();
        EXPECT_EQ(PixelAt(drawn, 1, 1 + h / 2), kLight);    // flush at x = 1
        EXPECT_EQ(PixelAt(drawn, 1, 1 + h + h / 2), kList); // no mark beside Beta
        list->Destroy();
        Pump();
    }
    wxImage dotImage(6, 4);
    dotImage.SetRGB(wxRect(0, 0, 6, 4), kDot.Red(), kDot.Green(), kDot.Blue());
    const wxBitmap dot(dotImage);
    // The owner holds only a pointer, so the bitmap has to stay alive while the list draws.
    owner.selDot = &dot;
    Open();
    Motion(1 + h / 2);
    const wxBitmap drawn = Drawn();
    // The 6 wide dot takes columns 1 to 6 in every row, so even Alpha, which has no dot, is
    // indented and its highlight bar starts at x = 7.
    EXPECT_EQ(PixelAt(drawn, 1, 1 + h / 2), kList);
    EXPECT_EQ(PixelAt(drawn, 6, 1 + h / 2), kList);
    EXPECT_EQ(PixelAt(drawn, 7, 1 + h / 2), kLight);
    // The dot is centred in Beta's row: with rows of 16 its top is 1 + 16 + (16 - 4) / 2 = 23, and
    // it fills rows 23 to 26. The checks take its corners and the rows just outside.
    const int dotTop = 1 + h + (h - 4) / 2;
    for (int x : {1, 6})
    {
        EXPECT_EQ(PixelAt(drawn, x, dotTop), kDot) << x;
        EXPECT_EQ(PixelAt(drawn, x, dotTop + 3), kDot) << x;
        EXPECT_NE(PixelAt(drawn, x, dotTop - 1), kDot) << x;
        EXPECT_NE(PixelAt(drawn, x, dotTop + 4), kDot) << x;
    }
    EXPECT_NE(PixelAt(drawn, 7, dotTop + 1), kDot);
}

TEST_F(ExpandedVaskListBoxTest, ASelectionPastTheEntriesOpensAsNoHighlight)
{
    Fill({"Alpha", "Beta"});
    owner.selected = 7; // left by a Delete
    // Room for one entry only, so the bad index is also met by a list that has to scroll. Drawing
    // it must work without a highlight too.
    Open(RowHeight() + 2);
    EXPECT_EQ(list->GetHighlight(), -1);
    Drawn();
    for (int key : {WXK_UP, WXK_DOWN, WXK_LEFT, WXK_RIGHT})
    {
        Key(key);
        EXPECT_EQ(list->GetHighlight(), -1);
    }
    Key(WXK_RETURN);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"Show true closed"}));
    // The list treats the index as no selection for itself but leaves the owner's value alone.
    EXPECT_EQ(owner.selected, 7);
}

TEST_F(ExpandedVaskListBoxTest, ALongListScrollsToItsSelectionAndTheBarAndOffsetKeepInStep)
{
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i)
        names.push_back("Entry " + std::to_string(i));
    owner.elements.clear();
    for (const std::string &n : names)
        owner.elements.emplace_back(new VaskListBoxText(frame, n, nullptr));
    const int h = RowHeight();
    const int total = 20 * h;
    const int height = 5 * h + 2;
    owner.selected = 15;
    wxFont font = Mono();
    // Opened with the selection's top at the frame's row 1, as the openers do.
    Open(height, 120, 1 - 15 * h);
    const int visible = height - 2;
    EXPECT_EQ(list->GetTotalHeight(), total);
    VaskListBoxScrollBar *bar = list->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(bar->GetX(), 120 - 13);
    EXPECT_EQ(bar->GetY(), 2);
    EXPECT_EQ(bar->GetHeight(), visible - 2);
    // The slider's share of the bar is the share of the list in view: 80 / 320 = 0.25.
    EXPECT_DOUBLE_EQ(bar->GetFractionVal(), static_cast<double>(visible) / total);
    // The entry is inside the view.
    const int top = list->GetContentOffset() + 15 * h;
    EXPECT_GE(top, 0);
    EXPECT_LE(top + h, visible);
    // The slider follows the offset...
    EXPECT_NEAR(bar->GetSliderVal(), -static_cast<double>(list->GetContentOffset()) / (total - visible),
                1.0 / (total - visible));
    // ...and the offset the slider, both ways.
    for (double v : {0.0, 0.25, 0.5, 1.0})
    {
        bar->SetSliderVal(v);
        // At 0.25 the offset is -60 and at 1.0 it is -240; the cast cuts off fractions.
        // CheckForScroll then sets the slider from the offset, and the pair must not drift by more
        // than that pixel.
        EXPECT_EQ(list->GetContentOffset(), -static_cast<int>(v * (total - visible))) << v;
        list->CheckForScroll();
        EXPECT_NEAR(bar->GetSliderVal(), v, 1.0 / (total - visible)) << v;
    }
    // A press on the bar is taken: no choice, the list stays open.
    Motion(1 + h / 2);
    SendMouse(list.get(), wxEVT_LEFT_DOWN, bar->GetX() + 5, bar->GetY() + bar->GetHeight() / 2);
    EXPECT_FALSE(list->IsClosed());
    EXPECT_TRUE(owner.calls.empty());
    // Down at the bottom of the view scrolls by whole entries.
    bar->SetSliderVal(0.0);
    // The slider at 0 gives offset 0, so five entries fit and entry 4 is the last in view. The
    // next one lies below the edge, and Down must scroll until it is wholly visible.
    Motion(1 + 4 * h + h / 2);
    ASSERT_EQ(list->GetHighlight(), 4);
    Key(WXK_DOWN);
    EXPECT_EQ(list->GetHighlight(), 5);
    EXPECT_LT(list->GetContentOffset(), 0);
    const int shownTop = list->GetContentOffset() + 5 * h;
    EXPECT_LE(shownTop + h, visible);
    EXPECT_GT(bar->GetSliderVal(), 0.0);
    const wxBitmap drawn = Drawn();
    EXPECT_EQ(PixelAt(drawn, 110, 2 + 6), kList);  // beside the bar's rounded end
    EXPECT_EQ(PixelAt(drawn, 107, 2 + 20), kText); // the track line
}

TEST_F(ExpandedVaskListBoxTest, AListTwoPixelsHighDrawsWithoutAWxAssertion)
{
    owner.elements.clear();
    owner.selected = -1;
    // Once the two border rows are taken off, these heights leave a view of 0 and of -1 rows.
    // Drawing, repainting, keys and motion must all cope with that and with having no entries.
    for (int height : {2, 1})
    {
        Open(height);
        EXPECT_EQ(list->GetVisibleHeight(), height - 2);
        const wxBitmap drawn = Drawn();
        EXPECT_EQ(PixelAt(drawn, 5, 0), kText);
        list->DrawNow();
        list->Refresh();
        Pump();
        Key(WXK_DOWN);
        Motion(1);
        Key(WXK_ESCAPE);
        Pump();
    }
    // The log is not cleared between the rounds, so it holds one closing for each height.
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"Show true closed", "Show true closed"}));
}

} // namespace
