// What the two range bars share: a filled bar on a track shows which part of
// a longer range is in view. Its length as a fraction of the track is the
// zoom value, its place the slider value (0 at the track's start, 1 at its
// end). Dragging the bar moves it; dragging a handle at either end stretches
// or shrinks it about its centre. Changes reach a subclass through three
// hooks; nothing is sent to the control group. VaskRangeControl runs left to
// right, VaskVertRangeControl top to bottom; each draws its bar and knows
// where its parts are pressed.
//
// The window is created afterwards with VaskControl::Create (with a size
// when no background is given: a background made at the first drawing takes
// the window's size).
#ifndef VASKUI_VASKRANGEBAR_H
#define VASKUI_VASKRANGEBAR_H

#include <functional>
#include <memory>

#include <wx/bitmap.h>

#include "Color.h"
#include "VaskControl.h"

class wxMemoryDC;

class VaskRangeBar : public VaskControl
{
public:
    // Frees the handle images and a background made here, never a borrowed one.
    ~VaskRangeBar() override;
    VaskRangeBar(const VaskRangeBar &) = delete;
    VaskRangeBar &operator=(const VaskRangeBar &) = delete;

    // Drags the part taken at the press.
    void OnMouseMove(int x, int y) override;
    // Empty: a subclass learns of changes here.
    virtual void OnSliderChange();
    virtual void OnZoomChange();
    virtual void OnAnyChange();

    double GetSliderValue() const { return m_slider; }
    double GetZoomValue() const { return m_zoom; }
    // Not clamped: the caller keeps the range. A value that is not finite counts as 0.
    void SetSliderValue(double value, bool notify);
    // Keeps the bar's centre where it can. A value that is not finite counts as 0.
    void SetZoomValue(double value, bool notify);
    // Makes the background and the handle images still missing; those that
    // exist are never made again.
    void MakeBlitImages();

    // Along the bar's axis: its first pixel and the one after its last.
    int GetBarStart() const;
    int GetBarEnd() const;
    // 0, 1: the first and second handle as drawn; 2 to 5 two further pairs,
    // made and not shown. Null before the first drawing.
    const wxBitmap *GetHandleImage(int index) const { return m_handles[index]; }
    const wxBitmap *GetBackground() const { return m_pBackground; }
    bool IsDraggingBar() const { return m_bDragBar; }
    bool IsDraggingFirstHandle() const { return m_bDragFirst; }
    bool IsDraggingSecondHandle() const { return m_bDragSecond; }

protected:
    enum class Part
    {
        None,
        Bar,
        FirstHandle,
        SecondHandle
    };

    // The background is borrowed and may be null. The track must be a true
    // rectangle: scrollX1 < scrollX2 and scrollY1 < scrollY2, or the program stops.
    VaskRangeBar(const Color &barColour, const Color &groundColour, int handleWidth, int handleHeight, int scrollX1,
                 int scrollY1, int scrollX2, int scrollY2, const wxBitmap *background, bool vertical);

    // A press: the part taken and the pointer's distance from its start along
    // the axis; the release ends every drag.
    void PressPart(Part part, int grab);
    void ReleaseParts();
    // Draws the background into a scratch bitmap, lets drawBar add the bar
    // and copies the result to dc.
    void Compose(wxDC *dc, const std::function<void(wxMemoryDC &)> &drawBar);

    Color m_barColour;
    Color m_groundColour;
    Color m_furtherColour1;
    Color m_furtherColour2;
    int m_handleHeight;
    int m_handleWidth;
    int scrollX1;
    int scrollX2;
    int scrollY1;
    int scrollY2;
    const wxBitmap *m_pBackground; // borrowed, or m_ownBackground
    std::unique_ptr<wxBitmap> m_ownBackground;
    wxBitmap *m_handles[6] = {}; // owned
    double m_slider = 1.0;
    double m_zoom = 1.0;
    int m_grab = 0;
    bool m_bDragFirst = false;
    bool m_bDragSecond = false;
    bool m_bDragBar = false;

private:
    int AxisStart() const { return m_bVertical ? scrollY1 : scrollX1; }
    int AxisEnd() const { return m_bVertical ? scrollY2 : scrollX2; }

    bool m_bVertical;
};

#endif
