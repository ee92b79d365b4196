#pragma once
// Writing image files. A write goes to a temporary file beside the target,
// which is renamed into place only when complete: a failed write leaves no
// file, and an older file under the target name stays as it was.
#include <string>
#include "Bitmap.h"

enum class ImageFormat { PNG, JPEG, TIFF, TGA, BMP };

// The format written under a file extension (any case; jpeg and tiff too).
bool ImageFormatFromExtension(const std::string &extension, ImageFormat &format);

// Writes an RGB or grey image (alpha is dropped). With bottomUp the image's row
// 0 is the picture's bottom line (a render target) and the file is written
// upright all the same. False, with the reason in problem, when it failed.
bool WriteImageFile(const std::string &path, const Bitmap &image, ImageFormat format, bool bottomUp,
                    std::string *problem = nullptr);
