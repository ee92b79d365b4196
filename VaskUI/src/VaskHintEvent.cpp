#include "VaskHintEvent.h"

#include "VaskControlHint.h"

// Static event tables keep a reference to this, so it may be initialised after
// a table that names it.
const wxEventTypeTag<VaskHintEvent> vaskEVT_CONTROL_HINT(22010);

VaskHintEvent::VaskHintEvent(int type, unsigned int id, VaskControl *control, VaskControlHint *hint)
    : wxCommandEvent(type, 0), m_pHint(hint), m_pControl(control), m_id(id)
{}

VaskHintEvent::VaskHintEvent(const VaskHintEvent &other)
    : wxCommandEvent(other), m_pHint(other.m_pHint), m_pControl(other.m_pControl), m_id(other.m_id)
{
    other.m_pHint = nullptr;
}

VaskHintEvent::~VaskHintEvent()
{
    delete m_pHint;
}

wxEvent *VaskHintEvent::Clone() const
{
    return new VaskHintEvent(*this);
}
