// Implements a button with one or two text labels that can act as one choice in a set. The
// constructors and Create funnel their arguments through Keep and then make an off-screen buffer,
// sized from the skin or from the given size. A completed click turns the button on, tells the set
// to switch off the others and reports the selection. OnDraw composes the skin image and labels in
// the buffer and copies it to the window.
#define VASK_SOURCE "src/VaskTextRadioButton"
#include "VaskTextRadioButton.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

#include "VaskAssert.h"
#include "VaskControlGroup.h"
#include "VaskText.h"

VaskTextRadioButton::VaskTextRadioButton() = default;

VaskTextRadioButton::VaskTextRadioButton(const std::string &text, int textX, int textY, const wxFont &font,
                                         const wxColour &textColour, const wxColour &colour2,
                                         const VaskwxBitmapCache *images, int x, int y, wxWindow *parent, int id,
                                         VaskControlGroup1ofN *group, long style)
    : VaskButton(images, x, y, parent, id, group, style)
{
    // Without a highlight argument the text colour is passed twice, so the label does not change
    // colour when on or hovered.
    Keep(text, textX, textY, font, textColour, colour2, textColour, group);
    MakeBufferForSkin(images);
}

VaskTextRadioButton::VaskTextRadioButton(const std::string &text, int textX, int textY, const wxFont &font,
                                         const wxColour &textColour, const wxColour &colour2, const wxColour &highlight,
                                         const VaskwxBitmapCache *images, int x, int y, wxWindow *parent, int id,
                                         VaskControlGroup1ofN *group, long style)
    : VaskButton(images, x, y, parent, id, group, style)
{
    // The one constructor that takes its own highlight colour for the on and hover states.
    Keep(text, textX, textY, font, textColour, colour2, highlight, group);
    MakeBufferForSkin(images);
}

VaskTextRadioButton::VaskTextRadioButton(const std::string &text, int textX, int textY, const wxFont &font,
                                         const wxColour &textColour, const wxColour &colour2,
                                         const VaskwxBitmapCache *images, int x, int y, int width, int height,
                                         wxWindow *parent, int id, VaskControlGroup1ofN *group, long style)
    : VaskButton(images, x, y, width, height, parent, id, group, style)
{
    Keep(text, textX, textY, font, textColour, colour2, textColour, group);
    MakeBuffer(width, height);
}

VaskTextRadioButton::VaskTextRadioButton(const std::string &text, int textX, int textY, const std::string &text2,
                                         int text2X, int text2Y, const wxFont &font, const wxColour &textColour,
                                         const wxColour &colour2, const VaskwxBitmapCache *images, int x, int y,
                                         wxWindow *parent, int id, VaskControlGroup1ofN *group, long style)
    : VaskButton(images, x, y, parent, id, group, style)
{
    Keep(text, textX, textY, font, textColour, colour2, textColour, group);
    // The second label must be set after Keep, which clears it.
    m_text2 = text2;
    m_text2X = text2X;
    m_text2Y = text2Y;
    MakeBufferForSkin(images);
}

VaskTextRadioButton::~VaskTextRadioButton() = default;

void VaskTextRadioButton::Keep(const std::string &text, int textX, int textY, const wxFont &font,
                               const wxColour &textColour, const wxColour &colour2, const wxColour &highlight,
                               VaskControlGroup1ofN *group)
{
    // Drops a buffer from an earlier setup, whose size may no longer fit.
    m_pBuffer.reset();
    // The set is kept here with its own type besides the base's control group pointer; GetGroup
    // compares the two.
    m_pRadioGroup = group;
    // Off by default, so clicking a button that is already on leaves it on.
    m_bToggle = false;
    m_text = text;
    m_textX = textX;
    m_textY = textY;
    m_text2.clear();
    m_text2X = -1;
    // -1 means there is no second label; OnDraw tests this and not the text, so -1 cannot serve as
    // a real y position.
    m_text2Y = -1;
    m_TextColour = textColour;
    m_Colour2 = colour2;
    m_HighlightColour = highlight;
    // Create calls this before the window exists, so the font is skipped here and Create sets it
    // afterwards.
    if (GetHandle() != nullptr)
        SetFont(font);
}

// wx refuses bitmaps without pixels; a buffer that cannot be made now is made
// at the window's size when it is first drawn.
void VaskTextRadioButton::MakeBuffer(int w, int h)
{
    if (w > 0 && h > 0)
        m_pBuffer = std::make_unique<wxBitmap>(w, h, wxBITMAP_SCREEN_DEPTH);
}

void VaskTextRadioButton::MakeBufferForSkin(const VaskwxBitmapCache *images)
{
    if (images == nullptr)
        return;
    // If the cache leaves these at -1, MakeBuffer makes nothing and the first draw does it
    // instead.
    int w = -1, h = -1;
    images->GetSize(w, h);
    MakeBuffer(w, h);
}

bool VaskTextRadioButton::Create(const std::string &text, int textX, int textY, const wxFont &font,
                                 const wxColour &textColour, const wxColour &colour2, const VaskwxBitmapCache *images,
                                 int x, int y, wxWindow *parent, int id, VaskControlGroup1ofN *group, long style)
{
    // Keep and the buffer come before the window is created, so the fields are ready by the time
    // the base class can draw or call back.
    Keep(text, textX, textY, font, textColour, colour2, textColour, group);
    MakeBufferForSkin(images);
    const bool made = VaskButton::Create(images, x, y, parent, id, group, style);
    if (made)
        SetFont(font);
    return made;
}

bool VaskTextRadioButton::Create(const std::string &text, int textX, int textY, const wxFont &font,
                                 const wxColour &textColour, const wxColour &colour2, const VaskwxBitmapCache *images,
                                 int x, int y, int width, int height, wxWindow *parent, int id,
                                 VaskControlGroup1ofN *group, long style)
{
    Keep(text, textX, textY, font, textColour, colour2, textColour, group);
    MakeBuffer(width, height);
    const bool made = VaskButton::Create(images, x, y, width, height, parent, id, group, style);
    if (made)
        SetFont(font);
    return made;
}

// A set that is destroyed, or that releases the button, clears the control
// group pointer only: the set pointer is good while the two agree.
VaskControlGroup1ofN *VaskTextRadioButton::GetGroup() const
{
    return m_pRadioGroup != nullptr && m_pControlGroup == m_pRadioGroup ? m_pRadioGroup : nullptr;
}

void VaskTextRadioButton::OnMouseButton()
{
    // The pressed look comes from the mouse-down flags, which changed.
    SetDirty();
    // The rest runs on release only, and not while another button is still held.
    if (GetButtonDown() || GetMouseDown())
        return;
    VaskControlGroup1ofN *set = GetGroup();
    const unsigned int id = static_cast<unsigned int>(GetId());
    if (!m_bOn)
    {
        SetOn(true);
        if (set != nullptr)
        {
            // Passes this button along as the one just turned on, and does so before
            // ControlSelected, so the choice is reported once the others have been told to go off.
            set->SetOnAll(this, false, nullptr);
            set->ControlSelected(id, this);
        }
        Repaint();
    }
    else if (m_bToggle)
    {
        SetOn(false);
        if (set != nullptr)
            set->ControlUnSelected(id, this);
        Repaint();
    }
}

void VaskTextRadioButton::SetText(const std::string &text)
{
    // The same text again costs no repaint.
    if (text == m_text)
        return;
    m_text = text;
    Repaint();
}

void VaskTextRadioButton::SetText2(const std::string &text)
{
    if (text == m_text2)
        return;
    // Stored in any case, but drawn only while m_text2Y is not -1.
    m_text2 = text;
    Repaint();
}

void VaskTextRadioButton::SetFgCol(const wxColour &colour)
{
    // The highlight colour stays as it was, so a button that is on or hovered shows no change
    // until it is neither.
    m_TextColour = colour;
    Repaint();
}

void VaskTextRadioButton::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    // The state has to be current before GetImageInfo picks the part of the sheet to show.
    if (m_bDirty)
        RecalcState();
    WallpaperImageInfo<wxBitmap> info;
    GetImageInfo(info);
    if (!m_pBuffer)
    {
        // Makes the buffer that MakeBuffer skipped earlier. A window with no area still gets none,
        // and there is nothing to draw.
        const wxSize size = GetClientSize();
        MakeBuffer(size.GetWidth(), size.GetHeight());
        if (!m_pBuffer)
            return;
    }
    {
        wxMemoryDC buffer(*m_pBuffer);
        // The highlight shows both for a button that is on and for one under the mouse.
        buffer.SetTextForeground(m_bOn || GetMouseOver() ? m_HighlightColour : m_TextColour);
        buffer.SetFont(GetFont());
        buffer.SetBackground(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
        buffer.Clear();
        wxMemoryDC sheet;
        sheet.SelectObjectAsSource(*info.wallpaper);
        // The skin is one part of a larger sheet: info.x and info.y say where it starts,
        // info.width and info.height how much to copy.
        buffer.Blit(0, 0, info.width, info.height, &sheet, info.x, info.y, wxCOPY, false);
        sheet.SelectObject(wxNullBitmap);
        // Labels come after the skin image so that they lie on top.
        buffer.DrawText(ToWx(m_text), m_textX, m_textY);
        if (m_text2Y != -1)
            buffer.DrawText(ToWx(m_text2), m_text2X, m_text2Y);
        const wxSize client = GetClientSize();
        // Copying the finished buffer once keeps the half-drawn steps off the screen.
        dc->Blit(0, 0, client.GetWidth(), client.GetHeight(), &buffer, 0, 0, wxCOPY, false);
        // wx allows a bitmap in only one DC at a time, so it is released for the next draw.
        buffer.SelectObject(wxNullBitmap);
    }
}
