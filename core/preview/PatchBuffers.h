#pragma once
// The drawn leaves' vertices, in a few shared vertex buffers of fixed slots,
// with positions relative to one origin near the eye: a frame draws all the
// leaves of a buffer in one call under one matrix, and floats stay exact
// near the camera. Each slot is written once, when its leaf is first drawn;
// only when the eye has gone far from the origin (measured in its distance
// to the nearest surface) are the positions written again around the eye.
#include <cstdint>
#include <vector>

#include "PreviewPatch.h"
#include "Vectors.h"

class GLNameQueue;

class PatchBuffers {
 public:
  // Leaves per buffer: a buffer's vertices are counted by 16-bit indices.
  static constexpr int kSlots = 65536 / PreviewPatch::kVertices;
  // The origin follows the eye once it is farther than this many times the
  // distance to the nearest drawn leaf (at least a metre): a float's error
  // stays below 1e-5 of that distance, under a hundredth of a pixel.
  static constexpr double kReach = 64.0;

  // One buffer object: positions, then colours, then the
  // texture's atlas coordinates, each for kSlots leaves.
  struct Buffer {
    unsigned name = 0;
    unsigned elements = 0;    // its index buffer, made and given up with it
    uint64_t generation = 0;  // new with every (re)made buffer
    int used = 0;
    std::vector<PreviewPatch *> owner;  // per slot, null when free
  };

  // Draw time: moves the origin to the eye when it has gone too far.
  void Follow(const Vec3d &eye, double nearest);
  const Vec3d &Origin() const { return origin_; }
  // Draw time: p's vertices in a slot (sets p.buffer and p.slot).
  bool Place(PreviewPatch &p);
  // Draw time: the slot's atlas coordinates for that tile.
  void SetTile(PreviewPatch &p, int tile);
  // No OpenGL: p's slot is free again; an empty buffer goes to the queue.
  void Free(PreviewPatch &p, GLNameQueue *queue);
  // No OpenGL: every buffer goes to the queue.
  void Release(GLNameQueue *queue);

  int BufferCount() const { return static_cast<int>(buffers_.size()); }
  const Buffer &At(int i) const { return buffers_[i]; }

  // Byte offsets of the arrays in a buffer, and its size.
  static size_t PositionsAt();
  static size_t AttributesAt();
  static size_t CoordinatesAt();
  static size_t Bytes();

  // Colours as floats: with byte colours Mesa drew leaves of different
  // strides in vertex colours about fifteen times slower. colour is the
  // lit and hazed colour the texture (if any) is multiplied by, added what
  // the haze adds after (VertexShading).
  struct Attribute {
    float colour[3];
    float added[3];
  };
  // Draw time: p's colours (kVertices of them) into its slot.
  void SetAttributes(PreviewPatch &p, const Attribute *attributes);

 private:
  std::vector<Buffer> buffers_;  // a released one keeps its place, name 0
  std::vector<int> tiles_;       // per slot of all buffers: the tile written
  Vec3d origin_;
  bool placed_ = false;  // the origin has been set
  uint64_t generations_ = 0;
  std::vector<float> scratch_;

  void WritePositions(const PreviewPatch &p, float *out) const;
};
