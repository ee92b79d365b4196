// Puts a drop-down list box into a tree row and reports the chosen entry to the rest of the tree.
// VUITreeLB::Create builds the box from a cached skin, then calls the virtual UpDateData so that a
// derived row can fill it. A selection travels from the box to VaskTreeLBCG, which calls
// OnItemSelected on the owning row. VUITreeEnumLB keeps its entries and selection in m_parser, and
// the box merely displays them.
#define VASK_SOURCE "src/VUIControls"
#include "VUITreeLB.h"

#include <wx/font.h>

#include "AssetManager.h"
#include "VUINodeHints.h"
#include "VaskAssert.h"
#include "VaskImageCache.h"
#include "VaskListBoxInfo.h"
#include "VaskVUITree.h"

// ---- VaskTreeLBCG ------------------------------------------------------------------

VaskTreeLBCG::VaskTreeLBCG() = default;

void VaskTreeLBCG::ControlSelected(unsigned int, VaskControl *control)
{
    if (m_owner != nullptr && control != nullptr && control == m_owner->GetListBox())
        m_owner->OnItemSelected();
}

void VaskTreeLBCG::ControlUnSelected(unsigned int, VaskControl *) {}

// ---- VUITreeLB -----------------------------------------------------------------------

VUITreeLB::VUITreeLB(AssetManager *assetman, std::string name)
    : VUITreeControlBase(assetman, std::move(name), false), m_pListGroup(new VaskTreeLBCG)
{
    m_pListGroup->m_owner = this;
}

VUITreeLB::~VUITreeLB()
{
    // The box was built with a pointer to the group, so it goes first and the group after it.
    delete m_pListBox;
    m_pListBox = nullptr;
    delete m_pListGroup;
    m_pListGroup = nullptr;
}

bool VUITreeLB::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    const bool made = VUITreeControlBase::Create(parent, id, group, style);
    VaskListBoxInfo info;
    const bool loaded = m_assetman->LoadListBoxCached("vuitree_listbox.lbs", info);
    // A skin whose script failed has no image to place the box by.
    if (!loaded || info.bitmaps == nullptr)
        VaskFail("the list-box skin vuitree_listbox.lbs");
    wxFont font;
    m_assetman->GetFont("vuiedit_tree_lbfont", font);
    // The skin's image height centres the box on y 16, the middle of the 32-pixel row: an image 20
    // high gives 16 - 10 = 6.
    const int H = info.bitmaps->GetHeight();
    m_pListBox =
        new VaskListBox(info, GetAllignmentPt() + 15, static_cast<int>(16 - H * 0.5), this, font, -1, m_pListGroup, 0);
    m_pListBox->SetDisplayCallback(this);
    UpDateData(m_pListBox);
    m_pListBox->Show();
    return made;
}

int VUITreeLB::GetMaxWidth()
{
    if (m_pListBox != nullptr)
        return GetAllignmentPt() + m_pListBox->GetWidth() + 23;
    return GetAllignmentPt() + 4;
}

int VUITreeLB::GetMaxHeight()
{
    return 32;
}

void VUITreeLB::UpDateData(VaskListBox *) {}

void VUITreeLB::OnItemSelected() {}

// ---- VUITreeEnumLB --------------------------------------------------------------------

VUITreeEnumLB::VUITreeEnumLB(AssetManager *assetman, std::string name) : VUITreeLB(assetman, std::move(name)) {}

VUITreeEnumLB::~VUITreeEnumLB() = default;

void VUITreeEnumLB::UpDateData(VaskListBox *)
{
    VaskListBox *me = m_pListBox;
    VaskAssert(me);
    me->ClearAll();
    const int size = m_parser.GetSize();
    for (int i = 0; i < size; ++i)
        me->Append(m_parser.GetEnumItem(i), nullptr);
    const int selection = m_parser.GetSelection();
    // A selection outside the list is not passed on, so an empty enum leaves the freshly cleared
    // box without one.
    if (selection >= 0 && selection < size)
        me->SetSelected(selection, false);
}

void VUITreeEnumLB::OnItemSelected()
{
    const int s = m_pListBox->GetSelected();
    // An out-of-range index leaves the parser as it was, but the group is still notified below.
    if (s >= 0 && s < m_parser.GetSize())
        m_parser.SetSelection(s);
    if (GetGroup() == nullptr)
        return;
    NodeChangedHint hint;
    hint.m_nodeID = NodeID();
    GetGroup()->Update(0, this, &hint);
}

void VUITreeEnumLB::GetValue(std::string &value)
{
    value = m_parser.GetEnumString();
}

void VUITreeEnumLB::SetValue(std::string value)
{
    // A damaged string leaves the parser with what it could read, which is
    // what the row then shows and gives back.
    m_parser.Initialize(value);
    // Create must have run before this, because UpDateData asserts that the box exists.
    UpDateData(m_pListBox);
}
