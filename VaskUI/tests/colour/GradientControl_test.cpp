// The composite gradient editor in a frame: its layout and parts, the keys
// that delete the selected point, binding, clearing and its colours.
#include "GradientTestSupport.h"
#include "VUITreeTestSupport.h"

#include "ColourControl.h"
#include "ColourSlug.h"
#include "GradientControl.h"
#include "GradientSummary.h"
#include "VaskWindowKeyEvent.h"

#include <wx/uiaction.h>

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// The editor keeps its parts in a group of its own, apart from the owner group it is created in.
// Selections and ranges are sent into the parts' group, keys go to the colour bar, and the effects
// are read from the parts and the gradient.
class GradientControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The points get the ids 1, 2 and 3 in this order; later tests select them by these
        // numbers.
        AddPoints(gradient, {{0.0, Color(1, 0, 0)}, {0.5, Color(0, 1, 0)}, {1.0, Color(0, 0, 1)}});
        res.leftButtonImages = skin.get();
        res.rightButtonImages = skin.get();
        res.assets = &ShippedAssets();
        editor = new GradientControl;
        ASSERT_TRUE(editor->Create(res, 0, 0, 400, 220, frame, 9, &owner, 0));
        editor->Bind(&gradient);
        Pump();
    }
    void TearDown() override { delete editor; }

    // The null sender matters: a part ignores hints that name it as the sender, so without one the
    // selection reaches all parts and the composite.
    void Select(unsigned int id)
    {
        GradientHintSelect hint(id);
        editor->GetPartsGroup().Update(0, nullptr, &hint);
    }
    // The part turns this key down into a toolkit key event that travels up to the composite. That
    // happens before the call returns, so a deletion can be checked at once.
    void Key(wxWindow *w, int code)
    {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = code;
        down.SetEventObject(w);
        w->ProcessWindowEvent(down);
    }
    // The order is range bar, strip, summary, colour control, composite. It must not be called
    // after Clear, when three of these pointers are null.
    std::vector<unsigned int> Selections()
    {
        return {editor->GetRangeControl().GetSelected(), editor->GetSlug()->GetSelected(),
                editor->GetSummary()->GetSelected(), editor->GetColourControl()->GetSelected(), editor->GetSelected()};
    }

    std::unique_ptr<VaskwxBitmapCache> skin = SolidSkin({0, 1, 2, 3, 4, 5, 6}, 15, 15);
    GradientControl::RESOURCES res;
    ShownFrame frame{wxSize(420, 300)};
    RecordingGroup owner;
    Gradient gradient;
    GradientControl *editor = nullptr;
};

TEST_F(GradientControlTest, CreateLaysOutAndRegistersTheParts)
{
    GradientRangeControl &range = editor->GetRangeControl();
    // The bar height is two thirds of the editor's height, rounded down: 220 gives 146, and below
    // 150 gives 100 and 20 gives 13.
    EXPECT_EQ(range.GetBarHeight(), 146);
    EXPECT_EQ(range.GetSpaceLeft(), 15);
    // Neighbours share a row of pixels: the summary covers rows 20 to 35 and the strip starts at
    // 35, ends at 109, and the colour control starts there. The last one is 1000 high, far beyond
    // the editor's lower edge.
    const struct
    {
        VaskControl *part;
        int y, w, h;
        unsigned int id;
    } parts[] = {{&range, 0, 400, 20, 101},
                 {editor->GetSlug(), 35, 400, 75, 102},
                 {editor->GetSummary(), 20, 400, 16, 103},
                 {editor->GetColourControl(), 109, 400, 1000, 104}};
    for (const auto &p : parts)
    {
        EXPECT_EQ(p.part->GetPosX(), 0) << p.id;
        EXPECT_EQ(p.part->GetPosY(), p.y) << p.id;
        EXPECT_EQ(p.part->GetWidth(), p.w) << p.id;
        EXPECT_EQ(p.part->GetHeight(), p.h) << p.id;
        EXPECT_EQ(p.part->GetId(), static_cast<int>(p.id));
        EXPECT_EQ(p.part->GetGroup(), &editor->GetPartsGroup());
    }
    EXPECT_EQ(editor->GetSlug()->GetGradient(), &gradient);
    EXPECT_EQ(editor->GetSummary()->GetGradient(), &gradient);
    EXPECT_EQ(editor->GetColourControl()->GetGradient(), &gradient);
    // Bind leaves the range bar without a gradient.
    EXPECT_EQ(range.GetGradient(), nullptr);

    // The composite hears the parts' hints under 105, after them.
    RecordingControlOf<VaskControl> probe;
    GradientHintSelect select(2);
    editor->GetPartsGroup().Update(0, &probe, &select);
    EXPECT_EQ(Selections(), (std::vector<unsigned int>{2, 2, 2, 2, 2}));
    // The selection stays among the parts; the owner group hears nothing of it.
    EXPECT_TRUE(owner.Calls("Update").empty());

    GradientControl small;
    ASSERT_TRUE(small.Create(res, 0, 0, 400, 150, frame, 11, nullptr, 0));
    EXPECT_EQ(small.GetRangeControl().GetBarHeight(), 100);
    GradientControl tiny;
    ASSERT_TRUE(tiny.Create(res, 0, 0, 400, 20, frame, 12, nullptr, 0));
    EXPECT_EQ(tiny.GetRangeControl().GetBarHeight(), 13);
    EXPECT_EQ(editor->GetMinWidth(), 400);
    EXPECT_EQ(editor->GetMaxHeight(), 220);
    EXPECT_EQ(editor->GetAllignmentPt(), 200);
}

TEST_F(GradientControlTest, DeleteAndBackspaceInTheBarDeleteTheSelectedPoint)
{
    ColourControl *bar = editor->GetColourControl();
    for (int code : {int(WXK_DELETE), int(WXK_BACK)})
    {
        // The id is read anew in each round, because the point put back at the end of the round
        // need not have the id of the deleted one.
        const unsigned int id = gradient.GetSortedPoints()[1].id;
        Select(id);
        // Another key must leave the selected point alone, which shows that the deletion below
        // comes from the key code.
        Key(bar, 'X');
        EXPECT_EQ(gradient.GetSortedPoints().size(), 3u);
        Key(bar, code);
        Gradient::CONTROL_POINT p;
        EXPECT_FALSE(gradient.GetPoint(id, p)) << code;
        EXPECT_EQ(Selections(), (std::vector<unsigned int>{0, 0, 0, 0, 0})) << code;
        AddPoints(gradient, {{0.5, Color(1, 1, 1)}});
    }
}

TEST_F(GradientControlTest, ThePointOutsideTheDisplayedRangeIsSpared)
{
    // Point 3 sits at 1.0, outside 0.2 to 0.6. The key must neither delete it nor drop the
    // selection.
    Select(3);
    GradientHintRange range(0.2, 0.6);
    editor->GetPartsGroup().Update(0, nullptr, &range);
    Key(editor->GetColourControl(), WXK_DELETE);
    EXPECT_EQ(gradient.GetSortedPoints().size(), 3u);
    EXPECT_EQ(editor->GetColourControl()->GetSelected(), 3u);
}

TEST_F(GradientControlTest, BindingAnotherGradientMarksTheStripsDirty)
{
    // Drawing clears the dirty flags of the strip and the summary; the other three are cleared by
    // hand below, so that each flag seen later comes from Bind.
    DrawnBitmap(*editor->GetSlug(), 400, 75);
    DrawnBitmap(*editor->GetSummary(), 400, 16);
    editor->ClearDirty();
    editor->GetRangeControl().ClearDirty();
    editor->GetColourControl()->ClearDirty();
    // Binding the gradient already in use is no change and must not force the strips to be
    // rendered again.
    editor->Bind(&gradient);
    EXPECT_FALSE(editor->IsDirty());
    EXPECT_FALSE(editor->GetSlug()->IsDirty());
    Gradient other;
    editor->Bind(&other);
    EXPECT_TRUE(editor->IsDirty());
    EXPECT_TRUE(editor->GetSlug()->IsDirty());
    EXPECT_TRUE(editor->GetSummary()->IsDirty());
    // The range bar and the colour control stay unmarked, although the colour control does receive
    // the new gradient.
    EXPECT_FALSE(editor->GetRangeControl().IsDirty());
    EXPECT_FALSE(editor->GetColourControl()->IsDirty());
    EXPECT_EQ(editor->GetColourControl()->GetGradient(), &other);
}

TEST_F(GradientControlTest, AfterClearOnlyTheRangeBarAndTheCompositeRemain)
{
    editor->Clear();
    EXPECT_EQ(editor->GetSlug(), nullptr);
    EXPECT_EQ(editor->GetSummary(), nullptr);
    EXPECT_EQ(editor->GetColourControl(), nullptr);
    Gradient other;
    // Each of these calls would normally reach the removed parts, so they have to cope with null
    // pointers. The one child left is the range bar.
    editor->Bind(&other);
    editor->SetBgColour(Color(0.5, 0.5, 0.5));
    editor->DeleteKeyPressed();
    EXPECT_EQ(editor->GetChildren().GetCount(), 1u);
    DrawnBitmap(*editor, 400, 220);
    EXPECT_EQ(gradient.GetSortedPoints().size(), 3u);
}

TEST_F(GradientControlTest, DefaultColours)
{
    // No colours and no gradient are set, so the values come from Create, and the drawing has to
    // work without a gradient.
    GradientControl fresh;
    ASSERT_TRUE(fresh.Create(res, 0, 0, 400, 220, frame, 13, nullptr, 0));
    const wxBitmap drawn = DrawnBitmap(fresh, 400, 220);
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 5, 200), wxColour(64, 64, 64)));
    EXPECT_TRUE(SameRgb(fresh.GetSummary()->GetFgColour(), wxColour(200, 200, 200)));
    EXPECT_TRUE(SameRgb(fresh.GetColourControl()->GetFgColour(), wxColour(200, 200, 200)));
    EXPECT_TRUE(SameRgb(fresh.GetRangeControl().GetBgColour(), wxColour(64, 64, 64)));
}

TEST_F(GradientControlTest, KeyReleasesReachTheCompositeLater)
{
    int ups = 0;
    auto count = [&](VaskWindowKeyEvent &e) {
        ++ups;
        // Skipping keeps this handler from consuming the event itself.
        e.Skip();
    };
    frame->Bind(vaskEVT_WINDOW_KEY_UP, count);
    wxKeyEvent up(wxEVT_KEY_UP);
    up.m_keyCode = WXK_DELETE;
    editor->GetColourControl()->ProcessWindowEvent(up);
    Pump();
    // The composite takes it: it goes no further.
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(gradient.GetSortedPoints().size(), 3u);
    frame->Unbind(vaskEVT_WINDOW_KEY_UP, count);
}

// A real click on a marker and a real Delete key through the X server.
TEST_F(GradientControlTest, AClickOnAMarkerThenTheDeleteKeyDeletesThePoint)
{
    ColourControl *bar = editor->GetColourControl();
    wxUIActionSimulator sim;
    Gradient::CONTROL_POINT p;
    bool deleted = false;
    // Real input depends on the window manager and on timing, so the sequence is tried up to five
    // times. The loop ends with the first deletion, so that no further key is sent.
    for (int attempt = 0; attempt < 5 && !deleted; ++attempt)
    {
        frame->Raise();
        Pump();
        // x = 200 is the middle of the 400-pixel bar, where the marker of point 2 at 0.5 stands.
        sim.MouseMove(bar->ClientToScreen(wxPoint(200, 10)));
        Pump();
        sim.MouseClick();
        PumpUntil([&] { return bar->GetSelected() == 2 && wxWindow::FindFocus() == bar; });
        // Without the focus the key would go to another window, so the click is repeated first.
        if (wxWindow::FindFocus() != bar)
            continue;
        sim.Char(WXK_DELETE);
        deleted = PumpUntil([&] { return !gradient.GetPoint(2, p); });
    }
    EXPECT_TRUE(deleted);
    EXPECT_EQ(Selections(), (std::vector<unsigned int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(gradient.GetSortedPoints().size(), 2u);
}

} // namespace
