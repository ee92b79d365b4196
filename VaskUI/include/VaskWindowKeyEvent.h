// A key pressed or released over a toolkit window, on its way up the chain of
// parent windows to the main window as a command event.
#ifndef VASKUI_VASKWINDOWKEYEVENT_H
#define VASKUI_VASKWINDOWKEYEVENT_H

#include <wx/event.h>

class VaskWindowKeyEvent : public wxCommandEvent
{
public:
    explicit VaskWindowKeyEvent(wxEventType type = wxEVT_NULL);
    ~VaskWindowKeyEvent() override;

    // Queued copies (wxPostEvent, AddPendingEvent) carry every field.
    wxEvent *Clone() const override;

    bool m_altDown = false;
    bool m_controlDown = false;
    long m_keyCode = 0;
    bool m_metaDown = false;
    bool m_shiftDown = false;
    long m_x = 0;
    long m_y = 0;
    // True only when the OpenGL view re-posts a key it did not use, so that the
    // receiver does not hand it back to the view.
    bool m_bFromView = false;
};

// The numbers are fixed: 22000 key down, 22001 key up.
extern const wxEventTypeTag<VaskWindowKeyEvent> vaskEVT_WINDOW_KEY_DOWN;
extern const wxEventTypeTag<VaskWindowKeyEvent> vaskEVT_WINDOW_KEY_UP;

typedef void (wxEvtHandler::*VaskWindowKeyEventFunction)(VaskWindowKeyEvent &);
#define VaskWindowKeyEventHandler(func) wxEVENT_HANDLER_CAST(VaskWindowKeyEventFunction, func)

#define EVT_VASK_WINDOW_KEY_DOWN(func) wx__DECLARE_EVT0(vaskEVT_WINDOW_KEY_DOWN, VaskWindowKeyEventHandler(func))
#define EVT_VASK_WINDOW_KEY_UP(func) wx__DECLARE_EVT0(vaskEVT_WINDOW_KEY_UP, VaskWindowKeyEventHandler(func))

#endif
