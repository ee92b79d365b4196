// A multi-line text box that does its own wrapping, selection, caret and painting. Positions are
// byte offsets into text, bounds_ holds the character boundaries, and lineBreaks and lineCount
// hold the layout made from them. After a change of text, font or width, UpdateLineBreaks has to
// run before positions are mapped to the screen or back. Mouse and key handlers move the caret and
// selection, adjust the scroll bar and request a repaint, which OnDraw composes in a back buffer.
// Edits set changed, and losing the focus then reports the text to the group.
#define VASK_SOURCE "src/VaskMultiEdit"
#include "VaskMultiEdit.h"

#include <algorithm>
#include <cmath>

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

#include "VaskControlGroup.h"
#include "VaskControlHint.h"
#include "VaskEditing.h"
#include "VaskText.h"

// The timer id 101 has to match the one given to caretTimer.SetOwner in Create, or the caret stops
// blinking.
wxBEGIN_EVENT_TABLE(VaskMultiEdit, VaskControl) EVT_CHAR(VaskMultiEdit::LocalChar)
    EVT_LEFT_DOWN(VaskMultiEdit::LocalLeftDown) EVT_LEFT_UP(VaskMultiEdit::LocalLeftUp)
        EVT_LEFT_DCLICK(VaskMultiEdit::LocalLeftDClick) EVT_MOTION(VaskMultiEdit::LocalMotion)
            EVT_ENTER_WINDOW(VaskMultiEdit::LocalEnterWindow) EVT_LEAVE_WINDOW(VaskMultiEdit::LocalLeaveWindow)
                EVT_TIMER(101, VaskMultiEdit::LocalTimer) EVT_SET_FOCUS(VaskMultiEdit::LocalSetFocus)
                    EVT_KILL_FOCUS(VaskMultiEdit::LocalKillFocus) EVT_KEY_UP(VaskMultiEdit::OnVaskKeyUp)
                        EVT_KEY_DOWN(VaskMultiEdit::OnVaskKeyDown) EVT_SIZE(VaskMultiEdit::LocalOnSize)
                            wxEND_EVENT_TABLE()

                                VaskMultiEdit::VaskMultiEdit() = default;

VaskMultiEdit::VaskMultiEdit(const wxBitmap *skinBitmap, VaskEditInfo &info, int x, int y, wxWindow *parent, int id,
                             bool isEditable, VaskControlGroup *group, long style)
{
    Create(skinBitmap, info, x, y, parent, id, isEditable, group, style);
}

VaskMultiEdit::~VaskMultiEdit()
{
    // The timer's owner is this window, so it must not fire once the window is gone.
    caretTimer.Stop();
}

bool VaskMultiEdit::Create(const wxBitmap *skinBitmap, VaskEditInfo &info, int x, int y, wxWindow *parent, int id,
                           bool isEditable, VaskControlGroup *group, long style)
{
    scrollColours[0] = info.textColour;
    scrollColours[1] = info.backColour;
    scrollColours[2] = wxColour(255, 255, 255);
    // An unusable bitmap counts as no skin, and the size then comes from info.
    if (skinBitmap != nullptr && !skinBitmap->IsOk())
        skinBitmap = nullptr;
    const int w = skinBitmap ? skinBitmap->GetWidth() : info.left + info.width;
    const int h = skinBitmap ? skinBitmap->GetHeight() : info.top + info.height;
    scrollAllowed = (style & kNoScrollBar) == 0;
    // The box's own bit is wxVSCROLL to wx, which would add a native bar.
    if (!VaskControl::Create(x, y, w, h, parent, id, group, (style & ~kNoScrollBar) | wxWANTS_CHARS))
        return false;
    SetForegroundColour(info.textColour);
    SetBackgroundColour(info.backColour);
    // The skin is borrowed, not copied, and has to outlive the box.
    skin = skinBitmap;
    MakeBuffer(w, h);
    textLeft = info.left;
    textTop = info.top;
    // The strip for the scroll bar is taken off the text width from the start, so the wrapping
    // doesn't change when the bar appears.
    textWidth = info.width - (scrollAllowed ? kStrip : 0);
    textHeight = info.height;
    caret = selStart = selEnd = 0;
    topLine = 0.0f;
    if (info.font.IsOk())
        SetFont(info.font);
    // This needs the window to exist, and has to precede the division by lineHeight below. It also
    // covers the case where info brings no usable font.
    MeasureLineHeight();
    visibleLines = textHeight / lineHeight;
    lineBreaks.clear();
    lineBreaks.reserve(128);
    // An empty text still has one line, so lineCount is one more than the number of breaks.
    lineCount = 1;
    dragging = mouseInside = hasFocus = caretVisible = iBeamShown = false;
    changed = true;
    editable = isEditable;
    textColour = info.textColour;
    selectColour = info.selectColour;
    caretTimer.SetOwner(this, 101);
    iBeam = wxCursor(wxCURSOR_IBEAM);
    text.clear();
    bounds_ = CharBounds(text);
    // Set last, because LocalOnSize ignores size events until the layout values are ready.
    created = true;
    return true;
}

// At least 1: visibleLines divides by it.
void VaskMultiEdit::MeasureLineHeight()
{
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    lineHeight = std::max(1, static_cast<int>(dc.GetCharHeight()));
}

// ---- Text and settings ----

void VaskMultiEdit::SetText(const std::string &value, bool notify)
{
    text = value;
    // FloorChar searches these bounds, so they must belong to the new text before the positions
    // are adjusted.
    bounds_ = CharBounds(text);
    // Positions past the end of a shorter text would edit what is not there.
    caret = FloorChar(std::min(caret, Length()));
    selStart = FloorChar(std::min(selStart, Length()));
    selEnd = FloorChar(std::min(selEnd, Length()));
    if (notify)
    {
        VaskControlGroup *group = GetGroup();
        if (group != nullptr)
            group->ControlSelected(static_cast<unsigned int>(GetId()), this);
        changed = false;
        if (group != nullptr)
        {
            // The hint lives on the stack, so it is valid only during the Update call.
            StringValChanged hint(text);
            hint.m_bProgrammatic = true;
            group->Update(0, this, &hint);
        }
    }
    else
        changed = true;
    UpdateLineBreaks();
    Refresh(false);
}

void VaskMultiEdit::GetText(std::string &out)
{
    out = text;
}

void VaskMultiEdit::SetEditable(bool isEditable)
{
    editable = isEditable;
    SetCursor(wxNullCursor);
    iBeamShown = false;
}

bool VaskMultiEdit::SetFont(const wxFont &font)
{
    const bool set = VaskControl::SetFont(font);
    // A new font changes both the row height and the widths, so the wrapping is redone.
    MeasureLineHeight();
    UpdateLineBreaks();
    return set;
}

void VaskMultiEdit::SetScrollColours(const wxColour &first, const wxColour &second, const wxColour &third)
{
    scrollColours[0] = first;
    scrollColours[1] = second;
    scrollColours[2] = third;
}

int VaskMultiEdit::GetCurrentLineNo() const
{
    const int n = static_cast<int>(lineBreaks.size());
    for (int i = 1; i < n; ++i)
        if (lineBreaks[i] > caret)
            return i;
    return n;
}

// ---- Characters and widths ----

int VaskMultiEdit::NextChar(int index) const
{
    // The first boundary above index. With bounds 0, 1 and 3, both 1 and 2 lead to 3, so an offset
    // inside a character moves to the next one. The binary search needs bounds_ in ascending
    // order.
    const auto it = std::upper_bound(bounds_.begin(), bounds_.end(), index);
    return it == bounds_.end() ? Length() : *it;
}

int VaskMultiEdit::PrevChar(int index) const
{
    // The last boundary strictly below index: with bounds 0, 1 and 3, both 3 and 2 give 1. At the
    // start of the text it stays at 0.
    const auto it = std::lower_bound(bounds_.begin(), bounds_.end(), index);
    return it == bounds_.begin() ? 0 : *(it - 1);
}

int VaskMultiEdit::FloorChar(int index) const
{
    // The last boundary at or below index: 2 becomes 1 with bounds 0, 1 and 3, while 3 stays. It
    // keeps an offset from splitting a character.
    const auto it = std::upper_bound(bounds_.begin(), bounds_.end(), index);
    return it == bounds_.begin() ? 0 : *(it - 1);
}

// A character of several bytes is never blank; the end of the text is not blank.
bool VaskMultiEdit::IsBlank(int index) const
{
    return index >= 0 && index < Length() && IsWhiteSpaceByte(text[index]) && NextChar(index) == index + 1;
}

int VaskMultiEdit::Width(const std::string &s) const
{
    if (s.empty())
        return 0;
    int w = 0, h = 0;
    GetTextExtent(ToWx(s), &w, &h);
    return w;
}

int VaskMultiEdit::Width(int a, int b) const
{
    // Rounding b down keeps half a character out of the conversion to wx; a is expected to be a
    // boundary already.
    b = FloorChar(std::min(b, Length()));
    return b > a ? Width(text.substr(a, b - a)) : 0;
}

// ---- Layout ----

bool VaskMultiEdit::FindToken(const std::string &value, std::string &token, int &pos)
{
    // Cuts the next token from value and advances pos past it. A token is a single blank, a word
    // with the blank that follows it, or as much of a long word as fits the width.
    const int length = static_cast<int>(value.size());
    if (pos >= length)
        return false;
    // Character steps of another text than the box's own.
    const std::vector<int> own = &value == &text ? std::vector<int>() : CharBounds(value);
    const std::vector<int> &bounds = &value == &text ? bounds_ : own;
    // These steps repeat NextChar and PrevChar for whichever bounds apply, since the members work
    // on the box's own text.
    auto next = [&](int i) {
        const auto it = std::upper_bound(bounds.begin(), bounds.end(), i);
        return it == bounds.end() ? length : *it;
    };
    auto prev = [&](int i) {
        const auto it = std::lower_bound(bounds.begin(), bounds.end(), i);
        return it == bounds.begin() ? 0 : *(it - 1);
    };
    auto blank = [&](int i) { return IsWhiteSpaceByte(value[i]) && next(i) == i + 1; };
    if (blank(pos))
    {
        token = value.substr(pos, 1);
        ++pos;
        return true;
    }
    const int start = pos;
    int w = 0;
    while (pos < length)
    {
        if (blank(pos) || w >= textWidth)
            break;
        const int after = next(pos);
        w += Width(value.substr(pos, after - pos));
        pos = after;
    }
    if (w < textWidth)
    {
        // The blank after a word joins its token: "ab cd" gives "ab " and then "cd". A newline
        // stays out, because UpdateLineBreaks has to see it as a token of its own.
        if (pos < length && value[pos] != '\n')
            pos = next(pos);
    }
    else
        pos = prev(pos);
    // A single character wider than the box, or a box of no width, still
    // gives a token of one character: the layout always advances.
    if (pos <= start)
        pos = next(start);
    token = value.substr(start, pos - start);
    return true;
}

void VaskMultiEdit::UpdateLineBreaks()
{
    // Refreshed first, since FindToken steps through the box's text with these bounds.
    bounds_ = CharBounds(text);
    lineBreaks.clear();
    lineCount = 1;
    // Each break is the offset of the last byte of its line, and the next line starts one after
    // it. With 10 pixels a character and a width of 60, "one two three" gets the breaks 3 and 7,
    // so its lines start at 0, 4 and 8. prev is where the current token began.
    int pos = 0, prev = 0, lineWidth = 0;
    bool lineEmpty = true;
    std::string token;
    while (FindToken(text, token, pos))
    {
        if (token == "\n")
        {
            // The newline itself is the break, so it belongs to the line it ends.
            lineBreaks.push_back(prev);
            lineWidth = 0;
            lineEmpty = true;
            ++lineCount;
        }
        else
        {
            lineWidth += Width(token);
            if (lineWidth > textWidth)
            {
                if (lineEmpty)
                {
                    // Too wide even alone: it keeps the line to itself, and
                    // the break comes after it (unless the text or the line
                    // ends there anyway).
                    if (pos < Length() && text[pos] != '\n')
                    {
                        lineBreaks.push_back(pos - 1);
                        ++lineCount;
                    }
                    lineWidth = 0;
                    lineEmpty = true;
                }
                else
                {
                    // The token doesn't fit behind the others: the line ends just before it, and
                    // pos goes back so that the token is read again for the new line. In the
                    // example, "two " at 4 would make 80 pixels, so 3 is stored and reading
                    // resumes at 4.
                    lineBreaks.push_back(prev - 1);
                    pos = prev;
                    lineWidth = 0;
                    lineEmpty = true;
                    ++lineCount;
                }
            }
            else
                lineEmpty = false;
        }
        prev = pos;
    }
}

int VaskMultiEdit::LineStart(int line) const
{
    // Valid for lines up to lineCount - 1, since line - 1 indexes lineBreaks.
    return line <= 0 ? 0 : lineBreaks[line - 1] + 1;
}

int VaskMultiEdit::LineEnd(int line) const
{
    // For a wrapped line this is the break itself, so its last byte lies outside the range from
    // LineStart to LineEnd. DrawSingleLine adds it back when it isn't blank.
    return line < lineCount - 1 ? lineBreaks[line] : Length();
}

// ---- Mapping ----

void VaskMultiEdit::IndexToScreen(int index, int &x, int &y)
{
    // An index equal to a break stays on the line which that break ends. The results are relative
    // to the text area, without textLeft and textTop, and y is negative for rows scrolled off the
    // top.
    int line = lineCount - 1;
    for (int k = 0; k <= lineCount - 2; ++k)
        if (lineBreaks[k] >= index)
        {
            line = k;
            break;
        }
    const int start = LineStart(line);
    x = index > start ? Width(start, index) : 0;
    y = static_cast<int>((line - topLine) * lineHeight);
}

void VaskMultiEdit::OldIndexToScreen(int index, int &x, int &y)
{
    int line = lineCount - 1;
    for (int k = 0; k <= lineCount - 2; ++k)
        if (lineBreaks[k] > index)
        {
            line = k;
            break;
        }
    const int start = LineStart(line);
    x = index > start ? Width(start, index) : 0;
    y = static_cast<int>((line - topLine) * lineHeight);
}

bool VaskMultiEdit::ScreenToIndex(int x, int y, int &index)
{
    // A point outside the text area is pulled to its edge first, so a drag beyond the box still
    // gives an index.
    x = std::min(std::max(x, 0), textWidth);
    y = std::min(std::max(y, 0), textHeight);
    // topLine can hold a fraction of a line, so it is added before the truncation.
    const int line = static_cast<int>(y / lineHeight + topLine);
    if (line >= lineCount)
    {
        index = Length();
        return true;
    }
    const int start = LineStart(line);
    int end = FloorChar(LineEnd(line));
    int removed = 0;
    bool anyRemoved = false;
    // Characters are dropped from the end of the line until the rest fits left of x. removed keeps
    // the width of the last one dropped, which is the character under the point.
    while (end > start && Width(start, end) > x)
    {
        const int before = PrevChar(end);
        removed = Width(text.substr(before, end - before));
        anyRemoved = true;
        end = before;
    }
    index = end;
    // Right of the whole line: the first character of the next line.
    if (!anyRemoved)
        index = LineEnd(line) + 1;
    else if (x - Width(start, end) >= 0.5 * removed)
        index = NextChar(end);
    index = std::min(index, Length());
    return true;
}

bool VaskMultiEdit::UpdateCaretPos(int index)
{
    // Moves the caret and scrolls by at most one line to follow it. The line breaks must already
    // match the text, because the row comes from IndexToScreen.
    caret = index;
    int x = 0, y = 0;
    IndexToScreen(caret, x, y);
    if (y > textHeight - lineHeight)
    {
        topLine += 1.0f;
        return true;
    }
    // A caret in the top visible row scrolls up as well, so the line above it comes into view.
    // With a line height of 16, y from 0 to 7 does this.
    if (topLine < 0.0f || y >= lineHeight / 2)
        return false;
    topLine -= 1.0f;
    if (topLine < 0.0f)
        topLine = 0.0f;
    return true;
}

// ---- Editing ----

void VaskMultiEdit::Selection(int &a, int &b) const
{
    // A drag or Shift can leave the two ends in either order, so they are sorted here, and clipped
    // to the text as well.
    a = std::min(std::min(selStart, selEnd), Length());
    b = std::min(std::max(selStart, selEnd), Length());
}

void VaskMultiEdit::Insert(char c)
{
    Insert(std::string(1, c));
}

void VaskMultiEdit::Insert(const std::string &s)
{
    const int at = std::min(caret, Length());
    // The selection isn't replaced here: callers that want that use RemoveSelection first. The new
    // breaks have to exist before the caret moves, since its row depends on them.
    text.insert(at, s);
    UpdateLineBreaks();
    UpdateCaretPos(at + static_cast<int>(s.size()));
    selStart = selEnd = caret;
    changed = true;
}

void VaskMultiEdit::Delete()
{
    int a = 0, b = 0;
    Selection(a, b);
    if (a == b)
    {
        const int at = std::min(caret, Length());
        if (at < Length())
        {
            // Without a selection the character right of the caret goes, with all its bytes, and
            // the caret stays. NextChar still works on the old bounds, which fit the text until
            // the erase.
            text.erase(at, NextChar(at) - at);
            UpdateLineBreaks();
            changed = true;
        }
        return;
    }
    text.erase(a, b - a);
    UpdateLineBreaks();
    UpdateCaretPos(a);
    changed = true;
    selStart = selEnd = caret;
}

void VaskMultiEdit::Backspace()
{
    int a = 0, b = 0;
    Selection(a, b);
    int position = 0;
    if (a == b)
    {
        const int at = std::min(caret, Length());
        if (at == 0)
            return;
        // The whole character before the caret is removed, even when it has several bytes.
        const int before = PrevChar(at);
        text.erase(before, at - before);
        UpdateLineBreaks();
        position = before;
    }
    else
    {
        text.erase(a, b - a);
        UpdateLineBreaks();
        position = a;
    }
    UpdateCaretPos(position);
    changed = true;
    selStart = selEnd = caret;
}

void VaskMultiEdit::RemoveSelection()
{
    // The test is needed because Delete without a selection would take the character after the
    // caret.
    if (selStart != selEnd)
        Delete();
}

// ---- Drawing ----

void VaskMultiEdit::OnDraw(wxDC *dc)
{
    if (!backBuffer.IsOk())
        return;
    wxMemoryDC mdc(backBuffer);
    mdc.SetBackground(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    mdc.SetFont(GetFont());
    if (skin != nullptr)
    {
        wxMemoryDC skinDc;
        skinDc.SelectObjectAsSource(*skin);
        mdc.Blit(0, 0, skin->GetWidth(), skin->GetHeight(), &skinDc, 0, 0, wxCOPY, false);
    }
    else
        mdc.Clear();
    // Set after the background is painted, so that skin or colour fills the whole buffer while
    // lines and caret stay inside the text area.
    mdc.SetClippingRegion(textLeft, textTop, std::max(textWidth, 0), std::max(textHeight, 0));
    for (int i = 0; i < lineCount; ++i)
    {
        const int y = static_cast<int>((i - topLine) * lineHeight);
        // Rows wholly above the text area are skipped, but one that is partly visible after a
        // fractional scroll is still drawn.
        if (y > -lineHeight)
            DrawSingleLine(mdc, i, y);
    }
    int x = 0, y = 0;
    IndexToScreen(caret, x, y);
    DrawBlinkingCaret(mdc, x, y);
    mdc.DestroyClippingRegion();
    dc->Blit(0, 0, backBuffer.GetWidth(), backBuffer.GetHeight(), &mdc, 0, 0, wxCOPY, false);
}

void VaskMultiEdit::DrawSingleLine(wxDC &dc, int line, int y)
{
    const int start = LineStart(line);
    int end = LineEnd(line);
    // The last character of a word cut at the width is drawn; a blank or a
    // newline at a break is not.
    if (line < lineCount - 1 && end < Length() && !IsWhiteSpaceByte(text[end]))
        end = NextChar(end);
    end = FloorChar(end);
    int a = 0, b = 0;
    Selection(a, b);
    // The line is split into text before, inside and after the selection; these defaults put
    // everything in the first part. For a line from 4 to 7 and a selection from 2 to 5, the
    // selected part is 4 to 5 and the rest follows it.
    int beforeEnd = end, selectedEnd = end;
    if (editable && a != b)
    {
        const bool startInside = a >= start && a < end;
        const bool endInside = b >= start && b < end;
        if (startInside && endInside)
        {
            beforeEnd = a;
            selectedEnd = b;
        }
        else if (startInside)
            beforeEnd = a;
        else if (endInside)
        {
            beforeEnd = start;
            selectedEnd = b;
        }
        else if (a < start && b >= end)
            beforeEnd = start;
    }
    const std::string before = text.substr(start, beforeEnd - start);
    const std::string selected = text.substr(beforeEnd, selectedEnd - beforeEnd);
    const std::string after = text.substr(selectedEnd, end - selectedEnd);
    const int wBefore = Width(before), wSelected = Width(selected), wAfter = Width(after);
    const int drawY = textTop + y;
    dc.SetTextForeground(textColour);
    if (wBefore > 0)
    {
        // Transparent text lets the skin or background show through; the selected part is drawn
        // solid to get its colour.
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(ToWx(before), textLeft, drawY);
    }
    if (wSelected > 0)
    {
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        dc.SetTextBackground(selectColour);
        dc.DrawText(ToWx(selected), textLeft + wBefore, drawY);
    }
    if (wAfter > 0)
    {
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(ToWx(after), textLeft + wBefore + wSelected, drawY);
    }
}

void VaskMultiEdit::DrawBlinkingCaret(wxDC &dc, int x, int y)
{
    if (!editable || !hasFocus || !caretVisible)
        return;
    // The caller's pen is put back afterwards, so the caret's pen doesn't leak into other drawing.
    const wxPen previous = dc.GetPen();
    dc.SetPen(wxPen(wxColour(0, 0, 0), 2, wxPENSTYLE_SOLID));
    dc.DrawLine(textLeft + x, textTop + y, textLeft + x, textTop + y + lineHeight);
    dc.SetPen(previous);
}

// ---- Mouse ----

int VaskMultiEdit::MapPoint(int x, int y)
{
    int index = 0;
    ScreenToIndex(x - textLeft, y - textTop, index);
    return index;
}

void VaskMultiEdit::LocalLeftDown(wxMouseEvent &event)
{
    // wx focuses a clicked window only when its press handler skips the
    // event. A read-only box never takes the keys, so a click on it reports
    // nothing at a focus loss.
    if (!editable)
        return;
    SetFocus();
    const int x = event.GetX(), y = event.GetY();
    if (!InTextRect(x, y))
        return;
    UpdateCaretPos(MapPoint(x, y));
    // Shift moves one end of the selection and keeps the other: with 4 to 8 selected, a click at 6
    // leaves 4 to 6, and a click at 2 gives 2 to 8.
    if (event.ShiftDown())
    {
        if (caret > selStart)
            selEnd = caret;
        else
            selStart = caret;
    }
    else
        selStart = selEnd = caret;
    dragging = true;
    CheckForScroll();
    // The capture keeps motion and release events coming when the pointer leaves the box during a
    // drag.
    CaptureMouse();
    Refresh(false);
}

void VaskMultiEdit::LocalLeftUp(wxMouseEvent &)
{
    dragging = false;
    ReleaseMouse();
}

void VaskMultiEdit::OnMouseCaptureLost()
{
    // When the capture is taken away, the button release may never arrive here, so the drag has to
    // end now.
    dragging = false;
}

void VaskMultiEdit::LocalMotion(wxMouseEvent &event)
{
    if (!editable)
        return;
    const int x = event.GetX(), y = event.GetY();
    if (mouseInside && !dragging)
    {
        TrackIBeam(*this, iBeam, InTextRect(x, y), iBeamShown);
        return;
    }
    if (!dragging)
        return;
    // The caret stays where the button went down and serves as the anchor; the drag moves just the
    // selection ends.
    const int index = MapPoint(x + 3, y);
    if (index > caret)
        selEnd = std::min(NextChar(index), Length()); // the character under the pointer, never past the end
    else
        selStart = index;
    Refresh(false);
}

void VaskMultiEdit::LocalLeftDClick(wxMouseEvent &event)
{
    const int x = event.GetX(), y = event.GetY();
    if (!editable || !InTextRect(x, y))
        return;
    int i = MapPoint(x, y);
    // A click on a blank picks the word to its left. The value -1 ends the walk when there is no
    // such word, and is then turned into 0.
    if (IsBlank(i))
    {
        while (i >= 0 && IsBlank(i))
            i = i > 0 ? PrevChar(i) : -1;
        if (i < 0)
            i = 0;
    }
    selStart = i;
    if (!IsBlank(i))
    {
        while (selStart > 0 && !IsBlank(PrevChar(selStart)))
            selStart = PrevChar(selStart);
    }
    else
        selStart = NextChar(i);
    selEnd = i;
    // The selection takes the word and the blanks after it. In "one two six", a double-click at 5
    // selects from 4 to 8.
    if (!IsBlank(i))
        while (selEnd < Length() && !IsBlank(selEnd))
            selEnd = NextChar(selEnd);
    while (selEnd < Length() && IsBlank(selEnd))
        selEnd = NextChar(selEnd);
    UpdateCaretPos(selEnd);
    Refresh(false);
}

void VaskMultiEdit::LocalEnterWindow(wxMouseEvent &)
{
    SetCursor(iBeam);
    mouseInside = true;
}

void VaskMultiEdit::LocalLeaveWindow(wxMouseEvent &)
{
    SetCursor(wxNullCursor);
    mouseInside = false;
}

// ---- Keys and characters ----

void VaskMultiEdit::OnVaskKeyDown(wxKeyEvent &event)
{
    const int code = event.GetKeyCode();
    if (code != WXK_DELETE && code != WXK_LEFT && code != WXK_RIGHT && code != WXK_UP && code != WXK_DOWN)
    {
        // wx makes the character only of a key-down nobody took; the base
        // window keeps it from the parents.
        event.Skip();
        if (editable)
        {
            CheckForScroll();
            Refresh(false);
        }
        return;
    }
    if (!editable)
        return;
    const bool shift = event.ShiftDown();
    if (code == WXK_DELETE)
        Delete();
    else if (code == WXK_LEFT || code == WXK_RIGHT)
        StepCaret(code == WXK_RIGHT, shift);
    else
        StepCaretLine(code == WXK_UP, shift);
    CheckForScroll();
    Refresh(false);
}

void VaskMultiEdit::StepCaret(bool right, bool shift)
{
    const bool selection = selStart != selEnd;
    // The caret moves before the selection does, so its old place is kept to tell which end it
    // stood on.
    const int was = caret;
    if (!right)
    {
        if (caret > 0)
        {
            UpdateCaretPos(PrevChar(caret));
            if (!shift)
                selStart = selEnd = caret;
            else if (!selection || was == selStart)
                selStart = PrevChar(selStart);
            else
                selEnd = PrevChar(selEnd);
        }
        else if (!shift)
            selStart = selEnd = 0;
    }
    else
    {
        if (caret < Length())
        {
            UpdateCaretPos(NextChar(caret));
            if (!shift)
                selStart = selEnd = caret;
            else if (selection && was == selStart)
                selStart = NextChar(selStart);
            else
                selEnd = NextChar(selEnd);
        }
        else if (!shift)
            selStart = selEnd = caret;
    }
}

void VaskMultiEdit::StepCaretLine(bool up, bool shift)
{
    const bool selection = selStart != selEnd;
    const int was = caret;
    int x = 0, y = 0, target = 0;
    // The column is carried over in pixels, not in characters, so the caret lands near the same x
    // even when widths differ between lines.
    OldIndexToScreen(caret, x, y);
    if (up)
    {
        // ScreenToIndex pulls y into the text area, so a row outside it can't be asked for. Up
        // from the top row goes to the start of the text, and down from the last visible row to
        // its end.
        if (y - lineHeight < 0)
            target = 0;
        else
            ScreenToIndex(x, y - lineHeight, target);
    }
    else if (y + lineHeight < textHeight)
        ScreenToIndex(x, y + lineHeight, target);
    else
        target = Length();
    if (up && !shift && caret == 0)
        selStart = selEnd = 0;
    else
    {
        UpdateCaretPos(target);
        if (!shift)
            selStart = selEnd = caret;
        else if (up ? (!selection || was == selStart) : (selection && was == selStart))
            selStart = target;
        else
            selEnd = target;
    }
}

// An empty handler still takes the event: without Skip, wx looks for no further handler.
void VaskMultiEdit::OnVaskKeyUp(wxKeyEvent &) {}

void VaskMultiEdit::LocalChar(wxKeyEvent &event)
{
    if (!editable)
        return;
    int code = event.GetKeyCode();
    const bool ctrl = event.ControlDown();
    // Backspace and Return are codes 8 and 13, inside the range of the control codes below, so
    // they have to be tested first.
    if (code == WXK_BACK)
        Backspace();
    else if (code == WXK_RETURN)
    {
        RemoveSelection();
        Insert('\n');
    }
    else
    {
        // GTK delivers Ctrl with a letter as the codes 1 to 26.
        if (ctrl && code >= 1 && code <= 26)
            code = 'a' + code - 1;
        // Typing inserts just the printable ASCII codes; other codes change nothing here.
        if (code >= 32 && code <= 126)
        {
            if (ctrl)
            {
                switch (code)
                {
                case 'a':
                case 'A':
                    selStart = 0;
                    selEnd = Length();
                    UpdateCaretPos(Length());
                    break;
                case 'c':
                case 'C':
                    Copy();
                    break;
                case 'x':
                case 'X':
                    Cut();
                    break;
                case 'v':
                case 'V':
                    Paste();
                    break;
                default:
                    break;
                }
            }
            else
            {
                RemoveSelection();
                Insert(static_cast<char>(code));
            }
        }
    }
    CheckForScroll();
    Refresh(false);
}

// ---- Clipboard ----

void VaskMultiEdit::Copy()
{
    int a = 0, b = 0;
    Selection(a, b);
    if (a != b)
        PutClipboardText(text.substr(a, b - a));
}

void VaskMultiEdit::Cut()
{
    int a = 0, b = 0;
    Selection(a, b);
    // The text is deleted only after the clipboard has accepted it, so a failed copy loses
    // nothing.
    if (a != b && PutClipboardText(text.substr(a, b - a)))
        Delete();
}

void VaskMultiEdit::Paste()
{
    std::string pasted;
    // The clipboard is read before the selection goes, so a failed read leaves the text as it was.
    if (!GetClipboardText(pasted))
        return;
    RemoveSelection();
    Insert(pasted);
}

// ---- Focus and caret ----

void VaskMultiEdit::LocalSetFocus(wxFocusEvent &)
{
    hasFocus = true;
    // Each tick flips the caret, so a full blink takes one second.
    caretTimer.Start(500);
    Refresh(false);
}

void VaskMultiEdit::LocalKillFocus(wxFocusEvent &)
{
    // A window on its way out no longer reports to its group.
    if (IsBeingDeleted())
        return;
    hasFocus = false;
    VaskControlGroup *group = GetGroup();
    if (group != nullptr && changed)
    {
        group->ControlSelected(static_cast<unsigned int>(GetId()), this);
        // Cleared before Update, so another focus loss inside that call doesn't report the same
        // text again.
        changed = false;
        StringValChanged hint(text);
        group->Update(0, this, &hint);
    }
    caretTimer.Stop();
    ReleaseMouse();
    Refresh(false);
}

void VaskMultiEdit::LocalTimer(wxTimerEvent &)
{
    caretVisible = !caretVisible;
    Refresh(false);
}

// ---- Size and scrolling ----

void VaskMultiEdit::LocalOnSize(wxSizeEvent &event)
{
    // Size events can arrive during creation, before lineHeight is ready for the division below. A
    // skinned box keeps the layout given at creation.
    if (!created || skin != nullptr)
        return;
    const wxSize size = event.GetSize();
    MakeBuffer(size.GetWidth(), size.GetHeight());
    textWidth = size.GetWidth() - textLeft - kStrip;
    textHeight = size.GetHeight() - textTop;
    visibleLines = textHeight / lineHeight;
    if (scrollBar != nullptr)
        scrollBar->SetWindowPos(textWidth, 2, kStrip, size.GetHeight() - 2);
    // The new width changes the wrapping, and the caret's row and the scroll bar depend on that,
    // so the order of these three calls matters.
    UpdateLineBreaks();
    UpdateCaretPos(caret);
    CheckForScroll();
}

void VaskMultiEdit::CheckForScroll()
{
    if (!scrollAllowed)
        return;
    // The bar is made on first need and then reused, shown or hidden.
    if (scrollBar == nullptr)
    {
        scrollBar = new VaskMultiEditScrollBar(scrollColours[0], scrollColours[1], scrollColours[2], textWidth, 2,
                                               GetHeight() - 2, this, -1, nullptr);
        scrollBar->SetBox(this);
    }
    if (lineCount > visibleLines)
    {
        // With 40 lines, 10 of them visible, and current line number 20, the slider goes to 0.5
        // and its fraction is 0.25.
        scrollBar->SetSliderVal(static_cast<double>(GetCurrentLineNo()) / lineCount, false);
        scrollBar->Show();
        scrollBar->SetFractionVal(static_cast<double>(visibleLines) / lineCount);
    }
    else
    {
        // Everything fits, so a scroll offset left from a longer text is dropped.
        topLine = 0.0f;
        Refresh(false);
        scrollBar->Hide();
    }
}

void VaskMultiEdit::SetScrollPos(double pixels)
{
    if (lineHeight == 0)
        lineHeight = 1;
    // The argument is a distance, not a position: it is added to the present offset. With a line
    // height of 16, 24 pixels move the text by 1.5 lines, and the caret stays at its place in the
    // text.
    topLine = static_cast<float>(topLine + pixels / lineHeight);
    if (topLine < 0.0f)
        topLine = 0.0f;
    // The last line can't scroll above the bottom of the box: 40 lines with 10 visible stop
    // topLine at 30.
    if (lineCount > visibleLines && topLine > lineCount - visibleLines)
        topLine = static_cast<float>(lineCount - visibleLines);
    Refresh(false);
}
