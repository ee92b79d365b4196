#pragma once
// The windows a render is shown in while the renderer fills its bitmap, and
// the progress callbacks that feed them. The still window lies over the
// rendered part of the planet view and shows each block as it arrives; the
// zoom window shows the render queue's frames reduced by a power of two.
// Render bitmaps keep their rows bottom-up; everything drawn is upright.
#include <functional>

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

#include "RenderCallback.h"
#include "VaskControl.h"

class Bitmap;
class MyRenderCallback;
class ZoomRenderCallBack;
class wxDC;

// Nearest-neighbour copy of the rectangle (x1, y1, width, height) of source,
// y1 counted down from the picture's top row, scaled by ScaleFactor (a power
// of two or its inverse) into out, upright. The rectangle is clipped to the
// source (nothing left: out becomes an empty bitmap); -1 sets no limit.
void Resample(Bitmap *source, int x1, int y1, int width, int height, float ScaleFactor, wxBitmap &out, int maxWidth,
              int maxHeight);
// Whether the scale, or its inverse below 1, truncates to 1 or a power of two.
bool CheckFor2Thingie(float scale);

class RenderImageWindow : public wxWindow
{
public:
    RenderImageWindow(wxWindow *parent, wxPoint pos, wxSize size);
    // Frees the bitmap, tells a running render's callbacks to stop, then
    // tells the owner (once) that the window is gone.
    ~RenderImageWindow() override;

    void SetRenderCallBack(MyRenderCallback *callback) { m_pRenderCallBack = callback; }
    void SetShadowRenderCallBack(MyRenderCallback *callback) { m_pShadowRenderCallBack = callback; }
    MyRenderCallback *GetShadowRenderCallBack() const { return m_pShadowRenderCallBack; }
    // Called once, from the destructor.
    void SetOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }

    // Draws the finished block (inclusive, bitmap rows) now, then yields when
    // asked; a closed window does neither.
    void UpdateRegion(int x1, int y1, int x2, int y2, int yield);
    int UpdateStatusLabel(const char *text);
    int UpdatePercComplete(float percent);

    virtual void RenderBitmap(wxDC *pDC);
    virtual void RenderBitmapSegment(wxDC *pDC, int x1, int y1, int x2, int y2);
    // What a paint draws.
    void Draw(wxDC &dc);

    void OnPaint(wxPaintEvent &event);
    void OnEraseBackground(wxEraseEvent &event);
    void OnCloseHdlr(wxCloseEvent &event);

    // Written by the render's driver, which also reads them.
    Bitmap *m_pBitmap = nullptr; // owned
    int m_bRendering = 1;
    int m_bClosed = 0;
    int m_bErasePending = 0;
    MyRenderCallback *m_pRenderCallBack = nullptr;       // the driver's
    MyRenderCallback *m_pShadowRenderCallBack = nullptr; // the driver's

private:
    std::function<void()> m_onClosed;

    wxDECLARE_EVENT_TABLE();
};

// The image pass of a still render: status and percentage to the status
// line, blocks into the window; 0 once closing.
class MyRenderCallback : public RenderCallback
{
public:
    explicit MyRenderCallback(RenderImageWindow *window) : m_pWindow(window) { m_bClosing = 0; }

    int UpdateStatusLabel(const char *text, int yield) override;
    int UpdatePercComplete(float percent, int yield) override;
    int UpdateImageBlock(int x1, int y1, int x2, int y2, int yield) override;
    void SetClosing();

protected:
    RenderImageWindow *m_pWindow; // not owned; null once closing
};

// The shadow pass of a still render: reports like the image pass, draws nothing.
class ShadowRenderCallback : public MyRenderCallback
{
public:
    explicit ShadowRenderCallback(RenderImageWindow *window) : MyRenderCallback(window) {}

    int UpdateImageBlock(int x1, int y1, int x2, int y2, int yield) override;
};

class ZoomRenderImageWindow : public VaskControl
{
public:
    ZoomRenderImageWindow();
    ~ZoomRenderImageWindow() override;

    using VaskControl::Create;
    virtual bool Create(int renderWidth, int renderHeight, float scale, int x, int y, wxWindow *parent);
    // A new frame; the bitmaps are made again only when a size changed.
    void Reset(int renderWidth, int renderHeight, float scale);
    void ClearBitmaps();

    Bitmap *GetBitmap() const { return m_pBitmap; }
    void SetRenderCallBack(ZoomRenderCallBack *callback) { m_pRenderCallBack = callback; }
    ZoomRenderCallBack *GetRenderCallBack() const { return m_pRenderCallBack; }
    float GetCurrentScale() const { return InitScaleSize; }
    int GetDisplayWidth() const { return m_DisplaySizeX; }
    int GetDisplayHeight() const { return m_DisplaySizeY; }
    // The display image the blocks are drawn into.
    const wxBitmap *GetDisplayImage() const { return m_currentstate; }

    // Draws the finished block (inclusive, bitmap rows) at display scale.
    bool UpdateImageBlock(int x1, int y1, int x2, int y2);
    void OnDraw(wxDC *dc) override;

    // The window does not react to the mouse.
    void OnMouseMove(int x, int y) override;
    void OnMouseOver() override;
    void OnMouseDownLeft() override;
    void OnMouseDownRight() override;
    void OnMouseButton() override;
    void OnMouseEntering() override;
    void OnMouseLeaving() override;

private:
    Bitmap *m_pBitmap = nullptr;
    ZoomRenderCallBack *m_pRenderCallBack = nullptr; // not owned
    wxBitmap *m_currentstate = nullptr;
    int m_RenderSizeX = 0;
    int m_RenderSizeY = 0;
    int m_DisplaySizeX = 0;
    int m_DisplaySizeY = 0;
    float InitScaleSize = 1.0f;
    wxBitmap *m_pDrawBuffer = nullptr;
    bool m_bCreated = false;
};

// The image pass of a zoom render: blocks into the window, 0 once closing.
class ZoomRenderCallBack : public RenderCallback
{
public:
    explicit ZoomRenderCallBack(ZoomRenderImageWindow *riw);
    virtual ~ZoomRenderCallBack();

    int UpdateStatusLabel(const char *text, int yield) override;
    int UpdatePercComplete(float percent, int yield) override;
    int UpdateImageBlock(int x1, int y1, int x2, int y2, int yield) override;
    void SetClosing();
    bool GetClosing() const { return m_bClosing != 0; }

protected:
    ZoomRenderImageWindow *m_pWindow; // not owned; null once closing
};

// The shadow pass of a zoom render: reports through the image pass's
// callback and stops with it; draws nothing.
class ZoomShadowRenderCallBack : public RenderCallback
{
public:
    explicit ZoomShadowRenderCallBack(ZoomRenderCallBack *zoomcb);
    virtual ~ZoomShadowRenderCallBack();

    int UpdateStatusLabel(const char *text, int yield) override;
    int UpdatePercComplete(float percent, int yield) override;
    int UpdateImageBlock(int x1, int y1, int x2, int y2, int yield) override;

private:
    ZoomRenderCallBack *m_pZoomCallBack; // not owned
};

// The render queue's callback: also status and percentage to the status line.
class UplinkQueRenderCB : public ZoomRenderCallBack
{
public:
    explicit UplinkQueRenderCB(ZoomRenderImageWindow *window) : ZoomRenderCallBack(window) {}
    ~UplinkQueRenderCB() override;

    int UpdateStatusLabel(const char *text, int yield) override;
    int UpdatePercComplete(float percent, int yield) override;
};
