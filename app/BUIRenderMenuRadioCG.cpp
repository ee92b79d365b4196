#include "BUIRenderMenuRadioCG.h"

#include "MainBUIFrame.h"

// The pop-up button and its menu share this id; it is never a preset.
static const unsigned int kRenderMenuId = 445;

void BUIRenderMenuRadioCG::ControlSelected(unsigned int id, VirtualControl *entry)
{
    if (id == kRenderMenuId)
        return;
    m_pOwner->GetRenderPopUpButton().Reset();
    SetOnAll(entry, false, nullptr);
}
