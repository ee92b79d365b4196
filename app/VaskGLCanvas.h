#pragma once
// The real-time view of the planet: every idle pass it takes one navigation
// step and draws a frame (the sky through the atmosphere, the satellites, the
// preview objects under the planet's lights and fog, then the record mark and
// the crop window). It turns mouse drags and keys into navigation requests,
// reads itself back into thumbnails and holds the crop window of a still
// render. Everything it draws is read from globalCore when needed.
#include <GL/gl.h>
#include <wx/glcanvas.h>

#include "CropWindow.h"
#include "DestroyedWindowWatch.h"
#include "NavHelpers.h"
#include "VaskGLTextureCache.h"

class Bitmap;
class Core;
class VaskCameraNavigation;

class VaskGLCanvas : public wxGLCanvas
{
public:
    VaskGLCanvas(wxWindow *parent, int id, const wxPoint &pos, const wxSize &size, long style, const wxString &name);
    ~VaskGLCanvas() override;

    // Makes the view's context current; false when it cannot be (not shown yet).
    bool MakeCurrent();

    virtual void SetCropVisible(bool shown);
    // Draws the scene and reads it, letterboxed by the view's shape, into the
    // three-channel thumbnail; always false. An empty view, or one not yet
    // painted, leaves the thumbnail as it was.
    virtual bool Sample(Bitmap &thumb);
    virtual bool AllowCropMouseHandling() { return true; }
    virtual void OnMouseWalk(wxMouseEvent &e);
    virtual void OnMouseFly4a(wxMouseEvent &e);
    virtual void OnMouseFly4b(wxMouseEvent &e);
    virtual void OnMouseFly4c(wxMouseEvent &e);
    virtual void OnMouseUFO4a(wxMouseEvent &e);
    virtual void OnMouseUFO4b(wxMouseEvent &e);
    virtual void OnMouseUFO4c(wxMouseEvent &e);
    // The scene into the back buffer, no overlays, no swap.
    virtual void RedrawNodes();
    // One navigation step and one frame; nothing before the first paint.
    virtual void Redraw();
    // Whether the last frame left more to show: the camera moved or is driven
    // (a key or a mouse button held), or a preview is still being refined.
    bool WantsAnotherFrame() const { return m_bMoreFrames; }
    virtual void OneTimeDisplayInit();
    virtual void Recalc();
    virtual void Prepare2D();
    virtual void Prepare3D();
    virtual void DrawGLWindows();
    // Stops all navigation motion.
    virtual void HaltCamera();
    // Stops, then puts the camera 10000 above the ground, level.
    virtual void Recover();

    // While paused (frozen) no navigation step and no preview update.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_bFrozen; }
    void SetFrozen(bool frozen) { m_bFrozen = frozen; }
    bool IsFrozen() const { return m_bFrozen; }
    void SetNavMode(NAVIGATION_MODEL model);
    void SetHeight(Core *core, double height, bool flag);
    void Record(bool on) { m_bRecording = on; }
    bool IsRecording() const { return m_bRecording; }
    VaskCameraNavigation *GetNavigationThing() { return m_pNavigation; }

    // The crop rectangle in view pixels, as stored; false (arguments left
    // alone) while the crop window is hidden.
    bool GetCropPostion(int &x, int &y, int &width, int &height);
    bool IsCropVisible() const { return m_bCropVisible; }
    bool IsCropWindow(int x, int y);
    bool OnCropMouse(wxMouseEvent &e, bool &captured);
    void StartCropWinInteract() { m_bCropInteract = true; }
    void StopCropWinInteract() { m_bCropInteract = false; }
    bool IsCropWinInteract() const { return m_bCropInteract; }
    void DoCropGrabThing(wxMouseEvent &e);
    void OnMouseCropWindow(wxMouseEvent &e);
    void DrawCropWindow();
    const CropWindow &GetCropWindow() const { return m_cropWindow; }

    // Also called by the main window: its motion events and forwarded keys.
    void OnMouseHdlr(wxMouseEvent &e);
    void OnKeyDown(wxKeyEvent &e);
    void OnKeyUp(wxKeyEvent &e);
    // Status lines to the trace output.
    void DumpStatus();

    // Where the last mouse event put the pointer, in client coordinates.
    wxPoint GetPointer() const { return wxPoint(m_curX, m_curY); }
    bool IsLeftHeld() const { return m_bLeftHeld; }
    bool IsRightHeld() const { return m_bRightHeld; }
    bool IsFirstPaintPending() const { return m_bFirstPaint; }
    const CGLImage &GetRecordImage() const { return m_recordImage; }

protected:
    void OnPaint(wxPaintEvent &event);
    void OnSize(wxSizeEvent &event);
    void OnEraseBackground(wxEraseEvent &event);
    void OnCaptureLost(wxMouseCaptureLostEvent &event);

    void UpdateForKeyPress();
    void InitializeBGTexture();
    void InitGL();
    void DrawSky();
    void SetGLLights();
    void DrawPreviewObject(class PreviewObject *object);
    void DrawRecord();
    // The flight and free-floating drags, offsets scaled by the handler's factor.
    void FlyDrag(wxMouseEvent &e, double factor, bool divide);
    void DoRollPitchRel(int dx, int dy, bool reset);
    void DoYawVelocityRel(int dx, int dy, bool reset);
    // A key the view does not use, to the parent as a window key event.
    void PassOnKey(wxKeyEvent &e, bool down);
    void TakeCapture();
    void DropCapture();

    wxGLContext *m_context = nullptr;
    VaskCameraNavigation *m_pNavigation = nullptr;

    CropWindow m_cropWindow;
    bool m_bCropVisible = false;
    bool m_bCropInteract = false;

    CGLImage m_recordImage;
    // From the first drawing on: another program destroying the view's or
    // the main window's X window ends the program (VaskApp).
    DestroyedWindowWatch m_destroyWatch;
    GLuint m_skyTexture = 0;
    unsigned char *m_pSkyPixels = nullptr;
    bool m_bFirstPaint = true;
    bool m_bFrozen = false;
    bool m_bMoreFrames = false;
    bool m_bPreviewRefining = false;
    bool m_bRecording = true;

    int m_prevX = -1, m_prevY = -1;
    int m_curX = 0, m_curY = 0;
    bool m_bLeftHeld = false, m_bRightHeld = false, m_bAnyHeld = false;
    int m_leftDownX = 0, m_leftDownY = 0;
    int m_rightDownX = 0, m_rightDownY = 0;
    int m_walkScreenX = 0, m_walkScreenY = 0;

    double m_rollAccum = 0, m_pitchAccum = 0;
    double m_yawAccum = 0, m_speedAccum = 0;
};
