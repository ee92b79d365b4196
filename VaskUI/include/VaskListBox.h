// The skinned drop-down list box and the open list's narrow scroll bar, which
// is drawn into the open list's frame and fed by it. The entries and the owner
// interface are in VaskListBoxCallback.h, the open list in ExpandedVaskListBox.h.
#ifndef VASKUI_VASKLISTBOX_H
#define VASKUI_VASKLISTBOX_H

#include <memory>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/image.h>

#include "ExpandedVaskListBox.h"
#include "VaskControl.h"
#include "VaskListBoxCallback.h"
#include "VaskListBoxInfo.h"

class wxMemoryDC;

// The open list's scroll bar: no window of its own. The frame draws it into
// its back buffer and hands it its mouse events (frame client coordinates);
// each answers true when the event concerned the bar.
class VaskListBoxScrollBar
{
public:
    VaskListBoxScrollBar(const wxColour &lineColour, const wxColour &backgroundColour, const wxColour &highlightColour,
                         int x, int y, int height);
    ~VaskListBoxScrollBar();
    VaskListBoxScrollBar(const VaskListBoxScrollBar &) = delete;
    VaskListBoxScrollBar &operator=(const VaskListBoxScrollBar &) = delete;

    void SetBox(ExpandedVaskListBox *box) { m_pBox = box; }
    void Show(bool show) { m_bShown = show; }
    bool IsShown() const { return m_bShown; }
    // Limited to 0..1; the box follows at once.
    void SetSliderVal(double value);
    double GetSliderVal() const { return m_sliderVal; }
    // Limited to 0.0001..0.9999; sets the tab's length.
    void SetFractionVal(double fraction);
    double GetFractionVal() const { return m_fraction; }
    int GetScrollStart() const { return 12; }
    int GetScrollHeight() const { return m_height - 24; }
    int GetTabHeight() const;
    int GetTabTop() const;
    bool IsDragging() const { return m_bDragging; }
    bool IsHovered() const { return m_bHovered; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // 1 to 6: the tab image the value and the hover choose.
    int GetTabImageNumber() const;
    const wxBitmap *GetTabImage(int number) const;

    void OnDraw(wxMemoryDC *target);
    bool OnLeftDown(wxMouseEvent &event);
    bool OnLeftUp(wxMouseEvent &event);
    bool OnMouseMove(wxMouseEvent &event);

    void MakeTabImages();
    static void MakeBaseTabImages(wxBitmap *&pbase, wxBitmap *&pbottombase, wxBitmap *&parrow, wxBitmap *&pbottomarrow,
                                  wxColour foreground, wxColour background);

private:
    bool Inside(int x, int y) const;
    bool OnTabRows(int relativeY) const;
    void DrawBox();
    void DeleteTabImages();

    bool m_bShown = true;
    wxColour m_LineColour;
    wxColour m_BackgroundColour;
    wxColour m_HighlightColour;
    int m_width = 11;
    int m_height = 0;
    int m_x = 0;
    int m_y = 0;
    wxBitmap *m_pTabs[6] = {};
    std::unique_ptr<wxImage> m_pTopEnd;
    std::unique_ptr<wxImage> m_pBottomEnd;
    double m_sliderVal = 0.0;
    bool m_bDragging = false;
    bool m_bHovered = false;
    int m_dragStartY = 0;
    double m_dragStartVal = 0.0;
    double m_fraction = -1.0; // unset
    // base, bottom base, arrow, bottom arrow: in the line colour, then in the highlight colour
    wxBitmap *m_pCaps[8] = {};
    std::unique_ptr<wxBitmap> m_pBarBitmap;
    ExpandedVaskListBox *m_pBox = nullptr; // not owned
};

class VaskListBox;
using LBDisplayCallback = VaskListDisplayCallback<VaskListBox>;

// The skinned drop-down list box: shows the selected entry's text over its
// skin and opens its list on a left press. A choice is reported to the group
// as ControlSelected.
class VaskListBox : public VaskControl, public VaskListBoxCallback
{
public:
    VaskListBox();
    VaskListBox(VaskListBoxInfo &info, int x, int y, wxWindow *parent, int id, VaskControlGroup *group, long style);
    VaskListBox(VaskListBoxInfo &info, int x, int y, wxWindow *parent, wxFont &font, int id, VaskControlGroup *group,
                long style);
    // Closes an open list first, without a report.
    ~VaskListBox() override;

    virtual bool Create(VaskListBoxInfo &info, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                        long style);
    virtual bool Create(VaskListBoxInfo &info, int x, int y, wxWindow *parent, wxFont &font, int id,
                        VaskControlGroup *group, long style);

    // The window's and the owner interface's at once.
    bool Show(bool show = true) override;
    void OnDraw(wxDC *dc) override;

    // The other entry operations are the owner interface's.
    void SetItemText(int index, const VaskString &text);
    void ClearAll();

    int GetSelected() override { return selected; }
    void SetSelected(int index, bool notify) override;
    const VaskString &GetShownText() const { return m_shownText; }
    bool IsMouseOverBox() const { return m_bOver; }

    void SetDisplayCallback(LBDisplayCallback *callback) { m_pDisplayCallback = callback; }
    LBDisplayCallback *GetDisplayCallback() const { return m_pDisplayCallback; }
    ExpandedVaskListBox *GetExpandedBox() const { return m_pExpanded; }
    // Closes an open list: nothing chosen, nothing reported, no capture left.
    void HideExpandedBox();

    void LocalLeftDown(wxMouseEvent &event);
    void LocalEnterWindow(wxMouseEvent &event);
    void LocalLeaveWindow(wxMouseEvent &event);

protected:
    void CloseOpenList() override { HideExpandedBox(); }

private:
    void Setup(VaskListBoxInfo &info);
    void MakeBuffer();

    LBDisplayCallback *m_pDisplayCallback = nullptr; // not owned
    VaskString m_shownText;
    bool m_bOver = false;
    wxBitmap m_backBuffer;
    wxFont m_font;
    bool m_bFontGiven = false;

    wxDECLARE_EVENT_TABLE();
};

#endif
