// Gives a branch node of the tree its own list box, placed in the branch's row. DoStartSequence
// builds the box once and then calls OnStartUp, and selections come back through
// VaskLBBranchNodeCG to OnItemSelected. OnExpand and OnCollapse move the box as the row changes
// shape.
#define VASK_SOURCE "src/VUITreeLBBranch"
#include "VUITreeLBBranch.h"

#include <wx/font.h>

#include "AssetManager.h"
#include "VaskAssert.h"
#include "VaskImageCache.h"
#include "VaskListBoxInfo.h"
#include "VaskVUIBranchControl.h"

VaskLBBranchNodeCG::VaskLBBranchNodeCG() = default;

void VaskLBBranchNodeCG::ControlSelected(unsigned int, VaskControl *control)
{
    // Only the owner's own list box speaks for it.
    if (m_owner != nullptr && control != nullptr && control == m_owner->GetListBox())
        m_owner->OnItemSelected();
}

void VaskLBBranchNodeCG::ControlUnSelected(unsigned int, VaskControl *) {}

VaskLBBranchNode::VaskLBBranchNode(VaskTreeNode *parent, std::string name) : VaskBranchNode(parent, std::move(name))
{
    m_listGroup.m_owner = this;
    GetBranchControl()->SetExpGapFromTop(0);
    GetBranchControl()->SetExtraCollapseWidth(250);
}

VaskLBBranchNode::~VaskLBBranchNode()
{
    delete m_pListBox;
    m_pListBox = nullptr;
}

void VaskLBBranchNode::OnStartUp() {}
void VaskLBBranchNode::OnItemSelected() {}
void VaskLBBranchNode::UpDateData(VaskListBox *) {}

void VaskLBBranchNode::DoStartSequence()
{
    // The start sequence may run once per node; a second run would lose the first box.
    VaskAssert(m_pListBox == nullptr);
    VaskVUIBranchControl *row = GetBranchControl();
    AssetManager *assets = GetRoot()->GetAssetManager();
    VaskListBoxInfo info;
    const bool loaded = assets->LoadListBoxCached("vuitree_listbox.lbs", info);
    // A skin whose script failed has no image to place the box by.
    if (!loaded || info.bitmaps == nullptr)
        VaskFail("the list-box skin vuitree_listbox.lbs");
    wxFont font;
    assets->GetFont("vuiedit_tree_lbfont", font);
    const int H = info.bitmaps->GetHeight();
    const int x = row->GetAllignmentPt() + 15;
    // Centres the box in the row: a row 32 high and an image 20 high give 16 - 10 = 6.
    const int y = static_cast<int>(row->GetMaxHeight() * 0.5 - H * 0.5);
    m_pListBox = new VaskListBox(info, x, y, row, font, -1, &m_listGroup, 0);
    m_pListBox->SetDisplayCallback(this);
    m_pListBox->Show();
    // Comes last so that an override finds the box built and can fill it.
    OnStartUp();
}

void VaskLBBranchNode::OnExpand()
{
    VaskBranchNode::OnExpand();
    // An expanded branch holds its box at the top edge. Before the start sequence there is no box
    // to move.
    if (m_pListBox != nullptr)
        m_pListBox->SetPosition(m_pListBox->GetPosX(), 0);
}

void VaskLBBranchNode::OnCollapse()
{
    VaskBranchNode::OnCollapse();
    // Back to the vertical centre, now measured from the box's own height instead of the skin
    // image.
    if (m_pListBox != nullptr)
        m_pListBox->SetPosition(m_pListBox->GetPosX(), static_cast<int>(GetBranchControl()->GetMaxHeight() * 0.5 -
                                                                        m_pListBox->GetHeight() * 0.5));
}
