// Keeps the rows of the tree view as nodes and works out where their windows go. A tree node holds
// an ordered list of rows and measures itself from them; SetDisplay hands rectangles down the
// list, and Refresh then applies them to the windows. A row owns its control, and a tree deletes
// the rows still in its list. Nodes register with the root, which gives them ids and can find a
// node by its control's id. The free functions at the end wrap a control in a row and insert it,
// but the new layout shows only after the root is refreshed.
#define VASK_SOURCE "src/VaskVUITree"
#include "VaskVUITree.h"

#include <algorithm>

#include "VaskAssert.h"
#include "VaskControlGroup.h"
#include "VaskVUIControl.h"

// ---- VaskNode --------------------------------------------------------------

VaskNode::VaskNode() = default;

VaskNode::~VaskNode()
{
    // Derived destructors have already done this as a rule; the second call finds no registry and
    // does nothing.
    DeregisterFromRoot();
}

// The plain answer is the node itself, whatever the point; nodes that hold others search further.
bool VaskNode::GetNodeFromPoint(VaskNode *&out, int, int)
{
    out = this;
    return true;
}

void VaskNode::SetVisible(bool visible)
{
    m_bVisible = visible;
}

VaskTreeRootNode *VaskNode::GetRoot()
{
    // The search climbs from parent to parent, so a node needs its parent set before it can
    // register.
    VaskAssert(m_Parentptr != nullptr);
    return m_Parentptr->GetRoot();
}

void VaskNode::RegisterWithRoot()
{
    VaskTreeRootNode *root = GetRoot();
    root->Register(this);
}

// A deleted node must not stay reachable through its root's list.
void VaskNode::DeregisterFromRoot()
{
    if (m_pRegistry != nullptr)
        m_pRegistry->Deregister(this);
    m_pRegistry = nullptr;
}

// ---- VaskVUIControlNode ------------------------------------------------------

VaskVUIControlNode::VaskVUIControlNode(VaskVUIControl *control, VaskTreeNode *parent, bool defaults)
{
    VaskAssert(control != nullptr);
    VaskAssert(parent != nullptr);
    // The row reports into the tree window's group, so there must be one.
    VaskMainVUITreeControl *tree = parent->GetRoot()->GetTreeControl();
    VaskAssert(tree != nullptr);
    // The control learns its node, and through SetDefaults its colours, before its window is made.
    control->SetVUIControlNode(this);
    if (defaults)
        SetDefaults(control, parent);
    // A control that already has a window is taken as it is; otherwise its window becomes a child
    // of the parent's control.
    if (control->GetHandle() == nullptr)
        control->Create(parent->GetVaskVUIControl(), -1, nullptr, 0);
    m_Parentptr = parent;
    m_VUIControlptr = control;
    m_bVisible = parent->IsVisible();
    // Registering asks the parent for the root, so it has to follow the assignment of m_Parentptr.
    RegisterWithRoot();
    control->SetGroup(tree->GetTreeControlGroup());
}

VaskVUIControlNode::~VaskVUIControlNode()
{
    VaskAssert(m_VUIControlptr != nullptr);
    m_VUIControlptr->Show(false);
    // The row owns its control from construction on, so nobody else may delete it.
    delete m_VUIControlptr;
    m_VUIControlptr = nullptr;
    DeregisterFromRoot();
}

void VaskVUIControlNode::SetDefaults(VaskVUIControl *control, VaskTreeNode *parent)
{
    VaskTreeRootNode *root = parent->GetRoot();
    control->SetBackgroundCol(root->GetBackgroundCol());
    control->SetLineCol(root->GetLineCol());
    control->SetMouseOverCol(root->GetRootControl()->GetMouseOverCol());
}

int VaskVUIControlNode::GetWidth()
{
    return m_VUIControlptr->GetMaxWidth();
}

int VaskVUIControlNode::GetHeight()
{
    return m_VUIControlptr->GetMaxHeight();
}

int VaskVUIControlNode::GetAllignmentPoint()
{
    return m_VUIControlptr->GetAllignmentPt();
}

// Only stores the edges. The window moves in Refresh, which turns them into a position and a size.
void VaskVUIControlNode::SetDisplay(int x1, int y1, int x2, int y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
}

VaskVUIControl *VaskVUIControlNode::GetVaskVUIControl()
{
    return m_VUIControlptr;
}

void VaskVUIControlNode::Refresh()
{
    if (m_bVisible)
        m_VUIControlptr->Show();
    else
        m_VUIControlptr->Hide();
    m_VUIControlptr->SetWindowPos(m_x1, m_y1, m_x2 - m_x1, m_y2 - m_y1);
    m_VUIControlptr->Refresh(false);
}

// ---- VaskTreeNode ------------------------------------------------------------

VaskTreeNode::VaskTreeNode() = default;

VaskTreeNode::VaskTreeNode(VaskBranchNode *parent)
{
    VaskAssert(parent != nullptr);
    m_Parentptr = parent;
    m_bVisible = m_Parentptr->IsVisible();
    RegisterWithRoot();
}

VaskTreeNode::~VaskTreeNode()
{
    // The rows go first, while this node can still lead them to the root.
    DeleteAllLeafNodes();
    DeregisterFromRoot();
}

// Walks down the rows until it reaches the one at height y, then asks that row with coordinates
// relative to it. With rows 36 and 50 high, y = 60 passes the first and reaches the second as 24.
// A point beside a row or below the last one belongs to the tree itself.
bool VaskTreeNode::GetNodeFromPoint(VaskNode *&out, int x, int y)
{
    // The qualified call gets the alignment of the rows even when this is the root, whose own
    // version returns a fixed column.
    const int A = VaskTreeNode::GetAllignmentPoint();
    int offset = 0;
    for (VaskLeafNode *entry : m_rows)
    {
        const int h = entry->GetHeight();
        // A point on the boundary belongs to the upper entry.
        if (y > offset + h)
        {
            offset += h;
            continue;
        }
        const int left = A - entry->GetAllignmentPoint();
        if (x < left || x > left + entry->GetWidth())
        {
            out = this;
            return true;
        }
        return entry->GetNodeFromPoint(out, x - left, y - offset);
    }
    out = this;
    return true;
}

void VaskTreeNode::SetVisible(bool visible)
{
    m_bVisible = visible;
    for (VaskLeafNode *entry : m_rows)
        entry->SetVisible(visible);
}

// Rows are lined up on their alignment points, so the widest row alone does not decide. One 100
// wide aligned at 20 and one 70 wide aligned at 50 need 50 on the left and 80 on the right, 130 in
// all.
int VaskTreeNode::GetWidth()
{
    int left = 0;
    int right = 0;
    for (VaskLeafNode *entry : m_rows)
    {
        const int a = entry->GetAllignmentPoint();
        left = std::max(left, a);
        right = std::max(right, entry->GetWidth() - a);
    }
    return left + right;
}

int VaskTreeNode::GetHeight()
{
    int h = 0;
    for (VaskLeafNode *entry : m_rows)
        h += entry->GetHeight();
    return h;
}

int VaskTreeNode::GetAllignmentPoint()
{
    int a = 0;
    for (VaskLeafNode *entry : m_rows)
        a = std::max(a, entry->GetAllignmentPoint());
    return a;
}

void VaskTreeNode::SetDisplay(int x1, int y1, int x2, int y2)
{
    // The rectangle must have exactly the size measured from the rows; the caller chooses only the
    // place.
    VaskAssert((x2 - x1) == VaskTreeNode::GetWidth());
    VaskAssert((y2 - y1) == VaskTreeNode::GetHeight());
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    const int A = VaskTreeNode::GetAllignmentPoint();
    int offset = 0;
    for (VaskLeafNode *entry : m_rows)
    {
        const int a = entry->GetAllignmentPoint();
        const int w = entry->GetWidth();
        const int h = entry->GetHeight();
        // A row is shifted right until its alignment point meets the common column: with A = 50 a
        // row aligned at 20 starts 30 to the right of x1.
        entry->SetDisplay(x1 + A - a, y1 + offset, x1 + A - a + w, y1 + offset + h);
        offset += h;
    }
}

VaskVUIControl *VaskTreeNode::GetVaskVUIControl()
{
    VaskAssert(m_Parentptr != nullptr);
    return m_Parentptr->GetVaskVUIControl();
}

void VaskTreeNode::Refresh()
{
    for (VaskLeafNode *entry : m_rows)
        entry->Refresh();
}

// A new row must have been built with this tree as its parent and may not be in a list already, or
// two lists would hold and delete it.
void VaskTreeNode::CheckNewEntry(VaskLeafNode *node)
{
    VaskAssert(node != nullptr);
    VaskAssert(node->GetParent() != nullptr && node->GetParent()->GetNodeID() == GetNodeID());
    VaskAssert(!node->OnTree());
}

bool VaskTreeNode::AddToBegin(VaskLeafNode *node)
{
    CheckNewEntry(node);
    node->SetOnTree(true);
    m_rows.insert(m_rows.begin(), node);
    ResetPositionValues();
    return true;
}

bool VaskTreeNode::AddToEnd(VaskLeafNode *node)
{
    CheckNewEntry(node);
    node->SetOnTree(true);
    m_rows.push_back(node);
    ResetPositionValues();
    return true;
}

bool VaskTreeNode::AddAtPosition(VaskLeafNode *node, int pos)
{
    CheckNewEntry(node);
    // The position has to be that of an existing row, which then moves down. With three rows 0 to
    // 2 are accepted, while 3 and an empty tree are refused; AddToEnd covers those cases.
    if (pos < 0 || pos >= GetSize())
        return false;
    node->SetOnTree(true);
    m_rows.insert(m_rows.begin() + pos, node);
    ResetPositionValues();
    return true;
}

// Takes the row out without deleting it, so the caller now owns it. It is hidden but stays
// registered with the root until it is deleted.
bool VaskTreeNode::RemoveAtPosition(VaskLeafNode *&out, int pos)
{
    if (pos < 0 || pos >= GetSize())
    {
        out = nullptr;
        return false;
    }
    out = m_rows[pos];
    VaskAssert(out->OnTree());
    out->SetOnTree(false);
    out->GetVaskVUIControl()->Show(false);
    m_rows.erase(m_rows.begin() + pos);
    ResetPositionValues();
    return true;
}

bool VaskTreeNode::RemoveFromBegin(VaskLeafNode *&out)
{
    return RemoveAtPosition(out, 0);
}

bool VaskTreeNode::RemoveFromEnd(VaskLeafNode *&out)
{
    // On an empty tree the position is -1, which is refused and gives null and false.
    return RemoveAtPosition(out, GetSize() - 1);
}

bool VaskTreeNode::Exchange(VaskLeafNode *newnode, VaskLeafNode *oldnode)
{
    VaskAssert(newnode != nullptr);
    VaskAssert(oldnode != nullptr);
    int pos = -1;
    if (!GetNodePos(oldnode, pos))
        return false;
    // The old row is not handed back here. The caller still has it as oldnode and has to delete it
    // or use it again.
    VaskLeafNode *out = nullptr;
    return SwapAtPos(newnode, out, pos);
}

bool VaskTreeNode::SwapAtPos(VaskLeafNode *newnode, VaskLeafNode *&out, int pos)
{
    // Inserting first pushes the old row from pos to pos + 1, where it is then removed. If pos is
    // out of range, nothing has changed yet.
    if (!AddAtPosition(newnode, pos))
    {
        out = nullptr;
        return false;
    }
    RemoveAtPosition(out, pos + 1);
    ResetPositionValues();
    return true;
}

bool VaskTreeNode::GetNodePos(VaskLeafNode *node, int &pos)
{
    pos = -1;
    // Rows are compared by the id the root gave them, not by address.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i]->GetNodeID() == node->GetNodeID())
        {
            pos = static_cast<int>(i);
            return true;
        }
    return false;
}

VaskLeafNode *VaskTreeNode::GetBegin()
{
    return m_rows.empty() ? nullptr : m_rows.front();
}

VaskLeafNode *VaskTreeNode::GetEnd()
{
    return m_rows.empty() ? nullptr : m_rows.back();
}

VaskLeafNode *VaskTreeNode::GetAtPos(int pos)
{
    if (pos < 0 || pos >= GetSize())
        return nullptr;
    return m_rows[pos];
}

void VaskTreeNode::DeleteAllLeafNodes()
{
    // Taken out of the list first: a row's destructor must not meet itself there.
    std::vector<VaskLeafNode *> rows;
    rows.swap(m_rows);
    for (VaskLeafNode *entry : rows)
        delete entry;
}

void VaskTreeNode::ResetPositionValues()
{
    const size_t n = m_rows.size();
    if (n == 0)
        return;
    // The order matters for a single row: it is marked END first and then BEGIN, and BEGIN stays.
    // Three rows become BEGIN, MIDDLE, END.
    m_rows[n - 1]->SetPosition(END);
    m_rows[0]->SetPosition(BEGIN);
    for (size_t i = 1; i + 1 < n; ++i)
        m_rows[i]->SetPosition(MIDDLE);
}

// ---- VaskTreeRootNode ----------------------------------------------------------

VaskTreeRootNode::VaskTreeRootNode(int allign, Color, AssetManager *assetManager)
    : m_allign(allign), m_pAssetManager(assetManager)
{
    m_nodeID = 0;
    // Only the object is made here. Its window comes with its Create, which must run before
    // SetDisplay or Refresh.
    m_Controlptr = new VaskVUITreeRootControl(this);
    SetVisible(false);
}

VaskTreeRootNode::~VaskTreeRootNode()
{
    // The rows' windows are children of the root control. They are deleted first, since deleting
    // the control would destroy its child windows and leave the rows with dead pointers.
    DeleteAllLeafNodes();
    delete m_Controlptr;
    m_Controlptr = nullptr;
    // Nodes a caller took off a list outlive the registry: they forget it.
    for (VaskNode *node : m_nodeList)
    {
        node->m_pRegistry = nullptr;
        // With the id back at -1 and no registry, such a node can be deleted later without
        // reaching for this root.
        node->SetNodeID(-1);
    }
    m_nodeList.clear();
}

bool VaskTreeRootNode::GetNodeFromPoint(VaskNode *&out, int x, int y)
{
    // Takes off the same shift that SetDisplay gives the rows. With m_allign = 100 and a real
    // alignment of 40 the rows start at 60, so x = 75 becomes 15.
    return VaskTreeNode::GetNodeFromPoint(out, x - (m_allign - GetRealTreeAllign()), y);
}

int VaskTreeRootNode::GetWidth()
{
    return m_allign - GetRealTreeAllign() + GetRealTreeWidth();
}

int VaskTreeRootNode::GetAllignmentPoint()
{
    return m_allign;
}

void VaskTreeRootNode::SetDisplay(int x1, int y1, int x2, int y2)
{
    VaskAssert(m_Controlptr != nullptr && m_Controlptr->GetHandle() != nullptr);
    // The root keeps two rectangles: these edges place its window in the tree control, while the
    // base class stores the block of rows measured inside that window.
    m_ownX1 = x1;
    m_ownY1 = y1;
    m_ownX2 = x2;
    m_ownY2 = y2;
    const int s = m_allign - GetRealTreeAllign();
    VaskTreeNode::SetDisplay(s, 0, s + GetRealTreeWidth(), VaskTreeNode::GetHeight());
}

VaskVUIControl *VaskTreeRootNode::GetVaskVUIControl()
{
    return m_Controlptr;
}

void VaskTreeRootNode::Refresh()
{
    VaskAssert(m_Controlptr != nullptr && m_Controlptr->GetHandle() != nullptr);
    // Lays the rows out again in the same outer rectangle, because their number or heights may
    // have changed since the last time.
    SetDisplay(m_ownX1, m_ownY1, m_ownX2, m_ownY2);
    m_Controlptr->Show(m_bVisible);
    m_Controlptr->SetWindowPos(m_ownX1, m_ownY1, m_ownX2 - m_ownX1, m_ownY2 - m_ownY1);
    const bool shown = m_Controlptr->IsVisible();
    // Hidden while the rows move, so the steps in between are not seen; the state noted above is
    // put back at the end.
    m_Controlptr->Show(false);
    VaskTreeNode::Refresh();
    if (m_pTreeControl != nullptr)
    {
        // The rows have just been placed as if unscrolled, so the stored position must be 0 as
        // well. Update then scrolls them by the full distance to where the slider stands; with an
        // old position left in, it would scroll only the difference.
        m_pTreeControl->SetScrollPos(0);
        m_pTreeControl->Update();
    }
    m_Controlptr->Show(shown);
}

void VaskTreeRootNode::SetTreeControl(VaskMainVUITreeControl *tree)
{
    m_pTreeControl = tree;
    if (tree != nullptr)
    {
        // Copies the colours the tree has now; later changes arrive through the tree's own
        // setters.
        m_Controlptr->SetBackgroundCol(tree->GetBackgroundCol());
        m_Controlptr->SetLineCol(tree->GetLineCol());
    }
}

bool VaskTreeRootNode::Register(VaskNode *node)
{
    VaskAssert(node != nullptr);
    // An id of -1 marks a node that is not registered, so any other value here means it was
    // registered twice.
    if (node->GetNodeID() != -1)
        VaskAssertFailed(VASK_SOURCE, "bool VaskTreeRootNode::Register(VaskNode *)", "0");
    // Ids only count up and are not given out again after a node leaves.
    node->SetNodeID(m_nextID++);
    node->m_pRegistry = this;
    m_nodeList.push_back(node);
    return true;
}

// Returns false and changes nothing for null, for an unregistered node and for one that is not in
// this root's list.
bool VaskTreeRootNode::Deregister(VaskNode *node)
{
    if (node == nullptr || node->GetNodeID() == -1)
        return false;
    auto it = std::find(m_nodeList.begin(), m_nodeList.end(), node);
    if (it == m_nodeList.end())
        return false;
    m_nodeList.erase(it);
    node->SetNodeID(-1);
    node->m_pRegistry = nullptr;
    return true;
}

// A tree node answers with its parent's control, so several nodes can match one id; the one
// registered first is returned. Null means that no node has such a control.
VaskNode *VaskTreeRootNode::GetNodeFromVaskControlID(int id)
{
    for (VaskNode *node : m_nodeList)
    {
        VaskVUIControl *control = node->GetVaskVUIControl();
        if (control != nullptr && control->GetId() == id)
            return node;
    }
    return nullptr;
}

// Without a tree control the colours fall back to black here and to white for the lines.
Color VaskTreeRootNode::GetBackgroundCol() const
{
    return m_pTreeControl ? m_pTreeControl->GetBackgroundCol() : Color(0.0, 0.0, 0.0);
}

Color VaskTreeRootNode::GetLineCol() const
{
    return m_pTreeControl ? m_pTreeControl->GetLineCol() : Color(1.0, 1.0, 1.0);
}

// ---- the building functions -----------------------------------------------------

VaskTreeNode *GetTree(VaskNode *node)
{
    if (auto *tree = dynamic_cast<VaskTreeNode *>(node))
        return tree;
    // A branch that has no tree yet gives null, which AddRow catches with an assertion.
    if (auto *branch = dynamic_cast<VaskBranchNode *>(node))
        return branch->GetTree();
    VaskFail("a tree node, a root or a branch");
}

VaskTreeNode *GetTree(VaskMainVUITreeControl *tree)
{
    VaskAssert(tree != nullptr);
    VaskAssert(tree->GetTreeRoot() != nullptr);
    return tree->GetTreeRoot();
}

// Only Where::At uses pos and can fail; the caller's name goes into that failure report.
void VaskTreeNode::Place(VaskLeafNode *node, Where where, int pos, const char *caller)
{
    switch (where)
    {
    case Where::Begin:
        AddToBegin(node);
        break;
    case Where::End:
        AddToEnd(node);
        break;
    case Where::At:
        if (!AddAtPosition(node, pos))
            VaskAssertFailed(VASK_SOURCE, caller, "0");
        break;
    }
}

namespace {

using Where = VaskTreeNode::Where;

VaskLeafNode *AddRow(VaskNode *node, VaskVUIControl *control, Where where, int pos)
{
    VaskTreeNode *tree = GetTree(node);
    VaskAssert(tree != nullptr);
    // The row is built with this tree as its parent, as the check on insertion demands, and takes
    // over the control.
    VaskLeafNode *row = new VaskVUIControlNode(control, tree, true);
    tree->Place(row, where, pos, "AddAtPosition");
    return row;
}

} // namespace

VaskLeafNode *AddToBegin(VaskNode *node, VaskVUIControl *control)
{
    return AddRow(node, control, Where::Begin, 0);
}

VaskLeafNode *AddToEnd(VaskNode *node, VaskVUIControl *control)
{
    return AddRow(node, control, Where::End, 0);
}

VaskLeafNode *AddAtPosition(VaskNode *node, VaskVUIControl *control, int pos)
{
    return AddRow(node, control, Where::At, pos);
}

// The overloads for the whole tree insert at its top level. They need the root, so Create must
// have run on the tree control first.
VaskLeafNode *AddToBegin(VaskMainVUITreeControl *tree, VaskVUIControl *control)
{
    return AddToBegin(GetTree(tree), control);
}

VaskLeafNode *AddToEnd(VaskMainVUITreeControl *tree, VaskVUIControl *control)
{
    return AddToEnd(GetTree(tree), control);
}

// As with the node version, pos must be that of an existing top-level row.
VaskLeafNode *AddAtPosition(VaskMainVUITreeControl *tree, VaskVUIControl *control, int pos)
{
    return AddAtPosition(GetTree(tree), control, pos);
}
