#pragma once
// The stored form of an entry's thumbnail: width and height (32-bit), then
// the RGB bytes row by row from the top. 0 x 0 stands for no thumbnail.
#include <cstdint>

class VaskInputStream;
class VaskOutputStream;
class wxImage;

class EntryThumbnail
{
public:
    // The largest side a stored thumbnail may have.
    static constexpr int32_t kMaxSide = 1024;

    // Writes 0 x 0 for a null or empty image.
    static bool Write(VaskOutputStream &out, const wxImage *image);
    // A new RGB image, or null for 0 x 0. A side outside 0..kMaxSide, a zero
    // side with a non-zero other, or fewer bytes than the size needs: false
    // (and a bad stream for a bad size).
    static bool Read(VaskInputStream &in, wxImage *&image);
};
