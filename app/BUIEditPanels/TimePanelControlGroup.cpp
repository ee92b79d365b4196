/*
 * Routes events by id to the time panel: each number field has its own change handler, the close
 * button acts on release, and other ids do nothing.
 */
#include "TimePanelControlGroup.h"

#include "VaskTimePanelWidget.h"

TimePanelControlGroup::TimePanelControlGroup(VaskTimePanelWidget *panel) : m_pPanel(panel) {}

void TimePanelControlGroup::ControlSelected(unsigned int id, VaskControl *)
{
    if (id == VaskTimePanelWidget::kDayField)
        m_pPanel->DayFieldChanged();
    else if (id == VaskTimePanelWidget::kYearField)
        m_pPanel->YearFieldChanged();
}

void TimePanelControlGroup::ControlUnSelected(unsigned int id, VaskControl *)
{
    if (id == VaskTimePanelWidget::kCloseButton)
        m_pPanel->Close();
}
