#pragma once
// The tool panel of the scene settings: the application's stored sets of
// scene-state weights as a scrolling column of numbered radio buttons. A
// selected entry shows its title and description for editing and hands its
// weights to the blender; the add button stores the planet's current weights
// as a new entry, the remove button deletes the selected one. The panel keeps
// no entries of its own, only its rows.
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/font.h>

#include "BUIPanelLook.h"
#include "VaskControlGroup.h"
#include "VaskEdit.h"
#include "VaskImageCache.h"
#include "VaskMultiEdit.h"
#include "VaskPushButton.h"
#include "VaskScrollBar.h"
#include "VaskWindow.h"

class VaskSettingsEntry;
class VaskSettingsPanelWidget;
class VaskTextRadioButton;
class wxDC;

// The close, add and remove buttons and the three text boxes.
class SettingsPanelControlGroup : public VaskControlGroup
{
public:
    explicit SettingsPanelControlGroup(VaskSettingsPanelWidget *panel);
    ~SettingsPanelControlGroup() override;

    using VaskControlGroup::ControlSelected;
    using VaskControlGroup::ControlUnSelected;
    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;

private:
    VaskSettingsPanelWidget *m_panel; // not owned
};

// The row scroll bar's drags.
class SettingsDragControlGroup : public VaskControlGroupValue
{
public:
    explicit SettingsDragControlGroup(VaskSettingsPanelWidget *panel);
    ~SettingsDragControlGroup() override;

    using VaskControlGroupValue::ControlDrag;
    void ControlDrag(unsigned int id, VaskControl *control) override;

private:
    VaskSettingsPanelWidget *m_panel; // not owned
};

// The rows' radio set; a row reports the entry id it was made with.
class SettingsBtnControlGroup : public VaskControlGroup1ofN
{
public:
    explicit SettingsBtnControlGroup(VaskSettingsPanelWidget *panel);
    ~SettingsBtnControlGroup() override;

    using VaskControlGroup1ofN::ControlSelected;
    void ControlSelected(unsigned int id, VaskControl *control) override;

private:
    VaskSettingsPanelWidget *m_panel; // not owned
};

class VaskSettingsPanelWidget : public VaskWindow
{
public:
    // One row of the panel.
    struct BUISettingsEntry
    {
        int id = 0;                            // the entry's
        int index = 0;                         // the row's place, 0 at the top
        VaskTextRadioButton *button = nullptr; // a child of the row window
    };

    // Control ids.
    enum
    {
        kCloseId = 101,
        kAddId = 102,
        kRemoveId = 103,
        kScrollBarId = 104,
        kTitleId = 105,
        kNumberId = 106,
        kDescriptionId = 107
    };

    // Colour names: the panel colour, the background colour and a third
    // that is not used. Created hidden.
    VaskSettingsPanelWidget(wxWindow *parent, int id, wxString panelColour, wxString backgroundColour,
                            wxString textColour, const wxPoint &pos, wxSize size, long style);
    ~VaskSettingsPanelWidget() override;

    void AddSettingsButton();
    void MinusSettingsButton(int);
    // -1 selects none; an id that no entry has changes nothing.
    void SettingsBtnSelected(int id);
    void SetCurrentTitle();
    void SetCurrentDescript();
    // The blender's weights were changed by hand: no entry stays selected.
    void SliderChanged();
    void OnScrollChange();
    void PostLoad();
    void Init();

    void OnPaint(wxPaintEvent &event);
    void OnEraseBackground(wxEraseEvent &event);
    void Draw(wxDC &dc);

    // For the tests.
    const std::vector<BUISettingsEntry> &GetRows() const { return m_rows; }
    VaskSettingsEntry *GetCurrentEntry() const { return m_current; }
    int GetRowHeight() const { return m_rowHeight; }
    int GetRowWidth() const { return m_rowWidth; }
    int GetScrollOffset() const { return m_scrollOffset; }
    VaskWindow *GetRowWindow() const { return m_rowWindow; }
    VaskScrollBar &GetScrollBar() { return m_scrollBar; }
    VaskPushButton &GetCloseButton() { return m_closeButton; }
    VaskPushButton &GetAddButton() { return m_addButton; }
    VaskPushButton &GetRemoveButton() { return m_removeButton; }
    VaskEdit &GetTitleBox() { return m_title; }
    VaskEdit &GetNumberBox() { return m_entryNumber; }
    VaskMultiEdit &GetDescriptionBox() { return m_description; }
    SettingsBtnControlGroup *GetRowGroup() const { return m_rowGroup; }

private:
    // The row of an entry at place index, in the content as now scrolled.
    VaskTextRadioButton *MakeRowButton(const std::string &label, int id, int index);
    // Takes every row's button out of the radio set and destroys it.
    void DestroyRows();
    // The text into the entry's field; a change marks the planet modified.
    static void WriteBack(std::string &field, const std::string &text);

    wxColour m_background;
    wxColour m_panelColour;
    BUIPanelLook m_look; // the off-screen picture with the frame and frame-top images
    VaskPushButton m_closeButton;
    VaskPushButton m_addButton;
    VaskPushButton m_removeButton;
    VaskScrollBar m_scrollBar;
    VaskWindow *m_rowWindow = nullptr; // a child window
    int m_rowHeight = 0;
    int m_rowWidth = 0;
    float m_visibleRows = 6.5f;
    const VaskwxBitmapCache *m_rowImages = nullptr; // the asset manager's
    wxFont m_rowFont;
    int m_scrollOffset = 0;
    SettingsBtnControlGroup *m_rowGroup = nullptr;     // owned
    SettingsPanelControlGroup *m_panelGroup = nullptr; // owned
    SettingsDragControlGroup *m_dragGroup = nullptr;   // owned
    VaskEdit m_title;
    VaskEdit m_entryNumber;
    VaskMultiEdit m_description;
    std::vector<BUISettingsEntry> m_rows;
    VaskSettingsEntry *m_current = nullptr; // the application's

    wxDECLARE_EVENT_TABLE();
};
