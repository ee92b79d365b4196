// The skinned scroll bar on a shown frame: values and their truncation, the
// thumb images chosen by position and the drawn track read back as pixels,
// drags and presses synthesised through the bar's own handlers with what
// reaches its value group, the range changes, a bar too short to travel, a
// missing thumb image and the arrow members that are never created.
#include "ControlTestSupport.h"

#include <cmath>
#include <limits>

#include "VaskScrollBar.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Five colours that differ from one another, so one pixel read back tells which thumb image, or
// which of outline and ground, was painted there.
const wxColour kOutline(250, 240, 10);
const wxColour kBack(20, 30, 110);
const wxColour kMid(200, 40, 40);
const wxColour kBottom(40, 200, 40);
const wxColour kTop(200, 40, 200);
constexpr int kThumbW = 9; // the bar is 10 wide, its caps 10 x 10
constexpr int kThumbH = 20;
// The bar is one column wider than its thumb. That last column, x = 9, carries the outline, which
// is why the line stays visible beside the thumb.
constexpr int kCap = kThumbW + 1;

// Filled through wxImage rather than a device context, so each pixel holds exactly the given
// colour and can be compared for equality.
wxBitmap Solid(const wxColour &c, int w = kThumbW, int h = kThumbH)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), c.Red(), c.Green(), c.Blue());
    return wxBitmap(image);
}

// Flattens the recorded calls to "what id" strings in the order they came, so one comparison
// checks the kind, the order, the number and the id of the reports.
std::vector<std::string> Whats(const RecordingGroup &group)
{
    std::vector<std::string> out;
    for (const GroupCall &c : group.calls)
        out.push_back(c.what + " " + std::to_string(c.id));
    return out;
}

using RecordingBar = RecordingControlOf<VaskScrollBar>;

// Each test makes its own bar as a local, so the bar goes before the fixture's group, bitmaps and
// frame. A wxWidgets child takes itself off its parent's list when destroyed, so the frame does
// not delete it a second time.
class VaskScrollBarTest : public ::testing::Test
{
protected:
    // A bar of height h; with h = 60 the thumb travels from 10 to 30.
    std::unique_ptr<RecordingBar> Bar(int h = 60, VaskControlGroupValue *g = nullptr, double span = 40.0)
    {
        // The numbers after the span are x, y and height; the width is not passed, since it
        // follows from the thumb images. 90 is the id that the expected reports carry.
        return std::make_unique<RecordingBar>(&mid, &bottom, &top, kOutline, kBack, span, 10, 10, h, frame, 90, g, 0);
    }
    // Reads the centre of the thumb, column 4 of 9 and 10 rows below its top, clear of the caps
    // and the outline. The place follows GetThumbTop, so the same call works wherever the thumb
    // stands; h has to match the bar's own height.
    static wxColour ThumbAt(VaskScrollBar &bar, int h = 60)
    {
        return PixelAt(DrawnBitmap(bar, kCap, h), 4, bar.GetThumbTop() + kThumbH / 2);
    }

    ShownFrame frame;
    wxBitmap mid = Solid(kMid), bottom = Solid(kBottom), top = Solid(kTop);
    RecordingGroup group;
};

TEST_F(VaskScrollBarTest, TheGeometryComesFromTheThumbAndTheHeight)
{
    auto bar = Bar(60, &group);
    EXPECT_EQ(bar->GetWidth(), kCap);
    EXPECT_EQ(bar->GetHeight(), 60);
    EXPECT_EQ(bar->GetCapSize(), kCap);
    // 60 - 20 - 10 = 30 is the lowest top the thumb can take, where its last row, 49, touches the
    // lower cap. With the start at 10 this leaves 20 pixels of travel.
    EXPECT_EQ(bar->GetTravelEnd(), 60 - kThumbH - kCap);
    EXPECT_EQ(bar->GetThumbTop(), kCap);
    EXPECT_EQ(bar->GetRange(), 0.0);
    EXPECT_EQ(bar->GetGroup(), &group);
}

TEST_F(VaskScrollBarTest, TheValueIsTheThumbsPlaceOnTheRangeLessTheSpan)
{
    // With range 100 and span 40, the value runs from 0 to 60 over the 20 pixels of travel. For
    // 0.25 the top is 10 + 0.25 * 20 = 15 and the value is 5 / 20 * 60 = 15.
    auto bar = Bar(60, &group);
    bar->SetRange(100.0);
    struct Case
    {
        double fraction;
        int top;
        double value;
        const wxColour *image;
    };
    // Fractions outside 0..1 are clamped to the nearer end, and NaN goes to the top. The bottom
    // and top images belong to the two end positions exactly; any place between them, such as 15
    // or 20, shows the middle one.
    const Case cases[] = {
        {0.5, 20, 30.0, &kMid},
        {1.0, 30, 60.0, &kBottom},
        {0.0, 10, 0.0, &kTop},
        {2.0, 30, 60.0, &kBottom},
        {-1.0, 10, 0.0, &kTop},
        {0.25, 15, 15.0, &kMid},
        {std::numeric_limits<double>::quiet_NaN(), 10, 0.0, &kTop},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.fraction);
        group.calls.clear();
        bar->SetValue(c.fraction);
        EXPECT_EQ(bar->GetThumbTop(), c.top);
        EXPECT_DOUBLE_EQ(bar->GetValue(), c.value);
        EXPECT_EQ(ThumbAt(*bar), *c.image);
        EXPECT_EQ(Whats(group), (std::vector<std::string>{"ControlDrag 90"}));
    }
    // Also when the thumb stays where it is.
    group.calls.clear();
    // The NaN case left the thumb at 10, so this call moves nothing and still reports once. A drag
    // step that moves nothing stays silent instead.
    bar->SetValue(0.0);
    EXPECT_EQ(group.calls.size(), 1u);
}

TEST_F(VaskScrollBarTest, TheThumbTopIsTruncated)
{
    auto bar = Bar(kThumbH + 2 * kCap + 9); // 9 pixels of travel
    bar->SetRange(100.0);
    // Half of 9 is 4.5 and 0.99 of 9 is 8.91. Rounding would give 5 and 9, so both checks fail if
    // the truncation is replaced by rounding.
    bar->SetValue(0.5);
    EXPECT_EQ(bar->GetThumbTop(), kCap + 4);
    bar->SetValue(0.99);
    EXPECT_EQ(bar->GetThumbTop(), kCap + 8);
}

TEST_F(VaskScrollBarTest, TheTrackIsDrawnOnlyWhenTheRangeExceedsTheSpan)
{
    auto bar = Bar(60, &group);
    // Counts the pixels that differ from c. Zero proves an area is plain ground; for the arcs only
    // a count above zero is asked, so the test does not depend on how their edges are smoothed.
    auto countNot = [](const wxBitmap &b, const wxColour &c) {
        const wxImage image = b.ConvertToImage();
        int n = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) != c)
                    ++n;
        return n;
    };
    // A range equal to the span still counts as fitting, so at 40 neither track nor thumb is
    // painted and the whole bitmap is ground.
    for (double range : {0.0, 40.0})
    {
        bar->SetRange(range);
        const wxBitmap plain = DrawnBitmap(*bar, kCap, 60);
        EXPECT_EQ(countNot(plain, kBack), 0) << range;
        EXPECT_EQ(bar->GetValue(), 0.0);
    }
    bar->SetRange(100.0);
    // Puts the thumb on rows 20 to 39, which leaves row 12 as bare track between the upper cap and
    // the thumb.
    bar->SetValue(0.5);
    const wxBitmap drawn = DrawnBitmap(*bar, kCap, 60);
    // The line along the right edge between the caps, beside the thumb too
    // (its first row is shared with the line's smoothed end).
    for (int y = kCap + 1; y < 60 - kCap; ++y)
        EXPECT_EQ(PixelAt(drawn, kThumbW, y), kOutline) << y;
    EXPECT_EQ(PixelAt(drawn, 4, 12), kBack); // the track above the thumb
    // The caps carry their arcs; the arc leaves the caps' ground elsewhere.
    EXPECT_GT(countNot(drawn.GetSubBitmap(wxRect(0, 0, kCap, kCap)), kBack), 0);
    EXPECT_GT(countNot(drawn.GetSubBitmap(wxRect(0, 60 - kCap, kCap, kCap)), kBack), 0);
    EXPECT_EQ(PixelAt(drawn, kCap - 1, 0), kBack);
}

TEST_F(VaskScrollBarTest, DraggingTheThumbFollowsThePointerAndStopsAtTheEnds)
{
    auto bar = Bar(60, &group);
    bar->SetRange(100.0);
    // Cleared after SetRange so the list compared at the end holds only what the mouse events
    // caused.
    group.calls.clear();
    SendMouse(bar.get(), wxEVT_LEFT_DOWN, 4, 15); // on the thumb (10..29)
    EXPECT_TRUE(bar->IsDragging());
    EXPECT_TRUE(bar->IsMouseCaptive());
    SendMouse(bar.get(), wxEVT_MOTION, 4, 20);
    EXPECT_EQ(bar->GetThumbTop(), 15);
    // The step of 180 pixels is cut off at 30. The thumb moves by the pointer's step since the
    // last event, not to a place worked out from the first press.
    SendMouse(bar.get(), wxEVT_MOTION, 4, 200); // far past the bottom
    EXPECT_EQ(bar->GetThumbTop(), 30);
    SendMouse(bar.get(), wxEVT_MOTION, 4, 300); // still past it: no report
    EXPECT_EQ(bar->GetThumbTop(), 30);
    // The motion to 300 changed nothing but was still remembered as the pointer's place, so 298 is
    // a step of -2 and gives 30 - 2 = 28. Measured from the press at 15, the thumb would have
    // stayed at 30 until the pointer came back up to the bar.
    SendMouse(bar.get(), wxEVT_MOTION, 4, 298); // back at once
    EXPECT_EQ(bar->GetThumbTop(), 28);
    SendMouse(bar.get(), wxEVT_LEFT_UP, 4, 298);
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_FALSE(bar->IsMouseCaptive());
    // Three drags for four motions: 20, 200 and 298 moved the thumb, 300 did not.
    EXPECT_EQ(Whats(group), (std::vector<std::string>{"ControlSelected 90", "ControlDrag 90", "ControlDrag 90",
                                                      "ControlDrag 90", "ControlUnSelected 90"}));
    EXPECT_GT(bar->refreshes, 0);
    EXPECT_TRUE(bar->updates.empty()); // no hints
}

TEST_F(VaskScrollBarTest, APressOffTheThumbReportsOnlyItsRelease)
{
    auto bar = Bar(60, &group);
    bar->SetRange(100.0);
    // Moves the thumb to rows 30 to 49, so that y = 15, which hits the thumb in its starting
    // place, now lands on the track.
    bar->SetValue(1.0);
    group.calls.clear();
    SendMouse(bar.get(), wxEVT_LEFT_DOWN, 4, 15); // the track above the thumb
    EXPECT_FALSE(bar->IsDragging());
    SendMouse(bar.get(), wxEVT_MOTION, 4, 5);
    EXPECT_EQ(bar->GetThumbTop(), 30);
    SendMouse(bar.get(), wxEVT_LEFT_UP, 4, 5);
    // The release is reported whether or not a drag was begun, so a group can receive
    // ControlUnSelected with no ControlSelected before it.
    EXPECT_EQ(Whats(group), (std::vector<std::string>{"ControlUnSelected 90"}));
}

TEST_F(VaskScrollBarTest, DragsDoNotMoveTheThumbWhileTheRangeFitsTheSpan)
{
    auto bar = Bar(60, &group);
    // The range is still 0 here. The press on the thumb's place is reported as a selection all the
    // same; only the motion is ignored.
    SendMouse(bar.get(), wxEVT_LEFT_DOWN, 4, 15);
    SendMouse(bar.get(), wxEVT_MOTION, 4, 25);
    EXPECT_EQ(bar->GetThumbTop(), kCap);
    SendMouse(bar.get(), wxEVT_LEFT_UP, 4, 25);
    EXPECT_EQ(Whats(group), (std::vector<std::string>{"ControlSelected 90", "ControlUnSelected 90"}));
}

TEST_F(VaskScrollBarTest, AddToRangeReportsAndSendsTheThumbToTheBottomWhenTheRangeFits)
{
    struct Case
    {
        double range, amount;
        bool notify;
        int drags;
        int top;
    };
    // The span is 40. Going from 50 to 20 drops below it, and the jump to the bottom reports once
    // by itself; notify adds a second report. Going from 0 to 10 was under the span already, so
    // the thumb stays at the top.
    const Case cases[] = {
        {50.0, -30.0, false, 1, 30},                             // falls below the span: to the bottom through SetValue
        {50.0, -30.0, true, 2, 30},  {0.0, 10.0, true, 1, kCap}, // no jump
        {0.0, 10.0, false, 0, kCap}, {50.0, 30.0, true, 1, kCap},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.range) + " " + std::to_string(c.amount) + (c.notify ? " notify" : ""));
        // Declared before the bar so that it outlives it, since the bar leaves its group when
        // destroyed. A fresh group for each case also lets the counts start from zero.
        RecordingGroup g;
        auto bar = Bar(60, &g);
        bar->SetRange(c.range);
        const int before = bar->refreshes;
        bar->AddToRange(c.amount, c.notify);
        EXPECT_DOUBLE_EQ(bar->GetRange(), c.range + c.amount);
        EXPECT_EQ(static_cast<int>(g.Calls("ControlDrag").size()), c.drags);
        // No other kind of callback came, and as nothing is cleared after SetRange, this also
        // shows that SetRange reports nothing.
        EXPECT_EQ(g.calls.size(), g.Calls("ControlDrag").size());
        EXPECT_EQ(bar->GetThumbTop(), c.top);
        EXPECT_GT(bar->refreshes, before);
    }
}

TEST_F(VaskScrollBarTest, ABarWithoutAGroupMovesAndDrawsAsUsual)
{
    auto bar = Bar(60, nullptr);
    bar->SetRange(100.0);
    bar->SetValue(1.0);
    EXPECT_EQ(ThumbAt(*bar), kBottom);
    // The thumb covers rows 30 to 49, so this press grabs it, and the motion of -10 brings it to
    // 20, between the ends, where the middle image is used.
    SendMouse(bar.get(), wxEVT_LEFT_DOWN, 4, 35);
    SendMouse(bar.get(), wxEVT_MOTION, 4, 25);
    SendMouse(bar.get(), wxEVT_LEFT_UP, 4, 25);
    EXPECT_EQ(bar->GetThumbTop(), 20);
    EXPECT_EQ(ThumbAt(*bar), kMid);
    // 100 - 70 = 30 falls below the span of 40, so the thumb jumps to the bottom without a group
    // to tell.
    bar->AddToRange(-70.0, true);
    EXPECT_EQ(bar->GetThumbTop(), 30);
}

TEST_F(VaskScrollBarTest, ABarTooShortToTravelHasValueZeroAndAStillThumb)
{
    // The travel ends at 10, 0 and -18 for these heights, against a start of 10: no travel at all,
    // then negative travel. The value must not come from a division by that length, which at
    // height 40 would be zero by zero.
    for (int h : {kThumbH + 2 * kCap, kThumbH + kCap, 12})
    {
        SCOPED_TRACE(h);
        RecordingGroup g;
        auto bar = Bar(h, &g);
        bar->SetRange(100.0);
        bar->SetValue(0.7);
        EXPECT_EQ(bar->GetThumbTop(), kCap);
        EXPECT_EQ(bar->GetValue(), 0.0);
        EXPECT_FALSE(std::isnan(bar->GetValue()));
        SendMouse(bar.get(), wxEVT_LEFT_DOWN, 4, kCap + 1);
        SendMouse(bar.get(), wxEVT_MOTION, 4, kCap + 8);
        SendMouse(bar.get(), wxEVT_LEFT_UP, 4, kCap + 8);
        EXPECT_EQ(bar->GetThumbTop(), kCap);
        EXPECT_TRUE(g.Calls("ControlDrag").size() == 1u); // SetValue's only
        DrawnBitmap(*bar, kCap, h);
    }
}

TEST_F(VaskScrollBarTest, AMissingThumbImageLeavesTheBarUncreated)
{
    // Each row leaves out one of the three images, so each is shown to be required by itself, both
    // through Create and through the constructor.
    const wxBitmap *sets[][3] = {{nullptr, &bottom, &top}, {&mid, nullptr, &top}, {&mid, &bottom, nullptr}};
    for (auto &s : sets)
    {
        VaskScrollBar later;
        EXPECT_FALSE(later.Create(s[0], s[1], s[2], kOutline, kBack, 40.0, 0, 0, 60, frame, 91, &group, 0));
        EXPECT_EQ(later.GetHandle(), nullptr);
        VaskScrollBar built(s[0], s[1], s[2], kOutline, kBack, 40.0, 0, 0, 60, frame, 92, &group, 0);
        EXPECT_EQ(built.GetHandle(), nullptr);
    }
    // The failed bars did not register with the group either, so no pointer to them remains there.
    EXPECT_TRUE(group.IsEmpty());
    VaskScrollBar later;
    EXPECT_TRUE(later.Create(&mid, &bottom, &top, kOutline, kBack, 40.0, 0, 0, 60, frame, 93, &group, 0));
    EXPECT_EQ(later.GetTravelEnd(), 30);
}

TEST_F(VaskScrollBarTest, TheArrowGroupLeavesTheBarUnchanged)
{
    auto bar = Bar(60, &group);
    bar->SetRange(100.0);
    bar->SetValue(0.5);
    VaskScrollBarControlGroup arrows(bar.get());
    for (unsigned int id : {100u, 101u, 7u})
    {
        arrows.ControlSelected(id, static_cast<VaskControl *>(nullptr));
        arrows.ControlUnSelected(id, static_cast<VaskControl *>(nullptr));
    }
    bar->SetScrollButtons(nullptr, nullptr);
    bar->MoveScrollUp();
    bar->MoveScrollDown();
    // Place and value are still those of SetValue(0.5): top 20 and 10 / 20 * 60 = 30.
    EXPECT_EQ(bar->GetThumbTop(), 20);
    EXPECT_DOUBLE_EQ(bar->GetValue(), 30.0);
}

TEST_F(VaskScrollBarTest, TheArrowMembersAreNeverCreatedOrRegistered)
{
    RecordingGroup g;
    {
        // The inner block ends the bar's life before the last two checks, which look at what it
        // leaves behind in the group and the frame.
        auto bar = Bar(60, &g);
        for (const VaskMomentBtn *arrow : {&bar->GetUpButton(), &bar->GetDownButton()})
        {
            EXPECT_EQ(arrow->GetHandle(), nullptr);
            EXPECT_EQ(arrow->GetParent(), nullptr);
            EXPECT_EQ(arrow->GetGroup(), nullptr);
            EXPECT_EQ(arrow->GetTimer(), nullptr);
            // The cast only fits the pointer to the parameter's type; the arrow is looked up, not
            // changed.
            EXPECT_FALSE(g.CurrentlyRegistered(const_cast<VaskMomentBtn *>(arrow)));
        }
        EXPECT_EQ(frame->GetChildren().size(), 1u); // the bar alone
    }
    EXPECT_TRUE(g.IsEmpty()); // the bar left, the arrows were never there
    EXPECT_TRUE(frame->GetChildren().empty());
}

} // namespace
