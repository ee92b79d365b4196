// The owner-drawn pop-up menu: a borderless top-level frame drawing a column
// of windowless entries built from MENUITEM rows (first character of the
// text: "%" text, "*" radio, "-" separator, "@" title) or appended one by
// one. It never opens itself: its pop-up button shows it, raises it and
// lets it take the mouse, and resets it on a press outside it or a loss of
// focus. A choice is reported by the chosen entry to its group; closing
// after a choice is the owner's business.
#ifndef VASKUI_VASKMENU_H
#define VASKUI_VASKMENU_H

#include <memory>
#include <vector>

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/frame.h>

#include "MouseCapture.h"
#include "VaskImageCache.h"
#include "VaskMenuItemRecord.h"

class VaskControl;
class VaskControlGroup;
class VaskMenuItem;
class wxDC;

class VaskMenu : public wxFrame
{
public:
    // Uncreated; Create must follow.
    VaskMenu();
    // Built from the rows and hidden; the style argument is not applied.
    VaskMenu(std::vector<MENUITEM> &items, const VaskwxBitmapCache *radioCache, const wxColour &backgroundColour,
             const wxColour &highlightColour, const wxColour &headColour, const wxColour &textColour,
             const wxFont &titleFont, const wxFont &itemFont, int x, int y, VaskControlGroup *group, wxWindow *parent,
             int id, long style);
    // No rows: the entries come from the append operations.
    VaskMenu(const VaskwxBitmapCache *radioCache, const wxColour &backgroundColour, const wxColour &highlightColour,
             const wxColour &headColour, const wxColour &textColour, const wxFont &titleFont, const wxFont &itemFont,
             int x, int y, VaskControlGroup *group, wxWindow *parent, int id, long style);
    ~VaskMenu() override;

    bool Create(std::vector<MENUITEM> &items, const VaskwxBitmapCache *radioCache, const wxColour &backgroundColour,
                const wxColour &highlightColour, const wxColour &headColour, const wxColour &textColour,
                const wxFont &titleFont, const wxFont &itemFont, int x, int y, VaskControlGroup *group,
                wxWindow *parent, int id, long style);

    // Clears every highlight, then shows or hides the frame; a hidden menu
    // holds no capture.
    bool Show(bool show = true) override;
    // The pop-up button's opening: every press goes to the menu until it
    // hides or gives the mouse back.
    void HoldMouse() { m_capture.Take(); }
    virtual void OnMouseButton();
    virtual void OnMouseMove(int x, int y);
    // Clears every highlight.
    virtual void OnShow();
    // Does nothing.
    void Clear() {}

    // To group, or to the menu's group when null.
    void AppendSelectItem(const wxString &text, int id, VaskControlGroup *group);
    void AppendRadioItem(const wxString &text, int id, VaskControlGroup *group);
    void AppendLineBreak();
    // Positions outside the entries are ignored; the entries below move up a row.
    void DeleteItemPos(int pos);
    // The last entry with the id; none, nothing.
    void DeleteItemID(int id);
    void ClearAll();
    // The first entry with the id, -1 when none.
    int FindItem(int id) const;
    void SetItemText(int id, const wxString &text);
    // Through the menu's group (the previous id off, this one on); without a
    // group only the id is kept.
    void SetSelected(int id);
    int GetSelected() const { return m_selectedId; }
    VaskControlGroup *GetGroup() const { return m_pGroup; }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    wxColour GetHeadColour() const { return m_HeadColour; }
    void SetPopUpButton(VaskControl *button) { m_pPopUpButton = button; }
    VaskControl *GetPopUpButton() const { return m_pPopUpButton; }
    int GetRowHeight() const { return m_rowHeight; }
    int GetRowCount() const { return m_rowCount; }
    VaskMenuItem *GetEntry(int pos) const;
    // Gives the mouse back when the menu holds it; the flag is not used.
    void ShowMenu(bool show);

    // Menu coordinates.
    void OnLeftDown(int x, int y);
    void OnLeftUp(int x, int y);
    void OnDraw(wxDC *dc);

    void OnLeftDownHdlr(wxMouseEvent &event);
    void OnLeftUpHdlr(wxMouseEvent &event);
    void OnMouseMoveHdlr(wxMouseEvent &event);
    void OnPaint(wxPaintEvent &event);
    void OnKillFocus(wxFocusEvent &event);
    void OnCaptureLost(wxMouseCaptureLostEvent &event);
    void OnChar(wxKeyEvent &event);

private:
    bool MakeFrame(const VaskwxBitmapCache *radioCache, const wxColour &backgroundColour,
                   const wxColour &highlightColour, const wxColour &headColour, const wxColour &textColour,
                   const wxFont &titleFont, const wxFont &itemFont, int x, int y, VaskControlGroup *group,
                   wxWindow *parent, int id);
    void SetupMenu();
    void CreateEntries();
    void Append(bool radio, const wxString &text, int id, VaskControlGroup *group);
    void Adopt(VaskMenuItem *entry, const wxColour &background, const wxFont &font);
    void Remove(size_t pos);
    void ResizeRows(int rows);
    void ReleaseCapture();
    void LoseFocus(bool released);

    std::vector<std::unique_ptr<VaskMenuItem>> m_entries;
    const VaskwxBitmapCache *m_pRadioCache = nullptr; // not owned
    std::vector<MENUITEM> m_items;
    wxFont m_titleFont;
    wxFont m_itemFont;
    wxColour m_BackgroundColour;
    wxColour m_HighlightColour;
    wxColour m_HeadColour;
    wxColour m_TextColour;
    int m_selectedId = 0;
    VaskControlGroup *m_pGroup = nullptr; // not owned
    int m_rowCount = 0;
    VaskControl *m_pPopUpButton = nullptr; // not owned
    int m_rowHeight = 0;
    MouseCapture m_capture{*this};

    wxDECLARE_EVENT_TABLE();
};

#endif
