#pragma once
// The render menu's two text entries: the current view into the travel log
// (105) or into the render queue as a still (106).
#include "VaskControlGroup.h"

class MainBUIFrame;

class BUIMenuControlGroup : public VaskControlGroup
{
public:
    explicit BUIMenuControlGroup(MainBUIFrame *owner) : m_pOwner(owner) {}
    virtual void Create(MainBUIFrame *owner) { m_pOwner = owner; }

    using VaskControlGroup::ControlSelected;
    void ControlSelected(unsigned int id, VirtualControl *control) override;

private:
    MainBUIFrame *m_pOwner;
};
