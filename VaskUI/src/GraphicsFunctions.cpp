// Carries pixels and colours between wx images, wx bitmaps, engine bitmaps and filters. The grey
// functions check that mask and target match, then run one shared loop whose template arguments
// choose what happens to colour and alpha. BasicwxImageFilter lets code that draws on a Filter
// write into a wxImage, and CreateFilter makes one. wxBitmapUnDoFilter passes writes to a
// recorder, mirrors the result in a wxBitmap and redraws the old colours from the records on undo.
// VaskColImageHolder draws its swatches through the same image filters.
#define VASK_SOURCE "src/GraphicsFunctions"
#include "GraphicsFunctions.h"

#include <cstddef>
#include <cstring>

#include <wx/brush.h>
#include <wx/pen.h>

#include "Drawing.h"
#include "VaskAssert.h"

namespace {

// A product already scaled to bytes, saturated rather than wrapped: an
// over-bright colour must not turn dark. NaN gives 0.
inline unsigned char SaturatedByte(double v)
{
    // Written as a negated test because each comparison with NaN is false. The limits also matter
    // to the cast below: converting a double outside the byte range is undefined in C++.
    if (!(v > 0))
        return 0;
    if (v >= 255)
        return 255;
    return static_cast<unsigned char>(v);
}

// Truncated: 0.5 gives 127.
inline unsigned char ByteFromComponent(double c)
{
    return SaturatedByte(c * 255.0);
}
// Rounded, as the image filter writes: 0.5 gives 128.
inline unsigned char RoundedByteFromComponent(double c)
{
    return SaturatedByte(c * 255.0 + 0.5);
}

// wx asserts when an image that is not IsOk() is asked for its size.
inline int ImageWidth(const wxImage &image)
{
    return image.IsOk() ? image.GetWidth() : 0;
}
inline int ImageHeight(const wxImage &image)
{
    return image.IsOk() ? image.GetHeight() : 0;
}

inline bool HasPixels(const Bitmap &b)
{
    return b.data && b.width > 0 && b.height > 0;
}

// GUI pixels into an engine image of any pixel size; alpha, where out has it, 255.
bool FromImage(Bitmap &out, const wxImage &in)
{
    // Cleared before the size test, so an empty image leaves out empty and still counts as
    // success.
    out.Clear();
    const int w = ImageWidth(in), h = ImageHeight(in);
    if (w <= 0 || h <= 0)
        return true;
    if (!out.Create(w, h, 3, 0))
        return false;
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    const unsigned char *s = in.GetData();
    if (!out.HasAlpha())
    {
        // Without alpha both sides hold three bytes a pixel in the same order, so one block copy
        // does it.
        std::memcpy(out.data, s, count * 3);
        return true;
    }
    unsigned char *d = out.data;
    const int n = out.PixelSize();
    for (size_t i = 0; i < count; ++i, s += 3, d += n)
    {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = 255;
    }
    return true;
}

// An engine image of format 3 or 1 (alpha, where it has one, dropped) into out.
bool ToImage(wxImage &out, const Bitmap &in)
{
    // The false skips zero-filling, since the code below writes each byte of the new image.
    if (!out.Create(in.width, in.height, false))
        return false;
    const size_t count = static_cast<size_t>(in.width) * static_cast<size_t>(in.height);
    const int n = in.PixelSize();
    const unsigned char *s = in.data;
    unsigned char *d = out.GetData();
    if (n == 3)
    {
        std::memcpy(d, s, count * 3);
        return true;
    }
    // Format 1 has one grey byte, repeated here into red, green and blue. Stepping s by n passes
    // over an alpha byte without reading it.
    const bool grey = in.format == 1;
    for (size_t i = 0; i < count; ++i, s += n, d += 3)
    {
        d[0] = s[0];
        d[1] = grey ? s[0] : s[1];
        d[2] = grey ? s[0] : s[2];
    }
    return true;
}

bool ToBitmap(wxBitmap &out, const wxImage &image)
{
    // An image without pixels becomes the null bitmap and is a success; a false result means that
    // wx could not make the bitmap.
    if (!image.IsOk())
    {
        out = wxNullBitmap;
        return true;
    }
    out = wxBitmap(image);
    return out.IsOk();
}

// Keep leaves the colour bytes alone. Map blends the given colour over them, with grey as the
// weight, so grey 0 changes nothing and grey 255 replaces them. Set overwrites them with the
// colour scaled by grey, so grey 0 gives black.
enum class Colours
{
    Keep,
    Map,
    Set
};
// Keep leaves alpha alone, Map makes it 255 wherever the grey is above 0 and 0 elsewhere, and Set
// stores the grey level itself.
enum class Alpha
{
    Keep,
    Map,
    Set
};

// The grey functions' one loop; the callers have checked sizes and format.
template <Colours C, Alpha A>
bool FromGrey(BitmapA &out, const wxImage &grey, const Color *colour)
{
    const size_t count = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
    if (count == 0 || !out.data)
        return true;
    // The callers that keep the colours pass a null colour; the zeros put in its place are then
    // not used.
    const double c[3] = {colour ? colour->r : 0, colour ? colour->g : 0, colour ? colour->b : 0};
    const unsigned char *m = grey.GetData();
    unsigned char *p = out.data;
    for (size_t i = 0; i < count; ++i, m += 3, p += 4)
    {
        // Integer division drops the remainder: 10, 10 and 11 give 10.
        const int g = (m[0] + m[1] + m[2]) / 3;
        if (C == Colours::Map)
        {
            const double f = g / 255.0;
            for (int k = 0; k < 3; ++k)
            {
                // The new colour's share is cut to a byte before the old share is added. With
                // component 0.5, grey 101 and old byte 200, v is 50 and the old share about
                // 120.78, so 170 is stored.
                const unsigned char v = SaturatedByte(c[k] * f * 255.0);
                p[k] = SaturatedByte(v + p[k] * (1.0 - f));
            }
        }
        else if (C == Colours::Set)
        {
            for (int k = 0; k < 3; ++k)
                p[k] = SaturatedByte(c[k] * g);
        }
        if (A == Alpha::Map)
            p[3] = g > 0 ? 255 : 0;
        else if (A == Alpha::Set)
            p[3] = static_cast<unsigned char>(g);
    }
    return true;
}

// Each grey function names itself when out does not fit the mask.
#define VASK_GREY_CHECKS(out, grey)                                                                                    \
    do                                                                                                                 \
    {                                                                                                                  \
        const int maskWidth = ImageWidth(grey);                                                                        \
        const int maskHeight = ImageHeight(grey);                                                                      \
        VaskAssert((out).height == maskHeight);                                                                        \
        VaskAssert((out).width == maskWidth);                                                                          \
        VaskAssert((out).format == 3);                                                                                 \
    } while (0)

// out's pixels from in's filtered samples; the callers have checked both.
bool ScaleSamples(Bitmap &out, const Bitmap &in)
{
    const int W = out.width, H = out.height;
    const double w = in.width, h = in.height;
    const size_t n = static_cast<size_t>(out.PixelSize());
    unsigned char pixel[4];
    for (int x = 0; x < W; ++x)
    {
        // Maps a target column to a source position: with 4 columns out of 8, x = 3 gives 0.75 * 8
        // = 6. The floating-point division comes first, so the fraction is kept.
        const double u = static_cast<double>(x) / W * w;
        for (int y = 0; y < H; ++y)
        {
            const double v = static_cast<double>(y) / H * h;
            // Where no sample can be had, out keeps the pixel it already held.
            if (in.GetHQColor(u, v, 1.5, pixel))
                std::memcpy(out.Pixel(x, y), pixel, n);
        }
    }
    return true;
}

} // namespace

// ---- conversions between images

bool ConvertTo(Bitmap &out, const wxImage &in)
{
    return FromImage(out, in);
}

bool ConvertTo(BitmapA &out, const wxImage &in)
{
    return FromImage(out, in);
}

bool ConvertTo(wxImage &out, const Bitmap &in)
{
    if (!HasPixels(in))
    {
        // A bitmap without pixels has to empty out, or the caller would go on seeing the earlier
        // picture.
        out.Destroy();
        return true;
    }
    VaskAssert(in.format == 3 || in.format == 1);
    return ToImage(out, in);
}

bool ConvertTo(wxImage &out, const BitmapA &in)
{
    if (!HasPixels(in))
    {
        out.Destroy();
        return true;
    }
    VaskAssert(in.format == 3 || in.format == 1);
    return ToImage(out, in);
}

bool ConvertTo(wxBitmap &out, const Bitmap &in)
{
    // Goes by way of a wxImage; an empty input passes through as an empty image and ends as the
    // null bitmap.
    wxImage image;
    return ConvertTo(image, in) && ToBitmap(out, image);
}

bool ConvertTo(wxBitmap &out, const BitmapA &in)
{
    wxImage image;
    return ConvertTo(image, in) && ToBitmap(out, image);
}

bool Copy(wxImage &out, const wxImage &in)
{
    if (!out.IsSameAs(in))
        out = in;
    return true;
}

bool BlitwxImage(wxImage &out, BitmapA &base, BitmapA &overlay, int x, int y)
{
    // Drawn on a working copy, so base keeps its pixels.
    BitmapA work;
    if (!Copy(work, base))
        return false;
    Blit(work, overlay, x, y); // an empty overlay draws nothing
    return ConvertTo(out, work);
}

bool BlitwxImage(wxImage &out, Bitmap &base, Bitmap &overlay, int x, int y)
{
    Bitmap work;
    if (!Copy(work, base))
        return false;
    Blit(work, overlay, x, y);
    return ConvertTo(out, work);
}

// ---- colours

Color WxCtoC(wxColour colour)
{
    // An invalid wxColour has no components to read, so it counts as black.
    if (!colour.IsOk())
        return Color(0, 0, 0);
    return Color(colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0);
}

ColorA WxCtoCA(wxColour colour)
{
    return CtoCA(WxCtoC(colour));
}

wxColour CtoWxC(Color colour)
{
    return wxColour(ByteFromComponent(colour.r), ByteFromComponent(colour.g), ByteFromComponent(colour.b));
}

wxColour CAtoWxC(ColorA colour)
{
    return CtoWxC(CAtoC(colour));
}

bool ClearwxImage(wxImage &image, const Color &colour)
{
    const int width = ImageWidth(image), height = ImageHeight(image);
    VaskAssert(width != 0 || height != 0);
    // SetRGB unshares data that a Copy left shared with another image.
    image.SetRGB(wxRect(0, 0, width, height), ByteFromComponent(colour.r), ByteFromComponent(colour.g),
                 ByteFromComponent(colour.b));
    return true;
}

// ---- grey masks

bool MapAlphaFromGrey(BitmapA &out, const wxImage &grey)
{
    VASK_GREY_CHECKS(out, grey);
    return FromGrey<Colours::Keep, Alpha::Map>(out, grey, nullptr);
}

bool MapColoursFromGrey(BitmapA &out, const wxImage &grey, const Color &colour)
{
    VASK_GREY_CHECKS(out, grey);
    return FromGrey<Colours::Map, Alpha::Keep>(out, grey, &colour);
}

bool MapAllFromGrey(BitmapA &out, const wxImage &grey, const Color &colour)
{
    VASK_GREY_CHECKS(out, grey);
    return FromGrey<Colours::Map, Alpha::Map>(out, grey, &colour);
}

bool SetAlphaFromGrey(BitmapA &out, const wxImage &grey)
{
    VASK_GREY_CHECKS(out, grey);
    return FromGrey<Colours::Keep, Alpha::Set>(out, grey, nullptr);
}

bool SetColoursFromGrey(BitmapA &out, const wxImage &grey, const Color &colour)
{
    VASK_GREY_CHECKS(out, grey);
    return FromGrey<Colours::Set, Alpha::Keep>(out, grey, &colour);
}

bool SetAllFromGrey(BitmapA &out, const wxImage &grey, const Color &colour)
{
    VASK_GREY_CHECKS(out, grey);
    return FromGrey<Colours::Set, Alpha::Set>(out, grey, &colour);
}

// ---- mirrors and resampling

bool FlipHoz(Filter &out, Filter &in)
{
    const int width = in.GetWidth(), height = in.GetHeight();
    // out is created anew before in is read, so the two must not stand for the same image. Column
    // 0 of a width of 10 lands in column 9.
    out.Create(width, height);
    ColorA colour;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (in.ReadPixel(colour, x, y))
                out.WritePixel(width - 1 - x, y, colour);
    return true;
}

bool FlipVert(Filter &out, Filter &in)
{
    const int width = in.GetWidth(), height = in.GetHeight();
    // The same order as in FlipHoz, with the same need for separate images. Row 0 of a height of
    // 10 lands in row 9.
    out.Create(width, height);
    ColorA colour;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (in.ReadPixel(colour, x, y))
                out.WritePixel(x, height - 1 - y, colour);
    return true;
}

// An out without pixels takes no sample; otherwise every byte written must
// come from a sample of in's own layout.
bool Scale(BitmapA &out, BitmapA &in)
{
    if (!HasPixels(out))
        return true;
    VaskAssert(HasPixels(in));
    VaskAssert(out.format == in.format);
    VaskAssert(out.HasAlpha() == in.HasAlpha());
    // The scale follows from the size out already has; the caller must create it at the wanted
    // size first.
    return ScaleSamples(out, in);
}

bool Scale(Bitmap &out, Bitmap &in)
{
    if (!HasPixels(out))
        return true;
    VaskAssert(HasPixels(in));
    VaskAssert(out.format == in.format);
    VaskAssert(out.HasAlpha() == in.HasAlpha());
    return ScaleSamples(out, in);
}

// ---- the GUI image as a filter

bool BasicwxImageFilter::Inside(int x, int y) const
{
    // An empty image reports size 0 x 0, so each position fails here and the pixel methods never
    // touch its missing data.
    if (x < 0 || y < 0)
        return false;
    if (x >= GetWidth())
        return false;
    return y < GetHeight();
}

bool BasicwxImageFilter::WritePixel(int x, int y, ColorA &colour)
{
    if (!Inside(x, y))
        return false;
    // Rounding lets a byte survive a read and a write: 100 is read as 100 / 255 and comes back as
    // 100.5, cut to 100, even if the product falls slightly short.
    image.SetRGB(x, y, RoundedByteFromComponent(colour.r), RoundedByteFromComponent(colour.g),
                 RoundedByteFromComponent(colour.b));
    return true;
}

bool BasicwxImageFilter::ReadPixel(ColorA &colour, int x, int y) const
{
    if (!Inside(x, y))
        return false;
    // Rows are stored one after another at three bytes a pixel: (2, 1) in a width of 10 starts at
    // byte 3 * 12 = 36. size_t keeps large images from overflowing int.
    const unsigned char *p =
        image.GetData() + 3 * (static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(GetWidth()));
    colour.r = p[0] / 255.0;
    colour.g = p[1] / 255.0;
    colour.b = p[2] / 255.0;
    colour.a = 1.0;
    return true;
}

bool BasicwxImageFilter::WritePixelI(int x, int y, ColorA &colour, double intensity)
{
    if (!Inside(x, y))
        return false;
    const unsigned char *p =
        image.GetData() + 3 * (static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(GetWidth()));
    // intensity is the new colour's weight: 0 keeps the pixel, 1 replaces it. At 0.25, black over
    // a byte of 200 gives 150.5, stored as 150.
    const double keep = 1.0 - intensity;
    const unsigned char r = SaturatedByte(p[0] * keep + 255 * intensity * colour.r + 0.5);
    const unsigned char g = SaturatedByte(p[1] * keep + 255 * intensity * colour.g + 0.5);
    const unsigned char b = SaturatedByte(p[2] * keep + 255 * intensity * colour.b + 0.5);
    // Stored through SetRGB so that data shared by a Copy is unshared first.
    image.SetRGB(x, y, r, g, b);
    return true;
}

bool BasicwxImageFilter::WritePoint(double x, double y, ColorA &colour)
{
    // The class name in the call matters: a plain WritePoint would call this method again without
    // end. The same holds for the other point methods.
    return Filter::WritePoint(x, y, colour);
}

bool BasicwxImageFilter::ReadPoint(ColorA &colour, double x, double y) const
{
    return Filter::ReadPoint(colour, x, y);
}

bool BasicwxImageFilter::WritePointI(double x, double y, ColorA &colour, double intensity)
{
    return Filter::WritePointI(x, y, colour, intensity);
}

int BasicwxImageFilter::GetWidth() const
{
    return ImageWidth(image);
}

int BasicwxImageFilter::GetHeight() const
{
    return ImageHeight(image);
}

void BasicwxImageFilter::Clear()
{
    // Empties the caller's image itself, since the filter works on it directly and keeps no copy.
    image.Destroy();
}

void BasicwxImageFilter::Create(int width, int height)
{
    // wx makes no image below 1 x 1; the image then stays empty.
    if (width <= 0 || height <= 0)
    {
        image.Destroy();
        return;
    }
    // wx fills the new image with black, so earlier pixels are lost even at an unchanged size.
    image.Create(width, height);
}

std::unique_ptr<Filter> CreateFilter(wxImage &image)
{
    // The filter works on the caller's image, which must therefore outlive it.
    return std::make_unique<BasicwxImageFilter>(image);
}

// ---- the undoable bitmap preview

wxBitmapUnDoFilter::wxBitmapUnDoFilter(Filter &target) : recorder(new UnDoFilter(target))
{
    recorder->Initialize();
    // The bitmap must have the recorder's size before updatebitmap runs, because that takes its
    // dimensions from the bitmap.
    NewBitmap(recorder->GetWidth(), recorder->GetHeight());
    updatebitmap();
}

wxBitmapUnDoFilter::~wxBitmapUnDoFilter()
{
    recorder.reset();
    // The DC lets go of the bitmap before the bitmap is dropped.
    ReleaseDC();
    bitmap = wxNullBitmap;
}

wxMemoryDC *wxBitmapUnDoFilter::GetwxDC()
{
    // Still owned by this object. Initialize, Clear and Create replace the DC, so a caller must
    // fetch the pointer again after them.
    return memoryDC.get();
}

void wxBitmapUnDoFilter::Initialize()
{
    recorder->Initialize();
    updatebitmap();
}

void wxBitmapUnDoFilter::UnDo()
{
    // The recorder forgets its list in its own UnDo: walk it first, newest first,
    // so a pixel written several times ends in its colour before the first write.
    const std::vector<UnDoFilter::Record> &records = recorder->Records();
    // For a black pixel written red and then green, the records hold black and red; going
    // backwards draws red, then black.
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        DrawPixel(it->x, it->y, it->colour);
    recorder->UnDo();
}

void wxBitmapUnDoFilter::updatebitmap()
{
    // The size comes from the present bitmap, not the recorder, so a change of size needs
    // NewBitmap first.
    const int width = bitmap.IsOk() ? bitmap.GetWidth() : 0;
    const int height = bitmap.IsOk() ? bitmap.GetHeight() : 0;
    wxImage image;
    if (width > 0 && height > 0 && image.Create(width, height))
    {
        std::unique_ptr<Filter> wrapped = CreateFilter(image);
        Copy(*wrapped, *recorder);
    }
    // A bitmap must not be replaced while a DC has it selected, so the old DC goes first and a new
    // one is made for the new bitmap.
    ReleaseDC();
    ToBitmap(bitmap, image); // at the screen's depth
    memoryDC = std::make_unique<wxMemoryDC>();
    // For an empty preview the DC exists with no bitmap selected, and DrawPixel then draws
    // nothing.
    if (bitmap.IsOk())
        memoryDC->SelectObject(bitmap);
    const wxColour colour = CtoWxC(Color(0.1, 0.4, 0.4));
    memoryDC->SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    memoryDC->SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    memoryDC->SetBackground(wxBrush(CAtoWxC(ColorA(0.1, 0.4, 0.4, 1.0)), wxBRUSHSTYLE_SOLID));
}

bool wxBitmapUnDoFilter::WritePixel(int x, int y, ColorA &colour)
{
    const bool written = recorder->WritePixel(x, y, colour);
    ColorA now;
    // Draws what the recorder now holds, not the colour passed in, so the bitmap agrees with it
    // even when a write is refused or the stored value differs.
    if (recorder->ReadPixel(now, x, y))
        DrawPixel(x, y, now);
    return written;
}

bool wxBitmapUnDoFilter::ReadPixel(ColorA &colour, int x, int y) const
{
    return recorder->ReadPixel(colour, x, y);
}

bool wxBitmapUnDoFilter::WritePixelI(int x, int y, ColorA &colour, double intensity)
{
    const bool written = recorder->WritePixelI(x, y, colour, intensity);
    ColorA now;
    // The blended colour is known to the recorder alone, so it has to be read back before the
    // bitmap can show it.
    if (recorder->ReadPixel(now, x, y))
        DrawPixel(x, y, now);
    return written;
}

bool wxBitmapUnDoFilter::WritePoint(double x, double y, ColorA &colour)
{
    return Filter::WritePoint(x, y, colour);
}

bool wxBitmapUnDoFilter::ReadPoint(ColorA &colour, double x, double y) const
{
    return Filter::ReadPoint(colour, x, y);
}

bool wxBitmapUnDoFilter::WritePointI(double x, double y, ColorA &colour, double intensity)
{
    return Filter::WritePointI(x, y, colour, intensity);
}

int wxBitmapUnDoFilter::GetWidth() const
{
    return recorder->GetWidth();
}

int wxBitmapUnDoFilter::GetHeight() const
{
    return recorder->GetHeight();
}

void wxBitmapUnDoFilter::Clear()
{
    recorder->Clear();
    // Sizes are asked for after the recorder has changed, so the bitmap follows its new
    // dimensions.
    NewBitmap(recorder->GetWidth(), recorder->GetHeight());
    updatebitmap();
}

void wxBitmapUnDoFilter::Create(int width, int height)
{
    recorder->Create(width, height);
    NewBitmap(recorder->GetWidth(), recorder->GetHeight());
    updatebitmap();
}

void wxBitmapUnDoFilter::NewBitmap(int width, int height)
{
    // wx makes no bitmap below 1 x 1.
    if (width > 0 && height > 0)
        bitmap = wxBitmap(width, height, wxBITMAP_SCREEN_DEPTH);
    else
        bitmap = wxNullBitmap;
}

void wxBitmapUnDoFilter::ReleaseDC()
{
    if (!memoryDC)
        return;
    // Deselecting first leaves the bitmap free to be changed or selected into another DC.
    memoryDC->SelectObject(wxNullBitmap);
    memoryDC.reset();
}

void wxBitmapUnDoFilter::DrawPixel(int x, int y, const ColorA &colour)
{
    // Covers an empty preview as well as positions off the bitmap, so callers need no checks of
    // their own.
    if (!memoryDC || !bitmap.IsOk() || x < 0 || y < 0 || x >= bitmap.GetWidth() || y >= bitmap.GetHeight())
        return;
    // wx draws a point in the pen's colour. The pen stays on the DC, so one set through GetwxDC
    // does not outlast the next pixel written.
    memoryDC->SetPen(wxPen(CAtoWxC(colour), 1, wxPENSTYLE_SOLID));
    memoryDC->DrawPoint(x, y);
}

// ---- Colour-swatch images ----

VaskColImageHolder::VaskColImageHolder(int xsize, int ysize, Color background, Color ring, Color ringOver,
                                       Color ringDown, Color current)
    : xsize(xsize), ysize(ysize), currentColour(current), backColour(background), ringColour(ring),
      ringOverColour(ringOver), ringDownColour(ringDown)
{
    VaskAssert(xsize > 0);
    VaskAssert(ysize > 0);
    // The cache must exist before RefillImageCache, which clears it first; the colours it draws
    // with are already set by the initialiser list.
    imageCache.reset(new VaskwxBitmapCache);
    RefillImageCache();
}

VaskColImageHolder::~VaskColImageHolder() = default;

void VaskColImageHolder::ChangeColour(Color colour)
{
    currentColour = colour;
    // The colour is painted into each cached bitmap, so all of them have to be drawn again.
    RefillImageCache();
}

void VaskColImageHolder::RefillImageCache()
{
    imageCache->Clear();
    wxImage image(xsize, ysize);
    const int cx = static_cast<int>(xsize * 0.5);
    const int cy = static_cast<int>(ysize * 0.5);
    const int outer = static_cast<int>(xsize * 0.5);
    // One less than the outer radius, which leaves a thin ring showing: xsize 16 gives centre 8,
    // outer 8 and inner 7. Both radii come from xsize alone.
    const int inner = static_cast<int>(xsize * 0.5 - 1);
    const struct
    {
        VASKIMAGETYPE slot;
        const Color *ring;
    } states[] = {
        {VIT_OFF, &ringColour}, {VIT_OFF_MOUSE_OVER, &ringOverColour}, {VIT_OFF_DOWN, &ringDownColour},
        {VIT_ON, &ringColour},  {VIT_ON_MOUSE_OVER, &ringOverColour},  {VIT_ON_DOWN, &ringDownColour},
    };
    for (const auto &state : states)
    {
        // A filter never owns its image: each one goes before the next is made.
        ::Clear(*CreateFilter(image), CtoCA(backColour));
        // The ring is a full disc that the inner disc then covers, so the order matters. On and
        // off states look alike; the ring colour alone tells normal, mouse-over and down apart.
        DrawCircle(*CreateFilter(image), cx, cy, outer, CtoCA(*state.ring), true);
        DrawCircle(*CreateFilter(image), cx, cy, inner, CtoCA(currentColour), true);
        // The bitmap takes its own pixels from the image, so the next state can clear and reuse
        // the image.
        imageCache->AssignImageOwn(state.slot, new wxBitmap(image));
    }
}

void BlitBitmap(wxDC &to, int x, int y, const wxBitmap &bitmap, int fromX)
{
    // fromX columns are skipped on the left: a width of 20 with fromX 5 copies 15 columns. With
    // nothing left to copy, the target stays as it was.
    if (!bitmap.IsOk() || bitmap.GetWidth() - fromX < 1 || bitmap.GetHeight() < 1)
        return;
    wxMemoryDC source;
    // Selecting as a source lets wx read a const bitmap without first making a private copy of its
    // data.
    source.SelectObjectAsSource(bitmap);
    // The final false ignores any mask, so the whole rectangle is copied.
    to.Blit(x, y, bitmap.GetWidth() - fromX, bitmap.GetHeight(), &source, fromX, 0, wxCOPY, false);
    source.SelectObject(wxNullBitmap);
}
