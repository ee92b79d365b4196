// A complete colour chooser in one control: the saturation preview at the
// left, the hue/value field at the right, two auto-repeat buttons that step
// the saturation and six fields for red, green, blue, hue, saturation and
// value. The parts keep each other up to date through the picker's private
// group; the owner sets colours through the picker and reads the chosen one
// back. Nothing is sent to the owner's group.
#ifndef VASKUI_COLOURPICKER_H
#define VASKUI_COLOURPICKER_H

#include "ColourPickerAux.h"
#include "VaskControlGroup.h"
#include "VaskEdit.h"
#include "VaskEditInfo.h"
#include "VaskMomentBtn.h"

class HueValueControl;
class SaturationPreview;
class VaskwxBitmapCache;
class wxBitmap;

class ColourPicker : public ColourPickerComp
{
public:
    // Filled by the owner; the asset manager keeps the skins.
    struct RESOURCES
    {
        struct EDITSKIN
        {
            const wxBitmap *background = nullptr; // nulled by Create once the field is made
            VaskEditInfo info;
        };
        // Red, green, blue, hue, saturation, value.
        EDITSKIN edits[6];
        const VaskwxBitmapCache *upButtonImages = nullptr;
        const VaskwxBitmapCache *downButtonImages = nullptr;
    };

    enum Field
    {
        kRed,
        kGreen,
        kBlue,
        kHue,
        kSaturation,
        kValue
    };

    // Current colour red, previous colour (0, 1, 0.5); the parts without windows.
    ColourPicker();
    ~ColourPicker() override;

    void OnDraw(wxDC *dc) override;
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
    using ColourPickerComp::Create;
    using VaskWindow::SetBgColour;
    using VaskWindow::SetFgColour;
    virtual bool Create(RESOURCES &res, int x, int y, int w, int h, wxWindow *parent, int id, VaskControlGroup *group,
                        long style);
    virtual void SetFgColour(const Color &colour);
    virtual void SetBgColour(const Color &colour);

    // Broadcast in the private group, without a sender.
    void SetColourRGB(const Color &colour);
    void SetColourHSV(const Color &colour);
    void SetInitialRGB(const Color &colour);
    Color GetColourRGB() const { return m_rgb; }

    void UpdateEditRGB(const Color &colour);
    void UpdateEditHSV(const Color &colour);

    HueValueControl *GetField() const { return m_pField; }
    SaturationPreview *GetPreview() const { return m_pPreview; }
    VaskEdit &GetEdit(Field field) { return m_edits[field]; }
    VaskMomentBtn &GetUpButton() { return m_upButton; }
    VaskMomentBtn &GetDownButton() { return m_downButton; }

    // The leading decimal number of a text (sign, digits, fraction,
    // exponent) in the C conventions; 0 without one.
    static double ReadNumber(const std::string &text);

private:
    void UpdateEdits(const Color &colour, Field first);
    void UpdateButtons();

    HueValueControl *m_pField;     // owned
    SaturationPreview *m_pPreview; // owned
    // Before the fields and buttons, which leave it as they go.
    VaskControlGroup m_group;
    VaskEdit m_edits[6];
    VaskMomentBtn m_upButton;
    VaskMomentBtn m_downButton;
};

#endif
