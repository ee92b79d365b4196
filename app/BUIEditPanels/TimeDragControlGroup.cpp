/*
 * Translates control events into calls on the time panel: press and release are handled alike for
 * both dials, while a drag step goes to the handler of the dial that moved. Other ids are ignored.
 */
#include "TimeDragControlGroup.h"

#include "VaskTimePanelWidget.h"

TimeDragControlGroup::TimeDragControlGroup(VaskTimePanelWidget *panel) : m_pPanel(panel) {}

void TimeDragControlGroup::ControlSelected(unsigned int id, VaskControl *)
{
    if (id == VaskTimePanelWidget::kDayDial || id == VaskTimePanelWidget::kYearDial)
        m_pPanel->DialPressed();
}

void TimeDragControlGroup::ControlDrag(unsigned int id, VaskControl *)
{
    if (id == VaskTimePanelWidget::kDayDial)
        m_pPanel->DayDialMoved();
    else if (id == VaskTimePanelWidget::kYearDial)
        m_pPanel->YearDialMoved();
}

void TimeDragControlGroup::ControlUnSelected(unsigned int id, VaskControl *)
{
    if (id == VaskTimePanelWidget::kDayDial || id == VaskTimePanelWidget::kYearDial)
        m_pPanel->DialReleased();
}
