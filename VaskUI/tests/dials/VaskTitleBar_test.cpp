// The title strip inside a parent window on a shown frame: presses, moves and
// releases synthesised through the strip's own handlers and one real drag
// with the pointer, the move read back from the parent's position; its face
// read back as pixels.
#include "ControlTestSupport.h"

#include <wx/uiaction.h>

#include "VaskTitleBar.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

const wxColour kFore(250, 250, 20);
const wxColour kBack(20, 40, 120);

class VaskTitleBarTest : public ::testing::Test
{
protected:
    VaskTitleBarTest()
    {
        holder = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(600, 400));
        parent = new wxWindow(holder, wxID_ANY, wxPoint(40, 50), wxSize(300, 120));
        strip = new VaskTitleBar("Title", 0, 0, 300, 18, parent, 70, 0);
        strip->SetFgColour(kFore);
        strip->SetBgColour(kBack);
        strip->Show();
        Pump();
    }

    ShownFrame frame{wxSize(640, 480)};
    wxWindow *holder = nullptr;
    wxWindow *parent = nullptr;
    VaskTitleBar *strip = nullptr;
};

TEST_F(VaskTitleBarTest, DraggingTheStripMovesItsParentKeepingTheTitle)
{
    const wxSize size = parent->GetSize();
    SendMouse(strip, wxEVT_LEFT_DOWN, 5, 5);
    EXPECT_TRUE(strip->IsDragging());
    EXPECT_TRUE(strip->IsMouseCaptive());
    SendMouse(strip, wxEVT_MOTION, 35, 15); // 30 right, 10 down
    EXPECT_EQ(parent->GetPosition(), wxPoint(70, 60));
    // The strip went with its parent: the next point is relative to its new
    // place, once the window system has it there. The pointer, still over
    // (35, 15) of the old place, is over (5, 5) of the new one; (0, 0) is 5
    // left and 5 up of it.
    // Measured against the holder, so a late move of the frame itself by a
    // loaded window system does not count.
    ASSERT_TRUE(
        PumpUntil([&] { return strip->GetScreenPosition() - holder->GetScreenPosition() == wxPoint(70, 60); }, 5000));
    SendMouse(strip, wxEVT_MOTION, 0, 0);
    EXPECT_EQ(parent->GetPosition(), wxPoint(65, 55));
    EXPECT_EQ(parent->GetSize(), size);
    SendMouse(strip, wxEVT_LEFT_UP, 0, 0);
    EXPECT_FALSE(strip->IsDragging());
    EXPECT_FALSE(strip->IsMouseCaptive());
    int tx = 0, ty = 0;
    strip->GetTitlePos(tx, ty);
    EXPECT_EQ(wxPoint(tx, ty), wxPoint(100, 2));
    EXPECT_EQ(strip->GetPosition(), wxPoint(0, 0));

    // After the release moves do nothing.
    SendMouse(strip, wxEVT_MOTION, 80, 10);
    EXPECT_EQ(parent->GetPosition(), wxPoint(65, 55));
}

TEST_F(VaskTitleBarTest, MovesWithoutAPressAndAReleaseWithoutOneDoNothing)
{
    SendMouse(strip, wxEVT_MOTION, 35, 15);
    EXPECT_EQ(parent->GetPosition(), wxPoint(40, 50));
    // Not holding the capture, the release gives nothing back (a wx assertion
    // would fail the test).
    SendMouse(strip, wxEVT_LEFT_UP, 35, 15);
    EXPECT_FALSE(strip->IsDragging());
    EXPECT_EQ(parent->GetPosition(), wxPoint(40, 50));
}

TEST_F(VaskTitleBarTest, ALostCaptureEndsTheDrag)
{
    SendMouse(strip, wxEVT_RIGHT_DOWN, 5, 5);
    ASSERT_TRUE(strip->IsDragging());
    wxMouseCaptureLostEvent lost(strip->GetId());
    lost.SetEventObject(strip);
    strip->ProcessWindowEvent(lost);
    EXPECT_FALSE(strip->IsDragging());
    EXPECT_FALSE(strip->IsMouseCaptive());
    // The loss was synthesised: the GUI library still holds the real capture.
    if (strip->HasCapture())
        strip->wxWindow::ReleaseMouse();
    SendMouse(strip, wxEVT_MOTION, 35, 15);
    EXPECT_EQ(parent->GetPosition(), wxPoint(40, 50));
}

TEST_F(VaskTitleBarTest, ARealDragMovesTheParent)
{
    wxUIActionSimulator sim;
    const wxPoint start = strip->ClientToScreen(wxPoint(20, 8));
    // The display is shared with other tests, whose frames may lie on top
    // of this one for a moment: the press is tried again until the strip
    // has it.
    bool pressed = false;
    for (int attempt = 0; attempt < 5 && !pressed; ++attempt)
    {
        frame->Raise();
        sim.MouseMove(start);
        PumpUntil([&] { return wxGetMousePosition() == start; });
        Pump();
        sim.MouseDown();
        pressed = PumpUntil([&] { return strip->IsDragging(); }, 1000);
        if (!pressed)
        {
            sim.MouseUp();
            Pump();
        }
    }
    ASSERT_TRUE(pressed);
    // One move: every motion is read against the strip's place when it is
    // handled, which the window system may not have caught up with yet.
    sim.MouseMove(start + wxPoint(30, 10));
    EXPECT_TRUE(PumpUntil([&] { return parent->GetPosition() == wxPoint(70, 60); }))
        << parent->GetPosition().x << "," << parent->GetPosition().y;
    sim.MouseUp();
    EXPECT_TRUE(PumpUntil([&] { return !strip->IsDragging(); }));
    EXPECT_EQ(parent->GetPosition(), wxPoint(70, 60));
}

TEST_F(VaskTitleBarTest, TheFaceIsTheBackgroundWithTheTitleInTheForegroundColour)
{
    strip->SetFont(wxFont(wxFontInfo(12).Bold().FaceName("DejaVu Sans")));
    strip->SetTitle("HHHH");
    EXPECT_EQ(strip->GetTitle(), "HHHH");
    auto inkLeft = [&](const wxBitmap &bitmap) {
        const wxImage image = bitmap.ConvertToImage();
        for (int x = 0; x < image.GetWidth(); ++x)
            for (int y = 0; y < image.GetHeight(); ++y)
                if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) == kFore)
                    return x;
        return -1;
    };
    const wxBitmap drawn = DrawnBitmap(*strip, 300, 18);
    EXPECT_EQ(PixelAt(drawn, 0, 0), kBack);
    EXPECT_EQ(PixelAt(drawn, 299, 17), kBack);
    const int left = inkLeft(drawn);
    EXPECT_GE(left, 100);
    EXPECT_LT(left, 104);
    strip->SetTitlePos(10, 2);
    const int moved = inkLeft(DrawnBitmap(*strip, 300, 18));
    EXPECT_EQ(moved, left - 90);

    VaskTitleBar later;
    EXPECT_TRUE(later.Create("Later", 0, 30, 200, 18, parent, 71, 0));
    EXPECT_EQ(later.GetGroup(), nullptr);
    int tx = 0, ty = 0;
    later.GetTitlePos(tx, ty);
    EXPECT_EQ(wxPoint(tx, ty), wxPoint(100, 2));
}

} // namespace
