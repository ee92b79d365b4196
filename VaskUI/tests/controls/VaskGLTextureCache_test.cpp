// OpenGL textures from engine bitmaps and the texture cache, in a real Mesa
// context: textures are read back with glGetTexImage and compared byte for
// byte with the images they were made from (Xvfb).
#include "GLTestSupport.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "VaskGLTextureCache.h"
#include "VaskImageCache.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Reaches the working-bitmap step and the side rule.
class TestableGLImage : public CGLImage
{
public:
    using CGLImage::CopyThrough;
    using CGLImage::TextureSide;
};

// Working bitmaps that cannot be made, as beyond the engine's image limits.
class UnmakeableBitmapA : public BitmapA
{
public:
    bool Create(int, int, int, int) override { return false; }
};

class UnmakeableBitmap : public Bitmap
{
public:
    bool Create(int, int, int, int) override { return false; }
};

// Every byte differs from its neighbours and none of the image's is 0, so a
// shifted row or a missing pixel shows.
template <class Image>
Image Pattern(int w, int h, int seed)
{
    Image image(w, h, 3, 0);
    const int n = image.PixelSize();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < n; ++c)
                image.Pixel(x, y)[c] = static_cast<unsigned char>(1 + (x * 37 + y * 101 + c * 59 + seed * 13) % 255);
    return image;
}

// The bound texture's level 0, tightly packed.
std::vector<unsigned char> ReadTexture(GLuint name, int texW, int texH, bool alpha)
{
    const int n = alpha ? 4 : 3;
    std::vector<unsigned char> pixels(static_cast<size_t>(texW) * texH * n, 0xAB);
    glBindTexture(GL_TEXTURE_2D, name);
    GLint pack = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, pack);
    return pixels;
}

// The texture holds the image in its top-left corner and zero bytes elsewhere.
::testing::AssertionResult TextureHolds(const CGLImage &texture, const Bitmap &image)
{
    const bool alpha = image.HasAlpha();
    const int n = alpha ? 4 : 3;
    const int texW = texture.GetTexWidth(), texH = texture.GetTexHeight();
    const std::vector<unsigned char> pixels = ReadTexture(texture.GetImage(), texW, texH, alpha);
    for (int y = 0; y < texH; ++y)
        for (int x = 0; x < texW; ++x)
            for (int c = 0; c < n; ++c)
            {
                const bool inside = x < image.width && y < image.height;
                const int want = inside ? image.Pixel(x, y)[c] : 0;
                const int got = pixels[(static_cast<size_t>(y) * texW + x) * n + c];
                if (got != want)
                    return ::testing::AssertionFailure()
                           << "texel (" << x << ", " << y << ") byte " << c << " is " << got << ", want " << want;
            }
    return ::testing::AssertionSuccess();
}

GLint LevelParameter(GLuint name, GLenum which)
{
    GLint value = -1;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, which, &value);
    return value;
}

using CGLImageTest = GLContextTest;

TEST_F(CGLImageTest, TextureSidesAndFractions)
{
    const struct
    {
        int w, h, texW, texH;
        float fw, fh;
    } cases[] = {
        {1, 1, 1, 1, 1.0f, 1.0f},  {64, 64, 64, 64, 1.0f, 1.0f},          {100, 60, 128, 64, 0.78125f, 0.9375f},
        {2, 3, 2, 4, 1.0f, 0.75f}, {65, 1, 128, 1, 65.0f / 128.0f, 1.0f},
    };
    for (const auto &k : cases)
        for (bool alpha : {true, false})
        {
            SCOPED_TRACE(std::to_string(k.w) + " x " + std::to_string(k.h) + (alpha ? " RGBA" : " RGB"));
            CGLImage texture;
            const bool made =
                alpha ? texture.Copy(Pattern<BitmapA>(k.w, k.h, 1)) : texture.Copy(Pattern<Bitmap>(k.w, k.h, 1));
            EXPECT_TRUE(made);
            EXPECT_EQ(texture.GetWidth(), k.w);
            EXPECT_EQ(texture.GetHeight(), k.h);
            EXPECT_EQ(texture.GetTexWidth(), k.texW);
            EXPECT_EQ(texture.GetTexHeight(), k.texH);
            EXPECT_EQ(texture.GetfTexWidth(), k.fw);
            EXPECT_EQ(texture.GetfTexHeight(), k.fh);
            ASSERT_NE(texture.GetImage(), 0u);
            EXPECT_EQ(LevelParameter(texture.GetImage(), GL_TEXTURE_WIDTH), k.texW);
            EXPECT_EQ(LevelParameter(texture.GetImage(), GL_TEXTURE_HEIGHT), k.texH);
            EXPECT_EQ(LevelParameter(texture.GetImage(), GL_TEXTURE_INTERNAL_FORMAT), alpha ? GL_RGBA : GL_RGB);
            GLint wrap = 0, filter = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
            EXPECT_EQ(wrap, GL_CLAMP);
            EXPECT_EQ(filter, GL_NEAREST);
            texture.Clear();
        }
}

TEST_F(CGLImageTest, TextureSideIsTheSmallestPowerOfTwoNotBelow)
{
    const struct
    {
        int side, texture;
    } cases[] = {{1, 1},
                 {2, 2},
                 {3, 4},
                 {63, 64},
                 {64, 64},
                 {65, 128},
                 {100, 128},
                 {1000, 1024},
                 {65535, 65536},
                 {65536, 65536},
                 {65537, 131072},
                 {(1 << 29) + 1, 1 << 30},
                 {1 << 30, 1 << 30}};
    for (const auto &k : cases)
        EXPECT_EQ(TestableGLImage::TextureSide(k.side), k.texture) << k.side;
}

// Narrow RGB images have rows that are not 4-byte aligned: uploaded under the
// default unpack alignment their rows would be read at the wrong offsets.
TEST_F(CGLImageTest, PixelsReadBackFromTheTopLeftCorner)
{
    const struct
    {
        int w, h;
    } sizes[] = {{1, 1}, {1, 5}, {2, 3}, {3, 2}, {5, 7}, {64, 64}, {100, 60}};
    int seed = 0;
    for (const auto &s : sizes)
        for (bool alpha : {true, false})
            for (GLint callerAlignment : {4, 8})
            {
                SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h) + (alpha ? " RGBA" : " RGB") +
                             ", unpack alignment " + std::to_string(callerAlignment));
                glPixelStorei(GL_UNPACK_ALIGNMENT, callerAlignment);
                CGLImage texture;
                bool made;
                if (alpha)
                {
                    const BitmapA image = Pattern<BitmapA>(s.w, s.h, ++seed);
                    made = texture.Copy(image);
                    EXPECT_TRUE(TextureHolds(texture, image));
                }
                else
                {
                    const Bitmap image = Pattern<Bitmap>(s.w, s.h, ++seed);
                    made = texture.Copy(image);
                    EXPECT_TRUE(TextureHolds(texture, image));
                }
                EXPECT_TRUE(made);
                GLint alignment = 0;
                glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
                EXPECT_EQ(alignment, callerAlignment) << "the caller's unpack alignment is restored";
                texture.Clear();
            }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

TEST_F(CGLImageTest, GreyImagesBecomeGreyTexels)
{
    BitmapA greyAlpha(3, 2, 1, 0);
    Bitmap grey(3, 2, 1, 0);
    for (int i = 0; i < 6; ++i)
    {
        greyAlpha.data[2 * i] = static_cast<unsigned char>(10 + 40 * i);
        greyAlpha.data[2 * i + 1] = static_cast<unsigned char>(200 - 30 * i);
        grey.data[i] = static_cast<unsigned char>(5 + 50 * i);
    }
    CGLImage a, b;
    ASSERT_TRUE(a.Copy(greyAlpha));
    ASSERT_TRUE(b.Copy(grey));
    const std::vector<unsigned char> rgba = ReadTexture(a.GetImage(), 4, 2, true);
    const std::vector<unsigned char> rgb = ReadTexture(b.GetImage(), 4, 2, false);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
        {
            const int i = y * 3 + x, t = y * 4 + x;
            for (int c = 0; c < 3; ++c)
            {
                EXPECT_EQ(rgba[t * 4 + c], greyAlpha.data[2 * i]) << x << ", " << y;
                EXPECT_EQ(rgb[t * 3 + c], grey.data[i]) << x << ", " << y;
            }
            EXPECT_EQ(rgba[t * 4 + 3], greyAlpha.data[2 * i + 1]) << x << ", " << y;
        }
    a.Clear();
    b.Clear();
}

TEST_F(CGLImageTest, RepeatedCopiesLeaveOneLiveTexture)
{
    CGLImage texture;
    std::vector<GLuint> names;
    for (int i = 0; i < 6; ++i)
    {
        const bool made =
            (i % 2) ? texture.Copy(Pattern<Bitmap>(3 + i, 2, i)) : texture.Copy(Pattern<BitmapA>(2, 3 + i, i));
        ASSERT_TRUE(made);
        names.push_back(texture.GetImage());
        for (GLuint earlier : names)
            EXPECT_TRUE(earlier == texture.GetImage() || !glIsTexture(earlier))
                << "texture " << earlier << " after copy " << i;
        EXPECT_EQ(LiveTextures(), std::set<GLuint>{texture.GetImage()}) << "after copy " << i;
    }
    // The last copy's image is the one held.
    EXPECT_TRUE(TextureHolds(texture, Pattern<Bitmap>(8, 2, 5)));

    const GLuint last = texture.GetImage();
    texture.Clear();
    EXPECT_EQ(texture.GetImage(), 0u);
    EXPECT_FALSE(glIsTexture(last));
    EXPECT_TRUE(LiveTextures().empty());
    texture.Clear(); // holding none, a second Clear changes nothing
    EXPECT_EQ(texture.GetImage(), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Memory that happens to hold another object's texture name must not be
// taken for this object's texture: a new object holds none, so its first
// Copy deletes nothing.
TEST_F(CGLImageTest, ANewObjectHoldsNoTextureWhateverItsMemoryHeld)
{
    CGLImage other;
    const BitmapA otherImage = Pattern<BitmapA>(4, 4, 3);
    ASSERT_TRUE(other.Copy(otherImage));

    alignas(CGLImage) unsigned char storage[sizeof(CGLImage)];
    const GLuint stale = other.GetImage();
    for (size_t at = 0; at + sizeof(GLuint) <= sizeof(storage); at += sizeof(GLuint))
        memcpy(storage + at, &stale, sizeof(GLuint));
    CGLImage *fresh = new (storage) CGLImage;
    EXPECT_EQ(fresh->GetImage(), 0u);
    EXPECT_EQ(fresh->GetWidth(), 0);
    EXPECT_EQ(fresh->GetHeight(), 0);
    EXPECT_EQ(fresh->GetTexWidth(), 0);
    EXPECT_EQ(fresh->GetTexHeight(), 0);
    EXPECT_EQ(fresh->GetfTexWidth(), 0.0f);
    EXPECT_EQ(fresh->GetfTexHeight(), 0.0f);

    ASSERT_TRUE(fresh->Copy(Pattern<Bitmap>(2, 2, 4)));
    EXPECT_TRUE(glIsTexture(stale));
    EXPECT_TRUE(TextureHolds(other, otherImage));
    fresh->Clear();
    other.Clear();
}

TEST_F(CGLImageTest, AnImageWithASideOfZeroMakesNoTexture)
{
    for (bool alpha : {true, false})
    {
        SCOPED_TRACE(alpha ? "RGBA" : "RGB");
        CGLImage texture;
        ASSERT_TRUE(texture.Copy(Pattern<BitmapA>(5, 5, 2)));
        const GLuint old = texture.GetImage();
        const bool made = alpha ? texture.Copy(BitmapA()) : texture.Copy(Bitmap());
        EXPECT_FALSE(made);
        EXPECT_EQ(texture.GetImage(), 0u);
        EXPECT_FALSE(glIsTexture(old)) << "the earlier texture is deleted";
        EXPECT_TRUE(LiveTextures().empty());
        EXPECT_EQ(texture.GetWidth(), 0);
        EXPECT_EQ(texture.GetHeight(), 0);
        EXPECT_EQ(texture.GetTexWidth(), 0);
        EXPECT_EQ(texture.GetfTexWidth(), 0.0f);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(CGLImageTest, AWorkingBitmapThatCannotBeMadeAnswersFalse)
{
    for (bool alpha : {true, false})
    {
        SCOPED_TRACE(alpha ? "RGBA" : "RGB");
        TestableGLImage texture;
        UnmakeableBitmapA workingA;
        UnmakeableBitmap working;
        const bool made = alpha ? texture.CopyThrough(Pattern<BitmapA>(100, 60, 6), workingA)
                                : texture.CopyThrough(Pattern<Bitmap>(100, 60, 6), working);
        EXPECT_FALSE(made);
        EXPECT_EQ(texture.GetWidth(), 100);
        EXPECT_EQ(texture.GetHeight(), 60);
        EXPECT_EQ(texture.GetTexWidth(), 128);
        EXPECT_EQ(texture.GetTexHeight(), 64);
        EXPECT_EQ(texture.GetfTexWidth(), 0.78125f);
        EXPECT_EQ(texture.GetfTexHeight(), 0.9375f);
        // The texture exists but never received an image.
        ASSERT_NE(texture.GetImage(), 0u);
        EXPECT_TRUE(glIsTexture(texture.GetImage()));
        EXPECT_EQ(LevelParameter(texture.GetImage(), GL_TEXTURE_WIDTH), 0);
        texture.Clear();

        // The same step with a working bitmap that can be made succeeds.
        BitmapA fineA;
        Bitmap fine;
        EXPECT_TRUE(alpha ? texture.CopyThrough(Pattern<BitmapA>(100, 60, 6), fineA)
                          : texture.CopyThrough(Pattern<Bitmap>(100, 60, 6), fine));
        EXPECT_EQ(LevelParameter(texture.GetImage(), GL_TEXTURE_WIDTH), 128);
        texture.Clear();
    }
}

TEST_F(CGLImageTest, AnUploadOpenGLRefusesAnswersFalse)
{
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    ASSERT_GT(maxSide, 0);
    if (2LL * maxSide > Bitmap::kMaxSide)
        GTEST_SKIP() << "the driver takes textures as wide as any engine image";
    for (bool alpha : {true, false})
    {
        SCOPED_TRACE(alpha ? "RGBA" : "RGB");
        CGLImage texture;
        const bool made = alpha ? texture.Copy(Pattern<BitmapA>(maxSide + 1, 1, 7))
                                : texture.Copy(Pattern<Bitmap>(maxSide + 1, 1, 7));
        EXPECT_FALSE(made);
        EXPECT_EQ(texture.GetTexWidth(), 2 * maxSide);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the error was reported and taken";
        texture.Clear();
    }
}

TEST_F(CGLImageTest, AnErrorLeftFromEarlierIsNotTheTexturesFailure)
{
    for (bool alpha : {true, false})
    {
        SCOPED_TRACE(alpha ? "RGBA" : "RGB");
        glEnable(0xFFFF); // GL_INVALID_ENUM, left pending
        CGLImage texture;
        const BitmapA imageA = Pattern<BitmapA>(3, 3, 8);
        const Bitmap image = Pattern<Bitmap>(3, 3, 8);
        EXPECT_TRUE(alpha ? texture.Copy(imageA) : texture.Copy(image));
        EXPECT_TRUE(alpha ? TextureHolds(texture, imageA) : TextureHolds(texture, image));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        texture.Clear();
    }
}

using VaskGLTextureCacheTest = GLContextTest;

TEST_F(VaskGLTextureCacheTest, CopyFromAnEmptySourceMakesNothing)
{
    VaskBitmapACache source;
    VaskGLTextureCache destination;
    EXPECT_FALSE(CopyImageCache(destination, source));
    std::vector<VASKIMAGETYPE> states;
    destination.GetStates(states);
    EXPECT_TRUE(states.empty());
    EXPECT_TRUE(LiveTextures().empty());
}

TEST_F(VaskGLTextureCacheTest, CopyFillsExactlyTheSourcesSlots)
{
    VaskBitmapACache source;
    const BitmapA borrowed = Pattern<BitmapA>(7, 3, 11);
    source.AssignImageOwn(VIT_OFF, new BitmapA(Pattern<BitmapA>(100, 60, 9)));
    source.AssignImageOwn(VIT_ON, new BitmapA(Pattern<BitmapA>(1, 1, 10)));
    source.AssignImage(VIT_DISABLED_OFF, &borrowed);

    VaskGLTextureCache destination;
    ASSERT_TRUE(CopyImageCache(destination, source));
    std::vector<VASKIMAGETYPE> states;
    destination.GetStates(states);
    EXPECT_EQ(states, (std::vector<VASKIMAGETYPE>{VIT_OFF, VIT_ON, VIT_DISABLED_OFF}));
    EXPECT_EQ(LiveTextures().size(), 3u);

    for (VASKIMAGETYPE state : states)
    {
        SCOPED_TRACE(state);
        const BitmapA *image = nullptr;
        const CGLImage *texture = nullptr;
        ASSERT_TRUE(source.GetImage(state, image));
        ASSERT_TRUE(destination.GetImage(state, texture));
        EXPECT_TRUE(destination.m_images[state].bOwn);
        EXPECT_EQ(destination.GetImageWidth(texture), image->width);
        EXPECT_EQ(destination.GetImageHeight(texture), image->height);
        EXPECT_TRUE(TextureHolds(*texture, *image));
    }
    int w = 0, h = 0;
    EXPECT_TRUE(destination.GetSize(w, h));
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 60);
}

TEST_F(VaskGLTextureCacheTest, OwnedTexturesAreReleasedBeforeTheirObjects)
{
    CGLImage borrowed;
    ASSERT_TRUE(borrowed.Copy(Pattern<Bitmap>(2, 2, 12)));
    const BitmapA first = Pattern<BitmapA>(3, 3, 13), second = Pattern<BitmapA>(5, 1, 14);
    std::set<GLuint> owned;
    {
        VaskGLTextureCache cache;
        ASSERT_TRUE(cache.CopyConvertImage(VIT_IMAGE, &first));
        ASSERT_TRUE(cache.CopyConvertImage(VIT_OFF_DOWN, &second));
        cache.AssignImage(VIT_ON, &borrowed);
        for (VASKIMAGETYPE slot : {VIT_IMAGE, VIT_OFF_DOWN})
        {
            const CGLImage *texture = nullptr;
            ASSERT_TRUE(cache.GetImage(slot, texture));
            owned.insert(texture->GetImage());
        }
        ASSERT_EQ(owned.size(), 2u);

        cache.Clear();
        for (GLuint name : owned)
            EXPECT_FALSE(glIsTexture(name)) << name;
        EXPECT_EQ(LiveTextures(), std::set<GLuint>{borrowed.GetImage()}) << "a borrowed texture stays";

        // Filled again, then left to the destructor.
        ASSERT_TRUE(cache.CopyConvertImage(VIT_IMAGE, &second));
        EXPECT_EQ(LiveTextures().size(), 2u);
    }
    EXPECT_EQ(LiveTextures(), std::set<GLuint>{borrowed.GetImage()});
    borrowed.Clear();
}

TEST_F(VaskGLTextureCacheTest, CopyConvertImageOfNoImageStoresNothing)
{
    VaskGLTextureCache cache;
    EXPECT_FALSE(cache.CopyConvertImage(VIT_ON, nullptr));
    const CGLImage *texture = nullptr;
    EXPECT_FALSE(cache.GetImage(VIT_ON, texture));
    EXPECT_EQ(cache.GetWidth(), -1);
    EXPECT_TRUE(LiveTextures().empty());
}

// A texture that failed is stored with its image's size all the same.
TEST_F(VaskGLTextureCacheTest, CopyConvertImageStoresATextureThatFailed)
{
    VaskGLTextureCache cache;
    const BitmapA empty;
    EXPECT_TRUE(cache.CopyConvertImage(VIT_ON, &empty));
    const CGLImage *texture = nullptr;
    ASSERT_TRUE(cache.GetImage(VIT_ON, texture));
    EXPECT_EQ(texture->GetImage(), 0u);
    EXPECT_EQ(cache.GetWidth(), 0);
}

// A destination whose conversion fails, and a source that lists an image it
// does not hand out.
class RefusingTextureCache : public VaskGLTextureCache
{
public:
    bool CopyConvertImage(VASKIMAGETYPE, const BitmapA *) override { return false; }
};

class ListingSource : public VaskBitmapACache
{
public:
    bool GetStates(std::vector<VASKIMAGETYPE> &states) const override
    {
        states.push_back(VIT_ON);
        return true;
    }
};

using VaskGLTextureCacheDeathTest = GLContextTest;

TEST_F(VaskGLTextureCacheDeathTest, AFilledDestinationSlotStops)
{
    VaskBitmapACache source;
    source.AssignImageOwn(VIT_ON, new BitmapA(Pattern<BitmapA>(2, 2, 16)));
    source.AssignImageOwn(VIT_DISABLED_ON, new BitmapA(Pattern<BitmapA>(2, 2, 17)));
    const BitmapA image = Pattern<BitmapA>(2, 2, 18);
    EXPECT_DEATH(
        {
            VaskGLTextureCache destination;
            destination.CopyConvertImage(VIT_DISABLED_ON, &image);
            CopyImageCache(destination, source);
        },
        "include/VaskImageCache.*AssignImageOwn.*assertion failed: m_images\\[index\\]\\.bOwn == false");
    CGLImage borrowed;
    EXPECT_DEATH(
        {
            VaskGLTextureCache destination;
            destination.AssignImage(VIT_ON, &borrowed);
            CopyImageCache(destination, source);
        },
        "include/VaskImageCache.*AssignImageOwn.*assertion failed: m_images\\[index\\]\\.pVal == ");
}

TEST_F(VaskGLTextureCacheDeathTest, FailuresOfTheCopyStop)
{
    VaskBitmapACache source;
    source.AssignImageOwn(VIT_OFF, new BitmapA(Pattern<BitmapA>(2, 2, 19)));
    RefusingTextureCache refusing;
    EXPECT_DEATH(CopyImageCache(refusing, source), "src/VaskImageCache.*CopyImageCache.*assertion failed: 0");
    ListingSource lying;
    VaskGLTextureCache destination;
    EXPECT_DEATH(CopyImageCache(destination, lying), "src/VaskImageCache.*CopyImageCache.*assertion failed: 0");
}

TEST_F(VaskGLTextureCacheDeathTest, ANullImageHasNoSize)
{
    const VaskGLTextureCache cache;
    EXPECT_DEATH(cache.GetImageWidth(nullptr),
                 "src/VaskImageCache.*VaskGLTextureCache::GetImageWidth.*assertion failed: 0");
    EXPECT_DEATH(cache.GetImageHeight(nullptr),
                 "src/VaskImageCache.*VaskGLTextureCache::GetImageHeight.*assertion failed: 0");
}

} // namespace
