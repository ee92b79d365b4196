#pragma once
// Image-file handlers (object type 15): each writes rendered pictures in the
// formats it names. The pictures handed to them are render targets, row 0 the
// bottom line; the files come out upright.
#include <string>
#include <vector>
#include "Bitmap.h"
#include "Plugged.h"

class Electrician;

class ImageFileHandler : public Plugged {
 public:
  OTYPE ObjectType() override { return OTYPE_IMAGEFILEHANDLER; }

  // File extensions without the dot, and one description for each, in the same order.
  virtual std::vector<std::string> GetExtensions() = 0;
  virtual std::vector<std::string> GetDisplayNames() = 0;
  virtual int CanWriteQTVR() { return 0; }
  virtual int CanWriteMovie() { return 0; }
  virtual int CanWriteStill() { return 0; }
  virtual int IsQTAvailable() { return 0; }
  // The extension the next files get (kept as spelled); 0 when not served.
  virtual int SelectExtension(const std::string &extension);
  // The output path without its extension.
  virtual void SetFileName(const std::string &path) { baseName_ = path; }
  virtual void SetFrameCount(int count) { frameCount_ = count; }
  virtual void SetFrameRate(int framesPerSecond) { frameRate_ = framesPerSecond; }
  // Each answers 0 when nothing was written (Problem() says why).
  virtual int WriteImage(Bitmap *image) = 0;
  virtual int WriteFrame(Bitmap *image, int frame) = 0;
  // Ends a sequence; failed is 1 when a frame failed or the sequence was stopped.
  virtual int FinishSequence(int failed) {
    (void)failed;
    return 1;
  }

  const std::string &Problem() const { return problem_; }
  const std::string &Extension() const { return extension_; }
  const std::string &FileName() const { return baseName_; }

 protected:
  std::string baseName_;
  std::string extension_;
  std::string problem_;
  int frameCount_ = 0;
  int frameRate_ = 0;
  int Fail(const std::string &why) {
    problem_ = why;
    return 0;
  }
};

// Registers the engine's own handlers: the still handler and the cube panorama.
void RegisterImageHandlers(Electrician &registry);
