// The render queue's batch render in the main window of the real start-up:
// a scripted renderer and a recording image-file handler show what is
// rendered and written, and stop and skip come from inside a render.
#include "MainFrameTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BUIInterfaceFrame.h"
#include "BUIStatusControlGroup.h"
#include "Bitmap.h"
#include "Camera.h"
#include "Electrician.h"
#include "FileChooser.h"
#include "ImageFileHandler.h"
#include "ImageLoader.h"
#include "Planet.h"
#include "PlanetSnapshot.h"
#include "Plugin.h"
#include "ProcessPanelWidget.h"
#include "RenderImageWindow.h"
#include "Renderer.h"
#include "Scene.h"
#include "SimpleAnimation.h"
#include "VaskButton.h"
#include "VaskCameraNavigation.h"
#include "VaskEdit.h"
#include "VaskGLCanvas.h"
#include "VaskPushButton.h"
#include "VaskStatusWidget.h"
#include "VaskUplinkEntry.h"

namespace {

// Each id is returned both by a plug and by the class it creates. SetUp selects the batch renderer
// by the first one.
constexpr uint32_t kBatchRendererID = 0x7E5700C1;
constexpr uint32_t kRecorderID = 0x7E5700C2;

// Two workers for the engine's own renders, set before the start-up reads it.
const bool kTwoWorkers = setenv("VASK_RENDER_THREADS", "2", 0) == 0;

// The channel between a test and the objects the core creates through the plugs. The test sets the
// hook and the failure switch here before the batch, and reads the records afterwards.
struct Script
{
    // Run at the start of each Render with the render's number (0 first).
    std::function<void(int)> atRender;
    // Counts renders begun, not finished, so a render that is stopped half way is included.
    int renders = 0;
    std::vector<std::pair<int, int>> sizes;
    std::vector<std::string> writes; // "image <base>" / "frame <base> <n>" / "finish <n>" / "count <n>"
    // Makes WriteImage and WriteFrame return 0. The attempt is still recorded in writes first.
    bool failWrites = false;
};

// One object for the whole process. SetUp assigns a fresh Script to it, which also drops the
// previous test's hook, whose lambda may refer to local variables that are gone by then.
Script &TheScript()
{
    static Script script;
    return script;
}

class BatchRenderer : public Renderer
{
public:
    uint32_t UniqueID() override { return kBatchRendererID; }
    int Prepare(TList<PreviewObject *> *, Camera *, int, int) override { return 1; }
    void SetCrop(int, int, int, int, int, int) override {}
    // No pixels are drawn. The hook runs before the rows, so a stop or skip released inside it is
    // noticed by the callbacks below, and the render returns 0 as a cancelled one.
    int Render(Bitmap *target, RenderCallback *cb) override
    {
        Script &s = TheScript();
        const int number = s.renders++;
        // Recorded before the hook runs, so a cancelled render leaves its size as well.
        s.sizes.emplace_back(target->width, target->height);
        if (s.atRender)
            s.atRender(number);
        // Reports one row at a time, as a block over the full width. A false from either callback
        // ends the render.
        for (int y = 0; y < target->height; ++y)
            if (!cb->UpdateImageBlock(0, y, target->width - 1, y, 1) || !cb->UpdatePercComplete(50.0f, 1))
                return 0;
        return 1;
    }
    void Finish() override {}
};

// The factory through which the core gets the scripted renderer. Its type is what files it among
// the renderers, and each Create gives a new object without state of its own.
class BatchRendererPlug : public Plugin
{
public:
    uint32_t UniqueID() override { return kBatchRendererID; }
    OTYPE Type() override { return OTYPE_RENDERER; }
    Plugged *Create() override { return new BatchRenderer; }
    std::string Description() override { return "Batch test renderer"; }
};

// Serves "rec" (stills, movies) and "qtvr" is left to the core.
class RecordingHandler : public ImageFileHandler
{
public:
    uint32_t UniqueID() override { return kRecorderID; }
    std::string ClassName() override { return "Recording handler"; }
    std::vector<std::string> GetExtensions() override { return {"rec"}; }
    std::vector<std::string> GetDisplayNames() override { return {"Recording"}; }
    // The comparison is exact. An extension such as "zzz" is refused, which is how the fallback
    // tests get past this handler.
    int SelectExtension(const std::string &extension) override
    {
        if (extension != "rec")
            return 0;
        extension_ = extension;
        return 1;
    }
    // The base class still gets the count, so the recording changes nothing in what it keeps.
    void SetFrameCount(int count) override
    {
        TheScript().writes.push_back("count " + std::to_string(count));
        ImageFileHandler::SetFrameCount(count);
    }
    int WriteImage(Bitmap *) override
    {
        TheScript().writes.push_back("image " + baseName_);
        return TheScript().failWrites ? 0 : 1;
    }
    // The base name and the frame number are recorded apart, as they arrive. Frame 9 of movie.rec
    // gives "frame /tmp/batch-out/movie 9".
    int WriteFrame(Bitmap *, int frame) override
    {
        TheScript().writes.push_back("frame " + baseName_ + " " + std::to_string(frame));
        return TheScript().failWrites ? 0 : 1;
    }
    // The argument tells how the sequence ended: the tests expect 0 after a complete one and 1
    // after a cancelled one. It reports success even when failWrites is set.
    int FinishSequence(int failed) override
    {
        TheScript().writes.push_back("finish " + std::to_string(failed));
        return 1;
    }
};

class RecordingPlug : public Plugin
{
public:
    uint32_t UniqueID() override { return kRecorderID; }
    OTYPE Type() override { return OTYPE_IMAGEFILEHANDLER; }
    Plugged *Create() override { return new RecordingHandler; }
    std::string Description() override { return "Recording handler"; }
};

// Classes taken out of the core's registry for a test, given back in their
// order when it ends, whatever the test's outcome.
class WithdrawnClasses
{
public:
    // An id that gives no factory is passed over and does not add to Count, so a test can tell
    // from the count whether the class was really taken.
    void Take(uint32_t id)
    {
        if (std::unique_ptr<Plugin> factory = globalCore->GetElectrician().Withdraw(id))
            taken_.push_back(std::move(factory));
    }
    size_t Count() const { return taken_.size(); }
    // Register takes a raw pointer, so release hands the factory over before the list is cleared.
    // A second call finds an empty list and does nothing, which lets the destructor follow an
    // explicit call.
    void GiveBack()
    {
        for (std::unique_ptr<Plugin> &factory : taken_)
            globalCore->GetElectrician().Register(factory.release());
        taken_.clear();
    }
    // A failed ASSERT returns from the test at once, past any explicit GiveBack. The destructor
    // still puts the classes back for the tests that follow.
    ~WithdrawnClasses() { GiveBack(); }

private:
    std::vector<std::unique_ptr<Plugin>> taken_;
};

// What a release of a batch button in the status area reports to its group.
void Release(VaskPushButton &button, unsigned int id)
{
    // A direct call instead of a mouse event, so the group has handled the release before the hook
    // returns to the renderer. The id is passed on its own and has to belong to the button: 465
    // stops the batch, 466 skips the image.
    MainFrame()->GetBatchGroup()->ControlUnSelected(id, static_cast<VaskControl *>(&button));
}

// The tests share one main window, one core and one queue. SetUp therefore starts from an empty
// queue, a fresh script and empty box records, and TearDown gives back the engine's renderer and
// an unmodified planet.
class BatchRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(MainFrame(), nullptr);
        // The core outlives the single test, so the two plugs are registered once for the process
        // and not again for each test.
        static bool registered = false;
        if (!registered)
        {
            globalCore->GetElectrician().Register(new BatchRendererPlug);
            globalCore->GetElectrician().Register(new RecordingPlug);
            registered = true;
        }
        MainFrame()->SetRendererID(kBatchRendererID);
        panel = MainFrame()->GetInterfaceFrame()->GetProcessPanel();
        ASSERT_NE(panel, nullptr);
        TheScript() = Script();
        MainFrameBoxes().captions.clear();
        MainFrameBoxes().messages.clear();
        // The entries go first and PostLoad follows, so that the panel's rows are made to match
        // the emptied queue.
        ClearQueue();
        panel->PostLoad();
    }
    void TearDown() override
    {
        // The id of the engine's own renderer, which the tests of real images select too.
        MainFrame()->SetRendererID(0x30002);
        ClearQueue();
        panel->PostLoad();
        // Tests change the planet and its camera. Clearing the flag keeps a later test from being
        // asked about changes it did not make.
        globalCore->modified = 0;
        Settle();
    }
    // The queue holds plain pointers that it owns, so the entries are deleted before the list is
    // cleared.
    static void ClearQueue()
    {
        for (VaskUplinkEntry *e : wxGetApp().GetQueueEntries())
            delete e;
        wxGetApp().GetQueueEntries().clear();
    }
    // Queues an item made from the planet as it is now. Type 100 is a still, 101 a movie and 102 a
    // cube panorama. The returned pointer belongs to the queue and is valid until ClearQueue.
    VaskUplinkEntry *Add(int type, const std::string &path, int w = 64, int h = 48)
    {
        // A cube panorama is created as a still, and its type is changed on the finished entry
        // below.
        EXPECT_TRUE(panel->CreateProcessEntry(type == 102 ? 100 : type));
        VaskUplinkEntry *entry = wxGetApp().GetQueueEntries().back();
        entry->m_type = type;
        entry->m_outputPath = path;
        entry->SetWidth(w);
        entry->SetHeight(h);
        return entry;
    }
    // Reads the mark shown in the panel, which is separate from the entry's m_rendered. Rows count
    // from 0 in the order the items were added.
    bool Marked(size_t row) const { return panel->GetRows()[row].renderedMark->GetOn(); }

    VaskProcessPanelWidget *panel = nullptr;
};

// 59999 ms is 6000 hundredths after rounding, so it reads 1:00.00. Splitting off the minutes first
// would leave 0:60.00. In the same way 65432 ms gives 6543 hundredths, or 1:05.43.
TEST(FrameTimeTextTest, RoundsToHundredthsBeforeSplittingMinutes)
{
    struct Case
    {
        long ms;
        const char *text;
    } cases[] = {{65432, "1:05.43"}, {75000, "1:15.00"}, {9999, "0:10.00"},
                 {59999, "1:00.00"}, {0, "0:00.00"},     {5250, "0:05.25"}};
    for (const Case &c : cases)
        EXPECT_EQ(VaskProcessPanelWidget::FrameTimeText(c.ms), c.text) << c.ms;
}

TEST_F(BatchRender, AnEmptyQueueEntersAndLeavesBatchModeAndKeepsThePlanet)
{
    const std::string before = PlanetSnapshot::Take();
    bool sawBatch = false;
    // No render runs: the batch mode is seen only through the state after.
    panel->StartProcessing();
    sawBatch = MainFrame()->GetStatusWidget()->GetBatchRendering();
    EXPECT_FALSE(sawBatch);
    EXPECT_FALSE(panel->IsProcessing());
    EXPECT_EQ(panel->GetZoomWindow(), nullptr);
    EXPECT_EQ(TheScript().renders, 0);
    EXPECT_EQ(PlanetSnapshot::Take(), before);
    EXPECT_TRUE(MainFrame()->GetGLCanvas()->IsShown());
}

// The folder name has a dot of its own, so the recorded base also shows that just the file's
// extension was cut off.
TEST_F(BatchRender, AStillIsRenderedWrittenAndMarkedOnceInBatchMode)
{
    const std::string before = PlanetSnapshot::Take();
    Add(100, "/tmp/batch-out/pics.v1/shot.rec");
    bool batchDuringRender = false, viewHidden = false;
    // StartProcessing returns after batch mode has been left, so these states can be seen only
    // from inside a render. They are kept in local variables and checked afterwards.
    TheScript().atRender = [&](int) {
        batchDuringRender = MainFrame()->GetStatusWidget()->GetBatchRendering() && panel->IsProcessing() &&
                            MainFrame()->IsRenderRunning();
        viewHidden = !MainFrame()->GetGLCanvas()->IsShown();
    };
    panel->StartProcessing();
    EXPECT_TRUE(batchDuringRender);
    EXPECT_FALSE(MainFrame()->IsRenderRunning());
    EXPECT_TRUE(viewHidden);
    ASSERT_EQ(TheScript().sizes.size(), 1u);
    EXPECT_EQ(TheScript().sizes[0], std::make_pair(64, 48));
    ASSERT_EQ(TheScript().writes.size(), 1u);
    EXPECT_EQ(TheScript().writes[0], "image /tmp/batch-out/pics.v1/shot");
    EXPECT_TRUE(Marked(0));
    // The entry leaves the queue state together with getting its mark, and that is what keeps the
    // second batch below from rendering it.
    EXPECT_TRUE(wxGetApp().GetQueueEntries()[0]->m_rendered);
    EXPECT_FALSE(wxGetApp().GetQueueEntries()[0]->m_queued);
    EXPECT_EQ(PlanetSnapshot::Take(), before);

    // A second batch renders nothing again.
    panel->StartProcessing();
    // The script was not reset in between, so a total of 1 means that the second batch added
    // nothing.
    EXPECT_EQ(TheScript().renders, 1);
}

TEST_F(BatchRender, ACubePanoramaRendersSixSquareFacesAndKeepsItsSize)
{
    // The width gives the side of the faces. The item asks for 64 x 48, the faces are 64 x 64, and
    // the entry itself has a height of 64 afterwards.
    VaskUplinkEntry *entry = Add(102, "/tmp/batch-out/pano.rec", 64, 48);
    panel->StartProcessing();
    ASSERT_EQ(TheScript().sizes.size(), 6u);
    for (const auto &size : TheScript().sizes)
        EXPECT_EQ(size, std::make_pair(64, 64));
    // The order matters as much as the content: the count comes before the first frame, the faces
    // follow from 0 to 5, and the finish comes last.
    std::vector<std::string> expected = {"count 6"};
    for (int f = 0; f < 6; ++f)
        expected.push_back("frame /tmp/batch-out/pano " + std::to_string(f));
    expected.push_back("finish 0");
    EXPECT_EQ(TheScript().writes, expected);
    EXPECT_EQ(entry->GetWidth(), 64);
    EXPECT_EQ(entry->GetHeight(), 64);
    EXPECT_TRUE(Marked(0));
}

TEST_F(BatchRender, StopDuringTheSecondFaceEndsTheBatchAndRestoresThePlanet)
{
    const std::string before = PlanetSnapshot::Take();
    Add(102, "/tmp/batch-out/pano.rec");
    Add(100, "/tmp/batch-out/after.rec");
    // Render number 1 is the second face. Releasing the stop button there makes that render return
    // 0, so neither the four remaining faces nor the still in the second row is begun, and the
    // total stays at 2.
    TheScript().atRender = [&](int n) {
        if (n == 1)
            Release(MainFrame()->GetCancelBatchButton(), 465);
    };
    panel->StartProcessing();
    EXPECT_EQ(TheScript().renders, 2);
    ASSERT_FALSE(TheScript().writes.empty());
    // A cancelled sequence is still finished, with 1 as the sign of failure, so the handler learns
    // that no more frames will come.
    EXPECT_EQ(TheScript().writes.back(), "finish 1");
    EXPECT_FALSE(Marked(0));
    EXPECT_FALSE(Marked(1));
    EXPECT_FALSE(panel->IsProcessing());
    EXPECT_EQ(PlanetSnapshot::Take(), before);
}

TEST_F(BatchRender, SkipDuringAStillGoesOnWithTheNextRow)
{
    Add(100, "/tmp/batch-out/one.rec");
    Add(100, "/tmp/batch-out/two.rec");
    // The skip button ends the current image alone. The first render is cancelled before anything
    // is written, so the one write recorded belongs to the second row.
    TheScript().atRender = [&](int n) {
        if (n == 0)
            Release(MainFrame()->GetCancelImageButton(), 466);
    };
    panel->StartProcessing();
    EXPECT_EQ(TheScript().renders, 2);
    EXPECT_FALSE(Marked(0));
    EXPECT_TRUE(Marked(1));
    EXPECT_EQ(TheScript().writes, std::vector<std::string>{"image /tmp/batch-out/two"});
}

TEST_F(BatchRender, AMovieRendersFramesStartMinusOneToEndAndTellsTheCount)
{
    VaskUplinkEntry *entry = Add(101, "/tmp/batch-out/movie.rec", 32, 24);
    // The frames run from start - 1 to end, here 9, 10, 11 and 12. The count told to the handler
    // is therefore 12 - 10 + 2 = 4.
    entry->m_startFrame = 10;
    entry->m_endFrame = 12;
    panel->StartProcessing();
    EXPECT_EQ(TheScript().renders, 4);
    const std::vector<std::string> expected = {"count 4",
                                               "frame /tmp/batch-out/movie 9",
                                               "frame /tmp/batch-out/movie 10",
                                               "frame /tmp/batch-out/movie 11",
                                               "frame /tmp/batch-out/movie 12",
                                               "finish 0"};
    EXPECT_EQ(TheScript().writes, expected);
    EXPECT_TRUE(Marked(0));
}

// The first item ends before it starts. The second would have to begin at frame -1, as rendering
// starts one frame before m_startFrame. Both are turned down before a render begins, and both rows
// stay unmarked.
TEST_F(BatchRender, AMovieWithoutFramesOrStartingBelowOneFails)
{
    VaskUplinkEntry *empty = Add(101, "/tmp/batch-out/m1.rec", 32, 24);
    empty->m_startFrame = 10;
    empty->m_endFrame = 5;
    VaskUplinkEntry *zero = Add(101, "/tmp/batch-out/m2.rec", 32, 24);
    zero->m_startFrame = 0;
    zero->m_endFrame = 3;
    panel->StartProcessing();
    EXPECT_EQ(TheScript().renders, 0);
    EXPECT_FALSE(Marked(0));
    EXPECT_FALSE(Marked(1));
}

TEST_F(BatchRender, AFailedWriteShowsAlertAndTheBatchGoesOn)
{
    Add(100, "/tmp/batch-out/a.rec");
    Add(100, "/tmp/batch-out/b.rec");
    // The renders themselves succeed and the write is what fails, so both rows are rendered and
    // both stay unmarked.
    TheScript().failWrites = true;
    panel->StartProcessing();
    EXPECT_EQ(TheScript().renders, 2);
    EXPECT_FALSE(Marked(0));
    EXPECT_FALSE(Marked(1));
    int alerts = 0;
    // The spelling tells the boxes apart: a failed write says "Alert!", while the jump's question
    // says "ALERT!". One box is expected for each of the two items.
    for (const std::string &caption : MainFrameBoxes().captions)
        alerts += caption == "Alert!";
    EXPECT_EQ(alerts, 2);
}

// The expected numbers hold for a view of 1024 x 466, which is asserted first. An image of 1024 x
// 768 is too high for it and is shown at half size, 512 x 384, while 64 x 48 fits and keeps its
// scale of 1.
TEST_F(BatchRender, TheZoomWindowIsSizedAndCentredInTheView)
{
    int cw = 0, ch = 0;
    MainFrame()->GetGLSize(cw, ch);
    ASSERT_EQ(cw, 1024);
    ASSERT_EQ(ch, 466);
    wxSize size;
    float scale = 0;
    panel->CalcRenderWindowSize(1024, 768, size, scale);
    EXPECT_EQ(size, wxSize(512, 384));
    EXPECT_FLOAT_EQ(scale, 0.5f);
    panel->CalcRenderWindowSize(64, 48, size, scale);
    EXPECT_EQ(size, wxSize(64, 48));
    EXPECT_FLOAT_EQ(scale, 1.0f);

    Add(100, "/tmp/batch-out/big.rec", 1024, 768);
    wxPoint at;
    // The zoom window exists only while the batch runs, so its position is read during the render.
    // Centring gives (1024 - 512) / 2 = 256 and (466 - 384) / 2 = 41.
    TheScript().atRender = [&](int) { at = panel->GetZoomWindow()->GetPosition(); };
    panel->StartProcessing();
    EXPECT_EQ(at, wxPoint(256, 41));
}

TEST_F(BatchRender, TheCameraClipsFromItsHeightAboveTheGround)
{
    Camera *camera = globalCore->camera;
    const Vec3d keep = camera->GetPosition(&globalCore->defaultContext);
    const double ground = globalCore->PlanetHeight(keep, 1.0);
    // A unit vector from the planet's centre through the camera. Moving along it changes the
    // height and keeps the same ground below.
    const Vec3d dir = keep * (1.0 / keep.Length());
    struct Case
    {
        double above;
        double nearClip;
    } cases[] = {{100.0, 50.0}, {-10.0, 0.1}};
    for (const Case &c : cases)
    {
        camera->SetPosition(dir * (ground + c.above), &globalCore->defaultContext);
        panel->SetCameraForRender(camera);
        // The height is measured again from where the camera now reports to be, so the expected
        // value does not depend on the position being stored exactly.
        const double actualAbove = camera->GetPosition(&globalCore->defaultContext).Length() -
                                   globalCore->PlanetHeight(camera->GetPosition(&globalCore->defaultContext), 1.0);
        // At 100 above the ground e is 500 and the near plane lies at 50. Below the ground the
        // height counts as 0, and the lower limit of 0.1 applies.
        const double e = std::max(0.0, actualAbove) * 5.0;
        EXPECT_NEAR(camera->nearClip, std::max(0.1, e * 0.1), 1e-6) << c.above;
        EXPECT_TRUE(std::isfinite(camera->farClip));
        EXPECT_GT(camera->farClip, camera->nearClip);
    }
    // The clip planes are worked out again after the move back, since they still belong to the
    // last case.
    camera->SetPosition(keep, &globalCore->defaultContext);
    panel->SetCameraForRender(camera);
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(BatchRender, AFileNamedByAPlanetFileIsReplacedOnlyAfterYes)
{
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::string dir = "/tmp/batch-out-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    const std::string kept = dir + "/kept.png";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // batch looks at the file.
    std::ofstream(kept) << "old";
    VaskUplinkEntry *fromFile = Add(100, kept);
    // This flag marks a path that came with a planet file, and the batch then asks before it
    // replaces an existing file there.
    fromFile->m_bPathFromFile = true;
    Add(100, dir + "/other.rec");

    // With No the item is not even rendered: the single render belongs to the other row. The
    // refused item stays queued, so the second batch, answered with Yes, brings the total to 2.
    MainFrameBoxes().answer = VMD_RESULT_NO;
    panel->StartProcessing();
    EXPECT_FALSE(Marked(0));
    EXPECT_TRUE(Marked(1));
    EXPECT_EQ(TheScript().renders, 1);
    EXPECT_EQ(ReadAll(kept), "old");
    bool asked = false;
    // The question has to name the file, so that the user knows what would be replaced.
    for (const std::string &message : MainFrameBoxes().messages)
        asked = asked || message.find(kept) != std::string::npos;
    EXPECT_TRUE(asked);

    MainFrameBoxes().answer = VMD_RESULT_YES;
    panel->StartProcessing();
    MainFrameBoxes().answer = VMD_RESULT_NO;
    EXPECT_TRUE(Marked(0));
    EXPECT_EQ(TheScript().renders, 2);
    EXPECT_NE(ReadAll(kept), "old");
    std::filesystem::remove_all(dir);
}

TEST_F(BatchRender, AnItemWhosePlanetCannotBeLoadedFailsAndTheBatchGoesOn)
{
    const std::string before = PlanetSnapshot::Take();
    VaskUplinkEntry *broken = Add(100, "/tmp/batch-out/broken.rec");
    // The entry's own planet is replaced by text that cannot be read. The item fails before its
    // render, so the one render and the one write come from the second row.
    broken->m_snapshot = "not a planet";
    Add(100, "/tmp/batch-out/fine.rec");
    panel->StartProcessing();
    EXPECT_EQ(TheScript().renders, 1);
    EXPECT_FALSE(Marked(0));
    EXPECT_FALSE(broken->m_rendered);
    EXPECT_TRUE(Marked(1));
    EXPECT_EQ(TheScript().writes, std::vector<std::string>{"image /tmp/batch-out/fine"});
    EXPECT_EQ(PlanetSnapshot::Take(), before);
}

TEST_F(BatchRender, TheJumpAsksAboutChangesAndCancelKeepsEverything)
{
    VaskUplinkEntry *entry = Add(100, "/tmp/batch-out/jump.rec");
    entry->m_rotationPosition = 0.37f;
    const float time = globalCore->GetRelativeRotationPosition();
    // If the two positions were equal at the start, a jump could not be told from no jump.
    ASSERT_NE(time, 0.37f);

    globalCore->modified = 1;
    // Both kinds of box are set to cancel, so the result does not depend on which kind asks.
    MainFrameBoxes().answer = VMD_RESULT_CANCEL;
    MainFrameBoxes().okCancelAnswer = VMD_RESULT_CANCEL;
    panel->OnJumpBtn();
    // The answers are put back before the checks, because the ASSERT below can leave the test
    // early.
    MainFrameBoxes().okCancelAnswer = VMD_RESULT_OK;
    MainFrameBoxes().answer = VMD_RESULT_NO;
    EXPECT_EQ(globalCore->GetRelativeRotationPosition(), time);
    EXPECT_EQ(globalCore->modified, 1);
    ASSERT_FALSE(MainFrameBoxes().captions.empty());
    EXPECT_EQ(MainFrameBoxes().captions.back(), "ALERT!");

    // No: the temporary planet keeps the changes, and the item's planet is shown.
    panel->OnJumpBtn();
    EXPECT_FLOAT_EQ(globalCore->GetRelativeRotationPosition(), 0.37f);

    // Unchanged before the jump: unchanged after it, without a question.
    globalCore->modified = 0;
    // The number of boxes before the jump. The same number after it proves that nothing was asked.
    const size_t boxes = MainFrameBoxes().captions.size();
    panel->OnJumpBtn();
    EXPECT_EQ(MainFrameBoxes().captions.size(), boxes);
    EXPECT_EQ(globalCore->modified, 0);
    // The jump moved the planet's rotation, so the value from the start is put back for later
    // tests.
    globalCore->SetRelativeRotationPosition(time);
}

// Goes through the engine's renderer and the png handler instead of the scripted classes, then
// reads the file back to check its size. The frame time has been filled in when it holds the colon
// that FrameTimeText puts after the minutes.
TEST_F(BatchRender, TheEnginesRendererWritesARealStillIntoTheFolder)
{
    MainFrame()->SetRendererID(0x30002);
    const std::string dir = std::string(getenv("HOME")) + "/batch-real";
    std::filesystem::create_directories(dir);
    Add(100, dir + "/real.png");
    panel->StartProcessing();
    EXPECT_TRUE(Marked(0));
    Bitmap image(1, 1, 3, 0);
    ASSERT_TRUE(LoadBitmap(dir + "/real.png", image));
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 48);
    EXPECT_NE(panel->GetFrameTimeEdit(), nullptr);
    std::string shown;
    panel->GetFrameTimeEdit()->GetText(shown);
    EXPECT_NE(shown.find(':'), std::string::npos);
}

TEST_F(BatchRender, AMissingRendererFailsTheFrameAndLeavesTheItemUnmarked)
{
    // An id that neither plug here answers to. The item fails without a write, and the batch still
    // ends in order, with the zoom window gone.
    MainFrame()->SetRendererID(0x7E5700FF);
    Add(100, "/tmp/batch-out/none.rec");
    panel->StartProcessing();
    EXPECT_FALSE(Marked(0));
    EXPECT_TRUE(TheScript().writes.empty());
    EXPECT_FALSE(panel->IsProcessing());
    EXPECT_EQ(panel->GetZoomWindow(), nullptr);
}

TEST_F(BatchRender, TheJumpsYesJumpsOnlyOnceThePlanetIsSaved)
{
    VaskUplinkEntry *entry = Add(100, "/tmp/batch-out/jump-yes.rec");
    entry->m_rotationPosition = 0.41f;
    const float time = globalCore->GetRelativeRotationPosition();
    const std::string fileName = wxGetApp().GetFileName();
    int chooserCalls = 0;
    // The chooser is replaced for the whole core and refers to a local counter, so the previous
    // one has to be back before the test returns. Returning false stands for a cancelled dialog.
    FileChooserFunction previous =
        SetFileChooser([&](wxWindow *, const wxString &, const std::string &, const wxString &, long, std::string &) {
            ++chooserCalls;
            return false;
        });
    MainFrameBoxes().answer = VMD_RESULT_YES;

    // A cancelled name dialog: nothing saved, so nothing is let go.
    wxGetApp().SetFileName("");
    globalCore->modified = 1;
    panel->OnJumpBtn();
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_EQ(globalCore->modified, 1);
    EXPECT_EQ(globalCore->GetRelativeRotationPosition(), time);

    // Saved: the jump goes on.
    const std::string saved = std::string(getenv("HOME")) + "/jump-yes.vkp";
    // Now the save has a name to write to. The change flag is still set from the cancelled
    // attempt, so the question comes up again and is answered with Yes.
    wxGetApp().SetFileName(saved);
    panel->OnJumpBtn();
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_FLOAT_EQ(globalCore->GetRelativeRotationPosition(), 0.41f);

    MainFrameBoxes().answer = VMD_RESULT_NO;
    SetFileChooser(previous);
    wxGetApp().SetFileName(fileName);
    globalCore->SetRelativeRotationPosition(time);
}

TEST_F(BatchRender, APlanetThatCannotBeKeptStartsNoBatch)
{
    Add(100, "/tmp/batch-out/unkept.rec");
    // While the core counts as loading, no snapshot of the planet can be taken. The batch could
    // not restore the planet afterwards, so it does not start and says so in the status line.
    globalCore->loading = 1;
    panel->StartProcessing();
    globalCore->loading = 0;
    EXPECT_EQ(TheScript().renders, 0);
    EXPECT_FALSE(Marked(0));
    EXPECT_FALSE(panel->IsProcessing());
    EXPECT_FALSE(MainFrame()->GetStatusWidget()->GetBatchRendering());
    std::string line;
    MainFrame()->GetStatusWidget()->GetMessageField().GetText(line);
    EXPECT_NE(line.find("did not start"), std::string::npos) << line;
}

TEST_F(BatchRender, AViewOfNoSizeCountsAsTheDefaultViewSize)
{
    VaskGLCanvas *view = MainFrame()->GetGLCanvas();
    const wxSize keep = view->GetSize();
    view->SetSize(0, 0);
    // Starting at -1 shows that GetGLSize really wrote the zeros.
    int cw = -1, ch = -1;
    MainFrame()->GetGLSize(cw, ch);
    if (cw != 0 || ch != 0)
    {
        // GTEST_SKIP returns from the test, so the view gets its size back first.
        view->SetSize(keep);
        GTEST_SKIP() << "the toolkit keeps the view at " << cw << " x " << ch;
    }
    // The results are those of a 1024 x 466 view. The last case is too wide instead of too high:
    // 2048 becomes 1024 at half size, and 466 becomes 233.
    struct Case
    {
        int width, height;
        wxSize size;
        float scale;
    } cases[] = {
        {64, 48, wxSize(64, 48), 1.0f}, {1024, 768, wxSize(512, 384), 0.5f}, {2048, 466, wxSize(1024, 233), 0.5f}};
    for (const Case &c : cases)
    {
        wxSize size;
        float scale = 0;
        panel->CalcRenderWindowSize(c.width, c.height, size, scale);
        EXPECT_EQ(size, c.size) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(scale, c.scale) << c.width << " x " << c.height;
    }
    view->SetSize(keep);
    MainFrame()->GetGLSize(cw, ch);
    EXPECT_EQ(wxSize(cw, ch), wxSize(1024, 466));
}

TEST_F(BatchRender, ASequenceFallingBackToPngWritesUnderItsOwnName)
{
    const std::string dir = std::string(getenv("HOME")) + "/batch-fallback";
    std::filesystem::create_directories(dir);
    // The still gives the core's png handler its name first.
    Add(100, dir + "/first.png", 32, 24);
    // No handler serves "zzz", so both sequences fall back to png. The handler may still hold the
    // name "first" from the still, and the file list shows that movie and pano are used instead.
    VaskUplinkEntry *movie = Add(101, dir + "/movie.zzz", 32, 24);
    movie->m_startFrame = 1;
    // Start and end at 1 give the frames 0 and 1, hence movie0.png and movie1.png.
    movie->m_endFrame = 1;
    Add(102, dir + "/pano.zzz", 32, 24);
    panel->StartProcessing();
    EXPECT_TRUE(Marked(0));
    EXPECT_TRUE(Marked(1));
    EXPECT_TRUE(Marked(2));
    std::vector<std::string> files;
    for (const auto &file : std::filesystem::directory_iterator(dir))
        files.push_back(file.path().filename().string());
    // A directory iterator gives the files in no fixed order, so they are sorted before the
    // comparison.
    std::sort(files.begin(), files.end());
    const std::vector<std::string> expected = {"first.png", "movie0.png", "movie1.png", "pano0.png", "pano1.png",
                                               "pano2.png", "pano3.png",  "pano4.png",  "pano5.png"};
    EXPECT_EQ(files, expected);
    int warnings = 0;
    for (const std::string &caption : MainFrameBoxes().captions)
        warnings += caption == "Image Save Error";
    // One warning for each of the two sequences; the still has an extension that is served.
    EXPECT_EQ(warnings, 2);
    std::filesystem::remove_all(dir);
}

TEST_F(BatchRender, TheCubeFacesLookAlongTheTableInItsOrder)
{
    Add(102, "/tmp/batch-out/faces.rec", 32, 32);
    FunContext *context = &globalCore->defaultContext;
    struct Seen
    {
        Vec3d position, direction, up;
    };
    std::vector<Seen> seen;
    // The camera is put back after the batch, so each face's pose is noted during its render. It
    // is fetched anew each time, as loading a planet can bring another camera object.
    TheScript().atRender = [&](int) {
        Camera *camera = globalCore->camera;
        seen.push_back({camera->GetPosition(context), camera->GetDirection(context), camera->GetUpVector(context)});
    };
    panel->StartProcessing();
    ASSERT_EQ(seen.size(), 6u);
    // Faces 0 to 3 around the horizon, then up and down, in the planet frame at the camera.
    const Vec3d direction[6] = {{0, -1, 0}, {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    const Vec3d up[6] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}};
    for (int f = 0; f < 6; ++f)
    {
        // The table is written in the local frame of the planet, so each row is turned into world
        // directions at the position where that face was rendered.
        const PlanetFrame frame = globalCore->PlanetSpace(seen[size_t(f)].position).frame;
        const Vec3d d = frame.ToWorld(direction[f]), u = frame.ToWorld(up[f]);
        const Vec3d gotD = seen[size_t(f)].direction, gotU = seen[size_t(f)].up;
        EXPECT_NEAR(gotD.x, d.x, 1e-6) << f;
        EXPECT_NEAR(gotD.y, d.y, 1e-6) << f;
        EXPECT_NEAR(gotD.z, d.z, 1e-6) << f;
        EXPECT_NEAR(gotU.x, u.x, 1e-6) << f;
        EXPECT_NEAR(gotU.y, u.y, 1e-6) << f;
        EXPECT_NEAR(gotU.z, u.z, 1e-6) << f;
    }
    // The six faces are distinct views.
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b)
            EXPECT_LT(seen[size_t(a)].direction.Dot(seen[size_t(b)].direction), 0.5) << a << " " << b;
}

// A clock that stands still until the test moves it. It shares the caller's variable through the
// pointer, so that variable has to live for as long as the clock is read.
class SteppedClock : public SimpleAnimation::Clock
{
public:
    explicit SteppedClock(long *now) : now_(now) {}
    void Start(long ms) override { *now_ = ms; }
    long Time() override { return *now_; }

private:
    long *now_;
};

// Records the movie on a clock that reads now: a keyframe every half second,
// two seconds in all, the k-th (from 1) with the camera at position(k).
void RecordTwoSeconds(SimpleAnimation &movie, long &now, const std::function<Vec3d(int)> &position)
{
    // The clock is set before the recording starts, so no real time enters the keyframes.
    movie.SetClock(std::make_unique<SteppedClock>(&now));
    movie.StartRecording();
    for (int k = 1; k <= 4; ++k)
    {
        // Time and camera are both set before AddKeyFrame takes them. The four keyframes lie at
        // 500, 1000, 1500 and 2000 ms.
        now = 500 * k;
        globalCore->camera->SetPosition(position(k), &globalCore->defaultContext);
        movie.AddKeyFrame(globalCore->camera);
    }
    movie.StopRecording();
}

TEST_F(BatchRender, AMovieFrameIsPosedAtItsTimeAndTheCountersFollow)
{
    const std::string before = PlanetSnapshot::Take();
    FunContext *context = &globalCore->defaultContext;
    Camera *camera = globalCore->camera;
    const Vec3d keep = camera->GetPosition(context);
    const Vec3d east = globalCore->PlanetSpace(keep).frame.ToWorld(Vec3d(1, 0, 0));

    VaskUplinkEntry *entry = Add(101, "/tmp/batch-out/timed.rec", 32, 24);
    // Keyframes every half second along the horizon, two seconds in all.
    long now = 0;
    SimpleAnimation &movie = entry->m_movie;
    // The offsets are 23, 52, 87 and 128 along the local east. The uneven steps make a frame posed
    // at the wrong time show up as a wrong position.
    RecordTwoSeconds(movie, now, [&](int k) { return keep + east * (20.0 * k + 3.0 * k * k); });
    ASSERT_TRUE(movie.m_bPlayable);
    movie.SetCurrentDuration(2.0);
    // 3 frames a second over 2 seconds make 6 frames. Start 2 and end 5 then render the frames 1
    // to 5, five in all.
    movie.m_frameRate = 3;
    entry->m_startFrame = 2;
    entry->m_endFrame = 5;
    // Recording moved the live camera, so it goes back before the batch starts.
    camera->SetPosition(keep, context);

    struct Seen
    {
        Vec3d position;
        std::string current, total;
    };
    std::vector<Seen> seen;
    TheScript().atRender = [&](int) {
        // A reloaded planet brings its own camera.
        Seen s{globalCore->camera->GetPosition(context), "", ""};
        MainFrame()->GetStatusWidget()->GetCurrentField().GetText(s.current);
        MainFrame()->GetStatusWidget()->GetTotalField().GetText(s.total);
        seen.push_back(s);
    };
    panel->StartProcessing();
    EXPECT_TRUE(Marked(0));
    ASSERT_EQ(seen.size(), 5u);
    ASSERT_FALSE(TheScript().writes.empty());
    EXPECT_EQ(TheScript().writes.front(), "count 5");

    // Frames 1 to 5 of a movie of 3 frames a second over 2 seconds (6 frames).
    std::vector<Vec3d> expected;
    for (int frame = 1; frame <= 5; ++frame)
    {
        // Frame 3 of 6 lies at 3 * 2 / 6 = 1 second. GetCamera poses the live camera, which is why
        // the planet is loaded again at the end of the test.
        movie.GetCamera(globalCore->camera, double(float(frame) * 2.0f / 6.0f));
        expected.push_back(globalCore->camera->GetPosition(context));
    }
    for (size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_NEAR((seen[i].position - expected[i]).Length(), 0.0, 1e-6) << i;
        // The current field counts from 0 whatever the first frame is, and the total field shows
        // the last index, 4, not the number of frames.
        EXPECT_EQ(seen[i].current, std::to_string(i)) << i;
        EXPECT_EQ(seen[i].total, "4") << i;
        if (i > 0)
        {
            // Neighbouring frames have to be apart, otherwise a camera that never moved could go
            // unnoticed.
            EXPECT_GT((seen[i].position - seen[i - 1].position).Length(), 1.0) << i;
        }
    }
    ASSERT_TRUE(PlanetSnapshot::Load(before));
}

TEST_F(BatchRender, AfterTheBatchTheCameraIsWhereTheUserLeftIt)
{
    FunContext *context = &globalCore->defaultContext;
    VaskCameraNavigation *navigation = MainFrame()->GetGLCanvas()->GetNavigationThing();
    ASSERT_NE(navigation, nullptr);
    struct Pose
    {
        Vec3d position, direction, up;
    };
    // Fetches the camera at each call, because loading a planet during the batch can replace the
    // object.
    auto pose = [&] {
        Camera *c = globalCore->camera;
        return Pose{c->GetPosition(context), c->GetDirection(context), c->GetUpVector(context)};
    };
    // Items made where the camera stood then: a still, a movie of a flight
    // away from there and a cube panorama.
    const Vec3d start = globalCore->camera->GetPosition(context);
    Add(100, "/tmp/batch-out/here.rec");
    VaskUplinkEntry *movieItem = Add(101, "/tmp/batch-out/away.rec", 32, 24);
    long now = 0;
    SimpleAnimation &movie = movieItem->m_movie;
    // The camera moves straight away from the planet's centre, by 0.02 percent of its distance
    // with each keyframe.
    RecordTwoSeconds(movie, now, [&](int k) { return start * (1.0 + 2e-4 * k); });
    movie.SetCurrentDuration(2.0);
    movie.m_frameRate = 2;
    movieItem->m_startFrame = 1;
    movieItem->m_endFrame = 4;
    Add(102, "/tmp/batch-out/around.rec", 16, 16);

    const struct
    {
        const char *how;
        int stopAt; // the render during which the whole batch is cancelled; -1 none
        double height;
    } batches[] = {{"the whole batch", -1, 1234.5}, {"cancelled in the movie", 2, 2345.5}};
    // Render 0 is the still and render 1 the movie's first frame, so stopping at render 2 falls
    // inside the movie. The two heights differ, so the second round cannot pass on a position left
    // over from the first.
    for (const auto &b : batches)
    {
        SCOPED_TRACE(b.how);
        // The first batch left its items marked and out of the queue. Both flags are turned back
        // and the panel is refreshed, so that the second round has the same work to do.
        for (VaskUplinkEntry *e : wxGetApp().GetQueueEntries())
        {
            e->m_rendered = false;
            e->m_queued = true;
        }
        panel->PostLoad();
        // The user puts the camera somewhere else, as the altitude wheel does.
        navigation->SetHeight(globalCore, b.height, true);
        Settle();
        const Pose left = pose();
        // The camera has to be well away from where the items were made, otherwise a batch that
        // left it at an item's pose would go unnoticed.
        ASSERT_GT((left.position - start).Length(), 100.0);
        TheScript() = Script();
        TheScript().atRender = [&](int n) {
            if (n == b.stopAt)
                Release(MainFrame()->GetCancelBatchButton(), 465);
        };
        panel->StartProcessing();
        EXPECT_GE(TheScript().renders, 2);
        // Right after the batch, and after the view has drawn a few frames.
        for (int round = 0; round < 2; ++round)
        {
            const Pose now = pose();
            EXPECT_EQ(now.position, left.position) << round;
            EXPECT_NEAR((now.direction - left.direction).Length(), 0.0, 1e-12) << round;
            EXPECT_NEAR((now.up - left.up).Length(), 0.0, 1e-12) << round;
            for (int i = 0; i < 5; ++i)
                Settle();
        }
    }
}

TEST_F(BatchRender, AnItemWithoutAnyImageHandlerFailsAndTheBatchGoesOn)
{
    WithdrawnClasses handlers;
    std::vector<uint32_t> ids;
    Electrician &registry = globalCore->GetElectrician();
    // The ids are gathered first and withdrawn in a second loop, because withdrawing a class while
    // going through the registry by index would shift the ones behind it.
    for (int i = 0; i < registry.NumPlugins(); ++i)
        if (registry.GetByIndex(i)->Type() == OTYPE_IMAGEFILEHANDLER)
            ids.push_back(registry.GetByIndex(i)->UniqueID());
    for (uint32_t id : ids)
        handlers.Take(id);
    // Makes sure that no handler is left to fall back on. If this fails, the destructor of
    // handlers still gives the classes back.
    ASSERT_EQ(globalCore->GetImageHandler("png"), nullptr);
    Add(100, "/tmp/batch-out/no-handler.zzz");
    VaskUplinkEntry *movie = Add(101, "/tmp/batch-out/no-handler-movie.zzz", 32, 24);
    movie->m_startFrame = 1;
    movie->m_endFrame = 1;
    Add(102, "/tmp/batch-out/no-handler-pano.zzz", 32, 24);
    panel->StartProcessing();
    // The classes return before the checks, and before TearDown and later tests need them.
    handlers.GiveBack();
    ASSERT_NE(globalCore->GetImageHandler("png"), nullptr);

    EXPECT_EQ(TheScript().renders, 0);
    EXPECT_FALSE(Marked(0));
    EXPECT_FALSE(Marked(1));
    EXPECT_FALSE(Marked(2));
    EXPECT_FALSE(wxGetApp().GetQueueEntries()[0]->m_rendered);
    std::string line;
    MainFrame()->GetStatusWidget()->GetMessageField().GetText(line);
    EXPECT_EQ(line, "No image format to save the item with");
    // Each item was told of its own fallback before it failed.
    std::vector<std::string> captions = MainFrameBoxes().captions;
    // The still and the two sequences announce their fallback under different captions, hence one
    // box of the first kind and two of the second.
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "File Format Error"), 1);
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "Image Save Error"), 2);
    EXPECT_FALSE(panel->IsProcessing());
}

TEST_F(BatchRender, ARestoreThatFailsAfterTheBatchIsReportedWithAWarning)
{
    const std::string before = PlanetSnapshot::Take();
    const uint32_t planetClass = globalCore->CurrentScene()->planet->UniqueID();
    WithdrawnClasses planet;
    Add(100, "/tmp/batch-out/unrestored.rec");
    // Without its planet's class the kept planet cannot be read back.
    TheScript().atRender = [&](int) { planet.Take(planetClass); };
    panel->StartProcessing();
    // Confirms that the planet's class was really withdrawn, without which the rest of the test
    // would prove nothing.
    ASSERT_EQ(planet.Count(), 1u);
    planet.GiveBack();

    // The item itself was rendered and written, so it keeps its mark although the restore failed.
    EXPECT_TRUE(Marked(0));
    EXPECT_FALSE(panel->IsProcessing());
    EXPECT_FALSE(MainFrame()->GetStatusWidget()->GetBatchRendering());
    std::vector<std::string> captions = MainFrameBoxes().captions;
    ASSERT_EQ(std::count(captions.begin(), captions.end(), "Batch Render"), 1);
    bool told = false;
    for (const std::string &message : MainFrameBoxes().messages)
        told = told || message.find("Couldn't restore the planet") != std::string::npos;
    EXPECT_TRUE(told);
    // Put back for the tests after, which the class being back allows.
    ASSERT_TRUE(PlanetSnapshot::Load(before));
    EXPECT_EQ(PlanetSnapshot::Take(), before);
}

TEST_F(BatchRender, AnImageTooLargeForABitmapFailsItsFrameThroughTheRenderer)
{
    // The engine's own renderer is needed here, as the failure has to come back through a real
    // render.
    MainFrame()->SetRendererID(0x30002);
    const std::string dir = std::string(getenv("HOME")) + "/batch-huge";
    std::filesystem::create_directories(dir);
    // 20000 x 20000 pixels is more than a bitmap may hold.
    Add(100, dir + "/huge.png", 20000, 20000);
    panel->StartProcessing();
    EXPECT_FALSE(Marked(0));
    EXPECT_FALSE(wxGetApp().GetQueueEntries()[0]->m_rendered);
    EXPECT_FALSE(std::filesystem::exists(dir + "/huge.png"));
    EXPECT_EQ(panel->GetZoomWindow(), nullptr);
    std::string line;
    MainFrame()->GetStatusWidget()->GetMessageField().GetText(line);
    EXPECT_EQ(line, "The image to render into could not be made");
    // The frame ended at the render: nothing was handed on to be written.
    std::vector<std::string> captions = MainFrameBoxes().captions;
    // An "Alert!" box would mean that the failed frame had reached the image handler.
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "Alert!"), 0);

    // It stays queued, and the batch goes on past it.
    Add(100, dir + "/small.png");
    // The huge item is tried again and fails again, and the small one in the second row is still
    // rendered.
    panel->StartProcessing();
    EXPECT_FALSE(Marked(0));
    EXPECT_TRUE(Marked(1));
    EXPECT_TRUE(std::filesystem::exists(dir + "/small.png"));
    std::filesystem::remove_all(dir);
}

TEST_F(BatchRender, TheMainWindowsCommandsWaitWhileTheBatchRuns)
{
    int chooserCalls = 0;
    FileChooserFunction previous =
        SetFileChooser([&](wxWindow *, const wxString &, const std::string &, const wxString &, long, std::string &) {
            ++chooserCalls;
            return false;
        });
    Add(100, "/tmp/batch-out/guarded.rec");
    const std::string before = PlanetSnapshot::Take();
    // Load and Save As would open their dialogs from the render's yields.
    TheScript().atRender = [&](int) {
        // These are menu command ids, 100 for Load and 103 for Save As. They have nothing to do
        // with the item types of the queue.
        for (int id : {100, 103})
        {
            wxCommandEvent command(wxEVT_MENU, id);
            MainFrame()->ProcessWindowEvent(command);
        }
    };
    panel->StartProcessing();
    // The count is copied before the command below raises it, so calls during the batch and after
    // it can be told apart.
    const int during = chooserCalls;
    // The same command sent after the batch shows that it does lead to the chooser, so the zero
    // during the batch comes from the guard and not from an event that goes nowhere.
    wxCommandEvent saveAs(wxEVT_MENU, 103);
    MainFrame()->ProcessWindowEvent(saveAs);
    SetFileChooser(previous);
    EXPECT_EQ(during, 0);
    EXPECT_TRUE(Marked(0));
    EXPECT_EQ(PlanetSnapshot::Take(), before);
    EXPECT_EQ(chooserCalls, 1) << "after the batch the command reaches its dialog";
}

} // namespace
