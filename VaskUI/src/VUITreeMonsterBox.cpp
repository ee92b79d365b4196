// Shows a monster list inside an expandable tree row and has the tree laid out again when the list
// opens, closes or changes size. The row sits in its own control group, which Create hangs under
// the outside group if there is one, so size hints sent there can reach OnUpdate. The destructor
// undoes these links by hand.
#define VASK_SOURCE "src/VUIControls"
#include "VUITreeMonsterBox.h"

#include "AssetManager.h"
#include "Color.h"
#include "VaskControlHint.h"

VaskVUIMonToggleButton::VaskVUIMonToggleButton() = default;

VaskVUIMonToggleButton::~VaskVUIMonToggleButton() = default;

VUITreeMonsterBox::VUITreeMonsterBox(AssetManager *assetman, std::string name, const wxBitmap *frame1,
                                     const wxBitmap *frame2, const wxBitmap *frame3, bool ownBitmaps, int width,
                                     int height, std::string &listName, VaskControlGroup *group)
    : VUITreeExpandingRow(assetman, std::move(name)), m_frames{frame1, frame2, frame3}, m_ownBitmaps(ownBitmaps),
      m_listWidth(width), m_listHeight(height), m_listName(listName), m_pOutsideGroup(group)
{
    m_ownGroup.Register(static_cast<VaskControl *>(this));
}

VUITreeMonsterBox::~VUITreeMonsterBox()
{
    delete m_pList;
    m_pList = nullptr;
    // The list only borrowed them, so they go after it.
    if (m_ownBitmaps)
        for (int i = 0; i < 3; ++i)
        {
            // The same bitmap may have been passed for several frames. Comparing with the earlier
            // slots deletes it once: with frames A, B, A the third is skipped.
            bool seen = false;
            for (int j = 0; j < i; ++j)
                seen = seen || m_frames[j] == m_frames[i];
            if (!seen)
                delete m_frames[i];
        }
    // The outside group lists the own group as a child: its next broadcast
    // must not reach this row.
    if (m_pOutsideGroup != nullptr && m_pOutsideGroup->CurrentlyRegistered(&m_ownGroup))
        m_pOutsideGroup->DeRegister(&m_ownGroup);
    if (m_ownGroup.CurrentlyRegistered(static_cast<VaskControl *>(this)))
        m_ownGroup.DeRegister(static_cast<VaskControl *>(this));
}

bool VUITreeMonsterBox::Create(wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    const bool made = VUITreeExpandingRow::Create(parent, id, group, style);
    m_pMonToggle = new VaskVUIMonToggleButton;
    CreateToggle(m_pMonToggle);

    VaskControlGroup *listGroup = &m_ownGroup;
    if (m_pOutsideGroup != nullptr)
    {
        // The list reports to the outside group, and the row hears it through the own group
        // registered here. Without an outside group the list uses the own group directly.
        m_pOutsideGroup->Register(&m_ownGroup);
        listGroup = m_pOutsideGroup;
    }
    Color scrollColour;
    m_assetman->GetColour("vuiedit_scrollbar_mo", scrollColour);
    m_pList = new VaskMonsterBox(m_frames[0], m_frames[1], m_frames[2], GetContentX(), GetContentY(), m_listWidth,
                                 m_listHeight, m_listName, this, -1, listGroup, 0);
    m_pList->scrollColour = scrollColour;
    // Takes over whatever expanded state the row already has.
    m_pList->Show(m_expanded);
    return made;
}

bool VUITreeMonsterBox::GetContentSize(int &w, int &h)
{
    // Before Create there is no list to measure, so w and h stay untouched.
    if (m_pList == nullptr)
        return false;
    w = m_pList->GetWidth();
    h = m_pList->GetHeight();
    return true;
}

void VUITreeMonsterBox::SetExpanded(bool expand, bool updateToggle)
{
    if (expand == m_expanded)
        return;
    if (updateToggle)
        SetToggle(expand);
    if (m_pList != nullptr)
        m_pList->Show(expand);
    // The state is stored before RelayTree, so a layout that asks for it sees the new one.
    m_expanded = expand;
    RelayTree();
}

void VUITreeMonsterBox::OnUpdate(unsigned int, VaskControl *sender, VaskControlHint *hint)
{
    // A null hint fails the cast too, so it is ignored like any hint other than a size change.
    if (sender == this || dynamic_cast<MonSizeChangeHint *>(hint) == nullptr)
        return;
    RelayTree();
}
