// A skinned button of a radio set (a 1-of-N group, which is also its control
// group): the release of a click on a button that is off turns it on and the
// set's other buttons off. In toggle mode such a release on a button that is
// on turns it off again.
#ifndef VASKUI_VASKRADIOBUTTON_H
#define VASKUI_VASKRADIOBUTTON_H

#include "VaskButton.h"

class VaskControlGroup1ofN;

class VaskRadioButton : public VaskButton
{
public:
    VaskRadioButton();
    VaskRadioButton(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id, VaskControlGroup1ofN *group,
                    long style);
    VaskRadioButton(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                    VaskControlGroup1ofN *group, long style);

    void OnMouseButton() override;

    // The radio set; null once the set has let the button go (a set that is
    // destroyed first does so).
    virtual VaskControlGroup1ofN *GetGroup() const;
    virtual bool Create(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id,
                        VaskControlGroup1ofN *group, long style);
    virtual bool Create(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                        VaskControlGroup1ofN *group, long style);

    void SetToggle(bool toggle) { m_bToggle = toggle; }

protected:
    VaskControlGroup1ofN *m_pRadioGroup = nullptr; // not owned
    bool m_bToggle = false;
};

#endif
