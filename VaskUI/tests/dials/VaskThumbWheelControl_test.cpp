// The thumb wheel on a shown frame: the step fixed at each press from the
// value's magnitude, drags with and without a modifier key synthesised
// through the control's own handlers, the limits, the snap to 0 at the
// release, what reaches the value group and its receivers with which values,
// the texture position's wrap (also by many periods in one step and for a
// period of 0), and the picture read back as pixels.
#include "ControlTestSupport.h"
#include "EngineImageTestSupport.h"

#include <cmath>

#include "VaskControlHint.h"
#include "VaskThumbWheelControl.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// A vertical wheel's face is 20 x 40, open in its middle; the texture's
// window has the face's size and is open a pixel further in. The texture
// repeats every 30 rows (wrap 30).
constexpr int kW = 20, kH = 40;
constexpr int kWrap = 30;
const Px kFaceColour{180, 40, 40, 255};
const Px kWindowColour{40, 180, 40, 255};

bool InFaceWindow(int x, int y)
{
    return x >= 2 && x < kW - 2 && y >= 2 && y < kH - 2;
}
bool InTextureWindow(int x, int y)
{
    return x >= 3 && x < kW - 3 && y >= 3 && y < kH - 3;
}
Px TexturePixel(int along)
{
    return Px{static_cast<unsigned char>(along * 3), 90, 200, 255};
}

// Records the value of every hint it hears, with the hint's kind.
class ValueReceiver : public MessageReceiver
{
public:
    void OnUpdate(unsigned int, VaskControl *, VaskControlHint *hint) override
    {
        if (auto *changing = dynamic_cast<RealValChanging *>(hint))
            values.push_back("changing " + std::to_string(changing->m_dValue));
        else if (auto *changed = dynamic_cast<RealValChanged *>(hint))
            values.push_back("changed " + std::to_string(changed->m_dValue) +
                             (changed->m_bProgrammatic ? " programmatic" : ""));
        else
            values.push_back("other");
    }
    std::vector<std::string> values;
};

std::vector<std::string> Whats(const RecordingGroup &group)
{
    std::vector<std::string> out;
    for (const GroupCall &c : group.calls)
        out.push_back(c.what + " " + std::to_string(c.id));
    return out;
}

class VaskThumbWheelControlTest : public ::testing::Test
{
protected:
    VaskThumbWheelControlTest()
    {
        face = MakeImage(kW, kH, [](int x, int y) { return InFaceWindow(x, y) ? Px{0, 0, 0, 0} : kFaceColour; });
        window = MakeImage(kW, kH, [](int x, int y) { return InTextureWindow(x, y) ? Px{0, 0, 0, 0} : kWindowColour; });
        texture = MakeImage(kW, kH + kWrap, [](int, int y) { return TexturePixel(y); });
        wideFace = MakeImage(kH, kW, [](int x, int y) { return InFaceWindow(y, x) ? Px{0, 0, 0, 0} : kFaceColour; });
        wideWindow = MakeImage(kH, kW, [](int x, int y) {
            return InTextureWindow(y, x) ? Px{0, 0, 0, 0} : kWindowColour;
        });
        wideTexture = MakeImage(kH + kWrap, kW, [](int x, int) { return TexturePixel(x); });
        group.Register(&receiver);
        new wxWindow(frame, wxID_ANY, wxPoint(300, 0), wxSize(10, 10));
        wheel = new VaskThumbWheelControl(&face, &texture, &window, 10, 10, true, kWrap, frame, 107, &group, 0);
        wide = new VaskThumbWheelControl(&wideFace, &wideTexture, &wideWindow, 60, 10, false, kWrap, frame, 108, &group,
                                         0);
    }
    ~VaskThumbWheelControlTest() override
    {
        delete wheel;
        delete wide;
        group.DeRegister(&receiver);
    }

    // A press at `at` on the axis, one motion by `by`, and the release.
    static void Roll(VaskThumbWheelControl *w, int at, int by, bool shift = false)
    {
        const bool vertical = w->IsVertical();
        SendMouse(w, wxEVT_LEFT_DOWN, vertical ? 5 : at, vertical ? at : 5);
        SendMouse(w, wxEVT_MOTION, vertical ? 5 : at + by, vertical ? at + by : 5, false, shift);
        SendMouse(w, wxEVT_LEFT_UP, vertical ? 5 : at + by, vertical ? at + by : 5, false, shift);
    }

    ShownFrame frame{wxSize(400, 300)};
    BitmapA face, window, texture, wideFace, wideWindow, wideTexture;
    RecordingGroup group;
    ValueReceiver receiver;
    VaskThumbWheelControl *wheel = nullptr;
    VaskThumbWheelControl *wide = nullptr;
};

TEST_F(VaskThumbWheelControlTest, ANewWheelTakesTheFacesSize)
{
    EXPECT_EQ(wheel->GetWidth(), kW);
    EXPECT_EQ(wheel->GetHeight(), kH);
    EXPECT_EQ(wheel->GetSize(), wxSize(kW, kH));
    EXPECT_EQ(wheel->GetCurrentValue(), 0.0f);
    EXPECT_EQ(wheel->GetStepAmount(), 10.0);
    EXPECT_EQ(wheel->GetMaxValue(), 1e50);
    EXPECT_EQ(wheel->GetMinValue(), -1e50);
    EXPECT_EQ(wheel->GetTexturePosition(), 0);
    EXPECT_EQ(wheel->GetWrapLength(), 10 * kWrap);
    EXPECT_EQ(wheel->GetGroup(), &group);
    EXPECT_EQ(wide->GetSize(), wxSize(kH, kW));
}

TEST_F(VaskThumbWheelControlTest, TheStepIsFixedAtThePressFromTheValuesMagnitude)
{
    const struct
    {
        float value;
        bool vertical;
        int by; // pixels along the axis; up and left are negative
        bool shift;
        float want;
    } cases[] = {
        {700.0f, true, -10, false, 720.0f},                                       // step 2
        {700.0f, true, -10, true, 702.0f},                                        // ten times finer
        {700.0f, true, 10, false, 680.0f},  {-700.0f, true, -10, false, -680.0f}, // the magnitude: up still grows
        {700.0f, false, 10, false, 720.0f}, // a horizontal wheel grows to the right
        {700.0f, false, -10, true, 698.0f}, {35.0f, true, -100, false, 45.0f},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.value) + (c.vertical ? " vertical " : " horizontal ") + std::to_string(c.by));
        VaskThumbWheelControl *w = c.vertical ? wheel : wide;
        w->SetCurrentValue(c.value);
        Roll(w, 20, c.by, c.shift);
        EXPECT_FLOAT_EQ(w->GetCurrentValue(), c.want);
        EXPECT_DOUBLE_EQ(std::fabs(w->GetStepAmount()), std::fabs(c.value / 350.0));
    }
    // The step stays for the whole drag, however far the value goes.
    wheel->SetCurrentValue(700.0f);
    SendMouse(wheel, wxEVT_LEFT_DOWN, 5, 20);
    for (int y : {10, 0, -10})
        SendMouse(wheel, wxEVT_MOTION, 5, y);
    EXPECT_FLOAT_EQ(wheel->GetCurrentValue(), 760.0f);
    SendMouse(wheel, wxEVT_LEFT_UP, 5, -10);
    // A step set by the owner lasts only until the next press.
    wheel->SetStepAmount(100.0f);
    EXPECT_EQ(wheel->GetStepAmount(), 100.0);
    wheel->SetCurrentValue(700.0f);
    Roll(wheel, 20, -10);
    EXPECT_FLOAT_EQ(wheel->GetCurrentValue(), 720.0f);
}

TEST_F(VaskThumbWheelControlTest, AZeroValueBarelyMovesAndATinyOneSnapsToZeroAtTheRelease)
{
    wheel->SetCurrentValue(0.0f);
    SendMouse(wheel, wxEVT_LEFT_DOWN, 5, 20);
    EXPECT_EQ(wheel->GetStepAmount(), 1e-6);
    SendMouse(wheel, wxEVT_MOTION, 5, 10);
    EXPECT_FLOAT_EQ(wheel->GetCurrentValue(), 1e-5f);
    SendMouse(wheel, wxEVT_MOTION, 5, 109, false, true); // back by 99 tenths of a step
    EXPECT_NEAR(wheel->GetCurrentValue(), 1e-7, 1e-9);
    SendMouse(wheel, wxEVT_LEFT_UP, 5, 109);
    EXPECT_EQ(wheel->GetCurrentValue(), 0.0f);
    EXPECT_FALSE(std::signbit(wheel->GetCurrentValue()));
    // At 1e-5 nothing snaps.
    Roll(wheel, 20, -10);
    EXPECT_FLOAT_EQ(wheel->GetCurrentValue(), 1e-5f);
}

TEST_F(VaskThumbWheelControlTest, TheLimitsHoldAtTheNextDragStep)
{
    wheel->SetCurrentValue(700.0f);
    wheel->SetMaxValue(710.0f);
    wheel->SetMinValue(690.0f);
    Roll(wheel, 20, -10);
    EXPECT_EQ(wheel->GetCurrentValue(), 710.0f);
    Roll(wheel, 20, 100);
    EXPECT_EQ(wheel->GetCurrentValue(), 690.0f);
    // Not at once.
    wheel->SetCurrentValue(800.0f);
    EXPECT_EQ(wheel->GetCurrentValue(), 800.0f);
    SendMouse(wheel, wxEVT_LEFT_DOWN, 5, 20);
    SendMouse(wheel, wxEVT_MOTION, 5, 20);
    EXPECT_EQ(wheel->GetCurrentValue(), 710.0f);
    SendMouse(wheel, wxEVT_LEFT_UP, 5, 20);
}

TEST_F(VaskThumbWheelControlTest, ThePressEveryMotionAndTheReleaseReport)
{
    wheel->SetCurrentValue(700.0f);
    SendMouse(wheel, wxEVT_LEFT_DOWN, 5, 20);
    EXPECT_TRUE(wheel->IsMouseCaptive());
    SendMouse(wheel, wxEVT_MOTION, 5, 15);
    SendMouse(wheel, wxEVT_MOTION, 9, 15); // across the axis: no change, still reported
    SendMouse(wheel, wxEVT_LEFT_UP, 9, 15);
    EXPECT_FALSE(wheel->IsMouseCaptive());
    EXPECT_EQ(Whats(group),
              (std::vector<std::string>{"ControlSelected 107", "ControlDrag 107", "Update 0", "ControlDrag 107",
                                        "Update 0", "ControlUnSelected 107", "Update 0"}));
    EXPECT_EQ(receiver.values,
              (std::vector<std::string>{"changing 710.000000", "changing 710.000000", "changed 710.000000"}));
    EXPECT_EQ(group.calls[2].sender, wheel);
    // Motions without a button report nothing.
    group.calls.clear();
    SendMouse(wheel, wxEVT_MOTION, 5, 0);
    EXPECT_TRUE(group.calls.empty());
    EXPECT_EQ(wheel->GetCurrentValue(), 710.0f);
    // MoveLeft and MoveRight do nothing.
    wheel->MoveLeft();
    wheel->MoveRight();
    EXPECT_EQ(wheel->GetCurrentValue(), 710.0f);
    EXPECT_TRUE(group.calls.empty());
}

TEST_F(VaskThumbWheelControlTest, TheTexturePositionFollowsThePointerAndWrapsRound)
{
    const struct
    {
        int by;
        bool shift;
        int position; // from 0
    } cases[] = {
        {-3, false, 30},   {3, false, 270},    {-3, true, 3}, {-30, false, 300}, // a whole period stays
        {-31, false, 10},  {-100, false, 100},                                   // several periods in one step
        {100, false, 200}, {-1000, true, 100},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.by) + (c.shift ? " fine" : ""));
        VaskThumbWheelControl fresh(&face, &texture, &window, 100, 10, true, kWrap, frame, 120, nullptr, 0);
        Roll(&fresh, 500, c.by, c.shift);
        EXPECT_EQ(fresh.GetTexturePosition(), c.position);
    }
}

// A period of 0 made the wrap loop subtract 0 for ever; a negative one made
// it run away.
TEST_F(VaskThumbWheelControlTest, AWheelWithoutAPeriodKeepsItsTextureStill)
{
    for (int wrap : {0, -5})
    {
        SCOPED_TRACE(wrap);
        VaskThumbWheelControl still(&face, &texture, &window, 100, 10, true, wrap, frame, 121, &group, 0);
        still.SetCurrentValue(700.0f);
        Roll(&still, 20, -10);
        EXPECT_EQ(still.GetTexturePosition(), 0);
        EXPECT_FLOAT_EQ(still.GetCurrentValue(), 720.0f);
        Roll(&still, 20, 25);
        EXPECT_EQ(still.GetTexturePosition(), 0);
        const wxBitmap drawn = DrawnBitmap(still, kW, kH);
        EXPECT_EQ(PixelAt(drawn, 10, 10), Opaque(TexturePixel(10)));
    }
}

TEST_F(VaskThumbWheelControlTest, TheTextureShowsThroughTheWindowAtItsPosition)
{
    auto expectPicture = [](VaskThumbWheelControl &w, bool vertical, int offset) {
        const int pw = vertical ? kW : kH, ph = vertical ? kH : kW;
        const wxImage image = DrawnBitmap(w, pw, ph).ConvertToImage();
        int wrong = 0;
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x)
            {
                const int across = vertical ? x : y, along = vertical ? y : x;
                wxColour want;
                if (!InFaceWindow(across, along))
                    want = Opaque(kFaceColour);
                else if (!InTextureWindow(across, along))
                    want = Opaque(kWindowColour);
                else
                    want = Opaque(TexturePixel(offset + along));
                if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) != want && ++wrong < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " offset " << offset;
            }
        EXPECT_EQ(wrong, 0);
    };
    expectPicture(*wheel, true, 0);
    Roll(wheel, 20, -7);
    ASSERT_EQ(wheel->GetTexturePosition(), 70);
    expectPicture(*wheel, true, 7);
    Roll(wheel, 20, -23);
    ASSERT_EQ(wheel->GetTexturePosition(), 300);
    expectPicture(*wheel, true, 30);
    Roll(wheel, 20, 5, true);
    ASSERT_EQ(wheel->GetTexturePosition(), 295);
    expectPicture(*wheel, true, 29); // tenths are not shown
    Roll(wide, 20, -12);
    ASSERT_EQ(wide->GetTexturePosition(), 120);
    expectPicture(*wide, false, 12);
}

TEST_F(VaskThumbWheelControlTest, AWheelWithoutAGroupWorksAndReportsNothing)
{
    VaskThumbWheelControl lone;
    ASSERT_TRUE(lone.Create(&face, &texture, &window, 100, 10, true, kWrap, frame, 122, nullptr, 0));
    EXPECT_EQ(lone.GetSize(), wxSize(kW, kH));
    lone.SetCurrentValue(700.0f);
    Roll(&lone, 20, -10);
    EXPECT_FLOAT_EQ(lone.GetCurrentValue(), 720.0f);
    EXPECT_EQ(lone.GetTexturePosition(), 100);
    EXPECT_TRUE(group.calls.empty());
    EXPECT_TRUE(receiver.values.empty());
}

TEST_F(VaskThumbWheelControlTest, ALostCaptureEndsTheDragAsTheReleaseDoes)
{
    wheel->SetCurrentValue(700.0f);
    SendMouse(wheel, wxEVT_LEFT_DOWN, 5, 20);
    SendMouse(wheel, wxEVT_MOTION, 5, 10);
    group.calls.clear();
    receiver.values.clear();
    wxMouseCaptureLostEvent lost(wheel->GetId());
    lost.SetEventObject(wheel);
    wheel->ProcessWindowEvent(lost);
    EXPECT_FALSE(wheel->IsMouseCaptive());
    if (wheel->HasCapture())
        wheel->wxWindow::ReleaseMouse();
    EXPECT_EQ(Whats(group), (std::vector<std::string>{"ControlUnSelected 107", "Update 0"}));
    EXPECT_EQ(receiver.values, std::vector<std::string>{"changed 720.000000"});
    // The drag is over: motions and the late release change and report nothing.
    SendMouse(wheel, wxEVT_MOTION, 5, 0);
    SendMouse(wheel, wxEVT_LEFT_UP, 5, 0);
    EXPECT_EQ(wheel->GetCurrentValue(), 720.0f);
    EXPECT_EQ(group.calls.size(), 2u);
}

} // namespace
