// Holds the members of a group and passes calls on to them. Controls sit by id in two maps, one
// for windows and one for virtual controls, while listeners, child groups and receivers sit in
// plain lists. Broadcasts walk these through ForEachById and ForEachListed, which allow members to
// join or leave meanwhile, and go down into child groups. Removal from a map decides whether an
// owned control is deleted or just loses its pointer back to the group. VaskControlGroup1ofN also
// remembers which id was chosen.
#define VASK_SOURCE "src/VaskControlGroup"
#include "VaskControlGroup.h"

#include <algorithm>
#include <cstdio>

#include "VaskAssert.h"
#include "VaskButton.h"
#include "VaskControl.h"
#include "VirtualButton.h"
#include "dprintf.h"

namespace {

// The maps are ordered, so the keys come out ascending and broadcasts reach the controls in the
// order of their ids.
template <class Map>
std::vector<unsigned int> KeysOf(const Map &map)
{
    std::vector<unsigned int> keys;
    keys.reserve(map.size());
    for (const auto &entry : map)
        keys.push_back(entry.first);
    return keys;
}

// Members may join or leave while they are called: walk a copy of the keys
// and look each one up again, skipping those that are gone.
template <class Map, class Call>
void ForEachById(Map &map, Call call)
{
    // A control stored under two ids is called twice. One added under a new id during the walk is
    // not among the copied keys and has to wait for the next broadcast.
    for (unsigned int key : KeysOf(map))
    {
        auto it = map.find(key);
        if (it != map.end() && it->second.control != nullptr)
            call(it->second.control);
    }
}

// Lists are walked by position with their length read again after every
// call: a member appended meanwhile is reached, one removed shifts the rest.
template <class T, class Call>
void ForEachListed(std::vector<T *> &list, Call call)
{
    // An index stays valid when an append makes the vector move its storage; an iterator would
    // not.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] != nullptr)
            call(list[i]);
}

template <class T>
bool Listed(const std::vector<T *> &list, const T *member)
{
    return std::find(list.begin(), list.end(), member) != list.end();
}

// Answers false, appending nothing, for a member already there.
template <class T>
bool Append(std::vector<T *> &list, T *member)
{
    if (Listed(list, member))
        return false;
    list.push_back(member);
    return true;
}

// Answers whether the member was there.
template <class T>
bool Remove(std::vector<T *> &list, T *member)
{
    auto it = std::find(list.begin(), list.end(), member);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

} // namespace

VaskControlGroup::VaskControlGroup() = default;

VaskControlGroup::~VaskControlGroup()
{
    // A parent that still lists this group would reach freed memory at its
    // next broadcast.
    if (m_pControlGroup != nullptr && m_pControlGroup->CurrentlyRegistered(this))
        m_pControlGroup->DeRegister(this);
    // Clear asks to keep the controls, so even owned ones outlive the group; they merely stop
    // pointing at it.
    Clear();
}

// The first argument is not used here, but child groups receive this group in its place. Receivers
// have nothing to show and are left out.
void VaskControlGroup::ShowAll(void *, bool show, VaskControlHint *hint)
{
    ForEachById(m_controls, [show](VaskControl *c) { c->Show(show); });
    ForEachById(m_virtualControls, [show](VirtualControl *c) { c->Show(show); });
    ForEachListed(m_listeners, [show](VaskControl *c) { c->Show(show); });
    ForEachListed(m_virtualListeners, [show](VirtualControl *c) { c->Show(show); });
    ForEachListed(m_childGroups, [this, show, hint](VaskControlGroup *g) { g->ShowAll(this, show, hint); });
}

// Only buttons react; a control of another type under this id is passed over. Button listeners are
// switched whatever their id, because they are not stored by one. Virtual listeners and child
// groups are not reached.
void VaskControlGroup::SetOnControl(unsigned int id, bool on, VaskControlHint *)
{
    auto it = m_controls.find(id);
    if (it != m_controls.end())
        if (auto *button = dynamic_cast<VaskButton *>(it->second.control))
        {
            button->SetOn(on);
            button->Refresh(false);
        }
    ForEachListed(m_listeners, [on](VaskControl *c) {
        if (auto *button = dynamic_cast<VaskButton *>(c))
        {
            button->SetOn(on);
            button->Refresh(false);
        }
    });
    auto vit = m_virtualControls.find(id);
    if (vit != m_virtualControls.end())
        if (auto *button = dynamic_cast<VirtualButton *>(vit->second.control))
        {
            button->SetOn(on);
            button->Refresh(false);
        }
}

// The data argument goes down to the child groups unchanged, unlike in ShowAll.
void VaskControlGroup::SetEnableAll(void *data, bool enable, VaskControlHint *hint)
{
    auto enableControl = [enable](VaskControl *c) {
        c->SetEnabled(enable);
        c->Refresh(false);
    };
    auto enableVirtual = [enable](VirtualControl *c) {
        c->SetEnabled(enable);
        c->Refresh(false);
    };
    ForEachById(m_controls, enableControl);
    ForEachById(m_virtualControls, enableVirtual);
    ForEachListed(m_listeners, enableControl);
    ForEachListed(m_virtualListeners, enableVirtual);
    // Broadcasts recurse through the child groups with no guard against a circle, so a group must
    // never end up among its own descendants.
    ForEachListed(m_childGroups, [data, enable, hint](VaskControlGroup *g) { g->SetEnableAll(data, enable, hint); });
}

// Reaches the button stored under the id and the button listeners, as SetOnControl does, but
// leaves virtual controls as they are.
void VaskControlGroup::SetEnableControl(unsigned int id, bool enable, VaskControlHint *)
{
    auto it = m_controls.find(id);
    if (it != m_controls.end())
        if (auto *button = dynamic_cast<VaskButton *>(it->second.control))
        {
            button->SetEnabled(enable);
            button->Refresh(false);
        }
    ForEachListed(m_listeners, [enable](VaskControl *c) {
        if (auto *button = dynamic_cast<VaskButton *>(c))
        {
            button->SetEnabled(enable);
            button->Refresh(false);
        }
    });
}

// The order is fixed: controls by id, listeners, virtual listeners, child groups with their own
// members, and receivers last. Virtual controls held just by id are not told. VaskEdit passes a
// hint that lives on its stack, so whoever receives one must not keep the pointer after the call.
void VaskControlGroup::Update(unsigned int id, VaskControl *sender, VaskControlHint *hint)
{
    ForEachById(m_controls, [&](VaskControl *c) { c->OnUpdate(id, sender, hint); });
    ForEachListed(m_listeners, [&](VaskControl *c) { c->OnUpdate(id, sender, hint); });
    ForEachListed(m_virtualListeners, [&](VirtualControl *c) { c->OnUpdate(id, sender, hint); });
    ForEachListed(m_childGroups, [&](VaskControlGroup *g) { g->Update(id, sender, hint); });
    ForEachListed(m_receivers, [&](MessageReceiver *r) { r->OnUpdate(id, sender, hint); });
}

// These six do nothing, so a derived group overrides just those it needs. VaskCompassControl, for
// one, reports its steps and drags through ControlSelected.
void VaskControlGroup::ControlSelected(unsigned int, VaskControl *) {}
void VaskControlGroup::ControlUnSelected(unsigned int, VaskControl *) {}
void VaskControlGroup::ControlDoubleClick(unsigned int, VaskControl *) {}
void VaskControlGroup::ControlSelected(unsigned int, VirtualControl *) {}
void VaskControlGroup::ControlUnSelected(unsigned int, VirtualControl *) {}
void VaskControlGroup::ControlDoubleClick(unsigned int, VirtualControl *) {}

// An id may be used once per map. A second use calls VaskFail, and emplace does not replace an
// entry, so the first control keeps the id even if execution goes on. The entry is marked as not
// owned, so the group will not delete the control.
void VaskControlGroup::Register(unsigned int id, VaskControl *control, std::string name)
{
    if (m_controls.count(id) != 0)
        VaskFail("0");
    m_controls.emplace(id, VaskControlEntry{id, false, control, std::move(name)});
}

void VaskControlGroup::Register(unsigned int id, VaskControl *control)
{
    Register(id, control, "NONAME");
}

// Virtual controls have their own map, so the same id may stand once here and once among the
// window controls.
void VaskControlGroup::Register(unsigned int id, VirtualControl *control)
{
    if (m_virtualControls.count(id) != 0)
        VaskFail("0");
    m_virtualControls.emplace(id, VirtualControlEntry{id, false, control, "NONAME"});
}

// Marks the entry as owned: taking it out without keep deletes the control. It must therefore have
// been created with new and not be deleted by anyone else afterwards, except through its own
// destructor, which deregisters it with keep.
void VaskControlGroup::RegisterOwner(unsigned int id, VaskControl *control, std::string name)
{
    if (m_controls.count(id) != 0)
        VaskFail("0");
    m_controls.emplace(id, VaskControlEntry{id, true, control, std::move(name)});
}

void VaskControlGroup::RegisterOwner(unsigned int id, VaskControl *control)
{
    RegisterOwner(id, control, "NONAME");
}

void VaskControlGroup::RegisterOwner(unsigned int id, VirtualControl *control)
{
    if (m_virtualControls.count(id) != 0)
        VaskFail("0");
    m_virtualControls.emplace(id, VirtualControlEntry{id, true, control, "NONAME"});
}

// Has to look at the entries one by one, because the map is sorted by id and one control may stand
// under several.
bool VaskControlGroup::HoldsById(const VaskControl *control) const
{
    for (const auto &entry : m_controls)
        if (entry.second.control == control)
            return true;
    return false;
}

bool VaskControlGroup::HoldsById(const VirtualControl *control) const
{
    for (const auto &entry : m_virtualControls)
        if (entry.second.control == control)
            return true;
    return false;
}

// A deleted member must leave no entry behind, and a member keeps pointing
// here while any of its entries remains, so that its own destruction still
// removes them.
template <class Entry, class T>
static void RemoveEntries(std::map<unsigned int, Entry> &map, VaskControlGroup *group, T *control, bool owned,
                          bool keep, bool stillHeld)
{
    // Take a control owned under id 5 and also registered plainly under 7. Removing 5 without keep
    // erases 7 too and deletes the control; removing 7 leaves entry 5 and the pointer to the group
    // untouched.
    const bool destroy = owned && !keep && control != nullptr;
    if (destroy)
        for (auto it = map.begin(); it != map.end();)
            it = it->second.control == control ? map.erase(it) : std::next(it);
    // Cleared before the delete, because ~VaskControl calls back into the group it still points
    // to. A control that already points at another group is left alone.
    if (control != nullptr && control->GetGroup() == group && (destroy || !stillHeld))
        control->SetGroup(nullptr);
    if (destroy)
        delete control;
}

void VaskControlGroup::RemoveControlEntry(unsigned int key, bool keep)
{
    auto it = m_controls.find(key);
    if (it == m_controls.end())
        return;
    // Copied out first, since the iterator is invalid after the erase.
    VaskControl *control = it->second.control;
    const bool owned = it->second.own;
    m_controls.erase(it);
    // HoldsById is asked after the erase, so it tells whether any other entry for this control
    // remains.
    RemoveEntries(m_controls, this, control, owned, keep, HoldsById(control));
}

void VaskControlGroup::RemoveVirtualEntry(unsigned int key, bool keep)
{
    auto it = m_virtualControls.find(key);
    if (it == m_virtualControls.end())
        return;
    VirtualControl *control = it->second.control;
    const bool owned = it->second.own;
    m_virtualControls.erase(it);
    RemoveEntries(m_virtualControls, this, control, owned, keep, HoldsById(control));
}

// Takes out every entry of the control in one pass, whatever ids it was registered under;
// ~VaskControl relies on this. A control without an entry is ignored. The listener list is not
// searched; it has its own overload.
void VaskControlGroup::DeRegister(VaskControl *control, bool keep)
{
    bool owned = false;
    bool found = false;
    for (auto it = m_controls.begin(); it != m_controls.end();)
    {
        if (it->second.control != control)
        {
            ++it;
            continue;
        }
        found = true;
        // One owned entry is enough to make the whole control owned.
        owned = owned || it->second.own;
        it = m_controls.erase(it);
    }
    // The last argument is false because the loop has just removed all the entries of this
    // control.
    if (found)
        RemoveEntries(m_controls, this, control, owned, keep, false);
}

void VaskControlGroup::DeRegister(VirtualControl *control, bool keep)
{
    bool owned = false;
    bool found = false;
    for (auto it = m_virtualControls.begin(); it != m_virtualControls.end();)
    {
        if (it->second.control != control)
        {
            ++it;
            continue;
        }
        found = true;
        owned = owned || it->second.own;
        it = m_virtualControls.erase(it);
    }
    if (found)
        RemoveEntries(m_virtualControls, this, control, owned, keep, false);
}

// If the id stands in both maps, the window control goes first and a second call takes the virtual
// one. An unknown id does nothing.
void VaskControlGroup::DeRegister(unsigned int id, bool keep)
{
    if (m_controls.count(id) != 0)
        RemoveControlEntry(id, keep);
    else
        RemoveVirtualEntry(id, keep);
}

// Listeners have no id and are not owned. Registering one does not set its pointer to the group,
// and registering it again calls VaskFail.
void VaskControlGroup::Register(VaskControl *listener)
{
    if (!Append(m_listeners, listener))
        VaskFail("0");
}

void VaskControlGroup::Register(VirtualControl *listener)
{
    if (!Append(m_virtualListeners, listener))
        VaskFail("0");
}

// Only extends the list. The child's pointer to its parent is set by its own SetGroup or Bind,
// which then call this.
void VaskControlGroup::Register(VaskControlGroup *child)
{
    if (!Append(m_childGroups, child))
        VaskFail("0");
}

void VaskControlGroup::Register(MessageReceiver *receiver)
{
    dprintf("VaskControlGroup::Register(MessageReceiver* %p)\n", static_cast<void *>(receiver));
    if (!Append(m_receivers, receiver))
        VaskFail("0");
}

void VaskControlGroup::DeRegister(VaskControl *listener)
{
    if (listener == nullptr)
        return;
    if (!Remove(m_listeners, listener))
        VaskFail("0");
    // Still registered by id: its destruction must go on finding this group.
    if (listener->GetGroup() == this && !HoldsById(listener))
        listener->SetGroup(nullptr);
}

void VaskControlGroup::DeRegister(VirtualControl *listener)
{
    if (listener == nullptr)
        return;
    if (!Remove(m_virtualListeners, listener))
        VaskFail("0");
    if (listener->GetGroup() == this && !HoldsById(listener))
        listener->SetGroup(nullptr);
}

// The child's pointer is cleared only if it still names this group, since SetGroup may have given
// it another parent in the meantime.
void VaskControlGroup::DeRegister(VaskControlGroup *child)
{
    if (child == nullptr)
        return;
    if (!Remove(m_childGroups, child))
        VaskFail("0");
    if (child->m_pControlGroup == this)
        child->m_pControlGroup = nullptr;
}

void VaskControlGroup::DeRegister(MessageReceiver *receiver)
{
    dprintf("VaskControlGroup::DeRegister(MessageReceiver* %p)\n", static_cast<void *>(receiver));
    if (receiver == nullptr)
        return;
    if (!Remove(m_receivers, receiver))
        VaskFail("0");
}

void VaskControlGroup::Clear()
{
    // By the key each entry is stored under: a member registered under a
    // second id, or whose window id changed since, leaves too.
    for (unsigned int key : KeysOf(m_controls))
        RemoveControlEntry(key, true);
    for (unsigned int key : KeysOf(m_virtualControls))
        RemoveVirtualEntry(key, true);
    // Goes through DeRegister rather than emptying the list at once, so that a listener's pointer
    // to this group is cleared as well.
    while (!m_listeners.empty())
        DeRegister(m_listeners.front());
    while (!m_virtualListeners.empty())
        DeRegister(m_virtualListeners.front());
    while (!m_childGroups.empty())
        DeRegister(m_childGroups.front());
    while (!m_receivers.empty())
        DeRegister(m_receivers.front());
    // Only forgets the parent and does not leave its list; the destructor sees to that before it
    // calls Clear.
    m_pControlGroup = nullptr;
}

void VaskControlGroup::DumpTrace()
{
    dprintf("Current control group address is %p\n", static_cast<void *>(this));
    dprintf(" Controls (%d):\n", static_cast<int>(m_controls.size()));
    for (const auto &entry : m_controls)
    {
        const VaskControlEntry &e = entry.second;
        char line[256];
        // The fixed part is cut at the buffer's size. The name may have any length, so it is
        // appended as a string afterwards instead of being printed into the buffer.
        snprintf(line, sizeof line, "  ID = %u, mce: id = %u, own = %d, control = %p, name = ", entry.first, e.id,
                 e.own ? 1 : 0, static_cast<void *>(e.control));
        dprintf("%s\n", (line + e.name).c_str());
    }
    dprintf(" Virtual Controls (%d):\n", static_cast<int>(m_virtualControls.size()));
    for (const auto &entry : m_virtualControls)
    {
        const VirtualControlEntry &e = entry.second;
        char line[256];
        snprintf(line, sizeof line, "  ID = %u, mce: id = %u, own = %d, control = %p, name = ", entry.first, e.id,
                 e.own ? 1 : 0, static_cast<void *>(e.control));
        dprintf("%s\n", (line + e.name).c_str());
    }
    dprintf(" Groups (%d):\n", 0);
}

// Looks at members only; a group that has a parent but no members still counts as empty.
bool VaskControlGroup::IsEmpty() const
{
    return m_controls.empty() && m_virtualControls.empty() && m_listeners.empty() && m_virtualListeners.empty() &&
           m_childGroups.empty() && m_receivers.empty();
}

// Answers for the listener list alone: a control registered just by id gives false here.
bool VaskControlGroup::CurrentlyRegistered(VaskControl *listener) const
{
    return Listed(m_listeners, listener);
}

bool VaskControlGroup::CurrentlyRegistered(VirtualControl *listener) const
{
    return Listed(m_virtualListeners, listener);
}

bool VaskControlGroup::CurrentlyRegistered(VaskControlGroup *child) const
{
    return Listed(m_childGroups, child);
}

bool VaskControlGroup::CurrentlyRegistered(MessageReceiver *receiver) const
{
    return Listed(m_receivers, receiver);
}

// The former parent is not told, so its list still holds this group until DeRegister is called
// there. Setting the same parent twice registers twice and ends in VaskFail.
void VaskControlGroup::SetGroup(VaskControlGroup *parent)
{
    m_pControlGroup = parent;
    if (parent != nullptr)
        parent->Register(this);
}

// The stricter form of SetGroup: the group must have no parent yet, and the new one must not be
// null.
void VaskControlGroup::Bind(VaskControlGroup *parent)
{
    if (m_pControlGroup != nullptr)
        VaskAssertFailed(VASK_SOURCE, "void VaskControlGroup::Bind (VaskControlGroup *)", "m_pControlGroup == __null");
    VaskAssert(parent != nullptr);
    m_pControlGroup = parent;
    parent->Register(this);
}

// VaskEdit::SetText calls this when its group is of this type and a notification was asked for.
void VaskControlGroupValue::ControlDrag(unsigned int, VaskControl *) {}

void VaskControlGroupValue::ControlShapeChanged(unsigned int, VaskControl *) {}

// Remembers the id and switches just that one; turning the others off is the business of SetOnAll.
// Switching a member off leaves m_selected as it was, so it can name a button that is off.
void VaskControlGroup1ofN::SetOnControl(unsigned int id, bool on, VaskControlHint *hint)
{
    if (on)
        m_selected = id;
    VaskControlGroup::SetOnControl(id, on, hint);
}

// Gives on to the buttons other than the chosen one: passing false leaves at most the chosen
// button on. The chosen control is only remembered and not switched itself. A null choice switches
// all the buttons and keeps m_selected.
void VaskControlGroup1ofN::SetOnAll(VaskControl *chosen, bool on, VaskControlHint *)
{
    for (unsigned int key : KeysOf(m_controls))
    {
        // Looked up again for each key, because SetOn may lead to members being removed.
        auto it = m_controls.find(key);
        if (it == m_controls.end() || it->second.control == nullptr)
            continue;
        VaskControl *member = it->second.control;
        // Takes the window's present id, which may differ from the key if the control was
        // registered under another one.
        if (member == chosen)
            m_selected = static_cast<unsigned int>(member->GetId());
        else if (auto *button = dynamic_cast<VaskButton *>(member))
            button->SetOn(on);
    }
}

// Touches virtual controls alone. A group with members of both kinds needs both overloads to clear
// the rest, and m_selected holds whichever choice came last.
void VaskControlGroup1ofN::SetOnAll(VirtualControl *chosen, bool on, VaskControlHint *)
{
    for (unsigned int key : KeysOf(m_virtualControls))
    {
        auto it = m_virtualControls.find(key);
        if (it == m_virtualControls.end() || it->second.control == nullptr)
            continue;
        VirtualControl *member = it->second.control;
        if (member == chosen)
            m_selected = member->GetId();
        else if (auto *button = dynamic_cast<VirtualButton *>(member))
            button->SetOn(on);
    }
}
