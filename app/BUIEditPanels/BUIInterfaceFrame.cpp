/*
 * Builds and owns the two children of the band, the blender and the panel container, and passes
 * calls on to whichever of them does the work. Showing the log or process panel takes two steps:
 * the container switches panels, then the selector, a child of the main window and not of this
 * band, lights the matching button.
 */
#include "BUIInterfaceFrame.h"

#include "BUILayout.h"
#include "BlendOMatic.h"
#include "ButtonFrame.h"
#include "MainBUIFrame.h"
#include "MenuPanel.h"

namespace {
// Null when the band's parent is not a MainBUIFrame or has no selector; the callers then switch
// the panel and light no button.
ButtonFrame *SelectorOf(wxWindow *band)
{
    auto *frame = dynamic_cast<MainBUIFrame *>(band->GetParent());
    return frame != nullptr ? frame->GetButtonFrame() : nullptr;
}
} // namespace

BUIInterfaceFrame::BUIInterfaceFrame(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
    : VaskWindow(pos.x, pos.y, size.x, size.y, parent, -1, style)
{
    m_pBlender = new BlendOMatic(this, wxPoint(0, 0), BlenderSize, 0);
    m_pContainer = new MenuPanel(this, EditFramePos, EditFrameSize, 0);
}

BUIInterfaceFrame::~BUIInterfaceFrame()
{
    // Each child leaves its parent's child list as it is deleted, so the base window's destructor
    // does not meet it again.
    delete m_pBlender;
    m_pBlender = nullptr;
    delete m_pContainer;
    m_pContainer = nullptr;
}

void BUIInterfaceFrame::ShowLogPanel()
{
    m_pContainer->ShowLogPanel(true);
    if (ButtonFrame *selector = SelectorOf(this))
        selector->ShowLogPanel();
}

void BUIInterfaceFrame::ShowProcessPanel()
{
    m_pContainer->ShowProcessPanel(true);
    if (ButtonFrame *selector = SelectorOf(this))
        selector->ShowProcessPanel();
}

bool BUIInterfaceFrame::CreateLogEntry(int type)
{
    return m_pContainer->CreateLogEntry(type);
}

bool BUIInterfaceFrame::CreateProcessEntry(int type)
{
    return m_pContainer->CreateProcessEntry(type);
}

void BUIInterfaceFrame::SetEnabled(bool enable)
{
    m_pBlender->SetEnabled(enable);
}

void BUIInterfaceFrame::PostLoad()
{
    // The blender rebuilds its rows here, before the container refreshes its panels.
    m_pBlender->PostLoad();
    m_pContainer->PostLoadPanels();
}

VaskWindow *BUIInterfaceFrame::GetBlenderWindow() const
{
    return m_pBlender;
}

VaskTimePanelWidget *BUIInterfaceFrame::GetTimePanel() const
{
    return m_pContainer->GetTimePanel();
}

VaskGaugesPanelWidget *BUIInterfaceFrame::GetGaugesPanel() const
{
    return m_pContainer->GetGaugesPanel();
}

VaskMoviePanelWidget *BUIInterfaceFrame::GetMoviePanel() const
{
    return m_pContainer->GetMoviePanel();
}

VaskLogPanelWidget *BUIInterfaceFrame::GetLogPanel() const
{
    return m_pContainer->GetLogPanel();
}

VaskProcessPanelWidget *BUIInterfaceFrame::GetProcessPanel() const
{
    return m_pContainer->GetProcessPanel();
}

VaskSettingsPanelWidget *BUIInterfaceFrame::GetSettingsPanel() const
{
    return m_pContainer->GetSettingsPanel();
}
