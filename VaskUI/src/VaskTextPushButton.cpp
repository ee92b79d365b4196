// Draws a push button with a text label, either over images from a cache or on a plain background
// colour. The constructor with images takes its size from the cache and places the label at given
// coordinates; the other takes a size and centres the label. Mouse events notify the control group
// and repaint, and OnDraw derives the look from the current mouse flags, so no separate state is
// stored.
#define VASK_SOURCE "src/VaskTextPushButton"
#include "VaskTextPushButton.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

#include "VaskAssert.h"
#include "VaskControlGroup.h"
#include "VaskText.h"

VaskTextPushButton::VaskTextPushButton() = default;

VaskTextPushButton::VaskTextPushButton(const VaskwxBitmapCache *images, int textX, int textY, const std::string &text,
                                       int x, int y, const wxFont &font, const wxColour &textColour,
                                       const wxColour &backgroundColour, const wxColour &hoverColour, wxWindow *parent,
                                       int id, VaskControlGroup *group, long style)
    : m_pImageCache(images), m_text(text), m_textX(textX), m_textY(textY), m_font(font),
      m_BackgroundColour(backgroundColour), m_TextColour(textColour), m_HoverColour(hoverColour)
{
    VaskAssert(images != nullptr);
    int w = -1, h = -1;
    images->GetSize(w, h);
    // The font and background are applied only to a window that was really created.
    if (VaskControl::Create(x, y, w, h, parent, id, group, style))
        TakeLook(font, backgroundColour);
}

VaskTextPushButton::VaskTextPushButton(const std::string &text, int x, int y, const wxFont &font,
                                       const wxColour &textColour, const wxColour &backgroundColour,
                                       const wxColour &hoverColour, int width, int height, wxWindow *parent, int id,
                                       VaskControlGroup *group, long style)
    : VaskControl(x, y, width, height, parent, id, group, style), m_text(text), m_bCentred(true), m_font(font),
      m_BackgroundColour(backgroundColour), m_TextColour(textColour), m_HoverColour(hoverColour)
{
    if (GetHandle() != nullptr)
        TakeLook(font, backgroundColour);
}

VaskTextPushButton::~VaskTextPushButton() = default;

void VaskTextPushButton::TakeLook(const wxFont &font, const wxColour &background)
{
    SetFont(font);
    SetBgColour(background);
}

void VaskTextPushButton::SetText(const std::string &text)
{
    m_text = text;
    Repaint();
}

const wxBitmap *VaskTextPushButton::GetImage(VASKIMAGETYPE state) const
{
    if (state < VIT_IMAGE || state > VIT_OFF_DOWN || state == VIT_UNUSED)
        VaskFail("0");
    // A button without a cache has no image for any look, and OnDraw fills the background instead.
    if (m_pImageCache == nullptr)
        return nullptr;
    VASKIMAGETYPE type = state;
    // Walks from the wanted look to simpler ones until the cache has an image. VIT_IMAGE ends the
    // chain and is not itself looked up, so asking for it gives null.
    while (type != VIT_IMAGE)
    {
        const wxBitmap *image = nullptr;
        if (m_pImageCache->GetImage(type, image) && image != nullptr)
            return image;
        type = FallbackLook(type);
    }
    return nullptr;
}

void VaskTextPushButton::OnMouseButton()
{
    const unsigned int id = static_cast<unsigned int>(GetId());
    if (GetMouseDown())
    {
        // The group hears of a press at once, before the button is released.
        if (m_pControlGroup != nullptr)
            m_pControlGroup->ControlSelected(id, this);
    }
    else if (m_pControlGroup != nullptr && GetMouseOver())
        m_pControlGroup->ControlUnSelected(id, this);
    Repaint();
}

void VaskTextPushButton::OnMouseOver()
{
    Repaint();
}

void VaskTextPushButton::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    ClearDirty();
    VASKIMAGETYPE look = VIT_OFF;
    wxColour colour = m_TextColour;
    if (GetMouseOver())
    {
        // The pressed look needs the mouse over the button too, so dragging off with the button
        // held brings back the normal look and text colour.
        look = GetMouseDownLeft() ? VIT_OFF_DOWN : VIT_OFF_MOUSE_OVER;
        colour = m_HoverColour;
    }
    const wxBitmap *image = GetImage(look);
    // A skin without any image of the look's chain still shows the label.
    if (image == nullptr)
    {
        dc->SetBackground(wxBrush(m_BackgroundColour, wxBRUSHSTYLE_SOLID));
        dc->Clear();
    }
    dc->SetFont(m_font);
    dc->SetTextForeground(colour);
    if (image != nullptr)
    {
        wxMemoryDC source;
        source.SelectObjectAsSource(*image);
        // Copies the cache's size, not the window's; window area beyond it is not painted here.
        dc->Blit(0, 0, m_pImageCache->GetWidth(), m_pImageCache->GetHeight(), &source, 0, 0, wxCOPY, false);
        source.SelectObject(wxNullBitmap);
    }
    // Converted at draw time, since the text is stored as bytes and measuring and drawing need a
    // wxString.
    const wxString label = ToWx(m_text);
    int x = m_textX, y = m_textY;
    if (m_bCentred)
    {
        wxCoord tw = 0, th = 0;
        dc->GetTextExtent(label, &tw, &th);
        // A 40 wide label in a 100 wide button starts at 30. A label wider than the button gets a
        // negative x and is cut at both ends.
        x = (GetWidth() - tw) / 2;
        y = (GetHeight() - th) / 2;
    }
    dc->DrawText(label, x, y);
}
