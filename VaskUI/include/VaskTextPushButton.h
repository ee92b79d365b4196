// A push button that draws its own label over a skin, so that one skin serves
// every label. It has no on state: while the mouse is on it, it shows its
// normal, hovered or pressed look; it reports the press, and the release only
// when the mouse is still over it, so leaving before letting go cancels the
// click. Without a skin the label sits on a plain background colour.
#ifndef VASKUI_VASKTEXTPUSHBUTTON_H
#define VASKUI_VASKTEXTPUSHBUTTON_H

#include <string>

#include <wx/colour.h>
#include <wx/font.h>

#include "VaskControl.h"
#include "VaskImageCache.h"

class VaskTextPushButton : public VaskControl
{
public:
    // No window; there is no Create.
    VaskTextPushButton();
    // Sized by the skin, which is required. The label's top-left corner lies
    // at (textX, textY) in the button.
    VaskTextPushButton(const VaskwxBitmapCache *images, int textX, int textY, const std::string &text, int x, int y,
                       const wxFont &font, const wxColour &textColour, const wxColour &backgroundColour,
                       const wxColour &hoverColour, wxWindow *parent, int id, VaskControlGroup *group, long style);
    // Without a skin: (x, y) places the button, the label is centred in it.
    VaskTextPushButton(const std::string &text, int x, int y, const wxFont &font, const wxColour &textColour,
                       const wxColour &backgroundColour, const wxColour &hoverColour, int width, int height,
                       wxWindow *parent, int id, VaskControlGroup *group, long style);
    ~VaskTextPushButton() override;

    void OnDraw(wxDC *dc) override;
    void OnMouseOver() override;
    void OnMouseButton() override;

    // Repaints even when the text is unchanged.
    void SetText(const std::string &text);
    const std::string &GetText() const { return m_text; }
    // The skin's image of a look after the fallbacks 9 -> 5 -> 2 (8 -> 4 -> 3,
    // 6 -> 3, 7 -> 2); null when none is left. No skin, no image. A state
    // that is no look stops the program.
    const wxBitmap *GetImage(VASKIMAGETYPE state) const;
    const VaskwxBitmapCache *GetImageCache() const { return m_pImageCache; }

private:
    void TakeLook(const wxFont &font, const wxColour &background);

    const VaskwxBitmapCache *m_pImageCache = nullptr; // owned by the asset manager
    std::string m_text;
    int m_textX = 0;
    int m_textY = 0;
    bool m_bCentred = false;
    wxFont m_font;
    wxColour m_BackgroundColour;
    wxColour m_TextColour;
    wxColour m_HoverColour;
};

#endif
