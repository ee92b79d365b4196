// The colour button row: the swatch's place and the row's width, the swatch
// repainted by SetValue (read through the swatch holder's state images and
// the button's own drawing), the push request, and the ring's looks.
#include <gtest/gtest.h>

#include "VUITreeColorButton.h"
#include "VUITreeTestSupport.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// Pins the alignment point to 40, so that positions do not hang on how wide the font makes the
// name: the swatch lands at 40 + 25 = 65 and the row is 40 + 52 = 92 wide.
class At40 : public VUITreeColorButton
{
public:
    explicit At40(Color colour) : VUITreeColorButton(&ShippedAssets(), "Tint", false, colour) {}
    int GetAllignmentPt() override { return 40; }
};

class ColourRow : public TreeRowTest
{
protected:
    // Hides the inherited InTree, so the call inside has to name the base class to reach it.
    At40 *InTree(Color colour) { return TreeRowTest::InTree(new At40(colour)); }
};

const VASKIMAGETYPE kStates[] = {VIT_OFF, VIT_ON, VIT_OFF_MOUSE_OVER, VIT_ON_MOUSE_OVER, VIT_OFF_DOWN, VIT_ON_DOWN};

// Reads the middle of a 17 by 17 state image. A state without an image gives an invalid colour,
// which equals none of the expected ones, so the check fails instead of reading through null.
wxColour StateCentre(const VUITreeColorButton &row, VASKIMAGETYPE state)
{
    const wxBitmap *image = nullptr;
    if (!row.GetSwatch()->GetImageCache()->GetImage(state, image))
        return wxColour();
    return PixelAt(*image, 8, 8);
}

wxColour ButtonPixel(VaskPushButton *button, int x, int y)
{
    // Draws the button anew at each call, so the pixel shows its state at that moment.
    return PixelAt(DrawnBitmap(*button, 17, 17), x, y);
}

TEST_F(ColourRow, TheSwatchSitsTwentyFivePixelsRightOfTheAlignmentPoint)
{
    At40 *row = InTree(Color(1, 0, 0));
    VaskPushButton *button = row->GetPushButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(wxSize(button->GetWidth(), button->GetHeight()), wxSize(17, 17));
    EXPECT_EQ(wxPoint(button->GetPosX(), button->GetPosY()), wxPoint(65, 8));
    EXPECT_EQ(row->GetMaxWidth(), 40 + 52);
    EXPECT_EQ(row->GetImageCache(), row->GetSwatch()->GetImageCache());
    for (VASKIMAGETYPE state : kStates)
        EXPECT_EQ(StateCentre(*row, state), wxColour(255, 0, 0)) << state;
}

TEST_F(ColourRow, SetValueRepaintsEveryStateAndGivesTheColourBack)
{
    At40 *row = InTree(Color(1, 0, 0));
    VaskPushButton *button = row->GetPushButton();
    // Drawn once before the write as well, so a picture kept from this first paint would show up
    // as red further down.
    EXPECT_EQ(ButtonPixel(button, 8, 8), wxColour(255, 0, 0));
    row->SetValue(Color(0, 1, 0));
    for (VASKIMAGETYPE state : kStates)
        EXPECT_EQ(StateCentre(*row, state), wxColour(0, 255, 0)) << state;
    EXPECT_EQ(ButtonPixel(button, 8, 8), wxColour(0, 255, 0));
    Color back;
    row->GetValue(back);
    EXPECT_EQ(back, Color(0, 1, 0));
    EXPECT_TRUE(recorder.hints.empty());
}

TEST_F(ColourRow, AValueSetBeforeCreateIsTheOneCreatePaints)
{
    auto *row = new At40(Color(1, 0, 0));
    row->SetValue(Color(0, 0, 1));
    // There is no swatch to paint yet; the row itself holds the colour until Create builds one.
    EXPECT_EQ(row->GetSwatch(), nullptr);
    AddToEnd(tree, row);
    tree->RefreshTree();
    for (VASKIMAGETYPE state : kStates)
        EXPECT_EQ(StateCentre(*row, state), wxColour(0, 0, 255)) << state;
}

TEST_F(ColourRow, APressAsksForAnEditorAndLeavesTheColour)
{
    At40 *row = InTree(Color(0.5, 0.25, 1));
    SendMouse(row->GetPushButton(), wxEVT_LEFT_DOWN, 8, 8);
    SendMouse(row->GetPushButton(), wxEVT_LEFT_UP, 8, 8);
    ASSERT_EQ(recorder.hints.size(), 1u);
    EXPECT_EQ(*recorder.hints[0].type, typeid(NodeButtonPushHint));
    EXPECT_EQ(recorder.hints[0].nodeID, row->GetVUIControlNode()->GetNodeID());
    Color back;
    row->GetValue(back);
    // The row gives back the colour it was given, not one read from the pixels: 0.5 has no exact
    // value in a byte, as 0.5 * 255 is 127.5.
    EXPECT_EQ(back, Color(0.5, 0.25, 1));
}

TEST_F(ColourRow, TheRingTakesTheMouseOverColourWhileOverAndWhilePressed)
{
    At40 *row = InTree(Color(0, 0, 1));
    const wxColour line = CtoWxC(row->GetLineCol());
    const wxColour over = CtoWxC(row->GetMouseOverCol());
    // If the two colours were equal, the ring checks below could not tell the states apart.
    ASSERT_NE(line, over);
    VaskPushButton *button = row->GetPushButton();
    // (8, 0) lies on the ring, outside the inner disc.
    EXPECT_EQ(ButtonPixel(button, 8, 0), line);
    EXPECT_EQ(ButtonPixel(button, 8, 8), wxColour(0, 0, 255));
    SendMouse(button, wxEVT_ENTER_WINDOW, 8, 8);
    EXPECT_EQ(ButtonPixel(button, 8, 0), over);
    SendMouse(button, wxEVT_LEFT_DOWN, 8, 8);
    EXPECT_EQ(ButtonPixel(button, 8, 0), over);
    EXPECT_EQ(ButtonPixel(button, 0, 8), over);
    SendMouse(button, wxEVT_LEFT_UP, 8, 8);
    // (30, 30) lies outside the 17 by 17 button.
    SendMouse(button, wxEVT_LEAVE_WINDOW, 30, 30);
    EXPECT_EQ(ButtonPixel(button, 8, 0), line);
    // The corner is about 11 pixels from the centre, beyond the ring's 8, so the row's background
    // shows there.
    EXPECT_EQ(ButtonPixel(button, 0, 0), CtoWxC(row->GetBackgroundCol()));
}

} // namespace
