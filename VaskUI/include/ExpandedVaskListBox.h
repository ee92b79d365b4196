// The open list of a drop-down list: the frame that shows an owner's entries
// and reports the user's choice back to it, and where an opener puts it.
#ifndef VASKUI_EXPANDEDVASKLISTBOX_H
#define VASKUI_EXPANDEDVASKLISTBOX_H

#include <memory>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "MouseCapture.h"
#include "VaskListBoxCallback.h"

class VaskListBoxScrollBar;
class VaskWindow;
class wxDC;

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
    // The list box's opening: every press goes to the list until it closes.
    void HoldMouse() { m_capture.Take(); }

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
    // A list that fits shows every entry where it stands.
    bool Scrolls() const { return m_totalHeight - 2 > m_visibleHeight; }
    bool Choosable(int index) const;
    // -1 closes without a choice.
    void CloseList(int choice, bool byMouse = false);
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
    MouseCapture m_capture{*this};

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
// Opens owner's list over opener (the same control) as PlaceExpandedList
// places it, in the owner's list and text colours, shown; the owner keeps it
// as its open list.
ExpandedVaskListBox *OpenExpandedList(VaskListBoxCallback &owner, VaskWindow &opener, wxFont &font, bool fontGiven,
                                      int width);
// Closes the list, if any, without a choice or a report and forgets it.
void CloseExpandedList(ExpandedVaskListBox *&list);

#endif
