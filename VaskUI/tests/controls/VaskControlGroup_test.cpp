// Control groups with real controls on a shown frame: the broadcast order,
// registration and removal, members that leave while a group walks them, and
// groups that go before their members.
#include "ControlTestSupport.h"

#include <functional>

#include "VaskButton.h"
#include "VaskControl.h"
#include "VaskControlGroup.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

using Log = std::vector<std::string>;

// Opens the two registries by id to the tests, which need to see the keys themselves: a control
// can be registered under an id other than its own, or under several.
class InspectGroup : public RecordingGroup
{
public:
    using RecordingGroup::RecordingGroup;

    std::vector<unsigned int> Keys() const
    {
        std::vector<unsigned int> keys;
        for (const auto &entry : m_controls)
            keys.push_back(entry.first);
        return keys;
    }
    // Windowless controls have a registry of their own, so the same id can appear here and in
    // Keys() at once.
    std::vector<unsigned int> VirtualKeys() const
    {
        std::vector<unsigned int> keys;
        for (const auto &entry : m_virtualControls)
            keys.push_back(entry.first);
        return keys;
    }
};

// A control that runs an action from its hooks, and tells when it is gone.
class ActingControl : public RecordingControl
{
public:
    using RecordingControl::RecordingControl;
    ~ActingControl() override
    {
        // The flag lies in the test and not in the control, so a test can ask whether the control
        // was deleted without touching freed memory.
        if (gone)
            *gone = true;
    }

    // Records the call before running the action. An action that takes the control out of its
    // group thus still leaves the call counted.
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override
    {
        RecordingControl::OnUpdate(id, sender, hint);
        Run(onUpdate);
    }
    void OnShow() override { Run(onShow); }
    // Hiding runs the same action as showing. The walk test below puts its action in onShow and
    // calls ShowAll with false, which arrives here.
    void OnHide() override { Run(onShow); }
    void OnEnable(bool enable) override
    {
        RecordingControl::OnEnable(enable);
        Run(onEnable);
    }
    // As an owner that registers the control itself would leave it.
    void PointAt(VaskControlGroup *group) { m_pControlGroup = group; }

    // Each action runs once and is then forgotten; an empty one does nothing.
    std::function<void()> onUpdate, onShow, onEnable;
    bool *gone = nullptr;

private:
    static void Run(std::function<void()> &action)
    {
        if (!action)
            return;
        // The action is moved to the stack and the member emptied before the call. A hook called
        // again from inside the action finds nothing to run, and the action keeps its captures
        // even if it destroys the control that held it. The member is emptied explicitly because a
        // moved-from std::function may still hold something.
        auto once = std::move(action);
        action = nullptr;
        once();
    }
};

class VaskControlGroupTest : public ::testing::Test
{
protected:
    // With a group the control is registered under its id from the start; with null it belongs to
    // none, and the test registers it in the way it wants to examine. The test deletes the control
    // itself unless a group or an action has done so.
    ActingControl *Make(int id, VaskControlGroup *group, const std::string &name, Log *log = nullptr)
    {
        auto *c = new ActingControl(0, 0, 8, 8, frame, id, group, 0);
        c->name = name;
        c->log = log;
        return c;
    }

    ShownFrame frame;
};

// The order is: the group itself, controls by rising id, listening controls, windowless listeners,
// child groups with their members, and receivers. Members are made and registered out of order
// here, so that sorting by id and order of registration can be told apart.
TEST_F(VaskControlGroupTest, UpdateReachesEveryKindOfMemberInTheFixedOrder)
{
    Log log;
    InspectGroup group("group", &log);
    InspectGroup child("child", &log);
    // Registered as 30, 10, 20 and reached as 10, 20, 30.
    ActingControl *c30 = Make(30, &group, "c30", &log);
    ActingControl *c10 = Make(10, &group, "c10", &log);
    ActingControl *c20 = Make(20, &group, "c20", &log);
    // Listeners are registered without an id and are heard in the order they were added: B with id
    // 200 comes before A with id 100.
    ActingControl *listenerB = Make(200, nullptr, "listenerB", &log);
    ActingControl *listenerA = Make(100, nullptr, "listenerA", &log);
    ActingControl *inChild = Make(1, &child, "inChild", &log);
    RecordingVirtualControl virtualById, virtualListener;
    virtualById.log = &log;
    virtualListener.name = "virtualListener";
    virtualListener.log = &log;
    // The receivers are built in one order and registered in the other; the log follows the
    // registration.
    RecordingReceiver second("receiver2", &log), first("receiver1", &log);

    group.Register(&first);
    group.Register(&second);
    group.Register(&virtualListener);
    child.SetGroup(&group);
    group.Register(listenerB);
    group.Register(listenerA);
    // A windowless control registered by id is not reached by Update, while one registered as a
    // listener is. The id 5 would sort before the other members, so a call to it would stand near
    // the top of the log.
    group.Register(5u, &virtualById);

    IntValChanged hint(3);
    group.Update(7, c20, &hint);
    EXPECT_EQ(log, (Log{"group Update 7", "c10 OnUpdate 7", "c20 OnUpdate 7", "c30 OnUpdate 7", "listenerB OnUpdate 7",
                        "listenerA OnUpdate 7", "virtualListener OnUpdate 7", "child Update 7", "inChild OnUpdate 7",
                        "receiver1 OnUpdate 7", "receiver2 OnUpdate 7"}));
    EXPECT_TRUE(virtualById.updates.empty());
    ASSERT_EQ(c20->updates.size(), 1u); // the sender hears itself
    EXPECT_EQ(c20->updates[0].sender, c20);
    EXPECT_EQ(*c20->updates[0].hintType, typeid(IntValChanged));
    ASSERT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(first.calls[0].sender, c20);
    ASSERT_EQ(virtualListener.updates.size(), 1u);
    EXPECT_EQ(virtualListener.updates[0].sender, c20);

    // Both groups let go of their members before these are deleted, so neither is left holding a
    // pointer to a freed control.
    group.Clear();
    child.Clear();
    for (ActingControl *c : {c30, c10, c20, listenerB, listenerA, inChild})
        delete c;
}

// Control 10 is reached first and changes the group from inside the walk. The walk must then skip
// whoever has left, still reach whoever remains, and not touch freed memory.
TEST_F(VaskControlGroupTest, MembersByIdThatLeaveDuringAWalkAreSkipped)
{
    struct Case
    {
        const char *name;
        // What control 10 does when it is reached; answers the members expected to be reached after it.
        std::function<void(InspectGroup &, ActingControl *c20)> act;
        Log after;
    };
    // If 20 is deleted or taken out, 30 is still reached. If 10 takes itself out, both others are,
    // unlike in the lists of listeners, where the next one is missed. After Clear nobody is.
    const Case cases[] = {
        {"a later member is destroyed", [](InspectGroup &, ActingControl *c20) { delete c20; }, {"c30"}},
        {"a later member leaves", [](InspectGroup &g, ActingControl *) { g.DeRegister(20u, true); }, {"c30"}},
        {"the member itself leaves", [](InspectGroup &g, ActingControl *) { g.DeRegister(10u, true); }, {"c20", "c30"}},
        {"the group is cleared", [](InspectGroup &g, ActingControl *) { g.Clear(); }, {}},
    };
    // The three broadcasts that must bear such changes. Each calls another hook of the controls,
    // so the action and the marks are put into the hook that belongs to the walk.
    enum Walk
    {
        kUpdate,
        kShowAll,
        kSetEnableAll
    };
    for (Walk walk : {kUpdate, kShowAll, kSetEnableAll})
        for (const Case &c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + " in walk " + std::to_string(walk));
            InspectGroup group;
            Log reached;
            // One case deletes control 20 during the walk. The flag tells the cleanup below not to
            // delete it again.
            bool c20gone = false;
            ActingControl *c10 = Make(10, &group, "c10");
            ActingControl *c20 = Make(20, &group, "c20");
            ActingControl *c30 = Make(30, &group, "c30");
            c20->gone = &c20gone;
            // Captures by reference, which holds because the group, the controls and the action
            // are made anew in each round and used up within it.
            std::function<void()> act = [&] { c.act(group, c20); };
            if (walk == kUpdate)
                c10->onUpdate = act;
            else if (walk == kShowAll)
                c10->onShow = act;
            else
                c10->onEnable = act;
            for (ActingControl *m : {c20, c30})
            {
                // The mark keeps its own copy of the name, so it does not depend on the control.
                // Control 10 gets no mark, and the list therefore names just those reached after
                // it.
                const std::string name = m->name;
                auto mark = [&reached, name] { reached.push_back(name); };
                if (walk == kUpdate)
                    m->onUpdate = mark;
                else if (walk == kShowAll)
                    m->onShow = mark;
                else
                    m->onEnable = mark;
            }
            if (walk == kUpdate)
                group.Update(1, nullptr, nullptr);
            else if (walk == kShowAll)
                group.ShowAll(nullptr, false, nullptr);
            else
                group.SetEnableAll(nullptr, false, nullptr);
            EXPECT_EQ(reached, c.after);
            group.Clear();
            delete c10;
            if (!c20gone)
                delete c20;
            delete c30;
        }
}

TEST_F(VaskControlGroupTest, ListsAreWalkedByPosition)
{
    InspectGroup group;
    ActingControl *a = Make(1, nullptr, "a");
    ActingControl *b = Make(2, nullptr, "b");
    ActingControl *c = Make(3, nullptr, "c");
    ActingControl *late = Make(4, nullptr, "late");
    group.Register(a);
    group.Register(b);
    group.Register(c);
    // a removes itself, so b slides into its place and misses this broadcast;
    // a listener appended meanwhile still hears it.
    a->onUpdate = [&] {
        // With the pointer alone, DeRegister takes a control out of the listeners. With the second
        // argument it takes out the entries by id instead.
        group.DeRegister(static_cast<VaskControl *>(a));
        group.Register(late);
    };
    // The walk starts with a at position 0. After its action the list is b, c, late, with b now at
    // 0; the walk goes on at 1 with c and at 2 with late, so b gets no update.
    group.Update(1, nullptr, nullptr);
    EXPECT_EQ(a->updates.size(), 1u);
    EXPECT_EQ(b->updates.size(), 0u);
    EXPECT_EQ(c->updates.size(), 1u);
    EXPECT_EQ(late->updates.size(), 1u);
    group.Clear();
    for (ActingControl *m : {a, b, c, late})
        delete m;
}

TEST_F(VaskControlGroupTest, DeRegisterByIdDeletesOnlyOwnedMembersWithoutKeep)
{
    InspectGroup group;
    bool gone = false;
    ActingControl *owned = Make(40, nullptr, "owned");
    owned->gone = &gone;
    // RegisterOwner makes the group responsible for the control, but the control was made without
    // a group. PointAt then sets its pointer back to the group, so that the test can see it
    // cleared and the control has a group to turn to when it is destroyed.
    group.RegisterOwner(40u, owned);
    owned->PointAt(&group);

    // True keeps the control: it is released and its pointer cleared, but it stays alive although
    // the group owned it.
    group.DeRegister(40u, true);
    EXPECT_FALSE(gone);
    EXPECT_EQ(owned->GetGroup(), nullptr);
    EXPECT_TRUE(group.IsEmpty());

    group.RegisterOwner(40u, owned, "again");
    owned->PointAt(&group);
    group.DeRegister(40u, false); // its destruction must not come back (address sanitizer)
    EXPECT_TRUE(gone);
    EXPECT_TRUE(group.IsEmpty());

    // Registered by its constructor and so not owned. Even without keep the group just releases
    // it, and the test has to delete it.
    ActingControl *borrowed = Make(41, &group, "borrowed");
    group.DeRegister(41u, false);
    EXPECT_EQ(borrowed->GetGroup(), nullptr);
    EXPECT_TRUE(group.IsEmpty());
    group.DeRegister(41u, false); // unknown: ignored
    delete borrowed;
}

TEST_F(VaskControlGroupTest, AnIdIsLookedUpAmongControlsFirst)
{
    InspectGroup group;
    ActingControl *control = Make(7, &group, "control");
    RecordingVirtualControl windowless;
    // The id has to be set before the group, because SetGroup registers the windowless control
    // under the id it has at that moment.
    windowless.SetId(7);
    windowless.SetGroup(&group);
    // Both registries hold a 7. The first call takes out the control and leaves the windowless one
    // with its group; the same call again finds no control and takes out the windowless one.
    group.DeRegister(7u, true);
    EXPECT_TRUE(group.Keys().empty());
    EXPECT_EQ(group.VirtualKeys(), std::vector<unsigned int>{7u});
    EXPECT_EQ(windowless.GetGroup(), &group);
    group.DeRegister(7u, true);
    EXPECT_TRUE(group.VirtualKeys().empty());
    EXPECT_EQ(windowless.GetGroup(), nullptr);
    delete control;
}

// Three entries lead to one control, two of them owning it. Naming the control, or just one of its
// ids, must delete it once and take out the other entries too, or the next broadcast would reach
// freed memory.
TEST_F(VaskControlGroupTest, AControlOwnedUnderSeveralIdsIsDeletedOnceAndLeavesNoEntry)
{
    for (bool byPointer : {true, false})
    {
        SCOPED_TRACE(byPointer ? "by pointer" : "by id");
        InspectGroup group;
        bool gone = false;
        ActingControl *c = Make(1, nullptr, "c");
        c->gone = &gone;
        group.RegisterOwner(1u, c);
        group.RegisterOwner(2u, c);
        group.Register(3u, c);
        c->PointAt(&group);
        if (byPointer)
            group.DeRegister(static_cast<VaskControl *>(c), false);
        else
            group.DeRegister(2u, false);
        EXPECT_TRUE(gone);
        EXPECT_TRUE(group.IsEmpty());
        group.Update(1, nullptr, nullptr); // no entry left to reach freed memory
    }
}

TEST_F(VaskControlGroupTest, AMemberKeepsPointingAtTheGroupWhileAnyEntryRemains)
{
    InspectGroup group;
    ActingControl *c = Make(1, &group, "c");
    group.Register(2u, c);
    // Removing entry 2 with keep leaves entry 1, so the control still belongs to the group.
    // Removal by pointer then takes out whatever entries are left, and the pointer is cleared with
    // the last of them.
    group.DeRegister(2u, true);
    EXPECT_EQ(c->GetGroup(), &group);
    EXPECT_EQ(group.Keys(), std::vector<unsigned int>{1u});
    group.DeRegister(static_cast<VaskControl *>(c), true);
    EXPECT_EQ(c->GetGroup(), nullptr);
    EXPECT_TRUE(group.IsEmpty());
    delete c;
}

TEST_F(VaskControlGroupTest, ClearReleasesEveryMemberByItsKeyAndDeletesNone)
{
    InspectGroup parent;
    InspectGroup group;
    group.SetGroup(&parent);
    InspectGroup child;
    child.SetGroup(&group);
    bool gone = false;
    ActingControl *twice = Make(50, &group, "twice");
    group.Register(51u, twice);
    ActingControl *renamed = Make(60, &group, "renamed");
    // The control is registered under 60 but now calls itself 61. A Clear that looked members up
    // by their own id would miss it and leave its pointer to the group standing.
    renamed->SetId(61);
    ActingControl *owned = Make(70, nullptr, "owned");
    owned->gone = &gone;
    group.RegisterOwner(70u, owned);
    owned->PointAt(&group);
    ActingControl *listener = Make(80, nullptr, "listener");
    group.Register(listener);
    RecordingVirtualControl windowless;
    windowless.SetId(3);
    windowless.SetGroup(&group);
    RecordingReceiver receiver;
    group.Register(&receiver);

    // Clear takes out members of every kind and deletes none, not even the owned control 70. That
    // one goes back to the test, which deletes it below with the others.
    group.Clear();
    EXPECT_TRUE(group.IsEmpty());
    EXPECT_FALSE(gone);
    for (ActingControl *c : {twice, renamed, owned})
        EXPECT_EQ(c->GetGroup(), nullptr) << c->name;
    EXPECT_EQ(windowless.GetGroup(), nullptr);
    EXPECT_EQ(child.GetGroup(), nullptr);
    EXPECT_EQ(group.GetGroup(), nullptr);
    EXPECT_TRUE(parent.CurrentlyRegistered(&group)); // the parent is not told
    group.Update(1, nullptr, nullptr);
    EXPECT_TRUE(receiver.calls.empty());
    // The group has forgotten its parent, so it can no longer sign off by itself. The test removes
    // the entry while the group is still alive; the parent is declared first and outlives it.
    parent.DeRegister(&group);
    for (ActingControl *c : {twice, renamed, owned, listener})
        delete c;
}

TEST_F(VaskControlGroupTest, AGroupWithOnlyAReceiverIsNotEmpty)
{
    InspectGroup group;
    EXPECT_TRUE(group.IsEmpty());
    RecordingReceiver receiver;
    group.Register(&receiver);
    EXPECT_FALSE(group.IsEmpty());
    EXPECT_TRUE(group.CurrentlyRegistered(&receiver));
    // Run here for a group whose sole member is a receiver; its output is not checked.
    group.DumpTrace();
    group.Clear();
    EXPECT_TRUE(group.IsEmpty());
    // The cast picks the overload for receivers, since a bare nullptr would fit more than one of
    // them.
    group.DeRegister(static_cast<MessageReceiver *>(nullptr)); // null: nothing
}

TEST_F(VaskControlGroupTest, AGroupDeletedBeforeItsControlsDetachesThem)
{
    // On the heap, so that the test can delete the group while its controls still live, the
    // reverse of the usual order.
    auto *group = new InspectGroup;
    ActingControl *plain = Make(1, group, "plain");
    ActingControl *renamed = Make(2, group, "renamed");
    renamed->SetId(3);
    // Registered under 4 and again under 5, and the next control is a member by id and a listener
    // at once. Deleting the group must clear the pointer in both cases.
    ActingControl *second = Make(4, group, "second");
    group->Register(5u, second);
    ActingControl *listener = Make(6, group, "listener");
    group->Register(listener);
    RecordingVirtualControl windowless;
    windowless.SetId(9);
    windowless.SetGroup(group);
    delete group;
    for (ActingControl *c : {plain, renamed, second, listener})
    {
        EXPECT_EQ(c->GetGroup(), nullptr) << c->name;
        delete c; // touches no freed group (address sanitizer)
    }
    EXPECT_EQ(windowless.GetGroup(), nullptr);
}

// A child joins its parent through Bind or through SetGroup. Either way its destruction takes it
// out of the parent, and the broadcast that follows would show an entry left behind.
TEST_F(VaskControlGroupTest, ADestroyedChildGroupLeavesItsParent)
{
    InspectGroup parent;
    auto *bound = new InspectGroup;
    bound->Bind(&parent);
    auto *set = new InspectGroup;
    set->SetGroup(&parent);
    EXPECT_TRUE(parent.CurrentlyRegistered(bound));
    EXPECT_EQ(set->GetGroup(), &parent);
    delete bound;
    delete set;
    EXPECT_TRUE(parent.IsEmpty());
    parent.Update(1, nullptr, nullptr);

    // A parent that goes first leaves its children without a parent.
    auto *early = new InspectGroup;
    // The orphan is declared after the pointer to its parent but outlives the parent itself, which
    // is deleted by hand. A pointer not cleared then would be used when the orphan is destroyed at
    // the end of the test.
    InspectGroup orphan;
    orphan.SetGroup(early);
    delete early;
    EXPECT_EQ(orphan.GetGroup(), nullptr);
}

// These two walks reach further than Update does: a windowless control registered by id, which
// Update passes over, is shown, hidden and enabled like the listeners and the members of child
// groups.
TEST_F(VaskControlGroupTest, ShowAllAndSetEnableAllReachControlsWindowlessOnesAndChildren)
{
    InspectGroup group;
    InspectGroup child;
    child.SetGroup(&group);
    ActingControl *byId = Make(1, &group, "byId");
    ActingControl *listener = Make(2, nullptr, "listener");
    group.Register(listener);
    ActingControl *inChild = Make(3, &child, "inChild");
    RecordingVirtualControl windowlessById, windowlessListener;
    windowlessById.SetId(4);
    windowlessById.SetGroup(&group);
    group.Register(&windowlessListener);
    // Shown first, so that being invisible after ShowAll with false is the work of the group and
    // not the state they began in.
    windowlessById.Show(true);
    windowlessListener.Show(true);

    group.ShowAll(nullptr, false, nullptr);
    for (ActingControl *c : {byId, listener, inChild})
    {
        // Two answers are checked: the one the control keeps itself and the one of the wxWindow
        // under it. Hiding has to change both.
        EXPECT_FALSE(c->IsVisible()) << c->name;
        EXPECT_FALSE(c->IsShown()) << c->name;
    }
    EXPECT_FALSE(windowlessById.IsVisible());
    EXPECT_FALSE(windowlessListener.IsVisible());
    group.ShowAll(nullptr, true, nullptr);
    EXPECT_TRUE(inChild->IsVisible());
    EXPECT_TRUE(windowlessListener.IsVisible());

    const int refreshes = byId->refreshes;
    group.SetEnableAll(nullptr, false, nullptr);
    for (ActingControl *c : {byId, listener, inChild})
        EXPECT_FALSE(c->GetEnabled()) << c->name;
    EXPECT_GE(byId->refreshes, refreshes + 2); // the change and the group's own repaint
    EXPECT_FALSE(windowlessById.GetEnabled());
    EXPECT_FALSE(windowlessListener.GetEnabled());

    group.Clear();
    child.Clear();
    for (ActingControl *c : {byId, listener, inChild})
        delete c;
}

// Radio sets and switching need skinned buttons; each gets a skin of its own.
class ButtonGroupTest : public VaskControlGroupTest
{
protected:
    using RecordingButton = RecordingControlOf<VaskButton>;

    // The fixture owns the button and the test gets a plain pointer, good until TearDown. The
    // vector may grow meanwhile: that moves the owning pointers, not the buttons.
    RecordingButton *MakeButton(int id, VaskControlGroup *group)
    {
        buttons.push_back(std::make_unique<RecordingButton>(skin.get(), 0, 0, frame, id, group, 0));
        return buttons.back().get();
    }

    // Runs after the test body, when the groups local to it are gone already. The buttons are
    // therefore detached and destroyed here, and a test deletes just the plain controls it made
    // itself.
    void TearDown() override
    {
        for (auto &b : buttons)
            b->SetGroup(nullptr);
        buttons.clear();
    }

    // The buttons get this skin as a plain pointer. It is declared before them and so is destroyed
    // after them.
    std::unique_ptr<VaskwxBitmapCache> skin = SolidSkin({VIT_OFF, VIT_ON});
    std::vector<std::unique_ptr<RecordingButton>> buttons;
};

TEST_F(ButtonGroupTest, SetOnAllSwitchesTheOthersAndSelectsTheChosenButton)
{
    RecordingRadioSet set;
    RecordingButton *b1 = MakeButton(1, &set);
    RecordingButton *b2 = MakeButton(2, &set);
    RecordingButton *b3 = MakeButton(3, &set);
    // A member that cannot be switched on. The set has to pass over it while it switches the
    // buttons.
    ActingControl *plain = Make(4, &set, "plain");
    RecordingButton *listening = MakeButton(5, nullptr);
    set.Register(listening);
    for (RecordingButton *b : {b1, b2, b3, listening})
        b->SetOn(true);

    // Buttons 1 and 3 go off, and 2 is left as it was and becomes the selection. The button given
    // is thus the exception and not the target of the false.
    set.SetOnAll(b2, false, nullptr);
    EXPECT_FALSE(b1->GetOn());
    EXPECT_TRUE(b2->GetOn()); // the chosen one is not switched
    EXPECT_FALSE(b3->GetOn());
    EXPECT_TRUE(listening->GetOn()); // listeners are not involved
    EXPECT_EQ(set.GetSelected(), 2u);

    // A button that is not in the set exempts no member, so button 2 goes off as well. The
    // selection stays at 2, as the id 9 of the stranger is not taken over.
    RecordingButton *stranger = MakeButton(9, nullptr);
    b2->SetOn(true);
    set.SetOnAll(stranger, false, nullptr);
    EXPECT_FALSE(b2->GetOn());
    EXPECT_EQ(set.GetSelected(), 2u);

    // Switching on by id sets the selection even when no member has that id, so 99 is stored as it
    // is. Switching a button off, as with 3 below, does not take the selection back.
    set.SetOnControl(99, true, nullptr);
    EXPECT_EQ(set.GetSelected(), 99u);
    set.SetOnControl(3, true, nullptr);
    EXPECT_EQ(set.GetSelected(), 3u);
    EXPECT_TRUE(b3->GetOn());
    set.SetOnControl(3, false, nullptr);
    EXPECT_EQ(set.GetSelected(), 3u);
    EXPECT_FALSE(b3->GetOn());

    set.Clear();
    delete plain;
}

TEST_F(ButtonGroupTest, SetOnAllOverWindowlessButtonsSelectsTheChosenId)
{
    RecordingRadioSet set;
    RecordingVirtualControl v1, v2, v3;
    v1.SetId(11);
    v2.SetId(12);
    v3.SetId(13);
    for (RecordingVirtualControl *v : {&v1, &v2, &v3})
    {
        v->SetGroup(&set);
        v->SetOn(true);
    }
    // The cast picks the overload for windowless controls. As with real buttons, the chosen one
    // keeps its state, 11 and 12 go off, and the selection becomes 13.
    set.SetOnAll(static_cast<VirtualControl *>(&v3), false, nullptr);
    EXPECT_FALSE(v1.GetOn());
    EXPECT_FALSE(v2.GetOn());
    EXPECT_TRUE(v3.GetOn());
    EXPECT_EQ(set.GetSelected(), 13u);
    set.Clear();
}

TEST_F(ButtonGroupTest, SetOnControlAndSetEnableControlReachButtonsOnly)
{
    InspectGroup group;
    RecordingButton *b = MakeButton(1, &group);
    ActingControl *plain = Make(2, &group, "plain");
    RecordingButton *listening = MakeButton(3, nullptr);
    group.Register(listening);
    RecordingVirtualControl windowless;
    // The same id as the real button, so one call for id 1 shows whether it reaches both kinds:
    // SetOnControl does, SetEnableControl stops at the button.
    windowless.SetId(1);
    windowless.SetGroup(&group);

    const int refreshes = b->refreshes;
    group.SetOnControl(1, true, nullptr);
    EXPECT_TRUE(b->GetOn());
    EXPECT_EQ(b->refreshes, refreshes + 2); // SetOn's and the group's repaint
    EXPECT_TRUE(listening->GetOn());        // whatever its id
    EXPECT_TRUE(windowless.GetOn());
    group.SetOnControl(2, true, nullptr); // not a button: skipped

    // The plain control has this id and can be disabled by SetEnableAll, but a call for a single
    // id skips what is not a button, so it stays enabled.
    group.SetEnableControl(2, false, nullptr);
    EXPECT_TRUE(plain->GetEnabled());
    group.SetEnableControl(1, false, nullptr);
    EXPECT_FALSE(b->GetEnabled());
    EXPECT_FALSE(listening->GetEnabled());
    EXPECT_TRUE(windowless.GetEnabled()); // windowless controls are not involved

    group.Clear();
    delete plain;
}

class VaskControlGroupDeathTest : public VaskControlGroupTest
{
protected:
    // As for the button: the child process starts the program anew and builds its own frame and
    // groups before the statement that must die.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(VaskControlGroupDeathTest, RegistryMisuseStopsNamingTheOperation)
{
    InspectGroup group, other;
    // The registry is set up so that each misuse has something to clash with: id 1 and windowless
    // id 2 are taken, and one listener of each kind, a child and a receiver are registered. The
    // other group and the strangers are in none of the lists.
    ActingControl *c = Make(1, &group, "c");
    RecordingVirtualControl windowless;
    windowless.SetId(2);
    windowless.SetGroup(&group);
    ActingControl *listener = Make(3, nullptr, "listener");
    group.Register(listener);
    RecordingVirtualControl windowlessListener;
    group.Register(&windowlessListener);
    InspectGroup child;
    child.SetGroup(&group);
    RecordingReceiver receiver;
    group.Register(&receiver);
    RecordingReceiver stranger;
    RecordingVirtualControl strangerWindowless;

    struct Case
    {
        const char *name;
        std::function<void()> misuse;
        const char *operation;
    };
    // Two kinds of misuse: registering what is there already, and removing by pointer what is not
    // there. Control c counts as an unknown listener because it is registered by id alone, and the
    // form with one argument looks among the listeners.
    const Case cases[] = {
        {"used id", [&] { group.Register(1u, listener); }, "VaskControlGroup::Register"},
        {"used id, named", [&] { group.Register(1u, listener, "x"); }, "VaskControlGroup::Register"},
        {"used id, owned", [&] { group.RegisterOwner(1u, listener); }, "VaskControlGroup::RegisterOwner"},
        {"used windowless id", [&] { group.Register(2u, &windowlessListener); }, "VaskControlGroup::Register"},
        {"used windowless id, owned", [&] { group.RegisterOwner(2u, &windowlessListener); },
         "VaskControlGroup::RegisterOwner"},
        {"listener twice", [&] { group.Register(listener); }, "VaskControlGroup::Register"},
        {"windowless listener twice", [&] { group.Register(&windowlessListener); }, "VaskControlGroup::Register"},
        {"child twice", [&] { group.Register(&child); }, "VaskControlGroup::Register"},
        {"receiver twice", [&] { group.Register(&receiver); }, "VaskControlGroup::Register"},
        {"unknown listener", [&] { group.DeRegister(static_cast<VaskControl *>(c)); }, "VaskControlGroup::DeRegister"},
        {"unknown windowless listener", [&] { group.DeRegister(static_cast<VirtualControl *>(&strangerWindowless)); },
         "VaskControlGroup::DeRegister"},
        {"unknown child", [&] { group.DeRegister(&other); }, "VaskControlGroup::DeRegister"},
        {"unknown receiver", [&] { group.DeRegister(&stranger); }, "VaskControlGroup::DeRegister"},
    };
    for (const Case &k : cases)
    {
        SCOPED_TRACE(k.name);
        // The misuse runs in the child process, so the group here stays unchanged and each case
        // meets the same registry. Before the operation the pattern allows no colon, so the name
        // has to be that of the function that stopped and not of one in its arguments.
        EXPECT_DEATH(k.misuse(),
                     std::string("src/VaskControlGroup: [^:]*") + k.operation + "\\(.*\\): assertion failed: 0");
    }
    // Bind is for a group that has no parent yet, and the child got one through SetGroup above. To
    // move it, it has to leave its first parent before.
    EXPECT_DEATH(child.Bind(&other), "src/VaskControlGroup: void VaskControlGroup::Bind \\(VaskControlGroup \\*\\): "
                                     "assertion failed: m_pControlGroup == __null");

    // What is merely ignored.
    group.DeRegister(99u, true);
    group.DeRegister(static_cast<VaskControl *>(listener), true); // a listener, not registered by id
    EXPECT_TRUE(group.CurrentlyRegistered(listener));
    group.Clear();
    delete c;
    delete listener;
}

} // namespace
