// A skinned button that reports its press and its release to the group; it
// never turns itself on.
#ifndef VASKUI_VASKPUSHBUTTON_H
#define VASKUI_VASKPUSHBUTTON_H

#include "VaskButton.h"

class VaskPushButton : public VaskButton
{
public:
    // Made and created as any skinned button.
    using VaskButton::VaskButton;

    // A press reports ControlSelected; a release with the mouse still over the
    // button ControlUnSelected, one outside nothing.
    void OnMouseButton() override;
};

#endif
