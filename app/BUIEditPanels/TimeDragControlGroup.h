#pragma once
// The time panel's group of its two dials: press, each drag step, release.
#include "VaskControlGroup.h"

class VaskTimePanelWidget;

class TimeDragControlGroup : public VaskControlGroupValue
{
public:
    explicit TimeDragControlGroup(VaskTimePanelWidget *panel);

    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlDrag(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;
    using VaskControlGroupValue::ControlSelected;
    using VaskControlGroupValue::ControlUnSelected;

private:
    VaskTimePanelWidget *m_pPanel; // borrowed
};
