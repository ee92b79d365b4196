// A single-line text box that keeps its text in bytes, with caret and selection as byte offsets
// and the scroll position in pixels, and paints through an off-screen bitmap. Key handlers edit a
// copy of the text and hand it to Store, which scrolls to the caret, keeps the copy and repaints.
// Return, loss of focus and CommitTyping bring the text into the form of its style and send it to
// the group through Report. SetText is ignored while the box has the focus, so ReplaceText and
// Commit lower that flag for a moment.
#define VASK_SOURCE "src/VaskEdit"
#include "VaskEdit.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

#include "VaskControlGroup.h"
#include "VaskControlHint.h"
#include "VaskEditing.h"
#include "VaskNumbers.h"
#include "VaskOhNo.h"
#include "VaskText.h"

wxBEGIN_EVENT_TABLE(VaskEdit, VaskControl) EVT_CHAR(VaskEdit::LocalChar) EVT_KEY_DOWN(VaskEdit::OnVaskKeyDown)
    EVT_KEY_UP(VaskEdit::OnVaskKeyUp) EVT_SET_FOCUS(VaskEdit::LocalSetFocus) EVT_KILL_FOCUS(VaskEdit::LocalKillFocus)
        EVT_TIMER(101, VaskEdit::LocalTimer) EVT_TIMER(102, VaskEdit::ShooftyTimer)
            EVT_LEFT_DOWN(VaskEdit::LocalLeftDown) EVT_LEFT_UP(VaskEdit::LocalLeftUp)
                EVT_LEFT_DCLICK(VaskEdit::LocalLeftDClick) EVT_MOTION(VaskEdit::LocalMotion)
                    EVT_ENTER_WINDOW(VaskEdit::LocalEnterWindow) EVT_LEAVE_WINDOW(VaskEdit::LocalLeaveWindow)
                        EVT_SIZE(VaskEdit::LocalOnSize) wxEND_EVENT_TABLE()

                            namespace
{

    // The bounds hold the start of each character and, last, the end of the text, so k must be
    // less than their count minus one.
    bool IsCSpace(const std::string &value, const std::vector<int> &bounds, int k)
    {
        // A character of several bytes is never white space.
        if (bounds[k + 1] - bounds[k] != 1)
            return false;
        return IsWhiteSpaceByte(value[bounds[k]]);
    }

    // A real number as the box keeps it: single precision, saturated at its
    // largest values (a double beyond them has no float), NaN as 0.
    float ToSingle(double value)
    {
        // Comes first, because NaN compares false with both limits and would fall through to the
        // cast. A value of 1e39 ends as FLT_MAX.
        if (std::isnan(value))
            return 0.0f;
        if (value > FLT_MAX)
            return FLT_MAX;
        if (value < -FLT_MAX)
            return -FLT_MAX;
        return static_cast<float>(value);
    }

} // namespace

VaskEdit::VaskEdit() = default;

VaskEdit::VaskEdit(const wxBitmap *skinBitmap, VaskEditInfo &info, int x, int y, wxWindow *parent, int id,
                   bool isEditable, int editStyle, VaskControlGroup *group, long windowStyle)
{
    Create(skinBitmap, info, x, y, parent, id, isEditable, editStyle, group, windowStyle);
}

VaskEdit::VaskEdit(int x, int y, int w, int h, wxWindow *parent, const wxColour &text, const wxColour &back, int id,
                   VaskControlGroup *group, long windowStyle)
{
    Create(x, y, w, h, parent, text, back, id, group, windowStyle);
}

VaskEdit::~VaskEdit()
{
    // Both timers have this window as their owner, so they are stopped before it goes.
    caretTimer.Stop();
    dragTimer.Stop();
}

bool VaskEdit::Create(const wxBitmap *skinBitmap, VaskEditInfo &info, int x, int y, wxWindow *parent, int id,
                      bool isEditable, int editStyle, VaskControlGroup *group, long windowStyle)
{
    callBack = nullptr;
    // A skin without an image (a skin script without "assign image") is no skin.
    if (skinBitmap != nullptr && !skinBitmap->IsOk())
        skinBitmap = nullptr;
    // Without a skin the window reaches from 0 to the far edge of the text area: a left of 4 and a
    // width of 100 make it 104 wide.
    const int w = skinBitmap ? skinBitmap->GetWidth() : info.left + info.width;
    const int h = skinBitmap ? skinBitmap->GetHeight() : info.top + info.height;
    // The caller's window style is not passed on to wx; just its kRightAlign bit is read further
    // down. wxWANTS_CHARS brings Tab, Return and the arrow keys here instead of leaving them to
    // dialog navigation.
    if (!VaskControl::Create(x, y, w, h, parent, id, group, wxWANTS_CHARS))
        return false;
    // Only the pointer is kept, so the bitmap must outlive the box.
    skin = skinBitmap;
    // Creating the window may already have sent a size event to LocalOnSize. The buffer and,
    // below, the text area are therefore set afterwards and have the last word.
    MakeBuffer(w, h);
    style = editStyle;
    editable = isEditable;
    caret = selStart = selEnd = scroll = 0;
    dragging = mouseInside = hasFocus = caretVisible = iBeamShown = false;
    textLeft = info.left;
    textWidth = info.width;
    textTop = info.top;
    textHeight = info.height;
    textColour = info.textColour;
    selectColour = info.selectColour;
    backColour = info.backColour;
    // The numbers must match the EVT_TIMER lines of the event table: 101 blinks the caret, 102
    // repeats a drag that scrolls.
    caretTimer.SetOwner(this, 101);
    dragTimer.SetOwner(this, 102);
    iBeam = wxCursor(wxCURSOR_IBEAM);
    rightAlign = (windowStyle & kRightAlign) != 0;
    modified = true;
    callBack = nullptr;
    if (info.font.IsOk())
        SetFont(info.font);
    return true;
}

// Makes a read-only box without a skin whose text area fills the whole window.
bool VaskEdit::Create(int x, int y, int w, int h, wxWindow *parent, const wxColour &text, const wxColour &back, int id,
                      VaskControlGroup *group, long windowStyle)
{
    VaskEditInfo info;
    info.left = info.top = 0;
    info.width = w;
    info.height = h;
    info.textColour = text;
    info.backColour = back;
    info.selectColour = wxColour(0, 0, 0);
    return Create(nullptr, info, x, y, parent, id, false, kText, group, windowStyle);
}

// While the box takes no input, its keys may go on to the parents.
bool VaskEdit::KeepsKeysFromParents() const
{
    return TakesInput();
}

// ---- Text ----

void VaskEdit::SetText(const std::string &value, bool notify)
{
    // Somebody is typing, and an update from outside must not wipe that out. The call is dropped,
    // not put off until the focus leaves.
    if (hasFocus)
        return;
    text = value;
    CheckFormating();
    modified = true;
    // Offsets into the old text could lie past the end of a shorter new one.
    caret = selStart = selEnd = 0;
    if (notify)
    {
        VaskControlGroup *group = GetGroup();
        if (auto *valueGroup = dynamic_cast<VaskControlGroupValue *>(group))
            valueGroup->ControlDrag(static_cast<unsigned int>(GetId()), this);
        if (group != nullptr)
        {
            StringValChanged hint(text);
            // Lets receivers tell this change from a typed one, for which Report does not set the
            // mark.
            hint.m_bProgrammatic = true;
            DoSendTranslation(hint.m_sValue);
            group->Update(0, this, &hint);
        }
    }
    // The repaint CheckFormating asked for, at once. A client DC would draw a
    // box whose window is not mapped yet (its frame not realised, or a child
    // wx maps at the next idle) onto the screen's root window; such a box
    // draws at its first paint.
    if (IsShownOnScreen())
        Update();
}

// Does from code what Return does from the keyboard, but only if something was changed since the
// last commit.
void VaskEdit::CommitTyping()
{
    if (!hasFocus || !modified || !TakesInput())
        return;
    std::string value = text;
    Commit(value);
    Store(value);
}

// Lowers the focus flag during SetText, which would drop the text otherwise; the real keyboard
// focus does not move. If the box had the focus, the caret then goes to the end of the text.
void VaskEdit::ReplaceText(const std::string &value, bool notify)
{
    const bool focus = hasFocus;
    hasFocus = false;
    SetText(value, notify);
    hasFocus = focus;
    if (!focus)
        return;
    // Nothing typed into the new text yet.
    modified = false;
    // Uses text rather than value, because formatting or a receiver may have changed it: 7 in a
    // kTwoDecimals box has become 7.00, and the caret goes to 4.
    caret = selStart = selEnd = static_cast<int>(text.size());
    scroll = 0;
    Store(text);
}

void VaskEdit::GetText(std::string &out)
{
    out = text;
}

// The cursor and the flag are reset together, so that TrackIBeam starts from the cursor actually
// shown.
void VaskEdit::SetEditable(bool isEditable)
{
    editable = isEditable;
    SetCursor(wxNullCursor);
    iBeamShown = false;
}

// A derived box can change the outgoing value here; by default it goes out as it is.
void VaskEdit::DoSendTranslation(std::string &) {}

void VaskEdit::SetBackgroundCol(const wxColour &colour)
{
    backColour = colour;
    Repaint();
}

// Rewrites the text of the number styles from the value read out of it; other styles keep theirs.
// The variables start at zero, which stands if the reader stores nothing.
void VaskEdit::CheckFormating()
{
    switch (style)
    {
    case kInteger:
    {
        long value = 0;
        CReadLong(text.c_str(), value, 10);
        // A long may be wider than an int: 3000000000 is held at 2147483647 instead of being
        // changed by the cast.
        value = std::min<long>(std::max<long>(value, INT_MIN), INT_MAX);
        text = CFormat("%d", static_cast<int>(value));
        break;
    }
    case kReal:
    case kTwoDecimals:
    {
        double value = 0.0;
        CReadDouble(text.c_str(), value);
        // 3.14159 turns into 3.141590 as kReal and into 3.14 as kTwoDecimals.
        text = CFormat(style == kReal ? "%f" : "%.2f", static_cast<double>(ToSingle(value)));
        break;
    }
    default:
        break;
    }
    Repaint();
}

wxString VaskEdit::Shown(const std::string &value) const
{
    // One asterisk per character, not per byte. The bounds have one entry more than there are
    // characters, hence the minus one.
    if (style == kMasked)
        return wxString('*', CharBounds(value).size() - 1);
    return ToWx(value);
}

int VaskEdit::Width(const wxString &s) const
{
    if (s.empty())
        return 0;
    int w = 0, h = 0;
    GetTextExtent(s, &w, &h);
    return w;
}

// Finds the first bound at or after the byte. With bounds 0, 1, 3, 4 byte 3 is character 2, and
// byte 2, inside that two-byte character, gives 2 as well. A byte past the end gives an index past
// the last bound, so callers keep their offsets within the text.
int VaskEdit::CharIndex(const std::vector<int> &bounds, int byteIndex)
{
    const auto it = std::lower_bound(bounds.begin(), bounds.end(), byteIndex);
    return static_cast<int>(it - bounds.begin());
}

// Widths of the shown text, so that the caret stays in view in a masked box too.
void VaskEdit::ScrollToCaret(const std::string &value)
{
    const std::vector<int> bounds = CharBounds(value);
    const wxString shown = Shown(value);
    const int n = static_cast<int>(shown.length());
    const int c = CharIndex(bounds, caret);
    auto charWidth = [&](int k) { return k >= 0 && k < n ? Width(shown.Mid(k, 1)) : 0; };
    // The caret's place in pixels, counted from the left edge of the text area; a negative scroll
    // moves the text to the left.
    int x = scroll + Width(shown.Left(c));
    // Too far right: the text moves left by whole characters, counted back from the caret, until
    // the caret fits. If it stands 10 pixels outside and characters are 7 wide, scroll drops by
    // 14. At the end of the text the first k has no character and adds 0.
    for (int k = c; x > textWidth && k >= 0; --k)
    {
        const int w = charWidth(k);
        x -= w;
        scroll -= w;
    }
    // Too far left: the text moves right, starting with the width of the character before the
    // caret.
    for (int k = c - 1; x < 0 && k >= 0 && k < n; ++k)
    {
        const int w = charWidth(k);
        x += w;
        scroll += w;
    }
    // A caret at the start shows the text from its first character, whatever the steps above left
    // over.
    if (caret == 0)
        scroll = 0;
}

void VaskEdit::RemoveSelection(std::string &value)
{
    // Shift with the arrow keys can carry selEnd to the left of selStart, so the ends are sorted
    // first.
    const int a = std::min(selStart, selEnd), b = std::max(selStart, selEnd);
    value.erase(a, b - a);
    // Text after the selection moves up. In abcdef with 2 to 5 selected and the caret at 5, abf
    // remains and the caret goes to 2; a caret already at 2 stays.
    if (caret == b || caret > a)
        caret = a;
    Collapse();
}

// The caret must already fit the new value, since it is measured against it.
void VaskEdit::Store(const std::string &value)
{
    ScrollToCaret(value);
    text = value;
    Repaint();
}

// ---- Keys ----

void VaskEdit::OnVaskKeyDown(wxKeyEvent &event)
{
    if (!TakesInput())
    {
        event.Skip();
        return;
    }
    const int code = event.GetKeyCode();
    if (code != WXK_LEFT && code != WXK_RIGHT && code != WXK_DELETE)
    {
        // wx makes the character only of a key-down nobody took; the base
        // window keeps it from the parents.
        event.Skip();
        return;
    }
    std::string value = text;
    const std::vector<int> bounds = CharBounds(value);
    const int length = static_cast<int>(value.size());
    const int c = CharIndex(bounds, caret);
    // The caret's neighbours on character bounds, so that a step never ends inside a character of
    // several bytes: with bounds 0, 1, 3 and the caret at 1, before is 0 and after is 3.
    const int before = c > 0 ? bounds[c - 1] : 0;
    const int after = c + 1 < static_cast<int>(bounds.size()) ? bounds[c + 1] : length;
    const bool shift = event.ShiftDown();
    const bool selection = selStart != selEnd;
    if (code == WXK_LEFT && !shift)
    {
        if (caret > 0)
            caret = before;
        Collapse();
    }
    else if (code == WXK_LEFT)
    {
        if (caret > 0)
        {
            // Shift moves the end of the selection on which the caret stands, and the other end
            // stays. From a caret at 3 in single-byte text, two steps left select 2 to 3 and then
            // 1 to 3.
            if (!selection)
            {
                caret = before;
                selStart = caret;
            }
            else if (caret != selStart)
            {
                caret = before;
                selEnd = caret;
            }
            else
            {
                caret = before;
                selStart = caret;
            }
        }
    }
    else if (code == WXK_RIGHT && !shift)
    {
        if (caret < length)
            caret = after;
        Collapse();
    }
    else if (code == WXK_RIGHT)
    {
        if (caret < length)
        {
            // The mirror of the left step. With 1 to 3 selected and the caret at 1, a step right
            // shrinks the selection to 2 to 3; with the caret at 3 it would grow.
            if (!selection || caret != selStart)
            {
                caret = after;
                selEnd = caret;
            }
            else
            {
                caret = after;
                selStart = caret;
            }
        }
    }
    else // Delete
    {
        if (!selection)
        {
            if (caret < length)
                value.erase(caret, after - caret);
            Collapse();
        }
        else
            RemoveSelection(value);
        modified = true;
    }
    // Plain caret moves come through here too, with unchanged text, so that the caret is scrolled
    // into view.
    Store(value);
}

void VaskEdit::OnVaskKeyUp(wxKeyEvent &event)
{
    if (!TakesInput())
    {
        event.Skip();
        return;
    }
    // Create sets callBack to null, so it has to be assigned after the box is created.
    if (event.GetKeyCode() == WXK_TAB && callBack != nullptr)
        callBack->TabKeyPressed(this);
}

void VaskEdit::LocalChar(wxKeyEvent &event)
{
    if (!TakesInput())
        return;
    int code = event.GetKeyCode();
    const bool ctrl = event.ControlDown();
    std::string value = text;
    if (code == WXK_BACK)
    {
        if (selStart != selEnd)
            RemoveSelection(value);
        else
        {
            if (caret > 0)
            {
                const std::vector<int> bounds = CharBounds(value);
                // The caret is past 0, so its index is at least 1 and the bound before it exists.
                // With bounds 0, 1, 3 and the caret at 3, both bytes of the last character go.
                const int start = bounds[CharIndex(bounds, caret) - 1];
                value.erase(start, caret - start);
                caret = start;
            }
            Collapse();
        }
        modified = true;
    }
    else if (code == WXK_RETURN)
        Commit(value);
    else
    {
        // GTK delivers Ctrl with a letter as the codes 1 to 26.
        if (ctrl && code >= 1 && code <= 26)
            code = 'a' + code - 1;
        // Typing inserts just printable ASCII; other characters can enter through Paste or
        // SetText.
        if (code >= 32 && code <= 126 && !ctrl)
        {
            if (selStart != selEnd)
                RemoveSelection(value);
            // A typed character is one byte, so one step puts the caret behind it.
            value.insert(value.begin() + caret, static_cast<char>(code));
            ++caret;
            Collapse();
            modified = true;
        }
        else if (code >= 32 && code <= 126)
        {
            switch (code)
            {
            case 'A':
            case 'a':
                selStart = 0;
                // The caret goes to the end, so that a following Shift and Left shrinks the
                // selection from the right.
                selEnd = caret = static_cast<int>(value.size());
                break;
            case 'C':
            case 'c':
                Copy(value);
                break;
            case 'X':
            case 'x':
                Cut(value);
                break;
            case 'V':
            case 'v':
                Paste(value);
                break;
            default:
                break;
            }
        }
    }
    // After Return, value already holds the text as Commit left it, so storing it does not bring
    // back the unformatted one.
    Store(value);
}

// Needs a group; the callers test for it. The hint is made after ControlSelected, so it carries a
// text that a receiver set during that call.
void VaskEdit::Report()
{
    VaskControlGroup *group = GetGroup();
    group->ControlSelected(static_cast<unsigned int>(GetId()), this);
    StringValChanged hint(text);
    DoSendTranslation(hint.m_sValue);
    group->Update(0, this, &hint);
}

// Formats the text, reports it and gives the result back through value, since the caller stores
// value next. Reading text again after Report picks up what a receiver has set.
void VaskEdit::Commit(std::string &value)
{
    CheckFormating();
    value = text;
    if (GetGroup() != nullptr)
    {
        // A receiver's SetText during the calls takes effect.
        const bool focus = hasFocus;
        hasFocus = false;
        Report();
        value = text;
        hasFocus = focus;
    }
    // Cleared after Report, because a SetText during the report sets it again.
    modified = false;
    // The caret may stand past a shorter text a receiver set.
    caret = std::min(caret, static_cast<int>(value.size()));
    selStart = std::min(selStart, static_cast<int>(value.size()));
    selEnd = std::min(selEnd, static_cast<int>(value.size()));
}

// ---- Clipboard ----

void VaskEdit::Copy(const std::string &value)
{
    // A masked box would otherwise hand out the text it hides.
    if (style == kMasked || selStart == selEnd)
        return;
    const int a = std::min(selStart, selEnd), b = std::max(selStart, selEnd);
    PutClipboardText(value.substr(a, b - a));
}

void VaskEdit::Cut(std::string &value)
{
    if (style == kMasked || selStart == selEnd)
        return;
    const int a = std::min(selStart, selEnd), b = std::max(selStart, selEnd);
    // The selection goes only once the clipboard has taken it, so a failed cut loses no text.
    if (PutClipboardText(value.substr(a, b - a)))
        RemoveSelection(value);
    modified = true;
}

void VaskEdit::Paste(std::string &value)
{
    std::string pasted;
    // Read before the selection is removed, so an unreadable clipboard leaves everything as it
    // was.
    if (!GetClipboardText(pasted))
        return;
    if (selStart != selEnd)
        RemoveSelection(value);
    value.insert(caret, pasted);
    // Counted in bytes, like the text: pasting 5 bytes at offset 2 puts the caret at 7.
    caret += static_cast<int>(pasted.size());
    Collapse();
    modified = true;
}

// ---- Focus and caret ----

void VaskEdit::LocalSetFocus(wxFocusEvent &)
{
    if (!GetEnabled())
        return;
    hasFocus = true;
    caretTimer.Start(500);
    Repaint();
    // Starts counting afresh, so losing the focus without an edit reports nothing.
    modified = false;
}

void VaskEdit::LocalKillFocus(wxFocusEvent &)
{
    // A window being destroyed must not repaint or call its group any more.
    if (!GetEnabled() || IsBeingDeleted())
        return;
    // Lowered before Report, so that a text set by a receiver is accepted.
    hasFocus = false;
    caretTimer.Stop();
    ReleaseMouse();
    Repaint();
    if (modified)
        CheckFormating();
    if (GetGroup() != nullptr && modified)
    {
        modified = false;
        Report();
    }
    // Cleared again, because a SetText made by a receiver has set it.
    modified = false;
    // Formatting or a receiver may have left a text shorter than the caret's offset.
    caret = std::min(caret, static_cast<int>(text.size()));
    Collapse();
}

void VaskEdit::LocalTimer(wxTimerEvent &)
{
    caretVisible = !caretVisible;
    Repaint();
}

// ---- Drawing ----

void VaskEdit::OnDraw(wxDC *dc)
{
    wxWindow *parent = GetParent();
    if (parent != nullptr && !parent->IsShown())
        return;
    if (!backBuffer.IsOk())
        return;
    // The box is painted into the bitmap and copied to the screen in one go, so the blinking caret
    // does not make it flicker.
    wxMemoryDC mdc(backBuffer);
    mdc.SetFont(GetFont());
    if (skin == nullptr)
    {
        mdc.SetBackground(wxBrush(backColour, wxBRUSHSTYLE_SOLID));
        mdc.Clear();
    }
    else
    {
        wxMemoryDC skinDc;
        skinDc.SelectObjectAsSource(*skin);
        mdc.Blit(0, 0, skin->GetWidth(), skin->GetHeight(), &skinDc, 0, 0, wxCOPY, false);
    }
    mdc.SetTextForeground(textColour);
    mdc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Keeps scrolled text off the skin's border; a negative size counts as empty.
    mdc.SetClippingRegion(textLeft, textTop, std::max(textWidth, 0), std::max(textHeight, 0));

    const wxString shown = Shown(text);
    const std::vector<int> bounds = CharBounds(text);
    // Right alignment is for read-only boxes. An editable one is drawn from scroll, which is also
    // what MapPoint assumes when it places a click.
    if (!editable && rightAlign)
        mdc.DrawText(shown, textLeft + textWidth - Width(shown), textTop);
    else if (selStart == selEnd)
        mdc.DrawText(shown, textLeft + scroll, textTop);
    else
    {
        // The offsets count bytes, the shown string counts characters or asterisks, so they are
        // converted before it is cut.
        const int a = CharIndex(bounds, std::min(selStart, selEnd));
        const int b = CharIndex(bounds, std::max(selStart, selEnd));
        const wxString head = shown.Left(a), piece = shown.Mid(a, b - a), tail = shown.Mid(b);
        const int headWidth = Width(head), pieceWidth = Width(piece);
        if (a != 0)
            mdc.DrawText(head, textLeft + scroll, textTop);
        // The solid mode fills the background of the selected piece with selectColour. The three
        // pieces are placed by their widths: with a head of 20 pixels and a piece of 15, the tail
        // starts at 35.
        mdc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        mdc.SetTextBackground(selectColour);
        mdc.DrawText(piece, textLeft + scroll + headWidth, textTop);
        mdc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        mdc.DrawText(tail, textLeft + scroll + headWidth + pieceWidth, textTop);
    }
    if (editable && hasFocus && caretVisible)
    {
        const int x = textLeft + scroll + Width(shown.Left(CharIndex(bounds, caret)));
        mdc.SetPen(wxPen(*wxBLACK, 2, wxPENSTYLE_SOLID));
        mdc.DrawLine(x, textTop, x, textTop + textHeight);
    }
    mdc.DestroyClippingRegion();
    dc->Blit(0, 0, backBuffer.GetWidth(), backBuffer.GetHeight(), &mdc, 0, 0, wxCOPY, false);
}

// ---- Mouse ----

int VaskEdit::MapMouseToCharacter(wxString s, int x, wxDC &)
{
    const int n = static_cast<int>(s.length());
    const int full = Width(s);
    if (x >= full)
        return n;
    int prev = full, upper = full;
    for (int k = n - 1; k >= 0; --k)
    {
        // Goes from the end to the start and compares x with the middle of each character, so that
        // a click goes to the nearer gap. With three characters of 10 pixels the middles are 25,
        // 15 and 5: x = 16 gives 2, x = 14 gives 1, and x = 4 gives 0.
        const int wk = Width(s.Left(k));
        const int mid = static_cast<int>(std::floor((wk + prev) / 2.0));
        if (mid <= x && x <= upper)
            return k + 1;
        prev = wk;
        upper = mid;
    }
    return 0;
}

// Measured on the shown text, so that a masked box maps onto its asterisks.
int VaskEdit::MapPoint(int x)
{
    wxMemoryDC unused;
    const std::vector<int> bounds = CharBounds(text);
    const int k = MapMouseToCharacter(Shown(text), x - scroll - textLeft, unused);
    // The index is held within the bounds, in case the shown string counts more units than the
    // text has characters.
    return bounds[std::min<size_t>(k, bounds.size() - 1)];
}

void VaskEdit::LocalLeftDown(wxMouseEvent &event)
{
    if (!GetEnabled())
        return;
    if (editable)
    {
        // wx focuses a clicked window only when its press handler skips the
        // event. A read-only box never takes the keys: a box with the focus
        // drops the texts its owner sets.
        SetFocus();
        // A click on the border gives the focus but leaves caret and selection alone.
        if (!InTextRect(event.GetX(), event.GetY()))
            return;
        caret = selStart = selEnd = MapPoint(event.GetX());
        Repaint();
        dragging = true;
        // With the capture, moves and the release still arrive when the pointer leaves the box.
        CaptureMouse();
    }
    else if (GetGroup() != nullptr)
        GetGroup()->ControlSelected(static_cast<unsigned int>(GetId()), this);
}

void VaskEdit::LocalLeftUp(wxMouseEvent &)
{
    if (!TakesInput())
        return;
    dragging = false;
    ReleaseMouse();
}

// The mouse is already gone, so it is not released here. The drag ends and a scroll step still
// waiting is called off.
void VaskEdit::OnMouseCaptureLost()
{
    dragging = false;
    dragTimer.Stop();
}

void VaskEdit::LocalLeftDClick(wxMouseEvent &event)
{
    if (!TakesInput())
    {
        if (GetGroup() != nullptr)
            GetGroup()->ControlDoubleClick(static_cast<unsigned int>(GetId()), this);
        return;
    }
    if (!InTextRect(event.GetX(), event.GetY()))
        return;
    const std::vector<int> bounds = CharBounds(text);
    const int n = static_cast<int>(bounds.size()) - 1;
    int i = CharIndex(bounds, MapPoint(event.GetX()));
    // Checks k against n first, because IsCSpace also reads the bound after k.
    auto space = [&](int k) { return k < n && IsCSpace(text, bounds, k); };
    // A double click on the blanks behind a word goes back to that word.
    while (i >= 0 && space(i))
        --i;
    int start = 0, end = 0;
    if (i < 0)
    {
        // White space at the very start: select it, the caret at its end.
        while (end < n && space(end))
            ++end;
    }
    else
    {
        // Selects the whole word together with the blanks after it. In "foo bar  baz" a double
        // click on bar gives start 4 and end 9, where baz begins.
        start = i;
        while (start > 0 && !space(start - 1))
            --start;
        end = i;
        while (end < n && !space(end))
            ++end;
        while (end < n && space(end))
            ++end;
    }
    selStart = bounds[start];
    selEnd = caret = bounds[end];
    Repaint();
}

void VaskEdit::LocalMotion(wxMouseEvent &event)
{
    if (!TakesInput())
        return;
    const int x = event.GetX(), y = event.GetY();
    if (mouseInside && !dragging)
        TrackIBeam(*this, iBeam, InTextRect(x, y), iBeamShown);
    if (!dragging)
        return;
    // Holds the pointer within the text area, so that one outside picks the character at the edge;
    // the scrolling below then brings further ones in.
    const int r = std::min(std::max(x - scroll - textLeft, -scroll), textWidth - scroll);
    const int i = MapPoint(r + scroll + textLeft);
    dprintf("mouse mapped to character %d\n", i);
    // The caret stays where the button went down and serves as the anchor: from 5, a drag to 2
    // selects 2 to 5, one to 8 selects 5 to 8.
    if (i < caret)
        selStart = i;
    else
        selEnd = i;
    Repaint();
    bool scrolled = false;
    // Within 7 pixels of the left edge, or left of it, hidden text comes in by 8 pixels per step.
    // The limit of 0 keeps the first character from leaving the edge: from -5, scroll goes to 0
    // and not to 3.
    if (x - textLeft <= 7 && selStart > 0 && scroll < 0)
    {
        scroll = std::min(scroll + 8, 0);
        scrolled = true;
    }
    else if (x > textLeft + textWidth && selEnd < static_cast<int>(text.size()))
    {
        scroll -= 8;
        scrolled = true;
    }
    if (scrolled)
    {
        // A pointer at rest sends no further motion, so this event is kept and played again after
        // 50 milliseconds; scrolling goes on while the button is held.
        lastDragEvent = event;
        dragTimer.StartOnce(50);
    }
}

// Queues a copy of the last motion, which then runs through LocalMotion like a real one. If the
// drag has ended meanwhile, LocalMotion returns before it selects or scrolls.
void VaskEdit::ShooftyTimer(wxTimerEvent &)
{
    wxMouseEvent again(lastDragEvent);
    again.SetEventObject(this);
    AddPendingEvent(again);
}

void VaskEdit::LocalEnterWindow(wxMouseEvent &)
{
    if (GetEnabled())
        mouseInside = true;
}

void VaskEdit::LocalLeaveWindow(wxMouseEvent &)
{
    if (GetEnabled())
        mouseInside = false;
}

void VaskEdit::LocalOnSize(wxSizeEvent &event)
{
    // A skinned box takes its size from the image, so its buffer and text area stay as Create set
    // them.
    if (skin != nullptr)
        return;
    const wxSize size = event.GetSize();
    MakeBuffer(size.GetWidth(), size.GetHeight());
    // The text area keeps its left and top and reaches to the new edges: a width of 200 with a
    // left of 4 leaves 196.
    textWidth = size.GetWidth() - textLeft;
    textHeight = size.GetHeight() - textTop;
}
