#pragma once
// The engine's still-image handler: PNG, JPEG, TIFF, TGA and BMP, chosen by
// extension (PNG until one is chosen). Given a frame count, frames are written
// as numbered files: base name, frame number, extension.
#include "ImageFileHandler.h"
#include "ImageWriter.h"

class StillImageHandler : public ImageFileHandler {
 public:
  static constexpr uint32_t kUniqueID = 0xA0000;

  StillImageHandler() { extension_ = "png"; }
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Still Image Handler"; }

  std::vector<std::string> GetExtensions() override { return {"png", "jpg", "tif", "tga", "bmp"}; }
  std::vector<std::string> GetDisplayNames() override { return {"PNG", "JPEG", "TIFF", "TGA", "BMP"}; }
  int CanWriteQTVR() override { return 1; }
  int CanWriteMovie() override { return 1; }
  int CanWriteStill() override { return 1; }
  // Also takes jpeg and tiff.
  int SelectExtension(const std::string &extension) override;

  int WriteImage(Bitmap *image) override;
  int WriteFrame(Bitmap *image, int frame) override;

  // The file a frame goes to: digits enough for the frame count, zero-padded.
  std::string FramePath(int frame) const;

 private:
  int Write(const std::string &path, Bitmap *image);
};
