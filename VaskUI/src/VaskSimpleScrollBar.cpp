// Implements a narrow vertical scroll bar that paints its own tab and can carry an arrow button at
// each end. Its state is m_sliderVal, the position from 0 to 1, and m_fractionVal, the tab's share
// of the track. Dragging reaches SetSliderVal through OnMouseMove, and the buttons reach it
// through a private control group and OnUpdate; it then redraws and calls OnSliderChange if asked
// to. Tab pictures are made ahead for each position and hover state, and OnDraw only picks one and
// copies it into a buffer. A change of size is noticed in OnDraw, which then rebuilds the buffer,
// the button positions and the tab pictures.
#define VASK_SOURCE "src/VaskSimpleScrollBar"
#include "VaskSimpleScrollBar.h"

#include <cmath>

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/pen.h>

#include "Drawing.h"
#include "Filter.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"
#include "VaskControlGroup.h"
#include "VaskControlHint.h"
#include "VaskMomentBtn.h"

namespace {

constexpr int kWidth = 11;
constexpr int kEnd = 12; // an arrow button's height, the track's margin
constexpr int kMinTab = 29;

// Callers ask for smoothing on slanted strokes only; upright lines stay crisp on their pixel
// column.
void Line(wxImage &image, int x1, int y1, int x2, int y2, const wxColour &colour, bool smooth)
{
    if (smooth)
        DrawLine(*AntiAlias(CreateFilter(image)), x1, y1, x2, y2, WxCtoCA(colour));
    else
        DrawLine(*CreateFilter(image), x1, y1, x2, y2, WxCtoCA(colour));
}

wxImage Filled(int w, int h, const wxColour &fill)
{
    wxImage image(w, h);
    Clear(*CreateFilter(image), WxCtoCA(fill));
    return image;
}

wxImage Mirrored(wxImage &in, bool vertical)
{
    wxImage out(in.GetWidth(), in.GetHeight());
    std::unique_ptr<Filter> to = CreateFilter(out);
    std::unique_ptr<Filter> from = CreateFilter(in);
    if (vertical)
        FlipVert(*to, *from);
    else
        FlipHoz(*to, *from);
    return out;
}

// Returns a bitmap made with new, so the receiver has to take ownership. The artwork is drawn
// mirrored and turned the right way round here.
wxBitmap *LeftRight(wxImage image)
{
    return new wxBitmap(Mirrored(image, false));
}

} // namespace

VaskSimpleScrollBar::VaskSimpleScrollBar() = default;

VaskSimpleScrollBar::~VaskSimpleScrollBar()
{
    DeleteTabImages();
    m_pBuffer.reset();
    // The buttons leave the private group as they go; then the bar.
    delete m_pUpButton;
    delete m_pDownButton;
    m_pUpButton = nullptr;
    m_pDownButton = nullptr;
    // The buttons were built on raw pointers to these caches, so the caches go after them.
    m_pUpImages.reset();
    m_pDownImages.reset();
    if (m_pButtonGroup)
    {
        if (m_pButtonGroup->CurrentlyRegistered(static_cast<VaskControl *>(this)))
            m_pButtonGroup->DeRegister(static_cast<VaskControl *>(this));
        m_pButtonGroup.reset();
    }
    // MakeBaseTabImages allocates these caps with new and the bar owns them through plain
    // pointers.
    for (wxBitmap **cap : {&m_pBase, &m_pBottomBase, &m_pArrow, &m_pBottomArrow, &m_pHotBase, &m_pHotBottomBase,
                           &m_pHotArrow, &m_pHotBottomArrow})
    {
        delete *cap;
        *cap = nullptr;
    }
}

bool VaskSimpleScrollBar::Create(const wxColour &line, const wxColour &fill, const wxColour &highlight, int x, int y,
                                 int h, wxWindow *parent, int id, VaskControlGroupValue *group, long style)
{
    m_LineColour = line;
    m_FillColour = fill;
    m_HighlightColour = highlight;
    m_sliderVal = 0.0;
    m_bDragging = false;
    m_bTabHot = false;
    m_dragStartY = 0;
    m_dragStartVal = 0.0;
    // The width is fixed, since the tab and button artwork is drawn for exactly kWidth columns.
    const bool made = VaskControl::Create(x, y, kWidth, h, parent, id, group, style);
    MakeTabImages();
    // The buttons are made only here, so m_bEndButtons has to be set before Create.
    if (m_bEndButtons && made)
    {
        MakeButtonImages();
        m_pButtonGroup = std::make_unique<VaskControlGroup>();
        // The bar joins its own private group so that button events come back to it through
        // OnUpdate, apart from the group the caller passed.
        m_pButtonGroup->Register(static_cast<VaskControl *>(this));
        m_pUpButton = new VaskMomentBtn(m_pUpImages.get(), 0, 0, this, -1, m_pButtonGroup.get(), 0, 500, 10);
        // The down button starts where the track ends: at a height of 200 that is 12 + 176 = 188,
        // leaving 12 rows for it.
        m_pDownButton = new VaskMomentBtn(m_pDownImages.get(), 0, GetScrollStart() + GetScrollHeight(), this, -1,
                                          m_pButtonGroup.get(), 0, 500, 10);
    }
    return made;
}

int VaskSimpleScrollBar::GetScrollStart() const
{
    return m_bEndButtons ? kEnd : 0;
}

// With end buttons this is negative for heights below 24, so code that divides by the track's free
// length must check it first, as OnMouseMove does.
int VaskSimpleScrollBar::GetScrollHeight() const
{
    return m_bEndButtons ? GetHeight() - 2 * kEnd : GetHeight();
}

int VaskSimpleScrollBar::GetTabHeight() const
{
    return m_pTab ? m_pTab->GetHeight() : 0;
}

// The tab moves over the track less its own height. With a track of 176 starting at 12, a tab of
// 44 and a value of 0.5, its top is at 12 + 132 * 0.5 = 78.
int VaskSimpleScrollBar::GetTabTop() const
{
    return static_cast<int>(GetScrollStart() + (GetScrollHeight() - GetTabHeight()) * m_sliderVal);
}

bool VaskSimpleScrollBar::OnTab(int y) const
{
    const int top = GetTabTop();
    return y >= top && y < top + GetTabHeight();
}

// Paints at once instead of waiting for a paint event, so that the tab keeps up with the pointer.
void VaskSimpleScrollBar::DrawNow()
{
    wxClientDC dc(this);
    OnDraw(&dc);
}

void VaskSimpleScrollBar::SetSliderVal(double value, bool notify)
{
    // Clamping compares: a value that is not a number would pass it.
    if (!std::isfinite(value) || value == m_sliderVal)
        return;
    // The clamp yields exactly 0.0 or 1.0 at the ends, which OnDraw relies on when it compares for
    // the end pictures.
    m_sliderVal = value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value;
    if (m_bDragging)
        DrawNow();
    else
        Repaint();
    if (notify)
        OnSliderChange();
}

void VaskSimpleScrollBar::SetFractionVal(double fraction)
{
    if (!std::isfinite(fraction) || fraction == m_fractionVal)
        return;
    // Staying above zero matters because OnUpdate divides by this fraction.
    m_fractionVal = fraction < 0.0001 ? 0.0001 : fraction > 0.9999 ? 0.9999 : fraction;
    MakeTabImages();
    Repaint();
}

void VaskSimpleScrollBar::OnSliderChange() {}

void VaskSimpleScrollBar::OnMouseButton()
{
    int x = 0, y = 0;
    GetLastMousePos(x, y);
    if (GetMouseDown())
    {
        // Elsewhere on the track nothing happens: the bar has no page steps.
        if (OnTab(y))
        {
            m_bDragging = true;
            CaptureMouse();
            // The drag is measured from this anchor and not from the last move, so rounding does
            // not add up.
            m_dragStartY = y;
            m_dragStartVal = m_sliderVal;
        }
        return;
    }
    m_bDragging = false;
    ReleaseMouse();
    // With m_bDragging already cleared, this call leaves the value alone and only brings the hover
    // state up to date.
    OnMouseMove(x, y);
}

void VaskSimpleScrollBar::OnMouseMove(int x, int y)
{
    bool hot = OnTab(y) && x >= 0 && x <= GetWidth();
    double value = m_sliderVal;
    if (m_bDragging)
    {
        // While dragging, the tab stays highlighted even if the pointer leaves it.
        hot = true;
        const int range = GetScrollHeight() - GetTabHeight();
        // Pointer travel as a share of the tab's free travel: 33 pixels in a free length of 132
        // add 0.25. A tab that fills the track has nowhere to go and gives 0.
        value = range <= 0 ? 0.0 : m_dragStartVal + static_cast<double>(y - m_dragStartY) / range;
    }
    if (value != m_sliderVal)
    {
        // Set before SetSliderVal, because that call may draw at once and reads the hover state.
        m_bTabHot = hot;
        SetSliderVal(value, true);
    }
    else if (hot != m_bTabHot)
    {
        m_bTabHot = hot;
        DrawNow();
    }
}

void VaskSimpleScrollBar::OnMouseLeaving()
{
    if (m_bTabHot && !m_bDragging)
    {
        m_bTabHot = false;
        Repaint();
    }
}

// Turns the hints of the two arrow buttons into steps of the slider. Other hints and other senders
// are ignored, and a null hint fails the cast and is ignored too.
void VaskSimpleScrollBar::OnUpdate(unsigned int, VaskControl *sender, VaskControlHint *hint)
{
    if (sender == this)
        return;
    auto *moment = dynamic_cast<VaskMomentHint *>(hint);
    if (moment == nullptr || sender == nullptr || !HasUsableSize())
        return;
    const bool up = sender == m_pUpButton;
    if (!up && sender != m_pDownButton)
        return;
    const double step = moment->m_bFirst ? m_initialStepVal : m_momentStepVal;
    // The height divided by the tab's share is the full scrolled length, so a step is measured
    // against that. At a height of 200 and a fraction of 0.25 the length is 800, and a step of 16
    // moves the slider by 0.02.
    const double delta = step / (GetHeight() / m_fractionVal);
    SetSliderVal(up ? m_sliderVal - delta : m_sliderVal + delta, true);
}

void VaskSimpleScrollBar::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    ClearDirty();
    const int w = GetWidth(), h = GetHeight();
    if (w < 1 || h < 1)
    {
        // Nothing to compose until the bar has a size.
        dc->SetBackground(wxBrush(m_FillColour, wxBRUSHSTYLE_SOLID));
        dc->Clear();
        return;
    }
    // Dropping the buffer on a size change also triggers the new layout below.
    if (m_pBuffer && (m_pBuffer->GetWidth() != w || m_pBuffer->GetHeight() != h))
        m_pBuffer.reset();
    if (!m_pBuffer)
    {
        m_pBuffer = std::make_unique<wxBitmap>(w, h, wxBITMAP_SCREEN_DEPTH);
        if (m_pUpButton != nullptr)
            m_pUpButton->SetPosition(0, 0);
        if (m_pDownButton != nullptr)
            m_pDownButton->SetPosition(0, h - m_pDownButton->GetHeight());
        MakeTabImages();
    }
    wxMemoryDC buffer(*m_pBuffer);
    buffer.SetBrush(wxBrush(m_FillColour, wxBRUSHSTYLE_SOLID));
    buffer.SetPen(wxPen(m_LineColour, 1, wxPENSTYLE_SOLID));
    buffer.SetBackground(wxBrush(m_FillColour, wxBRUSHSTYLE_SOLID));
    buffer.Clear();
    if (m_bEndButtons)
    {
        // The track line lies on the right edge when m_bLeft is set and on the left edge
        // otherwise.
        const int x = m_bLeft ? w - 1 : 0;
        buffer.DrawLine(x, GetScrollStart(), x, GetScrollStart() + GetScrollHeight());
    }
    const wxBitmap *tab = nullptr;
    // Six pictures cover middle, start and end, each plain or highlighted.
    if (m_sliderVal == 0.0)
        tab = m_bTabHot ? m_pHotTabAtStart.get() : m_pTabAtStart.get();
    else if (m_sliderVal == 1.0)
        tab = m_bTabHot ? m_pHotTabAtEnd.get() : m_pTabAtEnd.get();
    else
        tab = m_bTabHot ? m_pHotTab.get() : m_pTab.get();
    if (tab != nullptr)
    {
        wxMemoryDC source;
        source.SelectObjectAsSource(*tab);
        const int top = GetTabTop();
        // One column of the tab is left out, on the side where the track line runs, so the line
        // stays visible beside the tab.
        if (m_bLeft)
            buffer.Blit(0, top, tab->GetWidth() - 1, tab->GetHeight(), &source, 0, 0, wxCOPY, false);
        else
            buffer.Blit(1, top, tab->GetWidth() - 1, tab->GetHeight(), &source, 1, 0, wxCOPY, false);
    }
    const wxSize client = GetClientSize();
    dc->Blit(0, 0, client.GetWidth(), client.GetHeight(), &buffer, 0, 0, wxCOPY, false);
    // wx allows a bitmap in only one memory DC at a time, so it is released for the next paint.
    buffer.SelectObject(wxNullBitmap);
}

void VaskSimpleScrollBar::DeleteTabImages()
{
    m_pTab.reset();
    m_pTabAtEnd.reset();
    m_pTabAtStart.reset();
    m_pHotTab.reset();
    m_pHotTabAtEnd.reset();
    m_pHotTabAtStart.reset();
}

// Gives the tab its share of the track but no less than kMinTab: a track of 176 gives 44 at 0.25,
// while at 0.1 the 17 rows become 29. On a short track the minimum can exceed the track itself.
int VaskSimpleScrollBar::TabHeight(int trackHeight, double fraction)
{
    const int height = static_cast<int>(trackHeight * fraction);
    return height <= kMinTab - 1 ? kMinTab : height;
}

std::unique_ptr<wxBitmap> VaskSimpleScrollBar::MakeTab(int height, const wxColour &pen, const wxColour &fill,
                                                       const wxBitmap &topCap, const wxBitmap &bottomCap)
{
    auto tab = std::make_unique<wxBitmap>(kWidth, height, wxBITMAP_SCREEN_DEPTH);
    wxMemoryDC dc(*tab);
    dc.SetBackground(wxBrush(fill, wxBRUSHSTYLE_SOLID));
    dc.Clear();
    dc.SetPen(wxPen(pen, 1, wxPENSTYLE_SOLID));
    // The end point is not drawn, so the sides cover rows 12 to height - 13 and overlap each
    // 13-row cap by one row. The caps are drawn afterwards and settle those rows. At the minimum
    // height of 29, three rows remain between the caps.
    dc.DrawLine(0, kEnd, 0, height - kEnd);
    dc.DrawLine(kWidth - 1, kEnd, kWidth - 1, height - kEnd);
    dc.DrawBitmap(topCap, 0, 0, false);
    dc.DrawBitmap(bottomCap, 0, height - bottomCap.GetHeight(), false);
    dc.SelectObject(wxNullBitmap);
    return tab;
}

void VaskSimpleScrollBar::MakeTabImages()
{
    const int tabHeight = TabHeight(GetScrollHeight(), m_fractionVal);
    // The pictures depend on the fraction only through the height, so an equal height needs no new
    // ones.
    if (m_pTab && m_pTab->GetHeight() == tabHeight)
        return;
    DeleteTabImages();
    // The caps do not depend on the tab's height, so they are made once and reused for later
    // sizes.
    if (m_pBase == nullptr)
    {
        MakeBaseTabImages(m_pBase, m_pBottomBase, m_pArrow, m_pBottomArrow, m_LineColour, m_FillColour);
        MakeBaseTabImages(m_pHotBase, m_pHotBottomBase, m_pHotArrow, m_pHotBottomArrow, m_HighlightColour,
                          m_FillColour);
    }
    auto make = [&](const wxColour &pen, const wxBitmap *topCap, const wxBitmap *bottomCap) {
        return MakeTab(tabHeight, pen, m_FillColour, *topCap, *bottomCap);
    };
    // An arrow marks a direction in which the tab can still move, so the start picture has a plain
    // top cap and the end picture a plain bottom cap.
    m_pTab = make(m_LineColour, m_pArrow, m_pBottomArrow);
    m_pTabAtEnd = make(m_LineColour, m_pArrow, m_pBottomBase);
    m_pTabAtStart = make(m_LineColour, m_pBase, m_pBottomArrow);
    m_pHotTab = make(m_HighlightColour, m_pHotArrow, m_pHotBottomArrow);
    m_pHotTabAtEnd = make(m_HighlightColour, m_pHotArrow, m_pHotBottomBase);
    m_pHotTabAtStart = make(m_HighlightColour, m_pHotBase, m_pHotBottomArrow);
}

// Draws one set of caps in the given line colour and stores new bitmaps in the four references.
// They must be null on entry, or the bitmaps they held would leak.
void VaskSimpleScrollBar::MakeBaseTabImages(wxBitmap *&base, wxBitmap *&bottomBase, wxBitmap *&arrow,
                                            wxBitmap *&bottomArrow, const wxColour &line, const wxColour &fill)
{
    VaskAssert(!base);
    VaskAssert(!bottomBase);
    VaskAssert(!arrow);
    VaskAssert(!bottomArrow);
    wxImage baseCap = Filled(kWidth, 13, fill);
    DrawArc(*AntiAlias(CreateFilter(baseCap)), 10, 1, 0, 10, WxCtoCA(line));
    Line(baseCap, 10, 0, 10, 12, line, false);
    Line(baseCap, 0, 10, 0, 12, line, false);
    // Copy gives the arrow cap its own pixels. An ordinary wxImage copy shares them by reference
    // count.
    wxImage arrowCap = baseCap.Copy();
    Line(arrowCap, 5, 8, 3, 12, line, true);
    Line(arrowCap, 5, 8, 7, 12, line, true);
    base = LeftRight(baseCap);
    // The bottom caps are the top ones flipped vertically, so a change to the drawing above
    // reaches both ends.
    bottomBase = LeftRight(Mirrored(baseCap, true));
    arrow = LeftRight(arrowCap);
    bottomArrow = LeftRight(Mirrored(arrowCap, true));
}

void VaskSimpleScrollBar::MakeButtonImages()
{
    m_pUpImages = std::make_unique<VaskwxBitmapCache>();
    m_pDownImages = std::make_unique<VaskwxBitmapCache>();
    wxImage face = Filled(kWidth, kEnd, m_FillColour);
    DrawArc(*AntiAlias(CreateFilter(face)), 1, 0, 10, 9, WxCtoCA(m_LineColour));
    Line(face, 10, 10, 10, 12, m_LineColour, false);
    auto chevron = [&](const wxColour &colour) {
        wxImage image = face.Copy();
        Line(image, 3, 7, 1, 11, colour, true);
        Line(image, 3, 7, 5, 11, colour, true);
        return image;
    };
    wxImage normal = chevron(m_LineColour);
    wxImage highlighted = chevron(m_HighlightColour);
    // The disabled look is the bare face without a chevron.
    wxImage disabled = face.Copy();
    struct Slots
    {
        VaskwxBitmapCache *cache;
        bool down;
    };
    for (const Slots &s : {Slots{m_pUpImages.get(), false}, Slots{m_pDownImages.get(), true}})
    {
        // Each call makes a fresh bitmap, so no two slots share one even though the normal picture
        // is used twice. The down button gets the up button's artwork turned upside down.
        auto take = [&](wxImage &image) { return LeftRight(s.down ? Mirrored(image, true) : image); };
        s.cache->AssignImageOwn(VIT_OFF, take(normal));
        s.cache->AssignImageOwn(VIT_OFF_MOUSE_OVER, take(highlighted));
        s.cache->AssignImageOwn(VIT_OFF_DOWN, take(normal));
        s.cache->AssignImageOwn(VIT_DISABLED_OFF, take(disabled));
    }
}
