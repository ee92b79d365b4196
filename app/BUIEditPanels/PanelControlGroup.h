#pragma once
// A group that routes its controls' ids to one panel; a panel's groups differ
// only in the kind of group and the ids they route.
template <class Panel, class Base>
class PanelControlGroup : public Base
{
public:
    explicit PanelControlGroup(Panel *panel) : m_pPanel(panel) {}

protected:
    Panel *m_pPanel; // not owned
};
