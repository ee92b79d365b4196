// Takes the rows of the render queue through loading, rendering and writing, and puts the user's
// planet back afterwards. StartProcessing drives the loop: LoadItem makes a row's planet current,
// RenderItem picks the still, movie or cube path, and all of these end in RenderSingleFrame, once
// for each image. The zoom window is shared between frames and holds a pointer to the running
// frame's callback, through which StopAll and SkipCurrent reach the render. Yield lets events in
// during the work, so zoomWindow and stopRequested must be read again after it. OnJumpBtn works
// outside a batch and loads one item's planet for editing.
#define APP_SOURCE "app/BUIEditPanels/ProcessPanelBatch"
// The batch render of the render queue: every queued, unrendered row in
// turn, shown in a zoom window over the main window and written through the
// core's image-file handlers; the planet of before is kept as bytes and put
// back at the end, also after a stop.
#include "ProcessPanelWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "BUIInterfaceFrame.h"
#include "BUILayout.h"
#include "BUIStatusControlGroup.h"
#include "Bitmap.h"
#include "BlendOMatic.h"
#include "ButtonFrame.h"
#include "Camera.h"
#include "Core.h"
#include "CubePanoramaHandler.h"
#include "ImageFileHandler.h"
#include "Light.h"
#include "MainBUIFrame.h"
#include "MainWindowPanels.h"
#include "OutputName.h"
#include "PlanetSnapshot.h"
#include "ProcessPanelControlGroup.h"
#include "RayEngine.h"
#include "RenderImageWindow.h"
#include "RenderSteps.h"
#include "Renderer.h"
#include "Satellite.h"
#include "StillImageHandler.h"
#include "VaskApp.h"
#include "VaskButton.h"
#include "VaskCameraNavigation.h"
#include "VaskEdit.h"
#include "VaskGLCanvas.h"
#include "VaskMessageDialog.h"
#include "VaskMoviePanelWidget.h"
#include "VaskOhNo.h"
#include "VaskStatusWidget.h"
#include "VaskText.h"
#include "VaskTextRadioButton.h"
#include "VaskTimePanelWidget.h"
#include "VaskUplinkEntry.h"

namespace {

// The values m_type of a queue entry is compared with; they choose the render path in RenderItem
// and the file name in FirstOutputFile.
constexpr int kStill = 100;
constexpr int kMovie = 101;
constexpr int kCubePanorama = 102;

struct Face
{
    Vec3d direction;
    Vec3d up;
};

// Directions are in the local frame of the camera's position, not in world space; RenderQTVRImage
// turns them with ToWorld. The last two faces look along the local z axis, so they need an up
// vector other than z.
const Face *FaceTable()
{
    static const Face table[6] = {{{1, 0, 0}, {0, 0, 1}},  {{0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}},
                                  {{0, -1, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 1, 0}}, {{0, 0, -1}, {0, -1, 0}}};
    return table;
}

// Maps the output frame number to a row of the face table: frame 0 takes row 3, direction (0, -1,
// 0), and frame 3 takes row 0, direction (1, 0, 0). Changing it changes which face lands in which
// file.
constexpr int kFaceOrder[6] = {3, 2, 1, 0, 4, 5};

// The view's size; a view of no size (or none) counts as the planned one,
// which keeps an image from being halved to nothing.
wxSize ViewSize()
{
    int cw = 0, ch = 0;
    if (MainBUIFrame *main = MainWindow())
        main->GetGLSize(cw, ch);
    if (cw <= 0 || ch <= 0)
        return GLWindowSize;
    return wxSize(cw, ch);
}

// Lets pending events run in the middle of a render. With true, a call nested in another Yield
// returns quietly instead of raising an assertion.
void Yield()
{
    if (wxTheApp)
        wxTheApp->Yield(true);
}

void SetBatchValues(int current, int total)
{
    if (MainBUIFrame *main = MainWindow())
        if (main->GetStatusWidget())
            main->GetStatusWidget()->SetBatchValues(current, total);
}

// The file an item's render writes first (the first frame of a sequence)
// with the handler it would get; empty when there is none to write with.
std::string FirstOutputFile(const VaskUplinkEntry &entry)
{
    // The choice of handler must stay in step with RenderStillItem and RenderSequenceItem, png
    // fallback included; otherwise the question about replacing files would name a file the render
    // does not write.
    const OutputName name = OutputName::Of(entry.m_outputPath);
    std::string extension = name.extension;
    if (entry.m_type == kCubePanorama && extension == "mov")
        extension = "qtvr";
    ImageFileHandler *handler = globalCore->GetImageHandler(extension);
    if (!handler)
        handler = globalCore->GetImageHandler("png");
    if (!handler)
        return {};
    // This handler is tested first because its output name is built here from the base name alone,
    // with no frame number.
    if (dynamic_cast<CubePanoramaHandler *>(handler))
        return name.base + ".png";
    auto *still = dynamic_cast<StillImageHandler *>(handler);
    if (!still)
        return {};
    if (entry.m_type == kStill)
        return name.base + "." + still->Extension();
    // These are the numbers RenderMovie uses: frames 1 to 10 give a count of 11 and a first frame
    // of 0, since the movie also renders the frame before its start.
    const int frames = entry.m_type == kCubePanorama ? 6 : std::max(1, entry.m_endFrame - entry.m_startFrame + 2);
    const int first = entry.m_type == kCubePanorama ? 0 : entry.m_startFrame - 1;
    // The handler names frames after its own settings: asked with the
    // item's, then given them again before the item renders.
    still->SetFileName(name.base);
    still->SetFrameCount(frames);
    return still->FramePath(first);
}

// Queued and not yet rendered.
bool IsPending(const VaskProcessPanelWidget::VaskProcessEntry &row)
{
    return row.entry && !(row.renderedMark && row.renderedMark->GetOn()) &&
           !(row.queuedToggle && !row.queuedToggle->GetOn());
}

// The main window's renderer with the item's render settings; null when the
// electrician makes none.
Renderer *MakeRenderer(const VaskUplinkEntry &entry)
{
    MainBUIFrame *main = MainWindow();
    const uint32_t rendererID = main ? main->GetRendererID() : 0x30002u;
    Plugged *made = globalCore->GetElectrician().Create(rendererID);
    // Create returns the general plug-in type. An object of another kind is deleted here, as
    // nobody else holds it; deleting null is harmless.
    auto *renderer = dynamic_cast<Renderer *>(made);
    if (!renderer)
    {
        delete made;
        return nullptr;
    }
    renderer->bucketSize = entry.GetBucketSize();
    renderer->diceScale = entry.GetDiceScale();
    renderer->diceThreshold = entry.GetDiceThreshold();
    renderer->subPixel = entry.GetSubPixel();
    renderer->shadows = entry.GetShadows() != 0;
    renderer->landShadows = entry.GetLandShadows() != 0;
    return renderer;
}

// Every light's shadows, reported through the zoom window's callback; false
// when one is stopped.
bool ComputeShadows(UplinkQueRenderCB &callback)
{
    ZoomShadowRenderCallBack shadowCallback(&callback);
    TList<Light *> &lights = globalCore->lights;
    // Stops at the first light that reports false, leaving the later ones without shadows; the
    // caller then frees whatever was made. Empty slots in the list are passed over.
    for (int i = 0; i < lights.Count(); ++i)
        if (lights.Get(i) && !lights.Get(i)->ComputeShadows(&globalCore->defaultContext, &shadowCallback))
            return false;
    return true;
}

// Frame -1 is a single image; the others are frames of a sequence.
bool WriteRendered(ImageFileHandler &handler, ZoomRenderImageWindow &zoom, int frame)
{
    const int written =
        frame == -1 ? handler.WriteImage(zoom.GetBitmap()) : handler.WriteFrame(zoom.GetBitmap(), frame);
    return written != 0;
}

} // namespace

ZoomRenderImageWindow *VaskProcessPanelWidget::GetZoomWindow() const
{
    // The cast holds because ShowZoomWindow stores a ZoomRenderImageWindow in the member; null
    // stays null.
    return static_cast<ZoomRenderImageWindow *>(zoomWindow);
}

void VaskProcessPanelWidget::DropZoomWindow()
{
    // The member is cleared at once, so GetZoomWindow gives null afterwards and a second call does
    // nothing.
    delete zoomWindow;
    zoomWindow = nullptr;
}

void VaskProcessPanelWidget::FailItem(const std::string &why)
{
    wxGetApp().StatusMessage(ToWx(why));
    if (statusEdit)
        statusEdit->SetText(why, false);
}

// Swaps the main window between normal use and batch use, and must be called with false once for
// each true. On the way in, the status groups go before the batch group appears; on the way out,
// the batch group leaves after they are back.
void VaskProcessPanelWidget::SetBatchMode(bool on)
{
    MainBUIFrame *main = MainWindow();
    if (!main)
        return;
    if (main->GetStatusGroup())
        main->GetStatusGroup()->ShowAll(nullptr, !on, nullptr);
    if (main->GetRadioStatusGroup())
        main->GetRadioStatusGroup()->ShowAll(nullptr, !on, nullptr);
    if (on && main->GetBatchGroup())
        main->GetBatchGroup()->ShowAll(nullptr, true, nullptr);
    if (main->GetStatusWidget())
        main->GetStatusWidget()->SetBatchRendering(on);
    if (main->GetButtonFrame())
        main->GetButtonFrame()->SetBatchRendering(on);
    if (main->GetInterfaceFrame())
        main->GetInterfaceFrame()->SetEnabled(!on);
    if (!on && main->GetBatchGroup())
        main->GetBatchGroup()->ShowAll(nullptr, false, nullptr);
    main->GetFilePopUpButton().SetEnabled(!on);
    main->GetSaveRenderButton().SetEnabled(!on);
}

void VaskProcessPanelWidget::StartProcessing()
{
    if (processing)
        return;
    VaskApp &app = wxGetApp();
    // Without the kept planet the batch could not put the user's planet back.
    const std::string kept = PlanetSnapshot::Take();
    if (kept.empty())
    {
        app.StatusMessage("Couldn't keep the current planet: the batch render did not start");
        return;
    }
    // Sun position and year time are kept next to the snapshot, and RestoreAfterBatch sets them
    // again after the load.
    const float sunPosition = globalCore->CurrentScene()->sunPosition;
    const float yearTime = globalCore->CurrentScene()->yearTime;

    // Set before anything that can let events in: a second start then returns at once, and
    // OnJumpBtn refuses to load another planet over the one being rendered.
    processing = true;
    stopRequested = false;
    SetBatchMode(true);
    EnablePanel(false);
    app.StopIdleProcessing();

    DropZoomWindow();
    MainBUIFrame *main = MainWindow();
    VaskGLCanvas *view = main ? main->GetGLCanvas() : nullptr;
    if (view)
        view->Show(false);

    // The question about existing files comes once, before the first item, so the batch does not
    // halt for it later.
    const std::vector<char> leftOut = ItemsLeftOut();
    for (size_t i = 0; i < rows.size() && !stopRequested; ++i)
    {
        // Each row is checked again when its turn comes, so a change to its marks since the start
        // of the batch still counts.
        const VaskProcessEntry row = rows[i];
        if (!IsPending(row) || leftOut[i])
            continue;
        // Rendering the previous item's planet under this item's name would
        // pass for this item done.
        if (!LoadItem(row, int(i)))
        {
            FailItem("Couldn't load the item's planet");
            continue;
        }
        const bool ok = RenderItem(row.entry);
        // The stop is checked before the result because a movie or panorama that was stopped
        // between frames still returns true; marking it first would record an unfinished item as
        // rendered.
        if (stopRequested)
            break;
        if (ok)
            MarkRendered(row);
    }

    // Also reached after a stop, since the loop only breaks. The planet is back before the
    // controls are enabled and idle processing resumes, so neither meets the last item's planet.
    RestoreAfterBatch(kept, sunPosition, yearTime);
    SetBatchMode(false);
    EnablePanel(true);
    app.StartIdleProcessing();
    // Cleared only after the restore, so a new batch cannot start and take its snapshot from a
    // half-restored planet.
    processing = false;
    stopRequested = false;
    DropZoomWindow();
    if (view)
        view->Show(true);
}

// Returns one flag for each row, by row index; 1 means the row is skipped. One question covers all
// the files found: yes clears every flag, any other answer keeps them.
std::vector<char> VaskProcessPanelWidget::ItemsLeftOut()
{
    // A planet file chose the output paths of its items: none replaces an
    // existing file before the user has agreed.
    std::vector<char> leftOut(rows.size(), 0);
    std::string replaced;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // Rows whose path did not come from a planet file are not asked about.
        if (!IsPending(rows[i]) || !rows[i].entry->m_bPathFromFile)
            continue;
        const std::string file = FirstOutputFile(*rows[i].entry);
        // The error code form of exists does not throw; a path that cannot be examined counts as
        // not existing.
        std::error_code error;
        if (file.empty() || !std::filesystem::exists(std::filesystem::path(file), error))
            continue;
        leftOut[i] = 1;
        replaced += "\n" + file;
    }
    if (!replaced.empty() &&
        RenderSteps::Ask(this,
                         "These items of the render queue would replace existing files:" + replaced + "\nReplace them?",
                         "ALERT!", VMD_YES_NO) == VMD_RESULT_YES)
        std::fill(leftOut.begin(), leftOut.end(), 0);
    return leftOut;
}

// Selects the row in the panel as a click would, then loads its planet. False means the load
// failed, and the caller must not render, because the scene is then not this item's.
bool VaskProcessPanelWidget::LoadItem(const VaskProcessEntry &row, int index)
{
    wxBusyCursor busy;
    if (row.nameButton)
    {
        row.nameButton->SetOn(true);
        if (buttonGroup)
            buttonGroup->SetOnAll(row.nameButton, false, nullptr);
    }
    ProcessBtnSelected(row.id);
    selectedRow = index;
    if (!row.entry->ReloadEntryData())
        return false;
    // The size is set after the reload, on whatever camera globalCore holds by then; set earlier,
    // it could go to the camera of the previous planet.
    RenderSteps::SetCameraSize(globalCore->camera, row.entry->GetWidth(), row.entry->GetHeight());
    return true;
}

bool VaskProcessPanelWidget::RenderItem(VaskUplinkEntry *entry)
{
    const OutputName name = OutputName::Of(entry->m_outputPath);
    if (entry->m_type == kStill)
        return RenderStillItem(entry, name);
    if (entry->m_type == kCubePanorama || entry->m_type == kMovie)
        return RenderSequenceItem(entry, name);
    return true;
}

// An unknown extension is not a failure: the user is told and png takes over. Only a missing png
// handler ends the item.
bool VaskProcessPanelWidget::RenderStillItem(VaskUplinkEntry *entry, const OutputName &name)
{
    Core *core = globalCore;
    ImageFileHandler *handler = core->GetImageHandler(name.extension);
    if (!handler)
    {
        RenderSteps::Ask(this, "Couldn't identify format \"" + name.extension + "\". Saving to PNG format instead",
                         "File Format Error", VMD_OK);
        handler = core->GetImageHandler("png");
    }
    if (!handler)
    {
        FailItem("No image format to save the item with");
        return false;
    }
    handler->SetFileName(name.base);
    SetBatchValues(1, 1);
    // Frame -1 makes WriteRendered call WriteImage, so the file gets no frame number.
    return RenderSingleFrame(entry, handler, -1);
}

bool VaskProcessPanelWidget::RenderSequenceItem(VaskUplinkEntry *entry, const OutputName &name)
{
    Core *core = globalCore;
    std::string extension = name.extension;
    // A cube panorama saved as mov needs another handler than a movie with the same extension, so
    // it is looked up as qtvr. A movie keeps mov.
    if (entry->m_type == kCubePanorama && extension == "mov")
        extension = "qtvr";
    ImageFileHandler *handler = core->GetImageHandler(extension);
    if (!handler)
    {
        WarningMessage("Image Save Error", "Couldn't get a file handler for saving images\nUsing *.png instead");
        handler = core->GetImageHandler("png");
    }
    if (!handler)
    {
        FailItem("No image format to save the item with");
        return false;
    }
    // The fallback gets the item's name too: the core keeps one handler per
    // extension, still named after an earlier item.
    handler->SetFileName(name.base);
    if (entry->m_type == kCubePanorama)
    {
        SetBatchValues(1, 6);
        return RenderQTVRImage(entry, handler);
    }
    return RenderMovie(entry, handler);
}

// Entry and widgets change together: the entry's flags hold the result, while IsPending reads the
// widgets. With the rendered mark on, the next batch passes this row over.
void VaskProcessPanelWidget::MarkRendered(const VaskProcessEntry &row)
{
    row.entry->m_rendered = true;
    row.entry->m_queued = false;
    if (row.renderedMark)
        row.renderedMark->SetOn(true);
    if (row.queuedToggle)
        row.queuedToggle->SetEnabled(false);
    UpdateEntryStatus(row.id);
}

// The order matters: the planet first, then the sun and the time on top of it, then the light
// update that depends on both, and the camera last, read again because the load may have replaced
// it.
void VaskProcessPanelWidget::RestoreAfterBatch(const std::string &kept, float sunPosition, float yearTime)
{
    Core *core = globalCore;
    if (!PlanetSnapshot::Load(kept))
        WarningMessage("Batch Render", "Couldn't restore the planet of before the batch render");
    core->SetBUISunPosition(sunPosition);
    core->SetBUIYearTime(yearTime);
    core->UpdateForLightSourceChanges();
    if (core->camera)
    {
        int glW = 0, glH = 0;
        if (MainBUIFrame *main = MainWindow())
            main->GetGLSize(glW, glH);
        RenderSteps::SetCameraSize(core->camera, glW, glH);
        SetCameraForRender(core->camera);
    }
}

bool VaskProcessPanelWidget::RenderMovie(VaskUplinkEntry *entry, ImageFileHandler *handler)
{
    const int start = entry->m_startFrame;
    // Frames 1 to 10 give a count of 10. An end one below the start gives 0 and still renders one
    // frame; an end further below is refused.
    const int count = entry->m_endFrame - start + 1;
    // Frame start - 1 of a start below 1 would be the single-image frame -1.
    if (count < 0 || start < 1)
    {
        FailItem("The movie has no frames to render");
        return false;
    }
    SimpleAnimation &movie = entry->m_movie;
    const int rate = movie.m_frameRate;
    const float duration = float(movie.m_sectionDuration);
    const double product = double(rate) * movie.m_sectionDuration;
    // The product is tested as a double before the conversion, because converting a value that is
    // infinite or too large for an int is undefined. Such a value becomes 0, which the loop treats
    // as no duration.
    const int total = std::isfinite(product) && std::fabs(product) < 2e9 ? int(product) : 0;
    if (handler)
    {
        handler->SetFrameCount(count + 1);
        handler->SetFrameRate(rate);
    }
    Camera *camera = globalCore->camera;
    bool ok = true;
    // The loop includes i = count, so it renders count + 1 images, the number given to
    // SetFrameCount. It ends early on a stop or on the first frame that fails.
    for (int i = 0; i <= count && !stopRequested && ok; ++i)
    {
        const int frame = start - 1 + i;
        SetBatchValues(i, count);
        // Turns a frame number into seconds. At rate 25 and duration 4 the total is 100, so frame
        // 50 lies at 50 * 4 / 100 = 2 seconds. A total of 0 puts every frame at time 0 instead of
        // dividing by zero.
        const float t = total != 0 ? float(frame) * duration / float(total) : 0.0f;
        movie.GetCamera(camera, double(t));
        SetCameraForRender(camera);
        ok = RenderSingleFrame(entry, handler, frame);
    }
    // The sequence is closed on every way out of the loop; the argument 1 tells the handler that
    // it is incomplete.
    if (handler)
        handler->FinishSequence(!ok || stopRequested ? 1 : 0);
    return ok;
}

bool VaskProcessPanelWidget::RenderQTVRImage(VaskUplinkEntry *entry, ImageFileHandler *handler)
{
    Core *core = globalCore;
    FunContext *context = &core->defaultContext;
    Camera *camera = core->camera;
    SetBatchValues(1, 6);
    if (handler)
        handler->SetFrameCount(6);
    // The faces must be square, so both sides take the longer one: an item of 800 by 600 gives six
    // images of 800 by 800.
    const int side = std::max(entry->GetWidth(), entry->GetHeight());
    const Face *table = FaceTable();
    bool ok = true;
    for (int f = 0; f < 6 && !stopRequested && ok; ++f)
    {
        SetBatchValues(f + 1, 6);
        const Vec3d p = camera->GetPosition(context);
        // The local frame is taken at the camera's position, so the faces line up with the ground
        // below it. Only the orientation changes from face to face.
        const PlanetFrame frame = core->PlanetSpace(p).frame;
        const Face &face = table[kFaceOrder[f]];
        camera->SetOrientation(frame.ToWorld(face.direction), frame.ToWorld(face.up), context);
        camera->SetAspect(1.0, context);
        camera->imageWidth = side;
        camera->imageHeight = side;
        // RenderSingleFrame takes its size from the entry, not from the camera, so both must be
        // given the square size. The entry keeps it afterwards.
        entry->SetWidth(side);
        entry->SetHeight(side);
        // A quarter turn in radians; with the square aspect, six such views cover the whole
        // surroundings without overlap.
        camera->SetFOV(1.5707963267948966, context);
        camera->Update(-1, context);
        camera->Invalidate();
        PlanetSnapshot::UpdatePreviews(camera, false);
        ok = RenderSingleFrame(entry, handler, f);
    }
    if (handler)
        handler->FinishSequence(!ok || stopRequested ? 1 : 0);
    return ok;
}

// Renders and writes one image, and returns false on failure or when the render was ended early.
// The steps are paired: the ray engine opened here, the renderer and the shadows are released on
// each way out, either below or in AbandonFrame.
bool VaskProcessPanelWidget::RenderSingleFrame(VaskUplinkEntry *entry, ImageFileHandler *handler, int frame)
{
    wxStopWatch watch;
    Core *core = globalCore;
    VaskApp &app = wxGetApp();
    Renderer *renderer = MakeRenderer(*entry);
    if (!renderer)
    {
        // The ray engine is not open yet, so this exit cleans up by itself and does not go through
        // AbandonFrame.
        DropZoomWindow();
        SetFrameTimeValue(watch.Time());
        app.StatusMessage("Couldn't make the renderer");
        return false;
    }
    const int width = entry->GetWidth();
    const int height = entry->GetHeight();

    RayEngine::InitRayEngine();
    Yield();
    app.StatusMessage("Preprocessing Scene");
    if (!renderer->Prepare(&core->previewObjects, core->camera, 0, 0))
        return AbandonFrame(renderer, false, watch);

    ZoomRenderImageWindow *zoom = ShowZoomWindow(width, height);
    // A size beyond what a bitmap can hold leaves the window without one.
    if (!zoom || !zoom->GetBitmap())
        return AbandonFrame(renderer, false, watch);

    // The callback lives on this method's stack while the zoom window holds its address. The
    // pointer must be taken out of the window before the method returns, or a later StopAll would
    // use a dead object.
    UplinkQueRenderCB callback(zoom);
    zoom->SetRenderCallBack(&callback);
    if (!ComputeShadows(callback))
        return AbandonFrame(renderer, true, watch);

    Yield();
    // Yield may have run a handler that dropped the window, so the pointer is fetched again before
    // its bitmap is used.
    zoom = GetZoomWindow();
    if (!zoom || !renderer->Render(zoom->GetBitmap(), &callback))
        return AbandonFrame(renderer, true, watch);
    zoom->SetRenderCallBack(nullptr);

    // Everything the render needed is released before the file is written; only the zoom window
    // with its bitmap has to last until then.
    RenderSteps::FreeAllShadows();
    RenderSteps::FinishRenderer(renderer);
    RayEngine::CloseRayEngine();

    // A failed write has no more to release than the window, and AbandonFrame would finish the
    // renderer a second time.
    if (handler && !WriteRendered(*handler, *zoom, frame))
    {
        RenderSteps::Ask(nullptr, "Fatal Error has occurred while writing file", "Alert!", VMD_OK);
        DropZoomWindow();
        SetFrameTimeValue(watch.Time());
        return false;
    }
    // The zoom window stays up after success, so the next frame of the same size can use it again.
    SetFrameTimeValue(watch.Time());
    return true;
}

// The shared way out for a frame that fails once the ray engine is open. It returns false so that
// callers can return its result directly. shadowsMade must be true as soon as ComputeShadows has
// been called, even if that was cut short.
bool VaskProcessPanelWidget::AbandonFrame(Renderer *renderer, bool shadowsMade, const wxStopWatch &watch)
{
    if (shadowsMade)
        RenderSteps::FreeAllShadows();
    if (GetZoomWindow())
        GetZoomWindow()->SetRenderCallBack(nullptr);
    DropZoomWindow();
    RenderSteps::FinishRenderer(renderer);
    RayEngine::CloseRayEngine();
    SetFrameTimeValue(watch.Time());
    return false;
}

ZoomRenderImageWindow *VaskProcessPanelWidget::ShowZoomWindow(int width, int height)
{
    wxSize size;
    float scale = 1.0f;
    CalcRenderWindowSize(width, height, size, scale);
    ZoomRenderImageWindow *zoom = GetZoomWindow();
    // Frames of one sequence normally have the same size and reuse the window, so it does not
    // close and open between them. A different size needs a new window, centred again.
    if (zoom && zoom->GetSize() == size)
        zoom->Reset(width, height, scale);
    else
    {
        DropZoomWindow();
        MainBUIFrame *main = MainWindow();
        zoom = new ZoomRenderImageWindow();
        zoom->Create(width, height, scale, 0, 0, main ? static_cast<wxWindow *>(main) : GetParent());
        zoomWindow = zoom;
        CenterZoomRenderWindow();
    }
    Yield();
    // Read again after Yield and not returned from the local variable, which may point to a window
    // dropped meanwhile. Callers must handle null.
    return GetZoomWindow();
}

// Brings everything that depends on the camera up to date after it has moved: clip distances,
// previews and satellites. The camera itself is updated first, because the steps below read its
// position.
void VaskProcessPanelWidget::SetCameraForRender(Camera *camera)
{
    if (!camera)
        return;
    Core *core = globalCore;
    FunContext *context = &core->defaultContext;
    camera->Update(-1, context);
    camera->Invalidate();
    if (PreviewObject *main = core->GetMainPreviewObject())
        main->previewFactor = 1.0;

    // PlanetHeight is the surface's distance from the centre; under the
    // ground (or off a terrain that is not a number) the height counts as 0.
    const Vec3d p = camera->GetPosition(context);
    double height = p.Length() - core->PlanetHeight(p, 1.0);
    if (!(height > 0))
        height = 0;
    // The clip distances follow the height above the ground: an eye 2000 above it passes 10000, an
    // eye on or under it passes 0.
    VaskCameraNavigation::ClipsForEye(5.0 * height, camera->nearClip, camera->farClip);

    PlanetSnapshot::UpdatePreviews(camera, false);
    TList<Satellite *> &satellites = core->satellites;
    for (int i = 0; i < satellites.Count(); ++i)
        if (satellites.Get(i))
            satellites.Get(i)->Update(-1, context);
}

void VaskProcessPanelWidget::StopAll()
{
    if (!processing)
        return;
    // The flag ends the loops over rows and frames, and the callback reaches the frame being
    // rendered. Both are needed: without the callback the current frame would run to its end,
    // without the flag the next item would start.
    stopRequested = true;
    if (ZoomRenderImageWindow *zoom = GetZoomWindow())
        if (ZoomRenderCallBack *callback = zoom->GetRenderCallBack())
            callback->SetClosing();
}

// Leaves stopRequested alone, so only the current item ends, as failed and unmarked, and the batch
// goes on with the next row. It acts only while a frame has its callback set.
void VaskProcessPanelWidget::SkipCurrent()
{
    if (!processing)
        return;
    if (ZoomRenderImageWindow *zoom = GetZoomWindow())
        if (ZoomRenderCallBack *callback = zoom->GetRenderCallBack())
            callback->SetClosing();
}

void VaskProcessPanelWidget::OnJumpBtn()
{
    // Refused during a batch, since the jump would replace the planet being rendered. The lower
    // bound is tested before the cast to size_t, which would turn -1 into a huge index.
    if (selectedRow < 0 || size_t(selectedRow) >= rows.size() || !rows[size_t(selectedRow)].entry || processing)
        return;
    VaskUplinkEntry *entry = rows[size_t(selectedRow)].entry;
    Core *core = globalCore;
    VaskApp &app = wxGetApp();
    // Noted before the jump, because loading the item can change the flag.
    const bool wasModified = core->modified != 0;
    if (wasModified)
    {
        const int answer =
            RenderSteps::Ask(nullptr, "Do you wish to save the changes you have made to the current planet?", "ALERT!",
                             VMD_YES_NO | VMD_CANCEL);
        if (answer == VMD_RESULT_CANCEL)
            return;
        // The changes are only let go once they are saved.
        if (answer == VMD_RESULT_YES && !app.Save())
            return;
        if (answer == VMD_RESULT_NO)
            app.SaveToTempTurd();
    }
    {
        wxBusyCursor busy;
        entry->JumpToUplinkEntry();
        // The movie is copied into the application's animation before the panels refresh below, so
        // that they can show the item's movie and not the previous one.
        if (entry->m_type == kMovie)
            app.GetAnimation() = entry->m_movie;
        if (MainBUIFrame *main = MainWindow())
            if (BUIInterfaceFrame *band = main->GetInterfaceFrame())
            {
                if (band->GetBlendOMatic())
                    band->GetBlendOMatic()->PostLoad();
                if (band->GetTimePanel())
                    band->GetTimePanel()->PostLoad();
                if (band->GetMoviePanel())
                    band->GetMoviePanel()->PostLoad();
            }
    }
    // If nothing was unsaved before, the jump alone does not count as a change by the user.
    if (!wasModified)
        core->modified = 0;
}

// Halves the image until it fits the view, so the scale is 1 or a power of one half. An image of
// 4096 by 2048 in a view of 1000 by 800 becomes 512 by 256 with scale 0.125. One that fits exactly
// is not halved.
void VaskProcessPanelWidget::CalcRenderWindowSize(int width, int height, wxSize &size, float &scale)
{
    const wxSize view = ViewSize();
    const int cw = view.x, ch = view.y;
    float w = float(width), h = float(height), s = 1.0f;
    while (w > float(cw) || h > float(ch))
    {
        w *= 0.5f;
        h *= 0.5f;
        s *= 0.5f;
    }
    size = wxSize(int(w), int(h));
    scale = s;
}

void VaskProcessPanelWidget::CenterZoomRenderWindow()
{
    ZoomRenderImageWindow *zoom = GetZoomWindow();
    if (!zoom)
        return;
    const wxSize view = ViewSize();
    const int cw = view.x, ch = view.y;
    const wxSize zs = zoom->GetSize();
    // Adding 0.5 rounds to the nearest pixel: a view 800 wide and a window 300 wide give x = 250.
    const int x = int(float(cw) / 2.0f - float(zs.x) / 2.0f + 0.5f);
    int y = int(float(ch) / 2.0f - float(zs.y) / 2.0f + 0.5f);
    // A window as tall as the view would start at 0, so the top is held at 16 or lower down.
    if (y < 16)
        y = 16;
    zoom->SetPosition(x, y);
}

std::string VaskProcessPanelWidget::FrameTimeText(long milliseconds)
{
    // Hundredths first, so 9.999 s reads 0:10.00 and 59.999 s 1:00.00.
    const long long hundredths = milliseconds > 0 ? (static_cast<long long>(milliseconds) + 5) / 10 : 0;
    // For example 61234 ms gives 6123 hundredths, so 1 minute and 1.23 seconds, shown as 1:01.23.
    // Zero or negative times read 0:00.00.
    const long long minutes = hundredths / 6000;
    const double seconds = double(hundredths % 6000) / 100.0;
    char text[64];
    // Seconds below 10 get a leading zero from the format. They are already whole hundredths, so
    // printing cannot round 9.99 up to 10.00 after that choice is made.
    std::snprintf(text, sizeof text, seconds < 10 ? "%lld:0%0.2f" : "%lld:%0.2f", minutes, seconds);
    return text;
}

void VaskProcessPanelWidget::SetFrameTimeValue(long milliseconds)
{
    if (frameTimeEdit)
        frameTimeEdit->SetText(FrameTimeText(milliseconds), false);
}
