#pragma once
// A plain main window for the shell until the real one exists: a title line,
// the planet view and a status line, with an idle handler that redraws the view.
#include <wx/stattext.h>

#include "InterfaceFrame.h"

class ShellFrame : public InterfaceFrame
{
public:
    ShellFrame(wxWindow *parent, const wxString &title, const wxPoint &pos, const wxSize &size, long style);

    void GetGLSize(int &w, int &h) override;
    VaskGLCanvas *GetGLCanvas() override { return m_view; }
    void CloseGLWindow() override;
    // Connects the idle handler once, however many starts come.
    void DoStartIdleProcessing() override;
    void DoStopIdleProcessing() override;
    void StatusMessage(wxString text) override;
    // "NN%"; negative or not a number clears it.
    void StatusPrecentage(float percent) override;
    void UpdateFileNameDisplay(wxString name) override;

    int IdlePasses() const { return m_idlePasses; }
    bool IdleConnected() const { return m_idleConnected; }
    wxString GetTitleText() const { return m_title->GetLabel(); }
    wxString GetStatusText() const { return m_status->GetLabel(); }
    wxString GetPercentText() const { return m_percent->GetLabel(); }

private:
    void OnIdle(wxIdleEvent &event);

    VaskGLCanvas *m_view = nullptr;
    wxStaticText *m_title = nullptr;
    wxStaticText *m_status = nullptr;
    wxStaticText *m_percent = nullptr;
    bool m_idleConnected = false;
    int m_idlePasses = 0;
};
