#pragma once
// Reading image files: PNG, JPEG, TIFF, TGA and BMP, told apart by their
// contents (TGA, which has no signature, by its extension). A file that is
// damaged, truncated or declares a size beyond the limits below is refused:
// the result is false, the image is left as it was and, when asked for, the
// reason is given in problem.
#include <string>
#include "Bitmap.h"

// Three bytes a pixel (red, green, blue), rows from the top: grey, alpha,
// palette and 16-bit files are converted.
bool LoadBitmap(const char *path, Bitmap &image, std::string *problem = nullptr);
bool LoadBitmap(const std::string &path, Bitmap &image, std::string *problem = nullptr);
// A BitmapA would be taken for RGB; there is no such load.
bool LoadBitmap(const char *path, BitmapA &image, std::string *problem = nullptr) = delete;
bool LoadBitmap(const std::string &path, BitmapA &image, std::string *problem = nullptr) = delete;

// PNG bytes into four bytes a pixel (red, green, blue, alpha; format 3).
bool LoadBitmapADecode(const unsigned char *data, int size, BitmapA &image, std::string *problem = nullptr);

// The largest image a file may declare.
constexpr int kMaxLoadSide = 1 << 15;
constexpr long long kMaxLoadPixels = 1LL << 27;
