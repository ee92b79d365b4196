/*
 * Does the arithmetic of a zoomable bar on a track, in pixels along one axis. Zoom is the bar's
 * share of the track and slider its place in the free space that is left, from 0 to 1. The drag
 * steps turn a pointer position back into these two values, which they change in place through
 * references. The handle drags work from the unrounded centre, while the drawn length and start
 * are whole pixels.
 */
#include "RangeBarKernel.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/image.h>

#include "Drawing.h"
#include "ExtremeHelper.h"
#include "Filter.h"
#include "GraphicsFunctions.h"

namespace RangeBarKernel {

double Finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

int BarLength(int lo, int hi, double zoom)
{
    return static_cast<int>(std::floor(static_cast<double>(hi - lo) * zoom));
}

int BarStart(int lo, int hi, double zoom, double slider)
{
    const int s = hi - lo;
    return static_cast<int>((s - BarLength(lo, hi, zoom)) * slider + lo);
}

double BarCentre(int lo, int hi, double zoom, double slider)
{
    const double s = hi - lo;
    return lo + (s - s * zoom) * slider + s * zoom / 2.0;
}

namespace {

// When the centre lies within 5 pixels of a track end the clamp's bounds
// cross; whatever the clamp gave then, the bar stays on its track.
double OnTrack(double slider)
{
    return ExtremeHelper::ClampValue<double>(0.0, 1.0, slider);
}

} // namespace

// On a track from 10 to 110 with zoom 0.2 the bar is 20 long. Pointer 55 and grab 5 give (55 - 5 -
// 10) / 80 = 0.5, so BarStart answers 50. A bar that fills the track has no free space and gets
// slider 0 without a division.
void DragBar(int pointer, int grab, int lo, int hi, double zoom, double &slider)
{
    const int s = hi - lo;
    const int w = static_cast<int>(s * zoom);
    const double value = s - w > 0 ? static_cast<double>(pointer - grab - lo) / (s - w) : 0.0;
    slider = ExtremeHelper::ClampValue<double>(0.0, 1.0, value);
}

void DragFirstHandle(int pointer, int grab, int extent, int lo, int hi, double &zoom, double &slider)
{
    const double s = hi - lo;
    const double m = BarCentre(lo, hi, zoom, slider);
    double left = static_cast<double>(pointer) - grab + extent;
    left = ExtremeHelper::ClampValue<double>(static_cast<double>(lo), m - 5.0, left);
    double w = 2.0 * (m - left);
    // Growing about the centre would pass the far end, so the bar ends there instead. Track 0 to
    // 100 with centre 75 and left 10: the width 130 is cut to 90, giving zoom 0.9 and slider 1.
    if (w / 2.0 > hi - m)
        w = hi - left;
    zoom = w / s;
    slider = OnTrack(s - w > 0 ? (left - lo) / (s - w) : 0.0);
}

void DragSecondHandle(int pointer, int grab, int lo, int hi, double &zoom, double &slider)
{
    const double s = hi - lo;
    const double m = BarCentre(lo, hi, zoom, slider);
    double right = static_cast<double>(pointer) - grab;
    right = ExtremeHelper::ClampValue<double>(m + 5.0, static_cast<double>(hi), right);
    double w = 2.0 * (right - m);
    if (w / 2.0 > m - lo)
        w = right - lo;
    zoom = w / s;
    slider = OnTrack(s - w > 0 ? (right - w - lo) / (s - w) : 0.0);
}

void SetZoom(double z, double &zoom, double &slider)
{
    // The centre as a fraction of the track, taken before zoom changes. From zoom 0.2 and slider 1
    // it is 0.9; a new zoom of 0.4 would start at 0.7 and overrun, so start becomes 0.6 and slider
    // stays 1.
    const double c = (1.0 - zoom) * slider + zoom / 2.0;
    double start = c - z / 2.0;
    if (start < 0.0)
        start = 0.0;
    else if (start + z > 1.0)
        start = 1.0 - z;
    // At full zoom there is no free space to divide by.
    slider = z == 1.0 ? 0.0 : start / (1.0 - z);
    zoom = z;
}

wxBitmap *MakeHandle(int width, int height, const Color &ground, const Color &colour, int x1, int y1, int x2, int y2)
{
    // wx makes no image without pixels.
    wxImage image(std::max(width, 1), std::max(height, 1));
    {
        std::unique_ptr<Filter> plain = CreateFilter(image);
        Clear(*plain, CtoCA(ground));
        std::unique_ptr<Filter> smooth = AntiAlias(CreateFilter(image));
        DrawArc(*smooth, x1, y1, x2, y2, CtoCA(colour));
    }
    return new wxBitmap(image);
}

} // namespace RangeBarKernel
