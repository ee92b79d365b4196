#include "TextureEngine.h"

#include <GL/gl.h>

#include "GLNameQueue.h"

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

unsigned TextureEngine::Bind(PatchTexture &t) {
  if (t.name) {
    resident_.splice(resident_.begin(), resident_, t.slot);
    t.lastFrame = frame_;
    return t.name;
  }
  if (!t.Built()) return 0;
  if (static_cast<int>(resident_.size()) >= kMaxResident) {
    PatchTexture *old = resident_.back();
    // Everything resident is in this frame: the leaf keeps its vertex colours.
    if (old->lastFrame == frame_) return 0;
    glDeleteTextures(1, &old->name);
    old->name = 0;
    resident_.pop_back();
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  if (!name) return 0;
  GLint align = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kSize, kSize, 0, GL_RGB, GL_UNSIGNED_BYTE, t.texels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, align);
  t.name = name;
  t.lastFrame = frame_;
  resident_.push_front(&t);
  t.slot = resident_.begin();
  return name;
}

void TextureEngine::Release(PatchTexture &t, GLNameQueue *queue, bool dropTexels) {
  if (t.name) {
    if (queue) queue->AddTexture(t.name);
    resident_.erase(t.slot);
    t.name = 0;
  }
  if (dropTexels) std::vector<uint8_t>().swap(t.texels);
}
