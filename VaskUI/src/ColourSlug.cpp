/*
 * Draws a gradient as a strip of colour columns between two scroll buttons, and adds a point where
 * the strip is clicked. RecalcColours samples the gradient once per column into m_colours, and
 * painting uses that cache until the strip is dirty or changes width. The display range decides
 * which part is visible; Scroll moves it, and the buttons are disabled at the ends of 0 to 1.
 * Button hints arrive through the private m_buttonGroup, while gradient hints travel through
 * m_pControlGroup.
 */
#include "ColourSlug.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "CrispDC.h"
#include "Gradient.h"
#include "GraphicsFunctions.h"
#include "dprintf.h"

namespace {
const unsigned int kSlugId = 101;
const int kLeftButtonId = 110;
const int kRightButtonId = 111;
// First column right of the frame line at x = 15. The interior leaves 16 pixels on each side: a
// width of 400 gives 368 columns, 16 to 383, with the right frame line at 384.
const int kInteriorLeft = 16;
const int kInteriorHeight = 75;
} // namespace

SlugButtonGroup::~SlugButtonGroup() = default;

ColourSlug::ColourSlug()
{
    m_buttonGroup.Register(kSlugId, this);
}

ColourSlug::~ColourSlug()
{
    m_buttonGroup.DeRegister(kSlugId, true);
}

bool ColourSlug::Create(RESOURCES &res, int x, int y, int w, int h, wxWindow *parent, int id, VaskControlGroup *group,
                        long style)
{
    const bool made = VaskControl::Create(x, y, w, h, parent, id, group, style);
    if (made)
    {
        m_leftButton.Create(res.leftButtonImages, 0, 0, this, kLeftButtonId, &m_buttonGroup, 0, 500, 50);
        m_rightButton.Create(res.rightButtonImages, w - 15, 0, this, kRightButtonId, &m_buttonGroup, 0, 500, 50);
    }
    // Set after the buttons are made, so that the full range disables both of them.
    SetDisplayRange(0.0, 1.0);
    return made;
}

void ColourSlug::SetDisplayRange(double min, double max)
{
    GradientControlComp::SetDisplayRange(min, max);
    // The range may be set before Create, when the buttons have no windows yet.
    if (m_leftButton.GetHandle() != nullptr)
        m_leftButton.SetEnabled(min > 0.0);
    if (m_rightButton.GetHandle() != nullptr)
        m_rightButton.SetEnabled(max < 1.0);
}

void ColourSlug::GetInteriorSize(int &width, int &height) const
{
    // A window narrower than 32 pixels gives a width of 0, never a negative one, which
    // RecalcColours could not use as a size.
    width = std::max(0, GetClientSize().x - 32);
    height = kInteriorHeight;
}

void ColourSlug::RecalcColours()
{
    int n = 0, h = 0;
    GetInteriorSize(n, h);
    m_colours.resize(static_cast<size_t>(n));
    // The first column shows the minimum and the last the maximum: 5 columns over 0 to 1 give
    // steps of 0.25. A single column has no step and avoids the division by zero.
    const double step = n > 1 ? (m_displayMax - m_displayMin) / (n - 1) : 0.0;
    for (int i = 0; i < n; ++i)
    {
        COLDATA &entry = m_colours[static_cast<size_t>(i)];
        entry.position = m_displayMin + step * i;
        if (m_pGradient != nullptr)
            m_pGradient->GetColour(entry.position, entry.colour);
        else
            entry.colour = Color(1.0, 1.0, 0.0);
    }
    ClearDirty();
}

void ColourSlug::DrawInterior(wxDC *dc, int x, int y, int width, int height)
{
    // Also bounded by the cache, so a width larger than the last sampling cannot read past its
    // end.
    for (int i = 0; i < width && i < static_cast<int>(m_colours.size()); ++i)
    {
        dc->SetPen(wxPen(CtoWxC(m_colours[static_cast<size_t>(i)].colour)));
        dc->DrawLine(x + i, y, x + i, y + height);
    }
}

void ColourSlug::DrawFrame(wxDC *dc)
{
    const wxSize size = GetClientSize();
    const int w = size.x, h = size.y;
    dc->DrawLine(15, 0, 15, h - 1);
    dc->DrawLine(w - 16, 0, w - 16, h - 1);
    dc->DrawLine(15, 0, w - 15, 0);
    dc->DrawLine(15, h - 1, w - 15, h - 1);
}

void ColourSlug::OnDraw(wxDC *dc)
{
    const wxSize size = GetClientSize();
    const int w = size.x, h = size.y;
    int n = 0, ih = 0;
    GetInteriorSize(n, ih);
    // A resized strip samples again at its new width, dirty or not.
    if (IsDirty() || m_colours.size() != static_cast<size_t>(n))
        RecalcColours();
    if (w <= 0 || h <= 0)
        return;

    PaintOffScreen(dc, w, h, [&](wxMemoryDC &memory) {
        const wxColour fg = GetFgColour();
        const wxColour bg = GetBgColour();
        const wxPen fgPen(fg);
        memory.SetPen(fgPen);
        memory.SetBrush(wxBrush(bg));
        memory.DrawRectangle(0, 0, w, h / 2);
        memory.SetBrush(wxBrush(fg));
        memory.DrawRectangle(0, h / 2, w, h / 2);
        DrawInterior(&memory, kInteriorLeft, 1, n, ih);
        // DrawInterior leaves the pen in the last column's colour, and DrawFrame draws with
        // whatever pen is set.
        memory.SetPen(fgPen);
        DrawFrame(&memory);
    });
}

// Accepts columns 16 to n + 15 and gives their gradient position; elsewhere it sets -1 and returns
// false. The y coordinate is not used.
bool ColourSlug::GetValue(int x, int, double &value) const
{
    int n = 0, h = 0;
    GetInteriorSize(n, h);
    if (x > 15 && x <= n + 15)
    {
        value = m_displayMin + (m_displayMax - m_displayMin) * (x - 14) / n;
        // The last columns map past the maximum; no point may leave the range.
        value = std::min(std::max(value, m_displayMin), m_displayMax);
        return true;
    }
    value = -1.0;
    return false;
}

void ColourSlug::OnMouseDownLeft()
{
    if (!GetMouseDownLeft())
        return;
    int x = 0, y = 0, downX = 0, downY = 0;
    GetLastMousePos(x, y);
    GetLastDownPos(downX, downY);
    // Only a click counts: a pointer more than 2 pixels from where the button went down adds
    // nothing.
    if (std::abs(x - downX) > 2 || std::abs(y - downY) > 2)
        return;
    double position = 0.0;
    if (!GetValue(x, y, position) || m_pGradient == nullptr)
        return;
    Gradient::CONTROL_POINT point;
    // The new point takes the colour the gradient already has at that place, with all three
    // channels set.
    m_pGradient->GetColour(position, point.colour);
    point.position = position;
    point.hasRed = point.hasGreen = point.hasBlue = true;
    const unsigned int added = m_pGradient->AddPoint(point);
    // An id of 0 means that no point was added, so nobody is told.
    if (added != 0 && m_pControlGroup != nullptr)
    {
        GradientHintAdd hint(added);
        m_pControlGroup->Update(static_cast<unsigned int>(GetId()), this, &hint);
    }
}

// Moves the range by its own width, or by what is left before 0 or 1, so its width stays the same.
// A range of 0.5 to 0.75 moves up to 0.75 to 1; a range of 0.1 to 0.5 moves down by only 0.1, to 0
// to 0.4.
void ColourSlug::Scroll(bool towardsMaximum)
{
    const double span = m_displayMax - m_displayMin;
    double step = 0.0;
    if (!towardsMaximum && m_displayMin > 0.0)
        step = -std::min(span, m_displayMin);
    else if (towardsMaximum && m_displayMax < 1.0)
        step = std::min(span, 1.0 - m_displayMax);
    if (step == 0.0)
        return;
    m_displayMin += step;
    m_displayMax += step;
    SetDirty();
    Repaint();
    if (m_pControlGroup != nullptr)
    {
        // OnUpdate ignores this hint when it comes back, which is why the range was changed and
        // repainted above.
        GradientHintRange hint(m_displayMin, m_displayMax);
        m_pControlGroup->Update(0, this, &hint);
    }
}

void ColourSlug::UpdateButtons()
{
    const bool minEnable = m_displayMin != 0.0;
    const bool maxEnable = m_displayMax != 1.0;
    if (m_leftButton.GetHandle() != nullptr)
        m_leftButton.SetEnabled(minEnable);
    if (m_rightButton.GetHandle() != nullptr)
        m_rightButton.SetEnabled(maxEnable);
    dprintf(" Min = %f, Max = %f, MinEnable = %d, MaxEnable = %d\n", m_displayMin, m_displayMax, minEnable, maxEnable);
}

void ColourSlug::OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint)
{
    if (sender == this)
        return;
    if (dynamic_cast<GradientHintMove *>(hint) != nullptr)
    {
        // A moved point or a toggled channel changes the colours, so the cached columns must be
        // sampled again.
        SetDirty();
        Repaint();
    }
    else if (dynamic_cast<VaskMomentHint *>(hint) != nullptr)
    {
        if (sender == &m_leftButton)
            Scroll(false);
        else if (sender == &m_rightButton)
            Scroll(true);
    }
    else
        GradientControlComp::OnUpdate(id, sender, hint);
    // Run after every hint from elsewhere, since handling it may have changed the range.
    UpdateButtons();
}
