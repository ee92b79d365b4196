// Holds the text fields and the progress bar as child windows and paints just the background
// behind them. SetRendering and SetBatchRendering each store their own flag and then go through
// SetStatus, which shows or hides the shared message, percentage and bar, so the latest of these
// calls decides whether those are visible. The constructor creates the children before it calls
// any setter, because the setters work on them.
#define APP_SOURCE "app/VaskStatusWidget"
#include "VaskStatusWidget.h"

#include <wx/dcmemory.h>

#include "AppAssetLookup.h"
#include "VaskStatusBarWidget.h"

namespace {
// The fields are shown text only: they report to no group.
const int kFieldId = 203;
const long kFieldStyle = VaskEdit::kRightAlign;

void MakeField(VaskEdit &field, const char *skinName, int x, int y, wxWindow *parent)
{
    EditBoxSkin skin = RequiredEditSkin(skinName);
    field.Create(skin.image, skin.info, x, y, parent, kFieldId, false, VaskEdit::kText, nullptr, kFieldStyle);
}

void SetFieldFont(VaskEdit &field)
{
    field.SetFont(RequiredFont("bui_status_text"));
}
} // namespace

VaskStatusWidget::VaskStatusWidget(wxWindow *parent, wxColour background, wxColour text, const wxPoint &pos,
                                   const wxSize &size, long style)
    : VaskWindow(pos.x, pos.y, size.GetWidth(), size.GetHeight(), parent, -1, style | wxNO_BORDER),
      m_background(background), m_text(text)
{
    m_offScreen = wxBitmap(size.GetWidth(), size.GetHeight(), -1);
    m_pProcessingBackground = RequiredImage("status_processing_bg.sts");
    m_pIdleBackground = RequiredImage("base_line_left_darkgrey.sts");
    m_pRenderingBackground = RequiredImage("status_rendering_bg.sts");
    m_pBatchBackground = RequiredImage("status_batchrender_bg.sts");

    MakeField(m_messageField, "status_title_edit.sts", 16, 26, this);
    MakeField(m_percentageField, "status_percent_edit.sts", 161, 26, this);
    MakeField(m_currentField, "status_batchrender_edit.sts", 396, 26, this);
    MakeField(m_totalField, "status_batchrender_edit.sts", 440, 26, this);
    m_currentField.Show(false);
    m_totalField.Show(false);
    SetFieldFont(m_messageField);
    SetFieldFont(m_currentField);
    SetFieldFont(m_totalField);

    m_pStatusBar = new VaskStatusBarWidget(this, m_background, m_text, wxPoint(220, 28), wxSize(100, 14), 0);
    m_pStatusBar->SetPrecentage(0.0f);

    // Both calls end in SetStatus(false), so the widget starts with the idle background and its
    // fields and bar hidden.
    SetRendering(false);
    SetBatchRendering(false);
}

VaskStatusWidget::~VaskStatusWidget()
{
    // The bar is a child window: it goes with the others, before the members.
    m_pStatusBar = nullptr;
}

void VaskStatusWidget::SetText(std::string &text)
{
    // Compares with the widget's own copy, not with the field, so a text set through
    // GetMessageField goes unnoticed here.
    if (text == m_messageText)
        return;
    m_messageText = text;
    m_messageField.SetText(text, true);
}

void VaskStatusWidget::SetPrecentage(float percent)
{
    const float clamped = ClampPercentage(percent);
    // Truncates instead of rounding: 99.9 gives 99, and 100 appears only once it is reached.
    const int n = static_cast<int>(clamped);
    m_percentageText = std::to_string(n) + " %";
    if (static_cast<float>(m_lastPercentage) == clamped)
        return;
    m_lastPercentage = n;
    m_percentageField.SetText(m_percentageText, true);
    m_pStatusBar->SetPrecentage(clamped);
}

void VaskStatusWidget::SetStatus(bool on)
{
    m_bStatus = on;
    m_messageField.Show(on);
    m_percentageField.Show(on);
    m_pStatusBar->Show(on);
    // No background erase is asked for, because OnDraw copies over a ready-made picture.
    Refresh(false);
}

void VaskStatusWidget::SetRendering(bool on)
{
    // The batch flag is left as it is; GetLookBackground settles which one wins when both are set.
    m_bRendering = on;
    SetStatus(on);
    Refresh(false);
}

void VaskStatusWidget::SetBatchRendering(bool on)
{
    m_bBatch = on;
    SetStatus(on);
    // SetStatus does not touch the two counters, so they are switched here along with the batch
    // flag.
    m_currentField.Show(on);
    m_totalField.Show(on);
    Refresh(false);
}

void VaskStatusWidget::SetBatchValues(int current, int total)
{
    m_currentField.SetText(std::to_string(current), true);
    m_totalField.SetText(std::to_string(total), true);
}

// The order of the tests is the priority. Without status the idle background wins whatever the
// other flags say; with both flags set, rendering comes before batch. Status on with neither flag
// means processing.
const wxBitmap *VaskStatusWidget::GetLookBackground() const
{
    if (!m_bStatus)
        return m_pIdleBackground;
    if (m_bRendering)
        return m_pRenderingBackground;
    return m_bBatch ? m_pBatchBackground : m_pProcessingBackground;
}

void VaskStatusWidget::OnDraw(wxDC *dc)
{
    {
        wxMemoryDC mem(m_offScreen);
        mem.SetBackground(wxBrush(m_background));
        mem.SetTextForeground(m_text);
        mem.Clear();
        const wxBitmap *look = GetLookBackground();
        wxMemoryDC src;
        // Selected as a source only, because the image is const and belongs to the asset manager.
        src.SelectObjectAsSource(*look);
        // The copied area has the size of the rendering background, whichever look was chosen.
        mem.Blit(0, 0, m_pRenderingBackground->GetWidth(), m_pRenderingBackground->GetHeight(), &src, 0, 0);
    }
    const wxSize client = GetClientSize();
    // The bitmap can be in one memory DC at a time, so the block above had to end before it is
    // selected here.
    wxMemoryDC off(m_offScreen);
    dc->Blit(0, 0, client.GetWidth(), client.GetHeight(), &off, 0, 0);
}
