// Collects names under a mutex from whichever thread drops them and deletes them in one batch per
// kind in Free.
#define GL_GLEXT_PROTOTYPES 1
#include "GLNameQueue.h"

#include <GL/gl.h>
#include <GL/glext.h>

void GLNameQueue::AddTexture(unsigned name) {
  // Name 0 stands for no object in OpenGL, so it is not queued.
  if (name == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  textures_.push_back(name);
}

void GLNameQueue::AddBuffer(unsigned name) {
  if (name == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  buffers_.push_back(name);
}

void GLNameQueue::Free() {
  std::vector<unsigned> t, b;
  {
    // Swapping the lists out keeps the lock short: no GL call runs under it, and names added
    // meanwhile wait for the next Free.
    std::lock_guard<std::mutex> lock(mutex_);
    t.swap(textures_);
    b.swap(buffers_);
  }
  if (!t.empty()) glDeleteTextures(static_cast<GLsizei>(t.size()), t.data());
  if (!b.empty()) glDeleteBuffers(static_cast<GLsizei>(b.size()), b.data());
}

int GLNameQueue::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(textures_.size() + buffers_.size());
}
