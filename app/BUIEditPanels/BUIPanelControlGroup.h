#pragma once
// The panel selector's radio set: a button's selection switches the container
// to that button's panel.
#include "VaskControlGroup.h"

class MenuPanel;

class BUIPanelControlGroup : public VaskControlGroup1ofN
{
public:
    explicit BUIPanelControlGroup(MenuPanel *owner);

    // Only stores the owner.
    virtual void Create(MenuPanel *owner);
    // 101 settings, 102 time, 103 log, 104 movie, 105 render queue, 106
    // navigation; other ids are ignored.
    void ControlSelected(unsigned int id, VaskControl *control) override;
    using VaskControlGroup1ofN::ControlSelected;

private:
    MenuPanel *m_pOwner = nullptr; // borrowed
};
