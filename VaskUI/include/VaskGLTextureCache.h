// OpenGL textures made from engine bitmaps, and the image cache that holds them
// for the OpenGL view's skinned elements. Every call here needs the view's
// OpenGL context current (the caller makes it current).
#ifndef VASKUI_VASKGLTEXTURECACHE_H
#define VASKUI_VASKGLTEXTURECACHE_H

#include <GL/gl.h>

#include "Bitmap.h"
#include "VaskImageCache.h"

// A texture holding an image in its top-left corner: texture sides are the
// powers of two at or above the image's, the image's first row at texture
// coordinate 0, the rest transparent black (RGBA) or black (RGB).
//
// Deliberately no constructor or destructor: the texture can only be deleted
// with the context current, so whoever deletes one calls Clear() first. The
// zeroed fields make one made anywhere hold no texture.
class CGLImage
{
public:
    // Replace the texture with one made from the image. False when no texture
    // with the image could be made (a side below 1, no working memory, an
    // OpenGL error); the sizes and fractions are set all the same.
    bool Copy(const BitmapA &image);
    bool Copy(const Bitmap &image);
    // Deletes the texture; the object then holds none.
    void Clear();

    GLuint GetImage() const { return m_texture; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetTexWidth() const { return m_texWidth; }
    int GetTexHeight() const { return m_texHeight; }
    // The texture coordinates of the image's right and bottom edges.
    float GetfTexWidth() const { return m_fTexWidth; }
    float GetfTexHeight() const { return m_fTexHeight; }

protected:
    // The smallest power of two not below the side (sides of 1 to 2^30).
    static int TextureSide(int side);
    // Copy through an empty working bitmap of the caller's: its kind (with or
    // without alpha) picks an RGBA or an RGB texture, and its Create makes the
    // texture-sized copy that is uploaded.
    bool CopyThrough(const Bitmap &image, Bitmap &working);

private:
    int m_width = 0;
    int m_height = 0;
    int m_texWidth = 0;
    int m_texHeight = 0;
    float m_fTexWidth = 0;
    float m_fTexHeight = 0;
    GLuint m_texture = 0; // 0: no texture
};

// Owned textures are released before the object goes.
template <>
struct VaskImageCacheDeleter<CGLImage>
{
    static void Delete(CGLImage *image)
    {
        image->Clear();
        delete image;
    }
};

// A null image stops the program; sizes are the source images'.
class VaskGLTextureCache : public VaskImageCache<CGLImage>
{
public:
    int GetImageWidth(const CGLImage *image) const override;
    int GetImageHeight(const CGLImage *image) const override;
    // A new owned texture of the image in the slot, which must be empty; false,
    // storing nothing, for a null image. A texture that failed is stored as well.
    virtual bool CopyConvertImage(VASKIMAGETYPE type, const BitmapA *image);
};

// Textures of every image of the source, in the same slots of the destination,
// which must be empty there. False, changing nothing, for an empty source.
bool CopyImageCache(VaskGLTextureCache &destination, const VaskBitmapACache &source);

#endif
