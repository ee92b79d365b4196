// Draws a slider as a knob bitmap over a track bitmap, straight to the given DC with no buffer
// between. The full constructor just calls Create, which gives the control the track's size and
// the base slider the knob's size.
#define VASK_SOURCE "src/VaskSliderC"
#include "VaskSliderC.h"

#include <wx/dc.h>

#include "VaskAssert.h"

VaskSliderC::VaskSliderC() = default;

VaskSliderC::VaskSliderC(const wxBitmap *knob, const wxBitmap *track, int travelStart, int endMargin, int x, int y,
                         wxWindow *parent, int id, VaskControlGroupValue *group, long style)
{
    Create(knob, track, travelStart, endMargin, x, y, parent, id, group, style);
}

VaskSliderC::~VaskSliderC() = default;

bool VaskSliderC::Create(const wxBitmap *knob, const wxBitmap *track, int travelStart, int endMargin, int x, int y,
                         wxWindow *parent, int id, VaskControlGroupValue *group, long style)
{
    VaskAssert(knob != nullptr && track != nullptr);
    // Kept by pointer and not deleted here, so both bitmaps must outlive the control.
    m_pKnob = knob;
    m_pTrack = track;
    const bool made = VaskSlider::Create(x, y, track->GetHeight(), track->GetWidth(), parent, id, group, style);
    SetupSlider(travelStart, knob->GetWidth(), knob->GetHeight(), endMargin);
    return made;
}

void VaskSliderC::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    if (m_pKnob == nullptr || m_pTrack == nullptr)
        return;
    dc->DrawBitmap(*m_pTrack, 0, 0, false);
    // The track is drawn first and covers the knob's old place.
    dc->DrawBitmap(*m_pKnob, GetCurPosition(), 1, false);
}
