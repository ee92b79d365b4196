#define VASK_SOURCE "src/VaskListBox"
#include "VaskListBox.h"

#include <cctype>
#include <cmath>
#include <cstdint>

#include <wx/gdicmn.h>

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

#include "Drawing.h"
#include "ExtremeHelper.h"
#include "Filter.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"
#include "VaskControlGroup.h"
#include "VaskImageCache.h"
#include "VaskSimpleScrollBar.h"
#include "VaskStrings.h"
#include "VaskText.h"
#include "dprintf.h"

namespace {

constexpr int kBarWidth = 11;
constexpr int kEnd = 12;   // the track's margin at each end
constexpr int kCapHeight = 13;
constexpr int kMinTab = 29;
constexpr int kPrefixTimerId = 101;

// Floor division: a dot taller than its row still centres on it.
int HalfDown(int v)
{
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

void BlitBitmap(wxDC &to, int x, int y, const wxBitmap &bitmap, int fromX = 0)
{
    if (!bitmap.IsOk() || bitmap.GetWidth() - fromX < 1 || bitmap.GetHeight() < 1)
        return;
    wxMemoryDC source;
    source.SelectObjectAsSource(bitmap);
    to.Blit(x, y, bitmap.GetWidth() - fromX, bitmap.GetHeight(), &source, fromX, 0, wxCOPY, false);
    source.SelectObject(wxNullBitmap);
}

} // namespace

// ---------------------------------------------------------------- entries

VaskListBoxText::VaskListBoxText(wxWindow *owner, const VaskString &text, void *clientData)
    : VaskListBoxElement(0, clientData, true), m_text(text)
{
    VaskAssert(owner != nullptr);
    wxClientDC dc(owner);
    m_height = dc.GetCharHeight();
}

void VaskListBoxText::Draw(wxDC *dc, int x, int y)
{
    VaskAssert(dc != nullptr);
    dc->DrawText(ToWx(m_text), x, y);
}

void VaskListBoxSeperator::Draw(wxDC *dc, int x, int y)
{
    VaskAssert(dc != nullptr);
    wxCoord left = 0, top = 0, width = 0, height = 0;
    dc->GetClippingBox(&left, &top, &width, &height);
    dc->DrawLine(left, y + 4, x + width, y + 4);
}

void VaskListBoxCallback::CopySkin(const VaskListBoxInfo &info)
{
    bitmaps = info.bitmaps;
    textLeft = info.textLeft;
    textTop = info.textTop;
    textWidth = info.textWidth;
    textHeight = info.textHeight;
    textColour = info.textColour;
    maxListHeight = info.maxListHeight;
    selDot = info.selDot;
    listColour = info.listColour;
    highlightColour = info.highlightColour;
    highlightTextColour = info.highlightTextColour;
    scrollOffImage = info.scrollOffImage;
    scrollUpImage = info.scrollUpImage;
    scrollDownImage = info.scrollDownImage;
}

void VaskListBoxCallback::AppendEntry(VaskListBoxElement *entry)
{
    CloseOpenList();
    elements.emplace_back(entry);
}

VaskListBoxElement &VaskListBoxCallback::EntryAt(const char *source, int index) const
{
    if (!(index >= 0 && static_cast<size_t>(index) < elements.size()))
        VaskAssertFailed(source, __PRETTY_FUNCTION__, "index < elements.size()");
    return *elements[static_cast<size_t>(index)];
}

void VaskListBoxCallback::InsertEntry(const char *source, int index, VaskListBoxElement *entry)
{
    std::unique_ptr<VaskListBoxElement> owned(entry);
    EntryAt(source, index);
    CloseOpenList();
    elements.insert(elements.begin() + index, std::move(owned));
}

void VaskListBoxCallback::DeleteEntry(const char *source, int index)
{
    EntryAt(source, index);
    CloseOpenList();
    elements.erase(elements.begin() + index);
}

bool VaskListBoxCallback::DeleteEntry(const VaskString &text)
{
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i]->GetString() == text)
        {
            CloseOpenList();
            elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- scroll bar

VaskListBoxScrollBar::VaskListBoxScrollBar(const wxColour &lineColour, const wxColour &backgroundColour,
                                           const wxColour &highlightColour, int x, int y, int height)
    : m_LineColour(lineColour), m_BackgroundColour(backgroundColour), m_HighlightColour(highlightColour),
      m_height(height), m_x(x), m_y(y)
{
    SetFractionVal(0.2);
    const int side = m_pTabs[0]->GetWidth() + 1;
    const ColorA back = WxCtoCA(m_BackgroundColour);
    const ColorA line = WxCtoCA(m_LineColour);
    m_pTopEnd = std::make_unique<wxImage>(side, side);
    Clear(*CreateFilter(*m_pTopEnd), back);
    DrawArc(*AntiAlias(CreateFilter(*m_pTopEnd)), 11, 0, 0, 11, line);
    m_pBottomEnd = std::make_unique<wxImage>(side, side);
    Clear(*CreateFilter(*m_pBottomEnd), back);
    DrawArc(*AntiAlias(CreateFilter(*m_pBottomEnd)), 11, 11, 0, 0, line);
}

VaskListBoxScrollBar::~VaskListBoxScrollBar()
{
    DeleteTabImages();
    for (wxBitmap *&cap : m_pCaps)
    {
        delete cap;
        cap = nullptr;
    }
}

void VaskListBoxScrollBar::DeleteTabImages()
{
    for (wxBitmap *&tab : m_pTabs)
    {
        delete tab;
        tab = nullptr;
    }
}

void VaskListBoxScrollBar::SetSliderVal(double value)
{
    if (value == m_sliderVal)
        return;
    ExtremeHelper::ClampValue(0.0, 1.0, value);
    m_sliderVal = value;
    if (m_pBox != nullptr)
        m_pBox->SetScrollPos(value);
}

void VaskListBoxScrollBar::SetFractionVal(double fraction)
{
    if (fraction == m_fraction)
        return;
    ExtremeHelper::ClampValue(0.0001, 0.9999, fraction);
    m_fraction = fraction;
    MakeTabImages();
    if (m_pBox != nullptr)
        m_pBox->Refresh(false);
}

int VaskListBoxScrollBar::GetTabHeight() const
{
    return m_pTabs[0] != nullptr ? m_pTabs[0]->GetHeight() : 0;
}

int VaskListBoxScrollBar::GetTabTop() const
{
    return static_cast<int>((GetScrollHeight() - GetTabHeight()) * m_sliderVal + kEnd);
}

int VaskListBoxScrollBar::GetTabImageNumber() const
{
    const int base = m_bHovered ? 4 : 1;
    if (m_sliderVal == 1.0)
        return base + 1;
    if (m_sliderVal == 0.0)
        return base + 2;
    return base;
}

const wxBitmap *VaskListBoxScrollBar::GetTabImage(int number) const
{
    return number >= 1 && number <= 6 ? m_pTabs[number - 1] : nullptr;
}

// The caps are the simple scroll bar's; only the checks are this bar's own.
void VaskListBoxScrollBar::MakeBaseTabImages(wxBitmap *&pbase, wxBitmap *&pbottombase, wxBitmap *&parrow,
                                             wxBitmap *&pbottomarrow, wxColour foreground, wxColour background)
{
    VaskAssert(!pbase);
    VaskAssert(!pbottombase);
    VaskAssert(!parrow);
    VaskAssert(!pbottomarrow);
    VaskSimpleScrollBar::MakeBaseTabImages(pbase, pbottombase, parrow, pbottomarrow, foreground, background);
}

void VaskListBoxScrollBar::MakeTabImages()
{
    int tabHeight = static_cast<int>(GetScrollHeight() * m_fraction);
    if (tabHeight <= kMinTab - 1)
        tabHeight = kMinTab;
    if (m_pTabs[0] != nullptr && m_pTabs[0]->GetHeight() == tabHeight)
        return;
    DeleteTabImages();
    if (m_pCaps[0] == nullptr)
    {
        MakeBaseTabImages(m_pCaps[0], m_pCaps[1], m_pCaps[2], m_pCaps[3], m_LineColour, m_BackgroundColour);
        MakeBaseTabImages(m_pCaps[4], m_pCaps[5], m_pCaps[6], m_pCaps[7], m_HighlightColour, m_BackgroundColour);
    }
    struct Look
    {
        int set;     // 0 line colour, 4 highlight colour
        int top;     // cap index within the set
        int bottom;
    };
    // base 0, bottom base 1, arrow 2, bottom arrow 3
    const Look looks[6] = {{0, 2, 3}, {0, 2, 1}, {0, 0, 3}, {4, 2, 3}, {4, 2, 1}, {4, 0, 3}};
    for (int i = 0; i < 6; ++i)
    {
        const Look &look = looks[i];
        auto *tab = new wxBitmap(kBarWidth, tabHeight, wxBITMAP_SCREEN_DEPTH);
        wxMemoryDC dc(*tab);
        dc.SetBackground(wxBrush(m_BackgroundColour, wxBRUSHSTYLE_SOLID));
        dc.Clear();
        dc.SetPen(wxPen(look.set == 0 ? m_LineColour : m_HighlightColour, 1, wxPENSTYLE_SOLID));
        dc.DrawLine(0, kEnd, 0, tabHeight - kEnd);
        dc.DrawLine(kBarWidth - 1, kEnd, kBarWidth - 1, tabHeight - kEnd);
        BlitBitmap(dc, 0, 0, *m_pCaps[look.set + look.top]);
        BlitBitmap(dc, 0, tabHeight - kCapHeight, *m_pCaps[look.set + look.bottom]);
        dc.SelectObject(wxNullBitmap);
        m_pTabs[i] = tab;
    }
}

void VaskListBoxScrollBar::OnDraw(wxMemoryDC *target)
{
    VaskAssert(target != nullptr);
    // A list too short for a bar has none to draw; wx asserts on empty bitmaps.
    if (!m_bShown || m_width < 1 || m_height < 1)
        return;
    if (m_pBarBitmap && m_pBarBitmap->GetSize() != wxSize(m_width, m_height))
        m_pBarBitmap.reset();
    if (!m_pBarBitmap)
    {
        m_pBarBitmap = std::make_unique<wxBitmap>(m_width, m_height, wxBITMAP_SCREEN_DEPTH);
        MakeTabImages();
    }
    wxMemoryDC s(*m_pBarBitmap);
    s.SetBackground(wxBrush(m_BackgroundColour, wxBRUSHSTYLE_SOLID));
    s.Clear();
    s.SetPen(wxPen(m_LineColour, 1, wxPENSTYLE_SOLID));
    s.DrawLine(0, kEnd, 0, kEnd + GetScrollHeight());
    // Columns from 1 on: the track line in column 0 stays beside the tab.
    if (const wxBitmap *tab = GetTabImage(GetTabImageNumber()))
        BlitBitmap(s, 1, GetTabTop(), *tab, 1);
    BlitBitmap(s, 0, 0, wxBitmap(*m_pTopEnd));
    BlitBitmap(s, 0, m_height - kEnd, wxBitmap(*m_pBottomEnd));
    target->Blit(m_x, m_y, m_width, m_height, &s, 0, 0, wxCOPY, false);
    s.SelectObject(wxNullBitmap);
}

bool VaskListBoxScrollBar::Inside(int x, int y) const
{
    return x >= m_x && x <= m_x + m_width && y >= m_y && y <= m_y + m_height;
}

bool VaskListBoxScrollBar::OnTabRows(int relativeY) const
{
    const int top = GetTabTop();
    return relativeY >= top && relativeY <= top + GetTabHeight() - 1;
}

void VaskListBoxScrollBar::DrawBox()
{
    if (m_pBox != nullptr)
        m_pBox->DrawNow();
}

bool VaskListBoxScrollBar::OnLeftDown(wxMouseEvent &event)
{
    if (!m_bShown || !Inside(event.GetX(), event.GetY()))
        return false;
    if (OnTabRows(event.GetY() - m_y))
    {
        m_bDragging = true;
        m_dragStartY = event.GetY();
        m_dragStartVal = m_sliderVal;
    }
    return true;
}

// Any release ends a drag, wherever it happens: otherwise the tab would go on
// following a pointer whose button is up.
bool VaskListBoxScrollBar::OnLeftUp(wxMouseEvent &event)
{
    m_bDragging = false;
    return m_bShown && Inside(event.GetX(), event.GetY());
}

bool VaskListBoxScrollBar::OnMouseMove(wxMouseEvent &event)
{
    if (!m_bShown)
        return false;
    // A drag whose release never reached the bar (the list button's list
    // holds no capture) ends with the first motion without the button.
    if (m_bDragging && !event.LeftIsDown())
        m_bDragging = false;
    const int rx = event.GetX() - m_x;
    const int ry = event.GetY() - m_y;
    double value = m_sliderVal;
    bool over = OnTabRows(ry) && rx >= 0 && rx <= m_width;
    if (m_bDragging)
    {
        over = true;
        const int range = GetScrollHeight() - GetTabHeight();
        value = range <= 0 ? 0.0 : m_dragStartVal + static_cast<double>(event.GetY() - m_dragStartY) / range;
    }
    if (value != m_sliderVal)
    {
        m_bHovered = over;
        SetSliderVal(value);
    }
    else if (over != m_bHovered)
    {
        m_bHovered = over;
        DrawBox();
    }
    if (Inside(event.GetX(), event.GetY()))
    {
        DrawBox();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- open list

wxBEGIN_EVENT_TABLE(ExpandedVaskListBox, wxFrame)
    EVT_LEFT_DOWN(ExpandedVaskListBox::OnLeftDown)
    EVT_LEFT_UP(ExpandedVaskListBox::OnLeftUp)
    EVT_KILL_FOCUS(ExpandedVaskListBox::OnKillFocus)
    EVT_LEAVE_WINDOW(ExpandedVaskListBox::OnLeaveWindow)
    EVT_MOTION(ExpandedVaskListBox::OnMouseMove)
    EVT_PAINT(ExpandedVaskListBox::OnPaint)
    EVT_CHAR(ExpandedVaskListBox::OnChar)
    EVT_TIMER(kPrefixTimerId, ExpandedVaskListBox::OnPrefixTimer)
    EVT_ERASE_BACKGROUND(ExpandedVaskListBox::OnEraseBackground)
    EVT_ACTIVATE(ExpandedVaskListBox::OnActivate)
    EVT_MOUSE_CAPTURE_LOST(ExpandedVaskListBox::OnCaptureLost)
wxEND_EVENT_TABLE()

ExpandedVaskListBox::ExpandedVaskListBox(VaskListBoxCallback *owner, wxWindow *parent, wxFont &font, bool fontGiven,
                                         int x, int y, int width, int height, int offset)
    : wxFrame(parent, wxID_ANY, wxEmptyString, wxPoint(x, y), wxSize(width, height),
              wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE | wxCLIP_CHILDREN)
{
    VaskAssert(owner != nullptr);
    Init();
    m_pOwner = owner;
    m_contentOffset = offset;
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
    m_visibleHeight = height - 2;
    m_font = font;
    m_bFontGiven = fontGiven;
    m_BackgroundColour = owner->listColour;
    m_TextColour = owner->textColour;
    m_HighlightTextColour = owner->highlightTextColour;

    CheckForScroll();
    CheckHighlight();
    Refresh(false);
}

ExpandedVaskListBox::~ExpandedVaskListBox()
{
    m_prefixTimer.Stop();
    ReleaseCapture();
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

void ExpandedVaskListBox::ReleaseCapture()
{
    // wx asserts on giving back a capture that is not held.
    if (GetHandle() != nullptr && HasCapture())
        ReleaseMouse();
}

void ExpandedVaskListBox::Detach()
{
    m_bClosed = true;
    m_prefixTimer.Stop();
    ReleaseCapture();
}

void ExpandedVaskListBox::CloseList(int choice, bool byMouse)
{
    if (m_bClosed)
        return;
    m_bClosed = true;
    m_prefixTimer.Stop();
    if (m_pOwner->m_pExpanded == this)
        m_pOwner->m_pExpanded = nullptr;
    m_pOwner->Show(true);
    Hide();
    ReleaseCapture();
    if (choice >= 0)
    {
        if (byMouse)
            dprintf("selected item %d\n", choice);
        m_pOwner->SetSelected(choice, true);
    }
    Destroy();
}

void ExpandedVaskListBox::CheckHighlight()
{
    if (!IsEntry(m_highlight))
        m_highlight = -1;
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
        m_pScrollBar = std::make_unique<VaskListBoxScrollBar>(m_TextColour, m_BackgroundColour,
                                                              m_HighlightTextColour, m_width - 13, 2,
                                                              m_visibleHeight - 2);
        m_pScrollBar->SetBox(this);
    }
    if (m_totalHeight - 2 > m_visibleHeight)
    {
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
                if (i == selected && dot != nullptr)
                    BlitBitmap(m, 1, y + HalfDown(h - dot->GetHeight()), *dot);
            }
            y += h;
        }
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
    wxPaintDC dc(this);
    if (!m_bClosed)
        OnDrawBox(&dc);
}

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
    if (x < 0 || x > size.GetWidth() - 1 || y < 0 || y > size.GetHeight() - 1)
    {
        CloseList(-1);
        return;
    }
    if (m_pScrollBar && m_pScrollBar->OnLeftDown(event))
    {
        Refresh(false);
        return;
    }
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
    case WXK_ESCAPE: CloseList(-1); return;
    case WXK_RETURN: CloseList(Choosable(m_highlight) ? m_highlight : -1); return;
    case WXK_HOME: m_highlight = n > 0 ? 0 : -1; break;
    case WXK_END: m_highlight = n - 1; break;
    case WXK_LEFT:
    case WXK_UP:
    {
        if (m_highlight <= 0 || !IsEntry(m_highlight))
            return;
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
    CheckHighlight();
    Refresh(false);
}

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

// ---------------------------------------------------------------- placement

ExpandedListPlace PlaceExpandedList(const VaskListBoxCallback &owner, const VaskWindow &opener, int width)
{
    const auto &elements = owner.elements;
    int total = 2;
    for (const auto &entry : elements)
        total += entry->GetHeight();
    const int maxHeight = owner.maxListHeight;
    int x = 0, y = 0;
    opener.GetPosition(x, y);

    ExpandedListPlace place;
    const int sel = owner.selected;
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
            const int d = (maxHeight - own) / 2;
            int o = std::min(d - before, 1);
            if (o < maxHeight - total)
                o = maxHeight - total + 1;
            place.offset = o;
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
    if (wxWindow *parent = opener.GetParent())
        screen = parent->ClientToScreen(screen);
    const wxSize display = wxGetDisplaySize();
    if (screen.x < 0)
        screen.x = 0;
    if (screen.x + width >= display.GetWidth())
        screen.x = display.GetWidth() - width - 1;
    if (screen.y < 0)
        screen.y = 0;
    if (screen.y + place.height >= display.GetHeight())
        screen.y = display.GetHeight() - place.height - 1;
    place.x = screen.x;
    place.y = screen.y;
    return place;
}

// ---------------------------------------------------------------- list box

wxBEGIN_EVENT_TABLE(VaskListBox, VaskControl)
    EVT_LEFT_DOWN(VaskListBox::LocalLeftDown)
    EVT_ENTER_WINDOW(VaskListBox::LocalEnterWindow)
    EVT_LEAVE_WINDOW(VaskListBox::LocalLeaveWindow)
wxEND_EVENT_TABLE()

VaskListBox::VaskListBox() = default;

VaskListBox::VaskListBox(VaskListBoxInfo &info, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                         long style)
    : VaskControl(x, y, parent, id, group, style)
{
    Setup(info);
    SetSize(bitmaps->GetWidth(), bitmaps->GetHeight());
    MakeBuffer();
}

VaskListBox::VaskListBox(VaskListBoxInfo &info, int x, int y, wxWindow *parent, wxFont &font, int id,
                         VaskControlGroup *group, long style)
    : VaskControl(x, y, parent, id, group, style)
{
    Setup(info);
    m_font = font;
    m_bFontGiven = true;
    SetFont(font);
    SetSize(bitmaps->GetWidth(), bitmaps->GetHeight());
    MakeBuffer();
}

VaskListBox::~VaskListBox()
{
    HideExpandedBox();
    elements.clear();
    bitmaps = nullptr;
}

void VaskListBox::Setup(VaskListBoxInfo &info)
{
    // A placeholder record (a failed skin script) has no images to size a box by.
    VaskAssert(info.bitmaps != nullptr);
    CopySkin(info);
    elements.clear();
    m_pExpanded = nullptr;
    m_pDisplayCallback = nullptr;
    selected = -1;
    m_shownText.clear();
    m_bFontGiven = false;
}

void VaskListBox::MakeBuffer()
{
    const int w = bitmaps->GetWidth();
    const int h = bitmaps->GetHeight();
    if (w >= 1 && h >= 1)
        m_backBuffer.Create(w, h, wxBITMAP_SCREEN_DEPTH);
}

bool VaskListBox::Create(VaskListBoxInfo &info, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                         long style)
{
    Setup(info);
    VaskWindow::SetSize(bitmaps->GetWidth(), bitmaps->GetHeight());
    MakeBuffer();
    return VaskControl::Create(x, y, parent, id, group, style);
}

bool VaskListBox::Create(VaskListBoxInfo &info, int x, int y, wxWindow *parent, wxFont &font, int id,
                         VaskControlGroup *group, long style)
{
    Setup(info);
    m_font = font;
    m_bFontGiven = true;
    VaskWindow::SetSize(bitmaps->GetWidth(), bitmaps->GetHeight());
    MakeBuffer();
    SetFont(font);
    return VaskControl::Create(x, y, parent, id, group, style);
}

bool VaskListBox::Show(bool show)
{
    return VaskWindow::Show(show);
}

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

void VaskListBox::HideExpandedBox()
{
    CloseExpandedList(m_pExpanded);
}

void VaskListBox::Append()
{
    AppendEntry(new VaskListBoxSeperator);
}

void VaskListBox::Append(const VaskString &text, void *data)
{
    AppendEntry(new VaskListBoxText(this, text, data));
}

void VaskListBox::Insert(int index)
{
    InsertEntry(VASK_SOURCE, index, new VaskListBoxSeperator);
}

void VaskListBox::Insert(int index, const VaskString &text, void *data)
{
    InsertEntry(VASK_SOURCE, index, new VaskListBoxText(this, text, data));
}

void VaskListBox::Delete(int index)
{
    DeleteEntry(VASK_SOURCE, index);
}

bool VaskListBox::Delete(const VaskString &text)
{
    return DeleteEntry(text);
}

void *VaskListBox::GetItemData(int index) const
{
    return EntryAt(VASK_SOURCE, index).GetClientData();
}

VaskString VaskListBox::GetItemText(int index) const
{
    return EntryAt(VASK_SOURCE, index).GetString();
}

void VaskListBox::SetItemText(int index, const VaskString &text)
{
    VaskListBoxElement &entry = EntryAt(VASK_SOURCE, index);
    entry.SetString(text);
    if (index == selected)
    {
        m_shownText = entry.GetString();
        Refresh(false);
    }
}

void VaskListBox::ClearAll()
{
    HideExpandedBox();
    elements.clear();
    m_shownText.clear();
    selected = -1;
    Refresh(false);
}

void VaskListBox::SetSelected(int position, bool notify)
{
    const size_t index = static_cast<size_t>(position);
    if (!(index < elements.size() || position == -1))
        VaskFail("index < elements.size() || index == -1");
    selected = position;
    m_shownText = position >= 0 ? elements[index]->GetString() : VaskString();
    if (m_pControlGroup != nullptr && notify)
        m_pControlGroup->ControlSelected(static_cast<unsigned int>(GetId()), this);
    Refresh(false);
}

void VaskListBox::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    if (!m_backBuffer.IsOk())
        return;
    const int w = m_backBuffer.GetWidth();
    const int h = m_backBuffer.GetHeight();
    wxMemoryDC b(m_backBuffer);
    if (m_bFontGiven)
    {
        b.SetFont(m_font);
        dc->SetFont(m_font);
    }
    const wxBitmap *image = nullptr;
    if (!(m_bOver && bitmaps->GetImage(VIT_ON_MOUSE_OVER, image) && image != nullptr && image->IsOk()))
        if (!bitmaps->GetImage(VIT_ON, image) || image == nullptr || !image->IsOk())
            image = nullptr;
    if (image != nullptr)
        BlitBitmap(b, 0, 0, *image);
    else
    {
        b.SetBackground(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
        b.Clear();
    }
    b.SetTextForeground(textColour);
    b.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    if (m_bFontGiven && textWidth >= 1 && textHeight >= 1)
    {
        b.SetClippingRegion(textLeft, textTop, textWidth, textHeight);
        const std::vector<int> bounds = CharBounds(m_shownText);
        size_t chars = bounds.size() - 1;
        auto widthOf = [&](size_t n) {
            wxCoord tw = 0, th = 0;
            b.GetTextExtent(ToWx(m_shownText.substr(0, static_cast<size_t>(bounds[n]))), &tw, &th);
            return static_cast<int>(tw);
        };
        const size_t all = chars;
        while (chars > 0 && textLeft + widthOf(chars) > textWidth - 4)
            --chars;
        wxString shown = ToWx(m_shownText.substr(0, static_cast<size_t>(bounds[chars])));
        if (chars < all)
            shown += "....";
        b.DrawText(shown, textLeft, textTop);
        b.DestroyClippingRegion();
    }
    dc->Blit(0, 0, w, h, &b, 0, 0, wxCOPY, false);
    b.SelectObject(wxNullBitmap);
}

void VaskListBox::LocalEnterWindow(wxMouseEvent &)
{
    if (!GetEnabled())
        return;
    m_bOver = true;
    Refresh(false);
}

void VaskListBox::LocalLeaveWindow(wxMouseEvent &)
{
    if (!GetEnabled())
        return;
    m_bOver = false;
    Refresh(false);
}

void VaskListBox::LocalLeftDown(wxMouseEvent &)
{
    if (!GetEnabled() || m_pExpanded != nullptr)
        return;
    if (m_pDisplayCallback != nullptr)
        m_pDisplayCallback->UpDateData(this);
    if (elements.empty())
        return;
    const int width = GetWidth();
    const ExpandedListPlace place = PlaceExpandedList(*this, *this, width);
    auto *list = new ExpandedVaskListBox(this, nullptr, m_font, m_bFontGiven, place.x, place.y, width, place.height,
                                         place.offset);
    m_pExpanded = list;
    list->SetBackgroundColour(listColour);
    list->SetForegroundColour(textColour);
    list->Show(true);
    // Without a window manager a new top-level window gets no keyboard focus of its own.
    list->SetFocus();
    list->CaptureMouse();
}
