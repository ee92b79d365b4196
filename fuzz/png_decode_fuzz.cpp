// PNG bytes in memory as LoadBitmapADecode reads them.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Bitmap.h"
#include "ImageLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The decoder takes an int length, so a longer input is turned away before the cast could change
  // its value.
  if (size > INT_MAX) return 0;
  BitmapA image;
  std::string problem;
  if (LoadBitmapADecode(data, static_cast<int>(size), image, &problem)) {
    if (image.width <= 0 || image.height <= 0 || image.PixelSize() != 4) std::abort();
    unsigned sum = 0;
    for (size_t i = 0; i < image.ByteCount(); ++i) sum += image.data[i];
    volatile unsigned keep = sum;
    (void)keep;
  } else if (problem.empty()) {
    // A refusal must come with a reason in problem.
    std::abort();
  }
  return 0;
}
