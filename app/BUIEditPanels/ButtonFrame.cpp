/*
 * Lays out the row of radio buttons that choose the tool panel and paints the strip behind them,
 * grey when idle and black when busy. One table ties each button to its skin, tip and panel; a
 * press goes through the group to the container. Rendering locks the buttons and puts the default
 * panel up, then brings the earlier panel back. Lighting a button and switching the panel are
 * separate steps, and code that needs both must do both.
 */
#include "ButtonFrame.h"

#include <string>

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "AssetManager.h"
#include "BUILayout.h"
#include "BUIPanelControlGroup.h"
#include "MenuPanel.h"
#include "VaskAsset.h"
#include "VaskImageCache.h"
#include "VaskRadioButton.h"

wxBEGIN_EVENT_TABLE(ButtonFrame, VaskWindow) EVT_PAINT(ButtonFrame::OnPaint) wxEND_EVENT_TABLE()

    namespace
{
    struct SelectorButton
    {
        int id;
        const char *skin;
        const char *tip;
        int panel; // the container's id of the panel it shows
    };

    // The order here is the order on screen, and m_pButtons uses the same index, which GetButton
    // relies on. A new row needs kButtons to grow with it.
    const SelectorButton kSelectorButtons[ButtonFrame::kButtons] = {
        {ButtonFrame::kSettingsButton, "main_stngs_states.sts", "Settings Panel", MenuPanel::kSettingsPanelId},
        {ButtonFrame::kTimeButton, "main_time_states.sts", "Time Control Panel", MenuPanel::kTimePanelId},
        {ButtonFrame::kLogButton, "main_log_states.sts", "Log Entry Panel", MenuPanel::kLogPanelId},
        {ButtonFrame::kMovieButton, "main_movie_states.sts", "Movie Panel", MenuPanel::kMoviePanelId},
        {ButtonFrame::kProcessButton, "main_uplinkque_states.sts", "Uplink Queue Panel", MenuPanel::kProcessPanelId},
        {ButtonFrame::kNavButton, "main_guages_states.sts", "Navigation Panel", MenuPanel::kNavPanelId},
    };

    void CopyAt(wxMemoryDC & dc, const wxBitmap *image, int w, int h)
    {
        if (image == nullptr || !image->IsOk())
            return;
        wxMemoryDC source;
        source.SelectObjectAsSource(*image);
        dc.Blit(0, 0, w, h, &source, 0, 0, wxCOPY);
    }
} // namespace

ButtonFrame::ButtonFrame(wxWindow *parent, MenuPanel *panels, const wxPoint &pos, const wxSize &size, long style)
    : VaskWindow(pos.x, pos.y, size.x, size.y, parent, -1, style | wxNO_BORDER), m_pPanels(panels)
{
    // Made before the buttons, which are given it as they are created.
    m_pGroup = new BUIPanelControlGroup(m_pPanels);
    for (int k = 0; k < kButtons; ++k)
    {
        const SelectorButton &row = kSelectorButtons[k];
        const VaskwxBitmapCache *skin = nullptr;
        g_VaskAsset->LoadImagesCached(row.skin, skin);
        m_pButtons[k] =
            new VaskRadioButton(skin, ButtonStart.x + ButtonWidth * k, ButtonStart.y, this, row.id, m_pGroup, 0);
        m_pButtons[k]->SetToolTip(g_VaskAsset->GetMessage(row.tip));
    }
    // Starts with no button lit. The cast gives the null pointer a type, so that the overload for
    // controls is chosen.
    m_pGroup->SetOnAll(static_cast<VaskControl *>(nullptr), false, nullptr);
    m_bRendering = false;
    g_VaskAsset->LoadImageCached("main_frame_grey.sts", m_pIdleBackground);
    g_VaskAsset->LoadImageCached("main_frame_black.sts", m_pBusyBackground);
    m_picture = wxBitmap(size.x > 0 ? size.x : 1, size.y > 0 ? size.y : 1, -1);
}

ButtonFrame::~ButtonFrame()
{
    // The buttons leave the group before it goes.
    for (VaskRadioButton *&button : m_pButtons)
    {
        delete button;
        button = nullptr;
    }
    delete m_pGroup;
    m_pGroup = nullptr;
}

void ButtonFrame::Reset()
{
    m_pGroup->SetOnAll(static_cast<VaskControl *>(nullptr), false, nullptr);
}

void ButtonFrame::ShowLogPanel()
{
    // Clears the old light first; the container is not touched, as the caller switches the panel.
    Reset();
    m_pGroup->SetOnControl(kLogButton, true, nullptr);
}

void ButtonFrame::ShowProcessPanel()
{
    Reset();
    m_pGroup->SetOnControl(kProcessButton, true, nullptr);
}

void ButtonFrame::SetRendering(bool rendering)
{
    // The still takes the band for a while: the panel open before it comes
    // back once it is closed.
    if (rendering && !m_bRendering)
        m_panelBeforeRender = ShownPanelButton();
    // The shown panel was noted above, before ShowDefPanel replaces it. A second call with true
    // while the flag is set does not overwrite the note with the default panel.
    m_pGroup->SetEnableAll(nullptr, !rendering, nullptr);
    Reset();
    if (rendering && m_pPanels != nullptr)
        m_pPanels->ShowDefPanel(true);
    // Zero means that no button's panel was open, and then nothing is reopened.
    if (!rendering && m_panelBeforeRender != 0)
    {
        const unsigned int id = static_cast<unsigned int>(m_panelBeforeRender);
        m_panelBeforeRender = 0;
        m_pGroup->SetOnControl(id, true, nullptr);
        // SetOnControl only lights the button, so the group is told of the selection directly, and
        // this makes the container show the panel again.
        m_pGroup->ControlSelected(id, GetButton(int(id)));
    }
    // Comes last because the test at the top needs the former state.
    SetBusy(rendering);
}

int ButtonFrame::ShownPanelButton() const
{
    // Asks the container instead of the buttons, so a panel opened by other means is found too; 0
    // if the current window belongs to no button.
    const VaskWindow *shown = m_pPanels != nullptr ? m_pPanels->GetCurrentPanel() : nullptr;
    for (const SelectorButton &row : kSelectorButtons)
        if (shown != nullptr && m_pPanels->GetPanelWindow(row.panel) == shown)
            return row.id;
    return 0;
}

void ButtonFrame::SetBatchRendering(bool batch)
{
    // Unlike SetRendering, this leaves the open panel and the lit button alone.
    m_pGroup->SetEnableAll(nullptr, !batch, nullptr);
    SetBusy(batch);
}

void ButtonFrame::SetBusy(bool busy)
{
    m_bRendering = busy;
    // No erase is asked for, since Draw copies a whole picture over the client area.
    Refresh(false, nullptr);
}

VaskRadioButton *ButtonFrame::GetButton(int id) const
{
    for (int k = 0; k < kButtons; ++k)
        if (kSelectorButtons[k].id == id)
            return m_pButtons[k];
    return nullptr;
}

void ButtonFrame::Draw(wxDC &dc)
{
    if (!m_picture.IsOk())
        return;
    {
        // This DC must be gone before the picture is selected into the source DC below, as a
        // bitmap can be in only one memory DC at a time.
        wxMemoryDC memory(m_picture);
        memory.SetBackground(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
        memory.Clear();
        // Both backgrounds are drawn in the busy one's size.
        int w = m_picture.GetWidth(), h = m_picture.GetHeight();
        // If the busy image is missing, the picture's own size serves instead.
        if (m_pBusyBackground != nullptr && m_pBusyBackground->IsOk())
        {
            w = m_pBusyBackground->GetWidth();
            h = m_pBusyBackground->GetHeight();
        }
        CopyAt(memory, m_bRendering ? m_pBusyBackground : m_pIdleBackground, w, h);
    }
    int cw = 0, ch = 0;
    GetClientSize(&cw, &ch);
    wxMemoryDC source;
    source.SelectObjectAsSource(m_picture);
    dc.Blit(0, 0, cw, ch, &source, 0, 0, wxCOPY);
}

void ButtonFrame::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    Draw(dc);
}
