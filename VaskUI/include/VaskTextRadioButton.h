// A skinned radio button that draws one or two texts of its own over its
// skin, so that the rows of a list can share one skin. A release on a button
// that is off turns it on and the rest of its set off; in toggle mode a
// release on the button that is on turns it off again. The texts are drawn in
// the highlight colour while the button is on or under the mouse.
#ifndef VASKUI_VASKTEXTRADIOBUTTON_H
#define VASKUI_VASKTEXTRADIOBUTTON_H

#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>

#include "VaskButton.h"

class VaskControlGroup1ofN;

class VaskTextRadioButton : public VaskButton
{
public:
    // No window; a Create must follow.
    VaskTextRadioButton();
    // Sized by the skin; the highlight colour is the text colour.
    VaskTextRadioButton(const std::string &text, int textX, int textY, const wxFont &font, const wxColour &textColour,
                        const wxColour &colour2, const VaskwxBitmapCache *images, int x, int y, wxWindow *parent,
                        int id, VaskControlGroup1ofN *group, long style);
    VaskTextRadioButton(const std::string &text, int textX, int textY, const wxFont &font, const wxColour &textColour,
                        const wxColour &colour2, const wxColour &highlight, const VaskwxBitmapCache *images, int x,
                        int y, wxWindow *parent, int id, VaskControlGroup1ofN *group, long style);
    // Sized width x height whatever the skin.
    VaskTextRadioButton(const std::string &text, int textX, int textY, const wxFont &font, const wxColour &textColour,
                        const wxColour &colour2, const VaskwxBitmapCache *images, int x, int y, int width, int height,
                        wxWindow *parent, int id, VaskControlGroup1ofN *group, long style);
    // Two texts, each at its own place.
    VaskTextRadioButton(const std::string &text, int textX, int textY, const std::string &text2, int text2X, int text2Y,
                        const wxFont &font, const wxColour &textColour, const wxColour &colour2,
                        const VaskwxBitmapCache *images, int x, int y, wxWindow *parent, int id,
                        VaskControlGroup1ofN *group, long style);
    ~VaskTextRadioButton() override;

    // Needs a skin: without one the skinned button stops the program.
    void OnDraw(wxDC *dc) override;
    void OnMouseButton() override;

    // The radio set; null once the set has let the button go.
    virtual VaskControlGroup1ofN *GetGroup() const;
    using VaskButton::Create;
    virtual bool Create(const std::string &text, int textX, int textY, const wxFont &font, const wxColour &textColour,
                        const wxColour &colour2, const VaskwxBitmapCache *images, int x, int y, wxWindow *parent,
                        int id, VaskControlGroup1ofN *group, long style);
    virtual bool Create(const std::string &text, int textX, int textY, const wxFont &font, const wxColour &textColour,
                        const wxColour &colour2, const VaskwxBitmapCache *images, int x, int y, int width, int height,
                        wxWindow *parent, int id, VaskControlGroup1ofN *group, long style);

    // Repaint only when the text changes.
    void SetText(const std::string &text);
    void GetText(std::string &text) const { text = m_text; }
    // Stores the second text; it is drawn only when the button was made with one.
    void SetText2(const std::string &text);
    void GetText2(std::string &text) const { text = m_text2; }
    void SetToggle(bool toggle) { m_bToggle = toggle; }
    bool GetToggle() const { return m_bToggle; }
    void SetFgCol(const wxColour &colour);
    wxColour GetColour2() const { return m_Colour2; }

private:
    void Keep(const std::string &text, int textX, int textY, const wxFont &font, const wxColour &textColour,
              const wxColour &colour2, const wxColour &highlight, VaskControlGroup1ofN *group);
    void MakeBuffer(int w, int h);
    void MakeBufferForSkin(const VaskwxBitmapCache *images);

    std::unique_ptr<wxBitmap> m_pBuffer;
    VaskControlGroup1ofN *m_pRadioGroup = nullptr; // not owned
    std::string m_text;
    std::string m_text2;
    int m_textX = 0;
    int m_textY = 0;
    int m_text2X = -1;
    int m_text2Y = -1;
    wxColour m_Colour2;
    wxColour m_TextColour;
    wxColour m_HighlightColour;
    bool m_bToggle = false;
};

#endif
