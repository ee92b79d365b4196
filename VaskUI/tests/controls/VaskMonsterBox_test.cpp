// The multi-column list on a shown frame with a recording group: columns and
// their scaling, the cells as real child windows read back with GetPosition
// and GetSize, the scroll bar driven with SetSliderVal, the grip driven by
// synthesised presses, motions and releases, and the list's own drawing read
// through OnDraw into a memory bitmap.
#include "ControlTestSupport.h"

#include "MonsterScrollBar.h"
#include "VaskEdit.h"
#include "VaskMonsterBox.h"
#include "VaskPushButton.h"
#include "VaskToggleButton.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// The colours differ from one another, so a single pixel read back from a drawing tells
// background, outline and separator apart.
wxColour kBack(20, 30, 90);
wxColour kFrame(240, 220, 10);
wxColour kLine(40, 200, 60);
wxColour kSep(200, 60, 200);
const wxColour kText(250, 250, 250);
constexpr int kId = 77;

// Relative to the parent window: a row entry is measured within the list's panel, and the edit or
// toggle inside it within the entry.
wxPoint Pos(wxWindow *w)
{
    return w->GetPosition();
}
wxSize Size(wxWindow *w)
{
    return w->GetSize();
}

class VaskMonsterBoxTest : public ::testing::Test
{
protected:
    // Large enough for the biggest lists here, one 450 wide and others 400 high.
    VaskMonsterBoxTest() : frame(wxSize(700, 700)) {}

    // The list is a child of the frame, which deletes it, so tests hold a plain pointer and call
    // Destroy() just where a loop needs a fresh list. Style 0 draws the outline; kPlain leaves it
    // out.
    VaskMonsterBox *List(int w = 300, int h = 200, long style = 0)
    {
        std::string name = "rows";
        // The divider picture is passed only once a test has filled the bitmap; it has to be set
        // before List() is called. The list keeps working with the fixture's bitmap and group, so
        // both must outlive it.
        auto *list = new VaskMonsterBox(nullptr, nullptr, divider.IsOk() ? &divider : nullptr, 0, 0, w, h, name, frame,
                                        kId, &group, style);
        list->SetColors(kBack, kFrame, kLine);
        list->SetSepColour(kSep);
        list->Show();
        return list;
    }
    // Two columns asked 100 and 200 wide, `rows` text rows.
    VaskMonsterBox *Filled(int rows, int w = 300, int h = 200)
    {
        VaskMonsterBox *list = List(w, h);
        list->AddColumn("a", kText, 100, false);
        list->AddColumn("b", kText, 200, false);
        for (int r = 0; r < rows; ++r)
        {
            list->AddEntry(0, "row" + std::to_string(r), kText, false);
            list->AddEntry(1, "x", kText, false);
        }
        // Cells get their place and size in SetSize, not when they are added, so the same size is
        // set again once the rows are in.
        list->SetSize(w, h);
        return list;
    }
    // `from` and `to` are heights in the list's own coordinates. The x of 15 pixels from the right
    // edge lies on the grip, so `from` alone decides whether the press hits it.
    static void Drag(VaskMonsterBox *list, int from, int to)
    {
        const int x = list->GetListWidth() - 15;
        SendMouse(list, wxEVT_LEFT_DOWN, x, from);
        SendMouse(list, wxEVT_MOTION, x, to);
        SendMouse(list, wxEVT_LEFT_UP, x, to);
    }
    // Press at the grip's centre, one motion of dy, release.
    static void DragGrip(VaskMonsterBox *list, int dy)
    {
        // For a list 200 high the press lands at y 183. With dy = 40 the motion goes to 223 and
        // the list becomes 240 high. The height is read at each call, so a second drag finds the
        // grip where the first one left it.
        const int y = list->GetListHeight() - 17;
        Drag(list, y, y + dy);
    }
    // With no scroll offset, row r stands at r times the row height: 0, 15, 30 and so on.
    static void ExpectUnscrolled(VaskMonsterBox *list)
    {
        for (int r = 0; r < list->GetColumn(0)->GetEntryCount(); ++r)
            EXPECT_EQ(Pos(list->GetRowColumnEntry(r, 0)).y, r * list->GetRowHeight()) << r;
    }

    // The frame, and the lists with it, go first.
    RecordingGroup group;
    wxBitmap divider;
    std::unique_ptr<VaskwxBitmapCache> toggleSkin = SolidSkin({2, 3}, 9, 7);
    std::unique_ptr<VaskwxBitmapCache> buttonSkin = SolidSkin({2}, 20, 10);
    ShownFrame frame;
};

// The list is made 300 wide and then set to 450, a factor of 1.5: the requested 100 and 200 become
// 150 and 300, and the second column starts at 150. The requested widths themselves must stay as
// given, since they are the basis for scaling.
TEST_F(VaskMonsterBoxTest, ColumnsStandSideBySideAndScaleWithTheWidth)
{
    VaskMonsterBox *list = List(300, 200);
    list->AddColumn("a", kText, 100, false);
    // A column headed by a picture takes part in the layout just like one headed by text.
    list->AddColumn(&divider, 200, true);
    ASSERT_EQ(list->GetColumnCount(), 2);
    EXPECT_EQ(list->GetColumn(0)->x, 0);
    EXPECT_EQ(list->GetColumn(1)->x, 100);
    EXPECT_EQ(list->GetColumn(1)->width, 200);
    list->SetSize(450, 200);
    struct Case
    {
        int x, width;
    };
    const Case want[] = {{0, 150}, {150, 300}};
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ(list->GetColumn(c)->x, want[c].x);
        EXPECT_EQ(list->GetColumn(c)->width, want[c].width);
        EXPECT_EQ(list->GetColumn(c)->requestedWidth, c == 0 ? 100 : 200);
    }
    // The panel is 50 narrower and 62 lower than the list: 450 - 50 = 400 and 200 - 62 = 138. The
    // row counts in the scrolling tests rest on this 138.
    EXPECT_EQ(Size(list->GetPanel()), wxSize(400, 138));
    EXPECT_EQ(Pos(list->GetPanel()), wxPoint(12, 40));
}

// A starting width of 0 gives no ratio to scale by, so a later SetSize leaves the columns at 40
// and 60.
TEST_F(VaskMonsterBoxTest, AListMadeWithoutWidthKeepsTheRequestedWidths)
{
    VaskMonsterBox *list = List(0, 200);
    list->AddColumn("a", kText, 40, false);
    list->AddColumn("b", kText, 60, false);
    list->SetSize(300, 200);
    EXPECT_EQ(list->GetColumn(0)->width, 40);
    EXPECT_EQ(list->GetColumn(1)->x, 40);
    EXPECT_EQ(list->GetColumn(1)->width, 60);
}

TEST_F(VaskMonsterBoxTest, CellGeometryOfTextAndCheckBoxCells)
{
    VaskMonsterBox *list = List(300, 200);
    list->AddColumn("a", kText, 100, false);
    list->AddColumn("b", kText, 120, true);
    list->AddColumn("c", kText, 80, true);
    // The last argument of a text cell asks for centring; for a toggle cell it is the initial on
    // state.
    list->AddEntry(0, "left", kText, false);
    list->AddEntry(1, "mid", kText, true);
    list->AddEntry(2, toggleSkin.get(), true);
    list->AddEntry(0, "second", kText, false);
    list->SetSize(300, 200);

    auto *left = dynamic_cast<StaticTextColumnEntry *>(list->GetRowColumnEntry(0, 0));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(Pos(left), wxPoint(0, 0));
    EXPECT_EQ(Size(left), wxSize(100, 15));
    EXPECT_EQ(Pos(left->edit), wxPoint(0, 0));
    EXPECT_EQ(Size(left->edit), wxSize(100, 14));
    EXPECT_EQ(Pos(list->GetRowColumnEntry(1, 0)), wxPoint(0, 15));

    auto *mid = dynamic_cast<StaticTextColumnEntry *>(list->GetRowColumnEntry(0, 1));
    ASSERT_NE(mid, nullptr);
    // The text width depends on the font in use, so the expected offset is worked out from the
    // control's own measurement instead of being a fixed number.
    const int t = mid->edit->GetTextExtent("mid").GetWidth();
    ASSERT_GT(t, 0);
    const int off = (120 - t) / 2;
    EXPECT_EQ(Pos(mid), wxPoint(100, 0));
    EXPECT_EQ(Pos(mid->edit), wxPoint(off, 0));
    // A centred edit starts at the offset and runs to the column's right edge, so its width
    // shrinks by the offset once, not twice.
    EXPECT_EQ(Size(mid->edit), wxSize(120 - off, 14));
    std::string shown;
    mid->edit->GetText(shown);
    EXPECT_EQ(shown, "mid");
    EXPECT_FALSE(mid->edit->IsEditable());

    auto *box = dynamic_cast<CheckBoxColumnEntry *>(list->GetRowColumnEntry(0, 2));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Pos(box), wxPoint(220, 0));
    // The 9 by 7 toggle is centred both ways in an 80 by 15 cell, which puts it at (35, 4) after
    // integer division.
    EXPECT_EQ(Pos(box->toggle), wxPoint((80 - 9) / 2, (15 - 7) / 2));
    EXPECT_TRUE(box->toggle->GetOn());
    EXPECT_EQ(list->GetRowColumn(0, 2), box->toggle);
    // The row count is the number of cells divided by the number of columns, rounded down. Four
    // cells in three columns make one row, although the first column already holds two.
    EXPECT_EQ(list->GetRowCount(), 4 / 3);
}

TEST_F(VaskMonsterBoxTest, CellsAddedAfterTheLastSetSizeWaitForTheNext)
{
    VaskMonsterBox *list = Filled(2);
    list->AddEntry(1, "late", kText, false);
    ColumnEntry *late = list->GetRowColumnEntry(2, 1);
    // Row 2 of the second column belongs at x 100 and y 2 * 15 = 30, but the new cell is not there
    // until SetSize lays the cells out.
    EXPECT_NE(Pos(late), wxPoint(100, 30));
    list->SetSize(300, 200);
    EXPECT_EQ(Pos(late), wxPoint(100, 30));
    EXPECT_EQ(Size(late), wxSize(200, 15));
}

// The row comes first and the column second. After "first" goes in, the column holds three
// entries, so row 3 equals the count and appends. An inserted entry must also know its column.
TEST_F(VaskMonsterBoxTest, InsertEntryGoesBeforeTheRowAndARowEqualToTheCountAppends)
{
    VaskMonsterBox *list = Filled(2);
    list->InsertEntry(0, 0, "first", kText, false);
    list->InsertEntry(3, 0, "last", kText, false);
    std::string s;
    static_cast<StaticTextColumnEntry *>(list->GetRowColumnEntry(0, 0))->edit->GetText(s);
    EXPECT_EQ(s, "first");
    static_cast<StaticTextColumnEntry *>(list->GetRowColumnEntry(3, 0))->edit->GetText(s);
    EXPECT_EQ(s, "last");
    EXPECT_EQ(list->GetRowColumnEntry(3, 0)->GetColumn(), list->GetColumn(0));
}

TEST_F(VaskMonsterBoxTest, FindRowColumnFindsACellsControlAndNotAForeignOne)
{
    VaskMonsterBox *list = Filled(3);
    // Gives the second column a fourth cell, so the search also has to find a toggle, in a row the
    // first column does not have.
    list->AddEntry(1, toggleSkin.get(), false);
    int row = 0, column = 0;
    list->FindRowColumn(list->GetRowColumn(2, 1), row, column);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 1);
    list->FindRowColumn(list->GetRowColumn(3, 1), row, column);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 1);
    // A toggle on the frame that belongs to no cell. The search reports it by setting both results
    // to -1, overwriting the 3 and 1 left by the previous call.
    VaskButtonToggle foreign(toggleSkin.get(), 0, 0, frame, -1, nullptr, 0);
    list->FindRowColumn(&foreign, row, column);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(column, -1);
}

// A clicked text cell reports the click and keeps no focus, so the texts the
// list's owner sets later still show.
TEST_F(VaskMonsterBoxTest, AClickedTextCellReportsAndStillTakesNewTexts)
{
    VaskMonsterBox *list = Filled(2);
    auto *cell = dynamic_cast<VaskEdit *>(list->GetRowColumn(1, 0));
    ASSERT_NE(cell, nullptr);
    frame->Raise();
    // Focus starts on the list, so that a cell holding it afterwards could only have got it from
    // the click.
    list->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == list; }));
    SendMouse(cell, wxEVT_LEFT_DOWN, 3, 3);
    SendMouse(cell, wxEVT_LEFT_UP, 3, 3);
    // The result is ignored on purpose: focus may arrive late or not at all, and the wait gives it
    // up to 200 ms before the check below.
    PumpUntil([&] { return wxWindow::FindFocus() == cell; }, 200);
    Pump();
    ASSERT_EQ(group.Calls("ControlSelected").size(), 1u);
    EXPECT_EQ(group.Calls("ControlSelected")[0].sender, cell);
    EXPECT_NE(wxWindow::FindFocus(), cell);
    cell->SetText("Gm", false);
    std::string shown;
    cell->GetText(shown);
    EXPECT_EQ(shown, "Gm");
}

// Line data are pointers kept by row beside the cells. Inserting b at 1 gives a, b, c; deleting
// row 0 takes its data along, so b moves to index 0. ClearAll drops the data as well, and reading
// index 0 then ends the program.
TEST_F(VaskMonsterBoxTest, LineDataFollowsTheRows)
{
    int a = 1, b = 2, c = 3;
    VaskMonsterBox *list = Filled(3);
    list->AddLineData(&a);
    list->AddLineData(&c);
    list->InsertLineData(1, &b);
    EXPECT_EQ(list->GetLineData(1), &b);
    list->DeleteRow(0);
    EXPECT_EQ(list->GetLineData(0), &b);
    EXPECT_EQ(list->GetRowCount(), 2);
    list->ClearAll();
    EXPECT_EQ(list->GetRowCount(), 0);
    EXPECT_DEATH(list->GetLineData(0), "src/VaskMonsterBox: .*GetLineData");
}

TEST_F(VaskMonsterBoxTest, DeleteRowWithoutColumnsKeepsTheUserData)
{
    int a = 1, b = 2;
    VaskMonsterBox *list = List();
    list->AddLineData(&a);
    list->AddLineData(&b);
    list->DeleteRow(5); // no such row: the data stay
    EXPECT_EQ(list->GetLineData(0), &a);
    EXPECT_EQ(list->GetLineData(1), &b);
    list->DeleteRow(0);
    EXPECT_EQ(list->GetLineData(0), &b);
}

// Each death check runs its statement in a child process, so the list here stays at two rows and
// two columns for the next one. The valid indexes are 0 and 1, except that a row of 2 is still
// accepted by InsertEntry as an append.
TEST_F(VaskMonsterBoxTest, IndexesOutOfRangeStopTheProgram)
{
    VaskMonsterBox *list = Filled(2);
    const char *src = "src/VaskMonsterBox: .*";
    EXPECT_DEATH(list->AddEntry(2, "x", kText, false), std::string(src) + "AddEntry.*column < columns.size()");
    EXPECT_DEATH(list->AddEntry(-1, toggleSkin.get(), false), std::string(src) + "AddEntry");
    EXPECT_DEATH(list->InsertEntry(0, 2, "x", kText, false), std::string(src) + "InsertEntry");
    EXPECT_DEATH(list->InsertEntry(3, 0, "x", kText, false), std::string(src) + "InsertEntry");
    EXPECT_DEATH(list->InsertEntry(3, 0, toggleSkin.get(), false), std::string(src) + "InsertEntry");
    EXPECT_DEATH(list->DeleteRow(2), std::string(src) + "DeleteEntry");
    EXPECT_DEATH(list->GetRowColumn(2, 0), std::string(src) + "GetRowColumnEntry");
    EXPECT_DEATH(list->GetRowColumnEntry(0, 2), std::string(src) + "GetRowColumnEntry");
    // No line data were added, so the count is 0 and index 1 lies past the append position.
    EXPECT_DEATH(list->InsertLineData(1, nullptr), std::string(src) + "InsertLineData");
}

// Nine rows take 135 of the panel's 138 pixels and need no bar. The tenth entry in the first
// column makes 150 and creates the bar hidden; the next entry added shows it, even though that one
// goes into the other column and makes no column longer.
TEST_F(VaskMonsterBoxTest, TheBarIsMadeAtTheFirstOverflowAndShownAtTheNext)
{
    VaskMonsterBox *list = Filled(9);
    EXPECT_EQ(list->GetScrollBar(), nullptr);
    list->AddEntry(0, "10", kText, false);
    MonsterScrollBar *bar = list->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(bar->GetBox(), list);
    EXPECT_NEAR(bar->GetFractionVal(), 139.0 / 150.0, 1e-12);
    // Until shown, the right edge line is drawn.
    wxImage drawn = DrawnBitmap(*list, 300, 200).ConvertToImage();
    EXPECT_EQ(wxColour(drawn.GetRed(278, 100), drawn.GetGreen(278, 100), drawn.GetBlue(278, 100)), kFrame);
    list->AddEntry(1, "10", kText, false);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(list->GetScrollBar(), bar);
    drawn = DrawnBitmap(*list, 300, 200).ConvertToImage();
    EXPECT_EQ(wxColour(drawn.GetRed(278, 100), drawn.GetGreen(278, 100), drawn.GetBlue(278, 100)), kBack);
}

TEST_F(VaskMonsterBoxTest, TheBarScrollsTheCellsByTheOffsetDifference)
{
    VaskMonsterBox *list = Filled(20);
    MonsterScrollBar *bar = list->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    // A bar can exist without being shown yet; another check shows it.
    list->CheckForScroll();
    ASSERT_TRUE(bar->IsVisible());
    const int range = 20 * 15 - list->GetPanelHeight();
    // Starting at the bottom means the later steps move from a nonzero offset, so shifting the
    // cells by the whole offset instead of the difference would show up here.
    for (double v : {1.0, 0.5, 0.25, 0.0})
    {
        bar->SetSliderVal(v, true);
        const int offset = static_cast<int>(range * v);
        EXPECT_EQ(list->GetScrollOffset(), offset) << v;
        EXPECT_EQ(Pos(list->GetRowColumnEntry(0, 0)).y, -offset) << v;
        EXPECT_EQ(Pos(list->GetRowColumnEntry(7, 1)), wxPoint(100, 7 * 15 - offset)) << v;
    }
}

// The bar is hidden, not destroyed, and the columns stay; just the cells and the offset go.
TEST_F(VaskMonsterBoxTest, ClearAllHidesTheBarAndResetsTheOffset)
{
    VaskMonsterBox *list = Filled(20);
    list->CheckForScroll();
    list->GetScrollBar()->SetSliderVal(1.0, true);
    ASSERT_GT(list->GetScrollOffset(), 0);
    list->ClearAll();
    EXPECT_FALSE(list->GetScrollBar()->IsVisible());
    EXPECT_EQ(list->GetScrollOffset(), 0);
    EXPECT_EQ(list->GetColumn(0)->GetEntryCount(), 0);
    EXPECT_EQ(list->GetColumnCount(), 2);
}

// Twelve rows take 180 pixels and scroll by up to 42. Once they fit, the bar is hidden and can no
// longer bring them back, so the list itself has to return the offset and the cells to zero,
// whichever way the fit came about.
TEST_F(VaskMonsterBoxTest, ScrolledRowsThatComeToFitStandUnscrolled)
{
    struct Case
    {
        const char *how;
        std::function<void(VaskMonsterBox *)> fit;
    };
    const Case cases[] = {
        {"delete",
         [](VaskMonsterBox *l) {
             // Five rows take 75 pixels. Deleting from the bottom keeps the remaining row numbers
             // unchanged, and the count is read anew each time.
             while (l->GetRowCount() > 5)
                 l->DeleteRow(l->GetRowCount() - 1);
         }},
        {"grow", [](VaskMonsterBox *l) { l->SetSize(300, 400); }},
        {"grip", [this](VaskMonsterBox *l) { DragGrip(l, 200); }},
    };
    for (const Case &c : cases)
    {
        VaskMonsterBox *list = Filled(12);
        list->CheckForScroll();
        list->GetScrollBar()->SetSliderVal(1.0, true);
        ASSERT_GT(list->GetScrollOffset(), 0) << c.how;
        c.fit(list);
        EXPECT_FALSE(list->GetScrollBar()->IsVisible()) << c.how;
        EXPECT_EQ(list->GetScrollOffset(), 0) << c.how;
        ExpectUnscrolled(list);
        list->Destroy();
    }
}

// Reads single pixels of the list's own drawing in both styles. Separators, corner diagonals and
// dividers appear in either; the outline and its rounded corners are missing from a plain list.
TEST_F(VaskMonsterBoxTest, ListDrawingShowsOutlineSeparatorsCornersAndDividers)
{
    wxImage div(4, 6);
    div.SetRGB(wxRect(0, 0, 4, 6), 255, 128, 0);
    divider = wxBitmap(div);
    for (long style : {0L, VaskMonsterBox::kPlain})
    {
        VaskMonsterBox *list = List(300, 200, style);
        list->AddButton(buttonSkin.get(), 5, "one", &group);
        list->AddButton(buttonSkin.get(), 6, "two", &group);
        ASSERT_EQ(list->GetButtons().size(), 2u);
        EXPECT_EQ(list->GetButtons()[0]->GetPosX(), 42);
        // Buttons are 20 wide with a 4 pixel divider between them: 42 + 20 + 4 = 66. The dividers
        // therefore stand at 38, 62 and 86, one before each button and one after the last.
        EXPECT_EQ(list->GetButtons()[1]->GetPosX(), 66);
        EXPECT_EQ(list->GetButtons()[1]->GetPosY(), 183);
        const wxImage d = DrawnBitmap(*list, 300, 200).ConvertToImage();
        auto at = [&](int x, int y) { return wxColour(d.GetRed(x, y), d.GetGreen(x, y), d.GetBlue(x, y)); };
        EXPECT_EQ(at(150, 35), kSep);
        EXPECT_EQ(at(150, 182), kSep);
        int diagonal = 0;
        for (int y = 36; y <= 38; ++y)
            for (int x = 9; x <= 11; ++x)
                diagonal += at(x, y) != kBack;
        EXPECT_GE(diagonal, 2);
        EXPECT_EQ(at(150, 36), kBack);
        const wxColour orange(255, 128, 0);
        for (int x : {38, 62, 86})
            EXPECT_EQ(at(x + 1, 185), orange) << x;
        // Inside the first button's area the list paints just its background, because the button
        // is a window of its own.
        EXPECT_EQ(at(43, 185), kBack);
        const bool plain = style != 0;
        EXPECT_EQ(at(100, 0) == kFrame, !plain);
        EXPECT_EQ(at(278, 100) == kFrame, !plain);
        // The corner images hold an arc in the frame colour.
        int corner = 0;
        for (int y = 0; y < 11; ++y)
            for (int x = 268; x < 279; ++x)
                corner += at(x, y) != kBack;
        EXPECT_EQ(corner > 0, !plain);
        list->Destroy();
    }
}

TEST_F(VaskMonsterBoxTest, PlainAndDrawnListsHandTheirFlagToTheBar)
{
    for (long style : {0L, VaskMonsterBox::kPlain})
    {
        VaskMonsterBox *list = List(300, 100, style);
        list->AddColumn("a", kText, 100, false);
        // A list 100 high has a panel of 38, so the four rows, 60 pixels, overflow and the bar
        // gets made.
        for (int r = 0; r < 4; ++r)
            list->AddEntry(0, "r", kText, false);
        ASSERT_NE(list->GetScrollBar(), nullptr);
        EXPECT_EQ(list->GetScrollBar()->IsPlain(), style != 0);
        list->Destroy();
    }
}

// A motion sends two calls: ControlSelected with the list's own id, then Update with id 0 and the
// size hint. The press is cleared away first, and the release adds nothing, so two motions leave
// four calls.
TEST_F(VaskMonsterBoxTest, EveryGripStepReportsSelectionThenASizeHint)
{
    VaskMonsterBox *list = Filled(3);
    const int x = 285, y = 183;
    SendMouse(list, wxEVT_LEFT_DOWN, x, y);
    EXPECT_TRUE(list->IsDraggingGrip());
    group.calls.clear();
    SendMouse(list, wxEVT_MOTION, x, y + 10);
    SendMouse(list, wxEVT_MOTION, x, y + 30);
    SendMouse(list, wxEVT_LEFT_UP, x, y + 30);
    EXPECT_FALSE(list->IsDraggingGrip());
    ASSERT_EQ(group.calls.size(), 4u);
    for (int step = 0; step < 2; ++step)
    {
        EXPECT_EQ(group.calls[2 * step].what, "ControlSelected");
        EXPECT_EQ(group.calls[2 * step].id, static_cast<unsigned>(kId));
        EXPECT_EQ(group.calls[2 * step].sender, list);
        EXPECT_EQ(group.calls[2 * step + 1].what, "Update");
        EXPECT_EQ(group.calls[2 * step + 1].id, 0u);
        EXPECT_EQ(group.calls[2 * step + 1].sender, list);
        EXPECT_EQ(group.calls[2 * step + 1].hintType, &typeid(MonSizeChangeHint));
    }
    // The motions lie 10 and 30 below the press. The height ends at 230, not 240, because the
    // distances from the press do not add up.
    EXPECT_EQ(list->GetListHeight(), 230);
    EXPECT_EQ(list->GetHeight(), 230);
    EXPECT_EQ(list->GetPanelHeight(), 168);
    EXPECT_EQ(Size(list->GetPanel()), wxSize(250, 168));
}

TEST_F(VaskMonsterBoxTest, GripStopsAt75AndAtTheMaximum)
{
    struct Case
    {
        int maxHeight, dy, want;
    };
    // Starting from 200, a dy of -130 asks for 70 and -126 for 74, both raised to 75. A maximum of
    // 260 cuts 300 down. A maximum of 50 wins over the minimum of 75, and since 50 - 62 is
    // negative, the panel is held at a height of at least 1.
    for (const Case &c : {Case{9999, -130, 75}, Case{9999, -126, 75}, Case{260, 100, 260}, Case{50, 10, 50}})
    {
        VaskMonsterBox *list = Filled(3);
        list->SetMaxSize(c.maxHeight);
        DragGrip(list, c.dy);
        EXPECT_EQ(list->GetListHeight(), c.want) << c.maxHeight << " " << c.dy;
        EXPECT_GE(Size(list->GetPanel()).GetHeight(), 1);
        list->Destroy();
    }
}

TEST_F(VaskMonsterBoxTest, AfterADragButtonsMoveColumnsStayAndTheListDrawsAtItsNewHeight)
{
    VaskMonsterBox *list = Filled(3);
    list->AddButton(buttonSkin.get(), 5, "one", &group);
    DragGrip(list, 40);
    ASSERT_EQ(list->GetListHeight(), 240);
    EXPECT_EQ(list->GetButtons()[0]->GetPosY(), list->GetPanelHeight() + 45);
    EXPECT_EQ(list->GetColumn(1)->width, 200);
    const wxImage d = DrawnBitmap(*list, 300, 240).ConvertToImage();
    // The lower separator follows the panel: it was at 182 for a height of 200 and is now 40
    // lower.
    EXPECT_EQ(wxColour(d.GetRed(150, 222), d.GetGreen(150, 222), d.GetBlue(150, 222)), kSep);
    // The grip is found at its new place.
    DragGrip(list, 10);
    EXPECT_EQ(list->GetListHeight(), 250);
}

TEST_F(VaskMonsterBoxTest, AListThatIsNotResizableIgnoresTheGrip)
{
    VaskMonsterBox *list = Filled(3);
    list->Resizable(false);
    group.calls.clear();
    DragGrip(list, 40);
    EXPECT_EQ(list->GetListHeight(), 200);
    EXPECT_TRUE(group.calls.empty());
    // Made resizable again first, so that the position of the press is the one reason left for the
    // next drag to do nothing.
    list->Resizable(true);
    Drag(list, 100, 140); // away from the grip
    EXPECT_EQ(list->GetListHeight(), 200);
}

// Losing the capture must end the drag, since the release may then go elsewhere; a later motion
// would otherwise go on resizing the list.
TEST_F(VaskMonsterBoxTest, ALostCaptureEndsTheDrag)
{
    VaskMonsterBox *list = Filled(3);
    SendMouse(list, wxEVT_LEFT_DOWN, 285, 183);
    ASSERT_TRUE(list->IsDraggingGrip());
    wxMouseCaptureLostEvent lost(list->GetId());
    lost.SetEventObject(list);
    list->ProcessWindowEvent(lost);
    EXPECT_FALSE(list->IsDraggingGrip());
    // Only the event was synthesised: give the GUI library its capture back.
    list->wxWindow::ReleaseMouse();
    SendMouse(list, wxEVT_MOTION, 285, 220);
    EXPECT_EQ(list->GetListHeight(), 200);
}

} // namespace
