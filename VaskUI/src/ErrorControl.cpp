// Draws a tree row that reports an error: a dark red ground, the tree line with its circle, and
// the name, widget, value type and error as text. The constructor fetches the font and measures
// the name once, and OnDraw uses that height to centre it. Shapes go into an image first, the
// image becomes a bitmap for the text, and the bitmap is copied to the caller's DC.
#define VASK_SOURCE "src/VUIControls"
#include "ErrorControl.h"

#include <algorithm>
#include <memory>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "AssetManager.h"
#include "Drawing.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"
#include "VaskText.h"

ErrorControl::ErrorControl(int width, int height, AssetManager *assetman, std::string error, std::string name,
                           std::string widget, std::string valType)
    : m_width(width), m_height(height), m_name(std::move(name)), m_errorText(std::move(error)), m_assetman(assetman),
      m_widgetText(std::move(widget)), m_valTypeText(std::move(valType))
{
    VaskAssert(assetman != nullptr);
    m_assetman->GetFont("vui_control_name", m_nameFont);
    // Needs m_nameFont, so the font is fetched first.
    SetNameSizes();
}

ErrorControl::~ErrorControl() = default;

void ErrorControl::SetNameSizes()
{
    // wx makes no bitmap below 1 x 1; the measure does not depend on its size.
    wxBitmap scratch(std::max(1, GetMaxWidth()), std::max(1, GetMaxHeight()));
    wxMemoryDC dc(scratch);
    dc.SetFont(m_nameFont);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(ToWx(m_name), &w, &h);
    m_nameWidth = w;
    m_nameHeight = h;
}

void ErrorControl::OnDraw(wxDC *dc)
{
    const int W = m_width;
    const int H = m_height;
    if (W < 1 || H < 1)
        return;
    const int A = GetAllignmentPt();
    // The bottom 20 pixels hold the error text and the rest centres on c. With H = 60, B is 40 and
    // c is 20: the line runs from 0 to 17 and from 23 to 60, with the circle in the gap.
    const int B = H - 20;
    const int c = B / 2;
    const ColorA line = CtoCA(GetLineCol());
    wxImage image(W, H);
    {
        std::unique_ptr<Filter> f = CreateFilter(image);
        // Dark red whatever the tree's colours: this row stands for a fault.
        ::Clear(*f, ColorA(0.2, 0.0, 0.0, 1.0));
        ::DrawCircle(*f, A, c, 3, line, false);
        ::DrawLine(*f, A, 0, A, c - 3, line);
        ::DrawLine(*f, A, c + 3, A, H, line);
    }
    wxBitmap bitmap(image);
    {
        // This DC's scope ends before source is made, because a bitmap may be selected into only
        // one memory DC at a time.
        wxMemoryDC mdc(bitmap);
        mdc.SetTextForeground(CtoWxC(GetLineCol()));
        mdc.SetFont(m_nameFont);
        mdc.DrawText(ToWx(m_name), 0, static_cast<int>((B - m_nameHeight) / 2.0));
        mdc.SetFont(wxFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS)));
        mdc.DrawText(ToWx("Widget: " + m_widgetText), A + 20, static_cast<int>(0.5 * B + 0.5 - 15));
        mdc.DrawText(ToWx("ValType: " + m_valTypeText), A + 20, static_cast<int>(0.5 * B + 0.5 + 5));
        mdc.DrawText(ToWx("Error: " + m_errorText), 0, H - 20);
    }
    wxMemoryDC source(bitmap);
    dc->Blit(0, 0, GetMaxWidth(), GetMaxHeight(), &source, 0, 0, wxCOPY, false);
}
