// The window side of the parameter tree: the base of every control a tree
// hosts as a row (its three layout measures, the colours the tree gives it,
// its node), the tree window with its scroll bar and control group, the
// window of the root node, and the end marker that closes a list's guide line.
#ifndef VASKUI_VASKVUICONTROL_H
#define VASKUI_VASKVUICONTROL_H

#include <wx/bitmap.h>

#include "Color.h"
#include "VaskControl.h"
#include "VaskSimpleScrollBar.h"

class AssetManager;
class VaskControlGroup;
class VaskControlGroupValue;
class VaskMainVUITreeControl;
class VaskTreeRootNode;
class VaskVUIControlNode;

class VaskVUIControl : public VaskControl
{
public:
    VaskVUIControl();
    VaskVUIControl(int x, int y, wxWindow *parent, int id, VaskControlGroup *group, long style);
    VaskVUIControl(int x, int y, int w, int h, wxWindow *parent, int id, VaskControlGroup *group, long style);
    ~VaskVUIControl() override;

    bool Create(int x, int y, wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    bool Create(int x, int y, int w, int h, wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    // A row repaints on mouse changes only when its own class asks for it.
    void OnMouseMove(int x, int y) override;
    void OnMouseOver() override;
    void OnMouseDownLeft() override;
    void OnMouseDownRight() override;
    void OnMouseButton() override;
    void OnMouseEntering() override;
    void OnMouseLeaving() override;

    // At (0, 0) with the row's full size; the form the tree uses.
    virtual bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style);
    // The x of the row that the tree puts on its alignment column, and the
    // row's full size. All three stay put during one layout pass.
    virtual int GetAllignmentPt() = 0;
    virtual int GetMaxWidth() = 0;
    virtual int GetMaxHeight() = 0;

    void SetBackgroundCol(Color colour) { m_backgroundCol = colour; }
    Color GetBackgroundCol() const { return m_backgroundCol; }
    void SetLineCol(Color colour) { m_lineCol = colour; }
    Color GetLineCol() const { return m_lineCol; }
    void SetMouseOverCol(Color colour) { m_mouseOverCol = colour; }
    Color GetMouseOverCol() const { return m_mouseOverCol; }
    void SetVUIControlNode(VaskVUIControlNode *node) { m_pNode = node; }
    VaskVUIControlNode *GetVUIControlNode() const { return m_pNode; }

protected:
    Color m_backgroundCol{0.0, 0.0, 0.0};
    Color m_lineCol{1.0, 1.0, 1.0};
    // Rows outside a tree (and branch header rows) never get one from a tree.
    Color m_mouseOverCol{1.0, 1.0, 1.0};
    VaskVUIControlNode *m_pNode = nullptr; // not owned
};

// The tree window's scroll bar: a move of the user's scrolls the rows.
class VaskTreeRootScrollControl : public VaskSimpleScrollBar
{
public:
    VaskTreeRootScrollControl();
    ~VaskTreeRootScrollControl() override;

    void OnSliderChange() override;
    void SetRoot(VaskMainVUITreeControl *tree) { m_pTree = tree; }

private:
    VaskMainVUITreeControl *m_pTree = nullptr; // not owned
};

// The window that shows one tree: owns the root node, the group every row
// reports to, the scroll bar and the tree's colours.
class VaskMainVUITreeControl : public VaskControl
{
public:
    VaskMainVUITreeControl();
    ~VaskMainVUITreeControl() override;

    void OnDraw(wxDC *dc) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseOver() override;
    void OnMouseDownLeft() override;
    void OnMouseDownRight() override;
    void OnMouseButton() override;
    void OnMouseEntering() override;
    void OnMouseLeaving() override;

    using VaskControl::Create;
    bool Create(int allign, AssetManager *assetManager, int x, int y, int w, int h, wxWindow *parent, int id,
                VaskControlGroup *group, long style);

    VaskTreeRootNode *GetTreeRoot() const { return m_pRoot; }
    VaskControlGroupValue *GetTreeControlGroup() const { return m_pTreeGroup; }
    VaskTreeRootScrollControl *GetScrollBar() const { return m_pScrollBar; }
    AssetManager *GetAssetManager() const { return m_pAssetManager; }

    void SetTreeSize(int w, int h);
    // The root's layout puts every row at its unscrolled place and then
    // resets this to 0.
    void SetScrollPos(int pos) { m_scrollPos = pos; }
    int GetScrollPos() const { return m_scrollPos; }
    // Shows, hides and sizes the scroll bar's thumb and scrolls the rows to
    // the slider. Also wx's own Update, which wx may call at any time: a
    // second call changes nothing.
    void Update() override;
    void RefreshTree();

    // Also into the root control; rows already added keep theirs.
    void SetBackgroundCol(Color colour);
    void SetLineCol(Color colour);
    void SetMouseOverCol(Color colour);
    Color GetBackgroundCol() const { return m_backgroundCol; }
    Color GetLineCol() const { return m_lineCol; }
    Color GetMouseOverCol() const { return m_mouseOverCol; }

private:
    VaskControlGroupValue *m_pTreeGroup; // owned
    Color m_backgroundCol{0.0, 1.0, 1.0};
    Color m_lineCol{1.0, 1.0, 0.0};
    Color m_mouseOverCol{1.0, 0.0, 1.0};
    AssetManager *m_pAssetManager = nullptr; // not owned
    int m_scrollPos = 0;
    VaskTreeRootNode *m_pRoot = nullptr;               // owned
    VaskTreeRootScrollControl *m_pScrollBar = nullptr; // owned
};

// The window of the root node, in which the top-level rows live.
class VaskVUITreeRootControl : public VaskVUIControl
{
public:
    explicit VaskVUITreeRootControl(VaskTreeRootNode *root);
    ~VaskVUITreeRootControl() override;

    void OnDraw(wxDC *dc) override;
    using VaskVUIControl::Create;
    // The window at the point, 10 x 10, which is also what the root is told.
    bool Create(int x, int y, wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    bool Create(int x, int y, int w, int h, wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    void OnMouseDownRight() override;
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    int GetAllignmentPt() override;
    int GetMaxWidth() override;
    int GetMaxHeight() override;

private:
    VaskTreeRootNode *m_pRoot; // not owned: the root owns this control
};

// A 40 x 40 row that ends a list's guide line with a ring.
class VaskTerminatorControl : public VaskVUIControl
{
public:
    VaskTerminatorControl();
    ~VaskTerminatorControl() override;

    // The glyph is drawn once, in the colours of the first draw.
    void OnDraw(wxDC *dc) override;
    int GetAllignmentPt() override { return 20; }
    int GetMaxWidth() override { return 40; }
    int GetMaxHeight() override { return 40; }

    bool HasGlyph() const { return m_glyph.IsOk(); }

private:
    wxBitmap m_glyph;
};

// The tree's layout constants.
enum
{
    VUITREE_BAR_X = 10,
    VUITREE_BAR_Y = 10,
    VUITREE_BAR_WIDTH = 11,
    VUITREE_BAR_GAP = 25
};

#endif
