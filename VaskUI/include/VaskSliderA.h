// The slider drawn from six skin images: a left piece chosen by where the
// slider stands in a vertical stack of sliders, a bar image filling the track
// from the travel's start up to the knob, and the knob (the end image). It
// composes in an off-screen bitmap and copies once, so a stack of sliders does
// not flicker. The images stay the caller's and must outlive the slider.
#ifndef VASKUI_VASKSLIDERA_H
#define VASKUI_VASKSLIDERA_H

#include <wx/bitmap.h>
#include <wx/colour.h>

#include "VaskSlider.h"

class VaskSliderA : public VaskSlider
{
public:
    // The left piece drawn: top, middle, bottom piece, or the start image when
    // alone. Any other number is a valid value too and draws the middle piece.
    enum SliderType : int
    {
        SliderTop = 0,
        SliderMiddle = 1,
        SliderBottom = 2,
        SliderAlone = 3
    };

    // No window and no images; Create must follow.
    VaskSliderA();
    // Images: start, end (the knob), top, middle, bottom, bar; then x, y,
    // height, width. The start image's width is where the travel begins; the
    // top, middle and bottom pieces are of the start image's size.
    VaskSliderA(SliderType type, const wxBitmap *start, const wxBitmap *end, const wxBitmap *top,
                const wxBitmap *middle, const wxBitmap *bottom, const wxBitmap *bar, int x, int y, int height,
                int width, wxColour background, wxWindow *parent, int id, VaskControlGroupValue *group, long style);
    ~VaskSliderA() override;

    void OnDraw(wxDC *dc) override;

    using VaskSlider::Create;
    bool Create(SliderType type, const wxBitmap *start, const wxBitmap *end, const wxBitmap *top,
                const wxBitmap *middle, const wxBitmap *bottom, const wxBitmap *bar, int x, int y, int height,
                int width, wxColour background, wxWindow *parent, int id, VaskControlGroupValue *group, long style);

    void SetSliderType(SliderType type);
    SliderType GetSliderType() const { return m_type; }

private:
    void Setup(SliderType type, const wxBitmap *start, const wxBitmap *end, const wxBitmap *top, const wxBitmap *middle,
               const wxBitmap *bottom, const wxBitmap *bar, int height, int width, const wxColour &background);
    const wxBitmap *LeftPiece() const;

    const wxBitmap *m_pStart = nullptr; // all six the caller's
    const wxBitmap *m_pEnd = nullptr;
    const wxBitmap *m_pTop = nullptr;
    const wxBitmap *m_pMiddle = nullptr;
    const wxBitmap *m_pBottom = nullptr;
    const wxBitmap *m_pBar = nullptr;
    SliderType m_type = SliderAlone;
    wxBitmap m_offscreen;
    wxColour m_background;
};

#endif
