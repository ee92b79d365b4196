#pragma once
// The render-queue panel's four control groups. Each keeps a plain pointer to
// the panel that owns it and turns its controls' reports, by control id, into
// the panel's operations.
#include "PanelControlGroup.h"
#include "VaskControlGroup.h"

class VaskProcessPanelWidget;

// The edit area and the push buttons. A press runs the field commit for every
// id without an operation of its own, so a push button's press commits the
// frame range before the button's release acts.
class ProcessPanelControlGroup : public PanelControlGroup<VaskProcessPanelWidget, VaskControlGroup>
{
public:
    using PanelControlGroup::PanelControlGroup;
    ~ProcessPanelControlGroup() override;

    using VaskControlGroup::ControlSelected;
    using VaskControlGroup::ControlUnSelected;
    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;
};

// The list's scroll bar.
class ProcessDragControlGroup : public PanelControlGroup<VaskProcessPanelWidget, VaskControlGroupValue>
{
public:
    using PanelControlGroup::PanelControlGroup;
    ~ProcessDragControlGroup() override;

    void ControlDrag(unsigned int id, VaskControl *control) override;
};

// The rows' name buttons, one of which is on: the selection.
class ProcessBtnControlGroup : public PanelControlGroup<VaskProcessPanelWidget, VaskControlGroup1ofN>
{
public:
    using PanelControlGroup::PanelControlGroup;
    ~ProcessBtnControlGroup() override;

    using VaskControlGroup::ControlSelected;
    void ControlSelected(unsigned int id, VaskControl *control) override;
};

// The rows' queued toggles: both directions refresh the status field.
class StatusBtnControlGroup : public PanelControlGroup<VaskProcessPanelWidget, VaskControlGroup>
{
public:
    using PanelControlGroup::PanelControlGroup;
    ~StatusBtnControlGroup() override;

    using VaskControlGroup::ControlSelected;
    using VaskControlGroup::ControlUnSelected;
    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;
};
