/*
 * Checks that the thumbnail window paints its image unscaled from the top left corner, cuts off
 * what does not fit and shows its background colour elsewhere. Each test sets an image, lets Draw
 * paint into a bitmap of the window's size and counts the pixels that differ from the expected
 * colour.
 */
#include "ShellTestSupport.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "VaskThumbNailWindow.h"

namespace {

const wxColour kBackground(30, 60, 90);

class ThumbNailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "thumbnail", wxPoint(0, 0), wxSize(200, 200), wxNO_BORDER);
        window = new VaskThumbNailWindow(frame, 7, wxPoint(10, 10), wxSize(60, 40), 0);
        window->SetBackgroundColour(kBackground);
        frame->Show();
        Pump();
    }
    void TearDown() override
    {
        // The window borrows the test's image, which dies with the test.
        window->SetThumbNail(nullptr);
        frame->Destroy();
        Pump(2);
    }

    // What Draw paints, as the window's own size.
    wxImage Drawn()
    {
        wxBitmap bitmap(60, 40, 24);
        {
            // The inner block ends the device context, which releases the bitmap before it is
            // converted.
            wxMemoryDC dc(bitmap);
            // White is neither the background nor an image colour here, so a pixel that Draw
            // leaves untouched counts as wrong.
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            window->Draw(dc);
        }
        return bitmap.ConvertToImage();
    }

    static wxImage Filled(int w, int h, const wxColour &c)
    {
        wxImage image(w, h);
        image.SetRGB(wxRect(0, 0, w, h), c.Red(), c.Green(), c.Blue());
        return image;
    }

    static wxColour At(const wxImage &image, int x, int y)
    {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }

    // How many pixels of the rectangle differ from the colour.
    static int Off(const wxImage &image, const wxRect &r, const wxColour &c)
    {
        // Each comparison adds 0 or 1, so 0 means that the whole rectangle has the colour.
        int off = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                off += At(image, x, y) != c;
        return off;
    }

    wxFrame *frame = nullptr;
    VaskThumbNailWindow *window = nullptr;
};

TEST_F(ThumbNailTest, WithoutThumbnailShowsOnlyTheBackground)
{
    EXPECT_EQ(window->GetThumbNail(), nullptr);
    EXPECT_EQ(window->GetId(), 7);
    EXPECT_EQ(Off(Drawn(), wxRect(0, 0, 60, 40), kBackground), 0);
}

TEST_F(ThumbNailTest, LargerImageIsClippedAtTheEdges)
{
    wxImage big = Filled(100, 100, wxColour(200, 40, 40));
    // One marker pixel inside the window's part, one outside it.
    big.SetRGB(59, 39, 10, 220, 10);
    // The window is 60 by 40, so x = 59 is its last column and this pixel falls just outside.
    big.SetRGB(60, 39, 10, 10, 220);
    window->SetThumbNail(&big);
    EXPECT_EQ(window->GetThumbNail(), &big);
    const wxImage drawn = Drawn();
    EXPECT_EQ(At(drawn, 59, 39), wxColour(10, 220, 10));
    // The two rectangles together cover everything but the marker at (59, 39): first all columns
    // except the last, then all rows except the last.
    EXPECT_EQ(Off(drawn, wxRect(0, 0, 59, 40), wxColour(200, 40, 40)), 0);
    EXPECT_EQ(Off(drawn, wxRect(0, 0, 60, 39), wxColour(200, 40, 40)), 0);
}

TEST_F(ThumbNailTest, SmallerImageLeavesBackgroundRightAndBelow)
{
    const wxImage small = Filled(20, 10, wxColour(40, 200, 40));
    window->SetThumbNail(&small);
    const wxImage drawn = Drawn();
    EXPECT_EQ(Off(drawn, wxRect(0, 0, 20, 10), wxColour(40, 200, 40)), 0);
    // The strip to the right and the strip below overlap in the corner and cover all that the 20
    // by 10 image leaves free.
    EXPECT_EQ(Off(drawn, wxRect(20, 0, 40, 40), kBackground), 0);
    EXPECT_EQ(Off(drawn, wxRect(0, 10, 60, 30), kBackground), 0);
}

TEST_F(ThumbNailTest, ClearingTheThumbnailShowsTheBackgroundAgain)
{
    const wxImage small = Filled(20, 10, wxColour(40, 200, 40));
    window->SetThumbNail(&small);
    Pump();
    window->SetThumbNail(nullptr);
    Pump();
    EXPECT_EQ(Off(Drawn(), wxRect(0, 0, 60, 40), kBackground), 0);
}

} // namespace
