/*
 * Drives still renders through the main frame with a scripted renderer and checks what the
 * renderer was given, how the frame looks during and after, and what gets saved. A plugin hands
 * out renderers that take their orders from one shared script and write into it what they saw.
 * SetUp resets that script, a test fills in answers, starts a render that returns only when it is
 * over, and then reads the record. Message boxes and the save dialog are also answered from values
 * set in advance, so the order is to set the answer, click, let events settle, then check.
 */
#include "MainFrameTestSupport.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <wx/filedlg.h>

#include "BUIInterfaceFrame.h"
#include "BUIStatusControlGroup.h"
#include "Bitmap.h"
#include "ButtonFrame.h"
#include "Camera.h"
#include "FileChooser.h"
#include "ImageLoader.h"
#include "MenuPanel.h"
#include "Plugin.h"
#include "RenderImageWindow.h"
#include "Renderer.h"
#include "VaskGLCanvas.h"
#include "VaskRenderObj.h"
#include "VaskStatusWidget.h"

namespace fs = std::filesystem;

namespace {

// The plugin, its renderer and SetRendererID all have to agree on this value. It must differ from
// 0x30002, the real renderer's id here, and from 0x7E57FFFF, which a test uses as an id nobody
// has.
constexpr uint32_t kScriptedID = 0x7E5700B3;

// What the scripted renderer does and saw.
struct Script
{
    // Returned by Prepare. With 0 the frame is expected to skip Render but still call Finish.
    int prepareAnswer = 1;
    // Divides the height to get the rows per strip, so it is not an exact count: 32 rows give
    // strips of 10 and a fourth one of 2 rows.
    int strips = 3;
    // Run at the start of Render (a press queued there comes at its first yield).
    std::function<void()> atRender;
    // Method names in the order they ran. Tests compare the whole list, so an extra, missing or
    // misplaced call fails.
    std::vector<std::string> calls;
    // Copied from the renderer's own members when Prepare runs, so the frame has to set them
    // before that call.
    int subPixel = 0, bucketSize = 0, shadows = 0, landShadows = 0;
    double diceScale = 0, diceThreshold = 0;
    bool cropped = false;
    int fullW = 0, fullH = 0, cropX = 0, cropY = 0, cropW = 0, cropH = 0;
    int targetW = 0, targetH = 0, cameraW = 0, cameraH = 0;
    // Kept only as an address to compare. It stays null when Render was stopped early.
    const void *planetAtEnd = nullptr;
};

// The frame obtains its renderer through the plugin, so a test holds no pointer to it. This one
// static object is how the two exchange orders and results, and it outlives each renderer.
Script &TheScript()
{
    static Script script;
    return script;
}

// Row y of a scripted image (bottom-up) is this colour, so uprightness shows.
unsigned char RowRed(int y, int h)
{
    // The max keeps a one-row image from dividing by zero. With 20 rows, row 0 gives 0, row 10
    // gives 134 and row 19 gives 255, so a flipped image differs at its ends.
    return static_cast<unsigned char>(y * 255 / std::max(1, h - 1));
}

class ScriptedRenderer : public Renderer
{
public:
    uint32_t UniqueID() override { return kScriptedID; }
    // Takes its snapshot before answering, so the settings are on record even when the scripted
    // answer is a failure.
    int Prepare(TList<PreviewObject *> *, Camera *, int, int) override
    {
        Script &s = TheScript();
        s.calls.push_back("Prepare");
        s.subPixel = subPixel, s.bucketSize = bucketSize, s.shadows = shadows, s.landShadows = landShadows;
        s.diceScale = diceScale, s.diceThreshold = diceThreshold;
        return s.prepareAnswer;
    }
    // Expected between Prepare and Render, and only when the crop is visible. Tests read cropped
    // to know whether the other crop numbers mean anything.
    void SetCrop(int fullWidth, int fullHeight, int x, int y, int w, int h) override
    {
        Script &s = TheScript();
        s.calls.push_back("SetCrop");
        s.cropped = true;
        s.fullW = fullWidth, s.fullH = fullHeight, s.cropX = x, s.cropY = y, s.cropW = w, s.cropH = h;
    }
    // Paints the whole image first and then reports it strip by strip. A zero from a callback
    // means stop, and Render passes that on by returning 0.
    int Render(Bitmap *target, RenderCallback *cb) override
    {
        Script &s = TheScript();
        s.calls.push_back("Render");
        s.targetW = target->width, s.targetH = target->height;
        // Read here, not in Prepare, because the camera must already have the image size of this
        // render when drawing starts.
        s.cameraW = globalCore->camera->imageWidth, s.cameraH = globalCore->camera->imageHeight;
        // The hook runs before any pixel is written or any callback is made, so a test can look at
        // the frame in the middle of a render.
        if (s.atRender)
            s.atRender();
        for (int y = 0; y < target->height; ++y)
            for (int x = 0; x < target->width; ++x)
            {
                unsigned char *p = target->Pixel(x, y);
                p[0] = RowRed(y, target->height), p[1] = 40, p[2] = 200;
            }
        if (!cb->UpdateStatusLabel("Rendering", 1))
            return 0;
        // At least one row per strip, otherwise an image with fewer rows than strips would never
        // advance the loop below.
        const int strip = std::max(1, target->height / s.strips);
        for (int y1 = 0; y1 < target->height; y1 += strip)
        {
            // Both ends are inclusive and the last strip is cut at the image edge. For 20 rows the
            // strips are 0-5, 6-11, 12-17 and 18-19, and the first one reports 30 percent.
            const int y2 = std::min(target->height - 1, y1 + strip - 1);
            if (!cb->UpdateImageBlock(0, y1, target->width - 1, y2, 1))
                return 0;
            if (!cb->UpdatePercComplete(100.0f * float(y2 + 1) / float(target->height), 1))
                return 0;
        }
        // Reached only when no callback asked to stop, so a matching pointer also proves the
        // render ran to its end.
        s.planetAtEnd = globalCore->planet;
        return 1;
    }
    void Finish() override { TheScript().calls.push_back("Finish"); }
};

class ScriptedPlug : public Plugin
{
public:
    uint32_t UniqueID() override { return kScriptedID; }
    OTYPE Type() override { return OTYPE_RENDERER; }
    // A new renderer for each call, so nothing that a test wants to read later may be kept in the
    // renderer itself.
    Plugged *Create() override { return new ScriptedRenderer; }
    std::string Description() override { return "Scripted renderer"; }
};

// The chosen path for the next save dialog (empty: cancelled); counts the dialogs.
struct Chooser
{
    std::string answer;
    int asked = 0;
    // Flags of the latest dialog only; each new one overwrites them.
    long style = 0;
};

// The frame, the application and the core are shared between tests, so whatever a test changes in
// them has to be put back. SetUp records the starting values and TearDown undoes the common
// changes.
class StillRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = MainFrame();
        ASSERT_NE(frame, nullptr);
        // The core outlives the fixture object, so the plugin is registered once per process and
        // not once per test.
        static bool registered = false;
        if (!registered)
        {
            globalCore->GetElectrician().Register(new ScriptedPlug);
            registered = true;
        }
        // Also drops the previous test's hook, whose captured references are dead by now.
        TheScript() = Script();
        frame->SetRendererID(kScriptedID);
        // Yes/No questions get No and OK/Cancel questions get OK unless a test chooses otherwise.
        MainFrameBoxes().answer = VMD_RESULT_NO;
        MainFrameBoxes().okCancelAnswer = VMD_RESULT_OK;
        // The log of boxes keeps growing over all tests, so this test's own boxes start at this
        // index.
        boxesBefore = MainFrameBoxes().styles.size();
        // The lambda captures this fixture, so the earlier chooser must be back in place before
        // the fixture is destroyed. Returning false stands for a cancelled dialog.
        previousChooser = SetFileChooser([this](wxWindow *, const wxString &title, const std::string &,
                                                const wxString &, long style, std::string &chosen) {
            ++chooser.asked;
            chooser.style = style;
            EXPECT_EQ(title, "Save to...");
            chosen = chooser.answer;
            return !chooser.answer.empty();
        });
        // The process id and the test name keep runs and tests apart. A parameterised test has a
        // slash in its name, so create_directories is needed to make the nested folder.
        dir = fs::temp_directory_path() / ("rovel-still-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // Events left over from earlier work run first, so that the pause count read next is a
        // steady baseline.
        Settle();
        pauseBefore = wxGetApp().GetIdlePauseCount();
    }
    void TearDown() override
    {
        // Whatever a test left open is closed without a question.
        if (frame->GetRenderWindow())
        {
            MainFrameBoxes().answer = VMD_RESULT_YES;
            // Gives the window the value that a finished render leaves in it before the close is
            // requested.
            frame->GetRenderWindow()->m_bRendering = 0;
            frame->OnRenderClose();
        }
        frame->SetRendererID(0x30002);
        MainFrameBoxes().okCancelAnswer = VMD_RESULT_OK;
        frame->GetGLCanvas()->SetCropVisible(false);
        SetFileChooser(previousChooser);
        // Pauses are counted, so a test that stopped early may leave more than one to undo.
        while (wxGetApp().GetIdlePauseCount() > 0)
            wxGetApp().StartIdleProcessing();
        Settle();
        std::error_code ec;
        // The overload with an error code does not throw, so a file that cannot be deleted does
        // not break the teardown.
        fs::remove_all(dir, ec);
    }

    // Counts from this test's first box. The call to at throws if no such box opened, so it cannot
    // read past the log.
    std::string Message(size_t i) const { return MainFrameBoxes().messages.at(boxesBefore + i); }

    // The boxes that opened since the test began.
    std::vector<long> NewBoxes() const
    {
        const std::vector<long> &all = MainFrameBoxes().styles;
        return std::vector<long>(all.begin() + static_cast<long>(boxesBefore), all.end());
    }

    // Goes around the presets with fixed settings: bucket size 20, dice scale 0.3, dice threshold
    // 1.5, subpixel 2, shadows on and land shadows off. The first test checks that each arrives
    // under that name.
    void RenderAt(int width, int height) { frame->RenderImage(20, 0.3f, 1.5f, 2.0f, true, false, width, height); }
    // The render button's action with the selected preset, made that size for the one render.
    void RenderPreset(int width, int height)
    {
        // The preset belongs to the application and is changed in place, so its size is restored
        // once OnRender has returned. If no preset is found the assertion leaves only this helper,
        // and the calling test goes on.
        VaskRenderEntry *preset = wxGetApp().FindBuiltInPreset(int(frame->GetRenderMenuGroup()->GetSelected()));
        ASSERT_NE(preset, nullptr);
        const int w0 = preset->GetWidth(), h0 = preset->GetHeight();
        preset->SetWidth(width);
        preset->SetHeight(height);
        frame->OnRender();
        preset->SetWidth(w0);
        preset->SetHeight(h0);
    }

    // The text names the step that should have led back here and is printed with a failure, since
    // several tests and loop rounds share these checks.
    void ExpectNormalState(const char *after)
    {
        EXPECT_EQ(frame->GetRenderWindow(), nullptr) << after;
        EXPECT_FALSE(frame->IsRenderRunning()) << after;
        EXPECT_TRUE(frame->GetRenderButton().IsShown()) << after;
        EXPECT_TRUE(frame->GetCropButton().IsShown()) << after;
        EXPECT_TRUE(frame->GetWalkButton().IsShown()) << after;
        EXPECT_TRUE(frame->GetFlyButton().IsShown()) << after;
        EXPECT_FALSE(frame->GetCloseRenderButton().IsShown()) << after;
        EXPECT_FALSE(frame->GetSaveRenderButton().IsShown()) << after;
        EXPECT_FALSE(frame->GetStatusWidget()->GetRendering()) << after;
        EXPECT_TRUE(frame->GetFilePopUpButton().GetEnabled()) << after;
        ASSERT_NE(frame->GetInterfaceFrame()->GetBlenderWindow(), nullptr);
        EXPECT_TRUE(frame->GetInterfaceFrame()->GetBlenderWindow()->IsShown()) << after;
        // Must match the baseline exactly: a higher count means a pause was not released, a lower
        // one that it was released twice.
        EXPECT_EQ(wxGetApp().GetIdlePauseCount(), pauseBefore) << after << ": idle processing started once";
        // The camera takes the render's size while drawing, so these are the view's own dimensions
        // coming back.
        EXPECT_EQ(globalCore->camera->imageWidth, 1024) << after;
        EXPECT_EQ(globalCore->camera->imageHeight, 466) << after;
        // Checked apart from the two sizes because it could be left behind on its own: a 64 by 32
        // render has an aspect of 2, the view about 2.197.
        EXPECT_NEAR(globalCore->camera->GetAspect(), 1024.0 / 466.0, 1e-12) << after;
        EXPECT_TRUE(frame->GetGLCanvas()->IsShown()) << after;
        EXPECT_TRUE(frame->GetGLCanvas()->IsEnabled()) << after;
    }

    // Holds while the render runs and also while its finished image is still open, so it is
    // checked at both times. The save button is only tested for being shown, as its enabled state
    // differs between the two.
    void ExpectRenderingLook()
    {
        EXPECT_FALSE(frame->GetRenderButton().IsShown());
        EXPECT_FALSE(frame->GetWalkButton().IsShown());
        EXPECT_FALSE(frame->GetCloseButton().IsShown()) << "the title strip's close belongs to the status group";
        EXPECT_TRUE(frame->GetCloseRenderButton().IsShown());
        EXPECT_TRUE(frame->GetSaveRenderButton().IsShown());
        EXPECT_TRUE(frame->GetStatusWidget()->GetRendering());
        EXPECT_FALSE(frame->GetFilePopUpButton().GetEnabled());
        // One pause covers the render and the display of its image, and is released only on
        // closing.
        EXPECT_EQ(wxGetApp().GetIdlePauseCount(), pauseBefore + 1);
    }

    std::string Path(const std::string &name) const { return (dir / name).string(); }

    MainBUIFrame *frame = nullptr;
    Chooser chooser;
    FileChooserFunction previousChooser;
    fs::path dir;
    size_t boxesBefore = 0;
    int pauseBefore = 0;
};

// The text comes back through the reference argument.
std::string StatusText(MainBUIFrame *frame)
{
    std::string text;
    frame->GetStatusWidget()->GetMessageField().GetText(text);
    return text;
}

// Minus one in both dimensions stands for the view's size, here 1024 by 466, so the window lies at
// the canvas origin and covers it fully.
TEST_F(StillRender, APresetOfWidthMinusOneRendersTheWholeViewAndStaysUntilClosed)
{
    frame->GetSaveRenderButton().SetEnabled(true);
    RenderAt(-1, -1);
    const Script &s = TheScript();
    EXPECT_EQ(s.calls, (std::vector<std::string>{"Prepare", "Render", "Finish"}));
    EXPECT_EQ(s.targetW, 1024);
    EXPECT_EQ(s.targetH, 466);
    EXPECT_EQ(s.cameraW, 1024);
    EXPECT_EQ(s.cameraH, 466);
    EXPECT_EQ(s.subPixel, 2);
    EXPECT_EQ(s.bucketSize, 20);
    EXPECT_EQ(s.shadows, 1);
    EXPECT_EQ(s.landShadows, 0);
    EXPECT_NEAR(s.diceScale, 0.3, 1e-6);
    EXPECT_NEAR(s.diceThreshold, 1.5, 1e-6);
    EXPECT_FALSE(s.cropped);
    RenderImageWindow *w = frame->GetRenderWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetParent(), frame->GetGLCanvas());
    EXPECT_EQ(w->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(w->GetSize(), wxSize(1024, 466));
    EXPECT_EQ(w->m_bRendering, 0);
    EXPECT_TRUE(w->IsShown());
    EXPECT_TRUE(frame->IsImageUnsaved());
    EXPECT_TRUE(frame->GetSaveRenderButton().GetEnabled());
    EXPECT_EQ(StatusText(frame), "Rendering") << "the render's status reaches the status area";
    EXPECT_EQ(globalCore->camera->imageWidth, 1024);
    // The finished image stays, idle processing stopped, until it is closed.
    Settle();
    EXPECT_EQ(frame->GetRenderWindow(), w);
    MainFrameBoxes().answer = VMD_RESULT_YES;
    frame->OnRenderClose();
    ExpectNormalState("closing the finished image");
}

TEST_F(StillRender, OnRenderTakesTheSelectedPresetAndShowsTheRenderingLook)
{
    // The size is changed by hand instead of through RenderPreset because the preset's other
    // settings are compared with the script afterwards.
    VaskRenderEntry *preset = wxGetApp().FindBuiltInPreset(int(frame->GetRenderMenuGroup()->GetSelected()));
    ASSERT_NE(preset, nullptr);
    const int width = preset->GetWidth(), height = preset->GetHeight();
    preset->SetWidth(96);
    preset->SetHeight(48);
    bool lookChecked = false;
    // Capturing by reference is fine because the hook runs inside OnRender, while these locals are
    // alive. The flag proves that it ran; without it, the checks inside could be skipped
    // unnoticed.
    TheScript().atRender = [&] {
        ExpectRenderingLook();
        EXPECT_TRUE(frame->IsRenderRunning());
        EXPECT_FALSE(frame->GetGLCanvas()->IsEnabled()) << "the view's keys would move the camera";
        EXPECT_FALSE(frame->GetSaveRenderButton().GetEnabled());
        lookChecked = true;
    };
    frame->OnRender();
    preset->SetWidth(width);
    preset->SetHeight(height);
    EXPECT_TRUE(lookChecked);
    const Script &s = TheScript();
    EXPECT_EQ(s.targetW, 96);
    EXPECT_EQ(s.targetH, 48);
    EXPECT_EQ(s.subPixel, preset->GetSubPixel());
    EXPECT_EQ(s.bucketSize, preset->GetBucketSize());
    EXPECT_NEAR(s.diceScale, preset->GetDiceScale(), 1e-6);
    // The renderer receives 0 or 1, so the preset's value is reduced to the same form before
    // comparing.
    EXPECT_EQ(s.shadows, preset->GetShadows() != 0);
    ASSERT_NE(frame->GetRenderWindow(), nullptr);
    EXPECT_TRUE(frame->GetSaveRenderButton().GetEnabled());
    EXPECT_FALSE(frame->IsRenderRunning());
    EXPECT_TRUE(frame->GetGLCanvas()->IsEnabled());
    // The finished image stays, idle processing stopped, until it is closed.
    Settle();
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), pauseBefore + 1);
    ExpectRenderingLook();
    MainFrameBoxes().answer = VMD_RESULT_YES;
    Click(&frame->GetCloseRenderButton());
    Settle();
    ExpectNormalState("closing the finished image");
}

struct CropCase
{
    int scale; // render size as a multiple of the view's
};

class StillRenderCrop : public StillRender, public ::testing::WithParamInterface<CropCase>
{};

TEST_P(StillRenderCrop, TheCropIsRenderedAtItsPlaceScaledToTheRenderSize)
{
    const int k = GetParam().scale;
    VaskGLCanvas *view = frame->GetGLCanvas();
    view->SetCropVisible(true);
    int x = 0, y = 0, w = 0, h = 0;
    // The crop is given in view coordinates; the render may be larger, which is why the expected
    // values below are multiplied.
    ASSERT_TRUE(view->GetCropPostion(x, y, w, h));
    RenderAt(1024 * k, 466 * k);
    const Script &s = TheScript();
    ASSERT_TRUE(s.cropped);
    EXPECT_EQ(s.fullW, 1024 * k);
    EXPECT_EQ(s.fullH, 466 * k);
    EXPECT_EQ(s.cropX, x * k);
    EXPECT_EQ(s.cropY, y * k);
    EXPECT_EQ(s.cropW, w * k);
    EXPECT_EQ(s.cropH, h * k);
    EXPECT_EQ(s.targetW, w * k);
    EXPECT_EQ(s.targetH, h * k);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"Prepare", "SetCrop", "Render", "Finish"}));
    RenderImageWindow *win = frame->GetRenderWindow();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->GetPosition(), wxPoint(x, y)) << "the window keeps the crop's place";
    // Only the size follows the scale. At scale 2 the window still starts at the crop's corner but
    // is twice as wide and high as the crop.
    EXPECT_EQ(win->GetSize(), wxSize(w * k, h * k));
    ASSERT_NE(win->m_pBitmap, nullptr);
    EXPECT_EQ(win->m_pBitmap->width, w * k);
    EXPECT_EQ(win->m_pBitmap->height, h * k);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StillRenderCrop, ::testing::Values(CropCase{1}, CropCase{2}));

// The left and top edges round down and the right and bottom edges round up, so no cropped pixel
// is lost. At width 333, a crop from 100 to 300 becomes 32 to 98 (32.5 and 97.6 before rounding),
// and an edge at 1024 gives exactly 333, so it stays inside the image.
TEST_F(StillRender, ACropOfAnotherShapeIsScaledOutwardsInsideTheImage)
{
    VaskGLCanvas *view = frame->GetGLCanvas();
    view->SetCropVisible(true);
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(view->GetCropPostion(x, y, w, h));
    RenderAt(333, 100);
    const Script &s = TheScript();
    ASSERT_TRUE(s.cropped);
    EXPECT_EQ(s.cropX, x * 333 / 1024);
    EXPECT_EQ(s.cropY, y * 100 / 466);
    EXPECT_EQ(s.cropX + s.cropW, ((x + w) * 333 + 1023) / 1024);
    EXPECT_EQ(s.cropY + s.cropH, ((y + h) * 100 + 465) / 466);
    EXPECT_LE(s.cropX + s.cropW, 333);
    EXPECT_LE(s.cropY + s.cropH, 100);
}

struct CancelCase
{
    const char *when;
    bool duringShadows;
};

class StillRenderCancel : public StillRender, public ::testing::WithParamInterface<CancelCase>
{};

// The press is queued, not made directly, so it is handled when the render lets events through.
// Where it was queued decides which pass it interrupts, and the list of calls shows which one that
// was.
TEST_P(StillRenderCancel, CloseRenderClosesWithoutAQuestion)
{
    const CancelCase c = GetParam();
    // The shadow case counts on a light being present, so that there is a shadow pass for the
    // press to interrupt.
    ASSERT_GT(globalCore->lights.Count(), 0) << "the default planet has its sun";
    auto press = [this] { Click(&frame->GetCloseRenderButton()); };
    if (c.duringShadows)
        wxTheApp->CallAfter(press);
    else
        TheScript().atRender = [&] { wxTheApp->CallAfter(press); };
    RenderPreset(64, 32);
    const Script &s = TheScript();
    if (c.duringShadows)
        EXPECT_EQ(s.calls, (std::vector<std::string>{"Prepare", "Finish"})) << c.when;
    else
        EXPECT_EQ(s.calls, (std::vector<std::string>{"Prepare", "Render", "Finish"})) << c.when;
    EXPECT_TRUE(NewBoxes().empty()) << c.when << ": no question, no message";
    EXPECT_FALSE(frame->IsImageUnsaved());
    ExpectNormalState(c.when);
    // The frame already forgets the window when the render returns, but the window itself may
    // still be waiting to be destroyed, so the children are counted after this.
    Settle();
    EXPECT_EQ(frame->GetGLCanvas()->GetChildren().size(), 0u) << "the render window is gone";
}

INSTANTIATE_TEST_SUITE_P(Passes, StillRenderCancel,
                         ::testing::Values(CancelCase{"during the shadow pass", true},
                                           CancelCase{"during the render", false}));

TEST_F(StillRender, AFailedPrepareOrAMissingRendererLeavesTheNormalState)
{
    TheScript().prepareAnswer = 0;
    RenderPreset(64, 32);
    EXPECT_EQ(TheScript().calls, (std::vector<std::string>{"Prepare", "Finish"}));
    EXPECT_TRUE(NewBoxes().empty());
    ExpectNormalState("a failed Prepare");

    // No plugin answers to this id, so the frame finds no renderer and has to return to its normal
    // state without a message.
    frame->SetRendererID(0x7E57FFFF);
    RenderPreset(64, 32);
    EXPECT_TRUE(NewBoxes().empty());
    ExpectNormalState("no renderer");
}

TEST_F(StillRender, AnUnsavedImageAsksOnceBeforeClosing)
{
    RenderPreset(64, 32);
    ASSERT_NE(frame->GetRenderWindow(), nullptr);
    MainFrameBoxes().answer = VMD_RESULT_NO;
    Click(&frame->GetCloseRenderButton());
    Settle();
    ASSERT_EQ(NewBoxes(), (std::vector<long>{0x241}));
    EXPECT_EQ(Message(0), "You haven't saved this image. Are you sure you want to close the window?");
    EXPECT_NE(frame->GetRenderWindow(), nullptr) << "No keeps the image";
    EXPECT_TRUE(frame->IsImageUnsaved());
    // After No the image is still open and unsaved, so a second click asks again, which makes two
    // boxes in all.
    MainFrameBoxes().answer = VMD_RESULT_YES;
    Click(&frame->GetCloseRenderButton());
    Settle();
    EXPECT_EQ(NewBoxes().size(), 2u);
    ExpectNormalState("Yes");
}

// Runs the three ways a still can end in one test, with the time panel opened again before each.
// The default panel has to replace it during the render and give way to it afterwards.
TEST_F(StillRender, ThePanelOpenBeforeTheStillComesBackHoweverTheStillEnds)
{
    ButtonFrame *selector = frame->GetButtonFrame();
    MenuPanel *container = frame->GetInterfaceFrame()->GetEditPanel();
    ASSERT_NE(selector, nullptr);
    const struct
    {
        const char *end;
        int prepare; // the renderer's answer to Prepare
        bool cancel; // the close-render button pressed during the render
    } ends[] = {
        {"the finished image closed", 1, false},
        {"cancelled during the render", 1, true},
        {"a renderer that cannot prepare", 0, false},
    };
    for (const auto &e : ends)
    {
        SCOPED_TRACE(e.end);
        Click(selector->GetButton(ButtonFrame::kTimeButton));
        Settle();
        VaskWindow *time = container->GetPanelWindow(MenuPanel::kTimePanelId);
        ASSERT_EQ(container->GetCurrentPanel(), time);
        // Clears the last round's record and its hook, which referred to variables of a loop pass
        // that has ended.
        TheScript() = Script();
        TheScript().prepareAnswer = e.prepare;
        // Stays false if Render is never reached, which is the expected result when Prepare fails.
        bool defaultDuring = false;
        TheScript().atRender = [&] {
            defaultDuring = container->GetCurrentPanel() == container->GetPanelWindow(MenuPanel::kDefaultPanelId) &&
                            !time->IsShown();
            if (e.cancel)
                wxTheApp->CallAfter([&] { Click(&frame->GetCloseRenderButton()); });
        };
        RenderPreset(64, 32);
        // Only the finished image still has a window here; the other two endings have already
        // closed theirs.
        if (frame->GetRenderWindow())
        {
            MainFrameBoxes().answer = VMD_RESULT_YES;
            Click(&frame->GetCloseRenderButton());
        }
        Settle();
        EXPECT_EQ(defaultDuring, e.prepare != 0) << "the default panel shows while the still renders";
        ExpectNormalState(e.end);
        EXPECT_EQ(container->GetCurrentPanel(), time);
        EXPECT_TRUE(time->IsShown());
        EXPECT_TRUE(selector->GetButton(ButtonFrame::kTimeButton)->GetOn());
    }
    // Leaves the shared frame with its default panel, since this test opened another one.
    container->ShowDefPanel(true);
}

// The saved file read back: the top row of the file is the image's top row.
void ExpectUprightFile(const std::string &path, const Bitmap &image)
{
    Bitmap file;
    std::string problem;
    ASSERT_TRUE(LoadBitmap(path, file, &problem)) << path << ": " << problem;
    // The sizes must match before any pixel is read, or the row numbers below could fall outside
    // one of the images.
    ASSERT_EQ(file.width, image.width);
    ASSERT_EQ(file.height, image.height);
    const int H = image.height;
    // The rows run in opposite directions: with 20 rows, file rows 0, 10 and 19 are compared with
    // image rows 19, 9 and 0. A picture saved upside down would show red 0 where 255 is expected.
    for (int y : {0, H / 2, H - 1})
        EXPECT_EQ(file.Pixel(1, y)[0], image.Pixel(1, H - 1 - y)[0]) << path << " row " << y;
}

TEST_F(StillRender, SavingToATgaPathUsesItsHandlerAndTheNameWithoutTheExtension)
{
    RenderImageWindow *w = nullptr;
    RenderPreset(40, 20);
    w = frame->GetRenderWindow();
    ASSERT_NE(w, nullptr);
    chooser.answer = Path("picture.tga");
    Click(&frame->GetSaveRenderButton());
    Settle();
    EXPECT_EQ(chooser.asked, 1);
    EXPECT_EQ(chooser.style, long(wxFD_SAVE | wxFD_OVERWRITE_PROMPT));
    // The chosen path is remembered complete, with its folder and extension.
    EXPECT_EQ(frame->GetLastImagePath().utf8_string(), Path("picture.tga"));
    EXPECT_TRUE(NewBoxes().empty());
    ExpectUprightFile(Path("picture.tga"), *w->m_pBitmap);
    EXPECT_FALSE(frame->IsImageUnsaved());
    // Saved: closing asks nothing.
    Click(&frame->GetCloseRenderButton());
    Settle();
    EXPECT_TRUE(NewBoxes().empty());
    ExpectNormalState("closing a saved image");
}

TEST_F(StillRender, APathWithoutAnExtensionAsksThePngQuestionAndWritesBesideIt)
{
    RenderPreset(40, 20);
    RenderImageWindow *w = frame->GetRenderWindow();
    ASSERT_NE(w, nullptr);
    // A '.' in a folder name is no extension.
    fs::create_directories(dir / "my.dir");
    chooser.answer = Path("my.dir/picture");
    Click(&frame->GetSaveRenderButton());
    Settle();
    ASSERT_EQ(NewBoxes(), (std::vector<long>{VMD_OK | VMD_CANCEL}));
    // Without an extension the message quotes the whole path; with an unknown one it quotes just
    // that extension, as the test with picture.abc shows.
    EXPECT_EQ(Message(0), "Couldn't identify format \"" + Path("my.dir/picture") + "\". Saving to PNG format instead");
    ExpectUprightFile(Path("my.dir/picture.png"), *w->m_pBitmap);
    // This is the name that would result if the last dot of the whole path were taken as the start
    // of the extension.
    EXPECT_FALSE(fs::exists(dir / "my.png"));
    EXPECT_FALSE(frame->IsImageUnsaved());
}

TEST_F(StillRender, ACancelledDialogKeepsTheImageUnsaved)
{
    RenderPreset(40, 20);
    // An empty answer makes the chooser report a cancelled dialog.
    chooser.answer.clear();
    Click(&frame->GetSaveRenderButton());
    Settle();
    EXPECT_EQ(chooser.asked, 1);
    EXPECT_TRUE(frame->IsImageUnsaved());
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(StillRender, DecliningThePngQuestionSavesNothing)
{
    RenderPreset(40, 20);
    chooser.answer = Path("picture.abc");
    // Refuses the PNG offer, so neither the chosen name nor a PNG beside it may appear in the
    // folder.
    MainFrameBoxes().okCancelAnswer = VMD_RESULT_CANCEL;
    Click(&frame->GetSaveRenderButton());
    Settle();
    ASSERT_EQ(NewBoxes(), (std::vector<long>{VMD_OK | VMD_CANCEL}));
    EXPECT_EQ(Message(0), "Couldn't identify format \"abc\". Saving to PNG format instead");
    EXPECT_TRUE(frame->IsImageUnsaved());
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(StillRender, AFailedWriteWarnsAndLeavesTheImageUnsavedSoClosingStillAsks)
{
    RenderPreset(40, 20);
    // The subfolder is never created, so the file cannot be opened for writing.
    chooser.answer = Path("missing-folder/picture.png");
    Click(&frame->GetSaveRenderButton());
    Settle();
    ASSERT_EQ(NewBoxes().size(), 1u);
    EXPECT_EQ(Message(0), "Error writing file");
    EXPECT_FALSE(NewBoxes()[0] & VMD_YES_NO);
    EXPECT_TRUE(frame->IsImageUnsaved());
    MainFrameBoxes().answer = VMD_RESULT_NO;
    Click(&frame->GetCloseRenderButton());
    Settle();
    ASSERT_EQ(NewBoxes().size(), 2u);
    // The second box is the close question, which appears because the failed save did not mark the
    // image as saved.
    EXPECT_EQ(NewBoxes()[1], 0x241);
    EXPECT_NE(frame->GetRenderWindow(), nullptr);
}

TEST_F(StillRender, AnExistingPngFallbackIsReplacedOnlyAfterYes)
{
    RenderPreset(40, 20);
    RenderImageWindow *w = frame->GetRenderWindow();
    ASSERT_NE(w, nullptr);
    const std::string target = Path("shot.png");
    {
        std::ofstream old(target);
        old << "an older file";
    }
    chooser.answer = Path("shot.xyz");
    // The PNG question is still accepted through the OK answer from SetUp; this No applies to the
    // replace question.
    MainFrameBoxes().answer = VMD_RESULT_NO;
    Click(&frame->GetSaveRenderButton());
    Settle();
    ASSERT_EQ(NewBoxes().size(), 2u) << "the PNG question, then the replace question";
    EXPECT_EQ(NewBoxes()[1] & VMD_YES_NO, VMD_YES_NO);
    EXPECT_EQ(fs::file_size(target), std::string("an older file").size()) << "No keeps the file";
    EXPECT_TRUE(frame->IsImageUnsaved());

    MainFrameBoxes().answer = VMD_RESULT_YES;
    Click(&frame->GetSaveRenderButton());
    Settle();
    // The second attempt goes through both questions again, as nothing from the first one is
    // remembered.
    EXPECT_EQ(NewBoxes().size(), 4u);
    ExpectUprightFile(target, *w->m_pBitmap);
    EXPECT_FALSE(frame->IsImageUnsaved());
}

// The real renderer's colours are not known in advance, so the saved file is compared with the
// bitmap in the window and not with fixed values.
TEST_F(StillRender, TheRealRendererFinishesASmallPresetAndItsPngReadsBackUpright)
{
    frame->SetRendererID(0x30002);
    VaskRenderEntry *preset = wxGetApp().FindBuiltInPreset(int(frame->GetRenderMenuGroup()->GetSelected()));
    ASSERT_NE(preset, nullptr);
    const int width = preset->GetWidth(), height = preset->GetHeight();
    preset->SetWidth(48);
    preset->SetHeight(24);
    frame->OnRender();
    preset->SetWidth(width);
    preset->SetHeight(height);
    RenderImageWindow *w = frame->GetRenderWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(frame->GetSaveRenderButton().GetEnabled());
    EXPECT_TRUE(frame->IsImageUnsaved());
    ASSERT_NE(w->m_pBitmap, nullptr);
    EXPECT_EQ(w->m_pBitmap->width, 48);
    chooser.answer = Path("planet.png");
    Click(&frame->GetSaveRenderButton());
    Settle();
    ExpectUprightFile(Path("planet.png"), *w->m_pBitmap);
    EXPECT_FALSE(frame->IsImageUnsaved());
}

TEST_F(StillRender, CommandsDuringARenderDoNothing)
{
    const void *planet = globalCore->planet;
    TheScript().atRender = [&] {
        EXPECT_TRUE(frame->IsRenderRunning());
        for (int command : {100, 102})
        {
            wxCommandEvent e(wxEVT_MENU, command);
            e.SetEventObject(frame);
            // Handled at once, inside the running render, without going through the event queue.
            frame->GetEventHandler()->ProcessEvent(e);
        }
        // Lets anything the commands may have queued run while the render is still active, so a
        // delayed effect would show as well.
        Settle();
    };
    // A usable answer, so that a dialog opened by mistake would go ahead and not just look
    // cancelled.
    chooser.answer = Path("never.vkg");
    RenderAt(64, 32);
    EXPECT_EQ(chooser.asked, 0) << "no open dialog";
    EXPECT_EQ(TheScript().planetAtEnd, planet) << "the render finished on its planet";
    EXPECT_EQ(globalCore->planet, planet);
    EXPECT_EQ(wxGetApp().GetMainFrame(), frame) << "no quit";
    EXPECT_NE(frame->GetRenderWindow(), nullptr);
}

// The render queue's callback shows its texts in the status area until closing.
TEST_F(StillRender, TheQueueCallbackWritesTheStatusArea)
{
    auto *zoom = new ZoomRenderImageWindow;
    ASSERT_TRUE(zoom->Create(64, 32, 0.5f, 0, 0, frame->GetGLCanvas()));
    UplinkQueRenderCB cb(zoom);
    // A result of 1 tells the caller to carry on; after SetClosing the result is 0 and the text is
    // left as it was.
    EXPECT_EQ(cb.UpdateStatusLabel("Rendering item 3", 0), 1);
    EXPECT_EQ(StatusText(frame), "Rendering item 3");
    EXPECT_EQ(cb.UpdatePercComplete(40.0f, 0), 1);
    EXPECT_EQ(frame->GetStatusWidget()->GetLastPercentage(), 40);
    cb.SetClosing();
    EXPECT_EQ(cb.UpdateStatusLabel("late", 0), 0);
    EXPECT_EQ(StatusText(frame), "Rendering item 3");
    frame->StatusPrecentage(-1.0f);
    // This window is a child of the canvas but not the frame's render window, so TearDown would
    // not close it, and the cancel tests expect a canvas without children.
    zoom->Destroy();
}

} // namespace
