#pragma once
// The time panel's group of its close button and its two number fields.
#include "VaskControlGroup.h"

class VaskTimePanelWidget;

class TimePanelControlGroup : public VaskControlGroup
{
public:
    explicit TimePanelControlGroup(VaskTimePanelWidget *panel);

    // The day (105) and year (104) fields, committed.
    void ControlSelected(unsigned int id, VaskControl *control) override;
    // The close button (101), released.
    void ControlUnSelected(unsigned int id, VaskControl *control) override;
    using VaskControlGroup::ControlSelected;
    using VaskControlGroup::ControlUnSelected;

private:
    VaskTimePanelWidget *m_pPanel; // borrowed
};
