// A skinned button that flips between on and off at the release of each
// click, reports the change to its group and broadcasts the new value (an
// IntValChanged of 1 or 0) under its own id.
#ifndef VASKUI_VASKTOGGLEBUTTON_H
#define VASKUI_VASKTOGGLEBUTTON_H

#include "VaskButton.h"

class VaskButtonToggle : public VaskButton
{
public:
    VaskButtonToggle();
    VaskButtonToggle(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id,
                     VaskControlGroup *group, long style);
    VaskButtonToggle(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                     VaskControlGroup *group, long style);

    void OnMouseButton() override;

    bool Create(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                long style) override;
    bool Create(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                VaskControlGroup *group, long style) override;
};

#endif
