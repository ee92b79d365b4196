// The pop-side button: opens its menu beside itself, its top at the
// button's top, to the right (align not 0) or to the left, and reports the
// opening to its group.
#ifndef VASKUI_VASKPOPSIDE_H
#define VASKUI_VASKPOPSIDE_H

#include "VaskPopButton.h"

class VaskPopSideButton : public VaskPopButton
{
public:
    VaskPopSideButton();
    VaskPopSideButton(const VaskwxBitmapCache *cache, VaskMenu *menu, int align, int up, int x, int y, wxWindow *parent,
                      int id, VaskControlGroup *group, long style);
    VaskPopSideButton(const VaskwxBitmapCache *cache, VaskMenu *menu, int align, int up, int x, int y, int w, int h,
                      wxWindow *parent, int id, VaskControlGroup *group, long style);

    void OnMouseButton() override;
    void SetUpMenu() override;
};

#endif
