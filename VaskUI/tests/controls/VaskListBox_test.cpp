// Drop-down list boxes on a shown frame with a recording group: the entry
// operations and their stops, the closed box drawn through OnDraw into a
// memory DC, opening and closing the list through synthesised presses (and
// one real click), and where the list is placed on the private display.
#include "ControlTestSupport.h"

#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "VaskListBox.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

const wxColour kText(250, 250, 250);
const wxColour kList(20, 20, 90);
const wxColour kLight(200, 30, 30);
const wxColour kLightText(30, 220, 220);

// The fixed-pitch face matters: ATextTooWideIsCutByCharactersAndEndsInFourStops measures only an
// "M" and divides by its width, which holds only if every character is equally wide.
wxFont Mono()
{
    return wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE).FaceName("DejaVu Sans Mono"));
}

// Stands in for a program that fills the box on demand. It notes the entry count before it
// appends, so countSeen tells what the box held when it asked, not what the callback left behind.
class Refill : public LBDisplayCallback
{
public:
    void UpDateData(VaskListBox *box) override
    {
        ++calls;
        countSeen = box->GetCount();
        if (fill)
            box->Append("Filled", nullptr);
    }
    int calls = 0;
    int countSeen = -1;
    bool fill = false;
};

// The box gets raw pointers to skin, group and frame, so it has to go first. The destructor body
// deletes it before the members are destroyed, and a test that puts its own skin into info must
// delete the box before that skin leaves scope.
class VaskListBoxTest : public ::testing::Test
{
protected:
    VaskListBoxTest()
    {
        info.bitmaps = skin.get();
        info.textLeft = 3;
        info.textTop = 2;
        info.textWidth = 70;
        info.textHeight = 16;
        info.textColour = kText;
        info.maxListHeight = 100;
        info.listColour = kList;
        info.highlightColour = kLight;
        info.highlightTextColour = kLightText;
    }
    ~VaskListBoxTest() override
    {
        // Pumping after the delete lets a list that was still open finish its deferred destruction
        // while the frame exists.
        delete box;
        Pump();
    }
    VaskListBox *Make(bool withFont = true, int x = 20, int y = 30)
    {
        // Each call replaces the box, so a pointer from an earlier Make dangles and entries are
        // gone. The new box is built from info as it stands now, which is why tests change info
        // first and call Make afterwards.
        delete box;
        wxFont font = Mono();
        box = withFont ? new VaskListBox(info, x, y, frame, font, 500, &group, 0)
                       : new VaskListBox(info, x, y, frame, 500, &group, 0);
        box->Show();
        Pump();
        return box;
    }
    void Fill(int n)
    {
        // The data is i + 1 so that the first entry's pointer is not null and can be told from an
        // entry without data; "Entry 1" carries 2.
        for (int i = 0; i < n; ++i)
            box->Append("Entry " + std::to_string(i), reinterpret_cast<void *>(static_cast<intptr_t>(i + 1)));
    }
    void Press() { SendMouse(box, wxEVT_LEFT_DOWN, 5, 5); }
    wxBitmap Drawn()
    {
        wxBitmap bitmap(80, 20, 24);
        {
            // The inner scope ends the memory DC before the bitmap is handed out, since a bitmap
            // still selected into a DC should not be read or drawn elsewhere.
            wxMemoryDC dc(bitmap);
            box->OnDraw(&dc);
        }
        return bitmap;
    }
    void Enter(wxEventType type)
    {
        // The event goes straight to the box's handlers, so the hover state changes without the
        // real pointer moving.
        wxMouseEvent e(type);
        e.SetEventObject(box);
        box->ProcessWindowEvent(e);
    }

    ShownFrame frame{wxSize(400, 300)};
    // A frame stretches a sole child over its client area when it is sized;
    // this sibling keeps the box at its own size.
    wxWindow *sibling = new wxWindow(frame, wxID_ANY, wxPoint(390, 290), wxSize(1, 1));
    std::unique_ptr<VaskwxBitmapCache> skin = SolidSkin({VIT_ON, VIT_ON_MOUSE_OVER}, 80, 20);
    VaskListBoxInfo info;
    RecordingGroup group;
    VaskListBox *box = nullptr;
};

TEST_F(VaskListBoxTest, TheEntryOperationsKeepTheSelectionAsTheyFindIt)
{
    Make();
    EXPECT_EQ(box->GetSize(), wxSize(80, 20));
    EXPECT_EQ(box->GetSelected(), -1);
    // Fill gives Entry 0, 1, 2 and Append() puts a separator behind them. Insert(1) then places
    // "Inserted" after Entry 0, and Insert(0) puts a separator in front, so Entry 1 ends up at
    // index 3 with data 2.
    Fill(3);
    box->Append();
    box->Insert(1, "Inserted", nullptr);
    box->Insert(0);
    // "-" stands for a separator
    auto texts = [this] {
        std::vector<std::string> out;
        for (int i = 0; i < box->GetCount(); ++i)
            out.push_back(box->elements[static_cast<size_t>(i)]->IsSelectable() ? box->GetItemText(i) : "-");
        return out;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"-", "Entry 0", "Inserted", "Entry 1", "Entry 2", "-"}));
    EXPECT_EQ(box->GetItemData(3), reinterpret_cast<void *>(2));
    EXPECT_EQ(box->GetItemText(0), "");

    // With false as second argument the selection and text change but the group hears nothing; the
    // calls below that pass true are the ones that report.
    box->SetSelected(3, false);
    EXPECT_EQ(box->GetShownText(), "Entry 1");
    EXPECT_TRUE(group.calls.empty());
    box->Delete(3); // the selected one: index and text stay
    EXPECT_EQ(box->GetSelected(), 3);
    EXPECT_EQ(box->GetShownText(), "Entry 1");
    // A separator's text is empty, so deleting by "" removes a separator. Only the first match
    // goes: the one at index 0 disappears and the one at the end stays.
    EXPECT_TRUE(box->Delete(""));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Entry 0", "Inserted", "Entry 2", "-"}));
    EXPECT_FALSE(box->Delete("Nowhere"));

    box->SetItemText(0, "Renamed");
    EXPECT_EQ(box->GetShownText(), "Entry 1");
    box->SetSelected(2, true);
    box->SetItemText(2, "Changed");
    EXPECT_EQ(box->GetShownText(), "Changed");
    box->SetSelected(3, true); // a separator shows nothing
    EXPECT_EQ(box->GetShownText(), "");
    box->SetSelected(0, true);
    box->SetSelected(-1, true);
    EXPECT_EQ(box->GetShownText(), "");
    // The four are SetSelected with true for 2, 3, 0 and -1. Choosing a separator and clearing the
    // selection therefore report as well, while the deletions and text changes in between do not.
    ASSERT_EQ(group.Calls("ControlSelected").size(), 4u);
    for (const GroupCall &c : group.calls)
    {
        EXPECT_EQ(c.what, "ControlSelected");
        EXPECT_EQ(c.id, 500u);
        EXPECT_EQ(c.sender, static_cast<VaskControl *>(box));
    }
    box->SetSelected(1, false);
    // Clearing drops selection and shown text together, and silently: the count of reports is
    // still four afterwards.
    box->ClearAll();
    EXPECT_EQ(box->GetCount(), 0);
    EXPECT_EQ(box->GetSelected(), -1);
    EXPECT_EQ(box->GetShownText(), "");
    EXPECT_EQ(group.calls.size(), 4u);
}

// Googletest runs suites whose names end in DeathTest before the others, so keep the suffix when
// renaming.
class VaskListBoxDeathTest : public VaskListBoxTest
{
protected:
    // In this style the child process starts the test program anew and runs the test from its
    // beginning up to the statement, so frame and box are built again there instead of being
    // inherited from a forked toolkit.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(VaskListBoxDeathTest, AnIndexOutOfRangeOrAMissingSkinStops)
{
    Make();
    Fill(2);
    // The pattern matches the failed condition as text. The parentheses are escaped to be taken
    // literally, and ".*" skips whatever stands between the source name and the condition.
    const std::string range = "src/VaskListBox: .*index < elements.size\\(\\)";
    // With two entries the valid indices are 0 and 1. Insert refuses 2 too, so it cannot add at
    // the end; that is Append's work. A negative index fails the same condition.
    EXPECT_DEATH(box->Insert(2), range);
    EXPECT_DEATH(box->Insert(-1, "x", nullptr), range);
    EXPECT_DEATH(box->Delete(2), range);
    EXPECT_DEATH(box->GetItemData(5), range);
    EXPECT_DEATH(box->GetItemText(-1), range);
    EXPECT_DEATH(box->SetItemText(2, "x"), range);
    // SetSelected alone also takes -1, meaning no selection, so its condition has a second half,
    // and -2 is the first negative value to stop. The bars are escaped because they would
    // otherwise mean alternatives.
    EXPECT_DEATH(box->SetSelected(2, true), "src/VaskListBox: .*index < elements.size\\(\\) \\|\\| index == -1");
    EXPECT_DEATH(box->SetSelected(-2, true), "index == -1");
    VaskListBoxInfo placeholder = info;
    placeholder.bitmaps = nullptr;
    placeholder.textLeft = placeholder.textTop = placeholder.textWidth = placeholder.textHeight = -1;
    // The temporary box is made only in the child process; the test process itself carries on with
    // its own box.
    EXPECT_DEATH(VaskListBox(placeholder, 0, 0, frame, 1, nullptr, 0), "src/VaskListBox: .*bitmaps");
}

TEST_F(VaskListBoxTest, TheClosedBoxShowsImageThreeOrFourByHoverWhileEnabled)
{
    Make();
    // Another test on the shared display may have left the real pointer over the box.
    Enter(wxEVT_LEAVE_WINDOW);
    // The text rectangle covers x 3 to 72 and y 2 to 17, so the pixel at 75, 18 lies outside it
    // and shows the skin whatever the text is.
    EXPECT_EQ(PixelAt(Drawn(), 75, 18), SlotColour(VIT_ON));
    Enter(wxEVT_ENTER_WINDOW);
    EXPECT_TRUE(box->IsMouseOverBox());
    EXPECT_EQ(PixelAt(Drawn(), 75, 18), SlotColour(VIT_ON_MOUSE_OVER));
    Enter(wxEVT_LEAVE_WINDOW);
    EXPECT_EQ(PixelAt(Drawn(), 75, 18), SlotColour(VIT_ON));
    // A disabled box ignores the pointer entering: neither the flag nor the picture changes.
    box->SetEnabled(false);
    Enter(wxEVT_ENTER_WINDOW);
    EXPECT_FALSE(box->IsMouseOverBox());
    EXPECT_EQ(PixelAt(Drawn(), 75, 18), SlotColour(VIT_ON));
    box->SetEnabled(true);

    // With no separate hover image the box falls back to the on image instead of drawing nothing.
    auto onlyOn = SolidSkin({VIT_ON}, 80, 20);
    info.bitmaps = onlyOn.get();
    Make();
    Enter(wxEVT_ENTER_WINDOW);
    EXPECT_EQ(PixelAt(Drawn(), 75, 18), SlotColour(VIT_ON));

    // This skin has neither of the two images the closed box looks for. The background colour
    // takes their place and the text is still drawn over it.
    auto other = SolidSkin({VIT_OFF}, 80, 20);
    info.bitmaps = other.get();
    Make();
    box->SetBackgroundColour(wxColour(1, 120, 3));
    box->Append("Shown", nullptr);
    box->SetSelected(0, false);
    const wxBitmap drawn = Drawn();
    EXPECT_EQ(PixelAt(drawn, 75, 18), wxColour(1, 120, 3));
    bool text = false;
    // Looks for one pixel of exactly the text colour in the left part of the text rectangle. Edge
    // pixels of a smoothed glyph are blends and do not count; the first full match ends both
    // loops.
    for (int x = 3; x < 40 && !text; ++x)
        for (int y = 2; y < 18 && !text; ++y)
            text = PixelAt(drawn, x, y) == kText;
    EXPECT_TRUE(text);
    // The box still points to the local skin, which is destroyed when the test body returns,
    // before the fixture's destructor runs. So the box has to be deleted here.
    delete box;
    box = nullptr;
}

// What the box should show, drawn by hand with the same font and clip.
wxBitmap Expected(const VaskListBoxInfo &info, const wxBitmap &under, const wxString &text)
{
    wxBitmap bitmap(80, 20, 24);
    wxMemoryDC dc(bitmap);
    dc.DrawBitmap(under, 0, 0, false);
    dc.SetFont(Mono());
    dc.SetTextForeground(info.textColour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // The clip has to equal the box's text rectangle, because a shortened text with its four stops
    // can run beyond it and must be cut at the same pixel in both pictures.
    dc.SetClippingRegion(info.textLeft, info.textTop, info.textWidth, info.textHeight);
    dc.DrawText(text, info.textLeft, info.textTop);
    // Deselected by hand because the DC is still alive when the bitmap is returned.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

bool SameImage(const wxBitmap &a, const wxBitmap &b)
{
    // The sizes are compared first, so memcmp runs only on buffers of equal length. wxImage keeps
    // three bytes per pixel, red, green and blue, hence the factor.
    const wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
    return ia.GetSize() == ib.GetSize() &&
           memcmp(ia.GetData(), ib.GetData(), static_cast<size_t>(ia.GetWidth() * ia.GetHeight() * 3)) == 0;
}

TEST_F(VaskListBoxTest, ATextTooWideIsCutByCharactersAndEndsInFourStops)
{
    // A box made without a font draws no text, so its picture is the bare skin. It serves below as
    // the background on which Expected draws the text by hand.
    Make(false);
    box->Append("Visible", nullptr);
    box->SetSelected(0, false);
    const wxBitmap plain = Drawn();
    for (int x = 0; x < 80; x += 3)
        for (int y = 0; y < 20; y += 3)
            ASSERT_EQ(PixelAt(plain, x, y), SlotColour(VIT_ON)) << x << "," << y; // no font: skin only

    Make(true);
    wxBitmap scratch(10, 10);
    // Text can only be measured through a DC, and a memory DC needs a bitmap selected; the
    // bitmap's size does not affect the result.
    wxMemoryDC measure(scratch);
    measure.SetFont(Mono());
    const int cw = measure.GetTextExtent("M").GetWidth();
    // Fits while textLeft + width <= textWidth - 4.
    const int fit = (info.textWidth - 4 - info.textLeft) / cw;
    const std::string shortText(static_cast<size_t>(fit), 'a');
    // The tail is five characters but seven bytes, as each accented letter takes two in UTF-8.
    // Cutting by bytes could split one of them; the expected result keeps exactly the b's.
    const std::string longText = std::string(static_cast<size_t>(fit), 'b') + "\xc3\xa9\xc3\xa9xyz";
    box->Append(shortText, nullptr);
    box->Append(longText, nullptr);
    box->SetSelected(0, false);
    EXPECT_TRUE(SameImage(Drawn(), Expected(info, plain, wxString(shortText))));
    box->SetSelected(1, false);
    // The four stops are added after the characters that fit and take none of their places, so
    // part of them may fall outside the clip.
    EXPECT_TRUE(
        SameImage(Drawn(), Expected(info, plain, wxString(std::string(static_cast<size_t>(fit), 'b')) + "....")));
}

TEST_F(VaskListBoxTest, TheCallbackIsAskedFirstAndAnEmptyBoxOpensNothing)
{
    Make();
    Refill refill;
    box->SetDisplayCallback(&refill);
    // This callback adds nothing, so the box is still empty after asking and no list opens. It was
    // asked with zero entries, which shows that the question comes before the check for emptiness.
    Press();
    EXPECT_EQ(refill.calls, 1);
    EXPECT_EQ(refill.countSeen, 0);
    EXPECT_EQ(box->GetExpandedBox(), nullptr);
    // An entry added inside the callback counts for the same press: the list opens and is one
    // entry tall.
    refill.fill = true;
    Press();
    EXPECT_EQ(refill.calls, 2);
    ASSERT_NE(box->GetExpandedBox(), nullptr);
    EXPECT_EQ(box->GetExpandedBox()->GetTotalHeight(), box->elements[0]->GetHeight());
    // A press while open does nothing.
    ExpandedVaskListBox *open = box->GetExpandedBox();
    Press();
    EXPECT_EQ(refill.calls, 2);
    EXPECT_EQ(box->GetExpandedBox(), open);
    EXPECT_TRUE(open->HasCapture());
    box->HideExpandedBox();
    EXPECT_EQ(box->GetExpandedBox(), nullptr);
    // The old pointer is only compared, not followed, because the list may already be gone.
    EXPECT_FALSE(wxWindow::GetCapture() != nullptr && wxWindow::GetCapture() == open);
    Pump();
    EXPECT_TRUE(group.calls.empty());
    // A disabled box does not even ask the callback, so the count stays at two.
    box->SetEnabled(false);
    Press();
    EXPECT_EQ(refill.calls, 2);
}

TEST_F(VaskListBoxTest, AChoiceInTheListReportsOnce)
{
    Make();
    Fill(4);
    box->SetSelected(0, false);
    Press();
    // The weak reference turns null when the window is destroyed, so the test can ask whether the
    // list still exists without touching a dead pointer.
    wxWeakRef<ExpandedVaskListBox> list(box->GetExpandedBox());
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->IsShown());
    // The keys are handed to the list directly, so the test does not depend on keyboard focus.
    // Down moves the highlight from the selected entry 0 to 1 and Return chooses it.
    wxKeyEvent down(wxEVT_CHAR);
    down.m_keyCode = WXK_DOWN;
    list->ProcessWindowEvent(down);
    wxKeyEvent ret(wxEVT_CHAR);
    ret.m_keyCode = WXK_RETURN;
    list->ProcessWindowEvent(ret);
    Pump();
    EXPECT_FALSE(list);
    EXPECT_EQ(box->GetExpandedBox(), nullptr);
    EXPECT_EQ(box->GetSelected(), 1);
    EXPECT_EQ(box->GetShownText(), "Entry 1");
    // Exactly one report: the earlier SetSelected was silent and moving the highlight with the key
    // does not report either.
    ASSERT_EQ(group.calls.size(), 1u);
    EXPECT_EQ(group.calls[0].what, "ControlSelected");
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

TEST_F(VaskListBoxTest, ChangingOrDestroyingAnOpenBoxClosesItsListWithoutAReport)
{
    Make();
    Fill(3);
    // Each step opens a fresh list and changes the box under it. The entry count goes 3, 4, 5, 4
    // and back to 3; step 3 refills after clearing because an empty box would open nothing for
    // step 4.
    for (int step = 0; step < 5; ++step)
    {
        Press();
        wxWeakRef<ExpandedVaskListBox> list(box->GetExpandedBox());
        ASSERT_TRUE(list) << step;
        switch (step)
        {
        case 0:
            box->Append("More", nullptr);
            break;
        case 1:
            box->Insert(0, "First", nullptr);
            break;
        case 2:
            box->Delete(0);
            break;
        case 3:
            box->ClearAll();
            Fill(3);
            break;
        case 4:
            delete box;
            box = nullptr;
            break;
        }
        // Right after the change the list may be destroyed already or only marked closed and
        // waiting. Either way it must have released the mouse at once, and the Pump below must
        // finish it off.
        EXPECT_TRUE(!list || list->IsClosed()) << step;
        EXPECT_EQ(wxWindow::GetCapture(), nullptr) << step;
        Pump();
        EXPECT_FALSE(list) << step;
    }
    EXPECT_TRUE(group.calls.empty());
    // SetItemText leaves the list open.
    Make();
    Fill(2);
    Press();
    box->SetItemText(0, "Other");
    EXPECT_NE(box->GetExpandedBox(), nullptr);
    box->HideExpandedBox();
}

TEST_F(VaskListBoxTest, ARealClickOpensTheList)
{
    Make();
    Fill(3);
    wxUIActionSimulator sim;
    // The X server may not have mapped the frame where wx thinks it is yet: retry.
    bool opened = false;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt)
    {
        frame->Raise();
        PumpUntil([this] { return box->IsShownOnScreen(); });
        // The target moves one pixel per attempt, so a repeated try still produces a motion event.
        // Going 40 pixels away first puts the pointer below the box, so the next move really
        // enters it.
        const wxPoint centre = box->ClientToScreen(wxPoint(10 + attempt, 10));
        sim.MouseMove(centre + wxPoint(40, 40));
        Pump();
        sim.MouseMove(centre);
        // Clicking before the pointer has arrived would hit another place, so the test waits for
        // the position first; if it does not arrive in time, the attempt simply goes on and may
        // fail.
        PumpUntil([&] { return wxGetMousePosition() == centre; }, 500);
        Pump();
        sim.MouseClick();
        opened = PumpUntil([this] { return box->GetExpandedBox() != nullptr; }, 1000);
    }
    EXPECT_TRUE(opened);
    if (box->GetExpandedBox() != nullptr)
        box->HideExpandedBox();
    Pump();
}

TEST_F(VaskListBoxTest, PlacementFollowsTheFormulas)
{
    frame->SetPosition(wxPoint(100, 100));
    Pump();
    Make(true, 20, 30);
    Fill(40);
    const int h = box->elements[0]->GetHeight();
    // Full list height: forty entries and two pixels more. An unscrolled list has offset 1, so its
    // first entry starts one pixel down.
    const int T = 40 * h + 2;
    const wxPoint origin = frame->ClientToScreen(wxPoint(20, 30));
    struct Case
    {
        int selected;
        int maxHeight;
    };
    // The cases cover no selection, entries near the top, in the middle and near the end of a list
    // that scrolls, and a limit so large that the whole list is meant to fit.
    for (const Case &c : {Case{-1, 100}, Case{0, 100}, Case{2, 100}, Case{20, 100}, Case{39, 100}, Case{20, 161},
                          Case{37, 161}, Case{5, 10000}})
    {
        // The fields are set directly, which bypasses SetSelected and its report; placement reads
        // them afresh on each call.
        box->maxListHeight = c.maxHeight;
        box->selected = c.selected;
        const ExpandedListPlace place = PlaceExpandedList(*box, *box, 80);
        const int M = c.maxHeight;
        int top = 0, height = 0, offset = 1;
        if (c.selected < 0)
        {
            top = 30;
            height = T > M ? M : T;
        }
        else
        {
            const int S = c.selected * h, H = h;
            if (T > M)
            {
                // d is the room above the selected entry when it is centred in the visible height.
                // With h = 16, M = 100 and entry 20: T = 642, S = 320, d = 42, offset = -278 and
                // top = -12, so the entry lands at -12 - 278 + 320 = 30, the top of the box.
                const int d = (M - H) / 2;
                offset = std::min(d - S, 1);
                // Near the end the scroll stops so that no gap opens below the last entry. For
                // entry 39 with h = 16 the wanted -582 becomes 100 - 642 + 1 = -541.
                if (offset < M - T)
                    offset = M - T + 1;
                // Three cases: too near the top to centre, too near the end, and centred. The list
                // then shifts against the box by as much as scrolling could not supply.
                top = S < d ? 30 - S : (S > T - d - H ? 30 - (M + S - T) : 30 - d);
                height = M;
            }
            else
            {
                // Everything fits, so nothing scrolls and the list moves up by the height of the
                // entries before the selected one.
                top = 30 - S;
                height = T;
            }
        }
        wxPoint expect = frame->ClientToScreen(wxPoint(20, top));
        const wxSize display = wxGetDisplaySize();
        if (expect.y < 0)
            expect.y = 0;
        // A list that only touches the bottom edge is moved too, and ends one pixel short of it.
        if (expect.y + height >= display.GetHeight())
            expect.y = display.GetHeight() - height - 1;
        EXPECT_EQ(place.x, origin.x) << c.selected << " " << M;
        EXPECT_EQ(place.y, expect.y) << c.selected << " " << M;
        EXPECT_EQ(place.height, height) << c.selected << " " << M;
        EXPECT_EQ(place.offset, offset) << c.selected << " " << M;
        // Checked only if the screen edge did not move the list, since such a move takes the entry
        // away from the box.
        if (c.selected >= 0 && T > M && expect.y == frame->ClientToScreen(wxPoint(20, top)).y)
        {
            // The selected entry lies over the box.
            const int entryTop = place.y + place.offset + c.selected * h;
            // The clamped cases miss the box's top slightly: entry 39 in the example above lies at
            // 31 instead of 30. One entry height is allowed.
            EXPECT_LE(std::abs(entryTop - origin.y), h) << c.selected << " " << M;
        }
    }
    // Opening uses it: the list is where the formulas put it and scrolled to the entry.
    box->maxListHeight = 100;
    box->selected = 20;
    const ExpandedListPlace place = PlaceExpandedList(*box, *box, 80);
    // The place was computed before the press, so the window's real position and size can be held
    // against it.
    Press();
    ASSERT_NE(box->GetExpandedBox(), nullptr);
    EXPECT_EQ(box->GetExpandedBox()->GetScreenPosition(), wxPoint(place.x, place.y));
    EXPECT_EQ(box->GetExpandedBox()->GetSize(), wxSize(80, place.height));
    EXPECT_EQ(box->GetExpandedBox()->GetHighlight(), 20);
    const int entryTop = box->GetExpandedBox()->GetContentOffset() + 20 * h;
    EXPECT_GE(entryTop, 0);
    EXPECT_LE(entryTop + h, place.height);
    box->HideExpandedBox();
}

TEST_F(VaskListBoxTest, AListNearAnEdgeIsMovedBackOnePixelShortOfIt)
{
    const wxSize display = wxGetDisplaySize();
    Make(true, 0, 0);
    Fill(5);
    const int T = 5 * box->elements[0]->GetHeight() + 2;
    struct Case
    {
        wxPoint frameAt;
        int boxX, boxY;
        // A coordinate of -1 means that the list is not moved on that axis and stays at the box's
        // own position; 0 is a real expectation, used by the last case.
        wxPoint expected;
    };
    const Case cases[] = {
        {wxPoint(display.GetWidth() - 60, 100), 20, 10, wxPoint(display.GetWidth() - 80 - 1, -1)},
        {wxPoint(100, display.GetHeight() - 40), 20, 10, wxPoint(-1, display.GetHeight() - T - 1)},
        {wxPoint(0, 0), -30, -20, wxPoint(0, 0)},
    };
    for (const Case &c : cases)
    {
        frame->SetPosition(c.frameAt);
        Pump();
        box->SetPosition(c.boxX, c.boxY);
        // With no selection the list starts at the box's top edge, so any difference from raw
        // comes from the screen edge alone.
        box->selected = -1;
        const ExpandedListPlace place = PlaceExpandedList(*box, *box, 80);
        // Taken after the frame has moved, and from the window itself, so that borders added by a
        // window manager are included.
        const wxPoint raw = frame->ClientToScreen(wxPoint(c.boxX, c.boxY));
        EXPECT_EQ(place.x, c.expected.x >= 0 ? c.expected.x : raw.x);
        EXPECT_EQ(place.y, c.expected.y >= 0 ? c.expected.y : raw.y);
        EXPECT_EQ(place.height, T);
    }
}

} // namespace
