// Builds a borderless frame as large as the start-up picture and shows messages over it. The frame
// must exist before CreateStatusLine runs, because the label is made as its child. StartupCallback
// then puts each message into that label and paints it at once, so start-up code need not return
// to an event loop first.
#define APP_SOURCE "app/VaskglobeSplashScreen"
#include "VaskglobeSplashScreen.h"

#include <wx/dcclient.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "AppAssert.h"
#include "AssetManager.h"
#include "VaskAsset.h"
#include "VaskText.h"

wxBEGIN_EVENT_TABLE(VaskglobeSplashScreen, wxFrame) EVT_PAINT(VaskglobeSplashScreen::OnPaint)
    EVT_ERASE_BACKGROUND(VaskglobeSplashScreen::OnEraseBackground) wxEND_EVENT_TABLE()

        VaskglobeSplashScreen::VaskglobeSplashScreen()
{
    // The picture is loaded before Create because its pixel size becomes the frame's size.
    AppAssert(g_VaskAsset);
    g_VaskAsset->LoadImageCached("rovel_startup.png", m_image);
    AppAssert(m_image && m_image->IsOk());
    const wxSize size(m_image->GetWidth(), m_image->GetHeight());
    Create(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, size, wxNO_BORDER);
    m_picture = new wxStaticBitmap(this, wxID_ANY, *m_image, wxPoint(0, 0), size);
    Refresh(false);
}

wxStaticText *VaskglobeSplashScreen::CreateStatusLine()
{
    m_status = new wxStaticText(this, 101, wxEmptyString, wxPoint(816, 225), wxSize(270, 15), wxST_NO_AUTORESIZE);
    m_status->SetBackgroundColour(wxColour(0, 0, 0));
    m_status->SetForegroundColour(wxColour(200, 200, 200));
    m_status->SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false));
    return m_status;
}

void VaskglobeSplashScreen::OnPaint(wxPaintEvent &)
{
    // Made even without a picture: a paint handler needs a wxPaintDC to validate the window.
    wxPaintDC dc(this);
    if (m_image)
        dc.DrawBitmap(*m_image, 0, 0, false);
}

// Left empty so that nothing clears the background before a paint, which would flicker.
void VaskglobeSplashScreen::OnEraseBackground(wxEraseEvent &) {}

void StartupCallback::Message(const std::string &text)
{
    // Recorded first, so the history also fills when there is no status line.
    if (m_history)
        m_history->push_back(text);
    if (!m_status)
        return;
    m_status->SetLabel(ToWx(text));
    m_status->Update();
    wxSafeYield();
}
