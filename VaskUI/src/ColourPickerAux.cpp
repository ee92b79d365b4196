/*
 * Defines the colour hints and the common base of the picker's parts, which keeps the current
 * colour in RGB and HSV and the previous one in RGB, and repaints when a hint changes them.
 */
#include "ColourPickerAux.h"

ColourHintCurrentRGB::~ColourHintCurrentRGB() = default;
ColourHintCurrentHSV::~ColourHintCurrentHSV() = default;
ColourHintPrev::~ColourHintPrev() = default;

ColourPickerComp::ColourPickerComp() = default;

ColourPickerComp::~ColourPickerComp() = default;

void ColourPickerComp::OnMouseOver() {}

void ColourPickerComp::OnMouseDown() {}

void ColourPickerComp::OnUpdate(unsigned int, VaskControl *sender, VaskControlHint *hint)
{
    if (sender == this)
        return;
    if (auto *rgb = dynamic_cast<ColourHintCurrentRGB *>(hint))
    {
        m_rgb = rgb->colour;
        m_hsv = rgb->colour;
        m_hsv.RGBtoHSV();
        // A grey has no hue of its own: it keeps the previous colour's.
        if (m_hsv.g == 0.0)
        {
            // Converted in a copy, so m_prev stays RGB.
            Color prev = m_prev;
            prev.RGBtoHSV();
            m_hsv.r = prev.r;
        }
    }
    else if (auto *hsv = dynamic_cast<ColourHintCurrentHSV *>(hint))
    {
        m_hsv = hsv->colour;
        m_rgb = hsv->colour;
        m_rgb.HSVtoRGB();
    }
    else if (auto *prev = dynamic_cast<ColourHintPrev *>(hint))
        m_prev = prev->colour;
    else
        return;
    // Reached only after a colour hint; other hints return before this and cause no repaint.
    SetDirty();
    Repaint();
}
