// A plain bar between two margins in the lower half of its window, in the
// window's foreground colour on its background colour; no mouse handling.
#ifndef VASKUI_RANGECONTROL_H
#define VASKUI_RANGECONTROL_H

#include "VaskControl.h"

class RangeControl : public VaskControl
{
public:
    // No window; VaskControl::Create makes it.
    RangeControl();
    ~RangeControl() override;

    void OnDraw(wxDC *dc) override;

    void SetSpace(int left, int right)
    {
        m_leftSpace = left;
        m_rightSpace = right;
    }
    // Kept, not drawn: the bar takes half the window's height.
    void SetBarHeight(int height) { m_barHeight = height; }
    int GetBarHeight() const { return m_barHeight; }

private:
    int m_leftSpace = 0;
    int m_rightSpace = 0;
    int m_barHeight = 0;
};

#endif
