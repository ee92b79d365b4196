#include "preview/TextureEngine.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GLNameQueue.h"
#include "GLTestContext.h"

namespace {

constexpr int kS = TextureEngine::kSize;

// A texture of one colour, told apart by its index.
void Fill(PatchTexture &t, int i) {
  t.texels.assign(kS * kS * 3, 0);
  for (int p = 0; p < kS * kS; ++p) {
    t.texels[p * 3] = static_cast<uint8_t>(i & 0xFF);
    t.texels[p * 3 + 1] = static_cast<uint8_t>(i >> 8);
    t.texels[p * 3 + 2] = 200;
  }
}

class TextureEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gl.Open(16, 16)) << gl.error; }
  // The atlas as OpenGL holds it.
  std::vector<uint8_t> Atlas() {
    std::vector<uint8_t> px(TextureEngine::kAtlasSize * TextureEngine::kAtlasSize * 3);
    glBindTexture(GL_TEXTURE_2D, engine.Atlas());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return px;
  }
  // The texel (x, y) of a tile.
  static const uint8_t *Texel(const std::vector<uint8_t> &atlas, int tile, int x, int y) {
    const int ax = (tile % TextureEngine::kTilesPerRow) * kS + x, ay = (tile / TextureEngine::kTilesPerRow) * kS + y;
    return &atlas[(ay * TextureEngine::kAtlasSize + ax) * 3];
  }

  GLTestContext gl;
  TextureEngine engine;
  GLNameQueue queue;
};

TEST_F(TextureEngineTest, EachTextureGoesIntoATileOfItsOwn) {
  std::vector<PatchTexture> t(3);
  for (int i = 0; i < 3; ++i) Fill(t[i], i + 1);
  PatchTexture empty;
  engine.BeginFrame();
  EXPECT_FALSE(engine.Place(empty));
  EXPECT_EQ(engine.Atlas(), 0u);  // nothing to hold yet
  for (auto &x : t) ASSERT_TRUE(engine.Place(x));
  EXPECT_EQ(engine.Resident(), 3);
  const std::vector<uint8_t> atlas = Atlas();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t[i].name, engine.Atlas());
    for (int j = 0; j < i; ++j) EXPECT_NE(t[i].tile, t[j].tile);
    for (int c : {0, kS - 1}) {
      const uint8_t *px = Texel(atlas, t[i].tile, c, kS - 1 - c);
      EXPECT_EQ(px[0], i + 1);
      EXPECT_EQ(px[2], 200);
    }
  }
  // Placing again uploads nothing new and keeps the tile.
  const int tile = t[1].tile;
  EXPECT_TRUE(engine.Place(t[1]));
  EXPECT_EQ(t[1].tile, tile);
  EXPECT_EQ(engine.Resident(), 3);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureEngineTest, AFullAtlasGivesUpTheLeastRecentlyDrawnAndNeverOneOfThisFrame) {
  const int n = TextureEngine::kMaxResident;
  std::vector<PatchTexture> t(n + 3);
  for (int i = 0; i < n + 3; ++i) Fill(t[i], i);
  engine.BeginFrame();
  for (int i = 0; i < n; ++i) ASSERT_TRUE(engine.Place(t[i])) << i;
  // Every tile holds a texture of this frame: the next one draws without.
  EXPECT_FALSE(engine.Place(t[n]));
  EXPECT_FALSE(t[n].Resident());
  EXPECT_EQ(engine.Resident(), n);

  // The next frame draws all but textures 7 and 5; new ones take their
  // tiles, 5's first (drawn before 7 in the last frame), and once only
  // textures of this frame are left a further one draws without.
  engine.BeginFrame();
  for (int i = 0; i < n; ++i)
    if (i != 5 && i != 7) ASSERT_TRUE(engine.Place(t[i]));
  const int tile5 = t[5].tile, tile7 = t[7].tile;
  ASSERT_TRUE(engine.Place(t[n]));
  EXPECT_FALSE(t[5].Resident());
  EXPECT_TRUE(t[7].Resident());
  EXPECT_EQ(t[n].tile, tile5);
  ASSERT_TRUE(engine.Place(t[n + 1]));
  EXPECT_FALSE(t[7].Resident());
  EXPECT_EQ(t[n + 1].tile, tile7);
  EXPECT_FALSE(engine.Place(t[n + 2]));
  EXPECT_EQ(engine.Resident(), n);
  const std::vector<uint8_t> atlas = Atlas();
  EXPECT_EQ(Texel(atlas, tile5, 3, 3)[0], n & 0xFF);
  EXPECT_EQ(Texel(atlas, tile5, 3, 3)[1], n >> 8);
  EXPECT_EQ(Texel(atlas, tile7, 3, 3)[0], (n + 1) & 0xFF);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureEngineTest, TheAtlasGoesToTheQueueWithTheLastTile) {
  std::vector<PatchTexture> t(2);
  for (int i = 0; i < 2; ++i) Fill(t[i], i);
  engine.BeginFrame();
  for (auto &x : t) ASSERT_TRUE(engine.Place(x));
  const unsigned atlas = engine.Atlas();
  ASSERT_NE(atlas, 0u);
  engine.Release(t[0], &queue, false);
  EXPECT_FALSE(t[0].Resident());
  EXPECT_TRUE(t[0].Built());  // texels kept
  EXPECT_EQ(queue.Pending(), 0);
  engine.Release(t[1], &queue, true);
  EXPECT_FALSE(t[1].Built());
  EXPECT_EQ(engine.Atlas(), 0u);
  EXPECT_EQ(engine.Resident(), 0);
  EXPECT_EQ(queue.Pending(), 1);
  queue.Free();
  EXPECT_FALSE(glIsTexture(atlas));
  // A texture placed afterwards gets a new atlas, from the first tile.
  engine.BeginFrame();
  ASSERT_TRUE(engine.Place(t[0]));
  EXPECT_NE(engine.Atlas(), 0u);
  EXPECT_EQ(t[0].tile, 0);
}

// Linear filtering reads the four texels around a coordinate: between the
// first and the last texel centres of a tile it never reaches another.
TEST_F(TextureEngineTest, CoordinatesStayBetweenTheTilesTexelCentres) {
  for (int tile : {0, 1, TextureEngine::kTilesPerRow, TextureEngine::kMaxResident - 1}) {
    SCOPED_TRACE(tile);
    const double x0 = (tile % TextureEngine::kTilesPerRow) * kS, y0 = (tile / TextureEngine::kTilesPerRow) * kS;
    for (double s : {0.0, 0.5, 1.0})
      for (double t : {0.0, 1.0}) {
        float uv[2];
        TextureEngine::Coordinates(tile, s, t, uv);
        EXPECT_NEAR(uv[0] * TextureEngine::kAtlasSize, x0 + 0.5 + s * (kS - 1), 1e-3);
        EXPECT_NEAR(uv[1] * TextureEngine::kAtlasSize, y0 + 0.5 + t * (kS - 1), 1e-3);
      }
  }
}

}  // namespace
