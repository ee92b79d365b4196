#pragma once
// The render menu's preset entries: exactly one is on, and its id is the
// preset the next still render and new log and queue entries use.
#include "VaskControlGroup.h"

class MainBUIFrame;

class BUIRenderMenuRadioCG : public VaskControlGroup1ofN
{
public:
    explicit BUIRenderMenuRadioCG(MainBUIFrame *owner) : m_pOwner(owner) {}

    using VaskControlGroup1ofN::ControlSelected;
    void ControlSelected(unsigned int id, VirtualControl *entry) override;

private:
    MainBUIFrame *m_pOwner;
};
