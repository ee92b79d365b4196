// Shows a field of colours, hue from left to right and value from top to bottom, above a strip of
// greys, and lets the user pick from it with the mouse. OnDraw has Recalc build the field and its
// two lookup tables when the control is dirty or its size has changed, then draws the field and
// the markers. A press or a drag goes to SetColourFromPos, which reads the same tables, so it
// takes the hue and value drawn at that place, and then tells the control group.
#define VASK_SOURCE "src/HueValueControl"
#include "HueValueControl.h"

#include <algorithm>
#include <cmath>

#include <wx/dcmemory.h>

#include "CrispDC.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"
#include "VaskControlGroup.h"
#include "dprintf.h"

namespace {
bool InUnit(double v)
{
    return v >= 0.0 && v <= 1.0; // false for NaN
}

double ClampUnit(double v)
{
    // std::max and std::min would hand a NaN through, and SetHueValue would then see a change at
    // each call, as NaN equals nothing.
    if (std::isnan(v))
        return 0.0;
    return std::min(std::max(v, 0.0), 1.0);
}

void PutPixel(unsigned char *pixel, const Color &colour)
{
    // Saturated bytes, as every conversion of an engine colour: a huge or
    // NaN component must not reach an undefined conversion.
    const wxColour c = CtoWxC(colour);
    pixel[0] = c.Red();
    pixel[1] = c.Green();
    pixel[2] = c.Blue();
}
} // namespace

HueValueControl::HueValueControl() = default;

HueValueControl::~HueValueControl()
{
    Clear();
}

// With the tables empty, SetColourFromPos ignores the mouse until OnDraw, made to rebuild by the
// dirty mark, has filled them again.
void HueValueControl::Clear()
{
    SetDirty();
    m_image.Clear();
    m_huecache.clear();
    m_valcache.clear();
}

void HueValueControl::Recalc(int width, int height)
{
    VaskAssert(width >= 0);
    VaskAssert(height >= 0);
    const double s = m_hsv.g;
    if (width <= 1)
        width = 2;
    if (height <= 1)
        height = 2;
    m_image.Resize(width, height, 3, 0);

    // The first five columns have hue 0 and the last four hue 1. At width 110, column 5 gives 0 /
    // 100 = 0, column 55 gives 0.5 and column 105 gives 1. Below width 10 the two edge cases take
    // all columns.
    m_huecache.resize(static_cast<size_t>(width));
    for (int i = 0; i < width; ++i)
    {
        double hue;
        if (i <= 4)
            hue = 0.0;
        else if (i > width - 5)
            hue = 1.0;
        else if (width == 10)
            hue = 0.0; // one middle column: the formula would divide 0 by 0
        else
            hue = static_cast<double>(i - 5) / (width - 10);
        m_huecache[static_cast<size_t>(i)] = hue;
    }

    // At height 240, d is 200: rows 0 to 4 have value 1, row 55 has 0.75, rows 105 to 115 are held
    // at 0.5, row 116 has 0.495, rows 215 to 219 have 0, and rows 220 to 239 are the grey strip,
    // marked -1. At height 40 or less no row reaches a division by d.
    m_valcache.resize(static_cast<size_t>(height));
    const double d = height - 40;
    for (int j = 0; j < height; ++j)
    {
        double value;
        if (j >= height - 20)
            value = -1.0;
        else if (j <= 4)
            value = 1.0;
        else if (j > height - 25)
            value = 0.0;
        else if (j < d * 0.5 + 5)
            value = 1.0 - (j - 5) / d;
        else if (j <= d * 0.5 + 15)
            value = 0.5;
        else
            value = 1.0 - (j - 15) / d;
        m_valcache[static_cast<size_t>(j)] = value;
    }

    if (!m_image.Empty())
    {
        for (int j = 0; j < height; ++j)
        {
            const double v = m_valcache[static_cast<size_t>(j)];
            for (int i = 0; i < width; ++i)
            {
                const double h = m_huecache[static_cast<size_t>(i)];
                unsigned char *pixel = m_image.Pixel(i, j);
                if (v == -1.0)
                {
                    PutPixel(pixel, Color(h, h, h));
                    continue;
                }
                if (!InUnit(h))
                    dprintf("Broken h\n");
                if (!InUnit(s))
                    dprintf("Broken s\n");
                if (!InUnit(v))
                    dprintf("Broken v\n");
                Color c(h, s, v);
                c.HSVtoRGB();
                if (!InUnit(c.r))
                    dprintf("Broken red\n");
                if (!InUnit(c.g))
                    dprintf("Broken green\n");
                if (!InUnit(c.b))
                    dprintf("Broken blue\n");
                PutPixel(pixel, c);
            }
        }
    }
    ClearDirty();
}

void HueValueControl::SetHueValue(double hue, double value)
{
    hue = ClampUnit(hue);
    value = ClampUnit(value);
    if (hue == m_hue && value == m_value)
        return;
    m_hue = hue;
    m_value = value;
    SetDirty();
    Repaint();
}

void HueValueControl::GetHueValue(double &hue, double &value) const
{
    hue = m_hue;
    value = m_value;
}

// Finds the client position of a colour's marker; x and y stay untouched on a false answer. Hue 0
// and 1 land on x = 11 and size.x - 11, which are columns 5 and width - 5 of the field, as it
// starts at 6 and is 12 narrower than the control.
bool HueValueControl::GetColourPixelPos(double hue, double value, int &x, int &y)
{
    if (!InUnit(hue) || !InUnit(value))
        return false;
    const wxSize size = GetClientSize();
    x = static_cast<int>((size.x - 22) * hue + 11);
    y = static_cast<int>((1.0 - value) * (size.y - 36) + 11);
    return true;
}

bool HueValueControl::GetGreyPixelPos(double grey, int &x, int &y)
{
    if (!InUnit(grey))
        return false;
    const wxSize size = GetClientSize();
    x = static_cast<int>((size.x - 22) * grey + 11);
    y = size.y - 11;
    return true;
}

void HueValueControl::OnDraw(wxDC *dc)
{
    const wxSize size = GetClientSize();
    const int w = size.x, h = size.y;
    const wxColour fg = GetFgColour();
    const wxColour bg = GetBgColour();
    if (IsDirty() || w != m_lastWidth || h != m_lastHeight)
    {
        // The frame lines stand at 5 and w - 6 across and at 5 and h - 1 down, which leaves w - 12
        // columns and h - 7 rows inside.
        Recalc(w - 12, h - 7);
        ConvertTo(m_fieldBitmap, m_image);
        m_lastWidth = w;
        m_lastHeight = h;
    }

    PaintOffScreen(dc, w, h, [&](wxMemoryDC &memory) {
        memory.SetPen(wxPen(bg));
        memory.SetBrush(wxBrush(bg));
        memory.DrawRectangle(0, 0, w, h);
        memory.SetPen(wxPen(fg));
        memory.SetBrush(wxBrush(fg));
        memory.DrawLine(5, 5, w - 5, 5);
        memory.DrawLine(5, h - 1, w - 5, h - 1);
        memory.DrawLine(5, 5, 5, h);
        memory.DrawLine(w - 6, 5, w - 6, h);
        if (m_fieldBitmap.IsOk())
            memory.DrawBitmap(m_fieldBitmap, 6, 6, false);

        memory.SetPen(*wxRED_PEN);
        Color prev = m_prev;
        prev.RGBtoHSV();
        int x = 0, y = 0;
        if (GetColourPixelPos(prev.r, prev.b, x, y))
            memory.DrawEllipse(x - 2, y - 2, 5, 5);
        if (GetGreyPixelPos((m_prev.r + m_prev.g + m_prev.b) / 3.0, x, y))
            memory.DrawEllipse(x - 2, y - 2, 5, 5);
        if (GetColourPixelPos(m_hsv.r, m_hsv.b, x, y))
        {
            memory.DrawLine(x - 3, y - 3, x + 3, y - 3);
            memory.DrawLine(x + 3, y - 3, x + 3, y + 3);
            memory.DrawLine(x + 3, y + 3, x - 3, y + 3);
            memory.DrawLine(x - 3, y + 3, x - 3, y - 3);
            memory.DrawLine(x - 3, y - 3, x - 5, y - 5);
            memory.DrawLine(x - 3, y + 3, x - 5, y + 5);
            memory.DrawLine(x + 3, y - 3, x + 5, y - 5);
            memory.DrawLine(x + 3, y + 3, x + 5, y + 5);
        }
    });
}

void HueValueControl::OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint)
{
    // SetColourFromPos names this control as the sender; its own message is dropped here if it
    // comes back.
    if (sender == this)
        return;
    ColourPickerComp::OnUpdate(id, sender, hint);
}

void HueValueControl::OnMouseDownLeft()
{
    if (!GetMouseDownLeft())
        return;
    int x = 0, y = 0;
    GetLastDownPos(x, y);
    SetColourFromPos(x, y);
}

void HueValueControl::OnMouseButton()
{
    Repaint();
}

void HueValueControl::OnMouseMove(int x, int y)
{
    if (GetMouseDownLeft())
        SetColourFromPos(x, y);
}

void HueValueControl::SetColourFromPos(int x, int y)
{
    const wxSize size = GetClientSize();
    // Positions on or outside the frame are ignored, so a drag that leaves the field keeps the
    // last colour.
    if (x <= 5 || x > size.x - 7 || y <= 5 || y > size.y - 2)
        return;
    const int ix = x - 6, iy = y - 6;
    // Not drawn yet at this size: the caches do not reach the position.
    if (ix < 0 || static_cast<size_t>(ix) >= m_huecache.size() || iy < 0 ||
        static_cast<size_t>(iy) >= m_valcache.size())
        return;
    if (m_valcache[static_cast<size_t>(iy)] == -1.0)
    {
        Color prev = m_prev;
        prev.RGBtoHSV();
        // A grey has no hue of its own, so that of m_prev is kept. The column's 0 to 1 becomes the
        // value: column 55 of 110 gives grey 0.5.
        m_hsv = Color(prev.r, 0.0, m_huecache[static_cast<size_t>(ix)]);
    }
    else
    {
        m_hsv.r = m_huecache[static_cast<size_t>(ix)];
        m_hsv.b = m_valcache[static_cast<size_t>(iy)];
    }
    m_rgb = m_hsv;
    m_rgb.HSVtoRGB();
    Repaint();
    if (m_pControlGroup != nullptr)
    {
        // The hint lives on the stack, so receivers must not keep its address after Update.
        ColourHintCurrentHSV hint(m_hsv);
        m_pControlGroup->Update(0, this, &hint);
    }
}
