// The program under a window manager, used as a user uses it: each case
// starts it afresh, drives it with the pointer and the keyboard and reads
// the pixels of its own windows.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "DesktopSession.h"

namespace {

// Places in the main window's pixels: the title strip (16 high), the view
// below it (466), the status row at y 482 and the panel band at y 524.
const int kViewX = 512, kViewY = 250;            // in the view's own pixels
const int kFileMenuX = 57, kFileMenuY = 8;       // the file pop-up button
const int kRenderX = 397, kRenderY = 495;        // the render button
const int kSaveRenderX = 257, kSaveRenderY = 495; // the save-render button
const int kCropX = 357, kCropY = 495;            // the crop button
// The panel selector's buttons: the first at (479 + 103, 482 + 12), 67 apart;
// the third opens the travel log, the fourth the movie panel.
int SelectorX(int index) { return 479 + 103 + 67 * index + 33; }
const int kSelectorY = 482 + 12 + 15;
// The travel log, at (335, 524): its New button and its title box.
const int kLogNewX = 335 + 485 + 30, kLogNewY = 524 + 223 + 12;
const int kLogTitleX = 335 + 216 + 100, kLogTitleY = 524 + 61 + 8;
const struct
{
    int x, y, w, h;
} kLogTitleBox = {335 + 216, 524 + 61, 250, 20};
// The file menu's rows are 15 pixels high: the header, three entries, a
// separator, then "Information...".
const int kMenuEntryX = 40, kMenuInformationY = 15 * 5 + 7;
// The information box's Ok button, in the box's pixels.
const int kBoxOkX = 358, kBoxOkY = 42;
// The still's close button, in the status row.
const int kCloseRenderX = 468, kCloseRenderY = 495;
// The tool panels' place in the band, beside the blender, with the selector
// above them.
const struct
{
    int x, y, w, h;
} kSelectorAndPanel = {335, 482, 1024 - 335, 784 - 482};
// The blender at the band's left: Dusk's knob, the jump button and the rows.
const int kDuskKnobX = 190, kDuskKnobY = 625;
const int kJumpX = 164, kJumpY = 570;
const struct
{
    int x, y, w, h;
} kBlenderRows = {8, 584, 299, 160};
// The question on quitting a changed planet: its Yes (save first) button.
const int kQuitYesX = 440, kQuitYesY = 42;

class UnderWindowManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Start()) << session.Output();
        ASSERT_NE(session.View(), 0ul);
        view = session.View();
        // Started, drawn and still.
        session.Settled(view);
    }
    void TearDown() override
    {
        if (HasFailure())
            std::fprintf(stderr, "program output:\n%s\n", session.Output().c_str());
    }

    // Whether holding W walks the camera: the settled view changes.
    bool WMovesTheCamera()
    {
        const Picture before = session.Settled(view);
        session.HoldKey("w", 1.5);
        const Picture after = session.Settled(view);
        return !before.Empty() && before != after;
    }

    // Renders a still with the selected preset and saves it to path once
    // finished (the save button answers only then); false if it never does.
    bool RenderAndSave(const std::string &path)
    {
        session.Click(session.MainWindow(), kRenderX, kRenderY);
        for (int i = 0; i < 240; ++i)
        {
            const std::vector<XWindowId> before = session.TopLevels();
            session.Click(session.MainWindow(), kSaveRenderX, kSaveRenderY);
            const XWindowId dialog = session.WaitForNewTopLevel(before, 1.0, "Save to...");
            if (!dialog)
                continue;
            return SaveAs(dialog, path);
        }
        return false;
    }

    // Types path into the open save dialog and confirms it; false when no
    // file comes.
    bool SaveAs(XWindowId dialog, const std::string &path)
    {
        // The chooser reads its folder before its name field takes keys.
        Pause(2.0);
        session.Key("ctrl+a");
        session.Type(path);
        // A completion the name field offers takes the first Return.
        for (int k = 0; k < 3 && session.IsMapped(dialog); ++k)
        {
            Pause(0.7);
            session.Key("Return");
        }
        for (int j = 0; j < 100 && !std::filesystem::exists(path); ++j)
            Pause(0.1);
        Pause(0.5);
        return std::filesystem::exists(path);
    }

    // Presses the left button at (x0, y0) of the window, moves to (x1, y1)
    // in a few steps and lets go there.
    void Drag(XWindowId window, int x0, int y0, int x1, int y1)
    {
        const std::string on = " --window " + std::to_string(window) + " ";
        Xdo("mousemove --sync" + on + std::to_string(x0) + " " + std::to_string(y0));
        Pause(0.2);
        Xdo("mousedown 1");
        const int steps = 6;
        for (int i = 1; i <= steps; ++i)
        {
            Pause(0.1);
            Xdo("mousemove --sync" + on + std::to_string(x0 + (x1 - x0) * i / steps) + " " +
                std::to_string(y0 + (y1 - y0) * i / steps));
        }
        Pause(0.2);
        Xdo("mouseup 1");
        Pause(0.3);
    }

    // A part of the program's main window, with the pointer resting in a
    // corner of its view so that no button shows it hovering. (No --sync:
    // it waits for a motion that does not come when the pointer is there.)
    static Picture MainPart(const DesktopSession &program, int x, int y, int w, int h)
    {
        Xdo("mousemove --window " + std::to_string(program.View()) + " 20 20");
        Pause(0.5);
        return CaptureWindow(program.MainWindow()).Part(x, y, w, h);
    }

    // The same part once it has stayed the same for half a second, or what it
    // shows after `seconds`: a loaded machine may take longer than a fixed pause.
    static Picture SettledPart(const DesktopSession &program, int x, int y, int w, int h, double seconds = 15)
    {
        Picture last = MainPart(program, x, y, w, h);
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until)
        {
            Picture now = MainPart(program, x, y, w, h);
            if (!now.Empty() && now == last)
                return now;
            last = std::move(now);
        }
        return last;
    }

    DesktopSession session;
    XWindowId view = 0;
};

TEST_F(UnderWindowManager, AClickOnTheViewGivesItTheKeys)
{
    session.Click(view, kViewX, kViewY);
    EXPECT_TRUE(WMovesTheCamera());
}

TEST_F(UnderWindowManager, AfterATitleTypedAndReturnAClickOnTheViewGivesTheKeysBack)
{
    const XWindowId main = session.MainWindow();
    session.Click(main, SelectorX(2), kSelectorY);
    session.Click(main, kLogNewX, kLogNewY);
    Pause(1.0);
    session.Click(main, kLogTitleX, kLogTitleY);
    const Picture untitled = CaptureWindow(main).Part(kLogTitleBox.x, kLogTitleBox.y, kLogTitleBox.w, kLogTitleBox.h);
    session.Type("Coast");
    session.Key("Return");
    Pause(0.5);
    const Picture titled = CaptureWindow(main).Part(kLogTitleBox.x, kLogTitleBox.y, kLogTitleBox.w, kLogTitleBox.h);
    ASSERT_FALSE(titled.Empty());
    EXPECT_NE(titled, untitled) << "the title box took no keys";
    session.Click(view, kViewX, kViewY);
    EXPECT_TRUE(WMovesTheCamera());
    // W went to the camera, not on into the title.
    EXPECT_EQ(CaptureWindow(main).Part(kLogTitleBox.x, kLogTitleBox.y, kLogTitleBox.w, kLogTitleBox.h), titled);
}

TEST_F(UnderWindowManager, APopUpMenuComesAboveTheMainWindowAndTakesItsInput)
{
    const XWindowId main = session.MainWindow();
    const std::vector<XWindowId> before = session.TopLevels();
    session.Click(main, kFileMenuX, kFileMenuY);
    const XWindowId menu = session.WaitForNewTopLevel(before, 5);
    ASSERT_NE(menu, 0ul) << "no menu";
    EXPECT_GT(session.StackingIndex(menu), session.StackingIndex(main));
    // Its entry answers the pointer: the information box opens above all.
    const std::vector<XWindowId> withMenu = session.TopLevels();
    session.Click(menu, kMenuEntryX, kMenuInformationY);
    const XWindowId box = session.WaitForNewTopLevel(withMenu, 5);
    ASSERT_NE(box, 0ul) << "the menu's entry opened nothing";
    EXPECT_GT(session.StackingIndex(box), session.StackingIndex(main));
    EXPECT_FALSE(session.IsMapped(menu)) << "the menu stays open";
}

TEST_F(UnderWindowManager, AMessageBoxComesAboveTheMainWindowAndTakesItsInput)
{
    const XWindowId main = session.MainWindow();
    const std::vector<XWindowId> before = session.TopLevels();
    session.Click(view, kViewX, kViewY);
    session.Key("ctrl+i");
    const XWindowId box = session.WaitForNewTopLevel(before, 5);
    ASSERT_NE(box, 0ul) << "no information box";
    EXPECT_GT(session.StackingIndex(box), session.StackingIndex(main));
    // The box answers the pointer: its Ok closes it, and the view has the keys again.
    session.Click(box, kBoxOkX, kBoxOkY);
    for (int i = 0; i < 50 && session.IsMapped(box); ++i)
        Pause(0.1);
    EXPECT_FALSE(session.IsMapped(box)) << "Ok did not reach the box";
    session.Click(view, kViewX, kViewY);
    EXPECT_TRUE(WMovesTheCamera());
}

TEST_F(UnderWindowManager, TheFinishedStillStaysOnScreenThroughExposesMovesAndPanels)
{
    const std::string path = session.Home() + "/still.png";
    ASSERT_TRUE(RenderAndSave(path));
    const Picture still = ReadPng(path);
    ASSERT_FALSE(still.Empty());
    EXPECT_EQ(CaptureWindow(view).Differences(still), 0) << "after the render";

    // An expose: another window over the view, then gone.
    const pid_t cover = fork();
    if (cover == 0)
    {
        execlp("xlogo", "xlogo", "-geometry", "700x350+150+150", static_cast<char *>(nullptr));
        _exit(127);
    }
    ASSERT_GT(cover, 0);
    Pause(1.5);
    kill(cover, SIGTERM);
    waitpid(cover, nullptr, 0);
    Pause(1.0);
    EXPECT_EQ(CaptureWindow(view).Differences(still), 0) << "after an expose";

    ASSERT_TRUE(Xdo("windowmove --sync " + std::to_string(session.MainWindow()) + " 40 30"));
    Pause(1.0);
    EXPECT_EQ(CaptureWindow(view).Differences(still), 0) << "after a move";

    // The selector waits while the still is shown, but its button and the
    // band repaint under the click.
    session.Click(session.MainWindow(), SelectorX(3), kSelectorY);
    Pause(1.0);
    EXPECT_EQ(CaptureWindow(view).Differences(still), 0) << "after a click on the panel selector";
}

TEST_F(UnderWindowManager, ACroppedStillStaysWhereItWasCroppedThroughAnExpose)
{
    session.Click(session.MainWindow(), kCropX, kCropY);
    session.Settled(view);
    const std::string path = session.Home() + "/cropped.png";
    ASSERT_TRUE(RenderAndSave(path));
    const Picture still = ReadPng(path);
    ASSERT_FALSE(still.Empty());
    ASSERT_LT(still.width, 1024) << "the crop made no smaller image";
    int x = 0, y = 0;
    ASSERT_TRUE(CaptureWindow(view).Find(still, x, y)) << "the cropped still is not on screen";
    const pid_t cover = fork();
    if (cover == 0)
    {
        execlp("xlogo", "xlogo", "-geometry", "900x400+100+100", static_cast<char *>(nullptr));
        _exit(127);
    }
    ASSERT_GT(cover, 0);
    Pause(1.5);
    kill(cover, SIGTERM);
    waitpid(cover, nullptr, 0);
    Pause(1.0);
    EXPECT_EQ(CaptureWindow(view).Part(x, y, still.width, still.height).Differences(still), 0);
}

TEST_F(UnderWindowManager, ThePanelOpenBeforeAStillComesBackWhenTheStillIsClosed)
{
    const XWindowId main = session.MainWindow();
    session.Click(main, SelectorX(1), kSelectorY);
    const Picture timePanel =
        SettledPart(session, kSelectorAndPanel.x, kSelectorAndPanel.y, kSelectorAndPanel.w, kSelectorAndPanel.h);
    // The still's cross, while it renders, cancels and closes it.
    session.Click(main, kRenderX, kRenderY);
    Pause(1.0);
    session.Click(main, kCloseRenderX, kCloseRenderY);
    EXPECT_EQ(SettledPart(session, kSelectorAndPanel.x, kSelectorAndPanel.y, kSelectorAndPanel.w, kSelectorAndPanel.h),
              timePanel)
        << "the time panel and its lit button did not come back";
}

TEST_F(UnderWindowManager, ABlendMovedOnTheBlenderIsAskedForOnQuittingSavedAndLoadedBack)
{
    const XWindowId main = session.MainWindow();
    const Picture unblended = MainPart(session, kBlenderRows.x, kBlenderRows.y, kBlenderRows.w, kBlenderRows.h);
    // Dusk's knob to the right, and the jump hands the blend to the planet.
    Drag(main, kDuskKnobX, kDuskKnobY, kDuskKnobX + 110, kDuskKnobY);
    session.Click(main, kJumpX, kJumpY);
    Pause(1.0);
    const Picture blended = MainPart(session, kBlenderRows.x, kBlenderRows.y, kBlenderRows.w, kBlenderRows.h);
    ASSERT_NE(blended, unblended) << "the knob did not move";

    session.Click(view, kViewX, kViewY);
    const std::vector<XWindowId> before = session.TopLevels();
    session.Key("ctrl+q");
    const XWindowId question = session.WaitForNewTopLevel(before, 10);
    ASSERT_NE(question, 0ul) << "quit without asking to save the blend";
    const std::vector<XWindowId> asked = session.TopLevels();
    session.Click(question, kQuitYesX, kQuitYesY);
    const XWindowId dialog = session.WaitForNewTopLevel(asked, 10, "Save to...");
    ASSERT_NE(dialog, 0ul) << "Yes opened no save dialog";
    const std::string path = session.Home() + "/dusk.vkg";
    ASSERT_TRUE(SaveAs(dialog, path));
    int status = 0;
    ASSERT_TRUE(session.WaitForExit(20, status)) << "still running after the save";

    // Opened again, the planet has the blend the user set.
    DesktopSession reopened;
    ASSERT_TRUE(reopened.Start({path})) << reopened.Output();
    ASSERT_NE(reopened.View(), 0ul);
    reopened.Settled(reopened.View());
    EXPECT_EQ(MainPart(reopened, kBlenderRows.x, kBlenderRows.y, kBlenderRows.w, kBlenderRows.h), blended);
}

TEST_F(UnderWindowManager, AWindowManagerCloseOfTheIdleProgramEndsIt)
{
    // The manager's own close (its Alt+F4) sends the window its close request.
    ASSERT_TRUE(Xdo("windowactivate --sync " + std::to_string(session.MainWindow())));
    Pause(0.5);
    session.Key("alt+F4");
    int status = 0;
    ASSERT_TRUE(session.WaitForExit(20, status)) << "still running after the close request";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
