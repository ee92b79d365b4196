#include "BUIMenuControlGroup.h"

#include "BUIInterfaceFrame.h"
#include "MainBUIFrame.h"

void BUIMenuControlGroup::ControlSelected(unsigned int id, VirtualControl *)
{
    if (id != 105 && id != 106)
        return;
    m_pOwner->GetRenderPopUpButton().Reset();
    BUIInterfaceFrame *band = m_pOwner->GetInterfaceFrame();
    if (!band)
        return;
    // A panel that could not make the entry is not switched to.
    if (id == 105)
    {
        if (band->CreateLogEntry(100))
            band->ShowLogPanel();
    }
    else if (band->CreateProcessEntry(100))
        band->ShowProcessPanel();
}
