// The program under a window manager, used as a user uses it: each case
// starts it afresh, drives it with the pointer and the keyboard and reads
// the pixels of its own windows.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DesktopSession.h"

namespace {

// Places in the main window's pixels: the title strip (16 high), the view
// below it (466), the status row at y 482 and the panel band at y 524.
const int kViewX = 512, kViewY = 250;             // in the view's own pixels
const int kFileMenuX = 57, kFileMenuY = 8;        // the file pop-up button
const int kRenderX = 397, kRenderY = 495;         // the render button
const int kSaveRenderX = 257, kSaveRenderY = 495; // the save-render button
const int kCropX = 357, kCropY = 495;             // the crop button
// The panel selector's buttons: the first at (479 + 103, 482 + 12), 67 apart;
// the third opens the travel log, the fourth the movie panel.
int SelectorX(int index)
{
    return 479 + 103 + 67 * index + 33;
}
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
// The question on closing an unsaved still: taller than any tool tip, its
// Yes this far left of its right edge.
const int kQuestionLeastHeight = 120, kQuestionYesFromRight = 110, kQuestionYesY = 43;

// The drop-down lists and menus. An open list's rows are 13 pixels high below
// a one-pixel border; a menu's rows are 15 high.
int ListRowY(int row)
{
    return 1 + 13 * row + 6;
}
int MenuRowY(int row)
{
    return 15 * row + 7;
}
const int kViewListX = 60, kViewListY = 494; // the view's drawing list (Textured, Wireframe)
// The still's quality menu: the five qualities, a separator, "Add to Log...",
// "Process Later..." (which adds the still to the render queue).
const int kStillMenuX = 449, kStillMenuY = 495;
const int kProcessLaterRow = 7;
// The render queue (the fifth panel, at (335, 524)): its rows 30 pixels apart,
// a row's name button, the row's Quality list, Shadows box and Output File box.
const int kQueuePanel = 4;
int QueueRowY(int row)
{
    return 524 + 61 + 30 * row;
}
const int kQueueRowX = 335 + 150;
const int kQualityX = 335 + 565, kQualityY = 524 + 35;
const struct
{
    int x, y, w, h;
} kQualityShown = {335 + 520, 524 + 29, 100, 14}, kShadowsBox = {335 + 527, 524 + 46, 16, 16},
  // The name's first dozen letters ("Untitled1." and the like): the caret of
  // a focused box stands after the longer names the test types.
    kOutputNameStart = {335 + 397, 524 + 172, 80, 14};
const int kOutputBoxX = 335 + 520, kOutputBoxY = 524 + 179;
// The movie panel (the fourth): Record, Stop, and its menu ("Movie", "Add to
// Travel Log", "Add to Render Queue"), which opens once a movie is recorded.
const int kMoviePanel = 3;
const int kRecordX = 335 + 185, kRecordY = 524 + 206;
const int kStopX = 335 + 185, kStopY = 524 + 136;
const int kMovieMenuX = 335 + 337, kMovieMenuY = 524 + 132;
const int kAddToQueueRow = 2;
// Where a pick lands in an open list or menu, across from its left edge.
const int kPickX = 20;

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

    // Opens the list or menu whose button is at (x, y) of the main window;
    // its window, or 0 when none opens.
    XWindowId Open(int x, int y)
    {
        const std::vector<XWindowId> before = session.TopLevels();
        session.Click(session.MainWindow(), x, y);
        return session.WaitForNewPopUp(before, 5);
    }

    // Waits for the window to leave the screen; false if it stays.
    bool WaitUntilGone(XWindowId window)
    {
        for (int i = 0; i < 30 && session.IsMapped(window); ++i)
            Pause(0.1);
        return !session.IsMapped(window);
    }

    void ShowPanel(int index)
    {
        session.Click(session.MainWindow(), SelectorX(index), kSelectorY);
        Pause(0.5);
    }

    // The still's "Process Later...": a new row of the render queue, selected.
    bool AddQueueRow()
    {
        const XWindowId menu = Open(kStillMenuX, kStillMenuY);
        if (!menu)
            return false;
        session.Click(menu, kPickX, MenuRowY(kProcessLaterRow));
        return WaitUntilGone(menu);
    }

    // A place of the main window with the pointer away over the view (no
    // control then shows the pointer over it) and no tool tip left over it
    // (the window's picture is the screen's there), once two looks agree, or
    // once it shows the other picture, or once it no longer does (a busy
    // program repaints late); the last look when that does not come.
    enum class Until
    {
        Still,
        Shows,
        Leaves
    };
    template <class Place>
    Picture MainPart(const Place &p, Until until = Until::Still, const Picture &other = Picture()) const
    {
        auto look = [&] { return CaptureWindow(session.MainWindow()).Part(p.x, p.y, p.w, p.h); };
        session.MovePointer(view, kViewX, kViewY);
        Pause(0.2);
        for (int i = 0; i < 30 && session.TopLevels().size() > 1; ++i)
            Pause(0.1);
        Picture last = look();
        for (int i = 0; i < 25; ++i)
        {
            if ((until == Until::Shows && last == other) || (until == Until::Leaves && last != other))
                break;
            Pause(0.2);
            Picture now = look();
            if (until == Until::Still && now == last)
                break;
            last = std::move(now);
        }
        return last;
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
    // A loaded machine paints the title late: half a second, or until it shows.
    Pause(0.5);
    Picture titled = CaptureWindow(main).Part(kLogTitleBox.x, kLogTitleBox.y, kLogTitleBox.w, kLogTitleBox.h);
    for (int i = 0; i < 50 && titled == untitled; ++i)
    {
        Pause(0.2);
        titled = CaptureWindow(main).Part(kLogTitleBox.x, kLogTitleBox.y, kLogTitleBox.w, kLogTitleBox.h);
    }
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
    // The still's cross, while it renders, cancels and closes it. A still that
    // has begun shows the default panel; a loaded machine may take a while.
    session.Click(main, kRenderX, kRenderY);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (MainPart(session, kSelectorAndPanel.x, kSelectorAndPanel.y, kSelectorAndPanel.w, kSelectorAndPanel.h) ==
               timePanel &&
           std::chrono::steady_clock::now() < until)
    {}
    const std::vector<XWindowId> before = session.TopLevels();
    session.Click(main, kCloseRenderX, kCloseRenderY);
    // A still that finished before the click (a fast machine) is not saved:
    // the program asks whether to close it, and Yes closes it as the cross
    // does a still that renders. The question is a box far taller than a tool
    // tip; its buttons stand at its right.
    for (int i = 0; i < 30; ++i)
    {
        XWindowId question = 0;
        for (XWindowId w : session.TopLevels())
            if (std::find(before.begin(), before.end(), w) == before.end() &&
                CaptureWindow(w).height >= kQuestionLeastHeight)
                question = w;
        if (question)
        {
            session.Click(question, CaptureWindow(question).width - kQuestionYesFromRight, kQuestionYesY);
            break;
        }
        Pause(0.1);
    }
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

// Every list and menu takes the mouse while open. Picked, it hands the
// mouse back: the view then takes drags, clicks and moves, and the program
// stays up (a list that kept the capture as it went made the view's next
// drag end the program).
TEST_F(UnderWindowManager, AfterAPickInEachListOrMenuTheViewTakesDragsClicksAndMoves)
{
    const XWindowId main = session.MainWindow();
    // The movie menu opens once a movie is recorded.
    ShowPanel(kMoviePanel);
    session.Click(main, kRecordX, kRecordY);
    Pause(1.5);
    session.Click(main, kStopX, kStopY);

    // Where a pick goes: a row of the opened window, or (y < 0) a click on
    // the view, which closes without a choice.
    const struct
    {
        const char *name;
        int panel; // shown first; -1: any
        int x, y;  // the button, in the main window
        int pickY;
    } kPicks[] = {
        {"the view's list: Wireframe", -1, kViewListX, kViewListY, ListRowY(1)},
        {"the view's list: Textured", -1, kViewListX, kViewListY, ListRowY(0)},
        {"the still's menu: 2. Medium", -1, kStillMenuX, kStillMenuY, MenuRowY(1)},
        {"the still's menu: Process Later...", -1, kStillMenuX, kStillMenuY, MenuRowY(kProcessLaterRow)},
        {"the still's menu: closed by a click on the view", -1, kStillMenuX, kStillMenuY, -1},
        {"the file menu: closed by a click on the view", -1, kFileMenuX, kFileMenuY, -1},
        {"the movie menu: Add to Render Queue", kMoviePanel, kMovieMenuX, kMovieMenuY, MenuRowY(kAddToQueueRow)},
        {"the queue's Quality list: 5. Maximum", kQueuePanel, kQualityX, kQualityY, ListRowY(4)},
        {"the queue's Quality list: 1. Low", kQueuePanel, kQualityX, kQualityY, ListRowY(0)},
    };
    for (const auto &pick : kPicks)
    {
        if (pick.panel >= 0)
            ShowPanel(pick.panel);
        const XWindowId opened = Open(pick.x, pick.y);
        ASSERT_NE(opened, 0ul) << pick.name << ": nothing opened";
        if (pick.pickY >= 0)
            session.Click(opened, kPickX, pick.pickY);
        else
            session.Click(view, kViewX, kViewY);
        EXPECT_TRUE(WaitUntilGone(opened)) << pick.name << ": still open";
        session.Drag(view, 300, 200, 600, 260);
        session.Click(view, kViewX, kViewY);
        for (int x = 100; x <= 900; x += 200)
            session.MovePointer(view, x, 300);
        Pause(0.3);
        ASSERT_TRUE(session.Running()) << pick.name << ": the program ended";
    }
    const std::string output = session.Output();
    EXPECT_EQ(output.find("CaptureMouse() failed"), std::string::npos) << output;
    EXPECT_EQ(output.find("releasing mouse capture"), std::string::npos) << output;
}

// Escape, a click outside and a click on its own button each close the
// still's menu without a choice; it opens again as it was.
TEST_F(UnderWindowManager, TheStillsMenuClosesWithoutAChoiceByEscapeAClickOutsideOrItsButton)
{
    const XWindowId main = session.MainWindow();
    Picture asOpened;
    const struct
    {
        const char *name;
        std::function<void()> close;
    } kWays[] = {
        {"Escape", [&] { session.Key("Escape"); }},
        {"a click on the view", [&] { session.Click(view, kViewX, kViewY); }},
        {"a click on its button", [&] { session.Click(main, kStillMenuX, kStillMenuY); }},
    };
    for (const auto &way : kWays)
    {
        const XWindowId menu = Open(kStillMenuX, kStillMenuY);
        ASSERT_NE(menu, 0ul) << way.name << ": the menu did not open";
        const Picture opened = session.Settled(menu, 5);
        if (asOpened.Empty())
            asOpened = opened;
        EXPECT_EQ(opened, asOpened) << "before " << way.name << ": the menu's choice changed";
        way.close();
        EXPECT_TRUE(WaitUntilGone(menu)) << way.name << " left the menu open";
        ASSERT_TRUE(session.Running());
    }
    const XWindowId menu = Open(kStillMenuX, kStillMenuY);
    ASSERT_NE(menu, 0ul);
    EXPECT_EQ(session.Settled(menu, 5), asOpened) << "a way of closing made a choice";
    session.Key("Escape");
}

// The queue row's Quality list shows all five qualities whatever is chosen,
// by the pointer and by the keys, and a choice keeps the row's Shadows.
TEST_F(UnderWindowManager, TheQueuesQualityListReachesEveryQualityAndKeepsTheRowsShadows)
{
    const XWindowId main = session.MainWindow();
    ASSERT_TRUE(AddQueueRow());
    ShowPanel(kQueuePanel);
    // A new row takes the still's quality, the first.
    const Picture low = MainPart(kQualityShown);
    const Picture unticked = MainPart(kShadowsBox);
    session.Click(main, kShadowsBox.x + kShadowsBox.w / 2, kShadowsBox.y + kShadowsBox.h / 2);
    const Picture ticked = MainPart(kShadowsBox, Until::Leaves, unticked);
    ASSERT_NE(ticked, unticked) << "Shadows did not take the click";

    // The last first: the list then opens on the last, and the first is a
    // click away. Every choice shows differently.
    std::vector<Picture> shown(5);
    Picture previous = low;
    for (int quality : {4, 0, 2, 3, 1})
    {
        const XWindowId list = Open(kQualityX, kQualityY);
        ASSERT_NE(list, 0ul) << quality;
        session.Click(list, kPickX, ListRowY(quality));
        EXPECT_TRUE(WaitUntilGone(list)) << quality;
        shown[quality] = previous = MainPart(kQualityShown, Until::Leaves, previous);
        EXPECT_EQ(MainPart(kShadowsBox, Until::Shows, ticked), ticked)
            << "choosing quality " << quality + 1 << " changed Shadows";
    }
    EXPECT_EQ(shown[0], low) << "the first row of the list opened from the last is not the first quality";
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            EXPECT_NE(shown[a], shown[b]) << "qualities " << a + 1 << " and " << b + 1 << " show alike";

    // The keys: End, then Home, each confirmed with Return.
    const struct
    {
        const char *key;
        int quality;
    } kKeys[] = {{"End", 4}, {"Home", 0}};
    for (const auto &k : kKeys)
    {
        const XWindowId list = Open(kQualityX, kQualityY);
        ASSERT_NE(list, 0ul) << k.key;
        session.Key(k.key);
        session.Key("Return");
        EXPECT_TRUE(WaitUntilGone(list)) << k.key << ", Return left the list open";
        EXPECT_EQ(MainPart(kQualityShown, Until::Shows, shown[k.quality]), shown[k.quality]) << k.key;
    }
    EXPECT_EQ(MainPart(kShadowsBox, Until::Shows, ticked), ticked);
}

// The Output File box shows the selected row's name; a name typed into it is
// its row's, with Return or without, when another row is selected.
TEST_F(UnderWindowManager, TheOutputFileBoxFollowsTheSelectedRowAndKeepsATypedNameForItsRow)
{
    const XWindowId main = session.MainWindow();
    ASSERT_TRUE(AddQueueRow());
    ASSERT_TRUE(AddQueueRow());
    ShowPanel(kQueuePanel);
    auto select = [&](int row) {
        session.Click(main, kQueueRowX, QueueRowY(row));
        Pause(0.3);
    };
    auto type = [&](const std::string &name) {
        session.Click(main, kOutputBoxX, kOutputBoxY);
        session.Key("ctrl+a");
        session.Type(name);
        Pause(0.3);
    };
    const Picture second = MainPart(kOutputNameStart); // the new row is selected
    select(0);
    const Picture first = MainPart(kOutputNameStart, Until::Leaves, second);
    ASSERT_NE(first, second) << "the rows' names look alike";

    type("coastline-at-dawn");
    session.Key("Return");
    const Picture coast = MainPart(kOutputNameStart, Until::Leaves, first);
    ASSERT_NE(coast, first) << "the box took no typing";
    select(1);
    EXPECT_EQ(MainPart(kOutputNameStart, Until::Shows, second), second) << "the second row shows the first row's name";

    type("summit-under-snow"); // no Return
    const Picture summit = MainPart(kOutputNameStart, Until::Leaves, second);
    select(0);
    EXPECT_EQ(MainPart(kOutputNameStart, Until::Shows, coast), coast)
        << "the first row's name after a name typed for the second";
    select(1);
    EXPECT_EQ(MainPart(kOutputNameStart, Until::Shows, summit), summit) << "the name typed without Return was dropped";
}

// Another program destroying the main window (no close request) ends the
// program with status 0; the unsaved planet is kept as the temporary planet
// that the preferences name.
TEST_F(UnderWindowManager, AMainWindowDestroyedUnderTheProgramEndsItAndKeepsTheUnsavedPlanet)
{
    ASSERT_TRUE(AddQueueRow()); // an unsaved change
    std::string tempName;
    {
        std::ifstream preferences(session.Home() + "/.vaskdata/Preferences.txt");
        std::string key, value;
        while (preferences >> key && std::getline(preferences >> std::ws, value))
            if (key == "tempfilename")
                tempName = value;
    }
    ASSERT_FALSE(tempName.empty()) << "the preferences name no temporary planet";
    const std::string temp = session.Home() + "/.vaskdata/" + tempName;
    ASSERT_FALSE(std::filesystem::exists(temp));

    // The pointer over the view, which draws as its window goes.
    session.MovePointer(view, kViewX, kViewY);
    ASSERT_TRUE(Xdo("windowclose " + std::to_string(session.MainWindow())));
    session.MovePointer(view, kViewX + 50, kViewY);
    int status = 0;
    ASSERT_TRUE(session.WaitForExit(20, status)) << "still running without its window";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::exists(temp)) << "the unsaved planet was not kept";
}

} // namespace
