#pragma once
// The crop rectangle drawn over the planet view: a bar along the top (with
// the title) and one along the bottom to move it by, a resize handle in the
// top-left and the bottom-right corner, and the tinted inside. It recognises
// presses on its parts and keeps the crop rectangle the drags move and size;
// the view passes it the pointer and its own size.
#include <wx/event.h>

#include "Color.h"
#include "VaskGLTextureCache.h"
#include "VaskGLWindow.h"

class AssetManager;

class CropWindow : public VaskGLWindow
{
public:
    // Offsets from the left (x) or top (y) edge when 0 or more, from
    // x + width (y + height) when negative; both ends belong to the region.
    struct region
    {
        int x1, x2, y1, y2;
    };

    // The crop rectangle in view pixels, as kept between draws.
    struct Rect
    {
        int x = 0, y = 0, width = 0, height = 0;
    };

    CropWindow();
    // The textures need the view's context current: the view calls
    // ReleaseTextures (or ForgetTextures) first.
    ~CropWindow() override;

    void SetSize(int width, int height) override;
    void CalcBounds() override;
    void OnDraw() override;

    virtual bool IsMoving() const { return m_state == 1; }
    virtual bool IsRegionBottomBar(int x, int y) const { return InRegion(x, y, m_bottomBar); }
    virtual bool IsRegionTopBar(int x, int y) const { return InRegion(x, y, m_topBar); }
    virtual bool IsRegionResizeBottomRight(int x, int y) const { return InRegion(x, y, m_resizeBottomRight); }
    virtual bool IsRegionResizeTopLeft(int x, int y) const { return InRegion(x, y, m_resizeTopLeft); }

    bool IsResizing() const { return m_state == 2 || m_state == 3; }
    bool IsResizingTopLeft() const { return m_state == 2; }
    bool IsResizingBottomRight() const { return m_state == 3; }
    // 0 idle, 1 moving, 2 resizing by the top-left handle, 3 by the bottom-right one.
    int GetState() const { return m_state; }

    bool IsCropWindow(int x, int y) const;
    bool InRegion(int x, int y, const region &r) const;
    // Whether the window took the event: a left press on a handle or a bar
    // starts a drag, the left release ends one.
    bool OnMouse(wxMouseEvent &e);
    // As the left release: a lost capture ends the drag.
    void EndDrag();

    const Rect &GetRect() const { return m_rect; }
    // The middle 40 % of a view of viewWidth by viewHeight.
    void PlaceIn(int viewWidth, int viewHeight);
    // The pointer pointerX, pointerY from the press, in a view of viewWidth by viewHeight.
    // A bar moves the rectangle; a handle sizes it, never below the minimum
    // size (a handle dragged on past it pushes the rectangle along); the
    // rectangle stays inside the view.
    void DragBy(int pointerX, int pointerY, int viewWidth, int viewHeight);
    // Draws the rectangle brought inside a view of viewWidth by viewHeight.
    void DrawIn(int viewWidth, int viewHeight);

    // Once, at the view's first paint, with its context current.
    void LoadUIImages(AssetManager &assets);
    void LoadColours(AssetManager &assets);

    // Deletes the textures (context current) or drops them unreleased (no
    // context can be made current; they go with the context).
    void ReleaseTextures();
    void ForgetTextures();

    const ColorA &GetFrameColour() const { return m_frameColour; }
    const ColorA &GetViewColour() const { return m_viewColour; }
    int GetInsideTop() const { return m_insideTop; }
    int GetInsideBottom() const { return m_insideBottom; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetRight() const { return m_right; }
    int GetBottom() const { return m_bottom; }
    const CGLImage &GetTitleImage() const { return m_titleImage; }
    const VaskGLTextureCache &GetResizerTextures() const { return m_resizerTextures; }

protected:
    int m_state = 0;
    int m_topBarHeight = 20;
    int m_bottomBarHeight = 20;
    int m_insideTop = 0;
    int m_insideBottom = 0;
    region m_topBar{0, -1, 0, 19};
    region m_bottomBar{0, -1, -20, -1};
    region m_resizeTopLeft{2, 18, 2, 18};
    region m_resizeBottomRight{-19, -3, -19, -3};
    ColorA m_frameColour{0, 0, 0, 1};
    ColorA m_viewColour{1, 0, 0, 0.1};
    CGLImage m_titleImage;
    VaskGLTextureCache m_resizerTextures;
    Rect m_rect;
    // The drag's state at the press, its rectangle then and how far the
    // minimum size has pushed it along since.
    int m_dragMode = 0;
    Rect m_dragStart;
    int m_correctionX = 0, m_correctionY = 0;

private:
    // At a press on a bar or handle: the drag starts from the rectangle as it is.
    void StartDrag();
    void DrawHandle(const CGLImage &image, int x1, int y1, int x2, int y2, bool turned);
};
