// The multi-column list's scroll bar on a shown frame: plain bars keep the
// base's arrow images, drawn bars get the rounded top arrow (chevron in the
// first colour, third colour on hover, pressed as not pressed), the edge line
// on the left, and a bar without a list changes only itself.
#include "ControlTestSupport.h"

#include "MonsterScrollBar.h"
#include "VaskSimpleScrollBar.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

const wxColour kFirst(240, 220, 10);
const wxColour kSecond(20, 30, 90);
const wxColour kThird(230, 40, 40);

wxImage Slot(const VaskwxBitmapCache *cache, VASKIMAGETYPE slot)
{
    const wxBitmap *image = nullptr;
    cache->GetImage(slot, image);
    return image != nullptr ? image->ConvertToImage() : wxImage();
}

bool SameImage(const wxImage &a, const wxImage &b)
{
    return a.IsOk() && b.IsOk() && a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

wxColour At(const wxImage &image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Pixels of the image nearer to `colour` than to the fill.
int Near(const wxImage &image, const wxColour &colour)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const wxColour c = At(image, x, y);
            auto d = [&](const wxColour &o) {
                return std::abs(c.Red() - o.Red()) + std::abs(c.Green() - o.Green()) + std::abs(c.Blue() - o.Blue());
            };
            if (d(colour) < d(kSecond))
                ++n;
        }
    return n;
}

class MonsterScrollBarTest : public ::testing::Test
{
protected:
    std::unique_ptr<MonsterScrollBar> Bar(bool plain)
    {
        return std::make_unique<MonsterScrollBar>(nullptr, nullptr, nullptr, kFirst, kSecond, kThird, 10, 0, 150, frame,
                                                  -1, nullptr, plain);
    }
    ShownFrame frame;
};

TEST_F(MonsterScrollBarTest, PlainBarKeepsTheBaseArrowImages)
{
    auto bar = Bar(true);
    VaskSimpleScrollBar base;
    ASSERT_TRUE(base.Create(kFirst, kSecond, kThird, 40, 0, 150, frame, -1, nullptr, 0));
    ASSERT_NE(bar->GetUpImages(), nullptr);
    for (VASKIMAGETYPE slot : {VIT_OFF, VIT_OFF_MOUSE_OVER, VIT_OFF_DOWN, VIT_DISABLED_OFF})
        EXPECT_TRUE(SameImage(Slot(bar->GetUpImages(), slot), Slot(base.GetUpImages(), slot))) << slot;
    EXPECT_FALSE(bar->GetLeft());
    EXPECT_TRUE(bar->GetEndButtons());
    EXPECT_EQ(bar->GetBox(), nullptr);
}

TEST_F(MonsterScrollBarTest, DrawnBarRedrawsTheTopArrowWithTheOutlineOnTheLeft)
{
    auto bar = Bar(false);
    VaskSimpleScrollBar base;
    ASSERT_TRUE(base.Create(kFirst, kSecond, kThird, 40, 0, 150, frame, -1, nullptr, 0));
    const VaskwxBitmapCache *up = bar->GetUpImages();
    ASSERT_NE(up, nullptr);
    const wxImage off = Slot(up, VIT_OFF), over = Slot(up, VIT_OFF_MOUSE_OVER), down = Slot(up, VIT_OFF_DOWN);
    ASSERT_TRUE(off.IsOk());
    EXPECT_EQ(off.GetWidth(), 11);
    EXPECT_EQ(off.GetHeight(), 12);
    EXPECT_FALSE(SameImage(off, Slot(base.GetUpImages(), VIT_OFF)));
    // Off and pressed look alike but are two bitmaps, each owned once.
    EXPECT_TRUE(SameImage(off, down));
    const wxBitmap *a = nullptr, *b = nullptr;
    up->GetImage(VIT_OFF, a);
    up->GetImage(VIT_OFF_DOWN, b);
    EXPECT_NE(a, b);
    const wxBitmap *disabled = nullptr;
    up->GetImage(VIT_DISABLED_OFF, disabled);
    EXPECT_EQ(disabled, nullptr);
    // The outline runs down the left edge below the arc.
    EXPECT_EQ(At(off, 0, 10), kFirst);
    EXPECT_EQ(At(off, 0, 11), kFirst);
    // The chevron's tip, mirrored to x = 7: first colour, third on hover.
    EXPECT_GT(Near(wxImage(off).GetSubImage(wxRect(5, 6, 5, 6)), kFirst), 3);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 11; ++x)
            EXPECT_NE(At(off, x, y), kThird) << x << "," << y;
    EXPECT_GT(Near(wxImage(over).GetSubImage(wxRect(5, 6, 5, 6)), kThird), 3);
    // The down arrow is the base's.
    EXPECT_TRUE(SameImage(Slot(bar->GetDownImages(), VIT_OFF), Slot(base.GetDownImages(), VIT_OFF)));
}

TEST_F(MonsterScrollBarTest, EdgeLineLiesOnTheLeft)
{
    auto bar = Bar(true);
    const wxImage drawn = DrawnBitmap(*bar, 11, 150).ConvertToImage();
    EXPECT_EQ(At(drawn, 0, 70), kFirst);
    EXPECT_NE(At(drawn, 10, 70), kFirst);
}

TEST_F(MonsterScrollBarTest, WithoutAListOnlyTheBarChanges)
{
    auto bar = Bar(false);
    bar->SetSliderVal(1.0, true);
    EXPECT_DOUBLE_EQ(bar->GetSliderVal(), 1.0);
}

} // namespace
