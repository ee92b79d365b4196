/*
 * Gathers the six square faces of a panorama into one RGB strip, six sides wide and one side high,
 * and writes it as a PNG. WriteFrame allocates the strip from the first face it accepts, and faces
 * may come in any order. Setting a file name or finishing the sequence discards the strip and the
 * marks of which faces have arrived.
 */
#include "CubePanoramaHandler.h"

#include <cstring>

#include "ImageWriter.h"

void CubePanoramaHandler::Reset() {
  strip_.reset();
  for (bool &h : have_) h = false;
  written_ = false;
}

void CubePanoramaHandler::SetFileName(const std::string &path) {
  ImageFileHandler::SetFileName(path);
  Reset();
}

int CubePanoramaHandler::WriteImage(Bitmap *) { return Fail("a cube panorama is written face by face"); }

int CubePanoramaHandler::WriteFrame(Bitmap *image, int frame) {
  if (baseName_.empty()) return Fail("no file name was given");
  if (frame < 0 || frame >= kFaces) return Fail("a cube panorama has faces 0 to 5 only");
  if (!image || image->Empty() || image->width != image->height || (image->format != 1 && image->format != 3))
    return Fail("a face must be a square picture");
  const int side = image->width;
  if (!strip_) {
    // Widened before multiplying, so a huge side cannot overflow the test itself.
    if (static_cast<long long>(side) * kFaces > Bitmap::kMaxSide) return Fail("the faces are too large");
    strip_ = std::make_unique<Bitmap>();
    if (!strip_->Create(side * kFaces, side, 3, 0)) {
      strip_.reset();
      return Fail("out of memory");
    }
  } else if (strip_->height != side) {
    return Fail("the faces differ in size");
  }
  // The face is a render target: its row 0 is the bottom line.
  for (int y = 0; y < side; ++y) {
    const unsigned char *src = image->Pixel(0, side - 1 - y);
    unsigned char *dst = strip_->Pixel(frame * side, y);
    const int n = image->PixelSize();
    for (int x = 0; x < side; ++x, src += n, dst += 3) {
      if (image->format == 1)
        dst[0] = dst[1] = dst[2] = src[0];
      else
        std::memcpy(dst, src, 3);
    }
  }
  have_[frame] = true;
  // Until every face is in, success means only that this one was stored. After a failed write the
  // marks stay set, so sending any face again retries the file.
  for (bool h : have_)
    if (!h) return 1;
  std::string why;
  if (!WriteImageFile(OutputPath(), *strip_, ImageFormat::PNG, false, &why)) return Fail(why);
  written_ = true;
  problem_.clear();
  return 1;
}

int CubePanoramaHandler::FinishSequence(int failed) {
  // Read before Reset, which clears written_.
  const int complete = written_ && !failed;
  Reset();
  return complete;
}
