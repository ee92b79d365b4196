// The colour picker's saturation preview: the current colour as a large
// swatch with the previous colour below it, and a scale of 120 rows from full
// saturation at the top to grey at the bottom with a handle at the current
// saturation, which the user drags or clicks.
#ifndef VASKUI_SATURATIONPREVIEW_H
#define VASKUI_SATURATIONPREVIEW_H

#include <vector>

#include "ColourPickerAux.h"
#include "VaskStopWatch.h"

struct SATVALUE
{
    double saturation;
    Color colour; // RGB
};

class SaturationPreview : public ColourPickerComp
{
public:
    SaturationPreview();
    ~SaturationPreview() override;

    void OnDraw(wxDC *dc) override;
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseDownLeft() override;
    // Another window took the capture: a drag ends as a release at the last
    // pointer position.
    void OnMouseCaptureLost() override;
    virtual void Recalc();

    double PosToSat(int row) const;
    int SatToPos(double saturation) const;
    bool IsSlider(int x, int y) const;
    bool IsScale(int x, int y) const;
    // Makes the saturation current, draws at once and reports it.
    void SetSaturation(double saturation);
    void ScrollUp();
    void ScrollDown();
    void TrackDrag(int x, int y);
    void DrawScale(wxDC *dc);
    void DrawSlider(wxDC *dc);

    int GetSliderPos() const { return m_sliderPos; }
    bool IsDragging() const { return m_bDragging; }
    bool IsPending() const { return m_bPending; }
    const std::vector<SATVALUE> &GetSamples() const { return m_samples; }
    VaskStopWatch &GetStopWatch() { return m_watch; }

private:
    void ApplyRow();
    void DrawNow();

    int m_sliderPos = -1;
    bool m_bDragging = false;
    bool m_bPending = false;
    int m_dragStartRow = 0;
    double m_dragStartSat = 0.0;
    double m_dragScale = 1.0 / 110.0;
    VaskStopWatch m_watch;
    std::vector<SATVALUE> m_samples;
    int m_lastMotionX = 0;
    int m_lastMotionY = 0;
};

#endif
