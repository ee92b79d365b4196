// What the parts of the colour picker share: ColourPickerComp, which keeps
// the current colour (HSV and RGB) and the previous one and follows the
// colour hints, and the hints that carry a colour between the parts.
#ifndef VASKUI_COLOURPICKERAUX_H
#define VASKUI_COLOURPICKERAUX_H

#include "Color.h"
#include "VaskControl.h"
#include "VaskControlHint.h"

// A new current colour, in RGB form.
class ColourHintCurrentRGB : public VaskControlHint
{
public:
    explicit ColourHintCurrentRGB(const Color &colour = Color()) : colour(colour) {}
    ~ColourHintCurrentRGB() override;

    Color colour;
};

// A new current colour, in HSV form (hue, saturation, value in r, g, b).
class ColourHintCurrentHSV : public VaskControlHint
{
public:
    explicit ColourHintCurrentHSV(const Color &colour = Color()) : colour(colour) {}
    ~ColourHintCurrentHSV() override;

    Color colour;
};

// The colour the picker started from, in RGB form.
class ColourHintPrev : public VaskControlHint
{
public:
    explicit ColourHintPrev(const Color &colour = Color()) : colour(colour) {}
    ~ColourHintPrev() override;

    Color colour;
};

class ColourPickerComp : public VaskControl
{
public:
    ColourPickerComp();
    ~ColourPickerComp() override;

    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
    void OnMouseOver() override;
    virtual void OnMouseDown();

    const Color &GetHSV() const { return m_hsv; }
    const Color &GetRGB() const { return m_rgb; }
    const Color &GetPrevRGB() const { return m_prev; }

protected:
    // All black until the first hints arrive.
    Color m_hsv;
    Color m_rgb;
    Color m_prev;
};

#endif
