#pragma once
// The borderless main window's own title strip: it shows the title text and
// moves the whole window while the user drags it with the left button. The
// file menu button and the minimise and close buttons are its children.
#include <wx/string.h>
#include <wx/window.h>

class wxDC;

class VaskTitleWidget : public wxWindow
{
public:
    VaskTitleWidget(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style, const wxString &title);
    // A strip destroyed in the middle of a drag ends it: the capture given
    // back, idle processing started again.
    ~VaskTitleWidget() override;

    // An empty text gives an empty strip.
    void ResetTitleText(wxString text);
    const wxString &GetTitleText() const { return m_titleText; }
    bool IsDragging() const { return m_bDragging; }

    void OnLeftDown(wxMouseEvent &event);
    void OnMouseMove(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnCaptureLost(wxMouseCaptureLostEvent &event);
    void OnPaint(wxPaintEvent &event);
    void Draw(wxDC &dc);

private:
    // Only the release or lost capture that ends a drag restarts idle processing.
    void EndDrag();

    bool m_bDragging = false;
    int m_windowX = 0;
    int m_windowY = 0;
    int m_pointerX = 0;
    int m_pointerY = 0;
    wxString m_titleText;

    wxDECLARE_EVENT_TABLE();
};
