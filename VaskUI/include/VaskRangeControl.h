// The range bar running left to right (see VaskRangeBar): the track spans x
// from scrollX1 to scrollX2, the handles sit above the bar's ends, and a
// handle is taken on the whole strip beside the bar's end, from the handle's
// top down to the track's bottom.
#ifndef VASKUI_VASKRANGECONTROL_H
#define VASKUI_VASKRANGECONTROL_H

#include "VaskRangeBar.h"

class VaskRangeControl : public VaskRangeBar
{
public:
    VaskRangeControl(const Color &barColour, const Color &groundColour, int handleWidth, int handleHeight, int scrollX1,
                     int scrollY1, int scrollX2, int scrollY2, const wxBitmap *background);
    ~VaskRangeControl() override;

    void OnDraw(wxDC *dc) override;
    void OnMouseButton() override;
};

#endif
