// Turns the rows a renderer has finished into upright pictures on screen, block by block, and
// carries its progress to the status line. The renderer writes a bottom-up Bitmap and calls a
// callback's UpdateImageBlock; the callback hands the block to its window, which copies or
// resamples it with the rows reversed and draws it at once. Callbacks may then yield to the GUI,
// so paints, closes and even the window's destruction can happen in the middle of a render. The
// closing flags, the callbacks' window pointer and m_bClosed carry that news back, and
// UpdateImageBlock answers 0 to stop.
#define APP_SOURCE "app/RenderImageWindow"
#include "RenderImageWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/pen.h>

#include "AppAssert.h"
#include "Bitmap.h"
#include "GraphicsFunctions.h"
#include "VaskApp.h"
#include "VaskText.h"

namespace {

// Handlers that run in here may close or destroy the calling window, so callers must not rely on
// its state afterwards. The true argument makes a nested yield return quietly instead of raising
// an error.
void YieldToGui()
{
    if (wxTheApp)
        wxTheApp->Yield(true);
}

// Pixel (x, y) as red, green and blue; a one-channel bitmap is grey.
inline void ReadRGB(const Bitmap &bm, int x, int y, unsigned char *out)
{
    const unsigned char *p = bm.Pixel(x, y);
    if (bm.format == 1)
    {
        out[0] = out[1] = out[2] = p[0];
        return;
    }
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
}

// Columns x1 .. x1 + w - 1 of the rows topRow down to topRow - h + 1, as
// upright RGB rows; the rectangle lies inside the bitmap.
std::vector<unsigned char> UprightRGB(const Bitmap &bm, int x1, int topRow, int w, int h)
{
    // The sizes are widened before multiplying, so a large picture does not overflow int. With
    // topRow 9 and h 3 the rows are copied in the order 9, 8, 7.
    std::vector<unsigned char> buffer(size_t(w) * size_t(h) * 3);
    unsigned char *out = buffer.data();
    for (int k = 0; k < h; ++k)
    {
        const int row = topRow - k;
        if (bm.PixelSize() == 3)
        {
            // Three-byte pixels already have the output's layout, so a whole row is copied at
            // once; other formats go through ReadRGB pixel by pixel.
            std::memcpy(out, bm.Pixel(x1, row), size_t(w) * 3);
            out += size_t(w) * 3;
            continue;
        }
        for (int c = 0; c < w; ++c, out += 3)
            ReadRGB(bm, x1 + c, row, out);
    }
    return buffer;
}

wxBitmap ToGuiBitmap(std::vector<unsigned char> &rgb, int w, int h)
{
    // The image only borrows the buffer; the GUI bitmap is a copy.
    wxImage image(w, h, rgb.data(), true);
    return wxBitmap(image);
}

// Clips the inclusive block to the bitmap; false when nothing is left.
bool ClipBlock(const Bitmap &bm, int &x1, int &y1, int &x2, int &y2)
{
    // On a bitmap 4 wide, columns -2 to 5 become 0 to 3, while columns 6 to 9 become 6 to 3, which
    // the final test rejects. The arguments are changed even when the answer is false.
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, bm.width - 1);
    y2 = std::min(y2, bm.height - 1);
    return x1 <= x2 && y1 <= y2;
}

// The caller owns the result. A new bitmap's pixels are undefined until Clear fills them with the
// background brush.
wxBitmap *NewBlackBitmap(int w, int h)
{
    auto *bitmap = new wxBitmap(w, h, wxBITMAP_SCREEN_DEPTH);
    wxMemoryDC dc(*bitmap);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    // A bitmap can be selected into only one DC at a time, so it is released before the caller
    // gets it.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace

bool CheckFor2Thingie(float scale)
{
    if (scale < 1.0f)
        scale = 1.0f / scale;
    // Zero, NaN and what no int holds are no power of two here.
    if (!(scale < 1073741824.0f))
        return false;
    const int n = int(scale);
    if (n <= 0)
        return false;
    if (n == 1)
        return true;
    int p = 1;
    while (p < n)
        p *= 2;
    return p == n;
}

void Resample(Bitmap *source, int x1, int y1, int width, int height, float ScaleFactor, wxBitmap &out, int maxWidth,
              int maxHeight)
{
    AppAssert(source);
    AppAssert(width > 0);
    AppAssert(height > 0);
    AppAssert(x1 >= 0);
    AppAssert(y1 >= 0);
    // A corner beyond the right or bottom edge makes the size zero or negative here, which leads
    // to the empty bitmap below.
    if (x1 + width > source->width)
        width = source->width - x1;
    if (y1 + height > source->height)
        height = source->height - y1;
    AppAssert(CheckFor2Thingie(ScaleFactor));
    if (width <= 0 || height <= 0 || source->Empty())
    {
        out = wxBitmap();
        return;
    }
    // y1 counts down from the top but rows are stored bottom-up: with a height of 100 and y1 of
    // 10, the first row read is 89.
    const int top = source->height - 1 - y1;

    if (ScaleFactor == 1.0f)
    {
        std::vector<unsigned char> rgb = UprightRGB(*source, x1, top, width, height);
        out = ToGuiBitmap(rgb, width, height);
        return;
    }

    // Rounding up keeps a partly covered last pixel: 10 columns at 0.25 give 3.
    int resample_xsize = int(std::ceil(double(width) * double(ScaleFactor)));
    int resample_ysize = int(std::ceil(double(height) * double(ScaleFactor)));
    if (maxWidth != -1 && maxWidth < resample_xsize)
        resample_xsize = maxWidth;
    if (maxHeight != -1 && maxHeight < resample_ysize)
        resample_ysize = maxHeight;
    AppAssert((resample_xsize > 0) && (resample_ysize > 0));

    // The image starts out black, so pixels that put skips or the loops never reach stay black.
    wxImage image(resample_xsize, resample_ysize, true);
    unsigned char *data = image.GetData();
    auto put = [&](int c, int r, int sx, int sy) {
        if (sx < 0 || sx >= source->width || sy < 0 || sy >= source->height)
            return;
        ReadRGB(*source, sx, sy, data + (size_t(r) * size_t(resample_xsize) + size_t(c)) * 3);
    };
    if (ScaleFactor < 1.0f)
    {
        // Every step-th pixel is taken without averaging: at 0.25 the step is 4 and 10 columns
        // yield offsets 0, 4 and 8.
        const int step = int(1.0f / ScaleFactor);
        for (int r = 0; r < resample_ysize; ++r)
            for (int c = 0; c < resample_xsize; ++c)
                put(c, r, x1 + c * step, top - r * step);
    }
    else
    {
        // A fractional scale repeats pixels by its whole part only. 4 columns at 2.5 make an image
        // 10 wide, but just 8 columns are filled; the cap keeps c / n inside the rectangle.
        const int n = int(ScaleFactor);
        const int cols = std::min(resample_xsize, width * n);
        const int rows = std::min(resample_ysize, height * n);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                put(c, r, x1 + c / n, top - r / n);
    }
    out = wxBitmap(image);
}

// --- the still render window ---------------------------------------------

wxBEGIN_EVENT_TABLE(RenderImageWindow, wxWindow) EVT_PAINT(RenderImageWindow::OnPaint)
    EVT_CLOSE(RenderImageWindow::OnCloseHdlr) EVT_ERASE_BACKGROUND(RenderImageWindow::OnEraseBackground)
        wxEND_EVENT_TABLE()

            RenderImageWindow::RenderImageWindow(wxWindow *parent, wxPoint pos, wxSize size)
    : wxWindow(parent, wxID_ANY, pos, size, 0, wxPanelNameStr)
{}

// The callbacks are told first so that they drop their pointer to this window before it goes; the
// owner hears last, when the bitmap is already freed.
RenderImageWindow::~RenderImageWindow()
{
    // Only a running render's callbacks still exist.
    if (m_bRendering)
    {
        if (m_pRenderCallBack)
            m_pRenderCallBack->SetClosing();
        if (m_pShadowRenderCallBack)
            m_pShadowRenderCallBack->SetClosing();
    }
    delete m_pBitmap;
    m_pBitmap = nullptr;
    if (m_onClosed)
    {
        // The handler is moved out and the member emptied before the call, so nothing done inside
        // it can trigger it a second time.
        std::function<void()> onClosed = std::move(m_onClosed);
        m_onClosed = nullptr;
        onClosed();
    }
}

void RenderImageWindow::UpdateRegion(int x1, int y1, int x2, int y2, int yield)
{
    if (m_bClosed)
        return;
    {
        // The inner scope ends the client DC before the yield, because a DC must not outlive its
        // window.
        wxClientDC dc(this);
        const wxPen pen = dc.GetPen();
        dc.SetPen(*wxTRANSPARENT_PEN);
        RenderBitmapSegment(&dc, x1, y1, x2, y2);
        dc.SetPen(pen);
    }
    // The window may be gone after this.
    if (yield)
        YieldToGui();
}

int RenderImageWindow::UpdateStatusLabel(const char *text)
{
    wxGetApp().StatusMessage(ToWx(text ? text : ""));
    return 1;
}

int RenderImageWindow::UpdatePercComplete(float percent)
{
    wxGetApp().StatusPercentage(percent);
    return 1;
}

void RenderImageWindow::RenderBitmap(wxDC *pDC)
{
    AppAssert(pDC);
    const Bitmap *bm = m_pBitmap;
    if (!bm || bm->Empty() || bm->width <= 0 || bm->height <= 0)
        return;
    const int W = bm->width, H = bm->height;
    if (bm->PixelSize() == 3)
    {
        std::vector<unsigned char> rgb = UprightRGB(*bm, 0, H - 1, W, H);
        wxBitmap image = ToGuiBitmap(rgb, W, H);
        wxMemoryDC source(image);
        pDC->Blit(0, 0, W, H, &source, 0, 0, wxCOPY, false);
        return;
    }
    unsigned char rgb[3];
    // Other formats are drawn point by point with a pen for each colour, far slower than the blit
    // above. Row y lands at H - 1 - y, so row 0 is the bottom line.
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
        {
            ReadRGB(*bm, x, y, rgb);
            pDC->SetPen(wxPen(wxColour(rgb[0], rgb[1], rgb[2])));
            pDC->DrawPoint(x, H - 1 - y);
        }
}

void RenderImageWindow::RenderBitmapSegment(wxDC *pDC, int x1, int y1, int x2, int y2)
{
    AppAssert(pDC);
    const Bitmap *bm = m_pBitmap;
    if (!bm || bm->Empty() || !ClipBlock(*bm, x1, y1, x2, y2))
        return;
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    // y2 is the block's highest row on screen. In a bitmap 100 high, rows 20 to 29 are copied from
    // 29 down and drawn at y = 70.
    std::vector<unsigned char> rgb = UprightRGB(*bm, x1, y2, w, h);
    const wxBitmap block = ToGuiBitmap(rgb, w, h);
    pDC->DrawBitmap(block, x1, bm->height - 1 - y2, false);
}

void RenderImageWindow::Draw(wxDC &dc)
{
    if (m_bClosed)
        return;
    // While a render runs, a paint without a pending erase draws nothing, since UpdateRegion puts
    // the blocks on screen. After an erase the picture so far has to be restored from the bitmap.
    if (m_bErasePending)
    {
        if (m_pBitmap && !m_pBitmap->Empty())
        {
            wxImage image;
            if (ConvertTo(image, *m_pBitmap) && image.IsOk())
            {
                // Mirror(false) flips top to bottom, which turns the bottom-up rows upright.
                const wxBitmap upright(image.Mirror(false));
                wxMemoryDC source;
                source.SelectObjectAsSource(upright);
                dc.Blit(0, 0, m_pBitmap->width, m_pBitmap->height, &source, 0, 0, wxCOPY, false);
            }
        }
        m_bErasePending = 0;
    }
    if (!m_bRendering)
    {
        const wxPen pen = dc.GetPen();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DestroyClippingRegion();
        RenderBitmap(&dc);
        dc.SetPen(pen);
    }
}

void RenderImageWindow::OnPaint(wxPaintEvent &)
{
    // The paint DC must be made even when Draw returns at once; without it the area stays invalid
    // and paint events keep coming.
    wxPaintDC dc(this);
    Draw(dc);
}

// The flag lets the next Draw restore the picture even in the middle of a render.
void RenderImageWindow::OnEraseBackground(wxEraseEvent &)
{
    // Consumed: the library never clears the picture.
    if (m_pBitmap)
        m_bErasePending = 1;
}

void RenderImageWindow::OnCloseHdlr(wxCloseEvent &event)
{
    // Set before anything else, so UpdateRegion and Draw do nothing from here on, whichever way
    // the close continues.
    m_bClosed = 1;
    if (m_bRendering)
    {
        // The renderer still writes into the bitmap and its driver still
        // holds the window: stop the render and leave the rest to the driver,
        // which closes the window once the render has returned.
        if (m_pRenderCallBack)
            m_pRenderCallBack->SetClosing();
        if (m_pShadowRenderCallBack)
            m_pShadowRenderCallBack->SetClosing();
        Hide();
        // The veto tells the code that asked for the close that the window still exists; a forced
        // close does not allow one.
        if (event.CanVeto())
            event.Veto();
        return;
    }
    // The null pointer makes the destructor's own delete harmless. Destroy comes last because the
    // object may be gone after it.
    delete m_pBitmap;
    m_pBitmap = nullptr;
    Destroy();
}

// --- the still render's callbacks ----------------------------------------

int MyRenderCallback::UpdateStatusLabel(const char *text, int yield)
{
    if (m_bClosing)
        return 0;
    if (m_pWindow)
        m_pWindow->UpdateStatusLabel(text);
    if (yield)
        YieldToGui();
    // A close during the yield is not reported here; the next call answers 0.
    return 1;
}

int MyRenderCallback::UpdatePercComplete(float percent, int yield)
{
    if (m_bClosing)
        return 0;
    if (m_pWindow)
        m_pWindow->UpdatePercComplete(percent);
    if (yield)
        YieldToGui();
    return 1;
}

int MyRenderCallback::UpdateImageBlock(int x1, int y1, int x2, int y2, int yield)
{
    if (m_bClosing)
        return 0;
    if (!m_pWindow)
        return 1;
    m_pWindow->UpdateRegion(x1, y1, x2, y2, yield);
    // The yield inside may have closed this callback or the window.
    if (m_bClosing || !m_pWindow || m_pWindow->m_bClosed)
        return 0;
    return 1;
}

// Dropping the pointer along with setting the flag lets UpdateImageBlock return from a yield that
// destroyed the window without touching it.
void MyRenderCallback::SetClosing()
{
    m_bClosing = 1;
    m_pWindow = nullptr;
}

// The coordinates are ignored; the call serves to notice a close and to keep the GUI responsive
// during the shadow pass.
int ShadowRenderCallback::UpdateImageBlock(int, int, int, int, int yield)
{
    if (m_bClosing)
        return 0;
    if (m_pWindow && m_pWindow->m_bClosed)
        return 0;
    if (yield)
        YieldToGui();
    return 1;
}

// --- the zoom render window ----------------------------------------------

ZoomRenderImageWindow::ZoomRenderImageWindow() = default;

ZoomRenderImageWindow::~ZoomRenderImageWindow()
{
    ClearBitmaps();
}

// Reset runs first because it works out the display size the control is made with. m_bCreated is
// still false on a first call, so Reset does not resize a window that does not exist yet.
bool ZoomRenderImageWindow::Create(int renderWidth, int renderHeight, float scale, int x, int y, wxWindow *parent)
{
    Reset(renderWidth, renderHeight, scale);
    const bool made = VaskControl::Create(x, y, m_DisplaySizeX, m_DisplaySizeY, parent, -1, nullptr, 0);
    m_bCreated = true;
    return made;
}

// Each new size is compared with the stored one before replacing it. 800 x 600 at 0.5 gives 400 x
// 300, and repeating the call keeps the bitmaps with their old pixels; a width of 805 gives 402.5,
// is stored as 402 and so rebuilds them each time.
void ZoomRenderImageWindow::Reset(int renderWidth, int renderHeight, float scale)
{
    bool changed = m_pBitmap == nullptr;
    InitScaleSize = scale;
    if (renderWidth != m_RenderSizeX || renderHeight != m_RenderSizeY)
        changed = true;
    m_RenderSizeX = renderWidth;
    m_RenderSizeY = renderHeight;
    // A product with a fraction never equals the stored size: it always counts as a change.
    const double displayX = double(renderWidth) * double(scale);
    const double displayY = double(renderHeight) * double(scale);
    if (double(m_DisplaySizeX) != displayX)
        changed = true;
    m_DisplaySizeX = int(displayX);
    if (double(m_DisplaySizeY) != displayY)
        changed = true;
    m_DisplaySizeY = int(displayY);
    if (!changed)
        return;
    ClearBitmaps();
    m_pBitmap = new Bitmap(renderWidth, renderHeight, 3, 0);
    // m_currentstate collects the blocks of the frame; m_pDrawBuffer is only OnDraw's intermediate
    // copy. Both have the display size, not the render size.
    m_currentstate = NewBlackBitmap(m_DisplaySizeX, m_DisplaySizeY);
    m_pDrawBuffer = NewBlackBitmap(m_DisplaySizeX, m_DisplaySizeY);
    if (m_bCreated)
        VaskWindow::SetSize(m_DisplaySizeX, m_DisplaySizeY);
}

// The null pointers make Reset build everything again. OnDraw asserts on them, so no paint may
// come before that Reset.
void ZoomRenderImageWindow::ClearBitmaps()
{
    delete m_pBitmap;
    m_pBitmap = nullptr;
    delete m_currentstate;
    m_currentstate = nullptr;
    delete m_pDrawBuffer;
    m_pDrawBuffer = nullptr;
}

bool ZoomRenderImageWindow::UpdateImageBlock(int x1, int y1, int x2, int y2)
{
    Bitmap *bm = m_pBitmap;
    AppAssert(bm);
    if (bm->Empty() || !ClipBlock(*bm, x1, y1, x2, y2))
        return true;
    // Resample wants the distance from the picture's top. With a height of 480, rows 100 to 119
    // give top 360, and at scale 0.5 the block is drawn at y = 180.
    const int top = bm->height - y2 - 1;
    wxBitmap block;
    Resample(bm, x1, top, x2 - x1 + 1, y2 - y1 + 1, InitScaleSize, block, -1, -1);
    if (!block.IsOk())
        return true;
    const int x = int(double(x1) * double(InitScaleSize));
    const int y = int(double(top) * double(InitScaleSize));
    // The block goes into the kept image for later paints and, below, straight to the screen so
    // that it shows without waiting for one.
    if (m_currentstate && m_currentstate->IsOk())
    {
        wxMemoryDC display(*m_currentstate);
        display.DrawBitmap(block, x, y, false);
    }
    // m_bCreated is set even when creation failed, so the handle is tested too.
    if (m_bCreated && GetHandle())
    {
        wxClientDC dc(this);
        dc.DrawBitmap(block, x, y, false);
    }
    return true;
}

// Needs a Reset beforehand. The inner scope releases m_pDrawBuffer from the first DC so that the
// second can select it as its source.
void ZoomRenderImageWindow::OnDraw(wxDC *dc)
{
    AppAssert(dc);
    Bitmap *bm = m_pBitmap;
    AppAssert(bm);
    AppAssert(this->m_currentstate);
    {
        wxMemoryDC buffer(*m_pDrawBuffer);
        buffer.DrawBitmap(*m_currentstate, 0, 0, false);
    }
    wxMemoryDC buffer;
    buffer.SelectObjectAsSource(*m_pDrawBuffer);
    dc->Blit(0, 0, m_currentstate->GetWidth(), m_currentstate->GetHeight(), &buffer, 0, 0, wxCOPY, false);
}

void ZoomRenderImageWindow::OnMouseMove(int, int) {}
void ZoomRenderImageWindow::OnMouseOver() {}
void ZoomRenderImageWindow::OnMouseDownLeft() {}
void ZoomRenderImageWindow::OnMouseDownRight() {}
void ZoomRenderImageWindow::OnMouseButton() {}
void ZoomRenderImageWindow::OnMouseEntering() {}
void ZoomRenderImageWindow::OnMouseLeaving() {}

// --- the zoom render's callbacks -----------------------------------------

ZoomRenderCallBack::ZoomRenderCallBack(ZoomRenderImageWindow *riw) : m_pWindow(riw)
{
    AppAssert(riw);
    m_bClosing = 0;
}

ZoomRenderCallBack::~ZoomRenderCallBack() = default;

// Neither reports nor yields, and answers 1 even once closing: a zoom render learns of a close
// through UpdateImageBlock.
int ZoomRenderCallBack::UpdateStatusLabel(const char *, int)
{
    return 1;
}

int ZoomRenderCallBack::UpdatePercComplete(float, int)
{
    return 1;
}

int ZoomRenderCallBack::UpdateImageBlock(int x1, int y1, int x2, int y2, int yield)
{
    if (m_bClosing)
        return 0;
    // The result is taken before the yield, so a close during it takes effect at the next block.
    // Without a window the answer is 0.
    const bool drawn = m_pWindow ? m_pWindow->UpdateImageBlock(x1, y1, x2, y2) : false;
    if (yield)
        YieldToGui();
    return drawn ? 1 : 0;
}

void ZoomRenderCallBack::SetClosing()
{
    m_bClosing = 1;
    m_pWindow = nullptr;
}

ZoomShadowRenderCallBack::ZoomShadowRenderCallBack(ZoomRenderCallBack *zoomcb) : m_pZoomCallBack(zoomcb)
{
    AppAssert(zoomcb);
    m_bClosing = 0;
}

ZoomShadowRenderCallBack::~ZoomShadowRenderCallBack() = default;

int ZoomShadowRenderCallBack::UpdateStatusLabel(const char *text, int yield)
{
    // The call is virtual, so with an UplinkQueRenderCB behind the pointer the shadow pass reaches
    // the status line too. The image pass's callback must outlive this one.
    return m_pZoomCallBack->UpdateStatusLabel(text, yield);
}

int ZoomShadowRenderCallBack::UpdatePercComplete(float percent, int yield)
{
    return m_pZoomCallBack->UpdatePercComplete(percent, yield);
}

int ZoomShadowRenderCallBack::UpdateImageBlock(int, int, int, int, int yield)
{
    if (m_bClosing || m_pZoomCallBack->GetClosing())
        return 0;
    if (yield)
        YieldToGui();
    return 1;
}

UplinkQueRenderCB::~UplinkQueRenderCB() = default;

// The yield argument is ignored here and in UpdatePercComplete; only finished blocks let the GUI
// run.
int UplinkQueRenderCB::UpdateStatusLabel(const char *text, int)
{
    if (m_bClosing)
        return 0;
    wxGetApp().StatusMessage(ToWx(text ? text : ""));
    return 1;
}

int UplinkQueRenderCB::UpdatePercComplete(float percent, int)
{
    if (m_bClosing)
        return 0;
    wxGetApp().StatusPercentage(percent);
    return 1;
}
