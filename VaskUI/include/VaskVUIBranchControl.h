// A branch's header row: the branch name and its expand toggle; while the
// branch is expanded it grows to hold the child rows (its child windows) and
// draws the guide line and the connector down to their alignment column.
#ifndef VASKUI_VASKVUIBRANCHCONTROL_H
#define VASKUI_VASKVUIBRANCHCONTROL_H

#include <string>

#include <wx/bitmap.h>

#include "VUITreeControlBase.h"
#include "VaskButton.h"

class VaskBranchNode;
class VaskVUIBranchControl;

// The header's toggle: a click (acting on the release) expands or collapses
// the branch and lays the whole tree out again. It reports to no group.
class VaskBranchToggleButton : public VaskButton
{
public:
    explicit VaskBranchToggleButton(VaskVUIBranchControl *header);
    VaskBranchToggleButton(VaskVUIBranchControl *header, const VaskwxBitmapCache *images, int x, int y,
                           wxWindow *parent, int id, VaskControlGroup *group, long style);
    VaskBranchToggleButton(VaskVUIBranchControl *header, const VaskwxBitmapCache *images, int x, int y, int w, int h,
                           wxWindow *parent, int id, VaskControlGroup *group, long style);
    ~VaskBranchToggleButton() override;

    using VaskButton::Create;
    bool Create(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                long style) override;
    bool Create(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                VaskControlGroup *group, long style) override;
    void OnMouseButton() override;

private:
    VaskVUIBranchControl *m_pHeader; // not owned: the header owns the toggle
};

class VaskVUIBranchControl : public VUITreeControlBase
{
public:
    VaskVUIBranchControl(VaskBranchNode *branch, std::string name);
    // The toggle and the expanded picture go first.
    ~VaskVUIBranchControl() override;

    void OnDraw(wxDC *dc) override;
    using VUITreeControlBase::Create;
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    int GetMaxWidth() override;
    int GetMaxHeight() override;

    // Where the branch puts its child tree inside this row.
    int GetTreeOffsetX();
    int GetTreeOffsetY();
    // Stored only: nothing is laid out or redrawn.
    void SetExpGapFromTop(int gap) { m_expGap = gap; }
    int GetExpGapFromTop() const { return m_expGap; }
    void SetExtraCollapseWidth(int width) { m_extraCollapseWidth = width; }
    int GetExtraCollapseWidth() const { return m_extraCollapseWidth; }

    VaskBranchNode *GetBranch() const { return m_pBranch; }
    VaskBranchToggleButton *GetToggle() const { return m_pToggle; }

protected:
    VaskBranchNode *m_pBranch; // not owned: the branch owns this row
    // What the expanded picture was drawn for.
    int m_picHeight = 0;
    int m_picWidth = 0;
    int m_picChildAllign = 0;
    int m_picGap = 0;
    wxBitmap *m_pExpanded = nullptr; // owned
    const int m_connectorDrop = 20;
    const int m_connectorWidth = 30;
    const int m_childIndent = 10;
    int m_expGap = 0;
    int m_extraCollapseWidth = 0;
    VaskBranchToggleButton *m_pToggle = nullptr; // owned

private:
    bool ShowsChildren() const;
    void DrawExpandedPicture(int W, int H, int A, int t, int g);
};

#endif
