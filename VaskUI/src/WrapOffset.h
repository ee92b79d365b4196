// Offsets that run round a period (a strip image, a wheel's texture), brought
// back in one step to what subtracting the period while above it, then adding
// it while below 0, would give: a result in 0..period, an offset equal to the
// period staying. A period of 0 or less has only the offset 0.
#ifndef VASKUI_WRAPOFFSET_H
#define VASKUI_WRAPOFFSET_H

inline int WrapOffset(long long offset, int period)
{
    if (period <= 0)
        return 0;
    if (offset > period)
        offset = (offset - 1) % period + 1;
    else if (offset < 0)
        offset = (offset % period + period) % period;
    return static_cast<int>(offset);
}

#endif
