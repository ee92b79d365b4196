#pragma once
// What the status row's controls mean: the status group (crop window,
// real-time drawing mode, render, minimise, close), the radio-status group
// (walk, fly, UFO navigation), the rendering group (close and save a finished
// still) and the batch group (skip the current item, stop the batch). Each
// keeps its main window, borrowed.
#include "VaskControlGroup.h"

class MainBUIFrame;

class BUIStatusControlGroup : public VaskControlGroup
{
public:
    explicit BUIStatusControlGroup(MainBUIFrame *owner) : m_pOwner(owner) {}
    virtual void Create(MainBUIFrame *owner) { m_pOwner = owner; }

    using VaskControlGroup::ControlSelected;
    using VaskControlGroup::ControlUnSelected;
    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;

private:
    MainBUIFrame *m_pOwner;
};

class BUIRadioStatusControlGroup : public VaskControlGroup1ofN
{
public:
    explicit BUIRadioStatusControlGroup(MainBUIFrame *owner) : m_pOwner(owner) {}
    virtual void Create(MainBUIFrame *owner) { m_pOwner = owner; }

    using VaskControlGroup1ofN::ControlSelected;
    void ControlSelected(unsigned int id, VaskControl *control) override;

private:
    MainBUIFrame *m_pOwner;
};

class BUIRenderingControlGroup : public VaskControlGroup
{
public:
    explicit BUIRenderingControlGroup(MainBUIFrame *owner) : m_pOwner(owner) {}
    virtual void Create(MainBUIFrame *owner) { m_pOwner = owner; }

    using VaskControlGroup::ControlUnSelected;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;

private:
    MainBUIFrame *m_pOwner;
};

class BUIBatchRendControlGroup : public VaskControlGroup
{
public:
    explicit BUIBatchRendControlGroup(MainBUIFrame *owner) : m_pOwner(owner) {}
    virtual void Create(MainBUIFrame *owner) { m_pOwner = owner; }

    using VaskControlGroup::ControlUnSelected;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;

private:
    MainBUIFrame *m_pOwner;
};
