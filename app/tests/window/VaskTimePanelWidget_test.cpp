// The time panel of the started program: its fields, dials, idle refresh and
// close button, against the engine's time of day and of year.
#include "MainFrameTestSupport.h"
#include "TypingSupport.h"

#include <cmath>
#include <string>

#include "AssetManager.h"
#include "BUIInterfaceFrame.h"
#include "ButtonFrame.h"
#include "IdleHint.h"
#include "MenuPanel.h"
#include "Planet.h"
#include "Scene.h"
#include "Sun.h"
#include "VaskAsset.h"
#include "VaskEdit.h"
#include "VaskNumbers.h"
#include "VaskPushButton.h"
#include "VaskRadioButton.h"
#include "VaskTimeControl.h"
#include "VaskTimePanelWidget.h"

namespace {

// Sends the event straight to the window without moving the real focus, so the result does not
// depend on which window is active. The handlers have run when it returns.
void Focus(wxWindow *w, bool gained)
{
    wxFocusEvent e(gained ? wxEVT_SET_FOCUS : wxEVT_KILL_FOCUS, w->GetId());
    e.SetEventObject(w);
    w->ProcessWindowEvent(e);
}

std::string TextOf(VaskEdit *field)
{
    std::string text;
    field->GetText(text);
    return text;
}

// Works on the shared main window and the engine's current scene. SetUp therefore saves the time
// of day and of year, and TearDown puts them back and returns to the default panel.
class TimePanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = MainFrame();
        ASSERT_NE(frame, nullptr);
        band = frame->GetInterfaceFrame();
        container = band->GetEditPanel();
        panel = band->GetTimePanel();
        ASSERT_NE(panel, nullptr);
        scene = globalCore->CurrentScene();
        // Takes the first light that is a Sun. The pointer stays null if the scene has none, so
        // tests that need the sun to move check it first.
        for (auto *n = scene->lights.head; n != nullptr && sun == nullptr; n = n->next)
            sun = dynamic_cast<Sun *>(n->item);
        savedDay = scene->sunPosition;
        savedYear = scene->yearTime;
        // The tests start with the time panel hidden; those that need it visible show it
        // themselves.
        container->ShowDefPanel(true);
        Settle();
    }
    void TearDown() override
    {
        container->ShowDefPanel(true);
        globalCore->SetRelativeRotationPosition(savedDay);
        globalCore->SetBUIYearTime(savedYear);
        // Setting the times does not move the lights by itself, so this has to follow both of
        // them.
        globalCore->UpdateForLightSourceChanges();
        // A test that stops in the middle of a drag would otherwise leave texture updates off for
        // the tests after it.
        globalCore->EnableTextureUpdate(1);
        // The panel is hidden by now and ignores idle hints, so it has to be told to take over the
        // restored times.
        panel->PostLoad();
        Settle();
    }

    void SetEngineTimes(float day, float year)
    {
        globalCore->SetRelativeRotationPosition(day);
        globalCore->SetBUIYearTime(year);
        globalCore->UpdateForLightSourceChanges();
    }

    static void Idle()
    {
        IdleHint hint;
        // Sent through the application's control group, where the panel is registered, so the test
        // covers the route as well as the panel's handling.
        wxGetApp().GetControlGroup().Update(0, nullptr, &hint);
    }

    // What the user's edit leaves: the text set, then the focus moved away.
    static void Enter(VaskEdit *field, const std::string &text)
    {
        field->SetText(text, false);
        // The loss of focus is what makes the panel take the text over.
        Focus(field, false);
    }

    // Keys typed into the focused field, then the focus moved away.
    static void TypeInto(VaskEdit *field, const std::string &keys)
    {
        Focus(field, true);
        TypeText(field, keys); // in front of the text, as the caret stands at its start
        Focus(field, false);
    }

    // Times are fractions of a turn and the fields show degrees with two decimals: 0.25 gives
    // "90.00".
    static std::string Degrees(double t) { return CFormat("%.2f", 360.0 * t); }

    // Without a sun this is a zero vector, so a comparison of before and after would find no
    // change.
    Vec3d TowardSun() const { return sun != nullptr ? sun->TowardSun() : Vec3d(0, 0, 0); }

    MainBUIFrame *frame = nullptr;
    BUIInterfaceFrame *band = nullptr;
    MenuPanel *container = nullptr;
    VaskTimePanelWidget *panel = nullptr;
    Scene *scene = nullptr;
    Sun *sun = nullptr;
    float savedDay = 0, savedYear = 0;
};

TEST_F(TimePanelTest, ItsControlsStandWhereTheLayoutPutsThem)
{
    EXPECT_EQ(panel->GetId(), 202);
    EXPECT_EQ(panel->GetCloseButton()->GetPosition(), wxPoint(312, 3));
    EXPECT_EQ(panel->GetCloseButton()->GetId(), 101);
    EXPECT_EQ(panel->GetDayDial()->GetPosition(), wxPoint(85, 56));
    EXPECT_EQ(panel->GetDayDial()->GetId(), 102);
    EXPECT_EQ(panel->GetYearDial()->GetPosition(), wxPoint(284, 57));
    EXPECT_EQ(panel->GetYearDial()->GetId(), 103);
    EXPECT_EQ(panel->GetDayField()->GetPosition(), wxPoint(585, 100));
    EXPECT_EQ(panel->GetDayField()->GetId(), 105);
    EXPECT_EQ(panel->GetYearField()->GetPosition(), wxPoint(585, 148));
    EXPECT_EQ(panel->GetYearField()->GetId(), 104);
    // Every control lies inside the panel.
    for (wxWindow *child : panel->GetChildren())
        EXPECT_TRUE(wxRect(panel->GetClientSize()).Contains(child->GetRect())) << child->GetId();
    // The cast picks the panel's MessageReceiver part, the type under which the group knows it.
    EXPECT_TRUE(wxGetApp().GetControlGroup().CurrentlyRegistered(static_cast<MessageReceiver *>(panel)));
}

TEST_F(TimePanelTest, TypingNinetyIntoTheDayFieldSetsAQuarterTurn)
{
    // Both times start at half a turn, so that a change to 0.25 or 0.75 shows, and so does a
    // change to the wrong one.
    SetEngineTimes(0.5f, 0.5f);
    panel->PostLoad();
    const Vec3d before = TowardSun();
    Enter(panel->GetDayField(), "90");
    // 90 of 360 degrees is 0.25 of a turn. The field then rewrites the text with two decimals.
    EXPECT_FLOAT_EQ(panel->GetTimeOfDay(), 0.25f);
    EXPECT_FLOAT_EQ(globalCore->GetRelativeRotationPosition(), 0.25f);
    EXPECT_EQ(TextOf(panel->GetDayField()), "90.00");
    // The lights follow at once; the year stays.
    EXPECT_FLOAT_EQ(scene->yearTime, 0.5f);
    if (sun != nullptr)
    {
        // Needs a sun, as the zero vector used in its place would never change.
        EXPECT_NE(TowardSun(), before);
    }
    Enter(panel->GetYearField(), "270");
    EXPECT_FLOAT_EQ(panel->GetTimeOfYear(), 0.75f);
    EXPECT_FLOAT_EQ(scene->yearTime, 0.75f);
    EXPECT_FLOAT_EQ(globalCore->GetRelativeRotationPosition(), 0.25f);
}

TEST_F(TimePanelTest, FieldTextsReachTheEngineAsTheirDegreesOverThreeSixty)
{
    struct Case
    {
        const char *text;
        float engine; // the value the engine receives
        float dial;   // the dial shows it within one turn
        const char *shown;
    };
    // The engine and the field keep the full angle, and only the dial wraps it. "400" gives the
    // engine about 1.111 and the dial 0.111; "-90" gives -0.25 and 0.75. Text without a number
    // counts as 0.
    const Case cases[] = {
        {"not a number", 0.0f, 0.0f, "0.00"},
        {"", 0.0f, 0.0f, "0.00"},
        {"400", 400.0f / 360.0f, 400.0f / 360.0f - 1.0f, "400.00"},
        {"-90", -0.25f, 0.75f, "-90.00"},
        {"45.5", 45.5f / 360.0f, 45.5f / 360.0f, "45.50"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        // No case yields 0.3 or 0.6, so a text that had no effect would be noticed.
        SetEngineTimes(0.3f, 0.6f);
        panel->PostLoad();
        Enter(panel->GetDayField(), c.text);
        EXPECT_NEAR(globalCore->GetRelativeRotationPosition(), c.engine, 1e-6);
        EXPECT_NEAR(panel->GetTimeOfDay(), c.dial, 1e-5);
        EXPECT_EQ(TextOf(panel->GetDayField()), c.shown);
        Enter(panel->GetYearField(), c.text);
        EXPECT_NEAR(scene->yearTime, c.engine, 1e-6);
        EXPECT_NEAR(panel->GetTimeOfYear(), c.dial, 1e-5);
    }
}

TEST_F(TimePanelTest, NumbersNoTimeCanBeChangeNothingAndTheFieldShowsTheTimeAgain)
{
    // Typed in front of the old text ("0.00"); the last is set whole, which
    // the field saturates at the float's limit.
    const char *typed[] = {"nan", "-nan", "inf", "-inf", "1e39"};
    // Both fields go through every text, as each has to refuse it without disturbing the other's
    // time.
    for (VaskEdit *field : {panel->GetDayField(), panel->GetYearField()})
        for (const char *keys : typed)
        {
            SCOPED_TRACE(std::string(keys) + (field == panel->GetDayField() ? " day" : " year"));
            SetEngineTimes(0.3f, 0.6f);
            panel->PostLoad();
            const Vec3d before = TowardSun();
            // The field turns the empty text into "0.00", and the keys go in front of it: "1e39"
            // becomes "1e390.00", beyond the range of a float.
            field->SetText("", false);
            TypeInto(field, keys);
            EXPECT_FLOAT_EQ(globalCore->GetRelativeRotationPosition(), 0.3f);
            EXPECT_FLOAT_EQ(scene->yearTime, 0.6f);
            EXPECT_FLOAT_EQ(panel->GetTimeOfDay(), 0.3f);
            EXPECT_FLOAT_EQ(panel->GetTimeOfYear(), 0.6f);
            // The refused text is replaced by the time still in force, "108.00" for the day and
            // "216.00" for the year.
            EXPECT_EQ(TextOf(field), Degrees(field == panel->GetDayField() ? 0.3f : 0.6f));
            EXPECT_EQ(TowardSun(), before);
        }
    SetEngineTimes(0.3f, 0.6f);
    panel->PostLoad();
    Enter(panel->GetDayField(), "1e39");
    EXPECT_FLOAT_EQ(globalCore->GetRelativeRotationPosition(), 0.3f);
    EXPECT_EQ(TextOf(panel->GetDayField()), Degrees(0.3f));
    // A typed number that is one still goes through ("1" before "0.00").
    panel->GetDayField()->SetText("", false);
    // The field then reads "10.00", hence 10 degrees and not 1.
    TypeInto(panel->GetDayField(), "1");
    EXPECT_FLOAT_EQ(globalCore->GetRelativeRotationPosition(), 10.0f / 360.0f);
}

TEST_F(TimePanelTest, ADragUpdatesTheFieldOnEveryStepAndTheLightsOnceAtTheRelease)
{
    if (sun == nullptr)
        GTEST_SKIP() << "the default planet has no sun";
    SetEngineTimes(0.5f, 0.5f);
    panel->PostLoad();
    // The panel has to be visible here. Hidden, it would ignore the idle hints anyway, and the
    // check that a held dial is left alone would prove nothing.
    container->ShowTimePanel(true);
    Settle();
    VaskTimeControl *dial = panel->GetDayDial();
    const Vec3d before = TowardSun();
    SendMouse(dial, wxEVT_ENTER_WINDOW, wxPoint(75, 25));
    SendMouse(dial, wxEVT_LEFT_DOWN, wxPoint(75, 25), true);
    EXPECT_TRUE(panel->IsDragging());
    // Texture updates stay off for as long as the dial is held.
    EXPECT_EQ(globalCore->TextureUpdateEnabled(), 0);
    // The points go round (75, 75): 50 pixels to the right, below and left, then to the upper
    // left. The press was 50 pixels above it.
    const wxPoint steps[] = {{125, 75}, {75, 125}, {25, 75}, {60, 30}};
    // No dial value is negative, so the first step also counts as a change.
    float last = -1.0f;
    for (const wxPoint &at : steps)
    {
        SendMouse(dial, wxEVT_MOTION, at, true);
        const float t = dial->GetValue();
        EXPECT_NE(t, last);
        EXPECT_FLOAT_EQ(globalCore->GetRelativeRotationPosition(), t);
        EXPECT_EQ(TextOf(panel->GetDayField()), Degrees(t));
        // The engine's time has moved, but the sun has not: the lights are not updated before the
        // release.
        EXPECT_EQ(TowardSun(), before);
        // The idle refresh leaves a held dial alone.
        Idle();
        EXPECT_FLOAT_EQ(dial->GetValue(), t);
        EXPECT_EQ(globalCore->TextureUpdateEnabled(), 0);
        last = t;
    }
    SendMouse(dial, wxEVT_LEFT_UP, wxPoint(60, 30));
    EXPECT_FALSE(panel->IsDragging());
    EXPECT_EQ(globalCore->TextureUpdateEnabled(), 1);
    EXPECT_NE(TowardSun(), before);
    Sun probe;
    // Works out the expected direction apart from the panel, from the last dial value, the
    // unchanged year time of 0.5 and the planet's tilt, which counts as 0 without a planet.
    probe.SetTime(last, 0.5, scene->planet != nullptr ? scene->planet->AxialTilt() : 0.0);
    const Vec3d expected = probe.TowardSun();
    EXPECT_NEAR(TowardSun().x, expected.x, 1e-9);
    EXPECT_NEAR(TowardSun().y, expected.y, 1e-9);
    EXPECT_NEAR(TowardSun().z, expected.z, 1e-9);
}

TEST_F(TimePanelTest, TheYearDialDrivesTheYearTime)
{
    SetEngineTimes(0.5f, 0.5f);
    panel->PostLoad();
    VaskTimeControl *dial = panel->GetYearDial();
    SendMouse(dial, wxEVT_LEFT_DOWN, wxPoint(75, 25), true);
    SendMouse(dial, wxEVT_MOTION, wxPoint(125, 75), true);
    const float t = dial->GetValue();
    EXPECT_FLOAT_EQ(scene->yearTime, t);
    EXPECT_EQ(TextOf(panel->GetYearField()), Degrees(t));
    // The day time must not follow the year dial.
    EXPECT_FLOAT_EQ(globalCore->GetRelativeRotationPosition(), 0.5f);
    SendMouse(dial, wxEVT_LEFT_UP, wxPoint(125, 75));
    EXPECT_EQ(globalCore->TextureUpdateEnabled(), 1);
}

TEST_F(TimePanelTest, ALostCaptureEndsTheDragLikeARelease)
{
    SetEngineTimes(0.5f, 0.5f);
    panel->PostLoad();
    VaskTimeControl *dial = panel->GetDayDial();
    const Vec3d before = TowardSun();
    SendMouse(dial, wxEVT_LEFT_DOWN, wxPoint(75, 25), true);
    SendMouse(dial, wxEVT_MOTION, wxPoint(125, 75), true);
    // Makes sure that the drag has really begun, otherwise the checks after the lost capture would
    // pass on their own.
    ASSERT_EQ(globalCore->TextureUpdateEnabled(), 0);
    wxMouseCaptureLostEvent lost(dial->GetId());
    lost.SetEventObject(dial);
    // No button release is sent, so this event alone has to end the drag, turn texture updates on
    // and update the lights.
    dial->ProcessWindowEvent(lost);
    EXPECT_FALSE(panel->IsDragging());
    EXPECT_EQ(globalCore->TextureUpdateEnabled(), 1);
    if (sun != nullptr)
    {
        EXPECT_NE(TowardSun(), before);
    }
}

TEST_F(TimePanelTest, AHiddenPanelIgnoresIdleHintsButPostLoadUpdatesIt)
{
    SetEngineTimes(0.5f, 0.5f);
    panel->PostLoad();
    ASSERT_FALSE(panel->IsVisible());
    SetEngineTimes(0.1f, 0.2f);
    Idle();
    // The dial still shows the old half turn, "180.00" in the field, although the engine has moved
    // on to 0.1.
    EXPECT_FLOAT_EQ(panel->GetTimeOfDay(), 0.5f);
    EXPECT_EQ(TextOf(panel->GetDayField()), "180.00");
    // Unlike an idle hint, this works on a hidden panel, so a newly loaded planet's times are
    // there when the panel is opened.
    panel->PostLoad();
    EXPECT_FLOAT_EQ(panel->GetTimeOfDay(), 0.1f);
    EXPECT_FLOAT_EQ(panel->GetTimeOfYear(), 0.2f);
    EXPECT_EQ(TextOf(panel->GetDayField()), Degrees(0.1f));
    EXPECT_EQ(TextOf(panel->GetYearField()), Degrees(0.2f));
    // Shown, it follows the engine on every idle pass; other hints do nothing.
    container->ShowTimePanel(true);
    SetEngineTimes(0.3f, 0.4f);
    // A hint of another type sent the same way: the panel has to go by the type of the hint, not
    // by the mere call.
    VUIControlChanged other;
    wxGetApp().GetControlGroup().Update(0, nullptr, &other);
    // Still the value from PostLoad, although the engine is at 0.3 by now.
    EXPECT_FLOAT_EQ(panel->GetTimeOfDay(), 0.1f);
    Idle();
    EXPECT_FLOAT_EQ(panel->GetTimeOfDay(), 0.3f);
    EXPECT_FLOAT_EQ(panel->GetTimeOfYear(), 0.4f);
    EXPECT_EQ(TextOf(panel->GetYearField()), Degrees(0.4f));
}

TEST_F(TimePanelTest, TheMainWindowsPostLoadRefreshesThePanel)
{
    SetEngineTimes(0.7f, 0.9f);
    // The panel is hidden here, so the new times can reach it only through the main window's own
    // PostLoad.
    frame->PostLoad();
    EXPECT_FLOAT_EQ(panel->GetTimeOfDay(), 0.7f);
    EXPECT_FLOAT_EQ(panel->GetTimeOfYear(), 0.9f);
}

TEST_F(TimePanelTest, TheCloseButtonGivesTheDefaultPanelAndLightsNoSelectorButton)
{
    ButtonFrame *selector = frame->GetButtonFrame();
    // Opened through its selector button, so that there is a lit button for the close to switch
    // off.
    Click(selector->GetButton(102));
    Settle();
    ASSERT_TRUE(panel->IsVisible());
    ASSERT_TRUE(selector->GetButton(102)->GetOn());
    Click(panel->GetCloseButton());
    Settle();
    EXPECT_FALSE(panel->IsVisible());
    // 200 is the default panel, which takes the place of the closed one.
    EXPECT_TRUE(container->GetPanelWindow(200)->IsVisible());
    // Goes through all the selector's ids from 101 to 106, as closing must neither leave 102 lit
    // nor light another one.
    for (int id = 101; id <= 106; ++id)
        EXPECT_FALSE(selector->GetButton(id)->GetOn()) << id;
}

TEST_F(TimePanelTest, AnotherPanelListensToIdleHintsUntilItIsDestroyedOrDeleted)
{
    VaskControlGroup &group = wxGetApp().GetControlGroup();
    // Both ways of ending a panel have to take it out of the group, so that the registration
    // cannot depend on Destroy being called.
    for (bool destroy : {true, false})
    {
        SCOPED_TRACE(destroy ? "Destroy" : "delete");
        auto *other = new VaskTimePanelWidget(frame, wxID_ANY, "TIME_COLOR", "darkgrey", "WHITE_COLOR", wxPoint(0, 0),
                                              wxSize(689, 260), 0);
        EXPECT_FALSE(other->IsVisible());
        // The constructor registers the panel; no further call is needed for it to receive hints.
        EXPECT_TRUE(group.CurrentlyRegistered(static_cast<MessageReceiver *>(other)));
        if (destroy)
        {
            EXPECT_TRUE(other->Destroy());
        }
        else
            delete other;
        EXPECT_FALSE(group.CurrentlyRegistered(static_cast<MessageReceiver *>(other)));
        Settle();
        // The next idle pass reaches no freed panel.
        Idle();
    }
    // Ending the other panels must not have removed the main window's own one.
    EXPECT_TRUE(group.CurrentlyRegistered(static_cast<MessageReceiver *>(panel)));
}

TEST_F(TimePanelTest, ThePanelDrawsItsFramesOnItsFill)
{
    wxImage top, below;
    ASSERT_TRUE(g_VaskAsset->LoadImage("bui_time_frame_top.sts", top));
    ASSERT_TRUE(g_VaskAsset->LoadImage("bui_time_frame.sts", below));
    // Draw is called on an image of the panel's size, so the child controls do not cover the
    // frames.
    const wxImage drawn = DrawnImage(panel->GetClientSize(), [&](wxDC &dc) { panel->Draw(dc); });
    // The two images stand one above the other and have to fill the height exactly, or the loop
    // below would read past the end of the lower one.
    ASSERT_EQ(top.GetHeight() + below.GetHeight(), drawn.GetHeight());
    int off = 0;
    for (int y = 0; y < drawn.GetHeight(); ++y)
        for (int x = 0; x < drawn.GetWidth(); ++x)
        {
            const wxImage &src = y < top.GetHeight() ? top : below;
            // Below the seam the row is counted from the lower image's own top: the first row
            // after the top image is its row 0.
            const int sy = y < top.GetHeight() ? y : y - top.GetHeight();
            // A pixel counts once, however many of its three channels differ.
            off += drawn.GetRed(x, y) != src.GetRed(x, sy) || drawn.GetGreen(x, y) != src.GetGreen(x, sy) ||
                   drawn.GetBlue(x, y) != src.GetBlue(x, sy);
        }
    EXPECT_EQ(off, 0);
}

} // namespace
