// A radio button of a value 1-of-N set that is also a movable, resizable
// segment of a strip: a bracket standing on a line when off, a filled box
// from above that line to the bottom when on, an arrow in each top corner.
// A press selects it in its set; dragging an end resizes it inside its
// parent (never below 13 pixels: an end pushed further moves the whole
// segment), dragging the body moves it sideways, and only the body drags are
// reported, as ControlDrag to the set's value side. It draws itself: it has
// no skin.
#ifndef VASKUI_VASKRINGBUTTON_H
#define VASKUI_VASKRINGBUTTON_H

#include <wx/colour.h>

#include "VaskRadioButton.h"

class VaskValueControlGroup1ofN;
class wxBitmap;
class wxImage;

class VaskRingButton : public VaskRadioButton
{
public:
    // No window; Create must follow.
    VaskRingButton();
    VaskRingButton(wxColour background, wxColour line, wxColour fill, int x, int y, int width, int height,
                   wxWindow *parent, int id, VaskValueControlGroup1ofN *group, long style);
    ~VaskRingButton() override;

    void OnDraw(wxDC *dc) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButton() override;

    using VaskRadioButton::Create;
    virtual bool Create(wxColour background, wxColour line, wxColour fill, int x, int y, int width, int height,
                        wxWindow *parent, int id, VaskValueControlGroup1ofN *group, long style);

    // Drag steps of the left end, the right end and the body to the pointer
    // (in the button's coordinates).
    void OnMoveLeft(int x, int y);
    void OnMoveRight(int x, int y);
    void OnMoveRing(int x, int y);

    // Null once the set has let the button go.
    VaskValueControlGroup1ofN *GetValueGroup() const;
    bool IsDraggingLeft() const { return m_bDragLeft; }
    bool IsDraggingRight() const { return m_bDragRight; }
    bool IsDraggingBody() const { return m_bDragBody; }
    // The arrow images, 7 x 9.
    const wxImage *GetLeftArrow() const { return m_pLeftArrow; }
    const wxImage *GetRightArrow() const { return m_pRightArrow; }

private:
    void Init(wxColour background, wxColour line, wxColour fill, VaskValueControlGroup1ofN *group);
    void MakeArrows();
    // At the button's current size.
    void MakeOffscreen();

    wxImage *m_pLeftArrow = nullptr;  // owned
    wxImage *m_pRightArrow = nullptr; // owned
    wxBitmap *m_pOffscreen = nullptr; // owned
    int m_anchorX = 0;
    int m_anchorY = 0;
    int m_grabX = 0;
    VaskValueControlGroup1ofN *m_pValueGroup = nullptr; // not owned
    wxColour m_backgroundColour;
    wxColour m_lineColour;
    wxColour m_fillColour;
    bool m_bDragLeft = false;
    bool m_bDragRight = false;
    bool m_bDragBody = false;
};

#endif
