#pragma once
// Drawing through filters: every pixel goes through the filter's operations,
// so the same calls draw plainly, smoothed, cropped or turned.
#include "Color.h"
#include "Filter.h"

// Every pixel to the colour.
void Clear(Filter &f, const ColorA &colour);
// The segment between the points, both ends included; only the part over the
// filter is walked, however far the ends lie.
void DrawLine(Filter &f, int x1, int y1, int x2, int y2, const ColorA &colour);
// The quarter of the axis-parallel ellipse about (x1, y2) that joins (x1, y1)
// to (x2, y2); a flat ellipse is the segment between them.
void DrawArc(Filter &f, int x1, int y1, int x2, int y2, const ColorA &colour);
// The ring of pixels at radius r about (x, y), or with filled the disc of
// pixels within r; nothing for a negative radius.
void DrawCircle(Filter &f, int x, int y, int r, const ColorA &colour, bool filled);
// Every source pixel to the same place; an empty destination takes the source's size.
void Copy(Filter &destination, Filter &source);
// Source drawn with its top-left at (x, y), blended by its alpha; an empty
// destination takes the source's size.
void Blit(Filter &destination, Filter &source, int x, int y);
// As Blit, with overlay drawn over the source first (pixel for pixel, by the
// overlay's alpha) before the result goes into the destination.
void Blit(Filter &destination, Filter &source, Filter &overlay, int x, int y);
// The angle of (x, y) about (cx, cy) in degrees, 0 to the right, 90 up, in [0, 360).
double GetAngle(double cx, double cy, double x, double y);
