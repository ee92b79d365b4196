#define VASK_SOURCE "src/VUIControls"
#include "VaskBlobbyControl.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "Drawing.h"
#include "Filter.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"

VaskBlobbyControl::VaskBlobbyControl(Color colour) : m_colour(colour) {}

VaskBlobbyControl::~VaskBlobbyControl()
{
    delete blitimage;
    blitimage = nullptr;
}

void VaskBlobbyControl::MakeBlobbyImage()
{
    VaskAssert(blitimage == nullptr);
    const int W = GetMaxWidth();
    const int H = GetMaxHeight();
    const ColorA background = CtoCA(GetBackgroundCol());
    const ColorA blob = CtoCA(m_colour);
    wxImage image(W, H);
    // A filter never owns its image: each step draws through a new one.
    ::Clear(*CreateFilter(image), background);
    ::Clear(*Crop(0, 0, W, static_cast<int>(H * 0.5), CreateFilter(image)), blob);
    DrawCircle(*CreateFilter(image), static_cast<int>(W * 0.5), static_cast<int>(H * 0.5), 5, blob, true);
    // The side discs carve the bar's ends into curves running into the centre disc.
    DrawCircle(*CreateFilter(image), W + 1, static_cast<int>(H * 0.5 - 1), 5, background, true);
    DrawCircle(*CreateFilter(image), -2, static_cast<int>(H * 0.5 - 1), 5, background, true);
    blitimage = new wxBitmap(image);
}

void VaskBlobbyControl::OnDraw(wxDC *dc)
{
    if (blitimage == nullptr)
        MakeBlobbyImage();
    wxMemoryDC source(*blitimage);
    dc->Blit(0, 0, GetMaxWidth(), GetMaxHeight(), &source, 0, 0, wxCOPY, false);
    source.SelectObject(wxNullBitmap);
}
