/*
 * Turns what the panel's controls report into calls on the panel, chosen by control id. In the
 * edit area, text boxes and the list act when they report a selection, while push buttons act on
 * their release. The row groups pass the id straight on, because a row's name button and queued
 * toggle carry the id of their queue item. No state is kept here: the handlers work through
 * m_pPanel, and the panel decides whether a row is there to act on.
 */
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
        m_pPanel->UpdateEntryShadow();
        break;
    case VaskProcessPanelWidget::kWidthEdit:
        m_pPanel->UpdateEntryWidth();
        break;
    case VaskProcessPanelWidget::kHeightEdit:
        m_pPanel->UpdateEntryHeight();
        break;
    case VaskProcessPanelWidget::kFileNameEdit:
        m_pPanel->UpdateEntryFileName();
        break;
    case VaskProcessPanelWidget::kQualityList:
        m_pPanel->UpdateEntryQuality();
        break;
    case VaskProcessPanelWidget::kCubicToggle:
        m_pPanel->UpdateStillEntryType();
        break;
    default:
        // The duration, frame rate, start frame and end frame boxes have no case of their own;
        // UpdateEditField tells them apart by the id.
        m_pPanel->UpdateEditField(static_cast<int>(id));
        break;
    }
}

void ProcessPanelControlGroup::ControlUnSelected(unsigned int id, VaskControl *)
{
    switch (id)
    {
    case VaskProcessPanelWidget::kCloseButton:
        // With a parent of another type the cast gives null and the button does nothing.
        if (auto *container = dynamic_cast<MenuPanel *>(m_pPanel->GetParent()))
            container->ShowDefPanel(true);
        break;
    case VaskProcessPanelWidget::kDeleteButton:
        m_pPanel->DeleteProcessEntry();
        break;
    case VaskProcessPanelWidget::kDuplicateButton:
        m_pPanel->DuplicateProcessEntry();
        break;
    case VaskProcessPanelWidget::kStartButton:
        m_pPanel->StartProcessing();
        break;
    case VaskProcessPanelWidget::kJumpButton:
        m_pPanel->OnJumpBtn();
        break;
    case VaskProcessPanelWidget::kFileButton:
        m_pPanel->SelectNewFileName();
        break;
    // Toggles stand in both switches, since turning one off must reach the item too. The panel
    // methods read the toggle's state, so one method serves both directions.
    case VaskProcessPanelWidget::kShadowsToggle:
        m_pPanel->UpdateEntryShadow();
        break;
    case VaskProcessPanelWidget::kCubicToggle:
        m_pPanel->UpdateStillEntryType();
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
    // The id names a queue item, not a row index; the panel ignores it unless that item is the
    // selected one.
    m_pPanel->UpdateEntryStatus(static_cast<int>(id));
}

void StatusBtnControlGroup::ControlUnSelected(unsigned int id, VaskControl *)
{
    m_pPanel->UpdateEntryStatus(static_cast<int>(id));
}
