/*
 * Turns a selected button's id into one Show call on the borrowed container, which does the
 * switching itself.
 */
#include "BUIPanelControlGroup.h"

#include "MenuPanel.h"

BUIPanelControlGroup::BUIPanelControlGroup(MenuPanel *owner) : m_pOwner(owner) {}

void BUIPanelControlGroup::Create(MenuPanel *owner)
{
    m_pOwner = owner;
}

void BUIPanelControlGroup::ControlSelected(unsigned int id, VaskControl *)
{
    // A group without an owner ignores selections.
    if (m_pOwner == nullptr)
        return;
    switch (id)
    {
    case 101:
        // The argument true asks for the panel to be shown, as in each case below.
        m_pOwner->ShowSettingsPanel(true);
        break;
    case 102:
        m_pOwner->ShowTimePanel(true);
        break;
    case 103:
        m_pOwner->ShowLogPanel(true);
        break;
    case 104:
        m_pOwner->ShowMoviePanel(true);
        break;
    case 105:
        m_pOwner->ShowProcessPanel(true);
        break;
    case 106:
        m_pOwner->ShowNavPanel(true);
        break;
    default:
        break;
    }
}
