// Builds a scroll bar whose two end buttons are drawn in code from the bar's line, fill and
// highlight colours. The button drawing starts from one right-hand outline, adds an arrow in the
// colour of the state, and mirrors the result before it goes into the base class's bitmap cache.
// Slider moves go straight on to the attached box.
#define VASK_SOURCE "src/MonsterScrollBar"
#include "MonsterScrollBar.h"

#include <wx/image.h>

#include "Drawing.h"
#include "Filter.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"
#include "VaskImageCache.h"
#include "VaskMonsterBox.h"

namespace {

void SmoothLine(wxImage &image, int x1, int y1, int x2, int y2, const wxColour &colour)
{
    DrawLine(*AntiAlias(CreateFilter(image)), x1, y1, x2, y2, WxCtoCA(colour));
}

// Returns a mirrored copy and leaves the input as it was; the caller owns the new bitmap.
wxBitmap *LeftRight(wxImage &in)
{
    wxImage out(in.GetWidth(), in.GetHeight());
    std::unique_ptr<Filter> to = CreateFilter(out);
    std::unique_ptr<Filter> from = CreateFilter(in);
    FlipHoz(*to, *from);
    return new wxBitmap(out);
}

} // namespace

MonsterScrollBar::MonsterScrollBar(const wxBitmap *, const wxBitmap *, const wxBitmap *, wxColour first,
                                   wxColour second, wxColour third, int x, int y, int height, wxWindow *parent, int id,
                                   VaskControlGroupValue *group, bool isPlain)
    : plain(isPlain)
{
    SetLeft(false);
    SetEndButtons(true);
    Create(first, second, third, x, y, height, parent, id, group, 0);
}

MonsterScrollBar::~MonsterScrollBar() = default;

void MonsterScrollBar::OnSliderChange()
{
    // A bar without a box still slides; the position then goes nowhere.
    if (box != nullptr)
        box->SetScrollPos(GetSliderVal());
}

void MonsterScrollBar::MakeButtonImages()
{
    // The base class fills the cache first: a plain bar keeps those images, and the others take
    // their size from them.
    VaskSimpleScrollBar::MakeButtonImages();
    if (plain)
        return;
    VaskwxBitmapCache *cache = UpImages();
    VaskAssert(cache != nullptr);
    const int w = cache->GetWidth(), h = cache->GetHeight();
    VaskAssert(w > 0 && h > 0);
    // The size has been read by now; Clear comes after it and before the new images go in.
    cache->Clear();
    wxImage outline(w, h);
    ::Clear(*CreateFilter(outline), WxCtoCA(FillColour()));
    DrawArc(*AntiAlias(CreateFilter(outline)), 2 * w - 1, 0, w - 1, 9, WxCtoCA(LineColour()));
    SmoothLine(outline, w - 1, 10, w - 1, h, LineColour());
    auto chevron = [&](const wxColour &colour) {
        wxImage image = outline.Copy();
        SmoothLine(image, 3, 7, 1, 11, colour);
        SmoothLine(image, 3, 7, 5, 11, colour);
        return image;
    };
    wxImage normal = chevron(LineColour());
    wxImage hot = chevron(HighlightColour());
    // Each slot owns its bitmap: off and off-down are two copies.
    cache->AssignImageOwn(VIT_OFF, LeftRight(normal));
    cache->AssignImageOwn(VIT_OFF_MOUSE_OVER, LeftRight(hot));
    cache->AssignImageOwn(VIT_OFF_DOWN, LeftRight(normal));
}
