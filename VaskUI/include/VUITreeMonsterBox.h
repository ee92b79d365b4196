// A multi-column list as a collapsible tree row: collapsed an ordinary row
// with its name and a toggle, expanded the list hangs below the name line
// right of the toggle and the row takes the list's size. The owner fills and
// reads the list (GetMonsterBox) and hears its reports through the group it
// passes in; the row lays the tree out again whenever it opens, closes or the
// user drags the list's size.
#ifndef VASKUI_VUITREEMONSTERBOX_H
#define VASKUI_VUITREEMONSTERBOX_H

#include <string>

#include <wx/bitmap.h>

#include "VUITreeExpandingRow.h"
#include "VaskControlGroup.h"
#include "VaskMonsterBox.h"

class VUITreeMonsterBox;

class VaskVUIMonToggleButton : public VaskRowToggleButton
{
public:
    VaskVUIMonToggleButton();
    ~VaskVUIMonToggleButton() override;
};

class VUITreeMonsterBox : public VUITreeExpandingRow
{
public:
    // The frame bitmaps go to the list, which borrows them. With ownBitmaps
    // the row frees them (each once) after the list is gone, created or not.
    // The outside group, when given, is borrowed and must outlive the row.
    VUITreeMonsterBox(AssetManager *assetman, std::string name, const wxBitmap *frame1, const wxBitmap *frame2,
                      const wxBitmap *frame3, bool ownBitmaps, int width, int height, std::string &listName,
                      VaskControlGroup *group);
    ~VUITreeMonsterBox() override;

    using VUITreeExpandingRow::Create;
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    // A size change of the list lays the tree out again.
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
    // Before Create only records the state.
    void SetExpanded(bool expand, bool updateToggle) override;

    VaskMonsterBox *GetMonsterBox() const { return m_pList; }
    VaskVUIMonToggleButton *GetToggle() const { return m_pMonToggle; }
    VaskControlGroup *GetOwnGroup() { return &m_ownGroup; }

protected:
    bool GetContentSize(int &w, int &h) override;

private:
    VaskMonsterBox *m_pList = nullptr;              // owned
    VaskVUIMonToggleButton *m_pMonToggle = nullptr; // the base owns it
    const wxBitmap *m_frames[3];
    bool m_ownBitmaps;
    int m_listWidth;
    int m_listHeight;
    std::string m_listName;
    VaskControlGroup *m_pOutsideGroup; // borrowed
    VaskControlGroup m_ownGroup;
};

#endif
