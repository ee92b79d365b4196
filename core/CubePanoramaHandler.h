#pragma once
// The engine's cube-panorama handler (extension "qtvr"): the six faces of a
// panorama, given as frames 0 to 5, go into one PNG file, base name + ".png",
// side by side in frame order. The file is written when the sixth face arrives.
#include <memory>
#include "ImageFileHandler.h"

class CubePanoramaHandler : public ImageFileHandler {
 public:
  static constexpr uint32_t kUniqueID = 0xA0001;
  static constexpr int kFaces = 6;

  CubePanoramaHandler() { extension_ = "qtvr"; }
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Cube Panorama Handler"; }

  std::vector<std::string> GetExtensions() override { return {"qtvr"}; }
  std::vector<std::string> GetDisplayNames() override { return {"Cube Panorama"}; }
  int CanWriteQTVR() override { return 1; }

  void SetFileName(const std::string &path) override;
  // A panorama has no single picture.
  int WriteImage(Bitmap *image) override;
  // Faces are square and all of one size.
  int WriteFrame(Bitmap *image, int frame) override;
  // Forgets the faces; 1 when the whole panorama was written.
  int FinishSequence(int failed) override;

  std::string OutputPath() const { return baseName_ + ".png"; }

 private:
  std::unique_ptr<Bitmap> strip_;  // upright, the faces side by side
  bool have_[kFaces] = {};
  bool written_ = false;
  void Reset();
};
