// Radio buttons of a radio set on a shown frame, clicked with synthesised
// mouse events through their own handlers: which buttons are on, the set's
// selection and what reaches the set, toggle mode, and a set that goes first.
#include "ControlTestSupport.h"

#include "VaskRadioButton.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

std::vector<std::string> Whats(const RecordingRadioSet &set)
{
    std::vector<std::string> out;
    for (const GroupCall &c : set.calls)
        out.push_back(c.what + " " + std::to_string(c.id));
    return out;
}

void Click(wxWindow *w)
{
    SendMouse(w, wxEVT_LEFT_DOWN, 5, 5);
    SendMouse(w, wxEVT_LEFT_UP, 5, 5);
}

class VaskRadioButtonTest : public ::testing::Test
{
protected:
    VaskRadioButtonTest()
    {
        for (int i = 0; i < 3; ++i)
            buttons[i] = new VaskRadioButton(skin.get(), 20 * i, 0, frame, 41 + i, &set, 0);
        set.Register(&receiver);
        buttons[0]->SetOn(true);
        set.SetOnControl(41, true, nullptr);
    }
    ~VaskRadioButtonTest() override
    {
        for (VaskRadioButton *b : buttons)
            delete b;
    }

    std::vector<bool> Ons() const { return {buttons[0]->GetOn(), buttons[1]->GetOn(), buttons[2]->GetOn()}; }
    static wxColour Drawn(VaskButton &b) { return PixelAt(DrawnBitmap(b, 16, 16), 8, 8); }

    ShownFrame frame;
    std::unique_ptr<VaskwxBitmapCache> skin = SolidSkin({2, 3, 8, 9});
    RecordingRadioSet set;
    RecordingReceiver receiver;
    VaskRadioButton *buttons[3] = {};
};

TEST_F(VaskRadioButtonTest, ClickingTheSecondSelectsItAlone)
{
    EXPECT_EQ(buttons[1]->GetGroup(), &set);
    Click(buttons[1]);
    EXPECT_EQ(Ons(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(set.GetSelected(), 42u);
    EXPECT_EQ(Whats(set), std::vector<std::string>{"ControlSelected 42"});
    EXPECT_EQ(set.calls[0].sender, static_cast<VaskControl *>(buttons[1]));
    EXPECT_TRUE(receiver.calls.empty()); // a report, not a broadcast

    Click(buttons[1]); // already on: nothing
    EXPECT_EQ(Ons(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(set.calls.size(), 1u);
    EXPECT_EQ(set.GetSelected(), 42u);
}

TEST_F(VaskRadioButtonTest, APressDoesNothingButShowTheHeldLook)
{
    SendMouse(buttons[2], wxEVT_LEFT_DOWN, 5, 5);
    EXPECT_FALSE(buttons[2]->GetOn());
    EXPECT_TRUE(set.calls.empty());
    EXPECT_EQ(Drawn(*buttons[2]), SlotColour(VIT_OFF_DOWN));
    SendMouse(buttons[2], wxEVT_LEFT_UP, 5, 5);
    EXPECT_EQ(Ons(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Drawn(*buttons[2]), SlotColour(VIT_ON));
    EXPECT_EQ(Whats(set), std::vector<std::string>{"ControlSelected 43"});
}

TEST_F(VaskRadioButtonTest, LeavingWhilePressedCountsAsTheRelease)
{
    SendMouse(buttons[1], wxEVT_LEFT_DOWN, 5, 5);
    SendMouse(buttons[1], wxEVT_LEAVE_WINDOW, 40, 5);
    EXPECT_EQ(Ons(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Whats(set), std::vector<std::string>{"ControlSelected 42"});
    SendMouse(buttons[1], wxEVT_LEFT_UP, 40, 5); // the real release changes nothing
    EXPECT_EQ(set.calls.size(), 1u);
}

TEST_F(VaskRadioButtonTest, ToggleModeTurnsAnOnButtonOffAlone)
{
    buttons[2]->SetOn(true); // by program code: reports nothing
    EXPECT_TRUE(set.calls.empty());
    buttons[0]->SetToggle(true);
    Click(buttons[0]);
    EXPECT_EQ(Ons(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Whats(set), std::vector<std::string>{"ControlUnSelected 41"});
    EXPECT_EQ(set.GetSelected(), 41u); // the selection is the set's business
    Click(buttons[0]);                 // off again: an ordinary selection
    EXPECT_EQ(Ons(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Whats(set), (std::vector<std::string>{"ControlUnSelected 41", "ControlSelected 41"}));
    // Without toggle mode an on button stays on.
    buttons[0]->SetToggle(false);
    Click(buttons[0]);
    EXPECT_TRUE(buttons[0]->GetOn());
    EXPECT_EQ(set.calls.size(), 2u);
}

TEST_F(VaskRadioButtonTest, CreatedLaterItJoinsTheSet)
{
    VaskRadioButton later;
    EXPECT_TRUE(later.Create(skin.get(), 80, 0, frame, 44, &set, 0));
    EXPECT_EQ(later.GetGroup(), &set);
    EXPECT_EQ(later.GetWidth(), 16);
    Click(&later);
    EXPECT_EQ(Ons(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(later.GetOn());
    EXPECT_EQ(set.GetSelected(), 44u);
    VaskRadioButton sized;
    EXPECT_TRUE(sized.Create(skin.get(), 100, 0, 30, 30, frame, 45, &set, 0));
    Click(&sized);
    EXPECT_FALSE(later.GetOn());
    EXPECT_EQ(Whats(set), (std::vector<std::string>{"ControlSelected 44", "ControlSelected 45"}));
}

// A set that is destroyed lets its buttons go: they still click, reporting
// to nobody and touching nothing freed (address sanitizer).
TEST(VaskRadioButtonAlone, ASetDestroyedFirstIsNotReached)
{
    ShownFrame frame;
    auto skin = SolidSkin({2, 3});
    auto *set = new RecordingRadioSet;
    VaskRadioButton a(skin.get(), 0, 0, frame, 51, set, 0);
    VaskRadioButton b(skin.get(), 20, 0, frame, 52, set, 0);
    a.SetToggle(true);
    delete set;
    EXPECT_EQ(a.GetGroup(), nullptr);
    Click(&a);
    EXPECT_TRUE(a.GetOn());
    Click(&a);
    EXPECT_FALSE(a.GetOn());
    Click(&b);
    EXPECT_TRUE(b.GetOn());
}

} // namespace
