// The caption strip of a borderless window: shows a title and moves the
// window that holds it while the user drags the strip. It has no group and
// reports nothing.
#ifndef VASKUI_VASKTITLEBAR_H
#define VASKUI_VASKTITLEBAR_H

#include <wx/event.h>
#include <wx/string.h>

#include "VaskControl.h"

class VaskTitleBar : public VaskControl
{
public:
    // No window; Create must follow.
    VaskTitleBar();
    VaskTitleBar(const wxString &title, int x, int y, int width, int height, wxWindow *parent, int id, long style);
    ~VaskTitleBar() override;

    // Draws on the context it is given.
    void OnDraw(wxDC *dc) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButton() override;

    using VaskControl::Create;
    bool Create(const wxString &title, int x, int y, int width, int height, wxWindow *parent, int id, long style);

    void SetTitle(const wxString &title);
    wxString GetTitle() const { return m_title; }
    void SetTitlePos(int x, int y);
    void GetTitlePos(int &x, int &y) const
    {
        x = m_titleX;
        y = m_titleY;
    }
    // The title's font.
    bool SetFont(const wxFont &font) override;
    bool IsDragging() const { return m_dragging != 0; }

    // The strip keeps the focus event: nothing follows from it.
    void OnSetFocus(wxFocusEvent &event);

private:
    int m_dragging = 0;
    int m_lastX = 0; // screen position of the pointer at the last step
    int m_lastY = 0;
    wxString m_title;
    int m_titleX = 100;
    int m_titleY = 2;

    wxDECLARE_EVENT_TABLE();
};

#endif
