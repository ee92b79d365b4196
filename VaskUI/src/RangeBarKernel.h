// What the two range-bar twins share, along the bar's own axis: the bar's
// place on its track from the zoom and slider values, the three drag steps,
// the zoom setter that keeps the bar's centre, and the handle images.
//
// A track runs from lo to hi (S = hi - lo); the bar is floor(S x zoom) long
// and starts at trunc((S - length) x slider + lo).
#ifndef VASKUI_RANGEBARKERNEL_H
#define VASKUI_RANGEBARKERNEL_H

#include <wx/bitmap.h>

#include "Color.h"

namespace RangeBarKernel {

// A value that is not finite counts as 0: the bar's pixels come from it.
double Finite(double value);

int BarLength(int lo, int hi, double zoom);
int BarStart(int lo, int hi, double zoom, double slider);
// The bar's centre in exact arithmetic.
double BarCentre(int lo, int hi, double zoom, double slider);

// Moves the bar so that its start lies grab before the pointer; held to the track.
void DragBar(int pointer, int grab, int lo, int hi, double zoom, double &slider);
// The first handle (before the bar's start, extent pixels long) taken at grab
// from its own start: the bar stretches or shrinks about its centre, never
// closer than 5 pixels to it, and at a track end on its other side only.
void DragFirstHandle(int pointer, int grab, int extent, int lo, int hi, double &zoom, double &slider);
// The second handle, taken at grab from the bar's end.
void DragSecondHandle(int pointer, int grab, int lo, int hi, double &zoom, double &slider);
// A new zoom keeping the bar's centre where it can, else against the nearer end.
void SetZoom(double z, double &zoom, double &slider);

// A width x height handle on the ground colour with a smoothed quarter arc
// from (x1, y1) to (x2, y2) in the colour; the caller owns it.
wxBitmap *MakeHandle(int width, int height, const Color &ground, const Color &colour, int x1, int y1, int x2, int y2);

} // namespace RangeBarKernel

#endif
