// Packs patch vertices into shared buffers, one slot a patch, all relative to one origin. Place
// claims a slot and writes positions and unlit colours; SetTile and SetAttributes then fill in
// that slot, and do nothing for a patch without one. Follow rewrites the positions of every used
// buffer when the origin moves. Free and Release make no OpenGL calls but pass names to a queue.
#define GL_GLEXT_PROTOTYPES 1
#include "PatchBuffers.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "GLNameQueue.h"
#include "PreviewPatch.h"
#include "TextureEngine.h"

namespace {
constexpr int kV = PreviewPatch::kVertices;
constexpr size_t kPositionBytes = sizeof(float) * 3 * kV;
constexpr size_t kAttributeBytes = sizeof(PatchBuffers::Attribute) * kV;
constexpr size_t kCoordinateBytes = sizeof(float) * 2 * kV;
}  // namespace

size_t PatchBuffers::PositionsAt() { return 0; }
// Each array holds all slots before the next array starts, so Follow can replace the positions in
// one upload without touching colours or coordinates.
size_t PatchBuffers::AttributesAt() { return kPositionBytes * kSlots; }
size_t PatchBuffers::CoordinatesAt() { return (kPositionBytes + kAttributeBytes) * kSlots; }
size_t PatchBuffers::Bytes() { return (kPositionBytes + kAttributeBytes + kCoordinateBytes) * kSlots; }

void PatchBuffers::WritePositions(const PreviewPatch &p, float *out) const {
  // The patch's offset in doubles, so a leaf under the eye is exact.
  const Vec3d offset = p.centre - origin_;
  for (int i = 0; i < kV; ++i) {
    const float *v = p.vertices[i].position;
    out[3 * i] = static_cast<float>(offset.x + v[0]);
    out[3 * i + 1] = static_cast<float>(offset.y + v[1]);
    out[3 * i + 2] = static_cast<float>(offset.z + v[2]);
  }
  // The edges from their world positions: a neighbour writes the same floats
  // for the vertices they share, so no pixel falls between the two.
  if (p.boundary.size() != static_cast<size_t>(PreviewPatch::kSkirtVertices)) return;
  for (int k = 0; k < PreviewPatch::kSkirtVertices; ++k) {
    int i, j;
    PreviewPatch::BoundaryVertex(k, i, j);
    const Vec3d w = p.boundary[k] - origin_;
    float *o = &out[3 * (j * PreviewPatch::kGrid + i)];
    o[0] = static_cast<float>(w.x);
    o[1] = static_cast<float>(w.y);
    o[2] = static_cast<float>(w.z);
  }
}

void PatchBuffers::Follow(const Vec3d &eye, double nearest) {
  // With the nearest surface at 0.2 the reach is 64, at 10 it is 640.
  const double reach = kReach * std::max(nearest, 1.0);
  if (placed_ && (eye - origin_).Length() <= reach) return;
  origin_ = eye;
  placed_ = true;
  scratch_.resize(3 * kV * kSlots);
  for (Buffer &b : buffers_) {
    if (!b.name || !b.used) continue;
    // Uploading stops at the last used slot: with slots 0 and 5 taken, six slots go up. A free
    // slot among them may carry stale floats, which Place overwrites when it hands the slot out.
    int last = -1;
    for (int s = 0; s < kSlots; ++s)
      if (b.owner[s]) {
        WritePositions(*b.owner[s], &scratch_[3 * kV * s]);
        last = s;
      }
    glBindBuffer(GL_ARRAY_BUFFER, b.name);
    glBufferSubData(GL_ARRAY_BUFFER, PositionsAt(), kPositionBytes * (last + 1), scratch_.data());
  }
}

bool PatchBuffers::Place(PreviewPatch &p) {
  if (p.buffer) return true;
  if (p.vertices.size() != static_cast<size_t>(kV)) return false;
  // A patch placed before the first Follow still needs an origin, so its own centre serves.
  if (!placed_) {
    origin_ = p.centre;
    placed_ = true;
  }
  int bi = -1;
  for (int i = 0; i < BufferCount() && bi < 0; ++i)
    if (buffers_[i].name && buffers_[i].used < kSlots) bi = i;
  if (bi < 0) {
    // An emptied entry is refilled before a new one is appended; entries are not erased singly,
    // because slot numbers contain the buffer's index.
    for (int i = 0; i < BufferCount() && bi < 0; ++i)
      if (!buffers_[i].name) bi = i;
    if (bi < 0) {
      bi = BufferCount();
      buffers_.emplace_back();
      tiles_.resize(tiles_.size() + kSlots, -1);
    }
    Buffer &b = buffers_[bi];
    glGenBuffers(1, &b.name);
    if (!b.name) return false;
    glGenBuffers(1, &b.elements);
    // OpenGL may hand out a deleted name again, so the name alone cannot show that a buffer was
    // remade; this count can.
    b.generation = ++generations_;
    glBindBuffer(GL_ARRAY_BUFFER, b.name);
    glBufferData(GL_ARRAY_BUFFER, Bytes(), nullptr, GL_DYNAMIC_DRAW);
    b.used = 0;
    b.owner.assign(kSlots, nullptr);
  }
  Buffer &b = buffers_[bi];
  // A free slot is certain to be found, since the chosen buffer has fewer than kSlots in use.
  const int s = static_cast<int>(std::find(b.owner.begin(), b.owner.end(), nullptr) - b.owner.begin());
  b.owner[s] = &p;
  ++b.used;
  p.buffer = b.name;
  // The number runs over all buffers: slot 3 of buffer 2 is 2 * kSlots + 3, and dividing by kSlots
  // gives back 2, remainder 3.
  p.slot = bi * kSlots + s;
  // Forgets the previous owner's tile, or SetTile would skip the upload when the new patch has the
  // same tile but other coordinates.
  tiles_[p.slot] = -1;

  float positions[3 * kV];
  Attribute attributes[kV];
  WritePositions(p, positions);
  for (int i = 0; i < kV; ++i) {
    const PatchVertex &v = p.vertices[i];
    for (int c = 0; c < 3; ++c) {
      attributes[i].colour[c] = v.colour[c] / 255.0f;
      attributes[i].added[c] = 0.0f;
    }
  }
  p.shadedMode = -1;  // its lit colours are still to be worked out
  glBindBuffer(GL_ARRAY_BUFFER, b.name);
  glBufferSubData(GL_ARRAY_BUFFER, PositionsAt() + kPositionBytes * s, kPositionBytes, positions);
  glBufferSubData(GL_ARRAY_BUFFER, AttributesAt() + kAttributeBytes * s, kAttributeBytes, attributes);
  return true;
}

void PatchBuffers::SetAttributes(PreviewPatch &p, const Attribute *attributes) {
  if (!p.buffer) return;
  glBindBuffer(GL_ARRAY_BUFFER, p.buffer);
  glBufferSubData(GL_ARRAY_BUFFER, AttributesAt() + kAttributeBytes * (p.slot % kSlots), kAttributeBytes, attributes);
}

void PatchBuffers::SetTile(PreviewPatch &p, int tile) {
  if (!p.buffer || tiles_[p.slot] == tile) return;
  tiles_[p.slot] = tile;
  float coordinates[2 * kV];
  for (int i = 0; i < kV; ++i)
    TextureEngine::Coordinates(tile, p.vertices[i].tex[0], p.vertices[i].tex[1], &coordinates[2 * i]);
  glBindBuffer(GL_ARRAY_BUFFER, p.buffer);
  glBufferSubData(GL_ARRAY_BUFFER, CoordinatesAt() + kCoordinateBytes * (p.slot % kSlots), kCoordinateBytes,
                  coordinates);
}

void PatchBuffers::Free(PreviewPatch &p, GLNameQueue *queue) {
  if (!p.buffer) return;
  Buffer &b = buffers_[p.slot / kSlots];
  b.owner[p.slot % kSlots] = nullptr;
  if (--b.used == 0) {
    if (queue) {
      queue->AddBuffer(b.name);
      queue->AddBuffer(b.elements);
    }
    // The zero name tells Place to make new buffers here and Follow to pass over the entry.
    b.name = b.elements = 0;
  }
  p.buffer = 0;
  p.slot = -1;
}

void PatchBuffers::Release(GLNameQueue *queue) {
  for (Buffer &b : buffers_) {
    for (PreviewPatch *p : b.owner)
      if (p) {
        // Patches outlive their buffers, so each is detached before the arrays its slot number
        // points into are cleared.
        p->buffer = 0;
        p->slot = -1;
      }
    if (queue) {
      queue->AddBuffer(b.name);
      queue->AddBuffer(b.elements);
    }
  }
  buffers_.clear();
  tiles_.clear();
  // The next Place or Follow chooses a fresh origin. The generation count runs on, so later
  // buffers never repeat an earlier number.
  placed_ = false;
}
