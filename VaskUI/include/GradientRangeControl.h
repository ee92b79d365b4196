// The gradient editor's range bar: the displayed range as a filled bar with
// a marker over each end. Either end or the bar itself is dragged (Alt moves
// the other end the opposite way); the release tells the other parts.
#ifndef VASKUI_GRADIENTRANGECONTROL_H
#define VASKUI_GRADIENTRANGECONTROL_H

#include "GradientControlAux.h"

class wxBitmap;

class GradientRangeControl : public GradientControlComp
{
public:
    GradientRangeControl();
    ~GradientRangeControl() override;

    void OnDraw(wxDC *dc) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseDownLeft() override;
    // Another window took the capture: the drag ends as a release at the
    // last pointer position.
    void OnMouseCaptureLost() override;

    virtual void SetSpace(int left, int right);
    // Recorded only: the drawing uses the lower half of the window.
    virtual void SetBarHeight(int height);
    // A drag of delta pixels from the press, applied to the range only.
    virtual void UpdateLeft(int delta);
    virtual void UpdateRight(int delta);
    virtual void UpdateMove(int delta);

    int GetBarHeight() const { return m_barHeight; }
    int GetSpaceLeft() const { return m_spaceLeft; }
    int GetSpaceRight() const { return m_spaceRight; }
    bool IsDragging() const { return m_bDragging; }
    // Usable span: client width less both margins.
    int GetSpan() const;
    // The pixel of a value in [0, 1]; the left margin while the span is not positive.
    int ValueToPixel(double value) const;

private:
    void MakeMarkers(const wxColour &fg, const wxColour &bg);

    int m_spaceLeft = 0;
    int m_spaceRight = 0;
    int m_barHeight = 0;
    bool m_bDragging = false;
    bool m_bDragLeft = false;
    bool m_bDragRight = false;
    bool m_bDragBody = false;
    int m_pressX = 0;
    double m_pressMin = 0.0;
    double m_pressMax = 1.0;
    int m_lastMotionX = 0;
    int m_lastMotionY = 0;
    wxBitmap *m_pLeftMarker = nullptr;  // owned
    wxBitmap *m_pRightMarker = nullptr; // owned
};

#endif
