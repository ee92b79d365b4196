// The movie time bar on a shown frame: fractions and pixel places of a new
// bar and of the setters (also with values that are not numbers), the three
// markers dragged with synthesised mouse events through the bar's own
// handlers with the calls a time-bar group gets in order, the exclusive
// press zones, a plain group that gets nothing, Reset, a lost capture, and
// the drawing of both bars read back as pixels.
#include "ControlTestSupport.h"

#include <limits>

#include "VaskMovieBar.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// A bar of 200 x 30: left limit 8 (the start marker's width), right limit
// 200 - 10 - 6 = 184, markers from y 18, the track from y 10, 20 high.
constexpr int kW = 200, kH = 30;
constexpr int kStartW = 8, kStartH = 12;
constexpr int kEndW = 10, kEndH = 14;
constexpr int kPosW = 6, kPosH = 20;
// A place on the track stands for three edges: the start marker's right edge, the position
// marker's left edge, and the end marker's left edge less kPosW. With the start at 52 the start
// marker covers 44..51, and with the end at 140 the end marker begins at 146. That leaves 184 - 8
// = 176 places of travel, so one pixel is 1/176 of the whole time.
constexpr int kLeft = kStartW, kRight = kW - kEndW - kPosW, kMarkerTop = kH - kStartH;
// The three marker colours differ from each other and from the red, green and blue the bar draws
// with, so one pixel read back tells which part was painted last there.
const wxColour kStartColour(200, 0, 200);
const wxColour kEndColour(0, 200, 200);
const wxColour kPosColour(250, 250, 0);

wxBitmap Solid(const wxColour &c, int w, int h)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), c.Red(), c.Green(), c.Blue());
    return wxBitmap(image);
}

// The drag calls go into the same list as the selection calls of the base, so a test can check the
// order across both kinds.
class RecordingBarGroup : public RecordingGroupOf<VaskMovieBarCG>
{
public:
    using RecordingGroupOf<VaskMovieBarCG>::RecordingGroupOf;
    void TimeDrag(unsigned int id, VaskControl *c) override { Record("TimeDrag", id, c); }
    void StartTimeDrag(unsigned int id, VaskControl *c) override { Record("StartTimeDrag", id, c); }
    void EndTimeDrag(unsigned int id, VaskControl *c) override { Record("EndTimeDrag", id, c); }
};

// Gives each call as its name and id, such as "TimeDrag 55". The sender is dropped, so a test that
// cares about it must look into group.calls itself.
template <class Group>
std::vector<std::string> Whats(const Group &group)
{
    std::vector<std::string> out;
    for (const GroupCall &c : group.calls)
        out.push_back(c.what + " " + std::to_string(c.id));
    return out;
}

// Each test gets a fresh bar with id 55 on its own frame. Mouse places are relative to the bar,
// not to the frame, although the bar stands at 10, 10.
class VaskMovieBarTest : public ::testing::Test
{
protected:
    VaskMovieBarTest()
    {
        // A frame stretches a sole child over its client area, which would break the 200 x 30 all
        // expected places are computed from. The second child prevents that.
        new wxWindow(frame, wxID_ANY, wxPoint(300, 0), wxSize(10, 10));
        bar = new VaskMovieBar(&startMarker, &endMarker, &posMarker, 10, 10, kW, kH, frame, 55, &group, 0);
    }
    // The bar was given pointers to the marker bitmaps and the group. Deleting it in the
    // destructor body ends it before those members go, and also before the frame, its parent.
    ~VaskMovieBarTest() override { delete bar; }

    void Press(int x, int y) { SendMouse(bar, wxEVT_LEFT_DOWN, x, y); }
    // Row 24 lies in the lower part where the span markers are grabbed; tests of the position
    // marker pass row 5 instead.
    void Move(int x, int y = 24) { SendMouse(bar, wxEVT_MOTION, x, y); }
    // The place of a release does not matter: a marker stays where the last motion put it, so 0, 0
    // will do for every drag.
    void Release() { SendMouse(bar, wxEVT_LEFT_UP, 0, 0); }
    std::vector<std::string> Calls() const { return Whats(group); }

    ShownFrame frame{wxSize(400, 200)};
    wxBitmap startMarker = Solid(kStartColour, kStartW, kStartH);
    wxBitmap endMarker = Solid(kEndColour, kEndW, kEndH);
    wxBitmap posMarker = Solid(kPosColour, kPosW, kPosH);
    RecordingBarGroup group;
    VaskMovieBar *bar = nullptr;
};

TEST_F(VaskMovieBarTest, ANewBarSpansTheWholeTrack)
{
    EXPECT_EQ(bar->GetStart(), 0.0);
    EXPECT_EQ(bar->GetEnd(), 1.0);
    EXPECT_EQ(bar->GetValue(), 0.0);
    EXPECT_EQ(bar->GetSubDuration(), 1.0);
    EXPECT_EQ(bar->GetLeftLimit(), kLeft);
    EXPECT_EQ(bar->GetRightLimit(), kRight);
    EXPECT_EQ(bar->GetStartPosition(), kLeft);
    EXPECT_EQ(bar->GetPlayPosition(), kLeft);
    EXPECT_EQ(bar->GetEndPosition(), kRight);
    // The top comes from the start marker's height alone, 30 - 12 = 18. The end marker is 14 high
    // but starts at 18 too, so its last two rows fall below the bar.
    EXPECT_EQ(bar->GetMarkerTop(), kMarkerTop);
    EXPECT_EQ(bar->GetTrackTop(), 10);
    EXPECT_EQ(bar->GetTrackHeight(), 20);
    EXPECT_EQ(bar->GetWidth(), kW);
    EXPECT_EQ(bar->GetHeight(), kH);
    EXPECT_EQ(bar->GetGroup(), &group);
}

TEST_F(VaskMovieBarTest, TheSettersClampAndTruncateAndReportNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double v;
        // With the full span a value lands on 8 + value * 176, cut to a whole pixel: 0.999 gives
        // 175.8 and so place 8 + 175.
        int play;
    } values[] = {{1.5, kRight}, {-1.0, kLeft}, {0.5, kLeft + 88}, {0.999, kLeft + 175}, {nan, kLeft}};
    for (const auto &c : values)
    {
        SCOPED_TRACE(c.v);
        // Moves the position off the left limit first, so that a result of kLeft must come from
        // the call under test.
        bar->SetValue(0.3);
        bar->SetValue(c.v);
        EXPECT_EQ(bar->GetPlayPosition(), c.play);
        // The value is read back from the pixel, not remembered: after 0.999 it is 175 / 176,
        // about 0.9943.
        EXPECT_DOUBLE_EQ(bar->GetValue(), static_cast<double>(c.play - kLeft) / (kRight - kLeft));
    }
    const struct
    {
        double v;
        double fraction;
        int place;
    } ends[] = {{0.25, 0.25, kLeft + 44}, {2.0, 1.0, kRight}, {-3.0, 0.0, kLeft}, {nan, 0.0, kLeft}};
    for (const auto &c : ends)
    {
        SCOPED_TRACE(c.v);
        // The end still has the value of the round before here. In the second round the start goes
        // to 1.0 while the end is at 0.25, which shows that the start is not held back by the end.
        bar->SetStart(c.v);
        EXPECT_EQ(bar->GetStart(), c.fraction);
        EXPECT_EQ(bar->GetStartPosition(), c.place);
        bar->SetEnd(c.v);
        EXPECT_EQ(bar->GetEnd(), c.fraction);
        EXPECT_EQ(bar->GetEndPosition(), c.place);
    }
    // The setters leave the play position alone, and start <= end to the caller.
    bar->Reset();
    bar->SetValue(0.5);
    bar->SetEnd(0.1);
    bar->SetStart(0.6);
    EXPECT_EQ(bar->GetPlayPosition(), kLeft + 88);
    // The sub duration is end less start without a clamp, 0.1 - 0.6 = -0.5. Code that sets both
    // markers must keep them in order itself.
    EXPECT_NEAR(bar->GetSubDuration(), -0.5, 1e-12);
    EXPECT_TRUE(group.calls.empty());
}

// The quotient of the play position in the span had a zero divisor when
// both span markers stood on one pixel; the movie panel turns the value
// into a movie time on every drag.
TEST_F(VaskMovieBarTest, ASpanWithoutWidthHasTheValueZero)
{
    // Both markers land on 8 + 88 = 96. The span has no room for the position, so 0.7 cannot be
    // kept and reads back as 0.
    bar->SetStart(0.5);
    bar->SetEnd(0.5);
    bar->SetValue(0.7);
    EXPECT_EQ(bar->GetStartPosition(), bar->GetEndPosition());
    EXPECT_EQ(bar->GetValue(), 0.0);
    // Also when a drag brings the start marker onto the end marker.
    bar->Reset();
    bar->SetValue(0.5);
    // Grabs the start marker 2 pixels left of its right edge. The huge motion is then stopped at
    // the end marker, carrying the position from 96 to 184, and the value is 0 although the
    // position stands at the end.
    Press(kStartW - 2, 24);
    Move(1000);
    Release();
    EXPECT_EQ(bar->GetStartPosition(), kRight);
    EXPECT_EQ(bar->GetPlayPosition(), kRight);
    EXPECT_EQ(bar->GetValue(), 0.0);
    // Not a number given to the setters draws as 0.
    bar->Reset();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    bar->SetStart(nan);
    bar->SetEnd(nan);
    bar->SetValue(nan);
    EXPECT_EQ(bar->GetValue(), 0.0);
    const wxBitmap drawn = DrawnBitmap(*bar, kW, kH);
    EXPECT_EQ(PixelAt(drawn, kLeft + 2, 5), kPosColour);
    // All three places are 8 here, but the end marker is drawn 6 pixels further right, at 14..23,
    // so it is seen beside the position marker at 8..13.
    EXPECT_EQ(PixelAt(drawn, kLeft + kPosW + 3, 24), kEndColour);
}

TEST_F(VaskMovieBarTest, TheStartMarkerCarriesThePlayPositionAndStopsAtTheEnd)
{
    bar->SetValue(0.25); // play at 52
    Press(5, 24);        // 3 left of the start marker's right edge
    EXPECT_TRUE(bar->IsDraggingStart());
    EXPECT_TRUE(bar->IsMouseCaptive());
    EXPECT_TRUE(group.calls.empty()); // the press reports nothing
    // The grab distance is kept through the drag: the press was at 5 with the marker's place at 8,
    // so the pointer at 30 puts it at 30 + 3 = 33. That is still left of the position at 52, so
    // only the start is reported.
    Move(30);
    EXPECT_EQ(bar->GetStartPosition(), 33);
    EXPECT_EQ(bar->GetPlayPosition(), 52);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"StartTimeDrag 55"}));
    group.calls.clear();
    Move(60);
    EXPECT_EQ(bar->GetStartPosition(), 63);
    EXPECT_EQ(bar->GetPlayPosition(), 63);
    EXPECT_DOUBLE_EQ(bar->GetStart(), 55.0 / 176.0);
    // The start passed 52 and took the position along. The position is reported first, and only
    // because it moved.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"TimeDrag 55", "StartTimeDrag 55"}));
    group.calls.clear();
    Move(1000);
    EXPECT_EQ(bar->GetStartPosition(), kRight); // touches the end marker
    EXPECT_EQ(bar->GetPlayPosition(), kRight);
    EXPECT_EQ(bar->GetStart(), 1.0);
    // Going back, the start marker does not pull the position with it; it pushes in one direction
    // only.
    Move(-1000);
    EXPECT_EQ(bar->GetStartPosition(), kLeft);
    EXPECT_EQ(bar->GetStart(), 0.0);
    EXPECT_EQ(bar->GetPlayPosition(), kRight); // left behind
    group.calls.clear();
    Release();
    EXPECT_FALSE(bar->IsDraggingStart());
    EXPECT_FALSE(bar->IsMouseCaptive());
    EXPECT_TRUE(group.calls.empty());
}

TEST_F(VaskMovieBarTest, TheEndMarkerPushesThePlayPositionBackAndStopsAtTheStart)
{
    bar->SetStart(0.25); // start at 52
    // A value counts within the span, not the whole track, so the start has to be set first: half
    // of 52..184 is 66 pixels. On the full track the same 0.5 would give 96.
    bar->SetValue(0.5);  // play at 52 + 66
    ASSERT_EQ(bar->GetPlayPosition(), 118);
    Press(kRight + kPosW + 5, 24); // inside the end marker
    EXPECT_TRUE(bar->IsDraggingEnd());
    Move(150);
    // The pointer was 195 - 184 = 11 pixels right of the end's place at the press, and that
    // distance is taken off every motion. 139 is still right of the position at 118, so the
    // position stays.
    EXPECT_EQ(bar->GetEndPosition(), 150 - 11);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"EndTimeDrag 55"}));
    group.calls.clear();
    Move(100);
    EXPECT_EQ(bar->GetEndPosition(), 89);
    EXPECT_EQ(bar->GetPlayPosition(), 89);
    // The span markers' fractions refer to the whole track: (89 - 8) / 176. The value, in
    // contrast, refers to the span between them.
    EXPECT_DOUBLE_EQ(bar->GetEnd(), 81.0 / 176.0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"TimeDrag 55", "EndTimeDrag 55"}));
    // The limit is the start marker's place at 52, not the left limit at 8, and the position is
    // pushed along to it.
    Move(-500);
    EXPECT_EQ(bar->GetEndPosition(), 52);
    EXPECT_EQ(bar->GetPlayPosition(), 52);
    Move(5000);
    EXPECT_EQ(bar->GetEndPosition(), kRight);
    EXPECT_EQ(bar->GetEnd(), 1.0);
    Release();
}

TEST_F(VaskMovieBarTest, ThePositionMarkerMovesInsideTheSpanAndReportsWithId102)
{
    bar->SetStart(0.25);
    bar->SetEnd(0.75); // span 52..140
    bar->SetValue(0.5);
    const int play = bar->GetPlayPosition();
    ASSERT_EQ(play, 96);
    Press(play + 2, 5);
    EXPECT_TRUE(bar->IsDraggingPosition());
    EXPECT_TRUE(bar->IsMouseCaptive());
    Move(play + 12, 5);
    EXPECT_EQ(bar->GetPlayPosition(), play + 10);
    // The position moved from 96 to 106, which is 54 pixels into a span of 140 - 52 = 88.
    EXPECT_DOUBLE_EQ(bar->GetValue(), 54.0 / 88.0);
    Move(-100, 5);
    EXPECT_EQ(bar->GetPlayPosition(), 52);
    Move(1000, 5);
    EXPECT_EQ(bar->GetPlayPosition(), 140);
    EXPECT_EQ(bar->GetValue(), 1.0);
    Release();
    EXPECT_FALSE(bar->IsMouseCaptive());
    // The bar's id is 55: press and release carry the fixed id, the drags the bar's.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ControlSelected 102", "TimeDrag 55", "TimeDrag 55", "TimeDrag 55",
                                                 "ControlUnSelected 102"}));
    // Although the id is 102 and not the bar's own, the sender passed along is still the bar.
    EXPECT_EQ(group.calls.front().sender, bar);
}

// A press counts only strictly inside the left and top edges, while the last column and row belong
// to the marker. For the position marker at 8..13 x 0..19 this means x 9..13 and y 1..19.
TEST_F(VaskMovieBarTest, PressesMissOnTheMarkersEdgesAndFirstRows)
{
    // Position marker at 8..13 x 0..19, start marker at 0..7 x 18..29, end
    // marker at 190..199 x 18..29.
    const struct
    {
        int x, y;
        const char *drag; // "", "position", "start", "end"
    } cases[] = {
        {8, 5, ""},          {9, 5, "position"},   {13, 5, "position"}, {14, 5, ""},   {10, 0, ""},
        {10, 1, "position"}, {10, 19, "position"}, {10, 20, ""},        {0, 24, ""},   {1, 24, "start"},
        {7, 24, "start"},    {7, 18, ""},          {7, 19, "start"},    {190, 24, ""}, {191, 24, "end"},
        {199, 24, "end"},    {195, 18, ""},        {195, 29, "end"},    {100, 24, ""}, {100, 5, ""},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        group.calls.clear();
        Press(c.x, c.y);
        const std::string drag = bar->IsDraggingPosition() ? "position"
                                 : bar->IsDraggingStart()  ? "start"
                                 : bar->IsDraggingEnd()    ? "end"
                                                           : "";
        EXPECT_EQ(drag, c.drag);
        EXPECT_EQ(bar->IsMouseCaptive(), drag != "");
        // Released in each round, also where nothing was grabbed, so that no drag or capture runs
        // into the next case.
        Release();
        // The two calls are the selection at the press and its counterpart at the release. Without
        // a motion between them there is no drag call, and the span markers report neither press
        // nor release.
        EXPECT_EQ(group.calls.size(), drag == "position" ? 2u : 0u);
    }
}

TEST_F(VaskMovieBarTest, APlainGroupGetsNothing)
{
    // This group is not a VaskMovieBarCG. The markers must move just the same, but the group gets
    // not even the selection calls that its base type has. It is declared before the bar so that
    // it outlives it.
    RecordingGroupOf<VaskControlGroup> plain;
    VaskMovieBar other(&startMarker, &endMarker, &posMarker, 10, 60, kW, kH, frame, 56, &plain, 0);
    other.SetValue(0.5);
    const int play = other.GetPlayPosition();
    SendMouse(&other, wxEVT_LEFT_DOWN, play + 2, 5);
    EXPECT_TRUE(other.IsDraggingPosition());
    SendMouse(&other, wxEVT_MOTION, play + 22, 5);
    EXPECT_EQ(other.GetPlayPosition(), play + 20);
    SendMouse(&other, wxEVT_LEFT_UP, 0, 0);
    SendMouse(&other, wxEVT_LEFT_DOWN, 5, 24);
    SendMouse(&other, wxEVT_MOTION, 500, 24);
    SendMouse(&other, wxEVT_LEFT_UP, 0, 0);
    EXPECT_EQ(other.GetStartPosition(), kRight);
    EXPECT_TRUE(plain.calls.empty());
    // Nor does a bar without a group report anywhere.
    VaskMovieBar lone(&startMarker, &endMarker, &posMarker, 10, 100, kW, kH, frame, 57, nullptr, 0);
    SendMouse(&lone, wxEVT_LEFT_DOWN, kLeft + 2, 5);
    SendMouse(&lone, wxEVT_MOTION, kLeft + 12, 5);
    SendMouse(&lone, wxEVT_LEFT_UP, 0, 0);
    EXPECT_EQ(lone.GetPlayPosition(), kLeft + 10);
    EXPECT_TRUE(group.calls.empty());
}

TEST_F(VaskMovieBarTest, ResetEndsADragQuietlyAndKeepsTheCapture)
{
    bar->SetStart(0.25);
    bar->SetEnd(0.75);
    bar->SetValue(0.5);
    Press(bar->GetPlayPosition() + 2, 5);
    // Drops the selection reported by the press, so that the list shows only what Reset and the
    // events after it cause.
    group.calls.clear();
    bar->Reset();
    EXPECT_FALSE(bar->IsDraggingPosition());
    EXPECT_EQ(bar->GetStart(), 0.0);
    EXPECT_EQ(bar->GetEnd(), 1.0);
    EXPECT_EQ(bar->GetStartPosition(), kLeft);
    EXPECT_EQ(bar->GetPlayPosition(), kLeft);
    EXPECT_EQ(bar->GetEndPosition(), kRight);
    EXPECT_TRUE(bar->IsMouseCaptive());
    // The capture alone moves nothing: once Reset has cleared the drag, motions are ignored even
    // with the button held.
    Move(150, 5);
    EXPECT_EQ(bar->GetPlayPosition(), kLeft);
    // The release gives the capture back; the drag ended before it, so no report.
    Release();
    EXPECT_FALSE(bar->IsMouseCaptive());
    EXPECT_TRUE(group.calls.empty());
}

TEST_F(VaskMovieBarTest, ALostCaptureWhileHoldingThePositionMarkerReportsItsReleaseOnce)
{
    Press(kLeft + 2, 5);
    ASSERT_TRUE(bar->IsDraggingPosition());
    group.calls.clear();
    wxMouseCaptureLostEvent lost(bar->GetId());
    lost.SetEventObject(bar);
    bar->ProcessWindowEvent(lost);
    EXPECT_FALSE(bar->IsDraggingPosition());
    // The bar's own record of the capture is cleared by the event, while the GUI library may still
    // hold the real one. The two are separate and must both be settled before the next press.
    EXPECT_FALSE(bar->IsMouseCaptive());
    // Only the event was synthesised: give the GUI library its capture back.
    if (bar->HasCapture())
        bar->wxWindow::ReleaseMouse();
    // After the loss neither a motion nor the late release may act, or the group would get a
    // second ControlUnSelected for one press.
    Move(100, 5);
    Release();
    EXPECT_EQ(bar->GetPlayPosition(), kLeft);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ControlUnSelected 102"}));
    // Holding a span marker, a lost capture reports nothing.
    Press(5, 24);
    ASSERT_TRUE(bar->IsDraggingStart());
    group.calls.clear();
    bar->ProcessWindowEvent(lost);
    if (bar->HasCapture())
        bar->wxWindow::ReleaseMouse();
    EXPECT_FALSE(bar->IsDraggingStart());
    EXPECT_TRUE(group.calls.empty());
}

TEST_F(VaskMovieBarTest, TheTrackSpanAndMarkersAreDrawnInTheirPlaces)
{
    bar->SetStart(0.25); // 52
    bar->SetEnd(0.75);   // 140
    bar->SetValue(0.5);  // 96
    // The track fills rows 10..29 over the full width. The span runs from 52 to 146, the end's
    // place plus the position marker's width, so it still reaches under that marker at its
    // rightmost place. The markers lie over both.
    const wxBitmap drawn = DrawnBitmap(*bar, kW, kH);
    const struct
    {
        int x, y;
        wxColour want;
    } cases[] = {
        {2, 5, *wxRED},        {2, 9, *wxRED},        {2, 10, *wxBLUE},       {2, 29, *wxBLUE},
        {kW - 1, 12, *wxBLUE}, {52, 12, *wxGREEN},    {90, 25, *wxGREEN},     {146, 12, *wxGREEN},
        {147, 12, *wxBLUE},    {51, 12, *wxBLUE},     {96, 0, kPosColour},    {101, 19, kPosColour},
        {95, 5, *wxRED},       {102, 5, *wxRED},      {44, 18, kStartColour}, {51, 29, kStartColour},
        {43, 24, *wxBLUE},     {146, 18, kEndColour}, {155, 29, kEndColour},  {156, 24, *wxBLUE},
        {146, 17, *wxGREEN},   {150, 17, *wxBLUE},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PixelAt(drawn, c.x, c.y), c.want) << c.x << "," << c.y;
    // Other colours and another track placement.
    bar->SetColours(wxColour(1, 2, 3), wxColour(4, 5, 6), wxColour(7, 8, 9));
    // With 2 and 4 the track includes rows 3 and 5, and row 12 has become background, where it was
    // track before.
    bar->SetUp(2, 4);
    const wxBitmap recoloured = DrawnBitmap(*bar, kW, kH);
    EXPECT_EQ(PixelAt(recoloured, 2, 3), wxColour(1, 2, 3));
    EXPECT_EQ(PixelAt(recoloured, 60, 5), wxColour(4, 5, 6));
    EXPECT_EQ(PixelAt(recoloured, 2, 12), wxColour(7, 8, 9));
}

TEST_F(VaskMovieBarTest, TheOutlinedBarDrawsThreeLinesInsteadOfTheTrack)
{
    // A bar of this type keeps the limits and the span of the plain one; only the track is drawn
    // differently. The span is still filled, but right of it, at 170, the background shows.
    VaskVUIMovieBar outlined(&startMarker, &endMarker, &posMarker, 10, 60, kW, kH, frame, 58, &group, 0);
    EXPECT_EQ(outlined.GetRightLimit(), kRight);
    EXPECT_EQ(outlined.GetWidth(), kW);
    outlined.SetStart(0.25);
    outlined.SetEnd(0.75);
    outlined.SetValue(0.5);
    const wxBitmap drawn = DrawnBitmap(outlined, kW, kH);
    const struct
    {
        int x, y;
        wxColour want;
    } cases[] = {
        {2, 15, *wxRED},
        {170, 15, *wxRED},
        {60, 15, *wxGREEN}, // no filled track
        {20, 9, *wxBLUE},
        {190, 9, *wxBLUE},
        {kW - kEndW + 4, 9, *wxRED}, // the top line
        {kStartW - 3, 12, *wxBLUE},
        {kStartW - 3, 29, *wxBLUE},
        {kStartW - 2, 12, *wxRED}, // the left line
        {kW - kEndW + 2, 12, *wxBLUE},
        {kW - kEndW + 2, 29, *wxBLUE}, // the right line
        {96, 5, kPosColour},
        {47, 24, kStartColour},
        {150, 24, kEndColour},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PixelAt(drawn, c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(VaskMovieBarTest, ADefaultConstructedBarIsCreatedLater)
{
    // The limits depend on the marker sizes, which are known only from Create on, so nothing is
    // asked of the bar before that call.
    VaskMovieBar later;
    ASSERT_TRUE(later.Create(&startMarker, &endMarker, &posMarker, 10, 60, kW, kH, frame, 59, &group, 0));
    EXPECT_EQ(later.GetRightLimit(), kRight);
    EXPECT_EQ(later.GetWidth(), kW);
    EXPECT_EQ(later.GetValue(), 0.0);
    SendMouse(&later, wxEVT_LEFT_DOWN, kLeft + 2, 5);
    SendMouse(&later, wxEVT_LEFT_UP, 0, 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ControlSelected 102", "ControlUnSelected 102"}));
    // Column 2 at row 15 lies above the start marker, which begins at row 18, and left of the
    // span, so the track itself must show.
    EXPECT_EQ(PixelAt(DrawnBitmap(later, kW, kH), 2, 15), *wxBLUE);
}

} // namespace
