#pragma once
// The file menu's meaning: load, save, save as, quit and the information box
// through the application, and the project's two web pages.
#include "VaskControlGroup.h"

class MainBUIFrame;

class BUIFileMenuControlGroup : public VaskControlGroup
{
public:
    explicit BUIFileMenuControlGroup(MainBUIFrame *owner) : m_pOwner(owner) {}
    virtual void Create(MainBUIFrame *owner) { m_pOwner = owner; }

    using VaskControlGroup::ControlSelected;
    void ControlSelected(unsigned int id, VirtualControl *control) override;

private:
    MainBUIFrame *m_pOwner;
};
