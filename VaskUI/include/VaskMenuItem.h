// The rows of a pop-up menu: windowless buttons without a host window. The
// menu keeps them, feeds them the pointer and has each draw itself, through
// a bitmap of its own size, into the menu's image at its own rectangle.
// Text and radio entries report a choice to their group by id; separators
// and titles never do.
#ifndef VASKUI_VASKMENUITEM_H
#define VASKUI_VASKMENUITEM_H

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

#include "VaskImageCache.h"
#include "VirtualButton.h"

class wxFocusEvent;
class wxMemoryDC;
class wxPaintEvent;
class wxWindow;

class VaskMenuItem : public VirtualButton
{
public:
    VaskMenuItem();
    // Registers with the group under the id (not owned) when there is a group.
    // The parent is not used.
    VaskMenuItem(int x, int y, int width, int height, wxWindow *parent, int id, VaskControlGroup *group);
    VaskMenuItem(const VaskwxBitmapCache *cache, int x, int y, int width, int height, wxWindow *parent, int id,
                 VaskControlGroup *group);
    ~VaskMenuItem() override;

    using VirtualButton::OnDraw;
    void Reset() override;
    // on_mouse_over when on and highlighted, on, off_mouse_over when
    // highlighted, else off.
    void RecalcState() override;
    void SetOn(bool on) override;
    bool GetOn() const override { return m_bOn; }
    // Whether (x, y) chooses the entry; a choice is reported here.
    virtual bool InSide(int x, int y);
    // Moves the highlight with the pointer at (x, y).
    virtual void Status(int x, int y);
    // Draws the entry into the target at its own rectangle.
    virtual void OnDraw(wxMemoryDC *target);

    void SetColours(const wxColour &background, const wxColour &text, const wxColour &highlight);
    // The place of the current state's image in the cache; without a cache,
    // or without an on or off image to fall back to, the program stops.
    bool GetImageInfo(WallpaperImageInfo<wxBitmap> &info);
    int GetId() const { return static_cast<int>(VirtualWindow::GetId()); }
    void SetFont(const wxFont &font) { m_font = font; }
    void SetText(const wxString &text) { m_text = text; }
    const wxString &GetText() const { return m_text; }
    bool IsHighlighted() const { return m_highlighted != 0; }
    const wxColour &GetCurrentBackground() const { return *m_pCurrentBackground; }
    VASKIMAGETYPE GetState() const { return m_state; }

    void OnKillFocus(wxFocusEvent &) {}
    void OnPaint(wxPaintEvent &) {}

protected:
    // Strictly inside the entry's rectangle.
    bool Contains(int x, int y) const;
    // The highlight of text and radio entries.
    void TrackHighlight(int x, int y);
    void ClearHighlight();
    // Fills the entry's bitmap, lets paint draw on it, copies it to the target.
    template <class Paint>
    void DrawThrough(wxMemoryDC *target, Paint paint);

    const VaskwxBitmapCache *m_pCache = nullptr; // not owned
    wxBitmap m_bitmap;
    wxFont m_font;
    int m_highlighted = 0;
    wxColour m_BackgroundColour;
    wxColour m_TextColour;
    wxColour m_HighlightColour;
    const wxColour *m_pCurrentBackground = &m_BackgroundColour;
    wxString m_text;

private:
    void Make(const VaskwxBitmapCache *cache, int x, int y, int width, int height, int id, VaskControlGroup *group);
};

class VaskMenuTextEntry : public VaskMenuItem
{
public:
    VaskMenuTextEntry(wxWindow *parent, int id, const wxString &text, int x, int y, int width, int height,
                      VaskControlGroup *group);

    void Reset() override;
    bool InSide(int x, int y) override;
    void Status(int x, int y) override;
    using VaskMenuItem::OnDraw;
    void OnDraw(wxMemoryDC *target) override;
};

class VaskMenuRadioEntry : public VaskMenuItem
{
public:
    VaskMenuRadioEntry(const VaskwxBitmapCache *cache, wxWindow *parent, int id, const wxString &text, int x, int y,
                       int width, int height, VaskControlGroup *group);

    void Reset() override;
    bool InSide(int x, int y) override;
    void Status(int x, int y) override;
    using VaskMenuItem::OnDraw;
    void OnDraw(wxMemoryDC *target) override;
};

class VaskMenuBreakEntry : public VaskMenuItem
{
public:
    VaskMenuBreakEntry(wxWindow *parent, int id, int x, int y, int width, int height, VaskControlGroup *group);

    bool InSide(int x, int y) override;
    void Status(int x, int y) override;
    using VaskMenuItem::OnDraw;
    void OnDraw(wxMemoryDC *target) override;
    int GetMiddle() const { return m_middle; }

private:
    int m_middle;
};

class VaskMenuTitleEntry : public VaskMenuItem
{
public:
    VaskMenuTitleEntry(wxWindow *parent, int id, const wxString &text, int x, int y, int width, int height,
                       VaskControlGroup *group);

    bool InSide(int x, int y) override;
    void Status(int x, int y) override;
    using VaskMenuItem::OnDraw;
    void OnDraw(wxMemoryDC *target) override;

private:
    int m_middle;
};

#endif
