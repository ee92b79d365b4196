/*
 * Writes a thumbnail as two sizes and raw RGB, and reads it back after checking the sizes against
 * the limit and the bytes left.
 */
#include "EntryThumbnail.h"

#include <memory>

#include <wx/image.h>

#include "VaskStream.h"

bool EntryThumbnail::Write(VaskOutputStream &out, const wxImage *image)
{
    if (!image || !image->IsOk())
    {
        out << int32_t(0) << int32_t(0);
        return out.good();
    }
    const int32_t w = image->GetWidth(), h = image->GetHeight();
    out << w << h;
    out.Write(image->GetData(), size_t(w) * size_t(h) * 3);
    return out.good();
}

bool EntryThumbnail::Read(VaskInputStream &in, wxImage *&image)
{
    image = nullptr;
    int32_t w = 0, h = 0;
    in >> w >> h;
    if (!in.good())
        return false;
    if (w == 0 && h == 0)
        return true;
    // Worked out in 64 bits, so large sides cannot overflow: 100 x 50 needs 15000 bytes.
    const uint64_t bytes = uint64_t(w) * uint64_t(h) * 3;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || bytes > in.Remaining())
    {
        // The record's length is unknown from here on.
        in.raw().setstate(std::ios::failbit);
        return false;
    }
    // Owned here until the pixels are complete; a short read frees it and image stays null.
    auto made = std::make_unique<wxImage>(w, h, false);
    if (!in.Read(made->GetData(), size_t(bytes)))
        return false;
    image = made.release();
    return true;
}
