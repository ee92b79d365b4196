// The range bar running top to bottom (see VaskRangeBar): the track spans y
// from scrollY1 to scrollY2, both handles stand right of the bar at its top
// and bottom ends, and a handle is taken only on its own column.
#ifndef VASKUI_VASKVERTRANGECONTROL_H
#define VASKUI_VASKVERTRANGECONTROL_H

#include "VaskRangeBar.h"

class VaskVertRangeControl : public VaskRangeBar
{
public:
    // The last argument is not used.
    VaskVertRangeControl(const Color &barColour, const Color &groundColour, int handleWidth, int handleHeight,
                         int scrollX1, int scrollY1, int scrollX2, int scrollY2, wxBitmap *background, bool unused);
    ~VaskVertRangeControl() override;

    void OnDraw(wxDC *dc) override;
    void OnMouseButton() override;
};

#endif
