// The open list frame and its placement keep the list box's source name in
// their assertions.
#define VASK_SOURCE "src/VaskListBox"
#include "ExpandedVaskListBox.h"

#include <algorithm>
#include <cctype>

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/gdicmn.h>
#include <wx/pen.h>

#include "GraphicsFunctions.h"
#include "VaskAssert.h"
#include "VaskListBox.h"
#include "VaskStrings.h"
#include "dprintf.h"

namespace {

constexpr int kBarWidth = 11;
constexpr int kPrefixTimerId = 101;

// Floor division: a dot taller than its row still centres on it.
int HalfDown(int v)
{
    // For v = -3 this gives -2, where plain division would round towards zero and give -1.
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

} // namespace

wxBEGIN_EVENT_TABLE(ExpandedVaskListBox, wxFrame) EVT_LEFT_DOWN(ExpandedVaskListBox::OnLeftDown)
    EVT_LEFT_UP(ExpandedVaskListBox::OnLeftUp) EVT_KILL_FOCUS(ExpandedVaskListBox::OnKillFocus)
        EVT_LEAVE_WINDOW(ExpandedVaskListBox::OnLeaveWindow) EVT_MOTION(ExpandedVaskListBox::OnMouseMove)
            EVT_PAINT(ExpandedVaskListBox::OnPaint) EVT_CHAR(ExpandedVaskListBox::OnChar)
                EVT_TIMER(kPrefixTimerId, ExpandedVaskListBox::OnPrefixTimer)
                    EVT_ERASE_BACKGROUND(ExpandedVaskListBox::OnEraseBackground)
                        EVT_ACTIVATE(ExpandedVaskListBox::OnActivate)
                            EVT_MOUSE_CAPTURE_LOST(ExpandedVaskListBox::OnCaptureLost) wxEND_EVENT_TABLE()

                                ExpandedVaskListBox::ExpandedVaskListBox(VaskListBoxCallback *owner, wxWindow *parent,
                                                                         wxFont &font, bool fontGiven, int x, int y,
                                                                         int width, int height, int offset)
    : wxFrame(parent, wxID_ANY, wxEmptyString, wxPoint(x, y), wxSize(width, height),
              wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE | wxCLIP_CHILDREN)
{
    VaskAssert(owner != nullptr);
    Init();
    // A frame without child windows gets no keys unless it takes the focus itself.
    SetCanFocus(true);
    m_pOwner = owner;
    m_contentOffset = offset;
    // The buffer keeps this size for the life of the frame; OnDrawBox limits its copy to it.
    if (width >= 1 && height >= 1)
        m_backBuffer.Create(width, height, wxBITMAP_SCREEN_DEPTH);
    m_prefixTimer.SetOwner(this, kPrefixTimerId);
    m_prefix.clear();

    m_highlight = owner->GetSelected();
    // The owner's selection may name no entry (a Delete leaves it as it was).
    if (!IsEntry(m_highlight))
        m_highlight = -1;
    m_totalHeight = 0;
    for (const auto &entry : owner->elements)
        m_totalHeight += entry->GetHeight();
    m_width = width;
    // The two pixels taken off are the frame lines at top and bottom, the same two that
    // PlaceExpandedList puts into its total.
    m_visibleHeight = height - 2;
    m_font = font;
    m_bFontGiven = fontGiven;
    m_BackgroundColour = owner->listColour;
    m_TextColour = owner->textColour;
    m_HighlightTextColour = owner->highlightTextColour;

    // Both calls need the heights, the offset and the colours set above. CheckForScroll builds the
    // scroll bar from them, and CheckHighlight may then move the offset to bring the selected
    // entry into view.
    CheckForScroll();
    CheckHighlight();
    Refresh(false);
}

ExpandedVaskListBox::~ExpandedVaskListBox()
{
    m_prefixTimer.Stop();
    m_capture.Release();
    m_pScrollBar.reset();
}

void ExpandedVaskListBox::Init()
{
    m_pScrollBar.reset();
    m_highlight = -1;
}

int ExpandedVaskListBox::Count() const
{
    return static_cast<int>(m_pOwner->elements.size());
}

bool ExpandedVaskListBox::IsEntry(int index) const
{
    return index >= 0 && index < Count();
}

bool ExpandedVaskListBox::Choosable(int index) const
{
    return IsEntry(index) && m_pOwner->elements[static_cast<size_t>(index)]->IsSelectable();
}

// Silences the list without telling the owner: with m_bClosed set, the mouse, key and drawing code
// returns early and a later CloseList does nothing.
void ExpandedVaskListBox::Detach()
{
    m_bClosed = true;
    m_prefixTimer.Stop();
    m_capture.Release();
}

// Closes the list from within, at most once. A choice of -1 closes it without a selection; any
// other index is passed to the owner after the owner is shown again and this frame is hidden.
void ExpandedVaskListBox::CloseList(int choice, bool byMouse)
{
    if (m_bClosed)
        return;
    // Set before the rest, because hiding the frame can itself bring a loss of focus or
    // activation, whose handlers call CloseList again.
    m_bClosed = true;
    m_prefixTimer.Stop();
    // The owner's pointer is cleared only if it still names this frame, so a list opened since
    // then keeps its place.
    if (m_pOwner->m_pExpanded == this)
        m_pOwner->m_pExpanded = nullptr;
    m_pOwner->Show(true);
    // Given back before the frame hides: a hidden or destroyed window left on
    // the GUI library's capture stack is handed the capture again later.
    m_capture.Release();
    Hide();
    if (choice >= 0)
    {
        if (byMouse)
            dprintf("selected item %d\n", choice);
        m_pOwner->SetSelected(choice, true);
    }
    // A frame's Destroy is deferred by wxWidgets, so the event handler that led here can still
    // return into a live object.
    Destroy();
}

// Moves the content by whole rows until the highlighted row is in view, then updates the scroll
// bar. Here top and bottom are the row's edges in the frame's coordinates; with no highlight both
// equal the content offset.
void ExpandedVaskListBox::CheckHighlight()
{
    if (!IsEntry(m_highlight))
        m_highlight = -1;
    if (!Scrolls())
        return;
    const auto &elements = m_pOwner->elements;
    int top = m_contentOffset;
    int bottom = m_contentOffset;
    if (m_highlight >= 0)
    {
        for (int i = 0; i < m_highlight; ++i)
            top += elements[static_cast<size_t>(i)]->GetHeight();
        bottom = top + elements[static_cast<size_t>(m_highlight)]->GetHeight();
    }
    if (top < 0)
    {
        // Adds the heights of the rows below the highlight until its top is positive. With rows of
        // 20, an offset of -60 and row 1 highlighted, top is -40; three steps bring it to 20 and
        // the offset to 0.
        for (int i = m_highlight + 1; i < Count() && top <= 0; ++i)
        {
            const int h = elements[static_cast<size_t>(i)]->GetHeight();
            m_contentOffset += h;
            top += h;
        }
        CheckForScroll();
    }
    else if (bottom > m_visibleHeight)
    {
        // The mirror case, using the heights of the rows above. With 100 visible pixels, rows of
        // 20, an offset of 1 and row 5 highlighted, bottom is 121; two steps bring it to 81 and
        // the offset to -39.
        for (int i = m_highlight - 1; i >= 0 && bottom >= m_visibleHeight - 1; --i)
        {
            const int h = elements[static_cast<size_t>(i)]->GetHeight();
            m_contentOffset -= h;
            bottom -= h;
        }
        CheckForScroll();
    }
}

void ExpandedVaskListBox::CheckForScroll()
{
    if (!m_pScrollBar)
    {
        m_pScrollBar = std::make_unique<VaskListBoxScrollBar>(m_TextColour, m_BackgroundColour, m_HighlightTextColour,
                                                              m_width - 13, 2, m_visibleHeight - 2);
        m_pScrollBar->SetBox(this);
    }
    if (Scrolls())
    {
        // The slider value is the share of the hidden height that has been scrolled past. With 300
        // pixels of rows, 100 visible and an offset of -50 it is 50 / 200 = 0.25, and the fraction
        // below is 100 / 300.
        m_pScrollBar->SetSliderVal(-static_cast<double>(m_contentOffset) / (m_totalHeight - m_visibleHeight));
        m_pScrollBar->Show(true);
        m_pScrollBar->SetFractionVal(static_cast<double>(m_visibleHeight) / m_totalHeight);
    }
    else
    {
        m_pScrollBar->SetSliderVal(0.0);
        m_pScrollBar->Show(false);
    }
}

void ExpandedVaskListBox::SetScrollPos(double position)
{
    // The reverse of the slider value in CheckForScroll: 0.25 of 200 hidden pixels gives an offset
    // of -50. The highlight is left alone, so it may scroll out of view.
    m_contentOffset = -static_cast<int>(position * (m_totalHeight - m_visibleHeight));
    DrawNow();
}

void ExpandedVaskListBox::DrawNow()
{
    // A client DC needs a window on the screen.
    if (m_bClosed || !IsShownOnScreen())
        return;
    wxClientDC dc(this);
    OnDrawBox(&dc);
}

// Composes the whole list in the back buffer and copies it to dc in one go, so that a half-drawn
// list never shows. It is reached both from paint events and directly through DrawNow.
void ExpandedVaskListBox::OnDrawBox(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    const wxSize client = GetClientSize();
    const int cw = std::min(client.GetWidth(), m_backBuffer.IsOk() ? m_backBuffer.GetWidth() : 0);
    const int ch = std::min(client.GetHeight(), m_backBuffer.IsOk() ? m_backBuffer.GetHeight() : 0);
    if (cw < 1 || ch < 1)
        return;
    wxMemoryDC m(m_backBuffer);
    m.SetTextBackground(m_pOwner->listColour);
    m.SetTextForeground(m_pOwner->textColour);
    m.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    m.SetBackground(wxBrush(m_pOwner->listColour, wxBRUSHSTYLE_SOLID));
    m.Clear();
    if (m_bFontGiven)
        m.SetFont(m_font);
    const wxPen textPen(m_pOwner->textColour, 1, wxPENSTYLE_SOLID);
    m.SetPen(textPen);
    m.SetBrush(*wxTRANSPARENT_BRUSH);
    m.DrawRectangle(0, 0, client.GetWidth(), client.GetHeight());

    const wxBitmap *dot = m_pOwner->selDot != nullptr && m_pOwner->selDot->IsOk() ? m_pOwner->selDot : nullptr;
    // The dot's width is kept free as a column left of every row, so texts line up whether or not
    // a row carries the dot. Without a dot the rows start at x = 1.
    const int w = dot != nullptr ? dot->GetWidth() : 0;
    const int clipWidth = client.GetWidth() - kBarWidth;
    const int clipHeight = m_visibleHeight - 3;
    // A list of no height (an empty list button's) has no rows to show.
    if (clipWidth >= 1 && clipHeight >= 1)
    {
        m.SetClippingRegion(1, 1, clipWidth, clipHeight);
        const int selected = m_pOwner->selected;
        int y = m_contentOffset;
        for (int i = 0; i < Count(); ++i)
        {
            VaskListBoxElement &entry = *m_pOwner->elements[static_cast<size_t>(i)];
            const int h = entry.GetHeight();
            // Rows wholly out of view are skipped, but y still advances by their height. With a
            // height of 20, a row at y = -22 is skipped and one at -21 is still drawn.
            if (!(y < -(h + 1) || y >= m_visibleHeight - 2))
            {
                if (i == m_highlight)
                {
                    m.SetTextForeground(m_pOwner->highlightTextColour);
                    m.SetBrush(wxBrush(m_pOwner->highlightColour, wxBRUSHSTYLE_SOLID));
                    m.SetPen(*wxTRANSPARENT_PEN);
                    if (client.GetWidth() - w - 2 >= 1 && h >= 1)
                        m.DrawRectangle(w + 1, y, client.GetWidth() - w - 2, h);
                }
                else
                {
                    m.SetTextForeground(m_pOwner->textColour);
                    m.SetPen(textPen);
                }
                entry.Draw(&m, w + 1, y);
                // The dot marks the owner's selection, which stays put while the highlight follows
                // the mouse and the keys.
                if (i == selected && dot != nullptr)
                    BlitBitmap(m, 1, y + HalfDown(h - dot->GetHeight()), *dot);
            }
            y += h;
        }
        // The clip for the rows must go before the scroll bar is drawn, or it would cut off
        // whatever lies in the strip at the right edge.
        m.DestroyClippingRegion();
    }
    m.SetPen(*wxTRANSPARENT_PEN);
    if (m_pScrollBar)
        m_pScrollBar->OnDraw(&m);
    dc->Blit(0, 0, cw, ch, &m, 0, 0, wxCOPY, false);
    m.SelectObject(wxNullBitmap);
}

void ExpandedVaskListBox::OnPaint(wxPaintEvent &)
{
    // Made even for a closed list: a paint handler has to create a wxPaintDC, or the area stays
    // invalid and paint events may keep coming.
    wxPaintDC dc(this);
    if (m_bClosed)
        return;
    OnDrawBox(&dc);
    m_capture.OnPaint();
}

// OnDrawBox replaces the picture from its buffer, so erasing beforehand would only make it
// flicker.
void ExpandedVaskListBox::OnEraseBackground(wxEraseEvent &) {}

void ExpandedVaskListBox::OnLeaveWindow(wxMouseEvent &) {}

void ExpandedVaskListBox::OnLeftDown(wxMouseEvent &event)
{
    if (m_bClosed)
        return;
    // In the frame's own coordinates, the same test as against its place on the screen.
    const wxSize size = GetSize();
    const int x = event.GetX();
    const int y = event.GetY();
    // While the mouse is captured, presses outside the frame arrive here too, with coordinates
    // beyond its size. They close the list without a choice.
    if (x < 0 || x > size.GetWidth() - 1 || y < 0 || y > size.GetHeight() - 1)
    {
        CloseList(-1);
        return;
    }
    // The bar is asked before the rows, so that a press on it does not choose the highlighted
    // entry.
    if (m_pScrollBar && m_pScrollBar->OnLeftDown(event))
    {
        Refresh(false);
        return;
    }
    // A press takes the highlighted entry and does not work out the row under the pointer. If that
    // entry cannot be chosen, the list stays open.
    if (Choosable(m_highlight))
        CloseList(m_highlight, true);
}

void ExpandedVaskListBox::OnLeftUp(wxMouseEvent &event)
{
    if (m_bClosed)
        return;
    if (m_pScrollBar && m_pScrollBar->OnLeftUp(event))
        Refresh(false);
}

void ExpandedVaskListBox::OnMouseMove(wxMouseEvent &event)
{
    if (m_bClosed)
        return;
    if (m_pScrollBar && m_pScrollBar->OnMouseMove(event))
    {
        DrawNow();
        return;
    }
    // Turns the pointer's y into a distance from the top of the first row. With an offset of -50
    // and the pointer at 30, yy is 80; with rows of 20, row 3 spans 60 to 80 and matches. Both
    // ends count, so on a shared edge the upper row wins if it is selectable.
    const int yy = event.GetY() - m_contentOffset;
    int t = 0;
    int candidate = -1;
    for (int i = 0; i < Count(); ++i)
    {
        const VaskListBoxElement &entry = *m_pOwner->elements[static_cast<size_t>(i)];
        if (entry.IsSelectable() && t <= yy && yy <= t + entry.GetHeight())
        {
            candidate = i;
            break;
        }
        t += entry.GetHeight();
    }
    // Over an entry that cannot be selected, or below the last one, the old highlight stays;
    // drawing happens only on a change.
    if (candidate >= 0 && candidate != m_highlight)
    {
        m_highlight = candidate;
        DrawNow();
    }
}

void ExpandedVaskListBox::OnKillFocus(wxFocusEvent &event)
{
    event.Skip();
    CloseList(-1);
}

// A top-level frame learns of its loss of the keyboard by deactivation.
void ExpandedVaskListBox::OnActivate(wxActivateEvent &event)
{
    event.Skip();
    if (!event.GetActive())
        CloseList(-1);
}

// A capture taken away counts as a press outside.
void ExpandedVaskListBox::OnCaptureLost(wxMouseCaptureLostEvent &)
{
    CloseList(-1);
}

void ExpandedVaskListBox::OnChar(wxKeyEvent &event)
{
    if (m_bClosed)
        return;
    const int n = Count();
    const int code = event.GetKeyCode();
    switch (code)
    {
    case WXK_ESCAPE:
        CloseList(-1);
        return;
    case WXK_RETURN:
        // Enter on an entry that cannot be chosen, or with no highlight, closes the list as Escape
        // does.
        CloseList(Choosable(m_highlight) ? m_highlight : -1);
        return;
    case WXK_HOME:
        m_highlight = n > 0 ? 0 : -1;
        break;
    case WXK_END:
        // In an empty list this gives -1, which means no highlight.
        m_highlight = n - 1;
        break;
    case WXK_LEFT:
    case WXK_UP:
    {
        if (m_highlight <= 0 || !IsEntry(m_highlight))
            return;
        // Row 0 is the fallback, not a match: if no row between it and the highlight can be
        // chosen, the highlight goes to row 0 even when that row is not selectable.
        int to = 0;
        for (int i = m_highlight - 1; i > 0; --i)
            if (Choosable(i))
            {
                to = i;
                break;
            }
        m_highlight = to;
        break;
    }
    case WXK_RIGHT:
    case WXK_DOWN:
    {
        if (!IsEntry(m_highlight) || m_highlight >= n - 1)
            return;
        int to = -1;
        for (int i = m_highlight + 1; i < n; ++i)
            if (Choosable(i))
            {
                to = i;
                break;
            }
        // Unlike the way up, there is no fallback here: with nothing choosable further down, the
        // highlight stays.
        if (to < 0)
            return;
        m_highlight = to;
        break;
    }
    default:
        if (code >= 32 && code <= 126)
            TypeAhead(static_cast<char>(code));
        return;
    }
    // Shared by the keys that moved the highlight. The default case returns earlier because
    // TypeAhead does these two steps itself when it finds a match.
    CheckHighlight();
    Refresh(false);
}

// Keys typed less than a second apart build one prefix, since each key restarts the timer that
// clears it. Typing "b" and then "l" highlights the first selectable entry that begins with "bl",
// ignoring case. If nothing matches, the highlight stays but the letter remains in the prefix.
void ExpandedVaskListBox::TypeAhead(char c)
{
    m_prefix += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    m_prefixTimer.Stop();
    m_prefixTimer.StartOnce(1000);
    for (int i = 0; i < Count(); ++i)
    {
        const VaskListBoxElement &entry = *m_pOwner->elements[static_cast<size_t>(i)];
        if (!entry.IsSelectable())
            continue;
        if (ToLower(entry.GetString()).compare(0, m_prefix.size(), m_prefix) == 0)
        {
            m_highlight = i;
            CheckHighlight();
            Refresh(false);
            return;
        }
    }
}

void ExpandedVaskListBox::OnPrefixTimer(wxTimerEvent &)
{
    m_prefix.clear();
}

// Chooses position, height and content offset so that the selected row opens about where the
// opener stands. The y values are in the coordinates of the opener's parent until the conversion
// to the screen near the end.
ExpandedListPlace PlaceExpandedList(const VaskListBoxCallback &owner, const VaskWindow &opener, int width)
{
    const auto &elements = owner.elements;
    // Starts at 2 for the frame lines above and below the rows.
    int total = 2;
    for (const auto &entry : elements)
        total += entry->GetHeight();
    const int maxHeight = owner.maxListHeight;
    int x = 0, y = 0;
    opener.GetPosition(x, y);

    ExpandedListPlace place;
    const int sel = owner.selected;
    // With no valid selection the list opens level with the opener and unscrolled.
    if (sel < 0 || sel >= static_cast<int>(elements.size()))
    {
        place.offset = 1;
        place.y = y;
        place.height = total > maxHeight ? maxHeight : total;
    }
    else
    {
        int before = 0;
        for (int i = 0; i < sel; ++i)
            before += elements[static_cast<size_t>(i)]->GetHeight();
        const int own = elements[static_cast<size_t>(sel)]->GetHeight();
        if (total > maxHeight)
        {
            // d is the space above the selected row when it is centred. Ten rows of 20 give a
            // total of 202; with a maximum of 102 and row 5 selected, before is 100, d is 41 and
            // the offset is -59, which puts the row at 41. The limits keep the content from
            // leaving a gap at either end: row 0 gets offset 1, row 9 gets -99.
            const int d = (maxHeight - own) / 2;
            int o = std::min(d - before, 1);
            if (o < maxHeight - total)
                o = maxHeight - total + 1;
            place.offset = o;
            // The frame moves up by as much as the row lies down inside it. In the same example,
            // row 0 moves it by 0, row 5 by d = 41, and row 9 by 102 + 180 - 202 = 80.
            if (before < d)
                place.y = y - before;
            else if (before > total - d - own)
                place.y = y - (maxHeight + before - total);
            else
                place.y = y - d;
            place.height = maxHeight;
        }
        else
        {
            place.offset = 1;
            place.y = y - before;
            place.height = total;
        }
    }
    wxPoint screen(x, place.y);
    // Without a parent the position is taken as a screen position already.
    if (wxWindow *parent = opener.GetParent())
        screen = parent->ClientToScreen(screen);
    const wxSize display = wxGetDisplaySize();
    if (screen.x < 0)
        screen.x = 0;
    if (screen.x + width >= display.GetWidth())
        screen.x = display.GetWidth() - width - 1;
    if (screen.y < 0)
        screen.y = 0;
    // A list of height 102 at y = 1000 on a display 1080 high moves up to 977. After such a shift
    // the selected row no longer lies over the opener.
    if (screen.y + place.height >= display.GetHeight())
        screen.y = display.GetHeight() - place.height - 1;
    place.x = screen.x;
    place.y = screen.y;
    return place;
}

ExpandedVaskListBox *OpenExpandedList(VaskListBoxCallback &owner, VaskWindow &opener, wxFont &font, bool fontGiven,
                                      int width)
{
    const ExpandedListPlace place = PlaceExpandedList(owner, opener, width);
    auto *list =
        new ExpandedVaskListBox(&owner, nullptr, font, fontGiven, place.x, place.y, width, place.height, place.offset);
    // Recorded before Show, so that a CloseList run by an event during Show finds the pointer and
    // clears it. The frame has no parent window; it goes away through CloseList or
    // CloseExpandedList.
    owner.m_pExpanded = list;
    list->SetBackgroundColour(owner.listColour);
    list->SetForegroundColour(owner.textColour);
    list->Show(true);
    return list;
}

// Closes the list from the owner's side: no selection is reported and the owner is not shown
// again. The caller's pointer is cleared first, so it never names a frame on its way out; a null
// pointer is accepted.
void CloseExpandedList(ExpandedVaskListBox *&list)
{
    ExpandedVaskListBox *open = list;
    if (open == nullptr)
        return;
    list = nullptr;
    // Deaf and without the capture before the deferred destruction, so no
    // late event reaches the owner through it.
    open->Detach();
    open->Hide();
    open->Destroy();
}
