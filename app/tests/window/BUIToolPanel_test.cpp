// A tool panel shown in a frame paints its whole picture, read back from the
// window itself: the frame-top image at the top, the frame image below it,
// and the background colour under both.
#include "ShellTestSupport.h"

#include <chrono>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "BUIToolPanel.h"

namespace {

const wxColour kTop(200, 30, 30), kFrame(30, 200, 30), kBackground(30, 30, 200);
constexpr int kW = 60, kH = 50, kTopH = 10, kFrameH = 20;

wxBitmap Filled(int w, int h, const wxColour &c)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), c.Red(), c.Green(), c.Blue());
    return wxBitmap(image);
}

class TestPanel : public BUIToolPanel
{
public:
    TestPanel(wxWindow *parent, const wxBitmap &top, const wxBitmap &frame)
        : BUIToolPanel(parent, wxID_ANY, wxPoint(10, 10), wxSize(kW, kH), 0)
    {
        m_look.Create(kW, kH, &top, &frame);
        m_backgroundColour = kBackground;
    }
};

wxColour At(const wxImage &image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The window's pixels once its picture is there (or after two seconds).
wxImage Shown(wxWindow &window)
{
    wxImage image;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    do
    {
        Pump(2);
        wxBitmap shot(kW, kH, 24);
        {
            wxClientDC from(&window);
            wxMemoryDC to(shot);
            to.Blit(0, 0, kW, kH, &from, 0, 0);
        }
        image = shot.ConvertToImage();
    } while (At(image, kW / 2, kH - 1) != kBackground && std::chrono::steady_clock::now() < end);
    return image;
}

TEST(BUIToolPanel, APaintShowsTheFrameTopTheFrameAndTheBackgroundBelow)
{
    const wxBitmap top = Filled(kW, kTopH, kTop), frame = Filled(kW, kFrameH, kFrame);
    auto *window = new wxFrame(nullptr, wxID_ANY, "tool panel", wxPoint(0, 0), wxSize(100, 100), wxNO_BORDER);
    auto *panel = new TestPanel(window, top, frame);
    window->Show();
    panel->Show(true);
    panel->Refresh(true);
    const wxImage image = Shown(*panel);
    for (int x : {0, kW / 2, kW - 1})
    {
        EXPECT_EQ(At(image, x, 0), kTop) << x;
        EXPECT_EQ(At(image, x, kTopH - 1), kTop) << x;
        EXPECT_EQ(At(image, x, kTopH), kFrame) << x;
        EXPECT_EQ(At(image, x, kTopH + kFrameH - 1), kFrame) << x;
        EXPECT_EQ(At(image, x, kTopH + kFrameH), kBackground) << x;
        EXPECT_EQ(At(image, x, kH - 1), kBackground) << x;
    }
    window->Destroy();
    Pump(2);
}

} // namespace
