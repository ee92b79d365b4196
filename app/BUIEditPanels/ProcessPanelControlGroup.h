#pragma once
// The render-queue panel's four control groups. Each keeps a plain pointer to
// the panel that owns it and turns its controls' reports, by control id, into
// the panel's operations.
#include "VaskControlGroup.h"

class VaskProcessPanelWidget;

// The edit area and the push buttons. A press runs the field commit for every
// id without an operation of its own, so a push button's press commits the
// frame range before the button's release acts.
class ProcessPanelControlGroup : public VaskControlGroup
{
public:
    explicit ProcessPanelControlGroup(VaskProcessPanelWidget *panel) : m_pPanel(panel) {}
    ~ProcessPanelControlGroup() override;

    using VaskControlGroup::ControlSelected;
    using VaskControlGroup::ControlUnSelected;
    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;

private:
    VaskProcessPanelWidget *m_pPanel; // the owner
};

// The list's scroll bar.
class ProcessDragControlGroup : public VaskControlGroupValue
{
public:
    explicit ProcessDragControlGroup(VaskProcessPanelWidget *panel) : m_pPanel(panel) {}
    ~ProcessDragControlGroup() override;

    void ControlDrag(unsigned int id, VaskControl *control) override;

private:
    VaskProcessPanelWidget *m_pPanel;
};

// The rows' name buttons, one of which is on: the selection.
class ProcessBtnControlGroup : public VaskControlGroup1ofN
{
public:
    explicit ProcessBtnControlGroup(VaskProcessPanelWidget *panel) : m_pPanel(panel) {}
    ~ProcessBtnControlGroup() override;

    using VaskControlGroup::ControlSelected;
    void ControlSelected(unsigned int id, VaskControl *control) override;

private:
    VaskProcessPanelWidget *m_pPanel;
};

// The rows' queued toggles: both directions refresh the status field.
class StatusBtnControlGroup : public VaskControlGroup
{
public:
    explicit StatusBtnControlGroup(VaskProcessPanelWidget *panel) : m_pPanel(panel) {}
    ~StatusBtnControlGroup() override;

    using VaskControlGroup::ControlSelected;
    using VaskControlGroup::ControlUnSelected;
    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;

private:
    VaskProcessPanelWidget *m_pPanel;
};
