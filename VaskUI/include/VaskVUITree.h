// The model of the parameter tree: plain node objects that own the row
// controls, measure them, give each row window its place, hide and show the
// rows of collapsed and expanded branches, find the node under a point and
// give every node a unique id; and the free functions a caller builds a tree
// with. The windows are in VaskVUIControl.h.
#ifndef VASKUI_VASKVUITREE_H
#define VASKUI_VASKVUITREE_H

#include <string>
#include <vector>

#include "Color.h"

class AssetManager;
class VaskBranchNode;
class VaskMainVUITreeControl;
class VaskTreeRootNode;
class VaskVUIBranchControl;
class VaskVUIControl;
class VaskVUITreeRootControl;

// An entry's place in its row list; a single entry is BEGIN.
enum POSITION
{
    BEGIN = 0,
    MIDDLE = 1,
    END = 2
};

class VaskNode
{
public:
    VaskNode();
    virtual ~VaskNode();
    VaskNode(const VaskNode &) = delete;
    VaskNode &operator=(const VaskNode &) = delete;

    // x and y from the node's top left corner, before scrolling; always true.
    virtual bool GetNodeFromPoint(VaskNode *&out, int x, int y);
    virtual void SetVisible(bool visible);
    virtual VaskTreeRootNode *GetRoot();
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual int GetAllignmentPoint() = 0;
    virtual void SetDisplay(int x1, int y1, int x2, int y2) = 0;
    virtual VaskVUIControl *GetVaskVUIControl() = 0;
    virtual void Refresh() = 0;

    bool IsVisible() const { return m_bVisible; }
    VaskNode *GetParent() const { return m_Parentptr; }
    void SetParent(VaskNode *parent) { m_Parentptr = parent; }
    int GetNodeID() const { return m_nodeID; }
    void SetNodeID(int id) { m_nodeID = id; }

protected:
    // With the parent's root; the node leaves it again when it is deleted.
    void RegisterWithRoot();
    void DeregisterFromRoot();

    int m_nodeID = -1;
    VaskNode *m_Parentptr = nullptr; // not owned
    bool m_bVisible = false;

private:
    friend class VaskTreeRootNode;
    VaskTreeRootNode *m_pRegistry = nullptr; // the root this node is registered with
};

class VaskLeafNode : public VaskNode
{
public:
    virtual void SetPosition(POSITION position) { m_position = position; }
    POSITION GetPosition() const { return m_position; }
    void SetOnTree(bool onTree) { m_bOnTree = onTree; }
    bool OnTree() const { return m_bOnTree; }

protected:
    POSITION m_position = BEGIN;
    bool m_bOnTree = false;
};

class VaskTreeNode;

// One row: one row editor, owned.
class VaskVUIControlNode : public VaskLeafNode
{
public:
    // Gives the control the tree's colours (with defaults), its window in the
    // parent's window when it has none, the next id and the tree's group.
    VaskVUIControlNode(VaskVUIControl *control, VaskTreeNode *parent, bool defaults);
    // Hides and deletes the control and leaves the root's list.
    ~VaskVUIControlNode() override;

    void SetDefaults(VaskVUIControl *control, VaskTreeNode *parent);
    int GetWidth() override;
    int GetHeight() override;
    int GetAllignmentPoint() override;
    // Stores the rectangle only; Refresh applies it.
    void SetDisplay(int x1, int y1, int x2, int y2) override;
    VaskVUIControl *GetVaskVUIControl() override;
    void Refresh() override;
    void SetPosition(POSITION position) override { VaskLeafNode::SetPosition(position); }

    int GetX1() const { return m_x1; }
    int GetY1() const { return m_y1; }
    int GetX2() const { return m_x2; }
    int GetY2() const { return m_y2; }

private:
    VaskVUIControl *m_VUIControlptr = nullptr; // owned
    int m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

// An ordered row list, owning its entries; a branch's child tree.
class VaskTreeNode : public VaskNode
{
public:
    // The root's list.
    VaskTreeNode();
    // A branch's child tree: registers with the branch's root.
    explicit VaskTreeNode(VaskBranchNode *parent);
    ~VaskTreeNode() override;

    bool GetNodeFromPoint(VaskNode *&out, int x, int y) override;
    void SetVisible(bool visible) override;
    int GetWidth() override;
    int GetHeight() override;
    int GetAllignmentPoint() override;
    void SetDisplay(int x1, int y1, int x2, int y2) override;
    VaskVUIControl *GetVaskVUIControl() override;
    void Refresh() override;

    // The node's parent must be this tree node and it must not be on a tree.
    bool AddToBegin(VaskLeafNode *node);
    bool AddToEnd(VaskLeafNode *node);
    // Inserts before the entry at pos; false (nothing changed) outside 0..size-1.
    bool AddAtPosition(VaskLeafNode *node, int pos);
    // Where Place puts a new entry.
    enum class Where
    {
        Begin,
        End,
        At
    };
    // AddToBegin, AddToEnd or AddAtPosition(node, pos); a position outside
    // the list stops the program with an assertion naming the caller.
    void Place(VaskLeafNode *node, Where where, int pos, const char *caller);
    // The removed node is hidden and becomes the caller's; it keeps its id.
    bool RemoveAtPosition(VaskLeafNode *&out, int pos);
    bool RemoveFromBegin(VaskLeafNode *&out);
    bool RemoveFromEnd(VaskLeafNode *&out);
    bool Exchange(VaskLeafNode *newnode, VaskLeafNode *oldnode);
    bool SwapAtPos(VaskLeafNode *newnode, VaskLeafNode *&out, int pos);
    bool GetNodePos(VaskLeafNode *node, int &pos);
    VaskLeafNode *GetBegin();
    VaskLeafNode *GetEnd();
    VaskLeafNode *GetAtPos(int pos);
    int GetSize() const { return static_cast<int>(m_rows.size()); }
    void DeleteAllLeafNodes();
    void ResetPositionValues();

    int GetX1() const { return m_x1; }
    int GetY1() const { return m_y1; }
    int GetX2() const { return m_x2; }
    int GetY2() const { return m_y2; }

protected:
    std::vector<VaskLeafNode *> m_rows; // owned
    int m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;

private:
    void CheckNewEntry(VaskLeafNode *node);
};

// The top row list of a tree, the id registry and the owner of the root control.
class VaskTreeRootNode : public VaskTreeNode
{
public:
    // The colour is not used.
    VaskTreeRootNode(int allign, Color colour, AssetManager *assetManager);
    // Deletes the rows, then the root control, then forgets the registry.
    ~VaskTreeRootNode() override;

    bool GetNodeFromPoint(VaskNode *&out, int x, int y) override;
    VaskTreeRootNode *GetRoot() override { return this; }
    int GetWidth() override;
    int GetAllignmentPoint() override;
    void SetDisplay(int x1, int y1, int x2, int y2) override;
    VaskVUIControl *GetVaskVUIControl() override;
    void Refresh() override;

    void SetTreeControl(VaskMainVUITreeControl *tree);
    VaskMainVUITreeControl *GetTreeControl() const { return m_pTreeControl; }
    AssetManager *GetAssetManager() const { return m_pAssetManager; }

    bool Register(VaskNode *node);
    bool Deregister(VaskNode *node);
    VaskNode *GetNodeFromVaskControlID(int id);
    const std::vector<VaskNode *> &GetNodeList() const { return m_nodeList; }

    Color GetBackgroundCol() const;
    Color GetLineCol() const;
    void ResetAllign(int allign) { m_allign = allign; }
    int GetRealTreeAllign() { return VaskTreeNode::GetAllignmentPoint(); }
    int GetRealTreeWidth() { return VaskTreeNode::GetWidth(); }
    VaskVUITreeRootControl *GetRootControl() const { return m_Controlptr; }

    int GetOwnX1() const { return m_ownX1; }
    int GetOwnY1() const { return m_ownY1; }
    int GetOwnX2() const { return m_ownX2; }
    int GetOwnY2() const { return m_ownY2; }

private:
    std::vector<VaskNode *> m_nodeList; // not owned
    int m_nextID = 1;
    VaskVUITreeRootControl *m_Controlptr = nullptr; // owned
    int m_allign;
    int m_ownX1 = 0, m_ownX2 = 0, m_ownY1 = 0, m_ownY2 = 0;
    AssetManager *m_pAssetManager;                    // not owned
    VaskMainVUITreeControl *m_pTreeControl = nullptr; // not owned
};

// A collapsible entry: a header row and a child tree shown below it while
// expanded.
class VaskBranchNode : public VaskLeafNode
{
public:
    VaskBranchNode(VaskTreeNode *parent, std::string name);
    // The child tree (and every node in it), then the header row.
    ~VaskBranchNode() override;

    bool GetNodeFromPoint(VaskNode *&out, int x, int y) override;
    // The branch's own flag only: the child tree follows the expanded state.
    void SetVisible(bool visible) override;
    int GetWidth() override;
    int GetHeight() override;
    int GetAllignmentPoint() override;
    void SetDisplay(int x1, int y1, int x2, int y2) override;
    VaskVUIControl *GetVaskVUIControl() override;
    void Refresh() override;
    // Move the header's toggle by the header's expanded gap.
    virtual void OnExpand();
    virtual void OnCollapse();

    VaskTreeNode *GetTree() const { return m_pTree; }
    VaskVUIBranchControl *GetBranchControl() const { return m_Controlptr; }
    bool IsExpanded() const { return m_bExpanded; }
    // The state only; no window changes.
    void SetExpandedVal(bool expanded);
    void Expand();
    void Collapse();
    void Toggle();
    // With the toggle, the hooks and a new layout of the whole tree.
    void Exp();
    void Col();
    // Emptying collapses the branch and deletes its rows.
    void SetNull(bool null);
    bool GetNull() const { return m_bNull; }

    int GetX1() const { return m_x1; }
    int GetY1() const { return m_y1; }
    int GetX2() const { return m_x2; }
    int GetY2() const { return m_y2; }

private:
    bool m_bExpanded = false;
    VaskVUIBranchControl *m_Controlptr = nullptr; // owned
    int m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
    bool m_bNull = false;
    VaskTreeNode *m_pTree = nullptr; // owned
};

// A tree node or root itself, or a branch's child tree; anything else stops.
VaskTreeNode *GetTree(VaskNode *node);
// The window's root; a window without one (no Create) stops.
VaskTreeNode *GetTree(VaskMainVUITreeControl *tree);

// A new row for the control in GetTree(node); the tree is not laid out.
VaskLeafNode *AddToBegin(VaskNode *node, VaskVUIControl *control);
VaskLeafNode *AddToEnd(VaskNode *node, VaskVUIControl *control);
// pos must lie in 0..size-1 (append with AddToEnd).
VaskLeafNode *AddAtPosition(VaskNode *node, VaskVUIControl *control, int pos);
VaskLeafNode *AddToBegin(VaskMainVUITreeControl *tree, VaskVUIControl *control);
VaskLeafNode *AddToEnd(VaskMainVUITreeControl *tree, VaskVUIControl *control);
VaskLeafNode *AddAtPosition(VaskMainVUITreeControl *tree, VaskVUIControl *control, int pos);

VaskBranchNode *AddBranchToBegin(VaskNode *node, std::string name);
VaskBranchNode *AddBranchToEnd(VaskNode *node, std::string name);
VaskBranchNode *AddBranchAtPosition(VaskNode *node, int pos, std::string name);
VaskBranchNode *AddBranchToBegin(VaskMainVUITreeControl *tree, std::string name);
VaskBranchNode *AddBranchToEnd(VaskMainVUITreeControl *tree, std::string name);
VaskBranchNode *AddBranchAtPosition(VaskMainVUITreeControl *tree, int pos, std::string name);

#endif
