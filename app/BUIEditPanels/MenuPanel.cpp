/*
 * Switches between the stacked tool panels and keeps m_pCurrent equal to the visible one. The
 * public Show methods funnel into ShowPanel, which shows, hides and moves the keyboard focus.
 * Turning the current panel off leads through ShowDefPanel back into ShowPanel, this time with the
 * default panel, and then clears the selector buttons. The main window is looked up through the
 * parents at each use, so the container also works where there is none.
 */
#include "MenuPanel.h"

#include <wx/colour.h>

#include "AssetManager.h"
#include "BUILayout.h"
#include "ButtonFrame.h"
#include "MainBUIFrame.h"
#include "ProcessPanelWidget.h"
#include "VaskAsset.h"
#include "VaskDefaultPanel.h"
#include "VaskGLCanvas.h"
#include "VaskGaugesPanelWidget.h"
#include "VaskLogPanelWidget.h"
#include "VaskMoviePanelWidget.h"
#include "VaskSettingsPanelWidget.h"
#include "VaskTimePanelWidget.h"

namespace {
// The main window the container lies in, if any.
MainBUIFrame *MainFrameOf(wxWindow *container)
{
    // The container's parent is the band and the band's parent the main window, so another window
    // level between them would make this return null.
    wxWindow *band = container->GetParent();
    return band != nullptr ? dynamic_cast<MainBUIFrame *>(band->GetParent()) : nullptr;
}

// The panel selector of that main window, if any.
ButtonFrame *SelectorOf(wxWindow *container)
{
    MainBUIFrame *frame = MainFrameOf(container);
    return frame != nullptr ? frame->GetButtonFrame() : nullptr;
}

// True when the focus is on the panel itself or on a window nested at some depth inside it, such
// as a text box.
bool HoldsTheKeys(wxWindow *panel)
{
    wxWindow *focus = wxWindow::FindFocus();
    return focus != nullptr && (focus == panel || panel->IsDescendant(focus));
}
} // namespace

MenuPanel::MenuPanel(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
    : VaskWindow(pos.x, pos.y, size.x, size.y, parent, -1, style)
{
    wxColour lightgrey;
    g_VaskAsset->GetColour("lightgrey", lightgrey);
    // The panels sit flush with the right edge: in a container 1000 wide, panels 400 wide start at
    // x = 600.
    const wxPoint at(GetWidth() - EditFrameSize.x, 0);
    const wxSize panelSize = EditFrameSize;

    // One line a panel: its window id, its colour names, one place for all.
    m_default = new VaskDefaultPanel(this, kDefaultPanelId, at, panelSize, 0);
    m_default->SetBackgroundColour(lightgrey);
    m_settings =
        new VaskSettingsPanelWidget(this, kSettingsPanelId, "darkgreen", "darkgrey", "WHITE_COLOR", at, panelSize, 0);
    m_time = new VaskTimePanelWidget(this, kTimePanelId, "TIME_COLOR", "darkgrey", "WHITE_COLOR", at, panelSize, 0);
    m_log = new VaskLogPanelWidget(this, kLogPanelId, "loglightred", "darkgrey", "WHITE_COLOR", at, panelSize, 0);
    m_movie = new VaskMoviePanelWidget(this, kMoviePanelId, "MOVIE_COLOR", "darkgrey", "WHITE_COLOR", at, panelSize, 0);
    m_process =
        new VaskProcessPanelWidget(this, kProcessPanelId, "lightgreen", "darkgrey", "WHITE_COLOR", at, panelSize, 0);
    m_nav = new VaskGaugesPanelWidget(this, kNavPanelId, "GAUGES_COLOR", "darkgrey", "WHITE_COLOR", at, panelSize, 0);

    m_default->Show(true);
    m_pCurrent = m_default;
}

MenuPanel::~MenuPanel()
{
    // The members are cleared before the first delete, so code that runs while a panel is
    // destroyed finds null instead of a pointer to a panel already gone.
    m_pCurrent = nullptr;
    VaskWindow *panels[] = {m_default, m_settings, m_time, m_log, m_movie, m_process, m_nav};
    m_default = nullptr;
    m_settings = nullptr;
    m_time = nullptr;
    m_log = nullptr;
    m_movie = nullptr;
    m_process = nullptr;
    m_nav = nullptr;
    for (VaskWindow *panel : panels)
        delete panel;
}

void MenuPanel::ShowPanel(VaskWindow *panel, bool show)
{
    if (panel == nullptr)
        return;
    // Hiding a panel that is not current changes nothing, and the default panel cannot be hidden
    // this way, as nothing would take its place.
    if (!show)
    {
        // Only the current panel gives way, to the default one.
        if (panel == m_pCurrent && panel != m_default)
            ShowDefPanel(true);
        return;
    }
    if (panel == m_pCurrent)
        return;
    // m_pCurrent still names the old panel here; it moves on only after that one is hidden. The
    // focus is checked before the hiding, since hiding a window can itself move the focus.
    panel->Show(true);
    if (m_pCurrent != nullptr)
    {
        // A text box of a hidden panel would keep the keys: they go back to
        // the view's navigation.
        const bool hadKeys = HoldsTheKeys(m_pCurrent);
        m_pCurrent->Show(false);
        MainBUIFrame *frame = MainFrameOf(this);
        if (hadKeys && frame != nullptr && frame->GetGLCanvas() != nullptr)
            frame->GetGLCanvas()->SetFocus();
    }
    m_pCurrent = panel;
}

void MenuPanel::ShowSettingsPanel(bool show)
{
    ShowPanel(m_settings, show);
}

void MenuPanel::ShowTimePanel(bool show)
{
    ShowPanel(m_time, show);
}

void MenuPanel::ShowLogPanel(bool show)
{
    ShowPanel(m_log, show);
}

void MenuPanel::ShowMoviePanel(bool show)
{
    ShowPanel(m_movie, show);
}

void MenuPanel::ShowProcessPanel(bool show)
{
    ShowPanel(m_process, show);
}

void MenuPanel::ShowNavPanel(bool show)
{
    ShowPanel(m_nav, show);
}

void MenuPanel::ShowDefPanel(bool show)
{
    // With the default panel already current this returns before the selector is touched, so the
    // buttons are reset only on a real change.
    VaskWindow *panel = m_default;
    if (!show || panel == m_pCurrent)
        return;
    // The panel changes first and the buttons follow. Reset reports nothing, so it does not start
    // another panel switch.
    ShowPanel(panel, true);
    if (ButtonFrame *selector = SelectorOf(this))
        selector->Reset();
}

bool MenuPanel::CreateLogEntry(int type)
{
    return m_log->CreateLogEntry(type);
}

bool MenuPanel::CreateProcessEntry(int type)
{
    return m_process->CreateProcessEntry(type);
}

// Maps a window id to its panel; an id outside 200 to 206 gives null, which ShowPanel ignores.
VaskWindow *MenuPanel::GetPanelWindow(int id) const
{
    switch (id)
    {
    case kDefaultPanelId:
        return m_default;
    case kSettingsPanelId:
        return m_settings;
    case kTimePanelId:
        return m_time;
    case kLogPanelId:
        return m_log;
    case kMoviePanelId:
        return m_movie;
    case kProcessPanelId:
        return m_process;
    case kNavPanelId:
        return m_nav;
    default:
        return nullptr;
    }
}

void MenuPanel::PostLoadPanels()
{
    m_log->PostLoad();
    m_movie->PostLoad();
    m_time->PostLoad();
    m_process->PostLoad();
    m_settings->PostLoad();
}
