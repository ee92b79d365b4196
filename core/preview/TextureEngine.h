#pragma once
// The planet preview's patch textures: a leaf's colours are built on the
// CPU while texture updates are on, uploaded when the leaf is drawn into one
// tile of a shared atlas (so the leaves draw without a texture change between
// them), and at most kMaxResident stay in it, the least recently drawn given
// up first.
#include <cstdint>
#include <list>
#include <vector>

class GLNameQueue;

// One leaf's texture: its texels (RGB or RGBA, rows of kSize; texel i sits at i /
// (kSize - 1) across the patch, so the edges are sampled on the patch's
// edges) once built, and its tile of the atlas while resident.
struct PatchTexture {
  std::vector<uint8_t> texels;
  int tile = -1;
  unsigned name = 0;  // the atlas while resident
  uint64_t lastFrame = 0;
  std::list<PatchTexture *>::iterator slot;
  bool Built() const { return !texels.empty(); }
  bool Resident() const { return tile >= 0; }
};

class TextureEngine {
 public:
  // Texels of 3 channels (RGB: the terrain's colours) or 4 (RGBA: a cloud
  // layer's colour and density).
  explicit TextureEngine(int channels = 3) : channels_(channels == 4 ? 4 : 3) {}
  int Channels() const { return channels_; }
  static constexpr int kSize = 32;
  static constexpr int kTilesPerRow = 32;
  static constexpr int kMaxResident = kTilesPerRow * kTilesPerRow;
  static constexpr int kAtlasSize = kSize * kTilesPerRow;

  void Enable(int on) { enabled_ = on != 0; }
  int Enabled() const { return enabled_ ? 1 : 0; }

  // Counts a texture whose texels were made (tests read it).
  void CountBuilt() { ++built_; }
  uint64_t BuiltCount() const { return built_; }

  // Draw time (context current): a new frame starts.
  void BeginFrame() { ++frame_; }
  // Draw time: makes t resident, uploading it into a tile when needed;
  // false when it has no texels or every tile holds a texture drawn in this
  // frame.
  bool Place(PatchTexture &t);
  // The atlas's name while any texture is resident.
  unsigned Atlas() const { return atlas_; }
  // Atlas coordinates of the point (s, t), 0..1 across the patch, in a tile.
  static void Coordinates(int tile, double s, double t, float out[2]);
  // No OpenGL: the tile is given up (the atlas goes to the queue with the
  // last one), the texels stay unless dropped.
  void Release(PatchTexture &t, GLNameQueue *queue, bool dropTexels);
  int Resident() const { return static_cast<int>(resident_.size()); }

 private:
  int channels_;
  bool enabled_ = true;
  uint64_t built_ = 0;
  uint64_t frame_ = 0;
  unsigned atlas_ = 0;
  std::list<PatchTexture *> resident_;  // most recently drawn first
  unsigned Format() const;              // the OpenGL format of the channels
  std::vector<int> freeTiles_;
};
