// The slider drawn from a knob image over a track image; the control takes
// the track image's size. Both images stay the caller's.
#ifndef VASKUI_VASKSLIDERC_H
#define VASKUI_VASKSLIDERC_H

#include <wx/bitmap.h>

#include "VaskSlider.h"

class VaskSliderC : public VaskSlider
{
public:
    // No window and no images; Create must follow.
    VaskSliderC();
    // The knob's left edge travels from travelStart to the track's width less
    // the knob's width and the end margin.
    VaskSliderC(const wxBitmap *knob, const wxBitmap *track, int travelStart, int endMargin, int x, int y,
                wxWindow *parent, int id, VaskControlGroupValue *group, long style);
    ~VaskSliderC() override;

    // The track, then the knob 1 pixel from the top whatever the heights.
    void OnDraw(wxDC *dc) override;

    using VaskSlider::Create;
    bool Create(const wxBitmap *knob, const wxBitmap *track, int travelStart, int endMargin, int x, int y,
                wxWindow *parent, int id, VaskControlGroupValue *group, long style);

private:
    const wxBitmap *m_pKnob = nullptr; // the caller's
    const wxBitmap *m_pTrack = nullptr;
};

#endif
