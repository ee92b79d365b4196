// The toggle button on a shown frame, clicked with synthesised mouse events
// through its own handlers: its look, its reports and the value it
// broadcasts to every member of its group.
#include "ControlTestSupport.h"

#include "VaskToggleButton.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// The value a broadcast carried (read during the call: the hint is the
// sender's stack object); -1 for a hint without one, -2 for a programmatic one.
int ValueOf(const VaskControlHint *hint)
{
    // Both casts give null for a null hint, so the caller needs no check of its own. A hint counts
    // only if it is of both types: the first carries the programmatic flag, the second the number.
    const auto *change = dynamic_cast<const VUIControlChanged *>(hint);
    const auto *value = dynamic_cast<const IntValMessage *>(hint);
    if (change == nullptr || value == nullptr)
        return -1;
    return change->m_bProgrammatic ? -2 : value->m_iValue;
}

// One delivery of a broadcast. Group, controls and receivers append to the same log, so a single
// comparison checks the values and also the order across listeners.
struct Heard
{
    std::string who;
    unsigned int id;
    // Compared by address only, so the expected side must start from the same VaskControl pointer.
    const void *sender;
    int value;
    bool operator==(const Heard &o) const
    {
        return who == o.who && id == o.id && sender == o.sender && value == o.value;
    }
};
using HeardLog = std::vector<Heard>;

// Lets a failed log comparison print readable entries.
std::ostream &operator<<(std::ostream &os, const Heard &h)
{
    return os << h.who << " " << h.id << " " << h.sender << " " << h.value;
}

class ValueGroup : public RecordingRadioSet
{
public:
    explicit ValueGroup(HeardLog *log) : log_(log) {}
    void Update(unsigned int id, VaskControl *sender, VaskControlHint *hint) override
    {
        // Logged before the base class takes over, which puts the group's entry ahead of those of
        // its members.
        log_->push_back({"group", id, sender, ValueOf(hint)});
        RecordingRadioSet::Update(id, sender, hint);
    }

private:
    HeardLog *log_;
};

// Adds logging to a plain control and to the toggle alike. The override replaces Base::OnUpdate
// without calling it.
template <class Base>
class ValueControl : public Base
{
public:
    using Base::Base;
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override
    {
        log->push_back({who, id, sender, ValueOf(hint)});
    }
    std::string who;
    // Must be set before the first broadcast arrives, as OnUpdate uses it unchecked.
    HeardLog *log = nullptr;
};

class ValueReceiver : public MessageReceiver
{
public:
    explicit ValueReceiver(HeardLog *log) : log_(log) {}
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override
    {
        log_->push_back({"receiver", id, sender, ValueOf(hint)});
    }

private:
    HeardLog *log_;
};

void Click(wxWindow *w)
{
    SendMouse(w, wxEVT_LEFT_DOWN, 5, 5);
    SendMouse(w, wxEVT_LEFT_UP, 5, 5);
}

// Flattens the recorded calls, in order, to text such as "Update 61".
std::vector<std::string> Whats(const RecordingRadioSet &group)
{
    std::vector<std::string> out;
    for (const GroupCall &c : group.calls)
        out.push_back(c.what + " " + std::to_string(c.id));
    return out;
}

class VaskToggleButtonTest : public ::testing::Test
{
protected:
    static wxColour Drawn(VaskButton &b) { return PixelAt(DrawnBitmap(b, 16, 16), 8, 8); }

    // Controls in the test bodies are locals, so they are destroyed before this parent frame and
    // the skin they were given.
    ShownFrame frame;
    std::unique_ptr<VaskwxBitmapCache> skin = SolidSkin({2, 3, 8, 9});
};

TEST_F(VaskToggleButtonTest, TwoClicksReportAndBroadcastOneThenZero)
{
    // Declared first so that it outlives everything that holds a pointer to it.
    HeardLog heard;
    ValueGroup group(&heard);
    ValueReceiver receiver(&heard);
    ValueControl<VaskControl> listener(0, 40, 10, 10, frame, 90, nullptr, 0);
    listener.who = "listener";
    listener.log = &heard;
    ValueControl<VaskButtonToggle> toggle(skin.get(), 0, 0, frame, 61, &group, 0);
    toggle.who = "toggle";
    toggle.log = &heard;
    // The listener was made with a null group and the receiver knows only the log, so both join by
    // hand. Their order here is their order in the expected log.
    group.Register(static_cast<VaskControl *>(&listener));
    group.Register(&receiver);

    Click(&toggle);
    EXPECT_TRUE(toggle.GetOn());
    Click(&toggle);
    EXPECT_FALSE(toggle.GetOn());

    EXPECT_EQ(Whats(group),
              (std::vector<std::string>{"ControlSelected 61", "Update 61", "ControlUnSelected 61", "Update 61"}));
    // Converted to VaskControl before the type is dropped, since a base subobject may have a
    // different address from the whole toggle.
    const void *sender = static_cast<VaskControl *>(&toggle);
    // The toggle, registered by id, hears its own broadcast first.
    EXPECT_EQ(heard, (HeardLog{{"group", 61, sender, 1},
                               {"toggle", 61, sender, 1},
                               {"listener", 61, sender, 1},
                               {"receiver", 61, sender, 1},
                               {"group", 61, sender, 0},
                               {"toggle", 61, sender, 0},
                               {"listener", 61, sender, 0},
                               {"receiver", 61, sender, 0}}));
    // Undoes the manual registration while the group and both members are still alive.
    group.DeRegister(static_cast<VaskControl *>(&listener));
    group.DeRegister(&receiver);
}

TEST_F(VaskToggleButtonTest, WithoutAGroupItStillFlipsItsLook)
{
    VaskButtonToggle toggle(skin.get(), 0, 0, frame, 62, nullptr, 0);
    EXPECT_EQ(Drawn(toggle), SlotColour(VIT_OFF));
    SendMouse(&toggle, wxEVT_LEFT_DOWN, 5, 5);
    EXPECT_FALSE(toggle.GetOn()); // the press only shows the held look
    EXPECT_EQ(Drawn(toggle), SlotColour(VIT_OFF_DOWN));
    SendMouse(&toggle, wxEVT_LEFT_UP, 5, 5);
    EXPECT_EQ(Drawn(toggle), SlotColour(VIT_ON));
    Click(&toggle);
    EXPECT_EQ(Drawn(toggle), SlotColour(VIT_OFF));
}

TEST_F(VaskToggleButtonTest, LeavingWhilePressedFlipsAndReports)
{
    HeardLog heard;
    ValueGroup group(&heard);
    VaskButtonToggle toggle(skin.get(), 0, 0, frame, 63, &group, 0);
    SendMouse(&toggle, wxEVT_LEFT_DOWN, 5, 5);
    // At x = 40 the pointer is outside the 16 pixel wide button. Leaving ends the press as a
    // release would, so the late button-up below must not flip it back or add a third call.
    SendMouse(&toggle, wxEVT_LEAVE_WINDOW, 40, 5);
    EXPECT_TRUE(toggle.GetOn());
    EXPECT_EQ(Whats(group), (std::vector<std::string>{"ControlSelected 63", "Update 63"}));
    SendMouse(&toggle, wxEVT_LEFT_UP, 40, 5);
    EXPECT_TRUE(toggle.GetOn());
    EXPECT_EQ(group.calls.size(), 2u);
}

TEST_F(VaskToggleButtonTest, SetOnFromCodeReportsNothing)
{
    HeardLog heard;
    ValueGroup group(&heard);
    VaskButtonToggle toggle;
    // The 40 by 40 passed here does not decide the width, which is 16 afterwards.
    EXPECT_TRUE(toggle.Create(skin.get(), 0, 0, 40, 40, frame, 64, &group, 0));
    EXPECT_EQ(toggle.GetWidth(), 16);
    // On and then off makes two real changes and ends at off, so the click below must report 1.
    toggle.SetOn(true);
    toggle.SetOn(false);
    EXPECT_TRUE(group.calls.empty());
    EXPECT_TRUE(heard.empty());
    Click(&toggle); // the user's click does
    EXPECT_EQ(heard, (HeardLog{{"group", 64, static_cast<VaskControl *>(&toggle), 1}}));
}

} // namespace
