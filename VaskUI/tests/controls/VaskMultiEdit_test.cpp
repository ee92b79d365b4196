// The multi-line edit box in a shown frame (Xvfb): the layout, mapping and
// editing primitives on boxes of known text widths in DejaVu Sans Mono
// (expected positions from its measured widths), keys and characters sent as
// wx 3.2 GTK sends them, the clipboard, focus reports and drawing read back.
#include "VaskMultiEdit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>

#include "ControlTestSupport.h"
#include "VaskMomentBtn.h"
#include "VaskWindowKeyEvent.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

class Box : public VaskMultiEdit
{
public:
    using VaskMultiEdit::caret;
    using VaskMultiEdit::caretVisible;
    using VaskMultiEdit::changed;
    using VaskMultiEdit::dragging;
    using VaskMultiEdit::hasFocus;
    using VaskMultiEdit::iBeamShown;
    using VaskMultiEdit::lineBreaks;
    using VaskMultiEdit::selEnd;
    using VaskMultiEdit::selStart;
    using VaskMultiEdit::textHeight;
    using VaskMultiEdit::textLeft;
    using VaskMultiEdit::textTop;
    using VaskMultiEdit::textWidth;
    using VaskMultiEdit::topLine;
    using VaskMultiEdit::VaskMultiEdit;
    using VaskMultiEdit::visibleLines;

    std::string Text()
    {
        std::string t;
        GetText(t);
        return t;
    }
    int Measure(const std::string &s)
    {
        int w = 0, h = 0;
        GetTextExtent(wxString::FromUTF8(s.c_str()), &w, &h);
        return w;
    }
    int Map(int x, int y)
    {
        int i = -1;
        EXPECT_TRUE(ScreenToIndex(x, y, i));
        return i;
    }
};

class Group : public RecordingGroupOf<VaskControlGroup>
{
public:
    void Update(unsigned int id, VaskControl *sender, VaskControlHint *hint) override
    {
        auto *changed = dynamic_cast<StringValChanged *>(hint);
        log.push_back("Update " + std::to_string(id) + " [" + (changed ? changed->m_sValue : "?") + "]" +
                      (changed && changed->m_bProgrammatic ? " set" : ""));
        RecordingGroupOf<VaskControlGroup>::Update(id, sender, hint);
    }
    void ControlSelected(unsigned int id, VaskControl *) override
    {
        log.push_back("ControlSelected " + std::to_string(id));
    }
    std::vector<std::string> log;
};

void Type(wxWindow *w, const std::string &s)
{
    for (char c : s)
        TypeKey(w, c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, c);
}
void Ctrl(wxWindow *w, char letter)
{
    TypeKey(w, letter - 'a' + 'A', letter - 'a' + 1, true);
}

class VaskMultiEditTest : public ::testing::Test
{
protected:
    VaskMultiEditTest() : frame(wxSize(500, 400)) {}

    // A box whose text rectangle is `columns` characters of the mono font
    // wide (the scroll-bar strip comes off the record's width) and `rows`
    // lines high.
    Box *Make(double columns, int rows = 6, bool isEditable = true, VaskControlGroup *group = nullptr, long style = 0)
    {
        VaskEditInfo info;
        info.left = 3;
        info.top = 2;
        info.textColour = wxColour(200, 0, 0);
        info.selectColour = wxColour(0, 0, 255);
        info.backColour = wxColour(255, 255, 255);
        info.font = wxFont(wxFontInfo(11).FaceName("DejaVu Sans Mono"));
        // Measured on a probe with the same font.
        wxWindow probe(frame, wxID_ANY);
        probe.SetFont(info.font);
        cw = probe.GetTextExtent("a").GetWidth();
        lh = probe.GetCharHeight();
        const bool strip = (style & VaskMultiEdit::kNoScrollBar) == 0;
        info.width = static_cast<int>(columns * cw) + (strip ? VaskMultiEdit::kStrip : 0);
        info.height = rows * lh;
        return new Box(nullptr, info, 5, 5, frame, 9, isEditable, group, style);
    }

    ShownFrame frame;
    int cw = 0;
    int lh = 0;
};

using Breaks = std::vector<int>;

// ---- Layout ----

TEST_F(VaskMultiEditTest, TheLayoutCasesOfTheWordWrap)
{
    Box *box = Make(40);
    EXPECT_EQ(box->LineCount(), 1);
    EXPECT_EQ(box->lineBreaks, Breaks{});
    int x = -1, y = -1;
    box->IndexToScreen(0, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    for (auto p : {std::make_pair(0, 0), std::make_pair(100, 3), std::make_pair(500, 500)})
        EXPECT_EQ(box->Map(p.first, p.second), 0);
    box->changed = false;
    box->Backspace();
    box->Delete();
    EXPECT_EQ(box->Text(), "");
    EXPECT_FALSE(box->changed);

    struct Case
    {
        const char *text;
        double columns;
        Breaks breaks;
    };
    const Case cases[] = {
        {"ab\ncd", 40, {2}},     {"ab\n", 40, {2}}, // an empty last line
        {"a\n\nb", 40, {1, 2}},                     // an empty line between
        {"abcde fghij", 8, {5}},                    // the word and its blank fit, the next word not
        {"ab   cd", 4.5, {3}},                      // the first blank joins the word, the others stand alone
        {"abcdefgh", 4, {2, 5}},                    // a run reaching the width exactly is cut one before
        {"ab\tcd", 40, {}},                         // a tab is white space measured in the font
    };
    for (const Case &c : cases)
    {
        Box *b = Make(c.columns);
        b->SetText(c.text, false);
        EXPECT_EQ(b->lineBreaks, c.breaks) << c.text;
        EXPECT_EQ(b->LineCount(), static_cast<int>(c.breaks.size()) + 1) << c.text;
    }
}

TEST_F(VaskMultiEditTest, BreakIndicesMapAsLineEndsOrNextLineStarts)
{
    Box *box = Make(40);
    box->SetText("ab\ncd", false);
    int x = 0, y = 0;
    box->IndexToScreen(2, x, y);
    EXPECT_EQ(x, box->Measure("ab"));
    EXPECT_EQ(y, 0);
    box->IndexToScreen(3, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, lh);
    box->OldIndexToScreen(2, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, lh);
    box->IndexToScreen(5, x, y);
    EXPECT_EQ(x, box->Measure("cd"));
}

// Lines are whole: every character that is no blank is drawn on some line
// (a line's range, or the break character of a cut word).
::testing::AssertionResult EveryCharacterOnALine(Box &box)
{
    const std::string text = box.Text();
    std::set<int> drawn;
    int start = 0;
    for (size_t k = 0; k <= box.lineBreaks.size(); ++k)
    {
        int end = k < box.lineBreaks.size() ? box.lineBreaks[k] : static_cast<int>(text.size());
        if (k < box.lineBreaks.size() && !isspace(static_cast<unsigned char>(text[end])))
            ++end;
        for (int i = start; i < end; ++i)
            drawn.insert(i);
        if (k < box.lineBreaks.size())
            start = box.lineBreaks[k] + 1;
    }
    for (int i = 0; i < static_cast<int>(text.size()); ++i)
        if (!isspace(static_cast<unsigned char>(text[i])) && !drawn.count(i))
            return ::testing::AssertionFailure() << "character " << i << " of \"" << text << "\" is on no line";
    return ::testing::AssertionSuccess();
}

TEST_F(VaskMultiEditTest, TokensThatNeverFitLayOutInFiniteTime)
{
    struct Case
    {
        const char *text;
        double columns;
        Breaks breaks;
    };
    const Case cases[] = {
        {"abcdefghijkl", 3.5, {2, 5, 8}}, // cut into pieces of three
        {"abc defghijklmnop q", 6, {3, 8, 13}},
        {"abcd efg", 4.5, {4}},     // fits by its letters, not with its blank
        {"abc", 0.5, {0, 1}},       // every character wider than the box
        {"ab cd", 0, {0, 1, 2, 3}}, // no width at all
        {"x\ny", 0.5, {1}},         // alone before a newline: the newline ends the line
        {"word   ", 0.3, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case &c : cases)
    {
        Box *box = Make(c.columns);
        box->SetText(c.text, false);
        EXPECT_EQ(box->lineBreaks, c.breaks) << c.text;
        EXPECT_TRUE(EveryCharacterOnALine(*box)) << c.text;
    }
    // A resize narrower than the strip leaves a width below 0.
    Box *box = Make(10);
    box->SetText("some words here", false);
    box->SetSize(8, 60);
    PumpUntil([&] { return box->textWidth < 0; });
    ASSERT_LT(box->textWidth, 0);
    EXPECT_EQ(box->LineCount(), 15);
    EXPECT_TRUE(EveryCharacterOnALine(*box));
}

TEST_F(VaskMultiEditTest, ACutWordKeepsEveryLetterOnScreen)
{
    Box *box = Make(4);
    box->SetText("abcdefgh", false); // lines "ab" + c, "de" + f, "gh"
    wxBitmap drawn = DrawnBitmap(*box, box->GetWidth(), box->GetHeight());
    const wxImage image = drawn.ConvertToImage();
    int rightmost = -1;
    for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = box->textTop; y < box->textTop + lh; ++y)
            if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) != wxColour(255, 255, 255))
                rightmost = x;
    // The ink of the first line runs into the third character.
    EXPECT_GT(rightmost, box->textLeft + box->Measure("ab"));
    EXPECT_LT(rightmost, box->textLeft + box->Measure("abc"));
}

TEST_F(VaskMultiEditTest, CaretAndAReversedSelectionAreDrawnWhereTheWidthsSay)
{
    Box *box = Make(40, 3);
    box->SetText("mmm\nmmm", false);
    SendFocus(box, true);
    box->caret = box->selStart = box->selEnd = 2;
    wxTimer timer;
    wxTimerEvent tick(timer);
    box->LocalTimer(tick);
    ASSERT_TRUE(box->caretVisible);
    const int w = box->GetWidth(), h = box->GetHeight();
    wxImage image = DrawnBitmap(*box, w, h).ConvertToImage();
    auto colourAt = [&](int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    // Two pixels wide on the boundary after "mm", the whole line high.
    const int caretX = box->textLeft + box->Measure("mm");
    const int bottom = box->textTop + lh - 1;
    EXPECT_TRUE(colourAt(caretX, bottom) == *wxBLACK || colourAt(caretX - 1, bottom) == *wxBLACK);
    EXPECT_EQ(colourAt(caretX + 4, box->textTop), wxColour(255, 255, 255));

    // Selected from index 5 back to 1 (as Shift with Up leaves it): the
    // select colour behind "mm" of line 0 and "m" of line 1.
    box->caretVisible = false;
    box->selStart = 5;
    box->selEnd = 1;
    image = DrawnBitmap(*box, w, h).ConvertToImage();
    const wxColour blue(0, 0, 255), white(255, 255, 255);
    const int m = box->Measure("m");
    EXPECT_EQ(colourAt(box->textLeft + m / 2, box->textTop), white);
    EXPECT_EQ(colourAt(box->textLeft + m + m / 2, box->textTop), blue);
    EXPECT_EQ(colourAt(box->textLeft + 2 * m + m / 2, box->textTop), blue);
    EXPECT_EQ(colourAt(box->textLeft + m / 2, box->textTop + lh), blue);
    EXPECT_EQ(colourAt(box->textLeft + m + m / 2, box->textTop + lh), white);
    // A read-only box draws neither.
    box->SetEditable(false);
    image = DrawnBitmap(*box, w, h).ConvertToImage();
    EXPECT_EQ(colourAt(box->textLeft + m + m / 2, box->textTop), white);
}

// ---- Mapping ----

TEST_F(VaskMultiEditTest, PointsBesideAndBelowTheLines)
{
    Box *box = Make(40, 8);
    box->SetText("abc\nd\n\nef", false); // breaks 3, 5, 6
    ASSERT_EQ(box->lineBreaks, (Breaks{3, 5, 6}));
    EXPECT_EQ(box->Map(box->Measure("abc") + 20, 2), 4); // right of a middle line: the next line's start
    EXPECT_EQ(box->Map(30, 2 * lh + 1), 7);              // anywhere on the empty line
    EXPECT_EQ(box->Map(0, 2 * lh + 1), 7);
    EXPECT_EQ(box->Map(300, 3 * lh + 1), 9); // right of the last line
    EXPECT_EQ(box->Map(0, 6 * lh), 9);       // below it
    // Halves of a character.
    EXPECT_EQ(box->Map(cw + cw / 2 - 1, 2), 1);
    EXPECT_EQ(box->Map(cw + (cw + 1) / 2, 2), 2);
}

TEST_F(VaskMultiEditTest, UpdateCaretPosScrollsByAtMostOneLine)
{
    Box *box = Make(40, 3);
    box->SetText("0\n1\n2\n3\n4\n5\n6\n7", false);
    box->topLine = 3;
    EXPECT_TRUE(box->UpdateCaretPos(6)); // the first visible line
    EXPECT_EQ(box->topLine, 2);
    box->topLine = 0;
    box->UpdateCaretPos(0);
    EXPECT_EQ(box->topLine, 0);
    EXPECT_TRUE(box->UpdateCaretPos(14)); // line 7, far below: one line only
    EXPECT_EQ(box->topLine, 1);
}

// ---- Editing and events ----

TEST_F(VaskMultiEditTest, InsertPastTheEndAndReturn)
{
    Box *box = Make(40);
    box->SetText("ab", false);
    box->caret = 99;
    box->Insert('c');
    EXPECT_EQ(box->Text(), "abc");
    EXPECT_EQ(box->caret, 3);
    SendFocus(box, true);
    TypeKey(box, WXK_RETURN, WXK_RETURN);
    Type(box, "d");
    EXPECT_EQ(box->Text(), "abc\nd");
    EXPECT_EQ(box->LineCount(), 2);
    // Tab and other characters that are not printable do nothing.
    TypeKey(box, WXK_TAB, WXK_TAB);
    EXPECT_EQ(box->Text(), "abc\nd");
}

TEST_F(VaskMultiEditTest, UpAndDown)
{
    Box *box = Make(40, 3);
    box->SetText("ab\ncd\nef", false);
    SendFocus(box, true);
    box->caret = 2; // on the break: the end of line 0
    TypeKey(box, WXK_UP, 0);
    EXPECT_EQ(box->caret, 0); // the start of the same line
    box->caret = 2;
    TypeKey(box, WXK_DOWN, 0);
    EXPECT_EQ(box->caret, 6); // the start of the line after the next
    box->caret = 1;
    TypeKey(box, WXK_UP, 0);
    EXPECT_EQ(box->caret, 0); // from the first visible line: the text's start
    box->caret = 7;
    TypeKey(box, WXK_DOWN, 0);
    EXPECT_EQ(box->caret, 8); // from the last visible line: the text's end
    box->caret = box->selStart = box->selEnd = 4;
    TypeKey(box, WXK_UP, 0, false, true);
    EXPECT_EQ(box->caret, 1);
    EXPECT_EQ(box->selStart, 1);
    EXPECT_EQ(box->selEnd, 4);
    // Shift with Left at the start and Right at the end change nothing.
    box->caret = box->selStart = box->selEnd = 0;
    TypeKey(box, WXK_LEFT, 0, false, true);
    EXPECT_EQ(box->selEnd, 0);
    box->caret = box->selStart = box->selEnd = 8;
    TypeKey(box, WXK_RIGHT, 0, false, true);
    EXPECT_EQ(box->selStart, 8);
    EXPECT_EQ(box->selEnd, 8);
}

TEST_F(VaskMultiEditTest, DragsAndDoubleClicks)
{
    Box *box = Make(40);
    box->SetText("foo   bar baz", false);
    const int y = box->textTop + 2;
    SendMouse(box, wxEVT_LEFT_DOWN, box->textLeft + 1, y); // caret 0
    EXPECT_TRUE(box->dragging);
    // The pointer on the "b": up to and including it.
    SendMouse(box, wxEVT_MOTION, box->textLeft + 6 * cw, y);
    EXPECT_EQ(box->selStart, 0);
    EXPECT_EQ(box->selEnd, 7);
    // Past the last character: never past the end.
    SendMouse(box, wxEVT_MOTION, box->textLeft + box->textWidth + 50, y);
    EXPECT_EQ(box->selEnd, 13);
    SendMouse(box, wxEVT_LEFT_UP, 0, 0);
    EXPECT_FALSE(box->dragging);
    EXPECT_FALSE(box->IsMouseCaptive());

    // On the blanks: the word before them with the blanks.
    SendMouse(box, wxEVT_LEFT_DCLICK, box->textLeft + 4 * cw + 1, y);
    EXPECT_EQ(box->selStart, 0);
    EXPECT_EQ(box->selEnd, 6);
    EXPECT_EQ(box->caret, 6);
    SendMouse(box, wxEVT_LEFT_DCLICK, box->textLeft + 7 * cw + 1, y);
    EXPECT_EQ(box->selStart, 6);
    EXPECT_EQ(box->selEnd, 10);
}

TEST_F(VaskMultiEditTest, FocusLossReportsOnlyAChange)
{
    Group group;
    Box *box = Make(40, 4, false, &group);
    box->SetText("text", false);
    SendFocus(box, true);
    SendFocus(box, false);
    EXPECT_EQ(group.log, (std::vector<std::string>{"ControlSelected 9", "Update 0 [text]"}));
    group.log.clear();
    SendFocus(box, true);
    SendFocus(box, false);
    EXPECT_TRUE(group.log.empty());
    // SetText with notify reports as the program's change.
    box->SetText("new", true);
    EXPECT_EQ(group.log, (std::vector<std::string>{"ControlSelected 9", "Update 0 [new] set"}));
    EXPECT_FALSE(box->changed);
}

// A read-only description that is clicked keeps the keys away from itself, so
// no focus loss reports its text as an edit; an editable box takes them.
TEST_F(VaskMultiEditTest, OnlyAnEditableBoxTakesTheFocusOnAClick)
{
    for (bool isEditable : {false, true})
    {
        SCOPED_TRACE(isEditable ? "editable" : "read-only");
        Group group;
        Box *other = Make(10, 2);
        other->SetPosition(wxPoint(5, 300));
        Box *box = Make(40, 4, isEditable, &group);
        box->SetText("a description", false);
        frame->Raise();
        other->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == other; }));
        SendMouse(box, wxEVT_LEFT_DOWN, box->textLeft + 2, box->textTop + 2);
        SendMouse(box, wxEVT_LEFT_UP, box->textLeft + 2, box->textTop + 2);
        PumpUntil([&] { return wxWindow::FindFocus() == box; }, isEditable ? 2000 : 200);
        Pump();
        EXPECT_EQ(wxWindow::FindFocus() == box, isEditable);
        other->SetFocus();
        PumpUntil([&] { return wxWindow::FindFocus() == other; });
        Pump();
        if (isEditable)
            EXPECT_EQ(group.log, (std::vector<std::string>{"ControlSelected 9", "Update 0 [a description]"}));
        else
            EXPECT_TRUE(group.log.empty());
        box->Destroy();
        other->Destroy();
        Pump();
    }
}

TEST_F(VaskMultiEditTest, CopyAndCutWithoutASelectionLeaveTheClipboardClosed)
{
    Box *box = Make(40);
    box->SetText("abc", false);
    SendFocus(box, true);
    ASSERT_TRUE(wxTheClipboard->Open()); // any Open of the box would assert
    {
        ExpectWxAsserts opened;
        Ctrl(box, 'c');
        Ctrl(box, 'x');
        EXPECT_EQ(opened.count(), 0);
    }
    wxTheClipboard->Close();
    EXPECT_EQ(box->Text(), "abc");
    Ctrl(box, 'a');
    Ctrl(box, 'x');
    EXPECT_EQ(box->Text(), "");
    EXPECT_EQ(ClipboardText(), "abc");
    Ctrl(box, 'v');
    Ctrl(box, 'v');
    EXPECT_EQ(box->Text(), "abcabc");
}

TEST_F(VaskMultiEditTest, AReadOnlyBoxIgnoresInputButShowsTheIBeam)
{
    int parentKeys = 0;
    frame->Bind(vaskEVT_WINDOW_KEY_DOWN, [&](VaskWindowKeyEvent &) { ++parentKeys; });
    Box *box = Make(40, 4, false);
    box->SetText("abc", false);
    SendMouse(box, wxEVT_LEFT_DOWN, box->textLeft + 2 * cw, box->textTop + 2);
    SendMouse(box, wxEVT_LEFT_DCLICK, box->textLeft + 2 * cw, box->textTop + 2);
    Type(box, "x");
    TypeKey(box, WXK_RIGHT, 0);
    TypeKey(box, WXK_DELETE, 0);
    EXPECT_EQ(box->Text(), "abc");
    EXPECT_EQ(box->caret, 0);
    EXPECT_FALSE(box->dragging);
    EXPECT_EQ(parentKeys, 0);
    SendMouse(box, wxEVT_ENTER_WINDOW, 1, 1);
    EXPECT_TRUE(box->GetCursor().IsOk());
    SendMouse(box, wxEVT_LEAVE_WINDOW, 1, 1);
    EXPECT_FALSE(box->GetCursor().IsOk());
}

TEST_F(VaskMultiEditTest, PositionsAreBroughtWithinTheText)
{
    Box *box = Make(40);
    box->SetText("abcdef", false);
    box->caret = 6;
    box->selStart = 2;
    box->selEnd = 6;
    box->SetText("abc", false); // shorter
    EXPECT_EQ(box->caret, 3);
    EXPECT_EQ(box->selStart, 2);
    EXPECT_EQ(box->selEnd, 3);
    box->Delete();
    EXPECT_EQ(box->Text(), "ab");

    // A reversed selection, as Shift with Up can leave it.
    box->SetText("abcdef", false);
    SendFocus(box, true);
    box->selStart = 4;
    box->selEnd = 1;
    box->caret = 1;
    Ctrl(box, 'c');
    EXPECT_EQ(ClipboardText(), "bcd");
    box->Backspace();
    EXPECT_EQ(box->Text(), "aef");
    EXPECT_EQ(box->caret, 1);
    box->selStart = 3;
    box->selEnd = 0;
    Type(box, "z");
    EXPECT_EQ(box->Text(), "z");
    box->SetText("abcdef", false);
    box->selStart = 5;
    box->selEnd = 2;
    box->Delete();
    EXPECT_EQ(box->Text(), "abf");
}

TEST_F(VaskMultiEditTest, UTF8CharactersAreSteppedWhole)
{
    Box *box = Make(40);
    box->SetText("a\xC3\xA9"
                 "b",
                 false);
    SendFocus(box, true);
    TypeKey(box, WXK_RIGHT, 0);
    TypeKey(box, WXK_RIGHT, 0);
    EXPECT_EQ(box->caret, 3);
    TypeKey(box, WXK_BACK, WXK_BACK);
    EXPECT_EQ(box->Text(), "ab");
    box->SetText("\xC3\xA9\xC3\xA9", false);
    box->caret = box->selStart = box->selEnd = 0;
    TypeKey(box, WXK_DELETE, 0);
    EXPECT_EQ(box->Text(), "\xC3\xA9");
    EXPECT_EQ(box->Map(300, 1), 2);
}

// ---- Scrolling without a bar ----

TEST_F(VaskMultiEditTest, StyleBit31MakesNoNativeBarAndStillScrolls)
{
    Box *box = Make(40, 2, true, nullptr, VaskMultiEdit::kNoScrollBar);
    EXPECT_EQ(box->GetWindowStyleFlag() & wxVSCROLL, 0);
    EXPECT_EQ(box->textWidth, 40 * cw); // no strip
    box->SetText("0\n1\n2\n3", false);
    SendFocus(box, true);
    for (int i = 0; i < 3; ++i)
        TypeKey(box, WXK_DOWN, 0);
    EXPECT_GT(box->topLine, 0);
    EXPECT_LE(box->topLine, 2);
    box->SetScrollPos(-100 * lh);
    EXPECT_EQ(box->topLine, 0);
    box->SetScrollPos(100 * lh);
    EXPECT_EQ(box->topLine, 2); // lineCount - visibleLines
    EXPECT_EQ(box->GetScrollBar(), nullptr);
}

// ---- The scroll bar ----

std::string Lines(int n)
{
    std::string t;
    for (int i = 0; i < n; ++i)
        t += (i ? "\n" : "") + std::to_string(i);
    return t;
}

TEST_F(VaskMultiEditTest, TheBarFollowsTheScrollChecks)
{
    Box *box = Make(40, 3);
    box->SetText(Lines(2), false);
    EXPECT_EQ(box->GetScrollBar(), nullptr); // no check yet
    SendFocus(box, true);
    TypeKey(box, WXK_RIGHT, 0);
    VaskMultiEditScrollBar *bar = box->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsShown());
    EXPECT_EQ(bar->GetParent(), box);
    EXPECT_EQ(bar->GetPosX(), box->textWidth);
    EXPECT_EQ(bar->GetPosY(), 2);

    box->SetText(Lines(6), false);
    EXPECT_FALSE(bar->IsShown()); // SetText runs no check
    TypeKey(box, WXK_RIGHT, 0);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_DOUBLE_EQ(bar->GetFractionVal(), 3.0 / 6.0);
    EXPECT_DOUBLE_EQ(bar->GetSliderVal(), static_cast<double>(box->GetCurrentLineNo()) / 6);
    EXPECT_EQ(box->visibleLines, 3);

    box->SetScrollPos(2 * lh);
    ASSERT_EQ(box->topLine, 2);
    box->SetText(Lines(3), false);
    TypeKey(box, WXK_LEFT, 0);
    EXPECT_FALSE(bar->IsShown());
    EXPECT_EQ(box->topLine, 0);
}

TEST_F(VaskMultiEditTest, SliderValuesPlaceTheViewAndLeaveTheCaret)
{
    Box *box = Make(40, 3);
    box->SetText(Lines(10), false); // 10 lines, 3 visible
    SendFocus(box, true);
    TypeKey(box, WXK_RIGHT, 0);
    VaskMultiEditScrollBar *bar = box->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsShown());
    const int caret = box->caret;
    bar->SetSliderVal(1.0, true);
    EXPECT_EQ(box->topLine, 7); // the last three lines
    EXPECT_EQ(box->caret, caret);
    bar->SetSliderVal(0.0, true);
    EXPECT_EQ(box->topLine, 0);
    bar->SetSliderVal(0.5, true);
    EXPECT_GT(box->topLine, 0);
    EXPECT_LT(box->topLine, 7);
    EXPECT_EQ(box->caret, caret);
    // The next caret move scrolls by at most one line from there.
    const float dragged = box->topLine;
    TypeKey(box, WXK_DOWN, 0);
    EXPECT_LE(std::fabs(box->topLine - dragged), 1.0f);

    // The caret scrolled the view: 1 still shows the end.
    bar->SetSliderVal(0.0, true);
    for (int i = 0; i < 4; ++i)
        TypeKey(box, WXK_DOWN, 0);
    ASSERT_GT(box->topLine, 0);
    bar->SetSliderVal(1.0, true);
    EXPECT_EQ(box->topLine, 7);
}

TEST_F(VaskMultiEditTest, TheArrowButtonsScrollTheView)
{
    Box *box = Make(40, 3);
    box->SetText(Lines(10), false);
    SendFocus(box, true);
    TypeKey(box, WXK_RIGHT, 0);
    VaskMultiEditScrollBar *bar = box->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    bar->SetSliderVal(0.0, true);
    ASSERT_EQ(box->topLine, 0);
    wxWindow *down = bar->GetDownButton();
    ASSERT_NE(down, nullptr);
    SendMouse(down, wxEVT_ENTER_WINDOW, 2, 2);
    SendMouse(down, wxEVT_LEFT_DOWN, 2, 2);
    SendMouse(down, wxEVT_LEFT_UP, 2, 2);
    EXPECT_GT(bar->GetSliderVal(), 0.0);
    EXPECT_GT(box->topLine, 0);
    const float after = box->topLine;
    wxWindow *up = bar->GetUpButton();
    SendMouse(up, wxEVT_ENTER_WINDOW, 2, 2);
    SendMouse(up, wxEVT_LEFT_DOWN, 2, 2);
    SendMouse(up, wxEVT_LEFT_UP, 2, 2);
    EXPECT_LT(box->topLine, after);
}

} // namespace
