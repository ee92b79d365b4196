// The shared frame of the rows that open below their name line (the
// monster-box row, the pop-up row): the expand toggle at the alignment point,
// the expanded state, the sizes, and the expanded picture (the connector line
// and the name) kept until the row grows beyond it.
#ifndef VASKUI_VUITREEEXPANDINGROW_H
#define VASKUI_VUITREEEXPANDINGROW_H

#include <string>

#include <wx/bitmap.h>

#include "VUITreeControlBase.h"
#include "VaskButton.h"

class VUITreeExpandingRow;

// The row's two-state toggle: a click, acting when the mouse button is
// released, switches it and asks its owner to expand or collapse. It reports
// to no group.
class VaskRowToggleButton : public VaskButton
{
public:
    VaskRowToggleButton();
    ~VaskRowToggleButton() override;

    using VaskButton::Create;
    // As VaskButton's: sized by the image set.
    bool Create(const VaskwxBitmapCache *images, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                long style) override;
    void OnMouseButton() override;

    void SetOwner(VUITreeExpandingRow *owner) { m_pOwner = owner; }
    VUITreeExpandingRow *GetOwner() const { return m_pOwner; }

private:
    VUITreeExpandingRow *m_pOwner = nullptr; // not owned: the owner owns the toggle
};

class VUITreeExpandingRow : public VUITreeControlBase
{
public:
    VUITreeExpandingRow(AssetManager *assetman, std::string name);
    ~VUITreeExpandingRow() override;

    // Collapsed: the row base's label. Expanded: the kept picture.
    void OnDraw(wxDC *dc) override;
    int GetMaxWidth() override;
    int GetMaxHeight() override;

    bool GetExpanded() const { return m_expanded; }
    virtual void SetExpanded(bool expand, bool updateToggle) = 0;

    VaskRowToggleButton *GetRowToggle() const { return m_pToggle; }
    int GetHalfToggleWidth() const { return m_halfToggleWidth; }
    // Where the content hangs in the row.
    int GetContentX() { return GetAllignmentPt() + m_halfToggleWidth + 1; }
    int GetContentY() const { return 16; }

protected:
    // The content's size while it is shown; false while there is none.
    virtual bool GetContentSize(int &w, int &h) = 0;
    // Makes the toggle (taken over) at its place in the branch toggles' skin,
    // on when the row is expanded.
    void CreateToggle(VaskRowToggleButton *toggle);
    void SetToggle(bool on);
    // Lays the tree out again when the row hangs in one.
    void RelayTree();

    VaskRowToggleButton *m_pToggle = nullptr; // owned
    int m_halfToggleWidth = 9;
    bool m_expanded = false;
    int m_keptHeight = 0;
    int m_keptWidth = 0;
    wxBitmap m_keptImage;
};

#endif
