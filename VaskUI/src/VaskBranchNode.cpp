// Implements a tree row that can open to show a child tree of further rows. The branch owns its
// control and its child tree; layout comes down through SetDisplay, which stores rectangles, and
// Refresh then applies them to the windows. Expand, Collapse, Toggle and SetExpandedVal change
// just the state, while Exp and Col also update the toggle button and refresh from the root. The
// AddBranch functions find the tree for a node, create a branch under it and place it.
#define VASK_SOURCE "src/VaskVUITree"
#include "VaskVUITree.h"

#include "VaskAssert.h"
#include "VaskVUIBranchControl.h"
#include "VaskVUIControl.h"

VaskBranchNode::VaskBranchNode(VaskTreeNode *parent, std::string name)
{
    VaskAssert(parent != nullptr);
    m_Parentptr = parent;
    // The branch takes its id before its child tree takes the next.
    RegisterWithRoot();
    m_pTree = new VaskTreeNode(this);
    m_bVisible = parent->IsVisible();
    // Needs m_pTree, since it hides the child tree as well: a new branch starts collapsed.
    SetExpandedVal(false);
    m_Controlptr = new VaskVUIBranchControl(this, std::move(name));
    m_Controlptr->Create(parent->GetVaskVUIControl(), -1, nullptr, 0);
    m_bNull = false;
}

VaskBranchNode::~VaskBranchNode()
{
    // The child tree goes while the branch's control still exists, and the branch leaves the
    // root's list last.
    delete m_pTree;
    m_pTree = nullptr;
    if (m_Controlptr != nullptr)
        m_Controlptr->Show(false);
    delete m_Controlptr;
    m_Controlptr = nullptr;
    DeregisterFromRoot();
}

bool VaskBranchNode::GetNodeFromPoint(VaskNode *&out, int x, int y)
{
    const int ox = m_Controlptr->GetTreeOffsetX();
    const int oy = m_Controlptr->GetTreeOffsetY();
    // Points left of or above the child tree's corner belong to the branch itself. With the corner
    // at (20, 18), (10, 40) gives this branch, while (50, 40) is passed on as (30, 22) in the
    // child tree's own coordinates.
    if (x < ox || y < oy || m_pTree == nullptr)
    {
        out = this;
        return true;
    }
    return m_pTree->GetNodeFromPoint(out, x - ox, y - oy);
}

void VaskBranchNode::SetVisible(bool visible)
{
    // Just stores the flag; the window is shown or hidden at the next Refresh.
    m_bVisible = visible;
}

int VaskBranchNode::GetWidth()
{
    return m_Controlptr->GetMaxWidth();
}

int VaskBranchNode::GetHeight()
{
    return m_Controlptr->GetMaxHeight();
}

int VaskBranchNode::GetAllignmentPoint()
{
    return m_Controlptr->GetAllignmentPt();
}

void VaskBranchNode::SetDisplay(int x1, int y1, int x2, int y2)
{
    VaskAssert(this->m_Controlptr->GetHandle() != nullptr);
    // The caller must pass a rectangle of exactly the size that GetWidth and GetHeight report, or
    // the process aborts.
    VaskAssert((x2 - x1) == this->GetWidth());
    VaskAssert((y2 - y1) == this->GetHeight());
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    const int ox = m_Controlptr->GetTreeOffsetX();
    const int oy = m_Controlptr->GetTreeOffsetY();
    // The child tree is laid out relative to the branch's control, so its rectangle starts at the
    // tree offset and not at m_x1, m_y1.
    m_pTree->SetDisplay(ox, oy, ox + m_pTree->GetWidth(), oy + m_pTree->GetHeight());
}

VaskVUIControl *VaskBranchNode::GetVaskVUIControl()
{
    return m_Controlptr;
}

void VaskBranchNode::Refresh()
{
    VaskAssert(this->m_Controlptr->GetHandle() != nullptr);
    if (m_bVisible)
        m_Controlptr->Show();
    else
        m_Controlptr->Hide();
    m_Controlptr->SetPosition(m_x1, m_y1);
    m_Controlptr->SetSize(m_x2 - m_x1, m_y2 - m_y1);
    m_Controlptr->Refresh(false);
    m_pTree->Refresh();
}

void VaskBranchNode::OnExpand()
{
    VaskBranchToggleButton *toggle = m_Controlptr->GetToggle();
    // OnCollapse takes off the same gap, so the two must be called in turn; calling one twice
    // would leave the toggle button displaced.
    if (toggle != nullptr)
        toggle->SetPosition(toggle->GetPosX(), toggle->GetPosY() + m_Controlptr->GetExpGapFromTop());
}

void VaskBranchNode::OnCollapse()
{
    VaskBranchToggleButton *toggle = m_Controlptr->GetToggle();
    if (toggle != nullptr)
        toggle->SetPosition(toggle->GetPosX(), toggle->GetPosY() - m_Controlptr->GetExpGapFromTop());
}

void VaskBranchNode::SetExpandedVal(bool expanded)
{
    m_pTree->SetVisible(expanded);
    m_bExpanded = expanded;
}

void VaskBranchNode::Expand()
{
    m_bExpanded = true;
    m_pTree->SetVisible(true);
}

void VaskBranchNode::Collapse()
{
    m_bExpanded = false;
    m_pTree->SetVisible(false);
}

void VaskBranchNode::Toggle()
{
    m_bExpanded = !m_bExpanded;
    m_pTree->SetVisible(m_bExpanded);
}

void VaskBranchNode::Exp()
{
    // Returning here when already open keeps OnExpand from moving the toggle button a second time.
    if (m_bExpanded)
        return;
    VaskBranchToggleButton *toggle = m_Controlptr->GetToggle();
    toggle->SetOn(true);
    toggle->Refresh(false);
    Expand();
    OnExpand();
    // Refreshing from the root comes last, once the state and the button agree, because opening a
    // branch can affect the rows around it.
    GetRoot()->Refresh();
}

void VaskBranchNode::Col()
{
    if (!m_bExpanded)
        return;
    VaskBranchToggleButton *toggle = m_Controlptr->GetToggle();
    toggle->SetOn(false);
    toggle->Refresh(false);
    Collapse();
    OnCollapse();
    GetRoot()->Refresh();
}

void VaskBranchNode::SetNull(bool null)
{
    if (null == m_bNull)
        return;
    if (null)
    {
        // Collapses first, so that the toggle button and layout are back in the closed state
        // before the rows go. Does nothing if the branch is already closed.
        Col();
        // Each row leaves the root's list as it is deleted.
        VaskLeafNode *out = nullptr;
        // RemoveFromBegin hands over one row at a time and returns false when none is left; the
        // rows taken out are deleted here. Clearing the null state later does not bring them back.
        while (m_pTree->RemoveFromBegin(out))
            delete out;
    }
    m_bNull = null;
}

namespace {

using Where = VaskTreeNode::Where;

VaskBranchNode *AddBranch(VaskNode *node, std::string name, Where where, int pos)
{
    VaskTreeNode *tree = GetTree(node);
    VaskAssert(tree != nullptr);
    // The branch is built with the tree as its parent, and so registered with the root, before it
    // gets its place among the rows.
    auto *branch = new VaskBranchNode(tree, std::move(name));
    tree->Place(branch, where, pos, "AddBranchAtPosition");
    return branch;
}

} // namespace

VaskBranchNode *AddBranchToBegin(VaskNode *node, std::string name)
{
    return AddBranch(node, std::move(name), Where::Begin, 0);
}

VaskBranchNode *AddBranchToEnd(VaskNode *node, std::string name)
{
    return AddBranch(node, std::move(name), Where::End, 0);
}

VaskBranchNode *AddBranchAtPosition(VaskNode *node, int pos, std::string name)
{
    return AddBranch(node, std::move(name), Where::At, pos);
}

VaskBranchNode *AddBranchToBegin(VaskMainVUITreeControl *tree, std::string name)
{
    return AddBranchToBegin(GetTree(tree), std::move(name));
}

VaskBranchNode *AddBranchToEnd(VaskMainVUITreeControl *tree, std::string name)
{
    return AddBranchToEnd(GetTree(tree), std::move(name));
}

VaskBranchNode *AddBranchAtPosition(VaskMainVUITreeControl *tree, int pos, std::string name)
{
    return AddBranchAtPosition(GetTree(tree), pos, std::move(name));
}
