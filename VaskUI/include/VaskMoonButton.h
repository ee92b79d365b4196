// A radio button of a value radio set that the user can also drag sideways
// along its parent. A press selects it and takes the mouse; while held it
// follows the pointer, keeping the point where it was taken, inside the
// parent, and reports each step as a drag to the value side of its group.
#ifndef VASKUI_VASKMOONBUTTON_H
#define VASKUI_VASKMOONBUTTON_H

#include "VaskRadioButton.h"

class VaskValueControlGroup1ofN;

class VaskMoonButton : public VaskRadioButton
{
public:
    VaskMoonButton();
    VaskMoonButton(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id,
                   VaskValueControlGroup1ofN *group, long style);
    VaskMoonButton(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                   VaskValueControlGroup1ofN *group, long style);

    void OnMouseMove(int x, int y) override;
    void OnMouseButton() override;

    using VaskRadioButton::Create;
    virtual bool Create(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id,
                        VaskValueControlGroup1ofN *group, long style);
    virtual bool Create(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                        VaskValueControlGroup1ofN *group, long style);

    // Null once the set has let the button go.
    VaskValueControlGroup1ofN *GetValueGroup() const;

protected:
    int m_originX = 0; // screen position of the top-left corner, at the press
    int m_originY = 0;
    int m_grabX = 0;
    VaskValueControlGroup1ofN *m_pValueGroup = nullptr; // not owned
};

#endif
