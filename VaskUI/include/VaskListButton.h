// A skinned push button that opens a drop-down list of entries when pressed
// with either button. It shows no text; a choice in the list becomes its
// selection and is reported to its group as ControlSelected, its only report.
#ifndef VASKUI_VASKLISTBUTTON_H
#define VASKUI_VASKLISTBUTTON_H

#include <wx/font.h>

#include "VaskListBox.h"
#include "VaskPushButton.h"

class VaskListButton;
using LButDisplayCallback = VaskListDisplayCallback<VaskListButton>;

class VaskListButton : public VaskPushButton, public VaskListBoxCallback
{
public:
    VaskListButton();
    VaskListButton(VaskListBoxInfo &info, int x, int y, wxWindow *parent, int id, VaskControlGroup *group, long style);
    // The font is the open list's only; the button's window font stays.
    VaskListButton(VaskListBoxInfo &info, int x, int y, wxWindow *parent, wxFont &font, int id, VaskControlGroup *group,
                   long style);
    // Closes an open list first, without a report.
    ~VaskListButton() override;

    using VaskPushButton::Create;
    virtual bool Create(VaskListBoxInfo &info, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                        long style);
    virtual bool Create(VaskListBoxInfo &info, int x, int y, wxWindow *parent, wxFont &font, int id,
                        VaskControlGroup *group, long style);

    // The window's and the owner interface's at once.
    bool Show(bool show = true) override;
    void OnMouseButton() override;

    // The other entry operations are the owner interface's.
    void SetItemText(int index, const VaskString &text);
    void ClearAll();

    int GetSelected() override { return selected; }
    void SetSelected(int index, bool notify) override;

    void SetDisplayCallback(LButDisplayCallback *callback) { m_pDisplayCallback = callback; }
    LButDisplayCallback *GetDisplayCallback() const { return m_pDisplayCallback; }
    ExpandedVaskListBox *GetExpandedBox() const { return m_pExpanded; }

protected:
    void CloseOpenList() override;

private:
    void Setup(VaskListBoxInfo &info);

    wxFont m_font;
    bool m_bFontGiven = false;
    LButDisplayCallback *m_pDisplayCallback = nullptr; // not owned
};

#endif
