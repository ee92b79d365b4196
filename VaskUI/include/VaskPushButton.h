// A skinned button that reports its press and its release to the group; it
// never turns itself on.
#ifndef VASKUI_VASKPUSHBUTTON_H
#define VASKUI_VASKPUSHBUTTON_H

#include "VaskButton.h"

class VaskPushButton : public VaskButton
{
public:
    VaskPushButton();
    VaskPushButton(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                   long style);
    VaskPushButton(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                   VaskControlGroup *group, long style);

    // A press reports ControlSelected; a release with the mouse still over the
    // button ControlUnSelected, one outside nothing.
    void OnMouseButton() override;

    bool Create(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                long style) override;
    bool Create(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                VaskControlGroup *group, long style) override;
};

#endif
