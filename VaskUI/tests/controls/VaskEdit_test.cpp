// The single-line edit box in a shown frame (Xvfb): formatting (also under a
// comma-decimal locale), the reports of a committed edit, keys sent as wx 3.2
// GTK sends them, the clipboard, the mouse, and drawing read back from a
// memory DC, with expected positions from the font's measured widths.
#include "VaskEdit.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/uiaction.h>

#include "ControlTestSupport.h"
#include "VaskWindowKeyEvent.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// The box with its state in reach of the tests.
class Box : public VaskEdit
{
public:
    using VaskEdit::caret;
    using VaskEdit::caretVisible;
    using VaskEdit::dragging;
    using VaskEdit::dragTimer;
    using VaskEdit::hasFocus;
    using VaskEdit::iBeamShown;
    using VaskEdit::modified;
    using VaskEdit::scroll;
    using VaskEdit::selEnd;
    using VaskEdit::selStart;
    using VaskEdit::textHeight;
    using VaskEdit::textLeft;
    using VaskEdit::textTop;
    using VaskEdit::textWidth;
    using VaskEdit::VaskEdit;

    // Copies the text out through GetText's reference parameter, so a test can compare it in a
    // single expression.
    std::string Text()
    {
        std::string t;
        GetText(t);
        return t;
    }
    // Measures in the window's current font. Expected positions are built from this, so they
    // follow whatever widths the installed font has. The string is taken as UTF-8, as the box's
    // text is.
    int Measure(const std::string &s)
    {
        int w = 0, h = 0;
        GetTextExtent(wxString::FromUTF8(s.c_str()), &w, &h);
        return w;
    }
};

// What a group's Update carried, and every call in order.
struct Report
{
    // The method's name and the id it was given, such as "Update 0".
    std::string what;
    // The text that came with the call, or "?" for an Update whose hint is no StringValChanged.
    std::string value;
    bool programmatic = false;
};

// A template, so that one recorder serves both kinds of group. It logs into `reports` in the order
// in which the box calls, which is what lets a test check that ControlSelected comes before
// Update.
template <class Base>
class ReportingGroupOf : public RecordingGroupOf<Base>
{
public:
    // Logs first, then runs onUpdate, then passes the call to the base. Whatever onUpdate makes
    // the box report therefore stands after this entry. A null or foreign hint is logged as "?"
    // and not as programmatic.
    void Update(unsigned int id, VaskControl *sender, VaskControlHint *hint) override
    {
        auto *changed = dynamic_cast<StringValChanged *>(hint);
        reports.push_back(
            {"Update " + std::to_string(id), changed ? changed->m_sValue : "?", changed && changed->m_bProgrammatic});
        // Runs while the box is still inside its own notification, which is the only way to test a
        // receiver that answers by setting the text.
        if (onUpdate)
            onUpdate();
        RecordingGroupOf<Base>::Update(id, sender, hint);
    }
    // Reads the text at the moment of the call, so the log shows whether the box had already
    // reformatted it. The cast is unchecked: only VaskEdit boxes may be put in this group.
    void ControlSelected(unsigned int id, VaskControl *c) override
    {
        std::string t;
        static_cast<VaskEdit *>(c)->GetText(t);
        reports.push_back({"ControlSelected " + std::to_string(id), t, false});
    }
    void ControlDoubleClick(unsigned int id, VaskControl *) override
    {
        reports.push_back({"ControlDoubleClick " + std::to_string(id), "", false});
    }
    std::vector<Report> reports;
    // Empty unless a test sets it. It is called for each Update, so a function that causes another
    // Update would be entered again.
    std::function<void()> onUpdate;
};

// Logs ControlDrag as well. In a PlainGroup such a call leaves no entry.
class ValueGroup : public ReportingGroupOf<VaskControlGroupValue>
{
public:
    void ControlDrag(unsigned int id, VaskControl *) override
    {
        reports.push_back({"ControlDrag " + std::to_string(id), "", false});
    }
};
using PlainGroup = ReportingGroupOf<VaskControlGroup>;

// Joins the log into one line to compare, such as "ControlDrag 7; Update 0 [v] set". An empty
// value prints no brackets, so an Update with empty text reads the same as a call without text. No
// calls at all give "".
std::string Calls(const std::vector<Report> &reports)
{
    std::string all;
    for (const Report &r : reports)
        all += (all.empty() ? "" : "; ") + r.what + (r.value == "" ? "" : " [" + r.value + "]") +
               (r.programmatic ? " set" : "");
    return all;
}

// The key code of a letter is its capital, while the character is the letter itself: 'a' goes out
// as key 65 with character 97. Digits and signs use one value for both. Works for single-byte
// characters only.
void Type(wxWindow *w, const std::string &s)
{
    for (char c : s)
        TypeKey(w, c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, c);
}
// With Ctrl held the character is the control code: 'c' goes out as key 67 with character 3.
// `letter` must be a lower-case a to z, or both sums give another key.
void Ctrl(wxWindow *w, char letter)
{
    TypeKey(w, letter - 'a' + 'A', letter - 'a' + 1, true);
}
// Arrows have no character, hence the 0.
void Left(wxWindow *w, bool shift = false)
{
    TypeKey(w, WXK_LEFT, 0, false, shift);
}
void Right(wxWindow *w, bool shift = false)
{
    TypeKey(w, WXK_RIGHT, 0, false, shift);
}
void Return(wxWindow *w)
{
    TypeKey(w, WXK_RETURN, WXK_RETURN);
}
void Backspace(wxWindow *w)
{
    TypeKey(w, WXK_BACK, WXK_BACK);
}
void Delete(wxWindow *w)
{
    TypeKey(w, WXK_DELETE, WXK_DELETE);
}

// Parents' key events 22000 / 22001.
struct KeyCounter
{
    // The lambdas keep this object's address and stay bound to the frame, so the counter must live
    // for as long as key events can reach the frame. They do not skip the event, so handling ends
    // here.
    explicit KeyCounter(wxWindow *frame)
    {
        frame->Bind(vaskEVT_WINDOW_KEY_DOWN, [this](VaskWindowKeyEvent &) { ++downs; });
        frame->Bind(vaskEVT_WINDOW_KEY_UP, [this](VaskWindowKeyEvent &) { ++ups; });
    }
    int downs = 0, ups = 0;
};

// The columns of the text rectangle's rows [y0, y1) that hold a pixel other than `back`.
std::vector<int> InkColumns(const wxBitmap &bitmap, int x0, int x1, int y0, int y1, const wxColour &back)
{
    // The pixels are read from an image copy. The given ranges must lie inside the bitmap.
    const wxImage image = bitmap.ConvertToImage();
    std::vector<int> columns;
    // Columns are visited from left to right and each is added at most once, so front() is the
    // leftmost ink and back() the rightmost. An empty result means that the rectangle holds
    // nothing but `back`.
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y)
            if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) != back)
            {
                columns.push_back(x);
                break;
            }
    return columns;
}

class VaskEditTest : public ::testing::Test
{
protected:
    VaskEditTest() : frame(wxSize(400, 200)) {}

    // An editable plain box: text rectangle (4, 3, width, 20) in DejaVu Sans Mono.
    Box *Make(int editStyle = VaskEdit::kText, VaskControlGroup *group = nullptr, int width = 120,
              const char *face = "DejaVu Sans Mono", long windowStyle = 0, bool isEditable = true)
    {
        // The frame is the parent and deletes the box, so tests keep the bare pointer and need not
        // free it. Every box starts at (10, 10) with id 7, so a test that needs two apart must
        // move one. The null first argument means no skin.
        VaskEditInfo info;
        info.left = 4;
        info.top = 3;
        info.width = width;
        info.height = 20;
        info.textColour = wxColour(200, 0, 0);
        info.selectColour = wxColour(0, 0, 255);
        info.backColour = wxColour(255, 255, 255);
        // In the default fixed-width face every character is as wide as the next, so the tests can
        // write the edge of character n as n times one width.
        info.font = wxFont(wxFontInfo(11).FaceName(face));
        return new Box(nullptr, info, 10, 10, frame, 7, isEditable, editStyle, group, windowStyle);
    }

    ShownFrame frame;
};

// ---- Formatting ----

struct FormatCase
{
    // The edit style as a bare number. By the expected values below, 0 gives whole numbers, 1 six
    // decimals and 4 two decimals, while 2 and 3 leave the text alone.
    int style;
    const char *in;
    const char *out;
};

const FormatCase kFormats[] = {
    {0, "12abc", "12"},
    {0, "", "0"},
    {0, "  -7x", "-7"},
    {0, "99999999999", "2147483647"},
    {0, "-99999999999", "-2147483648"},
    {1, "100.1", "100.099998"},
    {1, "99.99", "99.989998"},
    {1, "abc", "0.000000"},
    {1, "1e39", "340282346638528859811704183484516925440.000000"},
    {1, "-inf", "-340282346638528859811704183484516925440.000000"},
    {1, "nan", "0.000000"},
    {4, "3.14159", "3.14"},
    {4, "0.005", "0.00"},
    {4, "2,5", "2.00"},
    {4, "-1e300", "-340282346638528859811704183484516925440.00"},
    {2, "12abc", "12abc"},
    {3, "1.5", "1.5"},
};

// Uses EXPECT only, so one wrong row does not hide the others and the caller always gets control
// back.
void CheckFormats(wxWindow *frame)
{
    for (const FormatCase &c : kFormats)
    {
        VaskEditInfo info;
        info.width = 50;
        info.height = 10;
        // Made on the stack: the box is destroyed at the end of each round and takes itself off
        // the frame, well before the frame could delete it.
        Box box(nullptr, info, 0, 0, frame, wxID_ANY, true, c.style, nullptr, 0);
        box.SetText(c.in, false);
        EXPECT_EQ(box.Text(), c.out) << c.style << " " << c.in;
    }
}

TEST_F(VaskEditTest, NumberStylesReformatByTheCRules)
{
    CheckFormats(frame);
}

TEST_F(VaskEditTest, NumberStylesUnderACommaDecimalLocale)
{
    // Copied into a string because a later setlocale may overwrite the buffer that the returned
    // pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale leaves the locale as it was, so leaving the test here needs no restoring.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "locale de_DE.UTF-8 missing: run scripts/setup.sh";
    // The same table must hold: the output keeps its point, and "2,5" still ends at the comma and
    // gives 2.00, although the comma is this locale's decimal sign.
    CheckFormats(frame);
    std::setlocale(LC_ALL, previous.c_str());
}

// ---- Reports ----

TEST_F(VaskEditTest, ReturnAndAFocusLossAfterAnEditReport)
{
    PlainGroup group;
    Box *box = Make(VaskEdit::kInteger, &group);
    // Set before the focus is given, since a box with the focus drops SetText.
    box->SetText("12abc", false);
    SendFocus(box, true);
    Return(box); // unchanged text
    // Return reports even when nothing was typed. ControlSelected carries the box's id, Update
    // carries 0, and both already see the reformatted "12".
    EXPECT_EQ(Calls(group.reports), "ControlSelected 7 [12]; Update 0 [12]");
    EXPECT_FALSE(box->modified);

    group.reports.clear();
    Type(box, "3x");
    // The text is "3x12" at this point. The loss of focus reformats it to "3" before it reports,
    // so both calls below carry "3".
    SendFocus(box, false);
    EXPECT_EQ(box->Text(), "3"); // "3x" typed at the caret (0), then reformatted
    EXPECT_EQ(Calls(group.reports), "ControlSelected 7 [3]; Update 0 [3]");

    // Caret moves only: nothing.
    group.reports.clear();
    SendFocus(box, true);
    Right(box);
    Left(box);
    SendFocus(box, false);
    EXPECT_EQ(Calls(group.reports), "");
}

TEST_F(VaskEditTest, SetTextReportsAsTheProgramsChange)
{
    ValueGroup values;
    PlainGroup plain;
    Box *inValue = Make(VaskEdit::kText, &values);
    Box *inPlain = Make(VaskEdit::kText, &plain);
    inValue->SetText("v", true);
    inPlain->SetText("p", true);
    // The value group hears ControlDrag before Update, the plain one only Update. Both Updates are
    // marked as the program's own, unlike those of a typed edit.
    EXPECT_EQ(Calls(values.reports), "ControlDrag 7; Update 0 [v] set");
    EXPECT_EQ(Calls(plain.reports), "Update 0 [p] set");
    // A reported SetText leaves the box marked as modified, just as typing does.
    EXPECT_TRUE(inPlain->modified);

    // Dropped while the box has the focus ...
    SendFocus(inPlain, true);
    inPlain->SetText("dropped", true);
    EXPECT_EQ(inPlain->Text(), "p");
    // ... but kept from inside the Return notification.
    plain.reports.clear();
    // Passing false keeps this SetText from reporting in its turn while the Update is still
    // running.
    plain.onUpdate = [&] { inPlain->SetText("from receiver", false); };
    Return(inPlain);
    EXPECT_EQ(inPlain->Text(), "from receiver");
    // The replaced text neither takes the focus away nor leaves the caret at an old offset: it
    // goes back to 0.
    EXPECT_TRUE(inPlain->hasFocus);
    EXPECT_EQ(inPlain->caret, 0);
}

// An owner moving the box to other data commits what was typed as Return
// would, once and only with typing, then shows the other text though the
// box has the focus.
TEST_F(VaskEditTest, CommitTypingReportsAsReturnAndReplaceTextShowsTheNewTextWhileFocused)
{
    // Two boxes get the same text and keys. One commits by Return and serves as the model for the
    // other, which commits by CommitTyping.
    PlainGroup byReturn, byCommit;
    Box *returned = Make(VaskEdit::kText, &byReturn);
    Box *committed = Make(VaskEdit::kText, &byCommit);
    for (Box *box : {returned, committed})
    {
        box->SetText("first", false);
        // Each box is sent the focus and neither is sent a loss, since a loss would commit the
        // typing before the call under test.
        SendFocus(box, true);
    }
    committed->CommitTyping(); // nothing typed
    EXPECT_EQ(Calls(byCommit.reports), "");
    for (Box *box : {returned, committed})
        Type(box, "ab");
    Return(returned);
    committed->CommitTyping();
    EXPECT_EQ(committed->Text(), returned->Text());
    // Compared with Return's log and not with a fixed string, so the two ways of committing must
    // stay alike even if the reports change.
    EXPECT_EQ(Calls(byCommit.reports), Calls(byReturn.reports));
    EXPECT_FALSE(committed->modified);
    byCommit.reports.clear();
    committed->CommitTyping(); // committed already
    EXPECT_EQ(Calls(byCommit.reports), "");

    // The other row's text, shown in the focused box, caret at its end.
    committed->ReplaceText("second", false);
    EXPECT_EQ(committed->Text(), "second");
    EXPECT_TRUE(committed->hasFocus);
    EXPECT_FALSE(committed->modified);
    // Unlike a SetText, which leaves the caret at 0, ReplaceText puts it at the end, here 6. That
    // is why the "!" typed below is appended.
    EXPECT_EQ(committed->caret, static_cast<int>(std::string("second").size()));
    committed->CommitTyping(); // the shown text is no typing
    EXPECT_EQ(Calls(byCommit.reports), "");
    Type(committed, "!");
    EXPECT_EQ(committed->Text(), "second!");

    // Without the focus it is SetText, reports and all; CommitTyping does nothing.
    PlainGroup bySet;
    Box *set = Make(VaskEdit::kText, &bySet);
    // This loss commits the typed "!" and reports it, so the log is cleared only afterwards.
    SendFocus(committed, false);
    byCommit.reports.clear();
    committed->ReplaceText("third", true);
    set->SetText("third", true);
    EXPECT_EQ(committed->Text(), "third");
    EXPECT_EQ(Calls(byCommit.reports), Calls(bySet.reports));
    byCommit.reports.clear();
    // The reported ReplaceText above acted as SetText, which marks the box as modified. Without
    // the focus that mark alone must not make CommitTyping report.
    committed->CommitTyping();
    EXPECT_EQ(Calls(byCommit.reports), "");
}

// ---- Keys ----

TEST_F(VaskEditTest, ArrowsWithAndWithoutShift)
{
    Box *box = Make();
    box->SetText("abcd", false);
    SendFocus(box, true);
    struct Step
    {
        int key;
        bool shift;
        int caret, selStart, selEnd;
    };
    // With shift one end of the selection stays put: from 2, two steps right select 2 to 4.
    // Without shift the caret moves one character from where it stands, not to the selection's
    // edge, and the selection collapses onto it: at caret 3 with 3 to 4 selected, Left gives 2. At
    // either end the caret stays, but a plain arrow still drops the selection. selStart never
    // exceeds selEnd.
    const Step steps[] = {
        {WXK_RIGHT, false, 1, 1, 1}, {WXK_RIGHT, false, 2, 2, 2}, {WXK_RIGHT, true, 3, 2, 3},
        {WXK_RIGHT, true, 4, 2, 4},  {WXK_RIGHT, true, 4, 2, 4},  {WXK_RIGHT, false, 4, 4, 4},
        {WXK_LEFT, true, 3, 3, 4},   {WXK_LEFT, true, 2, 2, 4},   {WXK_RIGHT, true, 3, 3, 4},
        {WXK_LEFT, false, 2, 2, 2},  {WXK_LEFT, true, 1, 1, 2},   {WXK_LEFT, true, 0, 0, 2},
        {WXK_LEFT, true, 0, 0, 2},   {WXK_LEFT, false, 0, 0, 0},
    };
    int n = 0;
    for (const Step &s : steps)
    {
        EXPECT_TRUE(TypeKey(box, s.key, 0, false, s.shift)); // taken at key-down
        EXPECT_EQ(box->caret, s.caret) << "step " << n;
        EXPECT_EQ(box->selStart, s.selStart) << "step " << n;
        EXPECT_EQ(box->selEnd, s.selEnd) << "step " << n;
        ++n;
    }
    EXPECT_FALSE(box->modified);
}

TEST_F(VaskEditTest, DeleteAndBackspaceAtTheEndsOnlyMarkTheEdit)
{
    PlainGroup group;
    Box *box = Make(VaskEdit::kText, &group);
    box->SetText("ab", false);
    SendFocus(box, true);
    Backspace(box); // at the start
    EXPECT_EQ(box->Text(), "ab");
    EXPECT_TRUE(box->modified);
    // The mark set by the key is enough for a report on the loss of focus, though the text is the
    // same as before.
    SendFocus(box, false);
    EXPECT_EQ(Calls(group.reports), "ControlSelected 7 [ab]; Update 0 [ab]");

    group.reports.clear();
    SendFocus(box, true);
    Right(box);
    Right(box);
    Delete(box); // at the end
    EXPECT_EQ(box->Text(), "ab");
    SendFocus(box, false);
    EXPECT_EQ(Calls(group.reports), "ControlSelected 7 [ab]; Update 0 [ab]");

    // In the middle, and over a selection.
    SendFocus(box, true);
    // The caret stayed at 2 through the loss of focus, so one step left puts it before the "b".
    Left(box);
    Delete(box);
    EXPECT_EQ(box->Text(), "a");
    Type(box, "xyz");
    // The text is "axyz" with the caret at 4. Two steps left with shift select "yz", and Backspace
    // removes the selection only, not the "x" before it.
    Left(box, true);
    Left(box, true);
    Backspace(box);
    EXPECT_EQ(box->Text(), "ax");
    EXPECT_EQ(box->caret, 2);
}

TEST_F(VaskEditTest, ATwoByteCharacterIsSteppedOverAndDeletedWhole)
{
    Box *box = Make();
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \xA9 escape.
    box->SetText("a\xC3\xA9"
                 "b",
                 false);
    SendFocus(box, true);
    Right(box);
    Right(box);
    // Offsets count bytes: "a" is 0 to 1, the accented letter 1 to 3 and "b" 3 to 4. Two steps
    // therefore end at 3, and no step may stop at 2, inside the character.
    EXPECT_EQ(box->caret, 3);
    Left(box, true);
    EXPECT_EQ(box->selStart, 1);
    EXPECT_EQ(box->selEnd, 3);
    Right(box);
    Backspace(box);
    EXPECT_EQ(box->Text(), "ab");
    EXPECT_EQ(box->caret, 1);
    // The focus has to go first, or the SetText below would be dropped.
    SendFocus(box, false);
    box->SetText("\xC3\xA9\xC3\xA9", false);
    SendFocus(box, true);
    Delete(box);
    EXPECT_EQ(box->Text(), "\xC3\xA9");
}

TEST_F(VaskEditTest, SelectAllCutCopyAndPaste)
{
    Box *box = Make();
    box->SetText("hello", false);
    SendFocus(box, true);
    Ctrl(box, 'a');
    EXPECT_EQ(box->selStart, 0);
    EXPECT_EQ(box->selEnd, 5);
    EXPECT_EQ(box->caret, 5);
    Ctrl(box, 'c');
    EXPECT_EQ(ClipboardText(), "hello");
    EXPECT_FALSE(box->modified); // copying is no edit
    // From caret 5 this steps to 4, and the two shifted steps then select 2 to 4, the "ll" that is
    // cut.
    Left(box);
    Left(box, true);
    Left(box, true);
    Ctrl(box, 'x');
    EXPECT_EQ(box->Text(), "heo");
    EXPECT_EQ(ClipboardText(), "ll");
    EXPECT_TRUE(box->modified);
    Ctrl(box, 'a');
    // Paste replaces the whole selected text and leaves the caret behind what it inserted, with
    // nothing selected.
    Ctrl(box, 'v');
    EXPECT_EQ(box->Text(), "ll");
    EXPECT_EQ(box->caret, 2);
    EXPECT_EQ(box->selStart, 2);
    // Typing replaces a selection; other Ctrl letters do nothing.
    Ctrl(box, 'a');
    // Sent while everything is selected: if it changed the text or the selection, the "z" below
    // would not end up alone.
    Ctrl(box, 'q');
    Type(box, "z");
    EXPECT_EQ(box->Text(), "z");
}

TEST_F(VaskEditTest, AMaskedBoxNeitherCopiesNorCutsButPastes)
{
    Box *box = Make(VaskEdit::kMasked);
    box->SetText("secret", false);
    // Other text is put on the clipboard first, so that a copy or cut that got through would show
    // by replacing it.
    SetClipboard("other");
    SendFocus(box, true);
    Ctrl(box, 'a');
    Ctrl(box, 'c');
    Ctrl(box, 'x');
    EXPECT_EQ(box->Text(), "secret");
    EXPECT_EQ(ClipboardText(), "other");
    // The refused cut leaves the selection in place, so the pasted text takes the place of all of
    // "secret".
    Ctrl(box, 'v');
    EXPECT_EQ(box->Text(), "other");
}

TEST_F(VaskEditTest, AClipboardThatWillNotOpen)
{
    Box *box = Make();
    box->SetText("text", false);
    SetClipboard("kept");
    SendFocus(box, true);
    Ctrl(box, 'a');
    // The process has a single wxTheClipboard, so while it is open here the box's own Open fails.
    ASSERT_TRUE(wxTheClipboard->Open()); // held by the test
    {
        ExpectWxAsserts tolerated;
        // Cleared by hand, so that a true value further down can only come from the cut.
        box->modified = false;
        Ctrl(box, 'c');
        Ctrl(box, 'v');
        EXPECT_EQ(box->Text(), "text");
        EXPECT_FALSE(box->modified);
        // A cut that cannot reach the clipboard must keep the text, or the user would lose it.
        // Copy, paste and cut each try Open once, which makes the three complaints counted below.
        Ctrl(box, 'x');
        EXPECT_EQ(box->Text(), "text");
        EXPECT_TRUE(box->modified);      // a cut only marks the edit
        EXPECT_EQ(tolerated.count(), 3); // wx's own complaint at each second Open
    }
    // Closed before ClipboardText has to read it. "kept" then shows that none of the three keys
    // wrote anything.
    wxTheClipboard->Close();
    EXPECT_EQ(ClipboardText(), "kept");
}

// Notes each box that hands over a Tab, so both the sender and the number of calls can be checked.
class TabHandler : public VaskEditCallBack
{
public:
    void TabKeyPressed(VaskEdit *box) override { boxes.push_back(box); }
    std::vector<VaskEdit *> boxes;
};

TEST_F(VaskEditTest, TabReleaseAndBoxesThatPassKeysOn)
{
    KeyCounter keys(frame);
    TabHandler tab;
    Box *box = Make();
    box->SetCallBackHandler(&tab);
    SendFocus(box, true);
    // An editable box gives Tab to its handler. It neither inserts it nor passes it to the parent.
    TypeKey(box, WXK_TAB, WXK_TAB);
    EXPECT_EQ(tab.boxes, std::vector<VaskEdit *>{box});
    Type(box, "ok");
    EXPECT_EQ(box->Text(), "ok");
    // Neither count can be negative, so a sum of 0 means that both are 0.
    EXPECT_EQ(keys.downs + keys.ups, 0);

    // Read-only and disabled boxes pass key-downs and key-ups on and ignore characters.
    Box *readOnly = Make(VaskEdit::kText, nullptr, 120, "DejaVu Sans Mono", 0, false);
    // Given the same handler, so a Tab wrongly handed over by this box would lengthen tab.boxes.
    readOnly->SetCallBackHandler(&tab);
    box->SetEnabled(false);
    for (Box *b : {readOnly, box})
    {
        keys.downs = keys.ups = 0;
        Type(b, "q");
        TypeKey(b, WXK_TAB, 0);
        // A character sent on its own, with no key-down before it. It must change neither the text
        // nor the counts, which stay at one down and one up each for "q" and Tab.
        wxKeyEvent ch(wxEVT_CHAR);
        ch.m_keyCode = 'z';
        b->ProcessWindowEvent(ch);
        EXPECT_EQ(keys.downs, 2);
        EXPECT_EQ(keys.ups, 2);
    }
    EXPECT_EQ(readOnly->Text(), "");
    EXPECT_EQ(box->Text(), "ok");
    EXPECT_EQ(tab.boxes.size(), 1u);
}

TEST_F(VaskEditTest, TypingPastTheRightEdgeScrollsAndTheStartScrollsBack)
{
    Box *box = Make(VaskEdit::kText, nullptr, 40);
    SendFocus(box, true);
    Type(box, "abcdefghij");
    // scroll is 0 or negative and shifts the text left, so this is where the end of the text, and
    // the caret with it, lies within the rectangle. It must fall inside the 40 pixels although the
    // ten letters are wider than that.
    const int x = box->scroll + box->Measure("abcdefghij");
    EXPECT_LT(box->scroll, 0);
    EXPECT_LE(x, box->textWidth);
    EXPECT_GE(x, 0);
    // Ten steps bring the caret back to 0, and the view has to follow it to the unscrolled
    // position.
    for (int i = 0; i < 10; ++i)
        Left(box);
    EXPECT_EQ(box->scroll, 0);
}

// Real keys through the X server and the real clipboard. The display is
// shared with other test programs, so a run is repeated until its outcome is
// exact; a wrong box never gives it.
TEST_F(VaskEditTest, RealTyping)
{
    KeyCounter keys(frame);
    Box *box = Make();
    Box *readOnly = Make(VaskEdit::kText, nullptr, 120, "DejaVu Sans Mono", 0, false);
    // Moved down, since both boxes are made at the same place and would cover each other.
    readOnly->SetPosition(10, 60);
    wxUIActionSimulator sim;
    bool typed = false;
    for (int attempt = 0; attempt < 5 && !typed; ++attempt)
    {
        box->SetText("", false);
        SendFocus(box, false);
        // If the box still has the focus from the last attempt, it drops the first SetText. After
        // the loss of focus this one clears what was typed.
        box->SetText("", false);
        keys.downs = keys.ups = 0;
        frame->Raise();
        box->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == box; }));
        sim.MouseMove(box->ClientToScreen(wxPoint(8, 8)));
        Pump();
        sim.Text("ab");
        sim.Char('a', wxMOD_CONTROL);
        sim.Char('c', wxMOD_CONTROL);
        // Ctrl+A selected "ab"; Right drops the selection and leaves the caret at the end. Without
        // it the paste would replace the "ab" with itself and the text would never become "abab".
        sim.Char(WXK_RIGHT);
        sim.Char('v', wxMOD_CONTROL);
        PumpUntil([&] { return box->Text() == "abab"; });
        Pump();
        // The counts are checked too, because an editable box must keep all of these keys from its
        // parent. The Pump before this lets late events arrive, so that a surplus one still spoils
        // the attempt.
        typed = box->Text() == "abab" && keys.downs == 0 && keys.ups == 0;
        if (!typed)
            usleep(200000);
    }
    EXPECT_TRUE(typed) << box->Text() << " " << keys.downs << " " << keys.ups;

    bool passed = false;
    for (int attempt = 0; attempt < 5 && !passed; ++attempt)
    {
        keys.downs = keys.ups = 0;
        readOnly->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == readOnly; }));
        sim.MouseMove(readOnly->ClientToScreen(wxPoint(8, 8)));
        Pump();
        sim.Char('q');
        PumpUntil([&] { return keys.downs >= 1 && keys.ups >= 1; });
        Pump();
        // Exactly one of each: a second report for the same key would be as wrong as none.
        passed = keys.downs == 1 && keys.ups == 1 && readOnly->Text().empty();
        if (!passed)
            usleep(200000);
    }
    EXPECT_TRUE(passed) << keys.downs << " " << keys.ups;
}

// ---- Caret timer and focus ----

TEST_F(VaskEditTest, CaretBlinksWhileFocused)
{
    Box *box = Make();
    SendFocus(box, true);
    // Never started; it only supplies the event for calling LocalTimer directly. No events are
    // pumped between the two calls, so the box's own timer cannot add a tick, and each call flips
    // the caret once.
    wxTimer timer;
    wxTimerEvent tick(timer);
    box->LocalTimer(tick);
    EXPECT_TRUE(box->caretVisible);
    box->LocalTimer(tick);
    EXPECT_FALSE(box->caretVisible);
    // One real tick.
    ASSERT_TRUE(PumpUntil([&] { return box->caretVisible; }, 3000));
    SendFocus(box, false);
    EXPECT_FALSE(box->hasFocus);
    // A disabled box ignores both focus events.
    box->SetEnabled(false);
    SendFocus(box, true);
    EXPECT_FALSE(box->hasFocus);
}

// ---- Mouse ----

TEST_F(VaskEditTest, PressesFollowTheHalvesOfTheCharacters)
{
    Box *box = Make();
    box->SetText("abc", false);
    const int y = 10;
    const std::string text = "abc";
    for (int k = 0; k < 3; ++k)
    {
        // The middle of character k and the pixel before it.
        const int mid = (box->Measure(text.substr(0, k)) + box->Measure(text.substr(0, k + 1))) / 2;
        // A press counts for the nearer edge. With characters 9 pixels wide and k = 1 the middle
        // is (9 + 18) / 2 = 13: a press at 13 gives caret 2, one at 12 gives caret 1.
        SendMouse(box, wxEVT_LEFT_DOWN, box->textLeft + mid, y);
        EXPECT_EQ(box->caret, k + 1) << k;
        // Each press is released, so the next one starts afresh and is not part of a drag.
        SendMouse(box, wxEVT_LEFT_UP, box->textLeft + mid, y);
        SendMouse(box, wxEVT_LEFT_DOWN, box->textLeft + mid - 1, y);
        EXPECT_EQ(box->caret, k) << k;
        EXPECT_EQ(box->selStart, k);
        EXPECT_EQ(box->selEnd, k);
        SendMouse(box, wxEVT_LEFT_UP, box->textLeft + mid - 1, y);
    }
    // The rectangle's right edge still counts as text. The caret was left at 2 by the loop, so 3
    // shows that this press was taken.
    SendMouse(box, wxEVT_LEFT_DOWN, box->textLeft + box->textWidth, y);
    EXPECT_EQ(box->caret, 3);
    EXPECT_TRUE(box->dragging);
    EXPECT_TRUE(box->IsMouseCaptive());
    // Released outside the text rectangle: the drag and the capture must end wherever the button
    // comes up.
    SendMouse(box, wxEVT_LEFT_UP, 0, 0);
    EXPECT_FALSE(box->dragging);
    EXPECT_FALSE(box->IsMouseCaptive());
    // On the frame around the text rectangle: nothing changes.
    SendMouse(box, wxEVT_LEFT_DOWN, 1, y);
    // The text starts at x 4 and y 3, so the press before this one is left of it and this one
    // above it.
    SendMouse(box, wxEVT_LEFT_DOWN, box->textLeft + 2, 1);
    EXPECT_EQ(box->caret, 3);
    EXPECT_FALSE(box->dragging);
}

TEST_F(VaskEditTest, AMaskedBoxMapsPressesOnItsAsterisks)
{
    // Proportional: "i" is far narrower than "*".
    Box *box = Make(VaskEdit::kMasked, nullptr, 120, "DejaVu Sans");
    box->SetText("iiiiii", false);
    // Without a difference in width the press could not tell which characters the box measures,
    // and the test would prove nothing.
    ASSERT_NE(box->Measure("i"), box->Measure("*"));
    // Two asterisks and just over half of the third, so the nearer edge is the one after it and
    // the caret becomes 3.
    const int x = box->textLeft + box->Measure("**") + box->Measure("*") / 2 + 1;
    SendMouse(box, wxEVT_LEFT_DOWN, x, 10);
    EXPECT_EQ(box->caret, 3);
    SendMouse(box, wxEVT_LEFT_UP, x, 10);
}

TEST_F(VaskEditTest, ReadOnlyPressesAndDoubleClicksReport)
{
    PlainGroup group;
    Box *box = Make(VaskEdit::kText, &group, 120, "DejaVu Sans Mono", 0, false);
    // The point lies outside the text rectangle, yet a read-only box reports the press. Its text
    // is empty, so the log shows no brackets, and no Update follows because nothing is committed.
    SendMouse(box, wxEVT_LEFT_DOWN, 1, 1);
    SendMouse(box, wxEVT_LEFT_DCLICK, 1, 1);
    EXPECT_EQ(Calls(group.reports), "ControlSelected 7; ControlDoubleClick 7");
    EXPECT_FALSE(box->IsMouseCaptive());
}

// A click on a read-only box leaves the keys where they were, so the texts its
// owner keeps setting still show; an editable box takes them.
TEST_F(VaskEditTest, OnlyAnEditableBoxTakesTheFocusOnAClick)
{
    PlainGroup group;
    struct Case
    {
        const char *what;
        bool editable;
        long windowStyle;
        bool enabled;
    };
    const Case cases[] = {
        {"read-only", false, 0, true},
        {"read-only right-aligned number", false, VaskEdit::kRightAlign, true},
        {"disabled", true, 0, false},
        {"editable", true, 0, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Holds the focus before the click, so the test can tell whether the click moved it.
        Box *other = Make();
        other->SetPosition(wxPoint(10, 100));
        Box *box = Make(VaskEdit::kTwoDecimals, &group, 120, "DejaVu Sans Mono", c.windowStyle, c.editable);
        box->SetEnabled(c.enabled);
        // Both numbers used here come through the two-decimal style unchanged, so the text
        // compared at the end is the text that was set.
        box->SetText("936.05", false);
        frame->Raise();
        other->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == other; }));
        SendMouse(box, wxEVT_LEFT_DOWN, 8, 8);
        SendMouse(box, wxEVT_LEFT_UP, 8, 8);
        const bool takes = c.editable && c.enabled;
        // For a box that must not take the focus the wait always runs its full time, so it is kept
        // short. A box that should take it gets up to two seconds.
        PumpUntil([&] { return wxWindow::FindFocus() == box; }, takes ? 2000 : 200);
        Pump();
        EXPECT_EQ(wxWindow::FindFocus() == box, takes);
        EXPECT_EQ(box->hasFocus, takes);
        box->SetText("0.94", false);
        // An editable box took the focus and so drops the new text; the others show it.
        EXPECT_EQ(box->Text(), takes ? "936.05" : "0.94");
        other->SetFocus();
        PumpUntil([&] { return wxWindow::FindFocus() == other; });
        // Both boxes go before the next round puts new ones in the same places.
        box->Destroy();
        other->Destroy();
        Pump();
    }
}

// Drawn before its window is mapped, a client DC would reach the screen's
// root window: the text waits for the box's first paint.
TEST_F(VaskEditTest, SetTextBeforeTheFrameIsShownDrawsAtTheFirstPaint)
{
    // Notes for each OnDraw whether it came with a paint DC. That tells a real paint of the window
    // from a drawing through some other DC.
    class Recorder : public Box
    {
    public:
        using Box::Box;
        using VaskEdit::backBuffer;
        void OnDraw(wxDC *dc) override
        {
            draws.push_back(dynamic_cast<wxPaintDC *>(dc) != nullptr ? "paint" : "other");
            Box::OnDraw(dc);
        }
        std::vector<std::string> draws;
    };
    // A frame of its own, since the fixture's is shown already.
    auto *hidden = new wxFrame(nullptr, wxID_ANY, "not shown yet", wxPoint(0, 0), wxSize(300, 100));
    auto *panel = new wxWindow(hidden, wxID_ANY, wxPoint(0, 0), wxSize(300, 100));
    VaskEditInfo info;
    info.left = 4;
    info.top = 3;
    info.width = 200;
    info.height = 20;
    info.textColour = wxColour(200, 0, 0);
    info.selectColour = wxColour(0, 0, 255);
    info.backColour = wxColour(255, 255, 255);
    info.font = wxFont(wxFontInfo(11).FaceName("DejaVu Sans Mono"));
    auto *box = new Recorder(nullptr, info, 10, 10, panel, 7, false, VaskEdit::kText, nullptr, 0);
    // Everything below depends on this: if the box were on screen, the SetText would draw at once.
    ASSERT_FALSE(box->IsShownOnScreen());
    box->SetText("No Settings Selected", false);
    EXPECT_EQ(box->Text(), "No Settings Selected");
    EXPECT_TRUE(box->draws.empty());

    hidden->Show();
    ASSERT_TRUE(PumpUntil([&] { return !box->draws.empty(); }));
    EXPECT_EQ(box->draws.front(), "paint");
    // Looks into the box's own buffer, to show that the first paint drew the text and not only an
    // empty background.
    const std::vector<int> ink = InkColumns(box->backBuffer, info.left, info.left + info.width, info.top,
                                            info.top + info.height, info.backColour);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.front(), info.left);
    // On screen it draws at once again.
    Pump();
    box->draws.clear();
    box->SetText("1.20", false);
    // Nothing is pumped after SetText, so exactly one paint must have finished by the time it
    // returns.
    EXPECT_EQ(box->draws, std::vector<std::string>{"paint"});

    // A box made in a shown frame is mapped by wx at the next idle: until then
    // it is not on screen either, whatever its flags say.
    auto *late = new Recorder(nullptr, info, 10, 40, panel, 8, false, VaskEdit::kText, nullptr, 0);
    late->SetText("Dusk", false);
    EXPECT_TRUE(late->draws.empty());
    ASSERT_TRUE(PumpUntil([&] { return !late->draws.empty(); }));
    EXPECT_EQ(late->draws.front(), "paint");
    // A top-level frame is deleted later, from the event loop, hence the Pump.
    hidden->Destroy();
    Pump();
}

TEST_F(VaskEditTest, DraggingSelectsAndLostCaptureEndsIt)
{
    Box *box = Make();
    box->SetText("abcdef", false);
    const int w = box->Measure("a");
    // A press exactly on an edge between two characters gives that edge.
    SendMouse(box, wxEVT_LEFT_DOWN, box->textLeft + 2 * w, 10); // anchor at 2
    SendMouse(box, wxEVT_MOTION, box->textLeft + 4 * w, 10);
    EXPECT_EQ(box->selStart, 2);
    EXPECT_EQ(box->selEnd, 4);
    SendMouse(box, wxEVT_MOTION, box->textLeft + 1 * w, 10);
    // Going back past the anchor moves the start to 1, while the end stays at 4. The selection
    // then reaches around the anchor, and the caret stays on it at 2.
    EXPECT_EQ(box->selStart, 1);
    EXPECT_EQ(box->selEnd, 4);
    EXPECT_EQ(box->caret, 2);
    // Another party takes the mouse: the drag ends.
    wxMouseCaptureLostEvent lost;
    // The event is made by hand, so wx itself still holds the capture. It is released through
    // wxWindow's own method, past the box's, so that it does not outlast the test.
    lost.SetEventObject(box);
    box->ProcessWindowEvent(lost);
    if (wxWindow::GetCapture() == box)
        box->wxWindow::ReleaseMouse();
    EXPECT_FALSE(box->dragging);
    EXPECT_FALSE(box->IsMouseCaptive());
    // A move after the drag has ended must leave the selection as it is.
    SendMouse(box, wxEVT_MOTION, box->textLeft + 5 * w, 10);
    EXPECT_EQ(box->selEnd, 4);
}

// A drag out to one side and back past the anchor leaves the caret inside the
// selection; removing the selection must not leave it past the text's end.
TEST_F(VaskEditTest, RemovingASelectionAroundTheDragAnchorKeepsTheCaretInTheText)
{
    Box *box = Make();
    box->SetText("abcdef", false);
    const int w = box->Measure("a");
    SendMouse(box, wxEVT_LEFT_DOWN, box->textLeft + 2 * w, 10);
    SendMouse(box, wxEVT_MOTION, box->textLeft + 5 * w, 10);
    SendMouse(box, wxEVT_MOTION, box->textLeft, 10);
    SendMouse(box, wxEVT_LEFT_UP, box->textLeft, 10);
    ASSERT_EQ(box->selStart, 0);
    ASSERT_EQ(box->selEnd, 5);
    ASSERT_EQ(box->caret, 2);
    SendFocus(box, true);
    // Five of the six characters go, leaving one. The caret at 2 would then point past the end, so
    // it must move to where the selection began, 0. The "x" typed below shows that the next
    // insertion lands there.
    Delete(box);
    EXPECT_EQ(box->Text(), "f");
    EXPECT_EQ(box->caret, 0);
    Type(box, "x");
    EXPECT_EQ(box->Text(), "xf");
}

TEST_F(VaskEditTest, HoldingPastTheRightEdgeScrollsToTheEnd)
{
    Box *box = Make(VaskEdit::kText, nullptr, 40);
    box->SetText("abcdefghijklmnop", false);
    SendMouse(box, wxEVT_LEFT_DOWN, box->textLeft + 1, 10);
    SendMouse(box, wxEVT_MOTION, box->textLeft + box->textWidth + 5, 10);
    // One move beyond the edge scrolls by one step of 8 pixels and starts the timer that repeats
    // the step while the button is held.
    EXPECT_EQ(box->scroll, -8);
    EXPECT_TRUE(box->dragTimer.IsRunning());
    // Stopped so that only the ticks made below scroll the text, which keeps their number and size
    // exact.
    box->dragTimer.Stop();
    // Bounds the loop, so a box that stopped scrolling fails the checks below and does not hang
    // the run.
    int ticks = 0;
    while (box->selEnd < 16 && ticks < 100)
    {
        const int before = box->scroll;
        wxTimer timer;
        wxTimerEvent tick(timer);
        box->ShooftyTimer(tick);
        // Delivers the events that the tick left queued, so the scroll offset and the selection
        // are up to date before they are checked.
        wxTheApp->ProcessPendingEvents();
        // A step may start the timer again, so it is stopped after each one.
        box->dragTimer.Stop();
        ++ticks;
        // Each step before the end must be a full 8 pixels. The one that reaches the end is left
        // out, as it may be shorter.
        if (box->selEnd < 16)
        {
            EXPECT_EQ(box->scroll, before - 8);
        }
    }
    EXPECT_EQ(box->selEnd, 16);
    EXPECT_EQ(box->caret, 0);
    // At the end no further step is asked for.
    const int last = box->scroll;
    SendMouse(box, wxEVT_MOTION, box->textLeft + box->textWidth + 5, 10);
    EXPECT_EQ(box->scroll, last);
    EXPECT_FALSE(box->dragTimer.IsRunning());
    SendMouse(box, wxEVT_LEFT_UP, 0, 0);
}

TEST_F(VaskEditTest, DoubleClicksSelectAWordAndItsTrailingWhiteSpace)
{
    // Wide enough for the longest text, so no scrolling shifts the positions computed from w.
    Box *box = Make(VaskEdit::kText, nullptr, 300);
    const int w = box->Measure("a");
    struct Case
    {
        const char *text;
        int at; // character under the pointer
        int selStart, selEnd;
    };
    const Case cases[] = {
        {"foo bar  baz", 5, 4, 9},   // in a word
        {"foo bar  baz", 8, 4, 9},   // on the white space after it
        {"foo bar  baz", 11, 9, 12}, // the last word
        {"  foo", 0, 0, 2},          // leading white space: just that
        {"  foo", 1, 0, 2},
    };
    for (const Case &c : cases)
    {
        box->SetText(c.text, false);
        // A quarter into the character: clearly on it, and away from its edges and its middle.
        SendMouse(box, wxEVT_LEFT_DCLICK, box->textLeft + c.at * w + w / 4, 10);
        EXPECT_EQ(box->selStart, c.selStart) << c.text << " " << c.at;
        EXPECT_EQ(box->selEnd, c.selEnd) << c.text << " " << c.at;
        // The caret goes to the end of the selection, unlike after a drag, where it stays at the
        // anchor.
        EXPECT_EQ(box->caret, c.selEnd) << c.text << " " << c.at;
    }
}

TEST_F(VaskEditTest, TheIBeamShowsOnlyOverTheTextRectangle)
{
    Box *box = Make();
    SendMouse(box, wxEVT_ENTER_WINDOW, 1, 1);
    SendMouse(box, wxEVT_MOTION, 1, 1);
    EXPECT_FALSE(box->iBeamShown);
    SendMouse(box, wxEVT_MOTION, box->textLeft + 3, 10);
    EXPECT_TRUE(box->iBeamShown);
    EXPECT_TRUE(box->GetCursor().IsOk());
    SendMouse(box, wxEVT_MOTION, 1, 1);
    EXPECT_FALSE(box->iBeamShown);
    SendMouse(box, wxEVT_MOTION, box->textLeft + 3, 10);
    // The pointer has not moved: making the box read-only must itself take the cursor away,
    // without waiting for the next mouse event.
    box->SetEditable(false);
    EXPECT_FALSE(box->iBeamShown);
    EXPECT_FALSE(box->GetCursor().IsOk());
}

TEST_F(VaskEditTest, ResizingAPlainBoxStretchesItsTextRectangle)
{
    Box *box = Make();
    box->SetSize(200, 40);
    // The new size may arrive with a later event, so the test waits for its effect.
    PumpUntil([&] { return box->textWidth == 196; });
    EXPECT_EQ(box->textLeft, 4);
    EXPECT_EQ(box->textTop, 3);
    // Left and top stay fixed and the rest is filled: 200 - 4 = 196 wide and 40 - 3 = 37 high.
    EXPECT_EQ(box->textWidth, 196);
    EXPECT_EQ(box->textHeight, 37);
    // A 0-sized size event keeps a drawable buffer.
    wxSizeEvent zero(wxSize(0, 0), box->GetId());
    zero.SetEventObject(box);
    box->ProcessWindowEvent(zero);
    wxBitmap out(10, 10);
    wxMemoryDC dc(out);
    // Nothing is compared here; it is enough that drawing after the zero size runs through.
    box->OnDraw(&dc);
}

TEST_F(VaskEditTest, ASkinnedBoxTakesItsSizeFromTheSkin)
{
    wxImage image(60, 24);
    image.SetRGB(wxRect(0, 0, 60, 24), 0, 200, 0);
    const wxBitmap skin(image);
    // The rectangle ends at (55, 20), short of the skin's 60 by 24, so the sizes expected below
    // can only come from the skin.
    VaskEditInfo info;
    info.left = 5;
    info.top = 4;
    info.width = 50;
    info.height = 16;
    info.textColour = *wxBLACK;
    // Declared after the skin and so destroyed before it, which keeps the pointer valid for the
    // box's whole life.
    Box box(&skin, info, 0, 0, frame, wxID_ANY, true, VaskEdit::kText, nullptr, 0);
    EXPECT_EQ(box.GetWidth(), 60);
    EXPECT_EQ(box.GetHeight(), 24);
    const wxBitmap drawn = DrawnBitmap(box, 60, 24);
    // A point outside the text rectangle, where the skin itself must show.
    EXPECT_EQ(PixelAt(drawn, 1, 1), wxColour(0, 200, 0));
    box.SetSize(100, 50);
    Pump();
    EXPECT_EQ(box.textWidth, 50); // a skinned box keeps its rectangle
}

// ---- Drawing ----

TEST_F(VaskEditTest, CaretLineAndSelectionWhereTheWidthsSay)
{
    Box *box = Make();
    box->SetText("mmmm", false);
    SendFocus(box, true);
    Right(box);
    Right(box);
    // One tick made by hand turns the caret on, so the test need not wait for the real one.
    wxTimer timer;
    wxTimerEvent tick(timer);
    box->LocalTimer(tick);
    ASSERT_TRUE(box->caretVisible);
    const int caretX = box->textLeft + box->Measure("mm");
    wxBitmap drawn = DrawnBitmap(*box, 124, 26);
    // Two pixels wide, on the boundary: the columns either side of caretX.
    for (int y : {box->textTop + 1, box->textTop + box->textHeight - 1})
    {
        // One row near the top of the rectangle and one near the bottom. An "m" reaches into
        // neither, so all the ink there belongs to the caret.
        const std::vector<int> ink = InkColumns(drawn, 0, 124, y, y + 1, wxColour(255, 255, 255));
        ASSERT_FALSE(ink.empty()) << y;
        EXPECT_GE(ink.front(), caretX - 1) << y;
        EXPECT_LE(ink.back(), caretX + 1) << y;
        EXPECT_EQ(PixelAt(drawn, ink.front(), y), *wxBLACK) << y;
    }

    // A selection of the third character: its text background is the select colour.
    Right(box, true);
    // Set directly, so that the only thing left in the rows checked is the selection.
    box->caretVisible = false;
    drawn = DrawnBitmap(*box, 124, 26);
    const int a = box->textLeft + box->Measure("mm"), b = box->textLeft + box->Measure("mmm");
    // The topmost row of the rectangle lies above the letters, so it shows the selection's
    // background alone.
    const std::vector<int> blue = InkColumns(drawn, 0, 124, box->textTop, box->textTop + 1, wxColour(255, 255, 255));
    ASSERT_FALSE(blue.empty());
    EXPECT_EQ(blue.front(), a);
    // The background covers the columns from a up to but not including b.
    EXPECT_EQ(blue.back(), b - 1);
    EXPECT_EQ(PixelAt(drawn, (a + b) / 2, box->textTop), wxColour(0, 0, 255));
}

TEST_F(VaskEditTest, RightAlignmentAndAsterisks)
{
    Box *right = Make(VaskEdit::kText, nullptr, 120, "DejaVu Sans Mono", VaskEdit::kRightAlign, false);
    right->SetText("12.5", false);
    const wxBitmap drawn = DrawnBitmap(*right, 124, 26);
    const int end = right->textLeft + right->textWidth;
    const std::vector<int> ink =
        InkColumns(drawn, 0, 124, right->textTop, right->textTop + 20, wxColour(255, 255, 255));
    ASSERT_FALSE(ink.empty());
    // All the ink lies within the text's measured width, counted back from the right edge, and the
    // last ink falls within the final "5". Left-aligned text would fail this.
    EXPECT_GE(ink.front(), end - right->Measure("12.5"));
    EXPECT_LT(ink.back(), end);
    EXPECT_GT(ink.back(), end - right->Measure("5"));

    // A masked box draws what a plain one draws for as many asterisks.
    Box *masked = Make(VaskEdit::kMasked);
    Box *plain = Make(VaskEdit::kText);
    // Three characters in four bytes: the box must draw one asterisk for each character, not for
    // each byte.
    masked->SetText("a\xC3\xA9z", false);
    plain->SetText("***", false);
    const wxImage m = DrawnBitmap(*masked, 130, 26).ConvertToImage();
    const wxImage p = DrawnBitmap(*plain, 130, 26).ConvertToImage();
    // Compares every pixel, at three bytes each.
    EXPECT_TRUE(std::equal(m.GetData(), m.GetData() + 130 * 26 * 3, p.GetData()));
    // Two empty drawings would be equal as well, so this makes sure that there was something to
    // compare.
    EXPECT_FALSE(InkColumns(DrawnBitmap(*plain, 124, 26), 0, 124, 3, 23, wxColour(255, 255, 255)).empty());
}

TEST_F(VaskEditTest, AHiddenParentDrawsNothing)
{
    Box *box = Make();
    box->SetText("x", false);
    frame->Hide();
    // Starts from a colour that the box does not use, so anything it drew would stand out.
    const wxBitmap drawn = DrawnBitmap(*box, 130, 26, wxColour(9, 9, 9));
    EXPECT_TRUE(InkColumns(drawn, 0, 124, 0, 26, wxColour(9, 9, 9)).empty());
    frame->Show();
}

} // namespace
