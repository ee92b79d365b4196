#pragma once
// The planet preview's patch textures: a leaf's colours are built on the
// CPU while texture updates are on, uploaded when the leaf is drawn, and at
// most kMaxResident stay in OpenGL, the least recently drawn given up first.
#include <cstdint>
#include <list>
#include <vector>

class GLNameQueue;

// One leaf's texture: its texels (RGB, rows of kSize) once built, and its
// OpenGL name while resident.
struct PatchTexture {
  std::vector<uint8_t> texels;
  unsigned name = 0;
  uint64_t lastFrame = 0;
  std::list<PatchTexture *>::iterator slot;
  bool Built() const { return !texels.empty(); }
};

class TextureEngine {
 public:
  static constexpr int kSize = 32;
  static constexpr int kMaxResident = 1024;

  void Enable(int on) { enabled_ = on != 0; }
  int Enabled() const { return enabled_ ? 1 : 0; }

  // Counts a texture whose texels were made (tests read it).
  void CountBuilt() { ++built_; }
  uint64_t BuiltCount() const { return built_; }

  // Draw time (context current): a new frame starts.
  void BeginFrame() { ++frame_; }
  // Draw time: the name to bind for t, uploading it when needed; 0 when it
  // has no texels or the cache is full of textures drawn in this frame.
  unsigned Bind(PatchTexture &t);
  // No OpenGL: the name goes to the queue, the texels stay unless dropped.
  void Release(PatchTexture &t, GLNameQueue *queue, bool dropTexels);
  int Resident() const { return static_cast<int>(resident_.size()); }

 private:
  bool enabled_ = true;
  uint64_t built_ = 0;
  uint64_t frame_ = 0;
  std::list<PatchTexture *> resident_;  // most recently drawn first
};
