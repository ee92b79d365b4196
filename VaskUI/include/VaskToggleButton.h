// A skinned button that flips between on and off at the release of each
// click, reports the change to its group and broadcasts the new value (an
// IntValChanged of 1 or 0) under its own id.
#ifndef VASKUI_VASKTOGGLEBUTTON_H
#define VASKUI_VASKTOGGLEBUTTON_H

#include "VaskButton.h"

class VaskButtonToggle : public VaskButton
{
public:
    // Made and created as any skinned button.
    using VaskButton::VaskButton;

    void OnMouseButton() override;
};

#endif
