// The blob: its measures, its picture read back through OnDraw, made once.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "VaskBlobbyControl.h"
#include "VaskControlHint.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

class Blob : public ::testing::Test
{
protected:
    // As a fixture member the frame outlives the blobs, which live on each test's stack, so a
    // child control is gone before its parent.
    ShownFrame frame;
};

TEST_F(Blob, ABarThatSwellsIntoADiscInTheMiddle)
{
    VaskBlobbyControl blob(Color(0, 0, 1));
    blob.SetBackgroundCol(Color(1, 1, 1));
    EXPECT_EQ(blob.GetAllignmentPt(), 9);
    ASSERT_TRUE(blob.Create(frame, -1, nullptr, 0));
    EXPECT_EQ(wxSize(blob.GetWidth(), blob.GetHeight()), wxSize(19, 12));
    // Red is neither of the two expected colours, so red left in the picture would fail every
    // sample below.
    const wxBitmap drawn = DrawnBitmap(blob, 19, 12, *wxRED);
    const wxColour blue(0, 0, 255), white(255, 255, 255);
    struct Case
    {
        int x, y;
        wxColour colour;
    } cases[] = {
        {9, 0, blue}, {9, 11, blue}, {2, 5, white}, {16, 5, white}, {0, 0, blue},    {18, 0, blue},
        {9, 6, blue}, {4, 6, blue},  {3, 6, white}, {0, 11, white}, {18, 11, white}, {1, 5, white},
    };
    // Row 0 is blue even in the corners, while row 11 is blue in the middle and white in the
    // corners. In row 6 the disc begins between x = 3 (white) and x = 4 (blue).
    for (const Case &c : cases)
        EXPECT_EQ(PixelAt(drawn, c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(Blob, ThePictureIsMadeOnceAndPressesAndHintsChangeNothing)
{
    VaskBlobbyControl blob(Color(1, 0, 0));
    ASSERT_TRUE(blob.Create(frame, -1, nullptr, 0));
    // Create alone makes no picture; the first drawing does, so the pointer is taken after it.
    EXPECT_EQ(blob.GetPicture(), nullptr);
    const wxBitmap first = DrawnBitmap(blob, 19, 12);
    const wxBitmap *picture = blob.GetPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(PixelAt(first, 1, 5), wxColour(0, 0, 0));
    EXPECT_EQ(PixelAt(first, 9, 10), wxColour(255, 0, 0));

    // Green would show beside the disc if the picture were made again, where black was drawn
    // before.
    blob.SetBackgroundCol(Color(0, 1, 0));
    SendMouse(&blob, wxEVT_LEFT_DOWN, 9, 6);
    SendMouse(&blob, wxEVT_LEFT_UP, 9, 6);
    MonSizeChangeHint hint;
    blob.OnUpdate(0, nullptr, &hint);
    const wxBitmap again = DrawnBitmap(blob, 19, 12);
    EXPECT_EQ(blob.GetPicture(), picture);
    const wxImage a = first.ConvertToImage(), b = again.ConvertToImage();
    // Compares the RGB bytes of the whole picture, 19 * 12 * 3 = 684 of them.
    EXPECT_TRUE(std::equal(a.GetData(), a.GetData() + 19 * 12 * 3, b.GetData()));
}

} // namespace
