/*
 * Draws a small picture of the whole gradient: an axis line, a dot for each control point and a
 * strip of sampled colours beneath. The samples are cached in m_colours, one for each pixel
 * between the margins. OnUpdate marks the cache dirty when a hint affects the colours, and the
 * next OnDraw refills it through RecalcColours, so a mere change of selection repaints without
 * sampling.
 */
#include "GradientSummary.h"

#include <algorithm>
#include <cmath>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "CrispDC.h"
#include "Gradient.h"
#include "GraphicsFunctions.h"

GradientSummary::GradientSummary() = default;

GradientSummary::~GradientSummary() = default;

bool GradientSummary::Create(int x, int y, int w, int h, wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    return VaskControl::Create(x, y, w, h, parent, id, group, style);
}

void GradientSummary::SetSpace(int left, int right)
{
    m_spaceLeft = left;
    m_spaceRight = right;
}

int GradientSummary::GetActiveWidth() const
{
    // Never negative, because the result becomes a vector size in RecalcColours; a negative width
    // cast to size_t would be huge.
    return std::max(0, GetClientSize().x - m_spaceLeft - m_spaceRight);
}

int GradientSummary::PositionToPixel(double position) const
{
    // Points lie in [0, 1]; anything else is drawn at the nearer end.
    const double p = std::isnan(position) ? 0.0 : std::min(std::max(position, 0.0), 1.0);
    // With margins of 10 in a width of 200, position 0.5 gives 10 + 90 = 100 and position 1 gives
    // 190, where the axis ends.
    return m_spaceLeft + static_cast<int>(GetActiveWidth() * p);
}

void GradientSummary::RecalcColours()
{
    const int n = GetActiveWidth();
    // Green goes to newly added entries, and stays there while no gradient is bound.
    m_colours.resize(static_cast<size_t>(n), Color(0.0, 1.0, 0.0));
    if (m_pGradient != nullptr)
    {
        // Dividing by n - 1 puts the first sample at 0 and the last at exactly 1: for n = 180, i =
        // 179 gives 179 / 179. A single pixel samples at 0, which avoids dividing by zero.
        for (int i = 0; i < n; ++i)
            m_pGradient->GetColour(n > 1 ? static_cast<double>(i) / (n - 1) : 0.0, m_colours[static_cast<size_t>(i)]);
    }
    ClearDirty();
}

void GradientSummary::OnDraw(wxDC *dc)
{
    const wxSize size = GetClientSize();
    const int w = size.x, h = size.y;
    if (w <= 0 || h <= 0)
        return;
    PaintOffScreen(dc, w, h, [&](wxMemoryDC &memory) {
        const wxColour fg = GetFgColour();
        const wxColour bg = GetBgColour();
        const wxPen fgPen(fg), bgPen(bg);
        const wxBrush fgBrush(fg), bgBrush(bg);

        memory.SetPen(bgPen);
        memory.SetBrush(bgBrush);
        memory.DrawRectangle(0, 0, w, h);
        memory.SetPen(fgPen);
        memory.DrawLine(m_spaceLeft, 0, w - m_spaceRight, 0);
        memory.DrawLine(m_spaceLeft, 0, m_spaceLeft, 2);
        memory.DrawLine(w - m_spaceRight, 0, w - m_spaceRight, 2);

        // A resized summary samples again at its new width, dirty or not.
        if (IsDirty() || m_colours.size() != static_cast<size_t>(GetActiveWidth()))
            RecalcColours();

        if (m_pGradient != nullptr)
        {
            memory.SetPen(fgPen);
            memory.SetBrush(fgBrush);
            bool selectedSeen = false;
            int selectedX = 0;
            for (const Gradient::CONTROL_POINT &point : m_pGradient->GetSortedPoints())
            {
                const int x = PositionToPixel(point.position);
                // The selected point is held back and drawn after the loop, so that no neighbour
                // covers it. Its 6-pixel dot has the same centre height as the 4-pixel ones: 3 + 3
                // = 4 + 2.
                if (point.id == m_selected)
                {
                    selectedSeen = true;
                    selectedX = x;
                    continue;
                }
                memory.DrawEllipse(x - 2, 4, 4, 4);
            }
            if (selectedSeen)
            {
                memory.SetPen(*wxRED_PEN);
                memory.SetBrush(*wxRED_BRUSH);
                memory.DrawEllipse(selectedX - 3, 3, 6, 6);
                memory.SetPen(fgPen);
                memory.SetBrush(fgBrush);
            }
        }

        for (size_t i = 0; i < m_colours.size(); ++i)
        {
            memory.SetPen(wxPen(CtoWxC(m_colours[i])));
            const int x = m_spaceLeft + static_cast<int>(i);
            // wx leaves out a line's end point, so the strip fills rows 12 to 15.
            memory.DrawLine(x, 12, x, 16);
        }
    });
}

void GradientSummary::OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint)
{
    if (sender == this)
        return;
    if (auto *add = dynamic_cast<GradientHintAdd *>(hint))
    {
        SetSelect(add->id);
        SetDirty();
        // Range and move hints are caught here because the base class would store the range and
        // has no branch for moves, while this view covers [0, 1] throughout.
        Repaint();
    }
    else if (dynamic_cast<GradientHintRange *>(hint) != nullptr || dynamic_cast<GradientHintMove *>(hint) != nullptr)
    {
        SetDirty();
        Repaint();
    }
    else if (auto *select = dynamic_cast<GradientHintSelect *>(hint))
    {
        SetSelect(select->id);
        Repaint();
    }
    else
        GradientControlComp::OnUpdate(id, sender, hint);
}
