// The code-drawn scroll bar on a shown frame through a subclass that counts
// OnSliderChange: values and fractions, the tab's geometry and images read
// back from OnDraw into a bitmap, drags synthesised through the bar's own
// handlers, arrow steps through OnUpdate and once through the real repeat
// timer, the arrow images, and bars without a usable size.
#include "ControlTestSupport.h"

#include <cmath>
#include <limits>

#include "VaskControlHint.h"
#include "VaskMomentBtn.h"
#include "VaskSimpleScrollBar.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// The three colours differ clearly, so a pixel read back tells outline, fill and highlight apart.
const wxColour kLine(240, 220, 10);
const wxColour kFill(20, 30, 90);
const wxColour kHot(230, 40, 40);
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Counts the change notifications, while its base counts refreshes, so a test can tell a silent
// change from a reported one.
class CountingBar : public RecordingControlOf<VaskSimpleScrollBar>
{
public:
    void OnSliderChange() override { ++changes; }
    int changes = 0;
};

class VaskSimpleScrollBarTest : public ::testing::Test
{
protected:
    // The default height of 124 leaves a track of 100 between two arrow buttons of 12, so a
    // fraction reads directly as a percentage of the track. The fraction is set after Create, and
    // the caller's pointer must go before the frame does.
    std::unique_ptr<CountingBar> Bar(int h = 124, double fraction = 0.2)
    {
        auto bar = std::make_unique<CountingBar>();
        EXPECT_TRUE(bar->Create(kLine, kFill, kHot, 20, 10, h, frame, 70, nullptr, 0));
        bar->SetFractionVal(fraction);
        return bar;
    }
    static wxImage Drawn(VaskSimpleScrollBar &bar) { return DrawnBitmap(bar, 11, bar.GetHeight()).ConvertToImage(); }
    static wxColour At(const wxImage &image, int x, int y)
    {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
    // The rows where column 0 shows the colour: the tab's outline.
    static std::pair<int, int> Run(const wxImage &image, const wxColour &colour)
    {
        // Without a match both rows stay -1. Only the first and last matching rows are kept, so a
        // gap between them goes unnoticed.
        int first = -1, last = -1;
        for (int y = 0; y < image.GetHeight(); ++y)
            if (At(image, 0, y) == colour)
            {
                if (first < 0)
                    first = y;
                last = y;
            }
        return {first, last};
    }
    // Pixels other than the fill in the rectangle.
    static int Ink(const wxImage &image, const wxRect &r)
    {
        int n = 0;
        // GetBottom and GetRight are the last row and column inside the rectangle, hence the
        // inclusive loops.
        for (int y = r.GetTop(); y <= r.GetBottom(); ++y)
            for (int x = r.GetLeft(); x <= r.GetRight(); ++x)
                if (At(image, x, y) != kFill)
                    ++n;
        return n;
    }

    ShownFrame frame;
};

TEST_F(VaskSimpleScrollBarTest, ValuesAreClampedAndAnEqualValueChangesNothing)
{
    auto bar = Bar();
    struct Case
    {
        double in, stored;
    };
    // The cases share one bar and depend on their order: NaN is ignored, so the 0.25 stored just
    // before it must still be there.
    for (const Case &c : {Case{1.5, 1.0}, Case{-0.2, 0.0}, Case{0.25, 0.25}, Case{kNaN, 0.25}})
    {
        bar->SetSliderVal(c.in, false);
        EXPECT_EQ(bar->GetSliderVal(), c.stored) << c.in;
    }
    // Passing false stores the value without calling OnSliderChange, even when the value really
    // changed.
    EXPECT_EQ(bar->changes, 0);
    bar->SetSliderVal(0.5, true);
    EXPECT_EQ(bar->changes, 1);
    // Setting the same value again must cost neither a notification nor a repaint.
    const int refreshes = bar->refreshes;
    bar->SetSliderVal(0.5, true);
    EXPECT_EQ(bar->changes, 1);
    EXPECT_EQ(bar->refreshes, refreshes);
    // Infinity is ignored like NaN, not clamped to 1.0 as the finite 1.5 was, so 0.5 stays.
    bar->SetSliderVal(std::numeric_limits<double>::infinity(), true);
    EXPECT_EQ(bar->GetSliderVal(), 0.5);
    EXPECT_EQ(bar->changes, 1);
}

TEST_F(VaskSimpleScrollBarTest, TheTrackAndTheTabHeights)
{
    auto bar = Bar(124, 0.2);
    EXPECT_EQ(bar->GetWidth(), 11);
    EXPECT_EQ(bar->GetScrollStart(), 12);
    EXPECT_EQ(bar->GetScrollHeight(), 100);
    // A fifth of the 100 pixel track would be 20, below the least tab height of 29. At 0.29 the
    // tab is just at that limit, and at 0.5 it is 50 by the fraction alone.
    EXPECT_EQ(bar->GetTabHeight(), 29); // 20, raised
    bar->SetFractionVal(0.29);
    EXPECT_EQ(bar->GetTabHeight(), 29);
    bar->SetFractionVal(0.5);
    EXPECT_EQ(bar->GetTabHeight(), 50);
    struct Case
    {
        double in, stored;
    };
    // Fractions are held between 0.0001 and 0.9999, so neither end value is ever stored. NaN
    // leaves the 0.4 of the case before it, which gives the tab height of 40 checked after the
    // loop.
    for (const Case &c : {Case{2.0, 0.9999}, Case{0.0, 0.0001}, Case{-1.0, 0.0001}, Case{0.4, 0.4}, Case{kNaN, 0.4}})
    {
        bar->SetFractionVal(c.in);
        EXPECT_DOUBLE_EQ(bar->GetFractionVal(), c.stored) << c.in;
    }
    EXPECT_EQ(bar->GetTabHeight(), 40);

    VaskSimpleScrollBar plain;
    // Has to come before Create here, as the bar is then made without arrow buttons and the track
    // takes the full 124 pixels from row 0.
    plain.SetEndButtons(false);
    EXPECT_TRUE(plain.Create(kLine, kFill, kHot, 40, 10, 124, frame, 71, nullptr, 0));
    EXPECT_EQ(plain.GetScrollStart(), 0);
    EXPECT_EQ(plain.GetScrollHeight(), 124);
    EXPECT_EQ(plain.GetUpButton(), nullptr);
}

TEST_F(VaskSimpleScrollBarTest, TheTabTopFollowsTheGeometryAtAnyHeight)
{
    const int h = 200;
    const double fraction = 0.3, value = 0.37;
    auto bar = Bar(h, fraction);
    bar->SetSliderVal(value, false);
    // With these inputs the track is 200 - 24 = 176 and the tab 52.8, cut to 52. The top is 12 +
    // 124 * 0.37 = 57.88, cut to 57, so the outline should cover rows 57 to 108. Both cuts are
    // needed in this order, because the free travel is counted from the whole-pixel tab height.
    const int track = h - 24;
    const int tab = static_cast<int>(track * fraction);
    const int top = static_cast<int>(12 + (track - tab) * value);
    EXPECT_EQ(bar->GetTabHeight(), tab);
    EXPECT_EQ(bar->GetTabTop(), top);
    const wxImage drawn = Drawn(*bar);
    EXPECT_EQ(Run(drawn, kLine), std::make_pair(top, top + tab - 1));
    // The line along the right edge over the track, the fill elsewhere.
    // (its first row is shared with the line's smoothed end).
    for (int y = 13; y < 12 + track; ++y)
        ASSERT_EQ(At(drawn, 10, y), kLine) << y;
    EXPECT_EQ(At(drawn, 5, 5), kFill);
    EXPECT_EQ(At(drawn, 5, top - 2), kFill);

    // On the other side when the bar is not on the left.
    bar->SetLeft(false);
    // The track line moves from column 10 to column 0, and the tab's outer line changes sides with
    // it.
    const wxImage right = Drawn(*bar);
    EXPECT_EQ(At(right, 0, 13), kLine);
    EXPECT_EQ(At(right, 10, top + tab / 2), kLine); // the tab's far line, shifted by its first column
}

TEST_F(VaskSimpleScrollBarTest, TheCapsShowArrowsOnlyWhereTheTabCanMove)
{
    auto bar = Bar(124, 0.5);
    // The tab height can be read once because the fraction stays the same. The tab top moves with
    // the value, so the two helpers read it again on each call.
    const int tab = bar->GetTabHeight();
    // The tab is 50 high, so this looks at its rows 8 to 12 and the other helper at rows 37 to 41,
    // the same place mirrored. No ink means that the cap is plain fill there.
    auto topChevron = [&](const wxImage &image) { return Ink(image, wxRect(2, bar->GetTabTop() + 8, 7, 5)); };
    auto bottomChevron = [&](const wxImage &image) { return Ink(image, wxRect(2, bar->GetTabTop() + tab - 13, 7, 5)); };
    // At 0.0 the tab cannot go further up, so only the lower arrow may show. At 1.0 it is the
    // other way round, and in between both show.
    bar->SetSliderVal(0.0, false);
    wxImage image = Drawn(*bar);
    EXPECT_EQ(topChevron(image), 0);
    EXPECT_GT(bottomChevron(image), 0);
    bar->SetSliderVal(1.0, false);
    image = Drawn(*bar);
    EXPECT_GT(topChevron(image), 0);
    EXPECT_EQ(bottomChevron(image), 0);
    bar->SetSliderVal(0.5, false);
    image = Drawn(*bar);
    EXPECT_GT(topChevron(image), 0);
    EXPECT_GT(bottomChevron(image), 0);
}

TEST_F(VaskSimpleScrollBarTest, DraggingTheTabAndPressingTheTrack)
{
    auto bar = Bar(124, 0.5);
    bar->SetSliderVal(0.2, false);
    // The tab is 50 high on a track of 100, which leaves 50 pixels of travel: 12 + 50 * 0.2 = 22.
    // It covers rows 22 to 71, so the press at 90 misses it and the one at 30 hits.
    EXPECT_EQ(bar->GetTabTop(), 22);
    // A press on the track outside the tab changes nothing.
    SendMouse(bar.get(), wxEVT_LEFT_DOWN, 5, 90);
    SendMouse(bar.get(), wxEVT_MOTION, 5, 110);
    SendMouse(bar.get(), wxEVT_LEFT_UP, 5, 110);
    EXPECT_DOUBLE_EQ(bar->GetSliderVal(), 0.2);
    EXPECT_EQ(bar->changes, 0);

    SendMouse(bar.get(), wxEVT_LEFT_DOWN, 5, 30);
    EXPECT_TRUE(bar->IsDragging());
    EXPECT_TRUE(bar->IsMouseCaptive());
    SendMouse(bar.get(), wxEVT_MOTION, 5, 65); // 35 pixels down
    // 35 pixels of the 50 pixel travel add 0.7 to the 0.2 held at the press.
    EXPECT_DOUBLE_EQ(bar->GetSliderVal(), 0.9);
    EXPECT_TRUE(bar->IsTabHot());
    EXPECT_EQ(Run(Drawn(*bar), kHot).first, bar->GetTabTop());
    SendMouse(bar.get(), wxEVT_MOTION, 5, 200);
    EXPECT_EQ(bar->GetSliderVal(), 1.0);
    // The mouse is captured, so motion outside the bar still arrives, and only its vertical part
    // counts.
    SendMouse(bar.get(), wxEVT_MOTION, 200, 260); // still beyond, anywhere sideways
    EXPECT_EQ(bar->GetSliderVal(), 1.0);
    SendMouse(bar.get(), wxEVT_MOTION, 5, 60); // back at once
    // Measured from the press at 30, not from the last motion: 30 of 50 pixels add 0.6 to 0.2.
    // Distance dragged past the end is therefore not stored up and need not be undone first.
    EXPECT_DOUBLE_EQ(bar->GetSliderVal(), 0.8);
    SendMouse(bar.get(), wxEVT_LEFT_UP, 5, 5);
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_FALSE(bar->IsMouseCaptive());
    EXPECT_FALSE(bar->IsTabHot()); // the pointer is off the tab now
    EXPECT_EQ(Run(Drawn(*bar), kLine).first, bar->GetTabTop());

    // Hovering lights the tab; leaving puts it out.
    SendMouse(bar.get(), wxEVT_MOTION, 5, bar->GetTabTop() + 5);
    EXPECT_TRUE(bar->IsTabHot());
    SendMouse(bar.get(), wxEVT_LEAVE_WINDOW, 30, bar->GetTabTop() + 5);
    EXPECT_FALSE(bar->IsTabHot());
}

TEST_F(VaskSimpleScrollBarTest, ArrowStepsOnThePressAndOnEveryRepeat)
{
    auto bar = Bar(124, 0.25);
    bar->SetSliderVal(0.5, false);
    VaskMomentHint first(true), repeat(false);
    // Steps scale with the fraction and are divided by the whole height of 124, not by the track.
    // Here the first step is 5 / 124, about 0.040, and a repeat is a quarter of that, about 0.010.
    const double firstStep = 20.0 * 0.25 / 124, repeatStep = 5.0 * 0.25 / 124;
    bar->OnUpdate(0, bar->GetDownButton(), &first);
    EXPECT_NEAR(bar->GetSliderVal(), 0.5 + firstStep, 1e-12);
    bar->OnUpdate(0, bar->GetDownButton(), &repeat);
    EXPECT_NEAR(bar->GetSliderVal(), 0.5 + firstStep + repeatStep, 1e-12);
    bar->OnUpdate(0, bar->GetUpButton(), &first);
    bar->OnUpdate(0, bar->GetUpButton(), &repeat);
    bar->OnUpdate(0, bar->GetUpButton(), &repeat);
    // One first step and one repeat down against one first step and two repeats up leave the value
    // one repeat below 0.5.
    EXPECT_NEAR(bar->GetSliderVal(), 0.5 - repeatStep, 1e-12);
    EXPECT_EQ(bar->changes, 5);
    // Hints of another kind, and updates from the bar itself, are ignored.
    IntValChanged other(1);
    // Both the hint's type and the sender must fit: a foreign hint from an arrow, a proper hint
    // from the bar itself and one from no sender each leave the count at 5.
    bar->OnUpdate(0, bar->GetDownButton(), &other);
    bar->OnUpdate(0, bar.get(), &first);
    bar->OnUpdate(0, nullptr, &first);
    EXPECT_EQ(bar->changes, 5);
    // The arrow buttons sit at both ends.
    EXPECT_EQ(bar->GetUpButton()->GetParent(), bar.get());
    EXPECT_EQ(bar->GetUpButton()->GetPosition(), wxPoint(0, 0));
    // The lower button starts at 124 - 12 = 112, right where the track ends.
    EXPECT_EQ(bar->GetDownButton()->GetPosition(), wxPoint(0, 112));
    EXPECT_EQ(bar->GetUpButton()->GetFirstDelay(), 500);
    EXPECT_EQ(bar->GetUpButton()->GetRepeatInterval(), 10);
}

TEST_F(VaskSimpleScrollBarTest, AHeldArrowRepeatsThroughTheRealTimer)
{
    auto bar = Bar(124, 0.25);
    bar->SetSliderVal(0.5, false);
    const double firstStep = 20.0 * 0.25 / 124;
    VaskMomentBtn *down = bar->GetDownButton();
    SendMouse(down, wxEVT_ENTER_WINDOW, 3, 3);
    SendMouse(down, wxEVT_LEFT_DOWN, 3, 3);
    EXPECT_NEAR(bar->GetSliderVal(), 0.5 + firstStep, 1e-12);
    // The small margin keeps the step made by the press itself from counting as a repeat. The
    // limit of 2000 leaves ample room for the first delay of 500.
    EXPECT_TRUE(PumpUntil([&] { return bar->GetSliderVal() > 0.5 + firstStep + 1e-9; }, 2000));
    Pump(100);
    SendMouse(down, wxEVT_LEFT_UP, 3, 3);
    // Read only after the release, as repeats may still change the value until then. The value is
    // then compared after more event handling, which would let a timer that is still running show
    // itself.
    const double held = bar->GetSliderVal();
    EXPECT_GT(held, 0.5 + firstStep);
    Pump(100);
    EXPECT_EQ(bar->GetSliderVal(), held); // the release stops it
}

TEST_F(VaskSimpleScrollBarTest, TheArrowImagesSitInFourSlotsAndTheDownOnesAreMirrored)
{
    auto bar = Bar();
    const VaskwxBitmapCache *up = bar->GetUpImages();
    const VaskwxBitmapCache *down = bar->GetDownImages();
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    for (int slot = 0; slot < VIT_COUNT; ++slot)
    {
        SCOPED_TRACE(slot);
        const bool used =
            slot == VIT_OFF || slot == VIT_OFF_MOUSE_OVER || slot == VIT_OFF_DOWN || slot == VIT_DISABLED_OFF;
        // Set back to null for each slot, because an unused slot gives no image to compare and is
        // skipped before either pointer is followed.
        const wxBitmap *u = nullptr, *d = nullptr;
        EXPECT_EQ(up->GetImage(static_cast<VASKIMAGETYPE>(slot), u), used);
        EXPECT_EQ(down->GetImage(static_cast<VASKIMAGETYPE>(slot), d), used);
        if (!used)
            continue;
        const wxImage ui = u->ConvertToImage(), di = d->ConvertToImage();
        // The sizes are asserted before the pixel loop, which reads fixed rows and columns and
        // would otherwise run outside a smaller image.
        ASSERT_EQ(ui.GetSize(), wxSize(11, 12));
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 11; ++x)
                ASSERT_EQ(At(ui, x, y), At(di, x, 11 - y)) << x << "," << y;
    }
    // The pointers themselves are compared below, so the normal and the pressed slot must hold
    // separate bitmaps even if these look alike.
    const wxBitmap *normal = nullptr, *pressed = nullptr, *lit = nullptr, *off = nullptr;
    up->GetImage(VIT_OFF, normal);
    up->GetImage(VIT_OFF_DOWN, pressed);
    up->GetImage(VIT_OFF_MOUSE_OVER, lit);
    up->GetImage(VIT_DISABLED_OFF, off);
    EXPECT_NE(normal, pressed); // a bitmap of its own
    const wxImage n = normal->ConvertToImage(), l = lit->ConvertToImage(), o = off->ConvertToImage();
    int chevronN = 0, chevronL = 0, chevronO = 0;
    for (int y = 6; y < 12; ++y)
        for (int x = 4; x < 11; ++x)
        {
            // Column 10 is left out for the disabled face, so ink in that edge column is not taken
            // for an arrow. The highlight is matched by range to allow for smoothed edges: 230,
            // 40, 40 passes, the line colour fails on its green of 220 and the fill on its red of
            // 20.
            chevronN += At(n, x, y) != kFill;
            chevronO += At(o, x, y) != kFill && x < 10;
            chevronL += At(l, x, y).Red() > 200 && At(l, x, y).Green() < 120;
        }
    EXPECT_GT(chevronN, 0);
    EXPECT_GT(chevronL, 0); // the chevron in the highlight colour
    EXPECT_EQ(chevronO, 0); // the disabled face has none
}

TEST_F(VaskSimpleScrollBarTest, MakingCapsIntoASetPointerStopsTheProgram)
{
    // In this style the child process starts the test program afresh up to the death statement,
    // instead of forking from one where the toolkit is already running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    wxBitmap held;
    // The output pointers must be null on entry. Only one is set at a time, so that the message
    // shows which check stopped the program.
    wxBitmap *a = &held, *b = nullptr, *c = nullptr, *d = nullptr;
    EXPECT_DEATH(VaskSimpleScrollBar::MakeBaseTabImages(a, b, c, d, kLine, kFill),
                 "src/VaskSimpleScrollBar.*MakeBaseTabImages.*!base");
    // Cleared so that the first check passes and the one for the last pointer is reached.
    a = nullptr;
    d = &held;
    EXPECT_DEATH(VaskSimpleScrollBar::MakeBaseTabImages(a, b, c, d, kLine, kFill),
                 "src/VaskSimpleScrollBar.*MakeBaseTabImages.*!bottomArrow");
}

TEST_F(VaskSimpleScrollBarTest, ABarWithoutAUsableHeightDrawsOnlyItsFill)
{
    auto flat = Bar(0, 0.5);
    const wxBitmap drawn = DrawnBitmap(*flat, 11, 30);
    const wxImage all = drawn.ConvertToImage();
    EXPECT_EQ(Ink(all, wxRect(0, 0, 11, 30)), 0);
    VaskMomentHint first(true);
    flat->SetSliderVal(0.5, false);
    // The step is divided by the height, which is 0 here, so there is no usable step and the value
    // has to stay as it was.
    flat->OnUpdate(0, flat->GetDownButton(), &first);
    EXPECT_EQ(flat->GetSliderVal(), 0.5);

    auto bar = Bar(124, 0.5);
    bar->SetSliderVal(0.5, false);
    // Drawing once at full height first means that the bar is flattened after it has already
    // painted a usable tab, unlike the one above, which never had a height.
    Drawn(*bar);
    bar->SetSize(11, 0);
    EXPECT_EQ(Ink(DrawnBitmap(*bar, 11, 30).ConvertToImage(), wxRect(0, 0, 11, 30)), 0);
    bar->OnUpdate(0, bar->GetDownButton(), &first);
    EXPECT_EQ(bar->GetSliderVal(), 0.5);
    // The value and fraction survive the time without height, so the tab is drawn again at the top
    // they give.
    bar->SetSize(11, 124); // usable again: a new buffer
    EXPECT_EQ(Run(Drawn(*bar), kLine).first, bar->GetTabTop());
}

} // namespace
