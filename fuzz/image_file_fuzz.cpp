// Image files as LoadBitmap reads them. The input is stored under a ".tga"
// name: PNG, JPEG, TIFF and BMP are still told by their contents, and what
// carries none of their signatures is read as TGA, so one file reaches every
// decoder.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Bitmap.h"
#include "FuzzSupport.h"
#include "ImageLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("input.tga", data, size);
  Bitmap image;
  std::string problem;
  if (LoadBitmap(path, image, &problem)) {
    // Every byte of the result is touched, so a buffer smaller than its size shows.
    if (image.width <= 0 || image.height <= 0 || image.PixelSize() != 3) std::abort();
    unsigned sum = 0;
    for (size_t i = 0; i < image.ByteCount(); ++i) sum += image.data[i];
    volatile unsigned keep = sum;
    (void)keep;
  } else if (problem.empty()) {
    std::abort();  // a refusal always says why
  }
  return 0;
}
