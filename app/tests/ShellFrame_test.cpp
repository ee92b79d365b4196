/*
 * Tests the real main window that CreateMainWindow builds: its layout, status texts, idle
 * handling, the closing of its view and the sky drawn without an atmosphere. The fixture makes and
 * shows a new window for each test but does not install it on the application object; tests that
 * act through wxGetApp() call SetMainFrame first. Where exact idle counts matter, SendIdle
 * delivers one event by hand, since Pump also lets the GUI library send its own.
 */
#include "ShellTestSupport.h"

#include <GL/gl.h>

#include <cmath>

#include "Camera.h"
#include "ShellFrame.h"

namespace {

ShellFrame *MakeShell()
{
    InterfaceFrame *made = CreateMainWindow("Vaskglobe", wxPoint(0, 0), BUIAppSize,
                                            wxNO_BORDER | wxSYSTEM_MENU | wxMINIMIZE_BOX);
    auto *shell = dynamic_cast<ShellFrame *>(made);
    // EXPECT, not ASSERT: gtest's fatal assertions need a void function. SetUp stops the test on
    // null.
    EXPECT_NE(shell, nullptr);
    return shell;
}

class ShellFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shell = MakeShell();
        ASSERT_NE(shell, nullptr);
        shell->Show();
        Pump();
    }
    void TearDown() override
    {
        // Pauses a test leaves behind are undone here, because the application object outlives the
        // window.
        while (wxGetApp().GetIdlePauseCount() > 0)
            wxGetApp().StartIdleProcessing();
        // Cleared before Destroy, so that the application keeps no pointer to a dying window. The
        // pump then gives wx the idle pass in which it deletes top-level windows.
        wxGetApp().SetMainFrame(nullptr);
        shell->Destroy();
        Pump(2);
    }
    // One idle event to the frame, as the GUI library sends it.
    void SendIdle()
    {
        wxIdleEvent idle;
        shell->ProcessWindowEvent(idle);
    }
    ShellFrame *shell = nullptr;
};

TEST_F(ShellFrameTest, LaysOutTitleViewAndStatus)
{
    VaskGLCanvas *view = shell->GetGLCanvas();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetName(), "BUIGLCanvas");
    EXPECT_EQ(view->GetPosition(), wxPoint(0, 16));
    int w = 0, h = 0;
    shell->GetGLSize(w, h);
    EXPECT_EQ(wxSize(w, h), GLWindowSize);
    EXPECT_EQ(shell->GetTitleText(), "Vaskglobe");
    EXPECT_EQ(globalCore->camera->imageWidth, GLWindowSize.GetWidth());
    EXPECT_EQ(globalCore->camera->imageHeight, GLWindowSize.GetHeight());
}

TEST_F(ShellFrameTest, StatusTitleAndPercentage)
{
    wxGetApp().SetMainFrame(shell);
    wxGetApp().StatusMessage("Loading default Planet");
    EXPECT_EQ(shell->GetStatusText(), "Loading default Planet");
    shell->UpdateFileNameDisplay("Untitled");
    EXPECT_EQ(shell->GetTitleText(), "Untitled");
    const struct { float in; const char *shown; } cases[] = {
        {0.0f, "0%"}, {42.4f, "42%"}, {99.6f, "100%"}, {100.0f, "100%"}, {250.0f, "100%"},
        {-1.0f, ""}, {std::nanf(""), ""},
    };
    for (const auto &c : cases)
    {
        // 37 goes first so that each case must replace a visible text: 99.6 rounds up to 100%, 250
        // is capped, a negative value or NaN blanks the label.
        wxGetApp().StatusPercentage(37.0f);
        wxGetApp().StatusPercentage(c.in);
        EXPECT_EQ(shell->GetPercentText(), c.shown) << c.in;
    }
}

TEST_F(ShellFrameTest, IdleHandlerRunsOncePerIdleEventExactlyWhileIdleProcessingIsOn)
{
    wxGetApp().SetMainFrame(shell);
    SendIdle();
    EXPECT_EQ(shell->IdlePasses(), 0) << "not connected before the first start";
    wxGetApp().StartIdleProcessing();
    wxGetApp().StartIdleProcessing(); // a start at 0 connects no second time
    EXPECT_TRUE(shell->IdleConnected());
    SendIdle();
    EXPECT_EQ(shell->IdlePasses(), 1);
    SendIdle();
    EXPECT_EQ(shell->IdlePasses(), 2);
    wxGetApp().StopIdleProcessing();
    EXPECT_TRUE(shell->GetGLCanvas()->IsPaused());
    SendIdle();
    Pump();
    EXPECT_EQ(shell->IdlePasses(), 2) << "no pass while stopped";
    wxGetApp().StartIdleProcessing();
    Pump(1);
    // The pump may bring several idle events, hence a lower bound here and an exact step from a
    // fresh count below.
    EXPECT_GE(shell->IdlePasses(), 3) << "the GUI library's own idle passes reach the handler";
    const int before = shell->IdlePasses();
    SendIdle();
    EXPECT_EQ(shell->IdlePasses(), before + 1);
    wxGetApp().StopIdleProcessing();
}

TEST_F(ShellFrameTest, CloseGLWindowForgetsTheView)
{
    shell->CloseGLWindow();
    Pump(2);
    EXPECT_EQ(shell->GetGLCanvas(), nullptr);
    // Nonzero at the start, so the zeros prove that GetGLSize writes both values without a view.
    int w = 9, h = 9;
    shell->GetGLSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    wxGetApp().SetMainFrame(shell);
    wxGetApp().StopIdleProcessing(); // no view to pause
    wxGetApp().StartIdleProcessing();
    shell->CloseGLWindow();
}

TEST_F(ShellFrameTest, ViewDrawsABlackSkyWithoutAnAtmosphere)
{
    VaskGLCanvas *view = shell->GetGLCanvas();
    ASSERT_TRUE(view->MakeCurrent());
    ASSERT_EQ(globalCore->atmosphere, nullptr);
    // White first, so that black can only come from the redraw.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    view->Redraw();
    ASSERT_TRUE(view->MakeCurrent());
    unsigned char px[4] = {255, 255, 255, 255};
    // Redraw swaps the buffers, so the finished picture is in the front one. GL counts rows from
    // the bottom: height - 4 is three rows below the top one.
    glReadBuffer(GL_FRONT);
    // Near the top: sky, above the planet's horizon.
    glReadPixels(100, GLWindowSize.GetHeight() - 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[2], 0);
}

} // namespace
