// The slider drawn in code in two colours: a line from the left edge to the
// knob and a smoothed quarter arc as the 12 x 12 knob, travelling the whole
// width. It draws into an image of its own size through the engine's filters.
#ifndef VASKUI_VASKSLIDERB_H
#define VASKUI_VASKSLIDERB_H

#include <wx/colour.h>
#include <wx/image.h>

#include "VaskSlider.h"

class VaskSliderB : public VaskSlider
{
public:
    // No window and no image; Create must follow.
    VaskSliderB();
    // Here the width comes before the height.
    VaskSliderB(wxColour ground, wxColour line, int x, int y, int width, int height, wxWindow *parent, int id,
                VaskControlGroupValue *group, long style);
    ~VaskSliderB() override;
    VaskSliderB(const VaskSliderB &) = delete;
    VaskSliderB &operator=(const VaskSliderB &) = delete;

    void OnDraw(wxDC *dc) override;

    using VaskSlider::Create;
    bool Create(wxColour ground, wxColour line, int x, int y, int width, int height, wxWindow *parent, int id,
                VaskControlGroupValue *group, long style);

    // The picture of the last drawing; null before Create.
    const wxImage *GetImage() const { return m_pImage; }

private:
    void Setup(const wxColour &ground, const wxColour &line, int width, int height);

    wxColour m_line;
    wxColour m_ground;
    wxImage *m_pImage = nullptr; // owned
};

#endif
