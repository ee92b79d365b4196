#pragma once
// OpenGL names waiting to be freed. Objects hand their names here when they
// are deleted or drop their preview, which may happen with no context current
// (a batch render replaces the planet while the view is hidden); the next
// draw, which has the context, frees them.
#include <mutex>
#include <vector>

class GLNameQueue {
 public:
  void AddTexture(unsigned name);
  void AddBuffer(unsigned name);
  // Needs a current context; frees every queued name.
  void Free();
  int Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<unsigned> textures_;
  std::vector<unsigned> buffers_;
};
