// Keeps a movable, resizable crop rectangle and draws it over the GL view. OnMouse turns a press
// into a state (1 move, 2 top-left handle, 3 bottom-right handle) and records the start; DragBy
// then derives the rectangle from that start and the pointer's way, until a release or EndDrag
// sets the state to 0. DrawIn fits the stored rectangle to the present view before drawing it.
// Images and colours must be loaded before OnDraw, and the texture calls need the GL context
// current, except ForgetTextures, which is for when it is not.
#define APP_SOURCE "app/CropWindow"
#include "CropWindow.h"

#include <GL/gl.h>

#include <algorithm>

#include "AppAssert.h"
#include "AssetManager.h"
#include "dprintf.h"

namespace {

// OpenGL errors of the crop window only go to the trace output.
void TraceGL(const char *where)
{
    // glGetError hands out one recorded error per call, so the loop runs until none is left.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        dprintf("CropWindow %s: OpenGL error 0x%x\n", where, unsigned(error));
}

// A quad with the image upright: its first row at the top.
void TexturedQuad(int x1, int y1, int x2, int y2, float fw, float fh)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(x1, y1);
    glTexCoord2f(fw, 0.0f);
    glVertex2i(x2, y1);
    glTexCoord2f(fw, fh);
    glVertex2i(x2, y2);
    glTexCoord2f(0.0f, fh);
    glVertex2i(x1, y2);
    glEnd();
}

// A handle's drag along one axis: the side grows by the pointer's way (the
// top-left handle moves the position with it and shrinks the side). At the
// minimum the side stops and the dragged corner pushes the rectangle along:
// the drag's start and the pointer's correction take the rest of the way.
void SizeAlong(bool topLeft, int way, int minimum, int &position, int &side, int &start, int &correction)
{
    if (topLeft)
        position += way;
    side += topLeft ? -way : way;
    if (side >= minimum)
        return;
    // Bottom-right handle, side 100, minimum 78, way -30: the side would be 70, so over is 8 and
    // the side stays 78. Start and correction both drop by 8. The next step at the same pointer
    // has way -22, which gives side 78 again with the position 8 further left.
    const int over = minimum - side;
    side = minimum;
    const int push = topLeft ? over : -over;
    start += push;
    correction += push;
}

} // namespace

CropWindow::CropWindow()
{
    int minW = 78, minH = 60;
    SetMinSize(minW, minH);
    SetSize(m_width, m_height);
}

CropWindow::~CropWindow() = default;

void CropWindow::SetSize(int width, int height)
{
    VaskGLWindow::SetSize(width, height);
}

void CropWindow::CalcBounds()
{
    // The base's bounds come first, as the inside lines are measured from them.
    VaskGLWindow::CalcBounds();
    m_insideTop = m_y + m_topBarHeight;
    m_insideBottom = m_bottom - m_bottomBarHeight;
}

// Both edges count as inside.
bool CropWindow::IsCropWindow(int x, int y) const
{
    return x >= m_x && x <= m_right && y >= m_y && y <= m_bottom;
}

// Negative offsets count from the right or bottom edge: with m_x 10 and width 100, an x1 of 5
// means 15 and an x1 of -20 means 90.
bool CropWindow::InRegion(int x, int y, const region &r) const
{
    const int x1 = r.x1 >= 0 ? m_x + r.x1 : m_x + m_width + r.x1;
    const int x2 = r.x2 >= 0 ? m_x + r.x2 : m_x + m_width + r.x2;
    const int y1 = r.y1 >= 0 ? m_y + r.y1 : m_y + m_height + r.y1;
    const int y2 = r.y2 >= 0 ? m_y + r.y2 : m_y + m_height + r.y2;
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

// Returns true only for an event it used, so the caller can pass the others on.
bool CropWindow::OnMouse(wxMouseEvent &e)
{
    const int x = e.GetX(), y = e.GetY();
    if (e.LeftDown())
    {
        // The handles lie on the bars: they are tried first.
        if (IsRegionResizeTopLeft(x, y))
            m_state = 2;
        else if (IsRegionResizeBottomRight(x, y))
            m_state = 3;
        else if (IsRegionTopBar(x, y) || IsRegionBottomBar(x, y))
            m_state = 1;
        else
            return false;
        CaptureMouse();
        // Copies m_state, so the state has to be chosen before this call.
        StartDrag();
        return true;
    }
    if (e.LeftUp())
    {
        // A release without a drag of its own is left to others, and the mouse is not released
        // without a capture.
        if (m_state < 1 || m_state > 3)
            return false;
        m_state = 0;
        ReleaseMouse();
        return true;
    }
    return false;
}

// A view of 1000 by 500 gives position 300, 150 and size 400 by 200. Only the rectangle is stored;
// DrawIn passes the size on.
void CropWindow::PlaceIn(int viewWidth, int viewHeight)
{
    m_rect.x = int(0.3 * viewWidth);
    m_rect.y = int(0.3 * viewHeight);
    m_rect.width = int(0.4 * viewWidth);
    m_rect.height = int(0.4 * viewHeight);
}

// Feeds OnMouse a made-up release, so state and capture end the usual way; with no drag running it
// does nothing.
void CropWindow::EndDrag()
{
    wxMouseEvent release(wxEVT_LEFT_UP);
    OnMouse(release);
}

void CropWindow::StartDrag()
{
    m_dragMode = m_state;
    m_dragStart = m_rect;
    m_correctionX = 0;
    m_correctionY = 0;
}

// The pointer values are the way since the press, not a position. Each step starts again from
// m_dragStart, so a move stopped at the view's edge comes back when the pointer does.
void CropWindow::DragBy(int pointerX, int pointerY, int viewWidth, int viewHeight)
{
    const int W = viewWidth, H = viewHeight;
    const int dx = pointerX - m_correctionX;
    const int dy = pointerY - m_correctionY;
    int nx = m_dragStart.x, ny = m_dragStart.y, nw = m_dragStart.width, nh = m_dragStart.height;
    int minW = 0, minH = 0;
    GetMinSize(minW, minH);
    // In a view smaller than the minimum, the view's own size becomes the minimum.
    minW = std::min(minW, W);
    minH = std::min(minH, H);

    if (m_dragMode == 1)
    {
        nx += dx;
        ny += dy;
    }
    else if (m_dragMode == 2 || m_dragMode == 3)
    {
        const bool topLeft = m_dragMode == 2;
        SizeAlong(topLeft, dx, minW, nx, nw, m_dragStart.x, m_correctionX);
        SizeAlong(topLeft, dy, minH, ny, nh, m_dragStart.y, m_correctionY);
    }
    // Matters for a plain move too: PlaceIn makes a rectangle 60 wide in a view of 150, and the
    // first drag step widens it to the minimum of 78.
    nw = std::max(nw, minW);
    nh = std::max(nh, minH);
    // Keeps the far edge at W - 1 or less: with W 500 and width 100, a position of 450 becomes
    // 399.
    if (nx + nw >= W)
        nx = W - nw - 1;
    if (ny + nh >= H)
        ny = H - nh - 1;
    // Comes last so that zero wins: a side as long as the view gives -1 above. A side that is too
    // long is not cut here but in DrawIn.
    nx = std::max(nx, 0);
    ny = std::max(ny, 0);

    m_rect.x = nx;
    m_rect.y = ny;
    m_rect.width = nw;
    m_rect.height = nh;
    SetSize(nw, nh);
}

void CropWindow::DrawIn(int viewWidth, int viewHeight)
{
    const int W = viewWidth, H = viewHeight;
    // A view squeezed below 2 pixels would store a width or height of 0 or
    // -1 that outlives the squeeze: the rectangle waits for a usable size.
    if (W >= 2 && H >= 2)
    {
        m_rect.x = std::max(m_rect.x, 0);
        m_rect.y = std::max(m_rect.y, 0);
        // The size is cut before the position is moved, as the position depends on it: in a view
        // of 200, x 50 and width 300 become width 199 and then x 0.
        if (m_rect.width >= W)
            m_rect.width = W - 1;
        if (m_rect.x + m_rect.width >= W)
            m_rect.x = W - m_rect.width - 1;
        if (m_rect.height >= H)
            m_rect.height = H - 1;
        if (m_rect.y + m_rect.height >= H)
            m_rect.y = H - m_rect.height - 1;
    }
    SetSize(m_rect.width, m_rect.height);
    Draw(m_rect.x, m_rect.y);
}

void CropWindow::LoadUIImages(AssetManager &assets)
{
    const VaskBitmapACache *states = nullptr;
    assets.LoadImagesCached("bui_crop_resizer_states.sts", states);
    AppAssert(states);
    CopyImageCache(m_resizerTextures, *states);
    TraceGL("LoadUIImages (handles)");
    const Bitmap *title = nullptr;
    assets.LoadImageCached("bui_crop_title.sts", title);
    AppAssert(title);
    m_titleImage.Copy(*title);
    TraceGL("LoadUIImages (title)");
}

void CropWindow::LoadColours(AssetManager &assets)
{
    assets.GetColour("cropgrey", m_frameColour);
    assets.GetColour("CROP_VIEW_COLOR", m_viewColour);
    TraceGL("LoadColours");
}

void CropWindow::ReleaseTextures()
{
    m_titleImage.Clear();
    m_resizerTextures.Clear();
}

void CropWindow::ForgetTextures()
{
    // Without a current context a texture cannot be deleted: the objects go,
    // their names stay with the context that owns them.
    m_titleImage = CGLImage();
    // Only a slot that owns its image deletes it, and every slot's pointer is cleared so that none
    // dangles. The images must be loaded again before the next OnDraw.
    for (auto &slot : m_resizerTextures.m_images)
    {
        if (slot.bOwn)
            delete slot.pVal;
        slot.pVal = nullptr;
        slot.bOwn = false;
    }
}

void CropWindow::DrawHandle(const CGLImage &image, int x1, int y1, int x2, int y2, bool turned)
{
    const float fw = image.GetfTexWidth(), fh = image.GetfTexHeight();
    glBindTexture(GL_TEXTURE_2D, image.GetImage());
    if (!turned)
    {
        TexturedQuad(x1, y1, x2, y2, fw, fh);
        return;
    }
    // Swaps the texture corners in both directions, which turns the picture by 180 degrees, so one
    // handle image serves both corners.
    glBegin(GL_QUADS);
    glTexCoord2f(fw, fh);
    glVertex2i(x1, y1);
    glTexCoord2f(0.0f, fh);
    glVertex2i(x2, y1);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(x2, y2);
    glTexCoord2f(fw, 0.0f);
    glVertex2i(x1, y2);
    glEnd();
}

// Draws the bars first, then title and handles on top of them, and the tinted inside last.
// Lighting, texturing and blending are left switched off, so later drawing must enable what it
// needs.
void CropWindow::OnDraw()
{
    const int l = m_x, t = m_y, r = m_right, b = m_bottom;
    const int it = m_insideTop, ib = m_insideBottom;

    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glShadeModel(GL_SMOOTH);

    glColor4d(m_frameColour.r, m_frameColour.g, m_frameColour.b, m_frameColour.a);
    glBegin(GL_POLYGON);
    glVertex2i(l, t);
    glVertex2i(r, t);
    glVertex2i(r, it - 1);
    glVertex2i(l, it - 1);
    glEnd();
    glBegin(GL_POLYGON);
    glVertex2i(l, ib);
    glVertex2i(r, ib);
    glVertex2i(r, b);
    glVertex2i(l, b);
    glEnd();

    glEnable(GL_TEXTURE_2D);
    // Replace mode shows the images in their own colours; otherwise the frame colour set above
    // could tint them.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const int iw = m_titleImage.GetWidth(), ih = m_titleImage.GetHeight();
    if (m_titleImage.GetImage() != 0)
    {
        // Centres the title: edges at 100 and 300 with an image 50 wide give 175.
        const int tx = (l + r) / 2 - iw / 2;
        const int ty = t + 2;
        glBindTexture(GL_TEXTURE_2D, m_titleImage.GetImage());
        TexturedQuad(tx, ty, tx + iw, ty + ih, m_titleImage.GetfTexWidth(), m_titleImage.GetfTexHeight());
    }

    const int hw = m_resizerTextures.GetWidth(), hh = m_resizerTextures.GetHeight();
    const CGLImage *topLeft = nullptr, *bottomRight = nullptr;
    // The handle being dragged gets the pressed picture. A missing picture asserts, as the pointer
    // is followed below.
    if (!m_resizerTextures.GetImage(m_state == 2 ? VIT_OFF_DOWN : VIT_OFF, topLeft))
        AppAssert(0);
    if (!m_resizerTextures.GetImage(m_state == 3 ? VIT_OFF_DOWN : VIT_OFF, bottomRight))
        AppAssert(0);
    DrawHandle(*topLeft, l + 2, t + 2, l + 2 + hw, t + 2 + hh, false);
    DrawHandle(*bottomRight, r - 2 - hw, b - 2 - hh, r - 2, b - 2, true);
    glBindTexture(GL_TEXTURE_2D, 0);

    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Adds the colour times its alpha to what is already there, so the inside can only get
    // brighter: 0.5 at alpha 0.2 adds 0.1.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4d(m_viewColour.r, m_viewColour.g, m_viewColour.b, m_viewColour.a);
    glBegin(GL_QUADS);
    glVertex2i(l, it);
    glVertex2i(r, it);
    glVertex2i(r, ib - 1);
    glVertex2i(l, ib - 1);
    glEnd();
    glDisable(GL_BLEND);
    TraceGL("OnDraw");
}
