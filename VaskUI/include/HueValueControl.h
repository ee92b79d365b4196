// The colour picker's hue/value field: hue from left to right and value from
// top to bottom at the current saturation, with a grey ramp along the
// bottom. A click or drag picks a colour and reports it; the current colour
// has a cursor and the previous one two small circles.
#ifndef VASKUI_HUEVALUECONTROL_H
#define VASKUI_HUEVALUECONTROL_H

#include <vector>

#include <wx/bitmap.h>

#include "Bitmap.h"
#include "ColourPickerAux.h"

class HueValueControl : public ColourPickerComp
{
public:
    HueValueControl();
    ~HueValueControl() override;

    // Marks the field dirty and drops the image and both caches.
    void Clear() override;
    void OnDraw(wxDC *dc) override;
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseDownLeft() override;
    // The image keeps the saturation it was drawn at until a hint: a press
    // or release only repaints.
    void OnMouseButton() override;

    // The caches and the field image for an image of that size (each at
    // least 0; the drawing passes the client size less 12 and 7).
    void Recalc(int width, int height);
    void SetHueValue(double hue, double value);
    void GetHueValue(double &hue, double &value) const;
    // Client positions; false outside [0, 1] (NaN included).
    bool GetColourPixelPos(double hue, double value, int &x, int &y);
    bool GetGreyPixelPos(double grey, int &x, int &y);
    // Picks the colour at a client position and reports it.
    void SetColourFromPos(int x, int y);

    const Bitmap &GetFieldImage() const { return m_image; }
    const std::vector<double> &GetHueCache() const { return m_huecache; }
    const std::vector<double> &GetValueCache() const { return m_valcache; }

private:
    Bitmap m_image;
    double m_hue = 0.0;
    double m_value = 0.0;
    std::vector<double> m_huecache;
    std::vector<double> m_valcache; // -1 marks a row of the grey strip
    int m_lastWidth = -1;
    int m_lastHeight = -1;
    wxBitmap m_fieldBitmap;
};

#endif
