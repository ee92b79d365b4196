// Answers image sizes for several kinds of image, cuts bitmaps out of a wallpaper and turns engine
// bitmaps into OpenGL textures. CopyImageCache walks the states of a source cache and has
// CopyConvertImage make one CGLImage for each. The Copy overloads of CGLImage only supply a
// working bitmap; CopyThrough pads the image to power-of-two sides and uploads it. Uploading or
// deleting a texture needs a current GL context.
#define VASK_SOURCE "src/VaskImageCache"
#include "VaskImageCache.h"

#include <memory>

#include <GL/glu.h>
#include <wx/dcmemory.h>

#include "Drawing.h"
#include "Filter.h"
#include "VaskAssert.h"
#include "VaskGLTextureCache.h"
#include "dprintf.h"

// A null image is a caller's error: there is no size to answer.

int VaskBitmapACache::GetImageWidth(const BitmapA *image) const
{
    if (image == nullptr)
        VaskAssert(0);
    return image->width;
}

int VaskBitmapACache::GetImageHeight(const BitmapA *image) const
{
    if (image == nullptr)
        VaskAssert(0);
    return image->height;
}

int VaskBitmapCache::GetImageWidth(const Bitmap *image) const
{
    if (image == nullptr)
        VaskAssert(0);
    return image->width;
}

int VaskBitmapCache::GetImageHeight(const Bitmap *image) const
{
    if (image == nullptr)
        VaskAssert(0);
    return image->height;
}

int VaskwxImageCache::GetImageWidth(const wxImage *image) const
{
    if (image == nullptr)
        VaskAssert(0);
    // An invalid image answers -1, because wx asserts when asked for the size of one.
    return image->IsOk() ? image->GetWidth() : -1;
}

int VaskwxImageCache::GetImageHeight(const wxImage *image) const
{
    if (image == nullptr)
        VaskAssert(0);
    return image->IsOk() ? image->GetHeight() : -1;
}

int VaskwxBitmapCache::GetImageWidth(const wxBitmap *image) const
{
    if (image == nullptr)
        VaskAssert(0);
    return image->IsOk() ? image->GetWidth() : -1;
}

int VaskwxBitmapCache::GetImageHeight(const wxBitmap *image) const
{
    if (image == nullptr)
        VaskAssert(0);
    return image->IsOk() ? image->GetHeight() : -1;
}

// The bitmap is allocated here and returned as a raw pointer, so the caller has to release it.
wxBitmap *VaskwxBitmapCache::MakeImageFromWallpaper(WallpaperImageInfo<wxBitmap> info) const
{
    wxBitmap *image = new wxBitmap(info.width, info.height, wxBITMAP_SCREEN_DEPTH);
    wxMemoryDC source;
    // Selecting as a source only lets the const wallpaper be read without wx unsharing its pixel
    // data.
    source.SelectObjectAsSource(*info.wallpaper);
    wxMemoryDC target(*image);
    target.Blit(0, 0, info.width, info.height, &source, info.x, info.y, wxCOPY, false);
    // GTK may keep the drawing in the DC until it lets go of the bitmap.
    target.SelectObject(wxNullBitmap);
    source.SelectObject(wxNullBitmap);
    return image;
}

namespace {

// Reports the pending OpenGL error, if any, through the debug print.
bool ReportGLError()
{
    // glGetError also clears the flag it returns, so a second call does not see the same error
    // again.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return false;
    const GLubyte *text = gluErrorString(error);
    dprintf("Error : %s\n", text ? reinterpret_cast<const char *>(text) : "unknown error");
    return true;
}

} // namespace

// Finds the smallest power of two not below the side: 100 gives 128, 64 stays 64, and 0 gives 1.
// The limit of 1 << 30 stops the shift before it overflows an int.
int CGLImage::TextureSide(int side)
{
    int texture = 1;
    while (texture < side && texture < (1 << 30))
        texture <<= 1;
    return texture;
}

bool CGLImage::Copy(const BitmapA &image)
{
    // The working bitmap has the source's own type, and its HasAlpha later picks an RGBA or an RGB
    // upload.
    BitmapA working;
    return CopyThrough(image, working);
}

bool CGLImage::Copy(const Bitmap &image)
{
    Bitmap working;
    return CopyThrough(image, working);
}

bool CGLImage::CopyThrough(const Bitmap &image, Bitmap &working)
{
    // A reused object must drop its old texture first, or glGenTextures would overwrite the only
    // name by which it can be deleted.
    if (m_texture != 0)
        Clear();
    m_width = image.width;
    m_height = image.height;
    if (m_width < 1 || m_height < 1 || image.Empty())
    {
        // No side to round up: the object holds no texture.
        m_texWidth = m_texHeight = 0;
        m_fTexWidth = m_fTexHeight = 0;
        return false;
    }

    // An error left by earlier drawing is not this texture's failure.
    ReportGLError();
    bool failed = false;
    glGenTextures(1, &m_texture);
    failed |= ReportGLError();
    glBindTexture(GL_TEXTURE_2D, m_texture);
    failed |= ReportGLError();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    // With a single level uploaded, the minifying filter must not be a mipmap one; GL's default
    // is, and would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

    m_texWidth = TextureSide(m_width);
    m_texHeight = TextureSide(m_height);
    if (!working.Create(m_texWidth, m_texHeight, 3, 0))
    {
        // Beyond the engine's image limits: the texture stays without an image.
        failed = true;
    }
    else
    {
        const unsigned char transparentBlack[4] = {0, 0, 0, 0};
        // Clears the padding to the right of and below the image, which the cropped copy does not
        // reach.
        working.Set(working.PixelSize(), transparentBlack);
        std::unique_ptr<Filter> corner = Crop(0, 0, m_width, m_height, CreateFilter(working));
        std::unique_ptr<Filter> source = CreateFilter(image);
        ::Copy(*corner, *source);

        // Rows of an RGB texture 1 or 2 pixels wide are not 4-byte aligned.
        GLint alignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GLenum format = working.HasAlpha() ? GL_RGBA : GL_RGB;
        glTexImage2D(GL_TEXTURE_2D, 0, format, m_texWidth, m_texHeight, 0, format, GL_UNSIGNED_BYTE, working.data);
        // The alignment is context-wide state, so other uploads need the old value back.
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        failed |= ReportGLError();
        // GL has copied the pixels by the time glTexImage2D returns, so the working bitmap can go.
        working.Clear();
    }

    // The share of the texture that the image covers, usable as its far texture coordinate: 100
    // pixels in a side of 128 give 0.78125.
    m_fTexWidth = static_cast<float>(m_width) / static_cast<float>(m_texWidth);
    m_fTexHeight = static_cast<float>(m_height) / static_cast<float>(m_texHeight);
    // After a failure the texture name is kept until Clear or the next Copy.
    return !failed && glGetError() == GL_NO_ERROR;
}

// Only the texture goes; the stored sizes stay.
void CGLImage::Clear()
{
    // Without a texture no context is needed.
    if (m_texture != 0)
        glDeleteTextures(1, &m_texture);
    m_texture = 0;
}

int VaskGLTextureCache::GetImageWidth(const CGLImage *image) const
{
    if (image == nullptr)
        VaskAssert(0);
    return image->GetWidth();
}

int VaskGLTextureCache::GetImageHeight(const CGLImage *image) const
{
    if (image == nullptr)
        VaskAssert(0);
    return image->GetHeight();
}

// False means a null image only; a failed upload still returns true.
bool VaskGLTextureCache::CopyConvertImage(VASKIMAGETYPE type, const BitmapA *image)
{
    if (image == nullptr)
        return false;
    CGLImage *texture = new CGLImage;
    // A texture that failed still holds the image's size, which the cache answers.
    texture->Copy(*image);
    AssignImageOwn(type, texture);
    return true;
}

bool CopyImageCache(VaskGLTextureCache &destination, const VaskBitmapACache &source)
{
    std::vector<VASKIMAGETYPE> states;
    source.GetStates(states);
    // An empty source returns false and leaves the destination untouched.
    if (states.empty())
        return false;
    for (VASKIMAGETYPE state : states)
    {
        const BitmapA *image = nullptr;
        if (!source.GetImage(state, image))
            VaskAssert(0);
        if (!destination.CopyConvertImage(state, image))
            VaskAssert(0);
    }
    return true;
}
