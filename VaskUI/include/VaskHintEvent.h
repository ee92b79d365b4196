// A control hint packed for the GUI library's event queue: a control that
// receives it as event 22010 calls its own OnUpdate(m_id, m_pControl, m_pHint).
#ifndef VASKUI_VASKHINTEVENT_H
#define VASKUI_VASKHINTEVENT_H

#include <wx/event.h>

class VaskControl;
class VaskControlHint;

class VaskHintEvent : public wxCommandEvent
{
public:
    // Takes the hint (null allowed); command id 0.
    VaskHintEvent(int type, unsigned int id, VaskControl *control, VaskControlHint *hint);
    // The copy takes the hint over from the original, so that a queued copy
    // (AddPendingEvent clones) and its original never both delete it.
    VaskHintEvent(const VaskHintEvent &other);
    VaskHintEvent &operator=(const VaskHintEvent &) = delete;
    ~VaskHintEvent() override;

    // Post with wxQueueEvent(handler, new VaskHintEvent(...)): no copy is made.
    wxEvent *Clone() const override;

    mutable VaskControlHint *m_pHint; // owned
    VaskControl *m_pControl;
    unsigned int m_id;
};

// The number is fixed: 22010.
extern const wxEventTypeTag<VaskHintEvent> vaskEVT_CONTROL_HINT;

typedef void (wxEvtHandler::*VaskHintEventFunction)(VaskHintEvent &);
#define VaskHintEventHandler(func) wxEVENT_HANDLER_CAST(VaskHintEventFunction, func)

#define EVT_VASK_CONTROL_HINT(func) wx__DECLARE_EVT0(vaskEVT_CONTROL_HINT, VaskHintEventHandler(func))

#endif
