#pragma once
// A navigation-mode button that also carries a list of strengths: a click
// while it is off selects its mode (with the strength chosen last); a click
// while it is on opens the list so that another strength can be chosen.
#include "VaskListButton.h"

class VaskNavModeButton : public VaskListButton
{
public:
    VaskNavModeButton() = default;

    using VaskListButton::Create;
    bool Create(VaskListBoxInfo &info, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                long style) override;
    bool Create(VaskListBoxInfo &info, int x, int y, wxWindow *parent, wxFont &font, int id, VaskControlGroup *group,
                long style) override;

    void OnMouseButton() override;
};
