#pragma once
// The band below the main window's status row: the scene-state blender on the
// left, the tool-panel container on the right, and the shortcuts the main
// window takes to them.
#include <wx/gdicmn.h>

#include "VaskWindow.h"

class BlendOMatic;
class MenuPanel;
class VaskGaugesPanelWidget;
class VaskLogPanelWidget;
class VaskMoviePanelWidget;
class VaskProcessPanelWidget;
class VaskSettingsPanelWidget;
class VaskTimePanelWidget;

class BUIInterfaceFrame : public VaskWindow
{
public:
    BUIInterfaceFrame(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style);
    ~BUIInterfaceFrame() override;

    // The log (render-queue) panel made current and its selector button lit,
    // without a report of the selector's group.
    void ShowLogPanel();
    void ShowProcessPanel();
    bool CreateLogEntry(int type);
    bool CreateProcessEntry(int type);
    // Enables the blender; a blender without SetEnabled is shown or hidden.
    void SetEnabled(bool enable);

    // The blender's post-load refresh, then the container's (log, movie,
    // time, render queue, settings).
    void PostLoad();

    BlendOMatic *GetBlendOMatic() const { return m_pBlender; }
    // The blender as a window.
    VaskWindow *GetBlenderWindow() const;
    MenuPanel *GetEditPanel() const { return m_pContainer; }
    VaskTimePanelWidget *GetTimePanel() const;
    VaskGaugesPanelWidget *GetGaugesPanel() const;
    VaskMoviePanelWidget *GetMoviePanel() const;
    VaskLogPanelWidget *GetLogPanel() const;
    VaskProcessPanelWidget *GetProcessPanel() const;
    VaskSettingsPanelWidget *GetSettingsPanel() const;

private:
    BlendOMatic *m_pBlender = nullptr;
    MenuPanel *m_pContainer = nullptr;
};
