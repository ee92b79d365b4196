// A branch whose header row carries a drop-down list box right of the name:
// centred in the collapsed header, at its top while expanded. What the list
// offers and what a pick does belong to a derived branch, through the hooks.
#ifndef VASKUI_VUITREELBBRANCH_H
#define VASKUI_VUITREELBBRANCH_H

#include <string>

#include "VaskControlGroup.h"
#include "VaskListBox.h"
#include "VaskVUITree.h"

class VaskLBBranchNode;

// Turns the list box's pick into the owner's OnItemSelected.
class VaskLBBranchNodeCG : public VaskControlGroup
{
public:
    VaskLBBranchNodeCG();

    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;

    VaskLBBranchNode *m_owner = nullptr; // not owned
};

class VaskLBBranchNode : public VaskBranchNode, public LBDisplayCallback
{
public:
    // The header gets no expanded gap (the toggle stays put) and 250 pixels
    // of extra collapsed width for the list box.
    VaskLBBranchNode(VaskTreeNode *parent, std::string name);
    ~VaskLBBranchNode() override;

    void OnExpand() override;
    void OnCollapse() override;
    // Once the list box exists.
    virtual void OnStartUp();
    // After the user picked an entry.
    virtual void OnItemSelected();
    // Before the list opens, every time.
    void UpDateData(VaskListBox *box) override;

    // Makes and shows the list box, then OnStartUp; call once, before the
    // branch is expanded or collapsed.
    void DoStartSequence();
    VaskListBox *GetListBox() const { return m_pListBox; }

private:
    VaskLBBranchNodeCG m_listGroup;
    VaskListBox *m_pListBox = nullptr; // owned
};

#endif
