#include "VaskWindowKeyEvent.h"

// Static event tables keep a reference to these, so they may be initialised
// after a table that names them.
const wxEventTypeTag<VaskWindowKeyEvent> vaskEVT_WINDOW_KEY_DOWN(22000);
const wxEventTypeTag<VaskWindowKeyEvent> vaskEVT_WINDOW_KEY_UP(22001);

VaskWindowKeyEvent::VaskWindowKeyEvent(wxEventType type) : wxCommandEvent(type, 0) {}

VaskWindowKeyEvent::~VaskWindowKeyEvent() = default;

wxEvent *VaskWindowKeyEvent::Clone() const
{
    return new VaskWindowKeyEvent(*this);
}
