/*
 * These tests drive a title strip with mouse events and check that the frame's position, the mouse
 * capture and the application's idle pause count change together. The fixture moves the frame to a
 * known place and records the pause count, so tests compare with that baseline and not with zero.
 * Drag tests send a press, motions and a release, or cut the drag short by a lost capture or by
 * deleting the strip. One test moves the real pointer instead, and the last one looks at the
 * strip's drawing in an image.
 */
#include "MainFrameTestSupport.h"

#include <wx/uiaction.h>

#include "BUILayout.h"
#include "VaskTitleWidget.h"

namespace {

class TitleBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = MainFrame();
        ASSERT_NE(frame, nullptr);
        title = frame->GetTitleWidget();
        ASSERT_NE(title, nullptr);
        frame->Move(40, 30);
        Settle();
        // Read after the window has settled: the expected counts below are this value, or this
        // value plus one for a single outstanding stop.
        pauses = wxGetApp().GetIdlePauseCount();
        connections = frame->GetIdleConnections();
    }
    void TearDown() override
    {
        // wx asserts when a window without the capture releases it, so a drag is given back only
        // if a test left one open.
        if (title->HasCapture())
            title->ReleaseMouse();
        // A failed ASSERT can leave a test early with its stops unbalanced. The loop relies on
        // each start lowering the count by one.
        while (wxGetApp().GetIdlePauseCount() > 0)
            wxGetApp().StartIdleProcessing();
        Settle();
    }
    // An event at a screen point, given to the strip in its client coordinates.
    void At(wxEventType type, wxPoint screen, bool down = false)
    {
        // Converted at the moment of sending, because the strip moves with the frame: one screen
        // point has different client coordinates before and after a drag step.
        SendMouse(title, type, title->ScreenToClient(screen), down);
    }
    MainBUIFrame *frame = nullptr;
    VaskTitleWidget *title = nullptr;
    int pauses = 0;
    int connections = 0;
};

TEST_F(TitleBar, DraggingMovesTheWindowByExactlyThePointersWayWithIdleStoppedThroughout)
{
    const wxPoint start = frame->GetPosition();
    const wxPoint grab = title->ClientToScreen(wxPoint(300, 8));
    At(wxEVT_LEFT_DOWN, grab, true);
    EXPECT_TRUE(title->IsDragging());
    EXPECT_TRUE(title->HasCapture());
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), pauses + 1);
    // Uneven steps, one of them large: each adds the pointer's change.
    const wxPoint steps[] = {{3, 1}, {40, -7}, {-13, 22}, {1, 0}};
    // The sums run (3, 1), (43, -6), (30, 16), (31, 16). Checking after every step catches an
    // error that later steps would cancel out.
    wxPoint pointer = grab, moved(0, 0);
    for (const wxPoint &s : steps)
    {
        pointer += s;
        moved += s;
        At(wxEVT_MOTION, pointer, true);
        EXPECT_EQ(frame->GetPosition(), start + moved);
        EXPECT_EQ(wxGetApp().GetIdlePauseCount(), pauses + 1) << "still stopped";
    }
    At(wxEVT_LEFT_UP, pointer);
    EXPECT_FALSE(title->IsDragging());
    EXPECT_FALSE(title->HasCapture());
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), pauses);
    EXPECT_EQ(frame->GetPosition(), start + wxPoint(31, 16));
    EXPECT_EQ(frame->GetSize(), TotalSize) << "moving keeps the size";
    // Motion after the release moves nothing.
    At(wxEVT_MOTION, pointer + wxPoint(50, 50));
    EXPECT_EQ(frame->GetPosition(), start + wxPoint(31, 16));
}

TEST_F(TitleBar, MotionWithoutAPressOnTheStripDoesNothing)
{
    const wxPoint start = frame->GetPosition();
    // The button counts as held here, so the strip must go by its own drag state and not by the
    // button alone.
    At(wxEVT_MOTION, title->ClientToScreen(wxPoint(500, 5)), true);
    EXPECT_EQ(frame->GetPosition(), start);
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), pauses);
}

TEST_F(TitleBar, AReleaseThatEndsNoDragStartsNothing)
{
    // A finished still render keeps idle processing stopped.
    wxGetApp().StopIdleProcessing();
    ASSERT_EQ(wxGetApp().GetIdlePauseCount(), pauses + 1);
    At(wxEVT_LEFT_UP, title->ClientToScreen(wxPoint(400, 5)));
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), pauses + 1) << "a press elsewhere released over the strip";
    EXPECT_EQ(frame->GetIdleConnections(), 0);
    wxMouseCaptureLostEvent lost(title->GetId());
    lost.SetEventObject(title);
    // ProcessEvent runs the handler before it returns, so the count can be checked at once.
    title->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), pauses + 1) << "a lost capture without a drag";
    wxGetApp().StartIdleProcessing();
}

TEST_F(TitleBar, ALostCaptureEndsTheDragOnceAndALaterOneStartsNothing)
{
    const wxPoint start = frame->GetPosition();
    const wxPoint grab = title->ClientToScreen(wxPoint(300, 8));
    At(wxEVT_LEFT_DOWN, grab, true);
    At(wxEVT_MOTION, grab + wxPoint(5, 6), true);
    // The checks after the lost capture mean something only if the drag really holds a stop now.
    ASSERT_EQ(wxGetApp().GetIdlePauseCount(), pauses + 1);
    // Another party takes the mouse: the drag ends as at a release.
    wxMouseCaptureLostEvent lost(title->GetId());
    lost.SetEventObject(title);
    title->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(title->IsDragging());
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), pauses);
    EXPECT_EQ(frame->GetPosition(), start + wxPoint(5, 6));
    // A still render stops idle processing; neither a second lost capture
    // nor the release that follows may start it under the render.
    wxGetApp().StopIdleProcessing();
    // The one stop left is the render's; a handler that started idle again without a drag would
    // bring the count down to the baseline.
    title->GetEventHandler()->ProcessEvent(lost);
    At(wxEVT_LEFT_UP, grab + wxPoint(5, 6));
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), pauses + 1);
    wxGetApp().StartIdleProcessing();
}

TEST_F(TitleBar, ASecondPressDuringADragKeepsOneStopAndOneCapture)
{
    const wxPoint grab = title->ClientToScreen(wxPoint(300, 8));
    At(wxEVT_LEFT_DOWN, grab, true);
    // If this press added a stop of its own, the single release below would leave the count one
    // too high.
    At(wxEVT_LEFT_DOWN, grab, true);
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), pauses + 1);
    At(wxEVT_LEFT_UP, grab);
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), pauses);
    EXPECT_FALSE(title->HasCapture());
}

TEST_F(TitleBar, AStripDestroyedDuringADragGivesTheMouseBackAndStartsIdleAgain)
{
    // A separate strip, so that deleting it leaves the frame's own title strip in place for the
    // other tests.
    auto *other = new VaskTitleWidget(frame, wxPoint(0, 100), wxSize(200, 16), 0, "other");
    SendMouse(other, wxEVT_LEFT_DOWN, wxPoint(10, 5), true);
    // Without a capture and a stop at this point, the checks after the delete would pass without
    // proving anything.
    ASSERT_TRUE(other->HasCapture());
    ASSERT_EQ(wxGetApp().GetIdlePauseCount(), pauses + 1);
    delete other; // a wx assertion fails the test
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), pauses);
}

TEST_F(TitleBar, ARealPointerDragMovesTheWindow)
{
    // Real pointer input goes to whatever window is on top at that point, so the frame must be in
    // front.
    frame->Raise();
    Settle();
    const wxPoint start = frame->GetPosition();
    const wxPoint grab = title->ClientToScreen(wxPoint(600, 8));
    wxUIActionSimulator sim;
    sim.MouseMove(grab);
    Settle();
    sim.MouseDown();
    Settle();
    // Each target is counted from the fixed screen point of the press, so the last one, (40, 20)
    // away, is the whole distance. Settling between moves lets the program handle each before the
    // next.
    for (int i = 1; i <= 4; ++i)
    {
        sim.MouseMove(grab + wxPoint(10 * i, 5 * i));
        Settle();
    }
    sim.MouseUp();
    Settle();
    EXPECT_EQ(frame->GetPosition(), start + wxPoint(40, 20));
    EXPECT_FALSE(title->IsDragging());
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), pauses);
}

TEST_F(TitleBar, PaintsTheTitleTextAndAnEmptyTitleShowsAnEmptyStrip)
{
    const wxColour background = title->GetBackgroundColour();
    // Counts the pixels that differ from the background; zero means that nothing visible was
    // drawn.
    auto inks = [&](const wxImage &image) {
        int n = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                n += wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) != background;
        return n;
    };
    const wxSize size = title->GetClientSize();
    const wxString before = title->GetTitleText();
    title->ResetTitleText("Vaskglobe - [Default Planet]");
    const wxImage text = DrawnImage(size, [this](wxDC &dc) { title->Draw(dc); });
    EXPECT_GT(inks(text), 0);
    // The text starts at x 100.
    EXPECT_EQ(inks(text.GetSubImage(wxRect(0, 0, 100, size.GetHeight()))), 0);
    title->ResetTitleText("");
    EXPECT_EQ(title->GetTitleText(), "");
    EXPECT_EQ(inks(DrawnImage(size, [this](wxDC &dc) { title->Draw(dc); })), 0);
    frame->UpdateFileNameDisplay("Vaskglobe - [moon.vkg]");
    EXPECT_EQ(title->GetTitleText(), "Vaskglobe - [moon.vkg]");
    // Puts back the text found at the start, so the frame keeps its title after this test.
    title->ResetTitleText(before);
}

} // namespace
