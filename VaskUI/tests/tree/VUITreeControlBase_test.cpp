// The row base: node hints from sub-control hints, the function button and
// its list, and the label with its name fitting.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/uiaction.h>

#include "VUITreeControlBase.h"
#include "VUITreeTestSupport.h"
#include "VaskText.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// Reads what the base keeps for its label, and may change its width.
class LabelRow : public VUITreeControlBase
{
public:
    LabelRow(const std::string &name, bool functionable = false)
        : VUITreeControlBase(&ShippedAssets(), name, functionable)
    {}
    // Reads extraWidth at each call, so a test can widen a row that is already laid out.
    int GetMaxWidth() override { return extraWidth + VUITreeControlBase::GetMaxWidth(); }

    wxBitmap *Label() const { return m_labelBitmap; }
    int NameWidth() const { return m_nameWidth; }
    int NameHeight() const { return m_nameHeight; }
    const wxFont &NameFont() const { return m_nameFont; }
    const wxColour &NameColour() const { return m_nameColour; }
    // Marks the kept label, so that a copy of it shows the mark.
    void MarkLabel()
    {
        // Paints into the row's own bitmap, so the row must have been drawn once before: there is
        // no label until then.
        wxMemoryDC dc(*m_labelBitmap);
        dc.SetPen(*wxGREEN_PEN);
        dc.DrawPoint(1, 1);
    }

    int extraWidth = 0;
};

class RowBase : public TreeRowTest
{
protected:
    LabelRow *InTree(const std::string &name, bool functionable = false)
    {
        auto *row = new LabelRow(name, functionable);
        AddToEnd(tree, row);
        tree->RefreshTree();
        return row;
    }
    // The widths the row's font gives.
    int Width(LabelRow &row, const std::string &text)
    {
        // A memory DC needs a bitmap selected before it can measure text. Its size does not
        // matter, as nothing is drawn.
        wxBitmap scratch(10, 10);
        wxMemoryDC dc(scratch);
        dc.SetFont(row.NameFont());
        return dc.GetTextExtent(ToWx(text)).GetWidth();
    }
    // The fitted text the name-fitting rules give for a visible width.
    std::string Expected(LabelRow &row, int visible)
    {
        // States the fitting rule a second time, apart from the row's code: the whole name if it
        // fits, else the longest prefix with three dots, else as many dots as fit. With dots 4
        // pixels wide each, 9 visible pixels would give "..".
        const std::string &name = row.GetRowName();
        if (Width(row, name) <= visible)
            return name;
        if (Width(row, ".") > visible)
            return "";
        if (Width(row, "..") > visible)
            return ".";
        if (Width(row, "...") > visible)
            return "..";
        std::string best = "...";
        // Starts from the empty prefix, which the checks above have shown to fit. Cuts are made
        // only at the offsets in bounds, so a character of several bytes is taken whole or left
        // out.
        const std::vector<int> bounds = CharBounds(name);
        for (size_t k = 1; k < bounds.size(); ++k)
        {
            const std::string c = name.substr(0, bounds[k]) + "...";
            // Stops at the first prefix that is too wide, counting on longer prefixes not being
            // narrower.
            if (Width(row, c) > visible)
                break;
            best = c;
        }
        return best;
    }
    std::string Fitted(LabelRow &row, int &x, bool &drawn)
    {
        wxBitmap scratch(10, 10);
        wxMemoryDC dc(scratch);
        dc.SetFont(row.NameFont());
        std::string text;
        // No test expects -1, so an x that the call leaves unset is noticed.
        x = -1;
        drawn = row.GetCoolMushName(row.GetRowName(), text, x, &dc);
        return text;
    }
    // Puts the rows' column at c (root control pixels) and lays out.
    void Column(int c)
    {
        // The row is placed so that its alignment point falls on column c, which puts its left
        // edge at c - A: Column(A - 3) gives an x of -3.
        tree->GetTreeRoot()->ResetAllign(c);
        tree->RefreshTree();
    }
};

TEST_F(RowBase, SubControlHintsBecomeOneNodeHintEach)
{
    LabelRow *row = InTree("Amplitude");
    const int nodeID = row->GetVUIControlNode()->GetNodeID();
    ASSERT_GT(nodeID, 0);
    // Serves only as a sender that is not the row, since the row ignores hints it sent itself.
    PlainRow other(1, 2, 3);
    RealValChanging changing(0.5);
    RealValChanged changed(0.5);
    StringValChanged text("x");
    IntValChanged integer(1);
    struct Case
    {
        VaskControlHint *hint;
        const std::type_info &expected;
    } cases[] = {
        {&changing, typeid(NodeChangingHint)},
        {&changed, typeid(NodeChangedHint)},
        {&text, typeid(NodeChangedHint)},
        {&integer, typeid(NodeChangedHint)},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(typeid(*c.hint).name());
        recorder.hints.clear();
        // The 7 must not come through: the node hint goes out with ID 0 and with the row, not the
        // sub-control, as its sender.
        row->NotifyParentGroup(7, &other, c.hint);
        ASSERT_EQ(recorder.hints.size(), 1u);
        EXPECT_EQ(*recorder.hints[0].type, c.expected);
        EXPECT_EQ(recorder.hints[0].nodeID, nodeID);
        EXPECT_EQ(recorder.hints[0].sender, static_cast<VaskControl *>(row));
        EXPECT_EQ(recorder.hints[0].id, 0u);
    }
}

TEST_F(RowBase, SelfSentNullPlainAndMomentHintsGiveNothing)
{
    LabelRow *row = InTree("Amplitude");
    PlainRow other(1, 2, 3);
    RealValChanged changed(0.5);
    VaskControlHint plain;
    VaskMomentHint moment(true);
    NodeChangedHint node;
    // The same kind of hint gives a node hint when another control sends it, so here it is the
    // sender alone that stops it.
    row->NotifyParentGroup(0, row, &changed);
    row->NotifyParentGroup(0, &other, nullptr);
    row->NotifyParentGroup(0, &other, &plain);
    row->NotifyParentGroup(0, &other, &moment);
    // A node hint is not turned into a second node hint.
    row->NotifyParentGroup(0, &other, &node);
    EXPECT_TRUE(recorder.hints.empty());
}

TEST_F(RowBase, OutsideATreeTheNodeIdIsMinusOneAndWithoutAGroupNothingIsSent)
{
    LabelRow row("Alone");
    ASSERT_TRUE(row.Create(frame.holder, -1, nullptr, 0));
    PlainRow other(1, 2, 3);
    RealValChanging changing(0.1);
    // The row was created with a null group, so this call must return without sending or touching
    // anything.
    row.NotifyParentGroup(0, &other, &changing);
    HintRecorder own;
    row.SetGroup(&own);
    row.NotifyParentGroup(0, &other, &changing);
    ASSERT_EQ(own.hints.size(), 1u);
    EXPECT_EQ(*own.hints[0].type, typeid(NodeChangingHint));
    EXPECT_EQ(own.hints[0].nodeID, -1);
    // own is declared after row and so is destroyed first. The row is taken out of it and its
    // group cleared, or the row's destructor would run with a pointer to a dead group.
    own.DeRegister(static_cast<unsigned int>(row.GetId()), true);
    row.SetGroup(nullptr);
}

// Opens the function button's list with a press and picks with keys.
void Pick(VaskListButton *button, std::initializer_list<int> keys)
{
    SendMouse(button, wxEVT_LEFT_DOWN, 3, 3);
    SendMouse(button, wxEVT_LEFT_UP, 3, 3);
    ExpandedVaskListBox *list = button->GetExpandedBox();
    // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
    // checks.
    ASSERT_NE(list, nullptr);
    for (int code : keys)
    {
        // The keys go straight to the list's handlers, so the list does not need the real keyboard
        // focus.
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = code;
        list->ProcessWindowEvent(key);
    }
    // Lets events left over from the choice run before the next opening.
    Pump();
}

TEST_F(RowBase, TheFunctionButtonEndsAtTheAlignmentPointAndOffersTheModes)
{
    LabelRow *row = InTree("Frequency", true);
    VaskListButton *button = row->GetFunctionButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetHeight(), 20);
    EXPECT_LE(button->GetWidth(), 20);
    EXPECT_EQ(button->GetPosX() + button->GetWidth(), row->GetAllignmentPt());
    // One pixel below the exact middle, which would be (32 - 20) / 2 = 6.
    EXPECT_EQ(button->GetPosY(), 7);
    EXPECT_EQ(button->GetDisplayCallback(), row);
    const int nodeID = row->GetVUIControlNode()->GetNodeID();

    // The mode is not the index of the entry. Home picks entry 0, the mode the row is already in,
    // so nothing is sent. Down from there skips entry 1, which cannot be selected, and lands on
    // entry 2, mode 1. End picks entry 3, mode 2.
    struct Case
    {
        std::initializer_list<int> keys;
        int newMode; // -1: nothing sent
    } cases[] = {
        {{WXK_HOME, WXK_RETURN}, -1},
        {{WXK_HOME, WXK_DOWN, WXK_RETURN}, 1},
        {{WXK_END, WXK_RETURN}, 2},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.newMode);
        recorder.hints.clear();
        Pick(button, c.keys);
        // Every opening refills the same four entries.
        ASSERT_EQ(button->GetCount(), 4);
        EXPECT_EQ(button->GetItemText(0), "Widget");
        EXPECT_FALSE(button->elements[1]->IsSelectable());
        EXPECT_EQ(button->GetItemText(2), "Texture");
        EXPECT_EQ(button->GetItemText(3), "Function");
        if (c.newMode < 0)
        {
            EXPECT_TRUE(recorder.hints.empty());
            continue;
        }
        ASSERT_EQ(recorder.hints.size(), 1u);
        EXPECT_EQ(*recorder.hints[0].type, typeid(FunctionButtonPushHint));
        EXPECT_EQ(recorder.hints[0].nodeID, nodeID);
        EXPECT_EQ(recorder.hints[0].newMode, c.newMode);
        // Still 0 in the last case, after the case before it asked for mode 1: the row only sends
        // the request and does not change its own mode.
        EXPECT_EQ(recorder.hints[0].currentMode, 0);
        EXPECT_EQ(recorder.hints[0].sender, static_cast<VaskControl *>(row));
    }
}

TEST_F(RowBase, ARealPressOnTheFunctionButtonRefillsAndOpensItsList)
{
    // Counts the calls the button makes to its display callback, which is the row. Each call is
    // passed on, so the list is still filled.
    struct CountingRow : LabelRow
    {
        CountingRow() : LabelRow("Octaves", true) {}
        void UpDateData(VaskListButton *button) override
        {
            ++refills;
            LabelRow::UpDateData(button);
        }
        int refills = 0;
    };
    auto *row = new CountingRow;
    AddToEnd(tree, row);
    tree->RefreshTree();
    VaskListButton *button = row->GetFunctionButton();
    // Moves the real pointer through the window system, unlike SendMouse, which calls the handlers
    // directly. The test therefore needs a display on which the frame can be seen.
    wxUIActionSimulator sim;
    // The X server may not have mapped the frame where wx thinks it is yet: retry.
    for (int attempt = 0; attempt < 5 && row->refills == 0; ++attempt)
    {
        PumpUntil([&] { return button->IsShownOnScreen(); });
        const wxPoint centre = button->ClientToScreen(wxPoint(button->GetWidth() / 2, button->GetHeight() / 2));
        // Goes off the centre first, so that the next move is a real motion even if the pointer
        // already rested there.
        sim.MouseMove(centre + wxPoint(40, 40));
        Pump();
        sim.MouseMove(centre);
        // Clicking before the pointer has arrived would hit whatever lies under its old place.
        PumpUntil([&] { return wxGetMousePosition() == centre; }, 500);
        Pump();
        sim.MouseClick();
        PumpUntil([&] { return row->refills > 0; }, 1000);
    }
    // The loop ends as soon as a refill is seen, so exactly 1 also means that one click does not
    // refill twice.
    EXPECT_EQ(row->refills, 1);
    EXPECT_EQ(button->GetCount(), 4);
    // The list may have closed by now, so the pointer is checked before Escape is sent to it.
    if (button->GetExpandedBox() != nullptr)
    {
        wxKeyEvent escape(wxEVT_CHAR);
        escape.m_keyCode = WXK_ESCAPE;
        button->GetExpandedBox()->ProcessWindowEvent(escape);
    }
    Pump();
}

TEST_F(RowBase, ARowThatIsNotFunctionableHasNoButton)
{
    LabelRow row("Plain");
    EXPECT_TRUE(row.Create(frame.holder, -1, nullptr, 0));
    EXPECT_EQ(row.GetFunctionButton(), nullptr);
    EXPECT_EQ(row.GetAllignmentPt(), row.NameWidth() + 20);
    // The 20 pixels up to the alignment point plus the 103 behind it.
    EXPECT_EQ(row.GetMaxWidth(), row.NameWidth() + 123);
    EXPECT_EQ(row.GetMaxHeight(), 32);
    EXPECT_EQ(row.GetWidth(), row.GetMaxWidth());
}

// The bounding box of the pixels of the name colour's kind: those that differ
// from the background outside the connector's columns.
wxRect TextBox(const wxBitmap &bitmap, const wxColour &background, int allign)
{
    // The minima start past the image and the maxima at -1, so the first differing pixel sets all
    // four. If there is none, x2 stays -1 and the result is an empty rectangle. Both corners
    // count, hence the + 1: columns 3 to 5 are 3 wide.
    const wxImage image = bitmap.ConvertToImage();
    int x1 = image.GetWidth(), y1 = image.GetHeight(), x2 = -1, y2 = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            // Leaves out nine columns: the connector's ring of radius 3 and one spare pixel on
            // each side.
            if (x >= allign - 4 && x <= allign + 4)
                continue;
            if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) == background)
                continue;
            x1 = std::min(x1, x);
            y1 = std::min(y1, y);
            x2 = std::max(x2, x);
            y2 = std::max(y2, y);
        }
    return x2 < 0 ? wxRect() : wxRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
}

TEST_F(RowBase, ARowAtANonNegativeXShowsTheWholeNameCentred)
{
    LabelRow *row = InTree("Lacunarity");
    ASSERT_GE(row->GetPosX(), 0);
    int x = 0;
    bool drawn = false;
    EXPECT_EQ(Fitted(*row, x, drawn), "Lacunarity");
    EXPECT_TRUE(drawn);
    EXPECT_EQ(x, 0);
    const wxColour background = CtoWxC(row->GetBackgroundCol());
    const wxBitmap picture = DrawnBitmap(*row, row->GetMaxWidth(), 32, *wxRED);
    const wxRect box = TextBox(picture, background, row->GetAllignmentPt());
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_GE(box.GetLeft(), 0);
    EXPECT_LE(box.GetRight(), row->NameWidth());
    // Whole-number division, as a text 17 high starts at (32 - 17) / 2 = 7.
    const int top = (32 - row->NameHeight()) / 2;
    EXPECT_GE(box.GetTop(), top);
    EXPECT_LE(box.GetBottom(), top + row->NameHeight());
    // The connector: a ring of radius 3 at (A, 16) and the line above and below it.
    const wxColour line = CtoWxC(row->GetLineCol());
    const int A = row->GetAllignmentPt();
    EXPECT_EQ(PixelAt(picture, A, 2), line);
    EXPECT_EQ(PixelAt(picture, A + 3, 16), line);
    // The ring is an outline, so its centre keeps the background.
    EXPECT_EQ(PixelAt(picture, A, 16), background);
    EXPECT_EQ(PixelAt(picture, A, 30), line);
}

TEST_F(RowBase, AShiftedRowShowsThePrefixThatFitsFromItsFirstVisiblePixel)
{
    LabelRow *row = InTree("Displacement Strength");
    const int A = row->GetAllignmentPt();
    const int W = row->NameWidth();
    // From a small shift to one that leaves only the dots, then nothing.
    int previous = 1 << 30;
    // A shift leaves W - shift pixels for the text. The three shifts made from the dots' widths
    // leave exactly that width, so they check that an exact fit still counts as fitting. W - 1
    // leaves a single pixel.
    for (int shift : {3, W / 4, W / 2, W - Width(*row, "..."), W - Width(*row, ".."), W - Width(*row, "."), W - 1})
    {
        SCOPED_TRACE(shift);
        Column(A - shift);
        ASSERT_EQ(row->GetPosX(), -shift);
        int x = 0;
        bool drawn = false;
        const std::string text = Fitted(*row, x, drawn);
        EXPECT_TRUE(drawn);
        // x is in the row's own pixels: with the row at -shift, column shift is the first one in
        // view.
        EXPECT_EQ(x, shift);
        EXPECT_EQ(text, Expected(*row, W - shift));
        EXPECT_LE(Width(*row, text), W - shift);
        // As less of the name is in view, the text may stay the same or get shorter but never
        // grow.
        EXPECT_LE(static_cast<int>(text.size()), previous);
        previous = static_cast<int>(text.size());
        const wxBitmap picture = DrawnBitmap(*row, row->GetMaxWidth(), 32, *wxRED);
        const wxRect box = TextBox(picture, CtoWxC(row->GetBackgroundCol()), A);
        if (text.empty())
            EXPECT_TRUE(box.IsEmpty());
        else
        {
            EXPECT_GE(box.GetLeft(), shift);
            EXPECT_LE(box.GetRight(), W);
        }
    }
}

TEST_F(RowBase, WithItsAlignmentPointHiddenARowShowsNoTextButItsConnector)
{
    LabelRow *row = InTree("Hidden Name");
    const int A = row->GetAllignmentPt();
    // Puts the alignment point itself at -3, so the whole name lies to the left of the visible
    // area.
    Column(-3);
    ASSERT_LT(row->GetPosX() + A, 0);
    int x = 0;
    // Starts as true, so the false below must come from the call.
    bool drawn = true;
    Fitted(*row, x, drawn);
    EXPECT_FALSE(drawn);
    const wxBitmap picture = DrawnBitmap(*row, row->GetMaxWidth(), 32, *wxRED);
    EXPECT_TRUE(TextBox(picture, CtoWxC(row->GetBackgroundCol()), A).IsEmpty());
    EXPECT_EQ(PixelAt(picture, 0, 0), CtoWxC(row->GetBackgroundCol()));
    EXPECT_EQ(PixelAt(picture, A, 2), CtoWxC(row->GetLineCol()));
}

TEST_F(RowBase, TheLabelIsBuiltOnceAndRebuiltAfterARenameAMoveOrANewWidth)
{
    LabelRow *row = InTree("Kept Label");
    const int W = row->GetMaxWidth();
    // The first drawing builds the label; before it there is nothing to mark.
    DrawnBitmap(*row, W, 32);
    ASSERT_NE(row->Label(), nullptr);
    row->MarkLabel();
    EXPECT_EQ(PixelAt(DrawnBitmap(*row, W, 32), 1, 1), *wxGREEN);

    row->ChangeName("Renamed");
    EXPECT_NE(PixelAt(DrawnBitmap(*row, W, 32), 1, 1), *wxGREEN);
    // Marked again before each change, because a rebuilt label has lost the mark. Each of the
    // three causes is so checked alone.
    row->MarkLabel();
    Column(row->GetAllignmentPt() - 5);
    EXPECT_NE(PixelAt(DrawnBitmap(*row, W, 32), 1, 1), *wxGREEN);
    row->MarkLabel();
    // Nothing is laid out again here. The row has to notice at its next drawing that GetMaxWidth
    // no longer matches the kept label.
    row->extraWidth = 40;
    const wxBitmap wider = DrawnBitmap(*row, W + 40, 32, *wxRED);
    EXPECT_NE(PixelAt(wider, 1, 1), *wxGREEN);
    // The last column of the wider picture, which a label of the old width would not reach.
    EXPECT_EQ(PixelAt(wider, W + 39, 5), CtoWxC(row->GetBackgroundCol()));
}

TEST_F(RowBase, ChangeNameKeepsTheMeasuresAndAShorterNameShowsWhole)
{
    LabelRow *row = InTree("A Rather Long Name");
    const int A = row->GetAllignmentPt();
    row->ChangeName("Short");
    // A rename does not measure again, so the alignment point keeps the place the first name gave
    // it.
    EXPECT_EQ(row->GetAllignmentPt(), A);
    EXPECT_EQ(row->GetRowName(), "Short");
    // Hides 20 pixels. The visible width comes from the longer first name, which leaves "Short"
    // enough room to show without dots.
    Column(A - 20);
    int x = 0;
    bool drawn = false;
    EXPECT_EQ(Fitted(*row, x, drawn), "Short");
    EXPECT_EQ(x, 20);
    // Before Create a rename only stores the name.
    LabelRow loose("One");
    loose.ChangeName("Two");
    EXPECT_EQ(loose.GetRowName(), "Two");
}

TEST_F(RowBase, AMultiByteNameIsNeverCutInsideACharacter)
{
    // The umlauts and ß take two bytes each in UTF-8, so a cut at just any byte could split one.
    const std::string name = "Größe Ölfläche äöü ÄÖÜ ßß";
    LabelRow *row = InTree(name);
    const int A = row->GetAllignmentPt();
    const std::vector<int> bounds = CharBounds(name);
    for (int shift = 1; shift < row->NameWidth(); shift += 3)
    {
        Column(A - shift);
        int x = 0;
        bool drawn = false;
        std::string text = Fitted(*row, x, drawn);
        // Dots alone hold no part of the name to check. Passing them by also keeps text.size() - 3
        // below from wrapping around on a shorter text.
        if (text == "..." || text == ".." || text == "." || text.empty())
            continue;
        if (text.compare(text.size() - 3, 3, "...") == 0)
            text.resize(text.size() - 3);
        EXPECT_TRUE(std::find(bounds.begin(), bounds.end(), static_cast<int>(text.size())) != bounds.end())
            << shift << ": " << text;
        // FromUTF8 gives an empty string for bytes that are not valid UTF-8, so half a character
        // would show here.
        EXPECT_FALSE(wxString::FromUTF8(text.c_str()).empty()) << shift;
    }
}

TEST(VUITreeControlBaseDeathTest, ANullAssetManagerStops)
{
    // This style starts the test program anew for the child instead of only forking it, which
    // suits a process where a toolkit may run threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Row : VUITreeControlBase
    {
        Row() : VUITreeControlBase(nullptr, "x", false) {}
    };
    EXPECT_DEATH(Row(), "src/VUIControls.*VUITreeControlBase.*assetman");
}

} // namespace
