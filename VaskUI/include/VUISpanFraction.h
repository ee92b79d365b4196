// The fractions the slider and angle rows pass between their widget, their
// box and themselves. A span of no width has no fraction: the rows send 0
// for every value and take the span's minimum for every fraction, so no NaN
// reaches a widget, a box or the owner.
#ifndef VASKUI_VUISPANFRACTION_H
#define VASKUI_VUISPANFRACTION_H

// (value - minimum) / range.
inline double SpanFraction(double value, double minimum, double range)
{
    return range == 0.0 ? 0.0 : (value - minimum) / range;
}

// minimum + fraction * range.
inline double SpanValue(double minimum, double fraction, double range)
{
    return range == 0.0 ? minimum : minimum + fraction * range;
}

#endif
