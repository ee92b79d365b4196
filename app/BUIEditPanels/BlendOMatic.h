#pragma once
// The scene-state blender, left in the main window's lower band: one row per
// scene state of the planet, its name and a slider for its weight. Sliders
// and the two dice change only the rows; the jump button hands the rows'
// weights to the engine in one call. The settings panel loads stored weights
// with SetValues and is told of every change made here.
#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/font.h>

#include "BUIPanelLook.h"
#include "ParamObj.h"
#include "VaskControlGroup.h"
#include "VaskPushButton.h"
#include "VaskScrollBar.h"
#include "VaskWindow.h"

class BlendOMatic;
class VaskEdit;
class VaskSliderA;
class wxDC;

// The sliders' and the scroll bar's drags.
class BlenderDragControlGroup : public VaskControlGroupValue
{
public:
    explicit BlenderDragControlGroup(BlendOMatic *owner);
    virtual bool Create(BlendOMatic *owner);

    using VaskControlGroupValue::ControlDrag;
    using VaskControlGroupValue::ControlSelected;
    using VaskControlGroupValue::ControlUnSelected;
    void ControlDrag(unsigned int id, VaskControl *control) override;
    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;

private:
    BlendOMatic *m_owner; // not owned
};

// The presses of the randomize, perturb and jump buttons.
class TwoDiceControlGroup : public VaskControlGroup
{
public:
    explicit TwoDiceControlGroup(BlendOMatic *owner);
    virtual bool Create(BlendOMatic *owner);

    using VaskControlGroup::ControlSelected;
    void ControlSelected(unsigned int id, VaskControl *control) override;

private:
    BlendOMatic *m_owner; // not owned
};

class BlendOMatic : public VaskWindow
{
public:
    // Control ids.
    enum
    {
        kScrollBarId = 101,
        kFirstSliderId = 102,
        kRandomizeId = 103,
        kPerturbId = 104,
        kJumpId = 105
    };

    // Starts without rows.
    BlendOMatic(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style);
    ~BlendOMatic() override;

    // Rebuilds the rows from the engine's scene states, scrolled to the top.
    void PostLoad();
    // Each row whose name a state carries takes that state's weight (the last
    // one of that name); nothing is reported and the jump button stays as it is.
    void SetValues(std::vector<SceneState> &states);
    // Shows or hides the whole blender and enables or disables its controls.
    void SetEnabled(bool enable);

    void OnScrollChange();
    void OnSliderChange(int index);
    void PerturbValues(double amount);
    void RandomizeValues();
    void OnJumpButton();

    void OnPaint(wxPaintEvent &event);
    // The whole face: the background and the two frame images.
    void Draw(wxDC &dc);

    // For the tests and the settings panel.
    int GetStateCount() const { return m_stateCount; }
    int GetRowHeight() const { return m_rowHeight; }
    int GetSliderWidth() const { return m_sliderWidth; }
    int GetScrollOffset() const { return m_scrollOffset; }
    bool GetValuesPending() const { return m_valuesPending; }
    const std::vector<VaskEdit *> &GetNameFields() const { return m_names; }
    const std::vector<VaskSliderA *> &GetSliders() const { return m_sliders; }
    VaskScrollBar &GetScrollBar() { return m_scrollBar; }
    VaskPushButton &GetRandomizeButton() { return m_randomize; }
    VaskPushButton &GetPerturbButton() { return m_perturb; }
    VaskPushButton &GetJumpButton() { return m_jump; }
    VaskWindow *GetNameColumn() const { return m_nameColumn; }
    VaskWindow *GetSliderColumn() const { return m_sliderColumn; }

private:
    // Every settings-panel call of the blender: the user changed the weights.
    void TellSettingsPanel();
    // Deletes every state's slider and name field and forgets them.
    void DeleteRows();

    BUIPanelLook m_look; // the off-screen picture with the frame and frame-top images
    VaskScrollBar m_scrollBar;
    VaskWindow *m_sliderColumn = nullptr; // owned
    VaskWindow *m_nameColumn = nullptr;   // owned
    wxColour m_background;
    wxColour m_scrollColour;
    VaskPushButton m_randomize;
    VaskPushButton m_perturb;
    VaskPushButton m_jump;
    BlenderDragControlGroup *m_dragGroup = nullptr; // owned
    TwoDiceControlGroup *m_diceGroup = nullptr;     // owned
    const wxBitmap *m_sliderStart = nullptr;        // the six the asset manager's
    const wxBitmap *m_sliderEnd = nullptr;
    const wxBitmap *m_sliderTop = nullptr;
    const wxBitmap *m_sliderMiddle = nullptr;
    const wxBitmap *m_sliderBottom = nullptr;
    const wxBitmap *m_sliderBar = nullptr;
    int m_rowHeight = 0;
    int m_sliderWidth = 0;
    int m_stateCount = 0;
    std::vector<VaskEdit *> m_names;      // owned
    std::vector<VaskSliderA *> m_sliders; // owned
    wxFont m_labelFont;
    int m_scrollOffset = 0;
    int m_visibleRows = 6;
    bool m_valuesPending = false;

    wxDECLARE_EVENT_TABLE();
};
