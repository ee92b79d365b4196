// The drop-down lists' shared parts: the entries, the owner interface that the
// list box and the list button implement, the open list frame that shows an
// owner's entries and reports the user's choice back to it, and that frame's
// narrow scroll bar, which is drawn into the frame and fed by it.
#ifndef VASKUI_VASKLISTBOX_H
#define VASKUI_VASKLISTBOX_H

#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>

#include "VaskControl.h"
#include "VaskListBoxInfo.h"

class ExpandedVaskListBox;
class VaskwxBitmapCache;
class wxDC;
class wxMemoryDC;
class wxWindow;

using VaskString = std::string;

// One row of a drop-down list; the list that holds it owns it.
class VaskListBoxElement
{
public:
    VaskListBoxElement(int height, void *clientData, bool selectable)
        : m_height(height), m_pClientData(clientData), m_bSelectable(selectable)
    {
    }
    virtual ~VaskListBoxElement() = default;

    virtual void Draw(wxDC *dc, int x, int y) = 0;
    virtual VaskString GetString() const { return VaskString(); }
    virtual void SetString(const VaskString &) {}

    int GetHeight() const { return m_height; }
    void *GetClientData() const { return m_pClientData; }
    bool IsSelectable() const { return m_bSelectable; }

protected:
    int m_height;
    void *m_pClientData; // the owner's; never freed here
    bool m_bSelectable;
};

class VaskListBoxText : public VaskListBoxElement
{
public:
    // The height is the owner window's character height now; a later font
    // change leaves it.
    VaskListBoxText(wxWindow *owner, const VaskString &text, void *clientData);

    void Draw(wxDC *dc, int x, int y) override;
    VaskString GetString() const override { return m_text; }
    void SetString(const VaskString &text) override { m_text = text; }

private:
    VaskString m_text;
};

// 8 pixels high, never highlighted or chosen; a line through its middle.
class VaskListBoxSeperator : public VaskListBoxElement
{
public:
    VaskListBoxSeperator() : VaskListBoxElement(8, nullptr, false) {}

    void Draw(wxDC *dc, int x, int y) override;
};

// The owner of an open list: its entries, a copy of its skin and its
// selection. The open list reads them, clears m_pExpanded and calls Show(true)
// when it closes, and reports a choice through SetSelected(index, true).
class VaskListBoxCallback
{
public:
    VaskListBoxCallback() = default;
    virtual ~VaskListBoxCallback() = default;
    VaskListBoxCallback(const VaskListBoxCallback &) = delete;
    VaskListBoxCallback &operator=(const VaskListBoxCallback &) = delete;

    virtual int GetSelected() = 0;
    virtual void SetSelected(int index, bool notify) = 0;
    // Returns bool so that a window owner overrides this and its window's Show at once.
    virtual bool Show(bool show) = 0;

    void CopySkin(const VaskListBoxInfo &info);

    ExpandedVaskListBox *m_pExpanded = nullptr; // the open list, null when closed
    std::vector<std::unique_ptr<VaskListBoxElement>> elements;
    const VaskwxBitmapCache *bitmaps = nullptr;
    int textLeft = 0;
    int textTop = 0;
    int textWidth = 0;
    int textHeight = 0;
    wxColour textColour{0, 0, 0};
    int maxListHeight = 0;
    const wxBitmap *selDot = nullptr;
    wxColour listColour{0, 0, 0};
    wxColour highlightColour{0, 0, 0};
    wxColour highlightTextColour{0, 0, 0};
    const wxBitmap *scrollOffImage = nullptr;
    const wxBitmap *scrollUpImage = nullptr;
    const wxBitmap *scrollDownImage = nullptr;
    int selected = -1;

protected:
    // The entry operations the list box and the list button share; an index
    // out of range stops the program, naming the caller's source.
    void AppendEntry(VaskListBoxElement *entry);
    void InsertEntry(const char *source, int index, VaskListBoxElement *entry);
    void DeleteEntry(const char *source, int index);
    bool DeleteEntry(const VaskString &text);
    VaskListBoxElement &EntryAt(const char *source, int index) const;
    // Changing the entries closes an open list first; the list never outlives them.
    virtual void CloseOpenList() {}
};

// The open list's scroll bar: no window of its own. The frame draws it into
// its back buffer and hands it its mouse events (frame client coordinates);
// each answers true when the event concerned the bar.
class VaskListBoxScrollBar
{
public:
    VaskListBoxScrollBar(const wxColour &lineColour, const wxColour &backgroundColour,
                         const wxColour &highlightColour, int x, int y, int height);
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
    static void MakeBaseTabImages(wxBitmap *&pbase, wxBitmap *&pbottombase, wxBitmap *&parrow,
                                  wxBitmap *&pbottomarrow, wxColour foreground, wxColour background);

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

// The pop-up window of an open drop-down list: an undecorated top-level frame
// showing its owner's entries. It closes itself, once, on a choice, Escape,
// Return, a press outside, a loss of focus or of the mouse capture, and tells
// its owner; after that it ignores every event until it is destroyed.
class ExpandedVaskListBox : public wxFrame
{
public:
    ExpandedVaskListBox(VaskListBoxCallback *owner, wxWindow *parent, wxFont &font, bool fontGiven, int x, int y,
                        int width, int height, int offset);
    ~ExpandedVaskListBox() override;

    void Init();
    void CheckHighlight();
    void CheckForScroll();
    // From the scroll bar, 0 to 1.
    void SetScrollPos(double position);
    void OnDrawBox(wxDC *dc);
    // OnDrawBox on a client DC of the frame, when it is on the screen.
    void DrawNow();
    // For an owner that destroys the frame itself: gives back the capture and
    // makes the frame deaf, without telling the owner anything.
    void Detach();

    bool IsClosed() const { return m_bClosed; }
    int GetHighlight() const { return m_highlight; }
    int GetContentOffset() const { return m_contentOffset; }
    int GetVisibleHeight() const { return m_visibleHeight; }
    int GetTotalHeight() const { return m_totalHeight; }
    const VaskString &GetPrefix() const { return m_prefix; }
    VaskListBoxScrollBar *GetScrollBar() const { return m_pScrollBar.get(); }
    const wxTimer &GetPrefixTimer() const { return m_prefixTimer; }

    void OnLeftDown(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnKillFocus(wxFocusEvent &event);
    void OnActivate(wxActivateEvent &event);
    void OnCaptureLost(wxMouseCaptureLostEvent &event);
    void OnLeaveWindow(wxMouseEvent &event);
    void OnMouseMove(wxMouseEvent &event);
    void OnPaint(wxPaintEvent &event);
    void OnChar(wxKeyEvent &event);
    void OnPrefixTimer(wxTimerEvent &event);
    void OnEraseBackground(wxEraseEvent &event);

private:
    int Count() const;
    bool IsEntry(int index) const;
    bool Choosable(int index) const;
    // -1 closes without a choice.
    void CloseList(int choice, bool byMouse = false);
    void ReleaseCapture();
    void TypeAhead(char c);

    int m_width = 0;
    int m_visibleHeight = 0;
    int m_totalHeight = 0;
    wxColour m_BackgroundColour;
    wxColour m_TextColour;
    wxColour m_HighlightTextColour;
    std::unique_ptr<VaskListBoxScrollBar> m_pScrollBar;
    VaskListBoxCallback *m_pOwner = nullptr; // not owned
    int m_contentOffset = 1;
    int m_highlight = -1;
    wxBitmap m_backBuffer;
    VaskString m_prefix;
    wxTimer m_prefixTimer;
    wxFont m_font;
    bool m_bFontGiven = false;
    bool m_bClosed = false;

    wxDECLARE_EVENT_TABLE();
};

// Where an opener puts its list: screen position, height and the content
// offset the list starts with, so that the selected entry lies over the opener.
struct ExpandedListPlace
{
    int x = 0;
    int y = 0;
    int height = 0;
    int offset = 1;
};
// opener's recorded position in its parent's client area; the list as wide as width.
ExpandedListPlace PlaceExpandedList(const VaskListBoxCallback &owner, const VaskWindow &opener, int width);
// Closes the list, if any, without a choice or a report and forgets it.
void CloseExpandedList(ExpandedVaskListBox *&list);

class VaskListBox;

class LBDisplayCallback
{
public:
    virtual ~LBDisplayCallback() = default;
    virtual void UpDateData(VaskListBox *box) = 0;
};

// The skinned drop-down list box: shows the selected entry's text over its
// skin and opens its list on a left press. A choice is reported to the group
// as ControlSelected.
class VaskListBox : public VaskControl, public VaskListBoxCallback
{
public:
    VaskListBox();
    VaskListBox(VaskListBoxInfo &info, int x, int y, wxWindow *parent, int id, VaskControlGroup *group, long style);
    VaskListBox(VaskListBoxInfo &info, int x, int y, wxWindow *parent, wxFont &font, int id,
                VaskControlGroup *group, long style);
    // Closes an open list first, without a report.
    ~VaskListBox() override;

    virtual bool Create(VaskListBoxInfo &info, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                        long style);
    virtual bool Create(VaskListBoxInfo &info, int x, int y, wxWindow *parent, wxFont &font, int id,
                        VaskControlGroup *group, long style);

    // The window's and the owner interface's at once.
    bool Show(bool show = true) override;
    void OnDraw(wxDC *dc) override;

    // Changing the entries closes an open list first, without a report.
    void Append();
    void Append(const VaskString &text, void *data);
    void Insert(int index);
    void Insert(int index, const VaskString &text, void *data);
    void Delete(int index);
    bool Delete(const VaskString &text);
    int GetCount() const { return static_cast<int>(elements.size()); }
    void *GetItemData(int index) const;
    VaskString GetItemText(int index) const;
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
