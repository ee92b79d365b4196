// Runs a still render from the chosen preset to a saved picture, blocking inside one call while
// the GUI stays responsive through callbacks. OnRender switches the interface to its rendering
// look and hands the preset to RenderImage, which sizes the camera, computes shadows, then renders
// into the bitmap of a separate window. Closing that window during the render only raises flags;
// RenderImage unwinds and then closes it itself. A finished picture stays open, with the interface
// still in its rendering look, until OnRenderClose leads to OnRenderReset. The render window
// pointer can become null during the render, so it is tested again after each long step.
#define APP_SOURCE "app/MainBUIFrameRender"
#include "MainBUIFrame.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/filedlg.h>

#include "AppAssert.h"
#include "BUIInterfaceFrame.h"
#include "BUIStatusControlGroup.h"
#include "Bitmap.h"
#include "ButtonFrame.h"
#include "Camera.h"
#include "Core.h"
#include "FileChooser.h"
#include "ImageFileHandler.h"
#include "Light.h"
#include "OutputName.h"
#include "ProcessPanelWidget.h"
#include "RayEngine.h"
#include "RenderImageWindow.h"
#include "RenderSteps.h"
#include "Renderer.h"
#include "VaskApp.h"
#include "VaskGLCanvas.h"
#include "VaskMessageDialog.h"
#include "VaskOhNo.h"
#include "VaskRenderObj.h"
#include "VaskStatusWidget.h"
#include "VaskText.h"

namespace {

// The crop rectangle of the view (its pixels) in pixels of a width x height
// image of the same picture: left and top rounded down, right and bottom up,
// inside the image.
void ScaleCrop(int glW, int glH, int width, int height, int &x, int &y, int &w, int &h)
{
    // An empty view would divide by zero, and equal sizes need no scaling; in both cases the
    // rectangle is left exactly as it came.
    if (glW <= 0 || glH <= 0 || (glW == width && glH == height))
        return;
    // The products are formed in 64 bits so that large image sizes don't overflow an int. Both
    // roundings rely on v not being negative, which the callers ensure with max.
    auto down = [](long long v, long long num, long long den) { return v * num / den; };
    auto up = [](long long v, long long num, long long den) { return (v * num + den - 1) / den; };
    // Edges are scaled rather than the width, so rounding never loses a partly covered pixel. With
    // a view 300 wide, an image 1000 wide, x = 10 and w = 25, left is 33, right is 35 * 1000 / 300
    // rounded up to 117, and the new width is 84.
    const long long left = std::clamp<long long>(down(std::max(x, 0), width, glW), 0, width);
    const long long top = std::clamp<long long>(down(std::max(y, 0), height, glH), 0, height);
    const long long right = std::clamp<long long>(up(std::max(x + w, 0), width, glW), 0, width);
    const long long bottom = std::clamp<long long>(up(std::max(y + h, 0), height, glH), 0, height);
    x = int(left);
    y = int(top);
    w = int(right - left);
    h = int(bottom - top);
}

} // namespace

// The queue's batch render yields to the GUI library as a still render does:
// the same commands must wait for it.
bool MainBUIFrame::IsRenderRunning() const
{
    const VaskProcessPanelWidget *queue = m_pInterfaceFrame ? m_pInterfaceFrame->GetProcessPanel() : nullptr;
    return m_bRenderRunning || (queue && queue->IsProcessing());
}

void MainBUIFrame::OnRender()
{
    // Idle passes would redraw the view and move the camera under the render; OnRenderReset starts
    // them again.
    wxGetApp().StopIdleProcessing();
    m_pStatusGroup->ShowAll(nullptr, false, nullptr);
    m_pRadioStatusGroup->ShowAll(nullptr, false, nullptr);
    m_pRenderingGroup->ShowAll(nullptr, true, nullptr);
    m_pStatusWidget->SetRendering(true);
    if (m_pButtonFrame)
        m_pButtonFrame->SetRendering(true);
    if (m_pInterfaceFrame)
        m_pInterfaceFrame->SetEnabled(false);
    m_filePopUp.SetEnabled(false);
    m_saveRenderButton.SetEnabled(false);

    const int id = int(m_pRenderMenuGroup->GetSelected());
    const VaskRenderEntry *preset = nullptr;
    // Built-in presets are searched first and the first match is kept, so a stored preset with the
    // same id is not reached.
    for (const std::vector<VaskRenderEntry *> *list : {&wxGetApp().GetBuiltInPresets(), &wxGetApp().GetStoredPresets()})
        for (const VaskRenderEntry *entry : *list)
            if (!preset && entry && entry->GetID() == id)
                preset = entry;
    const int index = preset ? id : -1;
    AppAssert(index != -1);
    RenderImage(preset->GetBucketSize(), float(preset->GetDiceScale()), float(preset->GetDiceThreshold()),
                float(preset->GetSubPixel()), preset->GetShadows() != 0, preset->GetLandShadows() != 0,
                preset->GetWidth(), preset->GetHeight());
}

// A negative width asks for the view's own size, and the height passed with it is then ignored.
// Every exit after the camera is resized must give it the view's size back.
void MainBUIFrame::RenderImage(int bucketSize, float diceScale, float diceThreshold, float subPixel, bool shadows,
                               bool landShadows, int width, int height)
{
    // Cleared before anything can fail, so a stopped render closes its window without asking about
    // unsaved work.
    m_bImageUnsaved = false;
    wxGetApp().SaveToTempTurd();

    Plugged *made = globalCore->GetElectrician().Create(m_rendererID);
    // The registry may return an object of another type; it is of no use here and is deleted at
    // once.
    auto *renderer = dynamic_cast<Renderer *>(made);
    if (!renderer)
        delete made;

    int glW = 0, glH = 0;
    GetGLSize(glW, glH);
    if (width < 0)
    {
        width = glW;
        height = glH;
    }
    // A registry without the renderer is a renderer that cannot be initialised.
    if (!renderer)
    {
        RenderSteps::SetCameraSize(globalCore->camera, glW, glH);
        OnRenderReset();
        return;
    }
    RenderSteps::SetCameraSize(globalCore->camera, width, height);

    renderer->diceScale = double(diceScale);
    renderer->diceThreshold = double(diceThreshold);
    renderer->bucketSize = bucketSize;
    renderer->subPixel = int(subPixel);
    renderer->shadows = shadows;
    renderer->landShadows = landShadows;

    RayEngine::InitRayEngine();
    // No window exists yet at this point, so failure goes straight to OnRenderReset; OnRenderClose
    // requires a window.
    if (!renderer->Prepare(&globalCore->previewObjects, globalCore->camera, 0, 0))
    {
        RenderSteps::FinishRenderer(renderer);
        RayEngine::CloseRayEngine();
        RenderSteps::SetCameraSize(globalCore->camera, glW, glH);
        OnRenderReset();
        return;
    }

    int x = 0, y = 0, w = width, h = height;
    int cx = 0, cy = 0, cw = 0, ch = 0;
    if (m_pGLCanvas && m_pGLCanvas->GetCropPostion(cx, cy, cw, ch))
    {
        // The crop is marked in view pixels; the renderer and the image count
        // pixels of the full render, which may be of another size.
        int rx = cx, ry = cy, rw = cw, rh = ch;
        // Scaling works on copies because the view coordinates are still needed to place the
        // window.
        ScaleCrop(glW, glH, width, height, rx, ry, rw, rh);
        if (rw > 0 && rh > 0)
        {
            renderer->SetCrop(width, height, rx, ry, rw, rh);
            // The window is a child of the view, so its corner stays in view pixels, while its
            // size must match the cropped bitmap in render pixels.
            x = cx;
            y = cy;
            w = rw;
            h = rh;
        }
    }

    // While the render runs the guard keeps commands and keys away from the
    // planet, and the view's keys away from the camera the workers read.
    m_bRenderRunning = true;
    if (m_pGLCanvas)
        m_pGLCanvas->Enable(false);

    auto *window =
        new RenderImageWindow(m_pGLCanvas ? static_cast<wxWindow *>(m_pGLCanvas) : this, wxPoint(x, y), wxSize(w, h));
    m_pRenderWindow = window;
    // The comparison keeps a window that closes late from clearing the pointer to a newer one.
    window->SetOnClosed([this, window] {
        if (m_pRenderWindow == window)
            m_pRenderWindow = nullptr;
    });
    window->m_bRendering = 1;
    window->m_pBitmap = new Bitmap(w, h, 3, 0);
    window->Show();
    window->Raise();

    // Both callbacks live on this function's stack while the window keeps their addresses, so the
    // window must be detached from them before the function returns.
    MyRenderCallback renderCallback(window);
    window->SetRenderCallBack(&renderCallback);
    ShadowRenderCallback shadowCallback(window);
    window->SetShadowRenderCallBack(&shadowCallback);

    bool stopped = false;
    TList<Light *> &lights = globalCore->lights;
    // A false result from a light ends the shadow pass, and the picture is then not rendered at
    // all.
    for (int i = 0; i < lights.Count() && !stopped; ++i)
        if (lights.Get(i) && !lights.Get(i)->ComputeShadows(&globalCore->defaultContext, &shadowCallback))
            stopped = true;
    if (m_pRenderWindow)
        m_pRenderWindow->SetShadowRenderCallBack(nullptr);

    int rendered = 0;
    // The window may have gone during the shadow pass; rendered then stays 0.
    if (!stopped && m_pRenderWindow)
        rendered = renderer->Render(m_pRenderWindow->m_pBitmap, &renderCallback);

    // This teardown is shared by finished, failed and stopped renders, and comes before any path
    // that hands the interface back.
    RenderSteps::FreeAllShadows();
    RenderSteps::FinishRenderer(renderer);
    RayEngine::CloseRayEngine();
    RenderSteps::SetCameraSize(globalCore->camera, glW, glH);
    m_bRenderRunning = false;
    if (m_pGLCanvas)
        m_pGLCanvas->Enable(true);
    // The window may be gone only if something other than its close request
    // destroyed it; then there is nothing left to close.
    if (!m_pRenderWindow)
    {
        OnRenderReset();
        return;
    }
    m_pRenderWindow->SetRenderCallBack(nullptr);
    m_pRenderWindow->m_bRendering = 0;
    // Zero covers both a stop and a failure. With m_bRendering now 0, OnRenderClose really
    // destroys the window instead of raising flags again.
    if (!rendered)
    {
        OnRenderClose();
        return;
    }
    m_saveRenderButton.SetEnabled(true);
    m_bImageUnsaved = true;
    // A close request the render finished in spite of: the finished still
    // is closed (it asks first), then the quit goes on.
    if (m_bQuitPending)
        CallAfter([this] { RequestQuit(); });
    m_pRenderWindow->Refresh(true);
}

// Serves two moments: during a render it only requests the stop and returns, and afterwards it
// asks about an unsaved picture and destroys the window. Callers can tell that the user kept the
// picture by m_pRenderWindow still being set.
void MainBUIFrame::OnRenderClose()
{
    RenderImageWindow *window = m_pRenderWindow;
    AppAssert(window);
    if (window->m_bRendering)
    {
        // Either callback may be absent, since the shadow callback is detached once the shadow
        // pass is over.
        if (window->m_pRenderCallBack)
            window->m_pRenderCallBack->SetClosing();
        if (window->GetShadowRenderCallBack())
            window->GetShadowRenderCallBack()->SetClosing();
        return;
    }
    if (m_bImageUnsaved)
    {
        const int answer =
            RenderSteps::Ask(this, "You haven't saved this image. Are you sure you want to close the window?", "ALERT!",
                             VMD_YES_NO | VMD_STATIC_TEXT | 0x001);
        if (answer == VMD_RESULT_NO || answer == VMD_RESULT_CANCEL)
            return;
    }
    window->Destroy();
    OnRenderReset();
    if (m_pGLCanvas)
        m_pGLCanvas->Show(true);
    m_pRenderWindow = nullptr;
}

// Undoes what OnRender switched, apart from the save button, which RenderImage enables only after
// a complete render.
void MainBUIFrame::OnRenderReset()
{
    m_pStatusGroup->ShowAll(nullptr, true, nullptr);
    m_pRadioStatusGroup->ShowAll(nullptr, true, nullptr);
    m_pRenderingGroup->ShowAll(nullptr, false, nullptr);
    m_pStatusWidget->SetRendering(false);
    if (m_pButtonFrame)
        m_pButtonFrame->SetRendering(false);
    m_filePopUp.SetEnabled(true);
    if (m_pInterfaceFrame)
        m_pInterfaceFrame->SetEnabled(true);
    wxGetApp().StartIdleProcessing();
}

// The extension of the chosen name selects the image handler; cancelling any of the dialogs leaves
// the picture marked unsaved.
void MainBUIFrame::SelectNewFileName()
{
    std::string chosen;
    if (!ChooseFile(this, "Save to...", "", ToWx(wxGetApp().GetStillExtensions()), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                    chosen))
        return;
    m_lastImagePath = ToWx(chosen);
    if (!m_pRenderWindow || !m_pRenderWindow->m_pBitmap)
        return;

    const OutputName name = OutputName::Of(chosen);
    const std::string &extension = name.extension;
    ImageFileHandler *handler = globalCore->GetImageHandler(extension);
    if (!handler)
    {
        const int answer =
            RenderSteps::Ask(this, "Couldn't identify format \"" + extension + "\". Saving to PNG format instead",
                             "File Format Error", VMD_OK | VMD_CANCEL);
        if (answer != VMD_RESULT_OK)
            return;
        // PNG is the fallback for an unknown extension, and without a handler for it nothing is
        // written.
        handler = globalCore->GetImageHandler("png");
        if (!handler)
            return;
        // The overwrite prompt asked about the chosen name, not this one.
        const std::string target = OutputName::WithExtension(chosen, "png");
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::path(target), error))
        {
            const int replace =
                RenderSteps::Ask(this, "The file \"" + target + "\" already exists. Do you want to replace it?",
                                 "File Format Error", VMD_YES_NO | VMD_STATIC_TEXT);
            if (replace != VMD_RESULT_YES)
                return;
        }
    }
    handler->SetFileName(name.base);
    if (!handler->WriteImage(m_pRenderWindow->m_pBitmap))
    {
        // The image stays unsaved: closing it still asks.
        WarningMessage("Error writing file", "Error writing file");
        return;
    }
    // Reached only after a successful write, so closing the window no longer asks.
    m_bImageUnsaved = false;
}
