#pragma once
// The tool-panel container: all seven panels made at start-up, stacked at one
// place, exactly one of them visible. It starts on the default panel.
#include <wx/gdicmn.h>

#include "VaskWindow.h"

class VaskDefaultPanel;
class VaskGaugesPanelWidget;
class VaskLogPanelWidget;
class VaskMoviePanelWidget;
class VaskProcessPanelWidget;
class VaskSettingsPanelWidget;
class VaskTimePanelWidget;

class MenuPanel : public VaskWindow
{
public:
    // Window ids of the panels.
    enum
    {
        kDefaultPanelId = 200,
        kSettingsPanelId = 201,
        kTimePanelId = 202,
        kLogPanelId = 203,
        kMoviePanelId = 204,
        kProcessPanelId = 205,
        kNavPanelId = 206
    };

    MenuPanel(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style);
    ~MenuPanel() override;

    // Makes the panel current and visible: the new one is shown before the
    // old one is hidden, and keys held by a box of the old one go back to
    // the view; the current one again changes nothing. With false a current
    // panel gives way to the default panel; otherwise nothing.
    void ShowSettingsPanel(bool show);
    void ShowTimePanel(bool show);
    void ShowLogPanel(bool show);
    void ShowMoviePanel(bool show);
    void ShowProcessPanel(bool show);
    void ShowNavPanel(bool show);
    // Also switches every panel-selector button of the main window off.
    void ShowDefPanel(bool show);

    // The log panel's and the render-queue panel's entries.
    bool CreateLogEntry(int type);
    bool CreateProcessEntry(int type);

    // The panels, made with the container.
    VaskTimePanelWidget *GetTimePanel() const { return m_time; }
    VaskGaugesPanelWidget *GetGaugesPanel() const { return m_nav; }
    VaskMoviePanelWidget *GetMoviePanel() const { return m_movie; }
    VaskLogPanelWidget *GetLogPanel() const { return m_log; }
    VaskProcessPanelWidget *GetProcessPanel() const { return m_process; }
    VaskSettingsPanelWidget *GetSettingsPanel() const { return m_settings; }
    VaskDefaultPanel *GetDefaultPanel() const { return m_default; }

    // The panels as windows, for callers that need no panel class.
    VaskWindow *GetCurrentPanel() const { return m_pCurrent; }
    VaskWindow *GetPanelWindow(int id) const;

    // The post-load refresh of the log, movie, time, render-queue and
    // settings panels, in that order.
    void PostLoadPanels();

private:
    void ShowPanel(VaskWindow *panel, bool show);

    VaskWindow *m_pCurrent = nullptr; // one of the panels below
    VaskTimePanelWidget *m_time = nullptr;
    VaskGaugesPanelWidget *m_nav = nullptr;
    VaskMoviePanelWidget *m_movie = nullptr;
    VaskLogPanelWidget *m_log = nullptr;
    VaskProcessPanelWidget *m_process = nullptr;
    VaskDefaultPanel *m_default = nullptr;
    VaskSettingsPanelWidget *m_settings = nullptr;
};
