/*
 * Drives loading and saving of planets through the application object and judges the outcome by
 * file bytes, the modified flag, window titles and recorded message boxes. PlanetFile gives each
 * test a fresh home folder and a LoadFrame as main window. ChooserScope supplies the answers to
 * file questions and must be in place before a call that asks one. The application and core
 * outlive a test, so the fixture resets name, planet and flag on both sides of it.
 */
#include "ShellTestSupport.h"

#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <sstream>

#include <wx/filedlg.h>

#include "AppFileTestSupport.h"
#include "Camera.h"
#include "FileChooser.h"
#include "KilledSaveTestSupport.h"
#include "PlanetRefusalTestSupport.h"
#include "RecordingServices.h"
#include "VaskMessageDialog.h"

namespace {

// Records every file question and answers it with the path given (empty: cancel).
struct ChooserScope
{
    struct Ask
    {
        std::string title, defaultFile;
        long style;
    };
    std::vector<Ask> asked;
    // Used up from the front, one per question. A list that has run out counts as a cancel, so an
    // unexpected question makes the load or save fail.
    std::vector<std::string> answers;
    FileChooserFunction previous;
    ChooserScope()
    {
        // The lambda captures this, so the object must stay alive while its chooser is installed;
        // the destructor puts the previous one back.
        previous = SetFileChooser([this](wxWindow *, const wxString &title, const std::string &def,
                                         const wxString &wildcard, long style, std::string &chosen) {
            EXPECT_EQ(wildcard, "*.vkg");
            asked.push_back({title.utf8_string(), def, style});
            if (answers.empty() || answers.front().empty())
            {
                // A scripted cancel is used up as well: {"", path} cancels the first question and
                // answers the second.
                if (!answers.empty())
                    answers.erase(answers.begin());
                return false;
            }
            chosen = answers.front();
            answers.erase(answers.begin());
            return true;
        });
    }
    ~ChooserScope() { SetFileChooser(previous); }
};

// A main window with a view whose size is known, recording the loading flag
// at each step of a load.
class LoadFrame : public RecordingFrame
{
public:
    LoadFrame() : RecordingFrame(true)
    {
        SetBackgroundColour(*wxBLACK);
        SetForegroundColour(*wxWHITE);
    }
    void PostLoad() override { loadingAtPostLoad = globalCore->loading; }
    void StatusMessage(wxString text) override
    {
        // Calling the base first and then adding the flag gives one loadingAt entry per message,
        // so equal indexes belong together.
        RecordingFrame::StatusMessage(text);
        loadingAt.push_back(globalCore->loading);
    }
    void GetGLSize(int &w, int &h) override
    {
        w = glW;
        h = glH;
    }
    void SetDefaultMovement() override { ++defaultMovements; }
    // Stays -1 if PostLoad is never called, which differs from both values of the flag.
    int loadingAtPostLoad = -1;
    std::vector<int> loadingAt;
    // Tests may change these before the camera is set up; the starting values give an aspect of
    // 400 / 250 = 1.6.
    int glW = 400, glH = 250;
    int defaultMovements = 0;
};

class PlanetFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DialogAssets();
        app().SetFileName("");
        app().PreLoadClean();
        frame = new LoadFrame;
        installed = std::make_unique<ScopedMainFrame>(frame);
        // Set last, so the test starts unmodified whatever the steps above did to the flag.
        globalCore->modified = 0;
    }
    void TearDown() override
    {
        // The frame's scope ends first, so the resets below no longer work on this test's window.
        installed.reset();
        app().SetFileName("");
        app().PreLoadClean();
        globalCore->modified = 0;
    }
    VaskApp &app() { return wxGetApp(); }
    std::string Path(const char *name) { return home.dir + "/" + name; }

    // As a member it is built before SetUp and destroyed after TearDown, so the folder spans both.
    FreshHome home;
    LoadFrame *frame = nullptr;
    std::unique_ptr<ScopedMainFrame> installed;
};

TEST_F(PlanetFile, TitlesOfANamedAndAnUnnamedPlanet)
{
    app().DoUpdateFileName();
    EXPECT_EQ(frame->titles.back(), "Vaskglobe - [Default Planet]");
    // The folder need not exist: the title is made from the last part of the name alone.
    app().SetFileName("/some/folder/deep/My Planet.vkg");
    app().DoUpdateFileName();
    EXPECT_EQ(frame->titles.back(), "Vaskglobe - [My Planet.vkg]");
}

TEST_F(PlanetFile, SaveWithoutANameIsSaveAsAndACancelledSaveAsKeepsNameAndFlag)
{
    ChooserScope chooser;
    // The single empty answer cancels the question that Save asks for want of a name.
    chooser.answers = {""};
    globalCore->modified = 1;
    EXPECT_FALSE(app().Save());
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0].title, "Save to...");
    EXPECT_EQ(chooser.asked[0].style, long(wxFD_SAVE | wxFD_OVERWRITE_PROMPT));
    EXPECT_EQ(app().GetFileName(), "");
    EXPECT_EQ(globalCore->modified, 1);

    chooser.answers = {Path("named.vkg")};
    EXPECT_TRUE(app().Save());
    EXPECT_EQ(app().GetFileName(), Path("named.vkg"));
    EXPECT_EQ(globalCore->modified, 0);
    EXPECT_EQ(frame->titles.back(), "Vaskglobe - [named.vkg]");
    EXPECT_GT(ReadFileBytes(Path("named.vkg")).size(), 8u);
    // With a name, Save asks nothing and writes the same file again.
    globalCore->modified = 1;
    EXPECT_TRUE(app().Save());
    // The count is still 2 after the third Save, so only the two unnamed saves asked. The second
    // was offered an empty default because the cancelled one had set no name.
    EXPECT_EQ(chooser.asked.size(), 2u);
    EXPECT_EQ(chooser.asked[1].defaultFile, "");
    EXPECT_EQ(globalCore->modified, 0);
}

TEST_F(PlanetFile, SaveThenLoadRoundTripsAndSetsTheCameraUp)
{
    ASSERT_TRUE(app().SaveToFile(Path("round.vkg")));
    // Changed after the save, so the scene in memory differs from the one in the file when the
    // load begins.
    globalCore->CurrentScene()->eyeHeight = 1000.0;
    ChooserScope chooser;
    chooser.answers = {Path("round.vkg")};
    ASSERT_TRUE(app().Load());
    EXPECT_EQ(chooser.asked[0].title, "Select Vaskglobe");
    EXPECT_EQ(chooser.asked[0].style, long(wxFD_OPEN));
    EXPECT_EQ(app().GetFileName(), Path("round.vkg"));
    // PostLoad has to run before the loading flag is cleared; the flag is back at 0 once Load has
    // returned.
    EXPECT_EQ(frame->loadingAtPostLoad, 1);
    // "Loading File....." before the core's load, "Updating UI....." during, "Initialising Planet....." after.
    ASSERT_EQ(frame->messages.size(), 3u);
    EXPECT_EQ(frame->messages[1], "Updating UI.....");
    EXPECT_EQ(frame->loadingAt, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(globalCore->loading, 0);
    Camera *camera = globalCore->camera;
    EXPECT_DOUBLE_EQ(camera->GetAspect(), 400.0 / 250.0);
    EXPECT_EQ(camera->imageWidth, 400);
    EXPECT_EQ(camera->imageHeight, 250);
    // Read after the load, because the clip planes must fit the scene that is current now. An eye
    // height of 1000 would give a near plane of 100 and a far plane of about 267,000.
    const double eye = globalCore->CurrentScene()->eyeHeight;
    EXPECT_DOUBLE_EQ(camera->nearClip, eye / 10.0);
    EXPECT_DOUBLE_EQ(camera->farClip, std::pow(eye, 0.42713) * 13987.388);
    EXPECT_EQ(frame->titles.back(), "Vaskglobe - [round.vkg]");
    // Whatever the load stopped has been started again by the time it returns.
    EXPECT_EQ(app().GetIdlePauseCount(), 0);
    EXPECT_GE(frame->defaultMovements, 1);
}

TEST_F(PlanetFile, ViewOfNoSizeTakesThePlannedSize)
{
    // A zero height would leave the aspect as 0 / 0, so the camera falls back to 1024 by 466, an
    // aspect of about 2.197.
    frame->glW = 0;
    frame->glH = 0;
    app().SetUpCameraForView();
    EXPECT_EQ(globalCore->camera->imageWidth, 1024);
    EXPECT_EQ(globalCore->camera->imageHeight, 466);
    EXPECT_DOUBLE_EQ(globalCore->camera->GetAspect(), 1024.0 / 466.0);
}

TEST_F(PlanetFile, FailedLoadKeepsThePreviousNameAndTheFlag)
{
    app().SetFileName(Path("previous.vkg"));
    WriteFileBytes(Path("junk.vkg"), "this is not a planet");
    ChooserScope chooser;
    // One answer for each pass of the loop: first a file with the wrong content, then a path with
    // no file.
    chooser.answers = {Path("junk.vkg"), Path("missing.vkg")};
    RecordingServices services;
    // A missing file reads as no bytes at all.
    const std::string bytes[] = {"this is not a planet", ""};
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(app().Load());
        EXPECT_EQ(app().GetFileName(), Path("previous.vkg"));
        // The recorder spans both loads, so after pass i there are i + 1 boxes and the newest is
        // at index i.
        ASSERT_EQ(services.boxes.size(), size_t(i + 1));
        EXPECT_EQ(services.boxes[i].caption, "File Load Error");
        EXPECT_EQ(services.boxes[i].message, LoadWarningFor(bytes[i]));
        EXPECT_EQ(globalCore->loading, 0);
        EXPECT_EQ(app().GetIdlePauseCount(), 0);
    }
    EXPECT_EQ(frame->titles.back(), "Vaskglobe - [previous.vkg]");
}

TEST_F(PlanetFile, ARefusedFileIsOneBoxThatSaysWhyAndLeavesNoEngineMessageForTheIdleLoop)
{
    // Holds a real planet saved to memory, so that the cut case is the first half of valid data
    // and fails partway through, not at the first bytes.
    std::string planet;
    {
        std::ostringstream bytes(std::ios::out | std::ios::binary);
        VaskOutputStream out(bytes);
        ASSERT_TRUE(globalCore->SaveTheFile(out));
        planet = bytes.str();
    }
    const struct
    {
        const char *name;
        std::string bytes;
    } cases[] = {{"text.vkg", "a text file, not a planet\n"},
                 {"empty.vkg", ""},
                 {"cut.vkg", planet.substr(0, planet.size() / 2)}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string caption, message;
        // Drains messages left by earlier work, because the count of 1 checked below is exact.
        while (globalCore->GetQueuedMessage(caption, message))
        {}
        // A message queued before the load is not the load's to drop.
        globalCore->AddErrorMessage("Earlier", "queued before the load");
        WriteFileBytes(Path(c.name), c.bytes);
        ChooserScope chooser;
        chooser.answers = {Path(c.name)};
        RecordingServices services;
        EXPECT_FALSE(app().Load());
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].caption, "File Load Error");
        // The first line as it always was, the engine's reason beneath it.
        const std::string reason = EngineRefusal(c.bytes);
        // With an empty reason the next comparison would accept a box that explains nothing.
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(services.boxes[0].message, "An error occured loading the file\n" + reason);
        // Only the earlier message remains: the engine's own message about this load went into the
        // box and must not be shown a second time.
        ASSERT_EQ(globalCore->QueuedMessageCount(), 1);
        ASSERT_TRUE(globalCore->GetQueuedMessage(caption, message));
        EXPECT_EQ(caption, "Earlier");
    }
}

TEST_F(PlanetFile, LoadQuestionCancelNoAndYes)
{
    // One chooser serves all the stages, so the sizes of asked below are running totals.
    ChooserScope chooser;
    // Unchanged: no question, straight to the chooser.
    chooser.answers = {""};
    EXPECT_FALSE(app().Load());
    EXPECT_EQ(chooser.asked.size(), 1u);

    // Cancel: nothing more, the flag stays, idle processing never stopped.
    globalCore->modified = 1;
    // Taken as a baseline, because the load above may already have stopped the frame.
    const int stops = frame->stops;
    AnswerNextBox(VMD_RESULT_CANCEL);
    EXPECT_FALSE(app().Load());
    EXPECT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(globalCore->modified, 1);
    EXPECT_EQ(frame->stops, stops);

    // No, then the chooser cancelled: the temporary planet written, the planet still marked.
    const std::string temp = app().TempPlanetPath();
    ASSERT_FALSE(temp.empty());
    AnswerNextBox(VMD_RESULT_NO);
    chooser.answers = {""};
    EXPECT_FALSE(app().Load());
    EXPECT_GT(ReadFileBytes(temp).size(), 8u);
    // Writing the temporary planet does not count as saving: the flag stays set and, below, the
    // title takes no name from it.
    EXPECT_EQ(globalCore->modified, 1);
    EXPECT_EQ(frame->titles.back(), "Vaskglobe - [Default Planet]");

    // Yes with a save that fails (the chosen folder is a file): Load ends as Cancel.
    WriteFileBytes(Path("file"), "x");
    AnswerNextBox(VMD_RESULT_YES);
    // The parent of this path is a regular file, so nothing can be created beneath it, whatever
    // rights the test runs with.
    chooser.answers = {Path("file/planet.vkg")};
    RecordingServices services;
    const size_t asks = chooser.asked.size();
    EXPECT_FALSE(app().Load());
    EXPECT_EQ(chooser.asked.size(), asks + 1); // the save's question only
    EXPECT_EQ(globalCore->modified, 1);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].caption, "File Save Error");
}

TEST_F(PlanetFile, FailingSavesKeepThePreviousFileTheFlagAndWarn)
{
    const std::string path = Path("keep.vkg");
    ASSERT_TRUE(app().SaveToFile(path));
    const std::string before = ReadFileBytes(path);
    // An unusual mode, so the check after the good save can tell kept permission bits from those a
    // new file would normally get.
    chmod(path.c_str(), 0640);
    app().SetFileName(path);
    RecordingServices services;

    // A file-size limit below the planet's size.
    globalCore->modified = 1;
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. When it is ignored
    // the write returns an error, and that is the path under test.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    // The result is kept and checked after the limit is restored, since the limit applies to any
    // file the process writes, test output included.
    const bool saved = app().Save();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(globalCore->modified, 1);
    ASSERT_FALSE(services.boxes.empty());
    EXPECT_EQ(services.boxes.back().caption, "File Save Error");
    // A result of 0 from rfind at position 0 means the message begins with this text; what follows
    // it is left open.
    EXPECT_EQ(services.boxes.back().message.rfind("An error occured saving the file", 0), 0u);

    // No temporary file left beside it.
    int files = 0;
    // Counts names that begin with keep.vkg. The planet itself makes 1, and a leftover named after
    // it would make 2.
    for (const auto &e : std::filesystem::directory_iterator(home.dir))
        files += e.is_regular_file() && e.path().filename().string().rfind("keep.vkg", 0) == 0;
    EXPECT_EQ(files, 1);

    // A good save keeps the permission bits, and a link stays a link.
    EXPECT_TRUE(app().Save());
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits, which st_mode holds beside the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    const std::string link = Path("link.vkg");
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    ASSERT_TRUE(app().SaveToFile(link));
    struct stat lst;
    // lstat describes the link itself, where stat would follow it. A save that simply renamed its
    // new file over the path would leave a regular file here.
    ASSERT_EQ(lstat(link.c_str(), &lst), 0);
    EXPECT_TRUE(S_ISLNK(lst.st_mode));
}

TEST_F(PlanetFile, ASaveRemovesWhatKilledSavesOfThePlanetAndOfTheSettingsFileLeft)
{
    const std::string planet = Path("kept.vkg");
    ASSERT_TRUE(app().SaveToFile(planet));
    const std::string settings = app().GetSettingsPath();
    const std::string folders[] = {home.dir, std::filesystem::path(settings).parent_path().string()};
    // Taken after one complete save, so files that a normal save makes are already listed and only
    // leftovers can make a difference.
    const std::vector<std::string> before[] = {NamesIn(folders[0]), NamesIn(folders[1])};
    ASSERT_TRUE(KillASaveMidway(planet));
    ASSERT_TRUE(KillASaveMidway(settings));
    // Proves that both killed saves left something behind; without this the comparison after the
    // next save could pass with nothing removed.
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(NamesIn(folders[i]), before[i]) << folders[i] << ": the killed save left a temporary";
    // One save of the planet has to clear both folders, not just the planet's own.
    ASSERT_TRUE(app().SaveToFile(planet));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(NamesIn(folders[i]), before[i]) << folders[i];
    EXPECT_GT(ReadFileBytes(planet).size(), 8u);
}

TEST_F(PlanetFile, SettingsFileFailureAfterASavedPlanetSaysSo)
{
    ChooserScope chooser;
    // The settings file cannot be written anywhere: its folder and the per-user one are files.
    WriteFileBytes(Path("notadir"), "x");
    app().SetSettingsPath(Path("notadir/Vaskglobe.ini"));
    // The folder has to go first, because a file cannot be written where a directory stands.
    std::filesystem::remove_all(home.dir + "/.vaskdata");
    WriteFileBytes(home.dir + "/.vaskdata", "x");
    RecordingServices services;
    chooser.answers = {Path("planet.vkg")};
    globalCore->modified = 1;
    // The settings file counts as part of the save: the planet is on disk, yet the result is false
    // and the flag stays set.
    EXPECT_FALSE(app().SaveAs());
    EXPECT_GT(ReadFileBytes(Path("planet.vkg")).size(), 8u);
    EXPECT_EQ(globalCore->modified, 1);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].message.rfind(
                  "The planet was saved, but the interface settings file could not be written", 0),
              0u);
}

TEST_F(PlanetFile, TemporaryPlanet)
{
    ASSERT_TRUE(app().HandleCommand("tempfile", "false"));
    // With temporary files turned off there is nothing to write, and that counts as success.
    EXPECT_TRUE(app().SaveToTempTurd());
    EXPECT_TRUE(std::filesystem::is_empty(home.dir + "/.vaskdata"));

    // Keys match in any case. The value ends at its first blank and is lowercased, so "My
    // Temp.vkg" becomes the file "my" checked below.
    app().ParseUserPreferences("tempfile true\nTempFileName My Temp.vkg\n");
    app().SetFileName("/elsewhere/current.vkg");
    globalCore->modified = 1;
    EXPECT_TRUE(app().SaveToTempTurd());
    EXPECT_GT(ReadFileBytes(home.dir + "/.vaskdata/my").size(), 8u);
    // The temporary copy must not take over the name, flag or title, since the user's own file is
    // still unsaved.
    EXPECT_EQ(app().GetFileName(), "/elsewhere/current.vkg");
    EXPECT_EQ(globalCore->modified, 1);
    EXPECT_EQ(frame->titles.back(), "Vaskglobe - [current.vkg]");
    // The fixture does not reset these preferences, so they are put back here for later tests.
    app().ParseUserPreferences("tempfile true\ntempfilename ~vasktemp.vkg\n");
}

} // namespace
