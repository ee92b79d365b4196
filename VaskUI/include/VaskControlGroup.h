// Control groups: the message backbone between controls and their owner.
// Controls register by id (a control does so itself when it is created with a
// group); other controls, windowless controls, child groups and plain message
// receivers listen. Controls report through the callbacks, which owners
// override, and broadcast hints through Update. A group also shows, enables
// and switches its members in bulk, and a 1-of-N group is a radio set.
#ifndef VASKUI_VASKCONTROLGROUP_H
#define VASKUI_VASKCONTROLGROUP_H

#include <map>
#include <string>
#include <vector>

class VaskControl;
class VaskControlHint;
class VirtualControl;

// A listener that is not a control (a panel). Never deleted through this type.
class MessageReceiver
{
public:
    virtual void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) = 0;

protected:
    ~MessageReceiver() = default;
};

class VaskControlGroup
{
public:
    struct VaskControlEntry
    {
        unsigned int id;
        bool own; // the group may delete the control
        VaskControl *control;
        std::string name;
    };

    struct VirtualControlEntry
    {
        unsigned int id;
        bool own;
        VirtualControl *control;
        std::string name;
    };

    VaskControlGroup();
    VaskControlGroup(const VaskControlGroup &) = delete;
    VaskControlGroup &operator=(const VaskControlGroup &) = delete;

    // Leaves its parent, then releases every member (deleting none) and clears
    // the members' group pointers that point here.
    virtual ~VaskControlGroup();
    virtual void ShowAll(void *data, bool show, VaskControlHint *hint);
    virtual void SetOnControl(unsigned int id, bool on, VaskControlHint *hint);
    virtual void SetEnableAll(void *data, bool enable, VaskControlHint *hint);
    virtual void SetEnableControl(unsigned int id, bool enable, VaskControlHint *hint);
    // Delivers (id, sender, hint) to the controls by id (ascending), the
    // listeners, the listening windowless controls, the child groups and the
    // receivers, in that order; the sender hears it too.
    virtual void Update(unsigned int id, VaskControl *sender, VaskControlHint *hint);
    virtual void ControlSelected(unsigned int id, VaskControl *control);
    virtual void ControlUnSelected(unsigned int id, VaskControl *control);
    virtual void ControlDoubleClick(unsigned int id, VaskControl *control);
    virtual void ControlSelected(unsigned int id, VirtualControl *control);
    virtual void ControlUnSelected(unsigned int id, VirtualControl *control);
    virtual void ControlDoubleClick(unsigned int id, VirtualControl *control);
    // A used id stops the program.
    virtual void Register(unsigned int id, VaskControl *control, std::string name);
    virtual void Register(unsigned int id, VaskControl *control);
    virtual void Register(unsigned int id, VirtualControl *control);
    virtual void RegisterOwner(unsigned int id, VaskControl *control, std::string name);
    virtual void RegisterOwner(unsigned int id, VaskControl *control);
    virtual void RegisterOwner(unsigned int id, VirtualControl *control);
    // Every id entry holding the control; an owned one is deleted once unless
    // keep is set.
    virtual void DeRegister(VaskControl *control, bool keep);
    virtual void DeRegister(VirtualControl *control, bool keep);
    // The id's control entry, else its windowless entry; an unknown id is ignored.
    virtual void DeRegister(unsigned int id, bool keep);
    // Listeners, child groups and receivers; a pointer already there stops the program.
    virtual void Register(VaskControl *listener);
    virtual void Register(VirtualControl *listener);
    virtual void Register(VaskControlGroup *child);
    virtual void Register(MessageReceiver *receiver);
    // Null is ignored; a pointer that is not there stops the program.
    virtual void DeRegister(VaskControl *listener);
    virtual void DeRegister(VirtualControl *listener);
    virtual void DeRegister(VaskControlGroup *child);
    virtual void DeRegister(MessageReceiver *receiver);
    // Releases every member, deleting none; leaves the parent's pointer
    // behind without telling the parent.
    virtual void Clear();
    virtual void DumpTrace();

    bool IsEmpty() const;
    bool CurrentlyRegistered(VaskControl *listener) const;
    bool CurrentlyRegistered(VirtualControl *listener) const;
    bool CurrentlyRegistered(VaskControlGroup *child) const;
    bool CurrentlyRegistered(MessageReceiver *receiver) const;
    VaskControlGroup *GetGroup() const { return m_pControlGroup; }
    // Stores the parent and, when there is one, registers there as a child.
    void SetGroup(VaskControlGroup *parent);
    // For a group without a parent; a second parent stops the program.
    void Bind(VaskControlGroup *parent);

protected:
    VaskControlGroup *m_pControlGroup = nullptr; // the parent, not owned
    std::map<unsigned int, VaskControlEntry> m_controls;
    std::map<unsigned int, VirtualControlEntry> m_virtualControls;
    std::vector<VaskControl *> m_listeners;
    std::vector<VirtualControl *> m_virtualListeners;
    std::vector<VaskControlGroup *> m_childGroups;
    std::vector<MessageReceiver *> m_receivers;

private:
    void RemoveControlEntry(unsigned int key, bool keep);
    void RemoveVirtualEntry(unsigned int key, bool keep);
    bool HoldsById(const VaskControl *control) const;
    bool HoldsById(const VirtualControl *control) const;
};

// Value controls report drags and size changes besides the callbacks.
class VaskControlGroupValue : public VaskControlGroup
{
public:
    virtual void ControlDrag(unsigned int id, VaskControl *control);
    virtual void ControlShapeChanged(unsigned int id, VaskControl *control);
};

// A radio set: one selected member.
class VaskControlGroup1ofN : public VaskControlGroup
{
public:
    // Switching on selects the id, registered or not.
    void SetOnControl(unsigned int id, bool on, VaskControlHint *hint) override;

    // Every skinned button by id other than chosen gets SetOn(on); chosen,
    // when met, becomes the selection.
    void SetOnAll(VaskControl *chosen, bool on, VaskControlHint *hint);
    void SetOnAll(VirtualControl *chosen, bool on, VaskControlHint *hint);
    unsigned int GetSelected() const { return m_selected; }

protected:
    unsigned int m_selected = 0;
};

#endif
