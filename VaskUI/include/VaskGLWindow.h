// A rectangle inside the OpenGL view, drawn with OpenGL over the picture; not a
// window of the GUI library. The view places and draws it every frame, passes
// it the mouse and marks it captured while the user drags it; derived overlays
// draw themselves in OnDraw. Drawing needs the view's context current and the
// view's projection set (pixels of the view).
#ifndef VASKUI_VASKGLWINDOW_H
#define VASKUI_VASKGLWINDOW_H

class VaskGLWindow
{
public:
    VaskGLWindow() = default;
    virtual ~VaskGLWindow();

    // Places the rectangle's top-left corner at (x, y) and draws it.
    virtual void Draw(int x, int y);
    // Where the last Draw placed it.
    virtual void GetLastPosition(int &x, int &y) const;
    // Each side is raised to its minimum when below it.
    virtual void SetSize(int w, int h);
    virtual void GetSize(int &w, int &h) const;
    // Applies from the next SetSize on; the current size stays.
    virtual void SetMinSize(int &w, int &h);
    virtual void GetMinSize(int &w, int &h) const;
    // The last column and row covered; a side below 1 becomes 1.
    virtual void CalcBounds();
    virtual void Paint();
    // The rectangle filled in the current colour.
    virtual void OnDraw();
    // Flat 2D state: no lighting, depth test, culling or blending, filled flat
    // polygons, an identity model-view (current afterwards) under the caller's projection.
    virtual void PrepareContext();

    // The view's drag state only; the GUI mouse capture stays the view's.
    bool IsCaptured() const { return m_bCaptured; }
    void CaptureMouse() { m_bCaptured = true; }
    void ReleaseMouse() { m_bCaptured = false; }

protected:
    bool m_bCaptured = false;
    int m_width = 10;
    int m_height = 10;
    int m_minWidth = 5;
    int m_minHeight = 5;
    // Set by Draw and CalcBounds; 0 before the first Draw.
    int m_x = 0;
    int m_y = 0;
    int m_right = 0;
    int m_bottom = 0;
};

#endif
