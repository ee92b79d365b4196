/*
 * Writes a bitmap in the format its extension selects, as a single file or as a numbered frame.
 * Both entry points only build the path; Write does the checks, and failures go through Fail.
 */
#include "StillImageHandler.h"

#include <cstdio>

int StillImageHandler::SelectExtension(const std::string &extension) {
  ImageFormat format;
  // An unknown extension leaves the earlier choice in force.
  if (!ImageFormatFromExtension(extension, format)) return 0;
  extension_ = extension;
  return 1;
}

std::string StillImageHandler::FramePath(int frame) const {
  int digits = 1;
  // Sized for the last index, counting from 0: 100 frames end at 99, so frame 7 becomes "07". A
  // count of 0 gives one digit.
  for (long long n = frameCount_ > 0 ? frameCount_ - 1 : 0; n >= 10; n /= 10) ++digits;
  char number[32];
  std::snprintf(number, sizeof number, "%0*d", digits, frame);
  return baseName_ + number + "." + extension_;
}

int StillImageHandler::Write(const std::string &path, Bitmap *image) {
  if (baseName_.empty()) return Fail("no file name was given");
  if (!image) return Fail("there is no image to write");
  ImageFormat format;
  if (!ImageFormatFromExtension(extension_, format)) return Fail("unknown format \"" + extension_ + "\"");
  std::string why;
  if (!WriteImageFile(path, *image, format, true, &why)) return Fail(why);
  problem_.clear();
  return 1;
}

int StillImageHandler::WriteImage(Bitmap *image) { return Write(baseName_ + "." + extension_, image); }

int StillImageHandler::WriteFrame(Bitmap *image, int frame) { return Write(FramePath(frame), image); }
