/*
 * Keeps patch textures in tiles of one shared atlas, created at the first upload and given up with
 * the last tile. Place moves each texture it serves to the front of resident_, so the back is the
 * first to lose its tile. BeginFrame must advance the frame count between frames, or a full atlas
 * would go on refusing new textures.
 */
#include "TextureEngine.h"

#include <GL/gl.h>

#include "GLNameQueue.h"

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

void TextureEngine::Coordinates(int tile, double s, double t, float out[2]) {
  // From the first texel's centre to the last one's: linear filtering never
  // reaches a neighbouring tile.
  const double x = (tile % kTilesPerRow) * kSize + 0.5, y = (tile / kTilesPerRow) * kSize + 0.5;
  // Tile 33 is column 1, row 1: s from 0 to 1 runs from texel 32.5 to 63.5, short of the next tile
  // at 64.
  out[0] = static_cast<float>((x + s * (kSize - 1)) / kAtlasSize);
  out[1] = static_cast<float>((y + t * (kSize - 1)) / kAtlasSize);
}

unsigned TextureEngine::Format() const { return channels_ == 4 ? GL_RGBA : GL_RGB; }

bool TextureEngine::Place(PatchTexture &t) {
  if (t.Resident()) {
    // splice relinks the node without invalidating t.slot, which Release later needs to erase it.
    resident_.splice(resident_.begin(), resident_, t.slot);
    t.lastFrame = frame_;
    return true;
  }
  if (!t.Built()) return false;
  int tile = -1;
  if (!freeTiles_.empty()) {
    tile = freeTiles_.back();
    freeTiles_.pop_back();
  } else if (static_cast<int>(resident_.size()) < kMaxResident) {
    // With no free tile, the resident textures hold exactly tiles 0 to size - 1, so size is the
    // next unused one.
    tile = static_cast<int>(resident_.size());
  } else {
    PatchTexture *old = resident_.back();
    // Everything resident is in this frame: the leaf keeps its vertex colours.
    if (old->lastFrame == frame_) return false;
    // The old texture keeps its texels, so a later Place can upload it again without a rebuild.
    tile = old->tile;
    old->tile = -1;
    old->name = 0;
    resident_.pop_back();
  }
  if (!atlas_) {
    glGenTextures(1, &atlas_);
    if (!atlas_) {
      freeTiles_.push_back(tile);
      return false;
    }
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, Format(), kAtlasSize, kAtlasSize, 0, Format(), GL_UNSIGNED_BYTE, nullptr);
  } else {
    glBindTexture(GL_TEXTURE_2D, atlas_);
  }
  GLint align = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
  // The texel rows are packed without padding; the previous alignment is put back below for other
  // uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, (tile % kTilesPerRow) * kSize, (tile / kTilesPerRow) * kSize, kSize, kSize,
                  Format(), GL_UNSIGNED_BYTE, t.texels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, align);
  t.tile = tile;
  t.name = atlas_;
  t.lastFrame = frame_;
  // The list holds t's address, so t must not move or be destroyed before Release or eviction
  // takes it out.
  resident_.push_front(&t);
  t.slot = resident_.begin();
  return true;
}

void TextureEngine::Release(PatchTexture &t, GLNameQueue *queue, bool dropTexels) {
  if (t.Resident()) {
    resident_.erase(t.slot);
    freeTiles_.push_back(t.tile);
    t.tile = -1;
    t.name = 0;
    if (resident_.empty()) {
      // Nothing left in it: the atlas goes with the last tile.
      if (queue) queue->AddTexture(atlas_);
      atlas_ = 0;
      freeTiles_.clear();
    }
  }
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  if (dropTexels) std::vector<uint8_t>().swap(t.texels);
}
