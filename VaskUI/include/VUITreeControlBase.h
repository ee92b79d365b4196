// The base of every named tree row: the name label at the left, the tree's
// connector mark at the alignment point, an optional function button that
// switches the row between Widget, Texture and Function, a private group for
// a derived row's sub-controls, and the translation of their value hints into
// node hints for the tree window's group.
#ifndef VASKUI_VUITREECONTROLBASE_H
#define VASKUI_VUITREECONTROLBASE_H

#include <string>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>

#include "VaskControlGroup.h"
#include "VaskListButton.h"
#include "VaskVUIControl.h"

class AssetManager;
class VaskEdit;
class VUITreeControlBase;
class wxDC;

// The function button's group: a choice reaches the row.
class VUITreeFuncCG : public VaskControlGroup
{
public:
    VUITreeFuncCG();

    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;

    VUITreeControlBase *m_owner = nullptr; // not owned
};

class VUITreeControlBase : public VaskVUIControl, public LButDisplayCallback
{
public:
    VUITreeControlBase(AssetManager *assetman, std::string name, bool functionable);
    ~VUITreeControlBase() override;

    void OnDraw(wxDC *dc) override;
    using VaskVUIControl::Create;
    // The row window, then a functionable row's button; answers true.
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    int GetAllignmentPt() override;
    int GetMaxWidth() override;
    int GetMaxHeight() override;
    // Refills the function button's list before it opens.
    void UpDateData(VaskListButton *button) override;
    // A choice on the function button's list.
    virtual void OnFunctionButtonPush();

    // What of the name to draw and from where, given how much of the row is
    // visible in its parent; false when nothing.
    bool GetCoolMushName(std::string name, std::string &text, int &x, wxDC *dc);
    // Keeps the measured width: the new name is fitted into the old one.
    void ChangeName(std::string name);
    // A sub-control's value hint as a node hint on the row's group.
    void NotifyParentGroup(unsigned int id, VaskControl *sender, VaskControlHint *hint);

    const std::string &GetRowName() const { return m_name; }
    VaskListButton *GetFunctionButton() const { return m_funcButton; }

protected:
    // The id of the row's node; -1 for a row not on a tree.
    int NodeID() const;
    // A number box of the row at (x, y) in the tree's box skin (skin: the
    // asset manager's), typed real or integer, in the row's own group,
    // showing value (as an integer, rounded).
    void CreateNumberBox(VaskEdit &box, const wxBitmap *&skin, int x, int y, bool real, double value);

    VaskListButton *m_funcButton = nullptr; // owned
    VUITreeFuncCG m_funcCG;
    bool m_functionable;
    std::string m_name;
    int m_nameWidth = 0;
    int m_nameHeight = 0;
    wxFont m_nameFont;
    wxColour m_nameColour;
    wxColour m_hiliteColour;
    AssetManager *m_assetman;          // not owned
    wxBitmap *m_labelBitmap = nullptr; // owned
    // The derived row's sub-controls; a row listening to it is taken off it
    // when it goes.
    VaskControlGroupValue m_childGroup;
    // What the label picture was made for.
    int m_labelX = -1000;
    std::string m_labelName;
    int m_labelWidth = -1;
    int m_labelHeight = -1;
    bool m_created = false;

private:
    void SetNameTextSizes();
};

#endif
