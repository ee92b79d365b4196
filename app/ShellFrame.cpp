/*
 * Builds a plain black main window with a title line, the GL view and a status line stacked from
 * top to bottom, and redraws the view on each idle pass while idle processing is on. Once the view
 * is closed its pointer is null, and size queries and idle passes carry on without it.
 */
#include "ShellFrame.h"

#include <cmath>
#include <string>

#include "VaskApp.h"
#include "VaskGLCanvas.h"

namespace {
const wxSize TitleLineSize(1024, 16);
const int kPercentWidth = 48;
} // namespace

InterfaceFrame *CreateMainWindow(const wxString &title, const wxPoint &pos, const wxSize &size, long style)
{
    return new ShellFrame(nullptr, title, pos, size, style);
}

ShellFrame::ShellFrame(wxWindow *parent, const wxString &title, const wxPoint &pos, const wxSize &size, long style)
    : InterfaceFrame(parent, wxID_ANY, title, pos, size, style)
{
    SetBackgroundColour(*wxBLACK);
    m_title = new wxStaticText(this, wxID_ANY, title, wxPoint(0, 0), TitleLineSize,
                               wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL);
    m_title->SetForegroundColour(*wxWHITE);
    m_view = new VaskGLCanvas(this, wxID_ANY, wxPoint(0, TitleLineSize.GetHeight()), GLWindowSize, 0,
                              "BUIGLCanvas");
    const int statusY = TitleLineSize.GetHeight() + GLWindowSize.GetHeight();
    const int width = GLWindowSize.GetWidth();
    m_status = new wxStaticText(this, wxID_ANY, wxEmptyString, wxPoint(0, statusY),
                                wxSize(width - kPercentWidth, TitleLineSize.GetHeight()), wxST_NO_AUTORESIZE);
    // The percentage takes the last kPercentWidth pixels of the status line, which the status text
    // leaves free.
    m_percent = new wxStaticText(this, wxID_ANY, wxEmptyString, wxPoint(width - kPercentWidth, statusY),
                                 wxSize(kPercentWidth, TitleLineSize.GetHeight()),
                                 wxST_NO_AUTORESIZE | wxALIGN_RIGHT);
    m_status->SetForegroundColour(*wxWHITE);
    m_percent->SetForegroundColour(*wxWHITE);
}

void ShellFrame::GetGLSize(int &w, int &h)
{
    w = 0;
    h = 0;
    if (m_view)
        m_view->GetClientSize(&w, &h);
}

void ShellFrame::CloseGLWindow()
{
    if (!m_view)
        return;
    m_view->Destroy();
    m_view = nullptr;
}

void ShellFrame::DoStartIdleProcessing()
{
    // A second binding would redraw the view twice per idle pass.
    if (m_idleConnected)
        return;
    Bind(wxEVT_IDLE, &ShellFrame::OnIdle, this);
    m_idleConnected = true;
}

void ShellFrame::DoStopIdleProcessing()
{
    // Each Unbind removes one binding and answers false when none is left, so the loop clears them
    // all.
    while (Unbind(wxEVT_IDLE, &ShellFrame::OnIdle, this))
    {
    }
    m_idleConnected = false;
}

void ShellFrame::StatusMessage(wxString text) { m_status->SetLabel(text); }

void ShellFrame::StatusPrecentage(float percent)
{
    if (std::isnan(percent) || percent < 0.0f)
    {
        m_percent->SetLabel(wxEmptyString);
        return;
    }
    // Values above 100 are capped and the rest rounded: 99.6 shows as 100%. NaN has been sorted
    // out above, as lround has no defined result for it.
    const long shown = std::lround(std::fmin(percent, 100.0f));
    m_percent->SetLabel(wxString::FromUTF8(std::to_string(shown) + "%"));
}

void ShellFrame::UpdateFileNameDisplay(wxString name) { m_title->SetLabel(name); }

void ShellFrame::OnIdle(wxIdleEvent &event)
{
    ++m_idlePasses;
    if (m_view)
        m_view->Redraw();
    // Without this request, idle events would pause until the next input and the view would stop
    // moving. Skip lets other idle handlers run too.
    event.RequestMore();
    event.Skip();
}
