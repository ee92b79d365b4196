// Ring-segment buttons of a value radio set in a shown parent of known size
// and place, pressed, dragged and released with synthesised mouse events
// through their own handlers: the press zones, the ends resized and pushed
// within the parent, the body moved along it, what reaches both sides of the
// group, and the on and off looks read back as pixels.
#include "ControlTestSupport.h"

#include <algorithm>

#include <wx/panel.h>

#include "VaskRingButton.h"
#include "VaskValueControlGroup1ofN.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Records the callbacks of both sides in one log: "<what> <id>".
class RecordingValueSet : public VaskValueControlGroup1ofN
{
public:
    void ControlSelected(unsigned int id, VaskControl *) override { Log("ControlSelected", id); }
    void ControlUnSelected(unsigned int id, VaskControl *) override { Log("ControlUnSelected", id); }
    void ControlDrag(unsigned int id, VaskControl *) override { Log("ControlDrag", id); }

    CallLog log;

private:
    void Log(const std::string &what, unsigned int id) { log.push_back(what + " " + std::to_string(id)); }
};

constexpr int kParentW = 200, kParentH = 40;
constexpr int kH = 40;
const wxColour kBack(10, 20, 30);
const wxColour kLine(240, 200, 10);
const wxColour kFill(20, 90, 200);

class VaskRingButtonTest : public ::testing::Test
{
protected:
    VaskRingButtonTest()
    {
        // The frame sizes its only child to its client area; the buttons'
        // parent sits inside that one with a size of its own.
        holder = new wxPanel(frame, wxID_ANY);
        parent = new wxWindow(holder, wxID_ANY, wxPoint(30, 20), wxSize(kParentW, kParentH));
        first = new VaskRingButton(kBack, kLine, kFill, 50, 0, 40, kH, parent, 71, &set, 0);
        second = new VaskRingButton(kBack, kLine, kFill, 120, 0, 30, kH, parent, 72, &set, 0);
        frame->Layout();
        Settle();
    }
    ~VaskRingButtonTest() override
    {
        delete first;
        delete second;
    }

    // Lets the GUI library place the windows where wx says they are.
    void Settle()
    {
        PumpUntil([this] {
            for (VaskRingButton *b : {first, second})
                if (b->ClientToScreen(wxPoint(0, 0)) != parent->ClientToScreen(b->GetPosition()))
                    return false;
            return true;
        });
    }

    // A motion to the parent's x, sent in the button's own coordinates.
    void MoveTo(VaskRingButton *b, int parentX)
    {
        SendMouse(b, wxEVT_MOTION, parentX - b->GetPosX(), 10);
        Settle();
    }

    ShownFrame frame{wxSize(400, 200)};
    RecordingValueSet set;
    wxPanel *holder = nullptr;
    wxWindow *parent = nullptr;
    VaskRingButton *first = nullptr;
    VaskRingButton *second = nullptr;
};

TEST_F(VaskRingButtonTest, TheButtonsRegisterOnTheRadioSideAndKeepTheirSize)
{
    EXPECT_FALSE(set.RadioSide().IsEmpty());
    EXPECT_TRUE(set.ValueSide().IsEmpty());
    EXPECT_EQ(first->GetGroup(), &set.RadioSide());
    EXPECT_EQ(first->GetValueGroup(), &set);
    EXPECT_EQ(first->GetWidth(), 40);
    EXPECT_EQ(first->GetHeight(), kH);
    EXPECT_EQ(first->GetSize(), wxSize(40, kH));
    EXPECT_EQ(first->GetImageCache(), nullptr);
    ASSERT_NE(first->GetLeftArrow(), nullptr);
    EXPECT_EQ(first->GetLeftArrow()->GetSize(), wxSize(7, 9));
    EXPECT_EQ(first->GetRightArrow()->GetSize(), wxSize(7, 9));
    EXPECT_FALSE(first->GetOn());
}

TEST_F(VaskRingButtonTest, APressSelectsTheButtonAndChoosesTheDragByWhereItLands)
{
    const struct
    {
        int x;
        const char *drag;
    } cases[] = {{0, "left"},   {3, "left"},  {5, "left"}, {6, "body"}, {20, "body"}, {34, "body"}, // W - 6
                 {35, "right"}, {39, "right"}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.x);
        second->SetOn(true);
        set.log.clear();
        SendMouse(first, wxEVT_LEFT_DOWN, c.x, 10);
        const std::string drag = first->IsDraggingLeft()    ? "left"
                                 : first->IsDraggingRight() ? "right"
                                 : first->IsDraggingBody()  ? "body"
                                                            : "";
        EXPECT_EQ(drag, c.drag);
        EXPECT_TRUE(first->GetOn());
        EXPECT_FALSE(second->GetOn());
        EXPECT_EQ(set.GetSelected(), 71u);
        EXPECT_TRUE(first->IsMouseCaptive());
        SendMouse(first, wxEVT_LEFT_UP, c.x, 10);
        EXPECT_FALSE(first->IsMouseCaptive());
        EXPECT_FALSE(first->IsDraggingLeft() || first->IsDraggingRight() || first->IsDraggingBody());
        EXPECT_TRUE(first->GetOn()); // the release leaves it on
        EXPECT_EQ(set.log, CallLog{"ControlSelected 71"});
    }
}

TEST_F(VaskRingButtonTest, TheLeftEndShrinksTo13PixelsThenPushesTheSegmentInsideTheParent)
{
    SendMouse(first, wxEVT_LEFT_DOWN, 2, 10);
    set.log.clear();
    int narrowest = first->GetWidth();
    for (int x = 51; x <= 260; ++x)
    {
        MoveTo(first, x);
        narrowest = std::min(narrowest, first->GetWidth());
        ASSERT_EQ(first->GetPosX() + first->GetWidth(), std::min(x, 186) + std::max(90 - x, 13)) << x;
    }
    EXPECT_EQ(narrowest, 13);
    // The right end stays left of the parent's width.
    EXPECT_EQ(first->GetPosX(), kParentW - 14);
    EXPECT_EQ(first->GetWidth(), 13);
    EXPECT_EQ(first->GetSize(), wxSize(13, kH));
    // Grown back to the left, the left end stays right of 0.
    for (int x = 185; x >= -60; --x)
        MoveTo(first, x);
    EXPECT_EQ(first->GetPosX(), 1);
    EXPECT_EQ(first->GetWidth(), kParentW - 14 + 13 - 1);
    SendMouse(first, wxEVT_LEFT_UP, 0, 10);
    EXPECT_TRUE(set.log.empty()); // resizing reports nothing
}

TEST_F(VaskRingButtonTest, TheRightEndGrowsUpToTheParentsEdgeAndShrinksTo13Pixels)
{
    SendMouse(first, wxEVT_LEFT_DOWN, 37, 10); // 3 in from the right end at 90
    set.log.clear();
    // The right end follows the pointer, keeping the 3 pixels, until just left of 200.
    for (int x = 88; x <= 260; ++x)
    {
        MoveTo(first, x);
        ASSERT_EQ(first->GetPosX(), 50);
        ASSERT_EQ(first->GetPosX() + first->GetWidth(), std::min(x + 3, kParentW - 1)) << x;
    }
    // A jump that would pass the edge leaves it where it is.
    MoveTo(first, 500);
    EXPECT_EQ(first->GetWidth(), kParentW - 1 - 50);
    // Back to the left: down to 13 pixels, then the segment is pushed left.
    int narrowest = first->GetWidth();
    for (int x = 196; x >= 40; --x)
    {
        MoveTo(first, x);
        narrowest = std::min(narrowest, first->GetWidth());
    }
    EXPECT_EQ(narrowest, 13);
    EXPECT_EQ(first->GetWidth(), 13);
    EXPECT_EQ(first->GetPosX() + first->GetWidth(), 40 + 3);
    SendMouse(first, wxEVT_LEFT_UP, 0, 10);
    EXPECT_TRUE(set.log.empty());
}

TEST_F(VaskRingButtonTest, TheBodyFollowsThePointerAndStopsAtBothEdgesOfTheParent)
{
    const int grab = 20;
    SendMouse(first, wxEVT_LEFT_DOWN, grab, 10);
    set.log.clear();
    const struct
    {
        int pointer; // in the parent
        int left;
    } cases[] = {
        {100, 80},
        {150, 130},
        {grab + 1, 1},
        {5, 0},
        {-40, 0},
        {kParentW - 40 + grab, kParentW - 40},
        {kParentW + 50, kParentW - 40},
        {120, 100},
    };
    int drags = 0;
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.pointer);
        MoveTo(first, c.pointer);
        EXPECT_EQ(first->GetPosition(), wxPoint(c.left, 0));
        EXPECT_EQ(first->GetWidth(), 40);
        EXPECT_EQ(std::count(set.log.begin(), set.log.end(), "ControlDrag 71"), ++drags);
    }
    EXPECT_EQ(set.log.size(), static_cast<size_t>(drags));
    SendMouse(first, wxEVT_LEFT_UP, 0, 10);
    EXPECT_EQ(set.log.size(), static_cast<size_t>(drags)); // the release reports nothing
    // Motions without a button held move nothing.
    MoveTo(first, 30);
    EXPECT_EQ(first->GetPosX(), 100);
}

TEST_F(VaskRingButtonTest, OffItIsABracketOnTheLine)
{
    const int w = 40;
    const wxBitmap drawn = DrawnBitmap(*first, w, kH, *wxWHITE);
    const struct
    {
        int x, y;
        wxColour want;
    } cases[] = {
        // The GUI library smooths the first pixel of a line: the pixels read are inside.
        {6, 5, kLine},     {6, 23, kLine},    {w - 7, 5, kLine},  {w - 7, 23, kLine}, // the bracket's sides
        {1, 24, kLine},    {20, 24, kLine},   {w - 1, 24, kLine},                     // the line
        {6, 25, kBack},    {20, 30, kBack},   {20, 16, kBack},    {20, kH - 1, kBack},
        {20, 10, kBack},   {0, 0, kLine},     {1, 4, kBack}, // the left wedge
        {w - 7, 4, kLine}, {w - 2, 4, kBack},                // the right wedge's tip and inside
    };
    for (const auto &c : cases)
        EXPECT_EQ(PixelAt(drawn, c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(VaskRingButtonTest, OnItIsABoxFilledFromAboveTheLineToTheBottom)
{
    first->SetOn(true);
    const int w = 40;
    const wxBitmap drawn = DrawnBitmap(*first, w, kH, *wxWHITE);
    const struct
    {
        int x, y;
        wxColour want;
    } cases[] = {
        {20, 14, kBack},     {20, 15, kLine},    {20, 16, kFill},    {20, 30, kFill},    // the box's top and fill
        {20, 24, kLine},     {2, 24, kLine},     {w - 3, 24, kLine},                     // the line across
        {20, kH - 1, kLine}, {6, 10, kLine},     {6, 30, kLine},     {w - 7, 30, kLine}, // its sides and bottom
        {3, 30, kBack},      {w - 3, 30, kBack}, {20, 10, kBack},    {0, 0, kLine},
        {1, 4, kBack},       {w - 7, 4, kLine},  {w - 2, 4, kBack},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PixelAt(drawn, c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(VaskRingButtonTest, AResizedButtonDrawsAtItsNewSize)
{
    SendMouse(first, wxEVT_LEFT_DOWN, 37, 10);
    for (int x = 88; x <= 110; ++x)
        MoveTo(first, x);
    SendMouse(first, wxEVT_LEFT_UP, 0, 10);
    const int w = first->GetWidth();
    ASSERT_EQ(w, 63);
    const wxBitmap drawn = DrawnBitmap(*first, w, kH, *wxWHITE);
    EXPECT_EQ(PixelAt(drawn, w - 7, 4), kLine); // the right wedge at the new right end
    EXPECT_EQ(PixelAt(drawn, w - 7, 30), kLine);
    EXPECT_EQ(PixelAt(drawn, w - 8, 30), kFill);
}

TEST_F(VaskRingButtonTest, ADestroyedButtonLeavesTheSet)
{
    auto *third = new VaskRingButton(kBack, kLine, kFill, 160, 0, 20, kH, parent, 73, &set, 0);
    third->SetOn(true);
    delete third;
    SendMouse(first, wxEVT_LEFT_DOWN, 20, 10);
    SendMouse(first, wxEVT_LEFT_UP, 20, 10);
    EXPECT_EQ(set.GetSelected(), 71u);
    set.RadioSide().Update(0, nullptr, nullptr);
    set.RadioSide().SetOnAll(static_cast<VaskControl *>(nullptr), true, nullptr);
    EXPECT_TRUE(first->GetOn());
    EXPECT_TRUE(second->GetOn());
}

TEST_F(VaskRingButtonTest, ADefaultConstructedButtonIsCreatedLater)
{
    VaskRingButton later;
    ASSERT_TRUE(later.Create(kBack, kLine, kFill, 160, 0, 30, kH, parent, 74, &set, 0));
    EXPECT_EQ(later.GetSize(), wxSize(30, kH));
    EXPECT_EQ(later.GetWidth(), 30);
    EXPECT_EQ(later.GetValueGroup(), &set);
    later.SetOn(true);
    const wxBitmap drawn = DrawnBitmap(later, 30, kH, *wxWHITE);
    EXPECT_EQ(PixelAt(drawn, 15, 30), kFill);
    EXPECT_EQ(PixelAt(drawn, 23, 4), kLine);
}

TEST_F(VaskRingButtonTest, AButtonWhoseSetWentFirstWorksWithoutReporting)
{
    auto *own = new RecordingValueSet;
    VaskRingButton lone(kBack, kLine, kFill, 0, 0, 30, kH, parent, 75, own, 0);
    delete own;
    EXPECT_EQ(lone.GetValueGroup(), nullptr);
    SendMouse(&lone, wxEVT_LEFT_DOWN, 15, 10);
    SendMouse(&lone, wxEVT_MOTION, 45, 10);
    SendMouse(&lone, wxEVT_LEFT_UP, 45, 10);
    EXPECT_TRUE(lone.GetOn());
}

TEST_F(VaskRingButtonTest, ALostCaptureEndsTheDragAsTheReleaseDoes)
{
    SendMouse(first, wxEVT_LEFT_DOWN, 20, 10);
    ASSERT_TRUE(first->IsDraggingBody());
    set.log.clear();
    wxMouseCaptureLostEvent lost(first->GetId());
    lost.SetEventObject(first);
    first->ProcessWindowEvent(lost);
    EXPECT_FALSE(first->IsDraggingBody());
    EXPECT_FALSE(first->IsMouseCaptive());
    // Only the event was synthesised: give the GUI library its capture back.
    if (first->HasCapture())
        first->wxWindow::ReleaseMouse();
    MoveTo(first, 150);
    EXPECT_EQ(first->GetPosX(), 50);
    EXPECT_TRUE(set.log.empty());
    EXPECT_TRUE(first->GetOn());
}

// Pushed by its right end, the segment went on until only half its width
// was left of the pointer, taking its left end past the parent's border.
TEST_F(VaskRingButtonTest, ASegmentPushedByItsRightEndStopsRightOfTheParentsBorder)
{
    SendMouse(first, wxEVT_LEFT_DOWN, 37, 10);
    for (int x = 86; x >= -50; --x)
    {
        MoveTo(first, x);
        ASSERT_GT(first->GetPosX(), 0) << x;
        ASSERT_GE(first->GetWidth(), 13) << x;
    }
    EXPECT_EQ(first->GetPosX(), 1);
    EXPECT_EQ(first->GetWidth(), 13);
    SendMouse(first, wxEVT_LEFT_UP, 0, 10);
}

} // namespace
