// List-box rows: a closed drop-down list box right of the row's name. The
// plain row leaves the entries to its owner (GetListBox) or to a derived
// row's UpDateData, which runs every time before the list opens; the
// enumerated-option row shows the choices of an option string and reports a
// pick with NodeChangedHint.
#ifndef VASKUI_VUITREELB_H
#define VASKUI_VUITREELB_H

#include <string>

#include "EnumStringParser.h"
#include "VUITreeControlBase.h"
#include "ValInterface.h"
#include "VaskControlGroup.h"
#include "VaskListBox.h"

class VUITreeLB;

// Turns a pick in the owner's own list box into the owner's OnItemSelected.
class VaskTreeLBCG : public VaskControlGroup
{
public:
    VaskTreeLBCG();

    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;

    VUITreeLB *m_owner = nullptr; // not owned
};

class VUITreeLB : public VUITreeControlBase, public LBDisplayCallback
{
public:
    VUITreeLB(AssetManager *assetman, std::string name);
    ~VUITreeLB() override;

    using VUITreeControlBase::Create;
    // A list-box skin whose script failed stops the program before the box is made.
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    int GetMaxWidth() override;
    int GetMaxHeight() override;
    using VUITreeControlBase::UpDateData;
    // Before the list opens, and once by Create.
    void UpDateData(VaskListBox *box) override;
    // After the user picked an entry.
    virtual void OnItemSelected();

    VaskListBox *GetListBox() const { return m_pListBox; }

protected:
    VaskListBox *m_pListBox = nullptr; // owned
    VaskTreeLBCG *m_pListGroup;        // owned
};

// An enumerated option: its value is one option string of choices and the
// selected choice.
class VUITreeEnumLB : public VUITreeLB, public VaskStringVal
{
public:
    VUITreeEnumLB(AssetManager *assetman, std::string name);
    ~VUITreeEnumLB() override;

    using VUITreeLB::UpDateData;
    void UpDateData(VaskListBox *box) override;
    void OnItemSelected() override;
    void GetValue(std::string &value) override;
    // After Create only. A damaged string shows what could be read of it.
    void SetValue(std::string value) override;

    const EnumStringParser &GetParser() const { return m_parser; }

private:
    EnumStringParser m_parser;
};

#endif
