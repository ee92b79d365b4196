#pragma once
// The status area's ten-step progress bar: one marker per full ten per cent,
// filled from the left, and a marker below the middle for the half step.
#include <wx/bitmap.h>
#include <wx/colour.h>

#include "VaskWindow.h"

// A percentage kept within 0 to 100; not a number counts as 0.
float ClampPercentage(float percent);

class VaskStatusBarWidget : public VaskWindow
{
public:
    VaskStatusBarWidget(wxWindow *parent, wxColour background, wxColour text, const wxPoint &pos, const wxSize &size,
                        long style);

    void OnDraw(wxDC *dc) override;
    // Draws at once when the whole percentage changes.
    void SetPrecentage(float percent);
    int GetLastPercentage() const { return m_lastPercentage; }

    // The face as OnDraw paints it, for a DC of the caller's.
    void Draw(wxDC &dc) { OnDraw(&dc); }

private:
    wxColour m_background;
    wxColour m_text;
    const wxBitmap *m_pFilledMarker = nullptr; // borrowed from the asset manager
    const wxBitmap *m_pEmptyMarker = nullptr;
    wxBitmap m_offScreen;
    int m_lastPercentage = 0;
};
