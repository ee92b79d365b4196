#pragma once
// The OpenGL planet view. For now it owns its context, sets the camera up for
// its size and clears to black; the planet's drawing comes later.
#include <wx/glcanvas.h>

class Bitmap;

class VaskGLCanvas : public wxGLCanvas
{
public:
    VaskGLCanvas(wxWindow *parent, int id, const wxPoint &pos, const wxSize &size, long style,
                 const wxString &name);
    ~VaskGLCanvas() override;

    // Makes the view's context current; false when it cannot be (not shown yet).
    bool MakeCurrent();
    void SetPaused(bool paused) { m_paused = paused; }
    bool IsPaused() const { return m_paused; }
    void HaltCamera() { ++m_haltCount; }
    int HaltCount() const { return m_haltCount; }
    void Record(bool on) { m_recording = on; }
    bool IsRecording() const { return m_recording; }
    void Redraw();
    // Copies the view into the bitmap; false while the view draws no planet.
    bool Sample(Bitmap &out);

    // Clears the view to black.
    void Draw();

private:
    void OnPaint(wxPaintEvent &event);
    void OnEraseBackground(wxEraseEvent &event);

    wxGLContext *m_context = nullptr;
    bool m_paused = false;
    bool m_recording = false;
    int m_haltCount = 0;
};
