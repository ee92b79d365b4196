/*
 * Drives the main window's file menu by its entries and checks what each id leads to: whether the
 * menu has closed by the time a dialog asks something, what happens to the idle pause count, and
 * which program receives which address. Outside effects are replaced by a file chooser callback,
 * shell scripts in a temporary directory on PATH, and recorded message boxes answered with Cancel.
 * Tests stop idle processing themselves before choosing, so a count of 0 afterwards means the
 * entry's action released the pause and 1 means it left it alone. TearDown restores all this
 * because PATH, the chooser and the application outlive a single test.
 */
#include "MainFrameTestSupport.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "FileChooser.h"
#include "LaunchURL.h"
#include "VaskMenu.h"
#include "VaskMenuItem.h"

namespace {

// Records, whenever a box is open, whether the file menu's button was still
// open (on) then: closing the menu resets the button.
class MenuAtBoxTime : public wxTimer
{
public:
    // Ticks come from whichever event loop is running, so the button can be sampled while the test
    // itself is still waiting for a box to end.
    explicit MenuAtBoxTime(VaskPopUpButton &button) : m_button(button) { Start(5); }
    void Notify() override
    {
        for (wxWindow *w : wxTopLevelWindows)
            if (dynamic_cast<VaskMessageDialog *>(w) && w->IsShown())
                openAtBox.push_back(m_button.GetOn());
    }
    // Holds one value per shown box per tick, so its size says nothing about the number of boxes.
    std::vector<bool> openAtBox;

private:
    VaskPopUpButton &m_button;
};

class FileMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = MainFrame();
        ASSERT_NE(frame, nullptr);
        Settle();
        menu = frame->GetFilePopUpButton().GetMenu();
        ASSERT_NE(menu, nullptr);
        group = frame->GetFileMenuGroup();
        MainFrameBoxes().messages.clear();
        MainFrameBoxes().answer = VMD_RESULT_CANCEL;
        savedPath = getenv("PATH") ? getenv("PATH") : "";
        // The process id keeps test programs that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("rovel-browsers-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        setenv("PATH", savedPath.c_str(), 1);
        SetFileChooser(nullptr);
        globalCore->modified = 0;
        menu->Show(false);
        // A failed ASSERT can leave a test before it gives its pause back, so the count is brought
        // down to 0 here.
        while (wxGetApp().GetIdlePauseCount() > 0)
            wxGetApp().StartIdleProcessing();
        Settle();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    VirtualControl *Entry(int id)
    {
        const int pos = menu->FindItem(id);
        return pos >= 0 ? menu->GetEntry(pos) : nullptr;
    }
    // Chooses an entry of the open menu as the menu reports it.
    void Choose(int id)
    {
        // Open as the button leaves it: the button on, its menu showing.
        frame->GetFilePopUpButton().SetOn(true);
        menu->Show(true);
        Settle();
        auto *entry = static_cast<VaskMenuItem *>(Entry(id));
        // Two units in from the entry's own corner, so the point lies on this entry and not on its
        // border with a neighbour. The id must be in the menu, as the entry is used unchecked.
        entry->InSide(entry->GetPosX() + 2, entry->GetPosY() + 2);
        Settle();
    }
    // A browser of the given name that writes the address it was given.
    void FakeBrowser(const std::string &name)
    {
        const std::filesystem::path script = dir / name;
        // Absolute paths: the test's PATH holds only the fake browsers.
        const std::string opened = (dir / "opened").string();
        // The script writes a side file and renames it, so Opened() finds either no file or a
        // complete one. Only the first argument is recorded, without a newline, which allows an
        // exact comparison.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << opened << ".tmp\"\n/bin/mv \"" << opened
                              << ".tmp\" \"" << opened << "\"\n";
        chmod(script.c_str(), 0755);
    }
    std::string Opened()
    {
        // The browser is a separate process, so its file is polled for: 200 rounds of 10 ms, about
        // two seconds. On timeout the empty result fails the caller's comparison.
        for (int i = 0; i < 200; ++i)
        {
            std::ifstream in(dir / "opened");
            if (in)
            {
                std::stringstream s;
                s << in.rdbuf();
                return s.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            wxTheApp->Yield(true);
        }
        return std::string();
    }
    MainBUIFrame *frame = nullptr;
    VaskMenu *menu = nullptr;
    VaskControlGroup *group = nullptr;
    std::string savedPath;
    std::filesystem::path dir;
};

TEST_F(FileMenu, TheMenuTextsCarryTheIdsTheGroupActsOn)
{
    for (int id : {100, 101, 102, 104, 105, 107, 108})
        EXPECT_NE(Entry(id), nullptr) << id;
}

TEST_F(FileMenu, TheDialogEntriesCloseTheMenuBeforeTheirActionAndStartIdleProcessingAgain)
{
    std::vector<bool> shownAtChooser;
    std::vector<std::string> titles;
    // Answers false and leaves the path untouched, so no file is loaded or saved. It refers to
    // locals of this test and must not be called after the body ends; TearDown removes it.
    SetFileChooser([&](wxWindow *, const wxString &title, const std::string &, const wxString &, long, std::string &) {
        shownAtChooser.push_back(frame->GetFilePopUpButton().GetOn());
        titles.push_back(title.utf8_string());
        return false;
    });
    for (int id : {100, 101, 102})
    {
        wxGetApp().StopIdleProcessing();
        ASSERT_EQ(wxGetApp().GetIdlePauseCount(), 1);
        Choose(id);
        EXPECT_EQ(wxGetApp().GetIdlePauseCount(), 0) << id;
    }
    // Load, then save with no name yet and save as: each asks for a file.
    ASSERT_EQ(shownAtChooser.size(), 3u);
    EXPECT_EQ(shownAtChooser, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(titles[1], "Save to...");
    EXPECT_EQ(titles[2], "Save to...");

    MenuAtBoxTime watcher(frame->GetFilePopUpButton());
    wxGetApp().StopIdleProcessing();
    Choose(105);
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), 0);
    // Quit with changes asks first; the answer Cancel keeps the program.
    globalCore->modified = 1;
    wxGetApp().StopIdleProcessing();
    Choose(104);
    watcher.Stop();
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), 0);
    EXPECT_EQ(MainFrame(), frame);
    // One box belongs to entry 105 and one to the quit question.
    EXPECT_EQ(MainFrameBoxes().messages.size(), 2u);
    // Without a sample the loop below would pass having checked nothing.
    ASSERT_FALSE(watcher.openAtBox.empty());
    for (bool shown : watcher.openAtBox)
        EXPECT_FALSE(shown);
}

TEST_F(FileMenu, AnUnknownIdDoesNothing)
{
    menu->Show(true);
    Settle();
    wxGetApp().StopIdleProcessing();
    // Goes straight to the group, so no menu entry with this id is needed.
    group->ControlSelected(103u, static_cast<VirtualControl *>(nullptr));
    EXPECT_TRUE(menu->IsShown());
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), 1);
    wxGetApp().StartIdleProcessing();
}

TEST_F(FileMenu, TheWebEntriesStartTheFirstBrowserThatRunsWithTheAddressAndLeaveIdleProcessingAlone)
{
    // No konqueror here: the next browser on the list is started.
    FakeBrowser("mozilla");
    setenv("PATH", dir.c_str(), 1);
    wxGetApp().StopIdleProcessing();
    Choose(107);
    EXPECT_FALSE(frame->GetFilePopUpButton().GetOn());
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), 1);
    EXPECT_EQ(Opened(), RovelHomePageURL);
    EXPECT_TRUE(MainFrameBoxes().messages.empty());

    // Otherwise Opened() would return the first address at once, before the second browser has
    // written.
    std::filesystem::remove(dir / "opened");
    std::filesystem::remove(dir / "mozilla");
    // The desktop's own opener is the last resort.
    FakeBrowser("xdg-open");
    Choose(108);
    EXPECT_EQ(Opened(), RovelProgramPageURL);
    wxGetApp().StartIdleProcessing();
}

TEST_F(FileMenu, NoBrowserGivesTheWarningBox)
{
    // The directory is still empty, so no browser name can be found on PATH.
    setenv("PATH", dir.c_str(), 1);
    Choose(108);
    ASSERT_EQ(MainFrameBoxes().messages.size(), 1u);
    EXPECT_EQ(MainFrameBoxes().messages[0], "Unable to launch web browser");
}

TEST_F(FileMenu, AnAddressIsOneArgumentNeverShellText)
{
    FakeBrowser("konqueror");
    setenv("PATH", dir.c_str(), 1);
    // Split by a shell, the first argument would end at the space after "a"; the comparison below
    // therefore needs the whole text to arrive as one argument.
    const std::string tricky = "https://x.example/a b;touch " + (dir / "ran").string();
    EXPECT_TRUE(LaunchURL(wxString::FromUTF8(tricky)));
    EXPECT_EQ(Opened(), tricky);
    EXPECT_FALSE(std::filesystem::exists(dir / "ran"));
}

} // namespace
