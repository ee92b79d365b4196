// The rows of a menu: text, radio, break and title entries, each a windowless control with a
// position inside the menu. The menu passes pointer moves to Status, which tracks the highlight,
// and releases to InSide, which tests the point and reports a hit to the control group. For
// drawing, each kind hands its own painting step to DrawThrough, which fills the background and
// copies the result into the menu's bitmap. m_highlighted and m_pCurrentBackground describe the
// same state and must change together.
#define VASK_SOURCE "src/VaskMenuItem"
#include "VaskMenuItem.h"

#include <algorithm>

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/gdicmn.h>
#include <wx/pen.h>

#include "VaskAssert.h"
#include "VaskControlGroup.h"

VaskMenuItem::VaskMenuItem() = default;

VaskMenuItem::VaskMenuItem(int x, int y, int width, int height, wxWindow *, int id, VaskControlGroup *group)
{
    Make(nullptr, x, y, width, height, id, group);
}

VaskMenuItem::VaskMenuItem(const VaskwxBitmapCache *cache, int x, int y, int width, int height, wxWindow *, int id,
                           VaskControlGroup *group)
{
    Make(cache, x, y, width, height, id, group);
}

VaskMenuItem::~VaskMenuItem() = default;

// The entry's bitmap is at least 1 x 1: wx makes none without pixels, and a
// menu may give a row of no height.
void VaskMenuItem::Make(const VaskwxBitmapCache *cache, int x, int y, int width, int height, int id,
                        VaskControlGroup *group)
{
    m_pCache = cache;
    // Until the menu gives one: wx draws no text without a font.
    m_font = *wxNORMAL_FONT;
    VirtualControl::Create(x, y, width, height, nullptr, nullptr, static_cast<unsigned int>(id), group);
    m_bitmap = wxBitmap(std::max(width, 1), std::max(height, 1), wxBITMAP_SCREEN_DEPTH);
}

// m_pCurrentBackground points at a colour inside this same object, so an entry must stay at its
// address. DrawThrough follows the pointer, so this has to run before the first draw.
void VaskMenuItem::SetColours(const wxColour &background, const wxColour &text, const wxColour &highlight)
{
    m_BackgroundColour = background;
    m_TextColour = text;
    m_HighlightColour = highlight;
    m_pCurrentBackground = &m_BackgroundColour;
}

void VaskMenuItem::Reset() {}

// Combines the on flag and the highlight into one of four looks; an entry that is on and under the
// pointer becomes VIT_ON_MOUSE_OVER.
void VaskMenuItem::RecalcState()
{
    if (m_bOn)
        m_state = m_highlighted ? VIT_ON_MOUSE_OVER : VIT_ON;
    else
        m_state = m_highlighted ? VIT_OFF_MOUSE_OVER : VIT_OFF;
    m_bDirty = false;
}

void VaskMenuItem::SetOn(bool on)
{
    m_bOn = on;
}

// The base claims every point. The four kinds below replace this with a real test or a plain
// refusal.
bool VaskMenuItem::InSide(int, int)
{
    return true;
}

void VaskMenuItem::Status(int, int) {}

void VaskMenuItem::OnDraw(wxMemoryDC *target)
{
    VaskAssert(target != nullptr);
    target->Clear();
}

// All four edges are excluded. An entry at y = 16 with height 16 holds 17 to 31, so a point on the
// border between two rows belongs to neither.
bool VaskMenuItem::Contains(int x, int y) const
{
    return x > m_posX && x < m_posX + m_width && y > m_posY && y < m_posY + m_height;
}

// Acts only when the pointer enters or leaves, and switches the flag and the background pointer
// together.
void VaskMenuItem::TrackHighlight(int x, int y)
{
    const bool inside = Contains(x, y);
    if (inside && m_highlighted == 0)
    {
        m_highlighted = 1;
        m_pCurrentBackground = &m_HighlightColour;
    }
    else if (!inside && m_highlighted != 0)
    {
        m_pCurrentBackground = &m_BackgroundColour;
        m_highlighted = 0;
    }
}

void VaskMenuItem::ClearHighlight()
{
    m_highlighted = 0;
    m_pCurrentBackground = &m_BackgroundColour;
}

bool VaskMenuItem::GetImageInfo(WallpaperImageInfo<wxBitmap> &info)
{
    if (m_pCache == nullptr)
        VaskAssertFailed(VASK_SOURCE, "bool VaskMenuItem::GetImageInfo (WallpaperImageInfo<wxBitmap> &)", "cache");
    RecalcState();
    VASKIMAGETYPE type = m_state;
    // Tries the look for the current state first, then simpler ones, until the cache has an image.
    // The successful call fills info, and running out of looks is an assertion failure.
    while (!m_pCache->GetImageFromWallpaper(type, info))
    {
        type = FallbackLook(type);
        if (type == VIT_IMAGE) // off, on, or no state at all: nothing left to fall back to
            VaskAssertFailed(VASK_SOURCE, "bool VaskMenuItem::GetImageInfo (WallpaperImageInfo<wxBitmap> &)",
                             "type != VIT_IMAGE");
    }
    return true;
}

// The paint step works in the entry's own bitmap, so its coordinates start at 0, 0 whatever row
// the entry is in. Only the final copy uses the position in the menu.
template <class Paint>
void VaskMenuItem::DrawThrough(wxMemoryDC *target, Paint paint)
{
    VaskAssert(target != nullptr);
    wxMemoryDC own(m_bitmap);
    own.SetBackground(wxBrush(*m_pCurrentBackground, wxBRUSHSTYLE_SOLID));
    own.Clear();
    paint(own);
    target->Blit(m_posX, m_posY, m_width, m_height, &own, 0, 0, wxCOPY, false);
    // Frees the bitmap from this context so that the next draw can select it again.
    own.SelectObject(wxNullBitmap);
}

VaskMenuTextEntry::VaskMenuTextEntry(wxWindow *parent, int id, const wxString &text, int x, int y, int width,
                                     int height, VaskControlGroup *group)
    : VaskMenuItem(x, y, width, height, parent, id, group)
{
    m_text = text;
}

void VaskMenuTextEntry::Reset()
{
    ClearHighlight();
}

// Both the hit test and the report. Returning true stops the menu's search, and nothing of the
// entry is touched after the group has been told.
bool VaskMenuTextEntry::InSide(int x, int y)
{
    if (!Contains(x, y))
        return false;
    if (m_pControlGroup != nullptr)
        m_pControlGroup->ControlSelected(static_cast<unsigned int>(GetId()), static_cast<VirtualControl *>(this));
    return true;
}

void VaskMenuTextEntry::Status(int x, int y)
{
    TrackHighlight(x, y);
}

void VaskMenuTextEntry::OnDraw(wxMemoryDC *target)
{
    DrawThrough(target, [this](wxMemoryDC &dc) {
        dc.SetFont(m_font);
        // The text background is painted solid, so it must match the fill behind it or the label
        // would stand in a box of another colour.
        dc.SetTextBackground(m_highlighted ? m_HighlightColour : m_BackgroundColour);
        dc.SetTextForeground(m_TextColour);
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        // The 15 pixel indent matches that of radio entries, so labels line up in a mixed menu.
        dc.DrawText(m_text, 15, 0);
    });
}

VaskMenuRadioEntry::VaskMenuRadioEntry(const VaskwxBitmapCache *cache, wxWindow *parent, int id, const wxString &text,
                                       int x, int y, int width, int height, VaskControlGroup *group)
    : VaskMenuItem(cache, x, y, width, height, parent, id, group)
{
    m_text = text;
}

void VaskMenuRadioEntry::Reset()
{
    ClearHighlight();
}

// Works like the text entry's test, but a hit also leaves the entry on, which changes the look
// GetImageInfo picks at the next draw.
bool VaskMenuRadioEntry::InSide(int x, int y)
{
    if (!Contains(x, y))
        return false;
    if (m_pControlGroup != nullptr)
        m_pControlGroup->ControlSelected(static_cast<unsigned int>(GetId()), static_cast<VirtualControl *>(this));
    SetOn(true);
    return true;
}

void VaskMenuRadioEntry::Status(int x, int y)
{
    TrackHighlight(x, y);
}

void VaskMenuRadioEntry::OnDraw(wxMemoryDC *target)
{
    DrawThrough(target, [this](wxMemoryDC &dc) {
        dc.SetFont(m_font);
        dc.SetTextBackground(m_highlighted ? m_HighlightColour : m_BackgroundColour);
        dc.SetTextForeground(m_TextColour);
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        dc.DrawText(m_text, 15, 0);
        WallpaperImageInfo<wxBitmap> info;
        // The look is worked out at each draw, so changes to the on flag or highlight need no
        // separate update.
        GetImageInfo(info);
        wxMemoryDC sheet;
        // The image is one region of a larger shared bitmap, which is selected for reading only.
        sheet.SelectObjectAsSource(*info.wallpaper);
        // The image goes at the left edge, 4 pixels down, in the space left by the label's indent.
        dc.Blit(0, 4, info.width, info.height, &sheet, info.x, info.y, wxCOPY, false);
        sheet.SelectObject(wxNullBitmap);
    });
}

// The line's height is fixed at construction by whole-number division: a row of 17 puts it at 8.
VaskMenuBreakEntry::VaskMenuBreakEntry(wxWindow *parent, int id, int x, int y, int width, int height,
                                       VaskControlGroup *group)
    : VaskMenuItem(x, y, width, height, parent, id, group), m_middle(height / 2)
{}

// A break is never hit, so the menu goes on to the next entry and nothing is reported.
bool VaskMenuBreakEntry::InSide(int, int)
{
    return false;
}

void VaskMenuBreakEntry::Status(int, int) {}

void VaskMenuBreakEntry::OnDraw(wxMemoryDC *target)
{
    DrawThrough(target, [this](wxMemoryDC &dc) {
        dc.SetPen(wxPen(m_TextColour, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(m_TextColour, wxBRUSHSTYLE_SOLID));
        dc.DrawLine(0, m_middle, m_width, m_middle);
    });
}

VaskMenuTitleEntry::VaskMenuTitleEntry(wxWindow *parent, int id, const wxString &text, int x, int y, int width,
                                       int height, VaskControlGroup *group)
    : VaskMenuItem(x, y, width, height, parent, id, group), m_middle(height / 2)
{
    m_text = text;
}

// A heading cannot be chosen: a release on it reports nothing.
bool VaskMenuTitleEntry::InSide(int, int)
{
    return false;
}

void VaskMenuTitleEntry::Status(int, int) {}

void VaskMenuTitleEntry::OnDraw(wxMemoryDC *target)
{
    DrawThrough(target, [this](wxMemoryDC &dc) {
        dc.SetFont(m_font);
        // Status does nothing for a title, so this remains the background colour given by the
        // menu, which is the head colour.
        dc.SetTextBackground(*m_pCurrentBackground);
        dc.SetTextForeground(m_TextColour);
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        dc.DrawText(m_text, 10, 0);
    });
}
