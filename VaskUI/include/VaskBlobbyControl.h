// A small passive tree decoration: a bar along the top edge that swells into
// a disc in the middle, in a colour its creator chooses, on the control's
// background. No input, no hints, no value.
#ifndef VASKUI_VASKBLOBBYCONTROL_H
#define VASKUI_VASKBLOBBYCONTROL_H

#include <wx/bitmap.h>

#include "Color.h"
#include "VaskVUIControl.h"

class VaskBlobbyControl : public VaskVUIControl
{
public:
    explicit VaskBlobbyControl(Color colour);
    ~VaskBlobbyControl() override;

    // The picture is made at the first draw, in the colours of that moment.
    void OnDraw(wxDC *dc) override;
    int GetAllignmentPt() override { return 9; }
    int GetMaxWidth() override { return 19; }
    int GetMaxHeight() override { return 12; }

    void MakeBlobbyImage();
    const wxBitmap *GetPicture() const { return blitimage; }

private:
    Color m_colour;
    wxBitmap *blitimage = nullptr; // owned
};

#endif
