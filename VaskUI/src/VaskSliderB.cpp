// Draws a slider without bitmaps: a line from the left edge to the knob and a smoothed round knob,
// on a plain ground. OnDraw renders into m_pImage through filters, turns that image into a bitmap
// and copies it to the window. The control owns m_pImage, which Setup allocates and the destructor
// deletes.
#define VASK_SOURCE "src/VaskSliderB"
#include "VaskSliderB.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

#include "Drawing.h"
#include "Filter.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"

VaskSliderB::VaskSliderB() = default;

VaskSliderB::VaskSliderB(wxColour ground, wxColour line, int x, int y, int width, int height, wxWindow *parent, int id,
                         VaskControlGroupValue *group, long style)
    : VaskSlider(x, y, height, width, parent, id, group, style)
{
    Setup(ground, line, width, height);
}

VaskSliderB::~VaskSliderB()
{
    delete m_pImage;
}

bool VaskSliderB::Create(wxColour ground, wxColour line, int x, int y, int width, int height, wxWindow *parent, int id,
                         VaskControlGroupValue *group, long style)
{
    // Setup overwrites the pointer without deleting, so an image from an earlier Create has to go
    // first.
    delete m_pImage;
    m_pImage = nullptr;
    const bool made = VaskSlider::Create(x, y, height, width, parent, id, group, style);
    Setup(ground, line, width, height);
    return made;
}

void VaskSliderB::Setup(const wxColour &ground, const wxColour &line, int width, int height)
{
    m_ground = ground;
    m_line = line;
    SetupSlider(0, 12, 12, -1);
    m_pImage = new wxImage(std::max(width, 1), std::max(height, 1));
}

void VaskSliderB::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    if (m_pImage == nullptr)
        return;
    const int p = GetCurPosition();
    // Centres the 12 pixel knob in the height: a height of 20 gives g = 4, so the knob spans 4 to
    // 15.
    const int g = (m_sliderHeight - 12) >> 1;
    const ColorA line = WxCtoCA(m_line);
    {
        BasicwxImageFilter plain(*m_pImage);
        ::Clear(plain, WxCtoCA(m_ground));
        // Drawn unsmoothed; only the arc goes through the anti-alias filter.
        DrawLine(plain, 0, g, p, g, line);
        DumbAntiAliasFilter smooth(plain);
        DrawArc(smooth, p, g, p + 11, g + 11, line);
    }
    // Made after the block, when both filters are gone and the drawing is complete.
    const wxBitmap bitmap(*m_pImage);
    wxMemoryDC source;
    source.SelectObjectAsSource(bitmap);
    int cw = 0, ch = 0;
    GetClientSize(&cw, &ch);
    dc->Blit(0, 0, cw, ch, &source, 0, 0, wxCOPY, false);
}
