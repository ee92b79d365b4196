// Composes the bar in an off-screen bitmap and copies it to the target in one go, so no half-drawn
// state shows. SetPrecentage stores the clamped value and paints through a client DC; OnDraw takes
// its progress from that stored number, so a later repaint gives the same face. Both markers must
// be loaded, since drawing dereferences them.
#define APP_SOURCE "app/VaskStatusBarWidget"
#include "VaskStatusBarWidget.h"

#include <cmath>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "AppAssert.h"
#include "AssetManager.h"
#include "VaskAsset.h"

float ClampPercentage(float percent)
{
    // A NaN fails both comparisons, so without its own test it would be returned unchanged.
    if (std::isnan(percent) || percent < 0.0f)
        return 0.0f;
    return percent > 100.0f ? 100.0f : percent;
}

VaskStatusBarWidget::VaskStatusBarWidget(wxWindow *parent, wxColour background, wxColour text, const wxPoint &pos,
                                         const wxSize &size, long style)
    : VaskWindow(pos.x, pos.y, size.GetWidth(), size.GetHeight(), parent, -1, style | wxNO_BORDER),
      m_background(background), m_text(text)
{
    const bool filled = g_VaskAsset->LoadImageCached("status_marker.sts", m_pFilledMarker);
    const bool empty = g_VaskAsset->LoadImageCached("status_inv_marker.sts", m_pEmptyMarker);
    AppAssert(filled && empty && m_pFilledMarker && m_pEmptyMarker);
    m_offScreen = wxBitmap(size.GetWidth(), size.GetHeight(), -1);
}

void VaskStatusBarWidget::SetPrecentage(float percent)
{
    const float clamped = ClampPercentage(percent);
    if (static_cast<float>(m_lastPercentage) == clamped)
        return;
    m_lastPercentage = static_cast<int>(clamped);
    wxClientDC dc(this);
    OnDraw(&dc);
}

void VaskStatusBarWidget::OnDraw(wxDC *dc)
{
    const int p = m_lastPercentage;
    const int w = m_pFilledMarker->GetWidth();
    {
        wxMemoryDC mem(m_offScreen);
        mem.SetBackground(wxBrush(m_background));
        mem.Clear();
        // At 47 the remainder 7 fills the half-step marker and the loop fills columns 1 to 4. At
        // 100 all ten columns are filled and the half-step marker is empty.
        if (p % 10 >= 5)
            mem.DrawBitmap(*m_pFilledMarker, 5 * w, m_pFilledMarker->GetHeight(), false);
        else
            mem.DrawBitmap(*m_pEmptyMarker, 5 * w, m_pEmptyMarker->GetHeight(), false);
        for (int i = 1; i <= 10; ++i)
            mem.DrawBitmap(i <= p / 10 ? *m_pFilledMarker : *m_pEmptyMarker, i * w, 0, false);
    }
    const wxSize client = GetClientSize();
    // The drawing DC went out of scope above, which frees the bitmap to be selected again here.
    wxMemoryDC src(m_offScreen);
    dc->Blit(0, 0, client.GetWidth(), client.GetHeight(), &src, 0, 0);
}
