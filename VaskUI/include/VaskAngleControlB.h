// The angle dial drawn in code in two colours into an image of the control's
// size: a ring at the control's right end, a leader line from the left edge to
// the ring, a needle from the centre to the handle and a centre dot. The
// handle runs on the circle of the full radius (half the height), just
// outside the ring. Every paint redraws the whole image.
#ifndef VASKUI_VASKANGLECONTROLB_H
#define VASKUI_VASKANGLECONTROLB_H

#include <wx/image.h>

#include "Color.h"
#include "VaskAngleControl.h"

class VaskAngleControlB : public VaskAngleControl
{
public:
    // No window and no image; Create must follow.
    VaskAngleControlB();
    VaskAngleControlB(ColorA background, ColorA lines, int x, int y, int width, int height, wxWindow *parent, int id,
                      VaskControlGroupValue *group, long style);
    ~VaskAngleControlB() override;
    VaskAngleControlB(const VaskAngleControlB &) = delete;
    VaskAngleControlB &operator=(const VaskAngleControlB &) = delete;

    void OnDraw(wxDC *dc) override;

    using VaskAngleControl::Create;
    bool Create(ColorA background, ColorA lines, int x, int y, int width, int height, wxWindow *parent, int id,
                VaskControlGroupValue *group, long style);

    // The picture of the last drawing; null before Create.
    const wxImage *GetImage() const { return m_pImage; }
    int GetRadius() const { return m_radiusB; }

private:
    void Setup(const ColorA &background, const ColorA &lines, int width, int height);

    ColorA m_lineColour;
    ColorA m_backColour;
    wxImage *m_pImage = nullptr; // owned
    int m_radiusB = 0;
    int m_centreXB = 0;
    int m_centreYB = 0;
    int m_halfHeight = 0;
};

#endif
