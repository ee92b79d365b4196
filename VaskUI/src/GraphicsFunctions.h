// Moving pixels and colours between the engine's images (Bitmap, BitmapA,
// Color, ColorA, Filter) and the GUI library's (wxImage, wxBitmap, wxColour),
// and the filters that let the engine's drawing functions paint GUI images.
//
// An image that is not IsOk() counts as 0 x 0 here: wx makes no image of size
// 0 and asserts when such an image is asked for its size.
#ifndef VASKUI_GRAPHICSFUNCTIONS_H
#define VASKUI_GRAPHICSFUNCTIONS_H

#include <memory>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "Bitmap.h"
#include "Color.h"
#include "Filter.h"
#include "VaskImageCache.h"

// Image conversions; the source is not changed. A false answer means the
// destination could not be made; then no pixel has been written.
bool ConvertTo(Bitmap &out, const wxImage &in);
bool ConvertTo(BitmapA &out, const wxImage &in); // alpha 255 everywhere
bool ConvertTo(wxImage &out, const Bitmap &in);
bool ConvertTo(wxImage &out, const BitmapA &in); // alpha dropped
bool ConvertTo(wxBitmap &out, const Bitmap &in);
bool ConvertTo(wxBitmap &out, const BitmapA &in);
// out shares in's pixel data (reference counted); no pixel is copied.
bool Copy(wxImage &out, const wxImage &in);
// out becomes base with overlay drawn over it at (x, y); base and overlay stay as they are.
bool BlitwxImage(wxImage &out, BitmapA &base, BitmapA &overlay, int x, int y);
bool BlitwxImage(wxImage &out, Bitmap &base, Bitmap &overlay, int x, int y);
// A plain copy (no mask) of bitmap's columns from fromX on to (x, y) of to;
// nothing for a bitmap that is not IsOk() or has no such column.
void BlitBitmap(wxDC &to, int x, int y, const wxBitmap &bitmap, int fromX = 0);

// Colour conversions; alpha is ignored both ways. Engine components become
// bytes by 255 x component, saturated to 0..255 (NaN gives 0) and truncated,
// so 0.5 gives 127; a colour that is not IsOk() reads as black.
Color WxCtoC(wxColour colour);
ColorA WxCtoCA(wxColour colour);
wxColour CtoWxC(Color colour);
wxColour CAtoWxC(ColorA colour);

// Every pixel of the image becomes the colour.
bool ClearwxImage(wxImage &image, const Color &colour);

// Writes out (RGBA, the mask's size) from a GUI image used as a grey mask:
// g = (red + green + blue) / 3 of the mask pixel at the same place.
// "Map" alpha is 255 where g > 0, else 0; "Set" alpha is g. "Map" colours
// blend the colour over out's by g / 255; "Set" colours are colour x g.
bool MapAlphaFromGrey(BitmapA &out, const wxImage &grey);
bool MapColoursFromGrey(BitmapA &out, const wxImage &grey, const Color &colour);
bool MapAllFromGrey(BitmapA &out, const wxImage &grey, const Color &colour);
bool SetAlphaFromGrey(BitmapA &out, const wxImage &grey);
bool SetColoursFromGrey(BitmapA &out, const wxImage &grey, const Color &colour);
bool SetAllFromGrey(BitmapA &out, const wxImage &grey, const Color &colour);

// Mirrors in into out (two different filters): left to right, top to bottom.
bool FlipHoz(Filter &out, Filter &in);
bool FlipVert(Filter &out, Filter &in);

// Every pixel of out (which keeps its size and must have in's format) becomes
// a filtered sample of in.
bool Scale(BitmapA &out, BitmapA &in);
bool Scale(Bitmap &out, Bitmap &in);

// A GUI image as a filter: the engine's drawing functions paint it in place.
// The image has no alpha here: reads give alpha 1, writes ignore it.
class BasicwxImageFilter : public Filter
{
public:
    explicit BasicwxImageFilter(wxImage &image) : image(image) {}
    ~BasicwxImageFilter() override {}

    bool WritePixel(int x, int y, ColorA &colour) override;
    bool ReadPixel(ColorA &colour, int x, int y) const override;
    bool WritePixelI(int x, int y, ColorA &colour, double intensity) override;
    bool WritePoint(double x, double y, ColorA &colour) override;
    bool ReadPoint(ColorA &colour, double x, double y) const override;
    bool WritePointI(double x, double y, ColorA &colour, double intensity) override;
    int GetWidth() const override;
    int GetHeight() const override;
    // Destroys the image's data: the caller's image becomes empty.
    void Clear() override;
    // Re-creates the caller's image at that size (empty for a size below 1).
    void Create(int width, int height) override;

private:
    wxImage &image; // not owned; outlives the filter

    bool Inside(int x, int y) const;
};

// The image outlives the filter.
std::unique_ptr<Filter> CreateFilter(wxImage &image);

// Shows a target filter live in a GUI bitmap and makes the writes undoable:
// writes go through an undo recorder to the target and are mirrored point by
// point into the bitmap, which a memory DC holds; UnDo reverts both.
class wxBitmapUnDoFilter : public Filter
{
public:
    explicit wxBitmapUnDoFilter(Filter &target); // target outlives the filter
    ~wxBitmapUnDoFilter() override;
    wxBitmapUnDoFilter(const wxBitmapUnDoFilter &) = delete;
    wxBitmapUnDoFilter &operator=(const wxBitmapUnDoFilter &) = delete;

    // The DC that holds the bitmap; valid until the next rebuild (Initialize,
    // Clear, Create) or the filter's end, so ask again after those.
    wxMemoryDC *GetwxDC();
    // Begins a new undo step and rebuilds the bitmap from the target.
    void Initialize();
    // Reverts the writes of the step in the bitmap and in the target.
    void UnDo();
    void updatebitmap();

    bool WritePixel(int x, int y, ColorA &colour) override;
    bool ReadPixel(ColorA &colour, int x, int y) const override;
    bool WritePixelI(int x, int y, ColorA &colour, double intensity) override;
    bool WritePoint(double x, double y, ColorA &colour) override;
    bool ReadPoint(ColorA &colour, double x, double y) const override;
    bool WritePointI(double x, double y, ColorA &colour, double intensity) override;
    int GetWidth() const override;
    int GetHeight() const override;
    void Clear() override;
    void Create(int width, int height) override;

private:
    std::unique_ptr<UnDoFilter> recorder;
    wxBitmap bitmap;
    std::unique_ptr<wxMemoryDC> memoryDC;

    void NewBitmap(int width, int height);
    void ReleaseDC();
    void DrawPixel(int x, int y, const ColorA &colour);
};

// The state images of a round colour-swatch button, drawn in code: a disc of
// the current colour inside a one-pixel ring whose colour shows the state
// (normal for off and on, over, down), on the background. The radii follow the
// width alone. Every colour change redraws all six images in the same cache.
class VaskColImageHolder
{
public:
    VaskColImageHolder(int xsize, int ysize, Color background, Color ring, Color ringOver, Color ringDown,
                       Color current);
    virtual ~VaskColImageHolder();
    VaskColImageHolder(const VaskColImageHolder &) = delete;
    VaskColImageHolder &operator=(const VaskColImageHolder &) = delete;

    // Always redraws; bitmaps taken from the cache before are deleted.
    void ChangeColour(Color colour);
    // The same cache for the holder's life; the holder keeps it.
    const VaskwxBitmapCache *GetImageCache() const { return imageCache.get(); }
    Color GetCurrentColour() const { return currentColour; }
    void RefillImageCache();

private:
    int xsize;
    int ysize;
    Color currentColour;
    Color backColour;
    Color ringColour;
    Color ringOverColour;
    Color ringDownColour;
    std::unique_ptr<VaskwxBitmapCache> imageCache;
};

#endif
