// A tree row whose toggle shows or hides a window its owner supplies, below
// the name line right of the toggle. The owner creates its window in
// GetDisplayWindow() at (GetXOffset(), GetYOffset()) and hands it over with
// SetVaskWindowPtr; the row never deletes it, so the owner sets it back to
// null before deleting the window. The row reports nothing: an owner that
// must know polls GetExpanded or drives SetExpanded itself.
#ifndef VASKUI_VUITREEPOPCONTROL_H
#define VASKUI_VUITREEPOPCONTROL_H

#include <string>

#include "VUITreeExpandingRow.h"

class VaskWindow;

class VaskTreePopToggleButton : public VaskRowToggleButton
{
public:
    VaskTreePopToggleButton();
    ~VaskTreePopToggleButton() override;
};

class VUITreePopControl : public VUITreeExpandingRow
{
public:
    VUITreePopControl(AssetManager *assetman, std::string name);
    ~VUITreePopControl() override;

    using VUITreeExpandingRow::Create;
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    // Expanding without a window is refused: the toggle goes back off.
    void SetExpanded(bool expand, bool updateButton) override;

    wxWindow *GetDisplayWindow() { return this; }
    // Shows, hides and sizes nothing.
    void SetVaskWindowPtr(VaskWindow *window) { m_pWindow = window; }
    VaskWindow *GetVaskWindowPtr() const { return m_pWindow; }
    // After Create only.
    int GetXOffset();
    int GetYOffset();
    VaskTreePopToggleButton *GetToggle() const { return m_pPopToggle; }

protected:
    bool GetContentSize(int &w, int &h) override;

private:
    VaskWindow *m_pWindow = nullptr;                 // the owner's
    VaskTreePopToggleButton *m_pPopToggle = nullptr; // the base owns it
    bool m_Created = false;
};

#endif
