#include "ProcessPanelControlGroup.h"

#include "MenuPanel.h"
#include "ProcessPanelWidget.h"

// The groups delete none of the controls registered with them: the base
// destructor only lets them go.
ProcessPanelControlGroup::~ProcessPanelControlGroup() = default;
ProcessDragControlGroup::~ProcessDragControlGroup() = default;
ProcessBtnControlGroup::~ProcessBtnControlGroup() = default;
StatusBtnControlGroup::~StatusBtnControlGroup() = default;

void ProcessPanelControlGroup::ControlSelected(unsigned int id, VaskControl *)
{
    switch (id)
    {
    case VaskProcessPanelWidget::kShadowsToggle:
    case VaskProcessPanelWidget::kWidthEdit:
    case VaskProcessPanelWidget::kHeightEdit:
    case VaskProcessPanelWidget::kFileNameEdit:
    case VaskProcessPanelWidget::kQualityList:
    case VaskProcessPanelWidget::kCubicToggle:
        // The item operations route here once they exist.
        break;
    default:
        m_pPanel->UpdateEditField(static_cast<int>(id));
        break;
    }
}

void ProcessPanelControlGroup::ControlUnSelected(unsigned int id, VaskControl *)
{
    switch (id)
    {
    case VaskProcessPanelWidget::kCloseButton:
        if (auto *container = dynamic_cast<MenuPanel *>(m_pPanel->GetParent()))
            container->ShowDefPanel(true);
        break;
    default:
        break;
    }
}

void ProcessDragControlGroup::ControlDrag(unsigned int id, VaskControl *)
{
    if (id == VaskProcessPanelWidget::kScrollBar)
        m_pPanel->OnScrollChange();
}

void ProcessBtnControlGroup::ControlSelected(unsigned int id, VaskControl *)
{
    m_pPanel->ProcessBtnSelected(static_cast<int>(id));
}

void StatusBtnControlGroup::ControlSelected(unsigned int id, VaskControl *)
{
    m_pPanel->UpdateEntryStatus(static_cast<int>(id));
}

void StatusBtnControlGroup::ControlUnSelected(unsigned int id, VaskControl *)
{
    m_pPanel->UpdateEntryStatus(static_cast<int>(id));
}
