// Lets a tree row expand to show a separate window below it. Create adds the toggle and marks the
// row as created, which the offset getters require, and SetExpanded shows or hides the window
// before laying the tree out again.
#define VASK_SOURCE "src/VUIControls"
#include "VUITreePopControl.h"

#include "VaskAssert.h"
#include "VaskWindow.h"

VaskTreePopToggleButton::VaskTreePopToggleButton() = default;

VaskTreePopToggleButton::~VaskTreePopToggleButton() = default;

VUITreePopControl::VUITreePopControl(AssetManager *assetman, std::string name)
    : VUITreeExpandingRow(assetman, std::move(name))
{}

VUITreePopControl::~VUITreePopControl() = default;

bool VUITreePopControl::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    const bool made = VUITreeExpandingRow::Create(parent, id, group, style);
    m_pPopToggle = new VaskTreePopToggleButton;
    CreateToggle(m_pPopToggle);
    m_Created = true;
    return made;
}

int VUITreePopControl::GetXOffset()
{
    VaskAssert(m_Created);
    return GetContentX();
}

int VUITreePopControl::GetYOffset()
{
    VaskAssert(m_Created);
    return GetContentY();
}

bool VUITreePopControl::GetContentSize(int &w, int &h)
{
    // Without a window there is no content size, and w and h are left alone.
    if (m_pWindow == nullptr)
        return false;
    w = m_pWindow->GetWidth();
    h = m_pWindow->GetHeight();
    return true;
}

void VUITreePopControl::SetExpanded(bool expand, bool updateButton)
{
    if (expand && m_pWindow == nullptr)
    {
        // With no window to show, the toggle is put back to closed and the row stays as it was.
        SetToggle(false);
        return;
    }
    if (expand == m_expanded)
        return;
    if (updateButton)
        SetToggle(expand);
    if (m_pWindow != nullptr)
        m_pWindow->Show(expand);
    m_expanded = expand;
    RelayTree();
}
