#pragma once
// The borderless frame that shows the start-up picture, with the status line
// the engine's start-up messages are written into.
#include <string>
#include <vector>

#include <wx/frame.h>

#include "Core.h"

class wxBitmap;
class wxStaticBitmap;
class wxStaticText;

class VaskglobeSplashScreen : public wxFrame
{
public:
    VaskglobeSplashScreen();

    // The status line: id 101 at (816, 225), 270 x 15, light grey on black.
    wxStaticText *CreateStatusLine();
    wxStaticText *GetStatusLine() const { return m_status; }
    const wxBitmap *GetImage() const { return m_image; }

private:
    void OnPaint(wxPaintEvent &event);
    void OnEraseBackground(wxEraseEvent &event);

    wxStaticBitmap *m_picture = nullptr;
    const wxBitmap *m_image = nullptr; // the asset manager's
    wxStaticText *m_status = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// Writes each start-up message of the engine into the splash screen's status line.
class StartupCallback : public CoreCallback
{
public:
    // Each text shown is also appended to the history (when given).
    StartupCallback(wxStaticText *status, std::vector<std::string> *history = nullptr)
        : m_status(status), m_history(history)
    {}
    void Message(const std::string &text) override;

private:
    wxStaticText *m_status;              // not owned
    std::vector<std::string> *m_history; // not owned
};
