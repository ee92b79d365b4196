#pragma once
// The panel selector: six radio buttons at the right end of the status row
// that choose the tool panel shown below; at most one is on, none while the
// default panel shows. A still or batch render disables them and darkens the
// background.
#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/gdicmn.h>

#include "VaskWindow.h"

class BUIPanelControlGroup;
class MenuPanel;
class VaskRadioButton;
class wxDC;

class ButtonFrame : public VaskWindow
{
public:
    // Ids of the buttons, in their order from the left.
    enum
    {
        kSettingsButton = 101,
        kTimeButton = 102,
        kLogButton = 103,
        kMovieButton = 104,
        kProcessButton = 105,
        kNavButton = 106
    };
    static constexpr int kButtons = 6;

    ButtonFrame(wxWindow *parent, MenuPanel *panels, const wxPoint &pos, const wxSize &size, long style);
    ~ButtonFrame() override;

    // Every button off; reports nothing.
    void Reset();
    // Every button off, then that one on; no panel switch follows.
    void ShowLogPanel();
    void ShowProcessPanel();
    // Buttons disabled and all off, the default panel shown; with false the
    // buttons are enabled again and the panel shown before comes back.
    void SetRendering(bool rendering);
    // Buttons disabled (enabled), keeping their states and the panel shown.
    void SetBatchRendering(bool batch);

    bool IsRendering() const { return m_bRendering; }
    // Button 101 to 106, or null.
    VaskRadioButton *GetButton(int id) const;
    BUIPanelControlGroup *GetGroup() const { return m_pGroup; }

    void Draw(wxDC &dc);
    void OnPaint(wxPaintEvent &event);

private:
    void SetBusy(bool busy);
    // The button of the panel the container shows; 0 for the default panel.
    int ShownPanelButton() const;

    VaskRadioButton *m_pButtons[kButtons] = {};
    bool m_bRendering = false;
    int m_panelBeforeRender = 0;                 // the button whose panel a still render put away
    const wxBitmap *m_pIdleBackground = nullptr; // the asset manager's
    const wxBitmap *m_pBusyBackground = nullptr; // the asset manager's
    wxBitmap m_picture;
    MenuPanel *m_pPanels = nullptr; // borrowed
    BUIPanelControlGroup *m_pGroup = nullptr;

    wxDECLARE_EVENT_TABLE();
};
