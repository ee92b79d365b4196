#pragma once
// The left part of the status row: a message, a percentage with its progress
// bar and, in a batch render, the current item and the total. Its background
// tells idle, processing, still rendering and batch rendering apart. The
// status row's buttons are its child windows; the main window's groups give
// them their meaning.
#include <string>

#include <wx/bitmap.h>
#include <wx/colour.h>

#include "VaskEdit.h"
#include "VaskWindow.h"

class VaskStatusBarWidget;

class VaskStatusWidget : public VaskWindow
{
public:
    VaskStatusWidget(wxWindow *parent, wxColour background, wxColour text, const wxPoint &pos, const wxSize &size,
                     long style);
    ~VaskStatusWidget() override;

    void OnDraw(wxDC *dc) override;
    void Draw(wxDC &dc) { OnDraw(&dc); }

    // The same text again changes nothing.
    void SetText(std::string &text);
    // Kept within 0 to 100 (not a number counts as 0); shown as "n %" once
    // the whole percentage changes.
    void SetPrecentage(float percent);
    void SetStatus(bool on);
    void SetRendering(bool on);
    void SetBatchRendering(bool on);
    void SetBatchValues(int current, int total);

    bool GetStatus() const { return m_bStatus; }
    bool GetRendering() const { return m_bRendering; }
    bool GetBatchRendering() const { return m_bBatch; }
    int GetLastPercentage() const { return m_lastPercentage; }
    VaskEdit &GetMessageField() { return m_messageField; }
    VaskEdit &GetPercentageField() { return m_percentageField; }
    VaskEdit &GetCurrentField() { return m_currentField; }
    VaskEdit &GetTotalField() { return m_totalField; }
    VaskStatusBarWidget *GetStatusBar() const { return m_pStatusBar; }
    // The background of the current look.
    const wxBitmap *GetLookBackground() const;

private:
    std::string m_messageText;
    std::string m_percentageText;
    VaskEdit m_messageField;
    VaskEdit m_percentageField;
    VaskEdit m_totalField;
    VaskEdit m_currentField;
    int m_lastPercentage = 0;
    wxColour m_background;
    wxColour m_text;
    bool m_bStatus = false;
    bool m_bRendering = false;
    bool m_bBatch = false;
    wxBitmap m_offScreen;
    const wxBitmap *m_pIdleBackground = nullptr; // the four borrowed from the asset manager
    const wxBitmap *m_pRenderingBackground = nullptr;
    const wxBitmap *m_pProcessingBackground = nullptr;
    const wxBitmap *m_pBatchBackground = nullptr;
    VaskStatusBarWidget *m_pStatusBar = nullptr;
};
