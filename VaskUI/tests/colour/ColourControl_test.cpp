// The control-point bar inside a composite editor (400 x 220) bound to a
// gradient built here: selecting, dragging with the hold time on a test
// clock, the channel dots, the colour dot, the drawing of markers and the
// slider rows of the selected point.
#include "GradientTestSupport.h"
#include "VUITreeTestSupport.h"

#include <cmath>

#include <wx/utils.h>

#include "ColourControl.h"
#include "ColourSlug.h"
#include "GradientControl.h"
#include "GradientSummary.h"
#include "GraphicsFunctions.h"
#include "VUITreeSlider.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Holds one editor on a three-point gradient, with a spy in the group of its parts. Time stands
// still unless a test assigns now, so hold times are exact and no test but one has to sleep.
class ColourControlTest : public ::testing::Test
{
protected:
    // The order matters: points are added before Bind, so the parts start with a filled gradient,
    // and the spy joins after Bind, so hints sent while binding are not recorded.
    void SetUp() override
    {
        // Ids 1, 2, 3 at x 15, 200, 385 of the bar.
        AddPoints(gradient, {{0.0, Color(1, 0, 0)}, {0.5, Color(0.2, 0.6, 0.9)}, {1.0, Color(0, 0, 1)}});
        res.leftButtonImages = skin.get();
        res.rightButtonImages = skin.get();
        res.assets = &ShippedAssets();
        editor = new GradientControl;
        ASSERT_TRUE(editor->Create(res, 0, 0, 400, 220, frame, 9, nullptr, 0));
        editor->Bind(&gradient);
        bar = editor->GetColourControl();
        ASSERT_NE(bar, nullptr);
        editor->GetPartsGroup().Register(&spy);
        // The lambda reads now at each call, so assigning to it moves the drag clock at once.
        bar->GetDragWatch().SetClock([this] { return now; });
        Pump();
    }
    // The spy leaves the group before the editor is deleted, since the group is reached through
    // the editor. The gradient, skin and frame are members and outlive the editor.
    void TearDown() override
    {
        editor->GetPartsGroup().DeRegister(&spy);
        delete editor;
    }

    // Returns a copy, so a point fetched earlier does not follow later edits. An unknown id fails
    // the test but still returns, with the fields of a fresh struct.
    Gradient::CONTROL_POINT Point(unsigned int id)
    {
        Gradient::CONTROL_POINT p;
        EXPECT_TRUE(gradient.GetPoint(id, p));
        return p;
    }

    // The start value -1 lies outside the range of positions and colour parts used here, so a row
    // that gives no value is noticed.
    static double Shown(VUITreeSlider *row)
    {
        double value = -1.0;
        row->GetValue(value);
        return value;
    }
    // Position, red, green, blue as the rows show them.
    std::vector<double> Rows()
    {
        return {Shown(bar->GetPositionRow()), Shown(bar->GetRedRow()), Shown(bar->GetGreenRow()),
                Shown(bar->GetBlueRow())};
    }
    // The order matches that of Rows, so a point and the rows can be compared as vectors, exactly
    // and without a tolerance.
    static std::vector<double> Fields(const Gradient::CONTROL_POINT &p)
    {
        return {p.position, p.colour.r, p.colour.g, p.colour.b};
    }
    // Presses the row's knob in its middle and moves it by dx, holding it.
    static void GrabAndMoveKnob(VUITreeSlider *row, int dx)
    {
        // The current position is the knob's left edge, so half the knob's width is added to hit
        // its middle. The button stays down, which lets a test look at the state in mid-drag.
        VUITreeSubSlider *slider = row->GetSlider();
        const int x = slider->GetCurPosition() + slider->GetKnobWidth() / 2;
        const int y = slider->GetClientSize().y / 2;
        Press(slider, x, y);
        Move(slider, x + dx, y);
    }
    static void ReleaseKnob(VUITreeSlider *row)
    {
        // The position is read again because the knob has moved since the press; the release then
        // falls on its middle and adds no further motion.
        VUITreeSubSlider *slider = row->GetSlider();
        Release(slider, slider->GetCurPosition() + slider->GetKnobWidth() / 2, slider->GetClientSize().y / 2);
    }

    long now = 0;
    std::unique_ptr<VaskwxBitmapCache> skin = SolidSkin({0, 1, 2, 3, 4, 5, 6}, 15, 15);
    GradientControl::RESOURCES res;
    ShownFrame frame{wxSize(420, 300)};
    Gradient gradient;
    GradientControl *editor = nullptr;
    // Borrowed from the editor; it must not be used after the editor is deleted.
    ColourControl *bar = nullptr;
    HintSpy spy;
};

TEST_F(ColourControlTest, MappingBetweenPixelsAndPositions)
{
    // The bar is 400 wide with a margin of 15 at each side, which leaves 370. Position 0.5 is
    // therefore at 15 + 185 = 200, and pixels inside the margins clamp to 0 or 1.
    EXPECT_EQ(bar->GetActiveWidth(), 370);
    EXPECT_EQ(bar->CalcPixelPosition(0.5), 200);
    EXPECT_EQ(bar->CalcLogicalPosition(5), 0.0);
    EXPECT_EQ(bar->CalcLogicalPosition(390), 1.0);
    EXPECT_DOUBLE_EQ(bar->CalcLogicalPosition(200), 0.5);
}

TEST_F(ColourControlTest, APressNearAMarkerSelectsIt)
{
    // The marker is at 200, so this press is 6 pixels off, the farthest distance tried that still
    // selects.
    Press(bar, 206, 10);
    Release(bar, 206, 10);
    EXPECT_EQ(bar->GetSelected(), 2u);
    ASSERT_FALSE(spy.Of("Select").empty());
    EXPECT_EQ(spy.Of("Select")[0].a, 2.0);
    // Every part follows the selection.
    EXPECT_EQ(editor->GetSummary()->GetSelected(), 2u);
    EXPECT_EQ(editor->GetSlug()->GetSelected(), 2u);
    // The rows show the point, moved by the click to the release's x.
    EXPECT_EQ(Rows(), Fields(Point(2)));
    // The release at 206 is 206 - 15 = 191 pixels into the active width, so even a click without
    // motion shifts the point, from 0.5 to about 0.516.
    EXPECT_NEAR(Point(2).position, 191.0 / 370.0, 1e-12);
    EXPECT_EQ(Point(2).colour, Color(0.2, 0.6, 0.9));

    // A delete hint with id 0, handed straight to the bar, clears the selection without removing a
    // point.
    GradientHintDelete none(0);
    bar->OnUpdate(0, editor, &none);
    EXPECT_EQ(bar->GetSelected(), 0u);
    spy.records.clear();
    // The click moved the point to its x; 7 pixels from there selects nothing.
    const int x = bar->CalcPixelPosition(Point(2).position) + 7;
    EXPECT_EQ(x, 213);
    Press(bar, x, 10);
    Release(bar, x, 10);
    EXPECT_EQ(bar->GetSelected(), 0u);
    EXPECT_TRUE(spy.Of("Select").empty());
    // Nothing selected: the rows keep what they showed.
    EXPECT_EQ(Rows(), Fields(Point(2)));
}

TEST_F(ColourControlTest, CreateBuildsTheFourSliderRowsBelowTheBar)
{
    VaskMainVUITreeControl *tree = bar->GetTreeWindow();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetParent(), bar);
    EXPECT_EQ(tree->GetPosition(), wxPoint(0, 93));
    EXPECT_EQ(tree->GetSize(), wxSize(400, 500));
    // The bar has to be in the tree's own group, because the rows announce their changes there and
    // not in the group of the editor's parts.
    EXPECT_TRUE(tree->GetTreeControlGroup()->CurrentlyRegistered(static_cast<VaskControl *>(bar)));
    VUITreeSlider *const rows[] = {bar->GetPositionRow(), bar->GetRedRow(), bar->GetGreenRow(), bar->GetBlueRow()};
    const char *const names[] = {"Gradient Position", "Red", "Green", "Blue"};
    VaskTreeNode *top = GetTree(tree);
    // Four rows and the terminator that closes the tree.
    ASSERT_EQ(top->GetSize(), 5);
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_NE(rows[i], nullptr);
        EXPECT_EQ(rows[i]->GetRowName(), names[i]);
        ASSERT_NE(rows[i]->GetVUIControlNode(), nullptr);
        // Node ids start at 1 while tree positions start at 0. The ids matter because TreeChanged,
        // GetTree and the node hints use them to name a row.
        EXPECT_EQ(rows[i]->GetVUIControlNode()->GetNodeID(), i + 1);
        EXPECT_EQ(top->GetAtPos(i)->GetVaskVUIControl(), rows[i]);
        // Nothing is selected yet, so the rows show their starting value and not that of a point.
        EXPECT_EQ(Shown(rows[i]), 0.5);
    }
    EXPECT_NE(dynamic_cast<VaskTerminatorControl *>(top->GetEnd()->GetVaskVUIControl()), nullptr);
}

TEST_F(ColourControlTest, RowsAndPointsExchangeOnlyWhatDiffers)
{
    Gradient::CONTROL_POINT p = Point(2);
    bar->SetTree(p);
    EXPECT_EQ(Rows(), Fields(p));
    Gradient::CONTROL_POINT read = p;
    // The result tells whether the point was changed, so rows that agree with it give false.
    EXPECT_FALSE(bar->GetTree(read));
    // The rows have ids 1 to 4; these values lie outside that range, and the point keeps its
    // fields.
    for (unsigned int node : {0u, 5u, 1000u})
        EXPECT_FALSE(bar->GetTree(read, node)) << node;
    EXPECT_EQ(Fields(read), Fields(p));

    Gradient::CONTROL_POINT moved = p;
    moved.position = 0.25;
    moved.colour.b = 0.125;
    // With two points, the rows are written only where the first differs from the second, here
    // position and blue.
    bar->SetTree(moved, p);
    EXPECT_EQ(Rows(), (std::vector<double>{0.25, 0.2, 0.6, 0.125}));
    // A second pair that differs in red only leaves the other rows alone.
    Gradient::CONTROL_POINT a = p, b = p;
    b.colour.r = 0.75;
    bar->SetTree(b, a);
    EXPECT_EQ(Rows(), (std::vector<double>{0.25, 0.75, 0.6, 0.125}));

    read = p;
    // Naming node 4 takes blue alone: the position stays 0.5 although its row shows 0.25.
    EXPECT_TRUE(bar->GetTree(read, 4));
    EXPECT_EQ(Fields(read), (std::vector<double>{0.5, 0.2, 0.6, 0.125}));
    read = p;
    // Without a node all the rows are read, so the three that differ from p are taken over.
    EXPECT_TRUE(bar->GetTree(read));
    EXPECT_EQ(Fields(read), (std::vector<double>{0.25, 0.75, 0.6, 0.125}));
    // Nothing selected: a row's edit has nowhere to go.
    EXPECT_FALSE(bar->TreeChanged(2));
}

TEST_F(ColourControlTest, DraggingTheGreenRowsKnobRecoloursTheSelectedPointLive)
{
    bar->SetSelect(2);
    ASSERT_EQ(Rows(), Fields(Point(2)));
    const std::vector<Gradient::CONTROL_POINT> before = gradient.GetSortedPoints();
    // The dirty flags and records are cleared after selecting, so what is found later comes from
    // the knob alone.
    editor->GetSlug()->ClearDirty();
    editor->GetSummary()->ClearDirty();
    bar->ClearDirty();
    spy.records.clear();

    GrabAndMoveKnob(bar->GetGreenRow(), 30);
    // Live: the point follows while the knob is still held.
    const double green = Shown(bar->GetGreenRow());
    EXPECT_GT(green, 0.6);
    // The comparison is exact because the point must take the very number the row shows, not one
    // recomputed from pixels.
    EXPECT_EQ(Point(2).colour, Color(0.2, green, 0.9));
    EXPECT_EQ(Point(2).position, 0.5);
    ASSERT_FALSE(spy.Of("Value").empty());
    // An edit in a row is announced in the name of the tree window; a click on the colour dot
    // names the bar instead.
    EXPECT_EQ(spy.Of("Value")[0].sender, bar->GetTreeWindow());
    // Every part was told to recompute and repaint.
    EXPECT_TRUE(editor->GetSlug()->IsDirty());
    EXPECT_TRUE(editor->GetSummary()->IsDirty());
    EXPECT_TRUE(bar->IsDirty());
    ReleaseKnob(bar->GetGreenRow());
    EXPECT_EQ(Point(2).colour, Color(0.2, Shown(bar->GetGreenRow()), 0.9));
    // The sorted list has points 1 and 3 at indexes 0 and 2, since point 2 lies between them and a
    // colour edit does not move it.
    EXPECT_EQ(Point(1).colour, before[0].colour);
    EXPECT_EQ(Point(3).colour, before[2].colour);
    // The colour dot shows the new colour.
    bar->SetFgColour(wxColour(200, 200, 200));
    // The colour dot hangs below its marker, so the point at 0.5 has it at x 200.
    const wxBitmap drawn = DrawnBitmap(*bar, 400, 120);
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 200, 85), CtoWxC(Point(2).colour)));

    // With nothing selected the knob moves and the gradient stays.
    bar->SetSelect(0);
    ASSERT_EQ(bar->GetSelected(), 0u);
    const std::vector<Gradient::CONTROL_POINT> after = gradient.GetSortedPoints();
    spy.records.clear();
    const double shown = Shown(bar->GetGreenRow());
    // This drag goes left, so the value must fall. That shows the knob itself still works while
    // the gradient is cut off from it.
    GrabAndMoveKnob(bar->GetGreenRow(), -40);
    ReleaseKnob(bar->GetGreenRow());
    EXPECT_LT(Shown(bar->GetGreenRow()), shown);
    for (size_t i = 0; i < after.size(); ++i)
    {
        EXPECT_EQ(gradient.GetSortedPoints()[i].colour, after[i].colour);
        EXPECT_EQ(gradient.GetSortedPoints()[i].position, after[i].position);
    }
    EXPECT_TRUE(spy.Of("Value").empty());
}

TEST_F(ColourControlTest, NodeHintsFromOtherSendersOrWithoutANodeChangeNothing)
{
    bar->SetSelect(2);
    // Setting the value from code leaves the point alone, so the row now differs from it. Any hint
    // wrongly accepted below would turn the point's green into 0.25.
    bar->GetGreenRow()->SetValue(0.25);
    VaskControlGroup *treeGroup = bar->GetTreeWindow()->GetTreeControlGroup();
    RecordingControl stranger;
    spy.records.clear();
    // The node id is valid and names the green row; the sender alone makes the hint void.
    NodeChangingHint fromStranger;
    fromStranger.m_nodeID = 3;
    treeGroup->Update(0, &stranger, &fromStranger);
    // Here the sender is right and the node id is missing, so both conditions are tested apart.
    NodeChangedHint noNode; // -1: a row outside a tree
    treeGroup->Update(0, bar->GetGreenRow(), &noNode);
    EXPECT_EQ(Point(2).colour, Color(0.2, 0.6, 0.9));
    EXPECT_TRUE(spy.Of("Value").empty());
    // The same hint from the row itself takes its value.
    NodeChangedHint fromRow;
    fromRow.m_nodeID = 3;
    treeGroup->Update(0, bar->GetGreenRow(), &fromRow);
    EXPECT_EQ(Point(2).colour, Color(0.2, 0.25, 0.9));
    EXPECT_EQ(spy.Of("Value").size(), 1u);
}

TEST(ColourControlDeathTest, RowsBeforeCreateStopNamingTheMember)
{
    // The threadsafe style starts the test program anew for each death test instead of only
    // forking it, which matters once toolkit threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Gradient::CONTROL_POINT p;
    // The bar is constructed but never created, so it has no rows. Both overloads of SetTree have
    // to stop on that, the second even when its two points are equal.
    EXPECT_DEATH(
        {
            ColourControl bar;
            bar.SetTree(p);
        },
        "src/ColourControl.*m_bInit");
    EXPECT_DEATH(
        {
            ColourControl bar;
            bar.SetTree(p, p);
        },
        "src/ColourControl.*m_bInit");
}

TEST_F(ColourControlTest, DraggingThePositionRowMovesTheSelectedPoint)
{
    // Selecting comes first: without a selection a row's edit reaches no point.
    bar->SetSelect(2);
    GrabAndMoveKnob(bar->GetPositionRow(), -20);
    ReleaseKnob(bar->GetPositionRow());
    const double position = Shown(bar->GetPositionRow());
    EXPECT_LT(position, 0.5);
    // The position is taken from the row exactly, as a colour is, and the colour must survive the
    // move.
    EXPECT_EQ(Point(2).position, position);
    EXPECT_EQ(Point(2).colour, Color(0.2, 0.6, 0.9));
}

TEST_F(ColourControlTest, TheClosestOfTwoNearPointsIsTaken)
{
    AddPoints(gradient, {{0.51, Color(0, 0, 0)}}); // id 4 at x 203
    // Pixel 202 is position 187 / 370 = 0.5054, which is 0.0046 from the new point and 0.0054 from
    // point 2. Both are within reach of the press, so the distance decides.
    Press(bar, 202, 10);
    Release(bar, 202, 10);
    Gradient::CONTROL_POINT closest;
    // The expected id comes from the gradient's own search, so bar and gradient must agree on what
    // closest means.
    gradient.GetClosest(bar->CalcLogicalPosition(202), closest);
    EXPECT_EQ(bar->GetSelected(), closest.id);
}

TEST_F(ColourControlTest, AnEmptyGradientClearsTheSelectionWithoutAHint)
{
    Press(bar, 200, 10);
    Release(bar, 200, 10);
    ASSERT_EQ(bar->GetSelected(), 2u);
    Gradient empty;
    // Binding another gradient leaves id 2 selected, an id that the new gradient does not have.
    // The next press finds no point and clears it silently.
    editor->Bind(&empty);
    spy.records.clear();
    Press(bar, 200, 10);
    Release(bar, 200, 10);
    EXPECT_EQ(bar->GetSelected(), 0u);
    EXPECT_TRUE(spy.records.empty());
}

TEST_F(ColourControlTest, AnUnselectedPointDragsFromTheFirstMotionAndCapturesAfter100ms)
{
    now = 0;
    // The point was not selected before, so the press both selects it and starts the drag, with no
    // hold needed.
    Press(bar, 200, 10);
    EXPECT_TRUE(bar->IsDragging());
    Move(bar, 237, 10); // 37 pixels: 0.1
    EXPECT_NEAR(Point(2).position, 0.6, 1e-12);
    // The point moves already, but the mouse is captured only by a motion more than 100 ms after
    // the press.
    EXPECT_FALSE(bar->IsMouseCaptive());
    now = 101;
    // 274 - 15 = 259 pixels, and 259 / 370 = 0.7.
    Move(bar, 274, 10);
    EXPECT_NEAR(Point(2).position, 0.7, 1e-12);
    // Only the position row follows the drag.
    EXPECT_EQ(Rows(), Fields(Point(2)));
    const auto moves = spy.Of("Move");
    ASSERT_GE(moves.size(), 2u);
    // A Move hint carries the old position and the new one, so a receiver can tell where the point
    // came from.
    EXPECT_NEAR(moves.back().a, 0.6, 1e-12);
    EXPECT_NEAR(moves.back().b, 0.7, 1e-12);
    spy.records.clear();
    Release(bar, 274, 10);
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_FALSE(bar->IsMouseCaptive());
    // The end of a drag is announced by a plain hint without a sender.
    ASSERT_FALSE(spy.Of("none").empty());
    EXPECT_EQ(spy.Of("none").back().sender, nullptr);
}

TEST_F(ColourControlTest, TheSelectedPointDragsOnlyAfterAHold)
{
    // A first click selects the point, which puts the next press under the hold rule.
    Press(bar, 200, 10);
    Release(bar, 200, 10);
    ASSERT_EQ(bar->GetSelected(), 2u);
    const double start = Point(2).position;

    now = 0;
    Press(bar, 200, 10);
    EXPECT_FALSE(bar->IsDragging());
    // Small jitter of the hand must not end the hold, so one pixel in each direction is tolerated.
    Move(bar, 201, 11); // 1 pixel: still pending
    EXPECT_TRUE(bar->IsDragPending());
    Move(bar, 202, 10); // 2 pixels: cancelled
    EXPECT_FALSE(bar->IsDragPending());
    // More than 100 ms have passed by now, but a cancelled hold does not revive: the point stays
    // until a new press.
    now = 300;
    Move(bar, 240, 10);
    Release(bar, 240, 10);
    EXPECT_EQ(Point(2).position, start);

    // This time the pointer rests until the hold is over, so the first motion starts the drag and
    // captures the mouse together.
    now = 0;
    Press(bar, 200, 10);
    now = 200;
    Move(bar, 237, 10);
    EXPECT_TRUE(bar->IsDragging());
    EXPECT_TRUE(bar->IsMouseCaptive());
    EXPECT_NEAR(Point(2).position, 0.6, 1e-12);
    Release(bar, 237, 10);
}

// The one test on the real clock: a hold well past 100 ms.
TEST_F(ColourControlTest, ARealHoldOnTheSelectedPointStartsADrag)
{
    // Clearing the clock function puts the watch back on real time.
    bar->GetDragWatch().SetClock(nullptr);
    Press(bar, 200, 10);
    Release(bar, 200, 10);
    ASSERT_EQ(bar->GetSelected(), 2u);
    Press(bar, 200, 10);
    wxMilliSleep(250);
    Move(bar, 237, 10);
    EXPECT_TRUE(bar->IsDragging());
    EXPECT_NEAR(Point(2).position, 0.6, 1e-12);
    Release(bar, 237, 10);
}

TEST_F(ColourControlTest, PastTheLeftMarginThePointPinsToTheMinimumAndAsksToScroll)
{
    // The bar now shows 0.2 to 0.6 across its 370 pixels, so a pixel stands for less of the
    // gradient than before.
    GradientHintRange range(0.2, 0.6);
    editor->GetPartsGroup().Update(0, nullptr, &range);
    // Point 2 (0.5) now at x 15 + 370 * 0.75 = 292.
    Press(bar, 292, 10);
    ASSERT_TRUE(bar->IsDragging());
    spy.records.clear();
    // Both motions end left of the margin at 15. Each sends its own Scroll hint, although the
    // point is already pinned after the first.
    Move(bar, 3, 10);
    Move(bar, 1, 10);
    EXPECT_NEAR(Point(2).position, 0.2, 1e-12);
    const auto scrolls = spy.Of("Scroll");
    ASSERT_EQ(scrolls.size(), 2u);
    // The first number gives the side, 0 for left and 1 for right, as the motion to 399 shows.
    EXPECT_EQ(scrolls[0].a, 0.0);
    EXPECT_NEAR(scrolls[0].b, 0.58, 1e-12);
    Move(bar, 399, 10);
    EXPECT_NEAR(Point(2).position, 0.6, 1e-12);
    ASSERT_EQ(spy.Of("Scroll").size(), 3u);
    EXPECT_EQ(spy.Of("Scroll")[2].a, 1.0);
    Release(bar, 399, 10);
}

TEST_F(ColourControlTest, DeletingThePointDuringADragEndsTheDrag)
{
    now = 0;
    Press(bar, 200, 10);
    // 150 ms is past the capture limit, so the deletion below meets a drag that also holds the
    // mouse.
    now = 150;
    Move(bar, 220, 10);
    ASSERT_TRUE(bar->IsMouseCaptive());
    // The drag must let go here and not at the release, since the id it moves no longer exists.
    editor->DeleteKeyPressed();
    Gradient::CONTROL_POINT gone;
    EXPECT_FALSE(gradient.GetPoint(2, gone));
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_FALSE(bar->IsMouseCaptive());
    EXPECT_EQ(bar->GetSelected(), 0u);
    const std::vector<Gradient::CONTROL_POINT> before = gradient.GetSortedPoints();
    spy.records.clear();
    // The user's hand is still moving: the rest of the gesture must touch no other point and send
    // no hint, not even the one that ends a drag.
    Move(bar, 300, 10);
    Release(bar, 300, 10);
    ASSERT_EQ(gradient.GetSortedPoints().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(gradient.GetSortedPoints()[i].position, before[i].position);
    EXPECT_TRUE(spy.Of("Move").empty());
    EXPECT_TRUE(spy.Of("none").empty());
}

TEST_F(ColourControlTest, ADragWhoseGradientIsUnboundEndsAtTheRelease)
{
    now = 0;
    Press(bar, 200, 10);
    now = 150;
    Move(bar, 220, 10);
    ASSERT_TRUE(bar->IsMouseCaptive());
    // Unlike a deletion, unbinding is not expected to stop the drag at once; the checks come after
    // the release, which must give the mouse back without a gradient to write to.
    editor->Bind(nullptr);
    Move(bar, 260, 10);
    Release(bar, 260, 10);
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_FALSE(bar->IsMouseCaptive());
    // Without a gradient a press does nothing.
    Press(bar, 200, 10);
    EXPECT_FALSE(bar->IsDragging());
    Release(bar, 200, 10);
}

TEST_F(ColourControlTest, ChannelDotsSwitchAChannelOnARelease)
{
    // The press is the same in each case and the release decides: x 203 still counts and x 204
    // does not, so a press can be called off by moving away.
    struct Case
    {
        int pressY, releaseX, releaseY;
        bool flips;
    } cases[] = {{42, 203, 44, true}, {42, 204, 44, false}, {42, 200, 47, false}, {42, 197, 40, true}};
    // Follows the expected state through the cases: off after the first, still off after the two
    // misses, on again after the last.
    bool hasBlue = true;
    for (const Case &c : cases)
    {
        spy.records.clear();
        Press(bar, 200, c.pressY);
        Release(bar, c.releaseX, c.releaseY);
        // A press on a channel dot also selects its point, even when the release misses.
        EXPECT_EQ(bar->GetSelected(), 2u);
        if (c.flips)
            hasBlue = !hasBlue;
        EXPECT_EQ(Point(2).hasBlue, hasBlue) << c.releaseX << "," << c.releaseY;
        EXPECT_TRUE(Point(2).hasRed);
        const auto moves = spy.Of("Move");
        ASSERT_EQ(moves.size(), c.flips ? 1u : 0u);
        if (c.flips)
        {
            // Old and new position are equal: the hint makes the other parts follow the channel
            // without a move. The release at x 203 must not drag the point either.
            EXPECT_EQ(moves[0].a, 0.5);
            EXPECT_EQ(moves[0].b, 0.5);
        }
    }
}

TEST_F(ColourControlTest, APointWithoutRedIsDrawnWithoutRedAndADash)
{
    Gradient::CONTROL_POINT p = Point(2);
    // The stored red stays 1 while its channel is off, so drawing has to leave it out and nothing
    // is lost when it returns.
    p.hasRed = false;
    p.colour = Color(1, 0.6, 0.2);
    gradient.SetPoint(2, p);
    bar->SetFgColour(wxColour(200, 200, 200));
    bar->SetBgColour(wxColour(64, 64, 64));
    wxBitmap drawn = DrawnBitmap(*bar, 400, 120);
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 200, 10), CtoWxC(Color(0, 0.6, 0.2))));
    // The dash of the missing channel crosses y 19 in the foreground colour. Two pixels higher the
    // background shows, which tells the dash from a filled dot.
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 200, 19), wxColour(200, 200, 200)));
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 200, 17), wxColour(64, 64, 64)));
    // Green and blue dots in their grey.
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 200, 31), CtoWxC(Color(0.6, 0.6, 0.6))));
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 200, 43), CtoWxC(Color(0.2, 0.2, 0.2))));
    // Selected: the pin, the line to the colour dot, the dot in the full colour.
    Press(bar, 200, 10);
    Release(bar, 200, 10);
    drawn = DrawnBitmap(*bar, 400, 120);
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 200, 4), CtoWxC(Color(0, 0.6, 0.2))));
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 200, 48), wxColour(200, 200, 200)));
    // The colour dot shows the stored colour with its full red, unlike the marker, which draws red
    // as 0.
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 200, 85), CtoWxC(Color(1, 0.6, 0.2))));
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 200, 19), wxColour(200, 200, 200)));
}

// A composite that chooses its own colour.
class PickingEditor : public GradientControl
{
public:
    // Replaces the composite's own choice and notes the arguments, so a test can tell whether it
    // was asked and where.
    void PickColour(int x, int y, Color &colour) override
    {
        asked = true;
        screenX = x;
        screenY = y;
        colour = Color(0.1, 0.2, 0.7);
    }
    bool asked = false;
    int screenX = 0, screenY = 0;
};

TEST_F(ColourControlTest, AColourDotClickWritesTheEditorsChoice)
{
    // The composite's own answer.
    Press(bar, 200, 10);
    // The first click selects the point; the colour dot belongs to the selected point, so it can
    // be clicked only after that.
    Release(bar, 200, 10);
    Press(bar, 200, 85);
    Release(bar, 200, 85);
    EXPECT_EQ(Point(2).colour, Color(1.0, 0.5, 0.3));
    EXPECT_EQ(Rows(), Fields(Point(2)));
    ASSERT_FALSE(spy.Of("Value").empty());
    EXPECT_EQ(spy.Of("Value")[0].sender, bar);

    // A second editor shares the gradient and the resources, which shows that Create leaves res
    // usable for another call.
    auto *picking = new PickingEditor;
    ASSERT_TRUE(picking->Create(res, 0, 0, 400, 220, frame, 10, nullptr, 0));
    picking->Bind(&gradient);
    Pump();
    ColourControl *other = picking->GetColourControl();
    // Point 3 is at position 1.0, so its marker is at 15 + 370 = 385 and its dot starts from
    // there.
    Press(other, 385, 10);
    Release(other, 385, 10);
    Press(other, 205, 87); // (5, 2) from the dot's centre: 29 <= 52
    Release(other, 205, 87);
    EXPECT_TRUE(picking->asked);
    EXPECT_EQ(Point(3).colour, Color(0.1, 0.2, 0.7));
    EXPECT_EQ(Shown(other->GetRedRow()), 0.1);
    EXPECT_EQ(Shown(other->GetGreenRow()), 0.2);
    EXPECT_EQ(Shown(other->GetBlueRow()), 0.7);
    // The editor receives screen coordinates of the click itself, not of the dot's centre, so a
    // dialog could open at the pointer.
    const wxPoint screen = other->ClientToScreen(wxPoint(205, 87));
    EXPECT_EQ(picking->screenX, screen.x);
    EXPECT_EQ(picking->screenY, screen.y);
    picking->asked = false;
    Press(other, 206, 90); // 61 > 52: outside the dot
    Release(other, 206, 90);
    EXPECT_FALSE(picking->asked);
    delete picking;
}

TEST_F(ColourControlTest, AZeroWidthRangeDrawsAndDragsWithoutFailing)
{
    // Both ends are equal, so a mapping that divided by the width of the range would divide by
    // zero.
    GradientHintRange range(0.5, 0.5);
    editor->GetPartsGroup().Update(0, nullptr, &range);
    EXPECT_EQ(bar->CalcPixelPosition(0.5), 15);
    // Pixels map to the single position in the range, and that position maps back to the left
    // margin.
    EXPECT_EQ(bar->CalcLogicalPosition(300), 0.5);
    // The pictures are not compared; the drawing only has to finish.
    DrawnBitmap(*bar, 400, 120);
    DrawnBitmap(*editor->GetSlug(), 400, 75);
    Press(bar, 15, 10);
    Move(bar, 200, 10);
    Release(bar, 200, 10);
    // The drag spans 185 pixels, but the range offers one position, so the point cannot leave it.
    EXPECT_EQ(Point(2).position, 0.5);
    DrawnBitmap(*bar, 400, 120);
}

} // namespace
