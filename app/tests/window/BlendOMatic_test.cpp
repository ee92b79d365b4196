/*
 * Follows scene state weights from a planet load into the blender's rows and back to the engine. A
 * load builds one slider and one name field per state; dragging, perturbing, randomizing or
 * SetValues changes only the rows and leaves them pending, and the jump button hands them over.
 * Random results are checked by seeding the generator twice with the same number, once to predict
 * and once to act. The test frame records the engine's states when idle processing stops and
 * starts, which shows when the handover happens.
 */
#include "SceneStateTestSupport.h"
#include "ShellTestSupport.h"

#include <cmath>
#include <functional>

#include "VaskRandom.h"

namespace {

using States = std::vector<std::pair<std::string, double>>;

class BlenderTest : public SceneStateTest
{
protected:
    // Presses and releases the slider's knob after moving it by dx pixels.
    void DragKnob(int row, int dx)
    {
        VaskSliderA *s = blender->GetSliders()[row];
        // Adding half the knob's width makes the press land on the knob and not beside it. A
        // positive dx raises the weight.
        const int x = s->GetCurPosition() + s->GetKnobWidth() / 2;
        Drag(s, x, blender->GetRowHeight() / 2, dx, 0);
    }
    // The next n numbers of the engine's sequence after the seed.
    static std::vector<double> Sequence(int seed, int n)
    {
        // This reseeds the generator that the blender also draws from and leaves it n numbers
        // further on. A test must therefore seed again before the action whose draws it predicts.
        vasksrand48(seed);
        std::vector<double> out;
        for (int i = 0; i < n; ++i)
            out.push_back(vaskdrand48());
        return out;
    }
};

TEST_F(BlenderTest, APlanetWithoutStatesHasNoRowsAndItsButtonsDoNothing)
{
    // Loaded first so that the empty load has a row to remove; otherwise leftovers from an earlier
    // planet would go unnoticed.
    PostLoad({{"old", 0.5}});
    PostLoad({});
    EXPECT_EQ(blender->GetStateCount(), 0);
    EXPECT_TRUE(blender->GetSliders().empty());
    EXPECT_TRUE(blender->GetNameFields().empty());
    EXPECT_TRUE(blender->GetSliderColumn()->GetChildren().empty());
    EXPECT_TRUE(blender->GetNameColumn()->GetChildren().empty());
    for (VaskPushButton *b : {&blender->GetRandomizeButton(), &blender->GetPerturbButton(), &blender->GetJumpButton()})
        EXPECT_FALSE(b->GetEnabled());

    vasksrand48(7);
    Click(&blender->GetRandomizeButton());
    Click(&blender->GetPerturbButton());
    Click(&blender->GetJumpButton());
    // Called directly as well: nothing to change, nothing drawn from the generator.
    blender->PerturbValues(0.1);
    blender->RandomizeValues();
    blender->OnJumpButton();
    // Must be read before Sequence is called, because that reseeds the generator. If the clicks
    // and calls above drew nothing, this is the first number after seed 7.
    const double next = vaskdrand48();
    EXPECT_EQ(next, Sequence(7, 1)[0]);
    EXPECT_FALSE(blender->GetValuesPending());
    EXPECT_FALSE(blender->GetJumpButton().GetOn());
    EXPECT_EQ(frame->stops, 0);
}

TEST_F(BlenderTest, RowsShowTheStatesWithTheirSliderTypes)
{
    using T = VaskSliderA::SliderType;
    const struct
    {
        int n;
        std::vector<T> types;
    } cases[] = {
        {1, {T::SliderAlone}},
        {2, {T::SliderTop, T::SliderBottom}},
        {3, {T::SliderTop, T::SliderMiddle, T::SliderBottom}},
        {8,
         {T::SliderTop, T::SliderMiddle, T::SliderMiddle, T::SliderMiddle, T::SliderMiddle, T::SliderMiddle,
          T::SliderMiddle, T::SliderBottom}},
    };
    const int h = blender->GetRowHeight();
    ASSERT_EQ(h, 25); // six rows in the 152-pixel columns
    EXPECT_LE(blender->GetSliderWidth(), 140);
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.n);
        const States states = NumberedStates(c.n);
        // The same blender is loaded again with 1, 2, 3 and then 8 states, so the types must be
        // worked out anew: a row that was the bottom one becomes a middle one.
        PostLoad(states);
        ASSERT_EQ(blender->GetStateCount(), c.n);
        ASSERT_EQ(blender->GetSliders().size(), size_t(c.n));
        for (int i = 0; i < c.n; ++i)
        {
            VaskSliderA *s = blender->GetSliders()[i];
            EXPECT_EQ(s->GetSliderType(), c.types[i]) << i;
            EXPECT_EQ(s->GetParent(), blender->GetSliderColumn());
            // Rows are stacked without gaps inside the column. With a height of 25, row 7 starts
            // at 175, below the 152 visible pixels, and is reached by scrolling.
            EXPECT_EQ(s->GetPosition(), wxPoint(0, i * h));
            EXPECT_EQ(s->GetSize(), wxSize(blender->GetSliderWidth(), h));
            // Ids follow row order from 102, so eight rows use 102 to 109.
            EXPECT_EQ(s->GetId(), 102 + i);
            EXPECT_DOUBLE_EQ(s->GetValue(), states[i].second);
            VaskEdit *name = blender->GetNameFields()[i];
            EXPECT_EQ(name->GetParent(), blender->GetNameColumn());
            EXPECT_EQ(name->GetPosition(), wxPoint(0, i * h));
            EXPECT_FALSE(name->IsEditable());
            EXPECT_EQ(Names()[i], states[i].first);
        }
        // The range counts one row more than there are states: 8 states give 9 * 25 = 225.
        EXPECT_DOUBLE_EQ(blender->GetScrollBar().GetRange(), (c.n + 1) * h);
        EXPECT_TRUE(blender->GetJumpButton().GetEnabled());
    }
}

TEST_F(BlenderTest, PerturbMovesEveryWeightByAtMostATenthWithinZeroToOne)
{
    // Weights at and near both limits, so that steps in either direction run into the clamping.
    const States states = {{"low", 0.0}, {"high", 1.0}, {"mid", 0.5}, {"near low", 0.03}, {"near high", 0.97}};
    PostLoad(states);
    for (int seed : {1, 2, 3, 99})
    {
        SCOPED_TRACE(seed);
        // Read again for each seed, because the perturbed weights of one pass are the starting
        // point of the next.
        const std::vector<double> before = Weights();
        const std::vector<double> r = Sequence(seed, int(before.size()));
        // Sequence has used up these numbers, so the same seed is set again and the click draws
        // r[0], r[1] and so on, one per row.
        vasksrand48(seed);
        Click(&blender->GetPerturbButton());
        const std::vector<double> after = Weights();
        for (size_t i = 0; i < before.size(); ++i)
        {
            // A draw of 0 to 1 becomes a step of -0.1 to 0.1, which is then clamped. For 0.97 and
            // a draw of 0.9 the step is 0.08, and 1.05 becomes 1.0; for 0.03 and a draw of 0.2 the
            // step is -0.06, and -0.03 becomes 0.
            const double want = std::min(1.0, std::max(0.0, before[i] + 0.1 * (2 * r[i] - 1)));
            EXPECT_DOUBLE_EQ(after[i], want) << i;
            EXPECT_GE(after[i], 0.0);
            EXPECT_LE(after[i], 1.0);
            // The small allowance absorbs floating-point rounding in the subtraction.
            EXPECT_LE(std::fabs(after[i] - before[i]), 0.1 + 1e-12);
        }
    }
    EXPECT_TRUE(blender->GetValuesPending());
    EXPECT_TRUE(blender->GetJumpButton().GetOn());
    // The planet is unchanged until the jump.
    EXPECT_EQ(CoreSceneStates(), states);
}

TEST_F(BlenderTest, RandomizeDrawsOneNumberPerRowInRowOrder)
{
    PostLoad(NumberedStates(4));
    // Four numbers are the expected weights; the fifth shows where the generator must stand
    // afterwards.
    const std::vector<double> r = Sequence(12345, 5);
    vasksrand48(12345);
    Click(&blender->GetRandomizeButton());
    const std::vector<double> w = Weights();
    ASSERT_EQ(w.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(w[i], r[i]) << i;
    EXPECT_EQ(vaskdrand48(), r[4]); // exactly four drawn
    EXPECT_TRUE(blender->GetJumpButton().GetOn());
}

TEST_F(BlenderTest, JumpHandsTheRowsToTheEngineWithIdleStoppedAndASecondJumpDoesNothing)
{
    PostLoad({{"a", 0.1}, {"b", 0.2}, {"c", 0.3}});
    DragKnob(1, 30);
    // The exact weight after a drag depends on the slider's geometry, so it is read back here and
    // used as the expected value.
    const std::vector<double> w = Weights();
    EXPECT_GT(w[1], 0.2);
    EXPECT_TRUE(blender->GetJumpButton().GetOn());
    EXPECT_TRUE(blender->GetValuesPending());

    Click(&blender->GetJumpButton());
    const States want = {{"a", w[0]}, {"b", w[1]}, {"c", w[2]}};
    EXPECT_EQ(CoreSceneStates(), want);
    ASSERT_EQ(frame->atStop.size(), 1u);
    ASSERT_EQ(frame->atStart.size(), 1u);
    // At the stop the engine still has the loaded weights and at the start it has the new ones, so
    // the change took place while idle processing was paused.
    EXPECT_EQ(frame->atStop[0], (States{{"a", 0.1}, {"b", 0.2}, {"c", 0.3}}));
    EXPECT_EQ(frame->atStart[0], want);
    // A count of zero means the pause was released again; one left over would keep idle processing
    // stopped.
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), 0);
    EXPECT_FALSE(blender->GetJumpButton().GetOn());
    EXPECT_FALSE(blender->GetValuesPending());
    EXPECT_FALSE(wxIsBusy());

    Click(&blender->GetJumpButton());
    // With nothing pending the second click returns without pausing idle processing, so the count
    // stays at 1.
    EXPECT_EQ(frame->stops, 1);
    EXPECT_EQ(CoreSceneStates(), want);
}

TEST_F(BlenderTest, AJumpThatChangesAWeightMarksThePlanetModified)
{
    const States states = {{"Winter", 0.0}, {"Dusk", 0.25}};
    // The same names and weights as the loaded states, so handing them over changes nothing in the
    // engine.
    std::vector<SceneState> same = {{"Winter", 0, 0.0}, {"Dusk", 1, 0.25}};
    const struct
    {
        const char *what;
        std::function<void()> act;
        bool modified;
    } cases[] = {
        {"a dragged slider", [&] { DragKnob(1, 30); }, true},
        {"perturbed weights", [&] { Click(&blender->GetPerturbButton()); }, true},
        {"the planet's own weights again", [&] { blender->SetValues(same); }, false},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        PostLoad(states);
        // Cleared after the load, so that only the action and the jump can set it.
        globalCore->modified = 0;
        c.act();
        // Until the jump the planet is as it was.
        EXPECT_EQ(globalCore->modified, 0);
        Click(&blender->GetJumpButton());
        EXPECT_EQ(globalCore->modified != 0, c.modified);
        // Ties the flag to the actual difference: it is set exactly when the engine's states are
        // no longer the loaded ones.
        EXPECT_EQ(globalCore->modified != 0, CoreSceneStates() != states);
    }
}

TEST_F(BlenderTest, ARebuildLeavesPendingValuesAndTheLightAsTheyWere)
{
    PostLoad({{"a", 0.1}, {"b", 0.2}});
    DragKnob(0, 20);
    PostLoad({{"c", 0.3}});
    // The dragged row "a" no longer exists, yet the load does not clear what the drag left
    // pending.
    EXPECT_TRUE(blender->GetValuesPending());
    EXPECT_TRUE(blender->GetJumpButton().GetOn());
    // The jump then hands over the rebuilt rows.
    Click(&blender->GetJumpButton());
    EXPECT_EQ(CoreSceneStates(), (States{{"c", 0.3}}));
    EXPECT_FALSE(blender->GetJumpButton().GetOn());
}

TEST_F(BlenderTest, SetValuesMatchesNamesExactlyAndTheLastRepeatWins)
{
    PostLoad({{"a", 0.1}, {"b", 0.2}, {"c", 0.3}});
    // Row "b" first takes 0.4 and then 0.7 from the later repeat. "x" has no row and "B" differs
    // in case, so neither changes anything, and "a" and "c" keep their loaded weights.
    std::vector<SceneState> stored = {{"b", 0, 0.4}, {"x", 1, 0.9}, {"B", 2, 0.8}, {"b", 3, 0.7}};
    blender->SetValues(stored);
    EXPECT_EQ(Weights(), (std::vector<double>{0.1, 0.7, 0.3}));
    EXPECT_TRUE(blender->GetValuesPending());
    EXPECT_FALSE(blender->GetJumpButton().GetOn());
    // Pending without the light: the jump hands them over.
    Click(&blender->GetJumpButton());
    EXPECT_EQ(CoreSceneStates(), (States{{"a", 0.1}, {"b", 0.7}, {"c", 0.3}}));
}

TEST_F(BlenderTest, ScrollingKeepsNamesAndSlidersAlignedAndALoadGoesBackToTheTop)
{
    const int h = blender->GetRowHeight();
    PostLoad(NumberedStates(5));
    // (5 + 1) rows of range in a span of six: nothing to scroll.
    VaskScrollBar &bar = blender->GetScrollBar();
    // The press lands 5 pixels inside the thumb, and the pull of 200 is longer than the six-row
    // span of 150, so the thumb would reach its end if it could move.
    Drag(&bar, 5, bar.GetThumbTop() + 5, 0, 200);
    EXPECT_EQ(blender->GetScrollOffset(), 0);

    PostLoad(NumberedStates(8));
    Drag(&bar, 5, bar.GetThumbTop() + 5, 0, 200);
    // Nine rows of range less the six visible ones leave 3 * 25 = 75 pixels to scroll.
    EXPECT_EQ(blender->GetScrollOffset(), (8 + 1 - 6) * h);
    // Pulling back by 40 stops between the two ends, so the alignment is checked at an offset that
    // is neither 0 nor the maximum.
    Drag(&bar, 5, bar.GetThumbTop() + 5, 0, -40);
    const int offset = blender->GetScrollOffset();
    EXPECT_GT(offset, 0);
    EXPECT_LT(offset, 3 * h);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(blender->GetSliders()[i]->GetPosition(), wxPoint(0, i * h - offset)) << i;
        EXPECT_EQ(blender->GetNameFields()[i]->GetPosition(), wxPoint(0, i * h - offset)) << i;
    }

    // Seven states still leave (7 + 1 - 6) * 25 = 50 pixels to scroll, so an offset of 0
    // afterwards comes from the load and not from a lack of range.
    const States next = {{"p", 0.25}, {"q", 0.75}, {"r", 1.0}, {"s", 0.0}, {"t", 0.5}, {"u", 0.125}, {"v", 0.375}};
    PostLoad(next);
    EXPECT_EQ(blender->GetScrollOffset(), 0);
    EXPECT_EQ(bar.GetValue(), 0.0);
    for (size_t i = 0; i < next.size(); ++i)
    {
        EXPECT_EQ(blender->GetSliders()[i]->GetPosition(), wxPoint(0, int(i) * h)) << i;
        EXPECT_EQ(blender->GetNameFields()[i]->GetPosition(), wxPoint(0, int(i) * h)) << i;
        EXPECT_DOUBLE_EQ(Weights()[i], next[i].second);
        EXPECT_EQ(Names()[i], next[i].first);
    }
}

TEST_F(BlenderTest, AChangeHereDeselectsTheSettingsPanel)
{
    PostLoad({{"a", 0.1}, {"b", 0.2}});
    Click(&panel->GetAddButton());
    ASSERT_NE(panel->GetCurrentEntry(), nullptr);
    // Moving a slider is enough: the weights no longer match the chosen settings, so the selection
    // goes before any jump.
    DragKnob(0, 10);
    EXPECT_EQ(panel->GetCurrentEntry(), nullptr);
    EXPECT_EQ(Title(), "No Settings Selected");

    // Chosen again before each further change, because the previous one removed the selection and
    // the next check would otherwise pass by itself.
    Click(panel->GetRows()[0].button);
    ASSERT_NE(panel->GetCurrentEntry(), nullptr);
    Click(&blender->GetPerturbButton());
    EXPECT_EQ(panel->GetCurrentEntry(), nullptr);

    Click(panel->GetRows()[0].button);
    ASSERT_NE(panel->GetCurrentEntry(), nullptr);
    Click(&blender->GetRandomizeButton());
    EXPECT_EQ(panel->GetCurrentEntry(), nullptr);
    EXPECT_FALSE(panel->GetRows()[0].button->GetOn());
}

TEST_F(BlenderTest, SetEnabledHidesAndDisablesTheWholeBlender)
{
    PostLoad(NumberedStates(2));
    blender->SetEnabled(false);
    EXPECT_FALSE(blender->IsVisible());
    EXPECT_FALSE(blender->GetJumpButton().GetEnabled());
    EXPECT_FALSE(blender->GetSliders()[1]->GetEnabled());
    EXPECT_FALSE(blender->GetScrollBar().GetEnabled());
    // The buttons come back enabled because two states are loaded; on a planet without states they
    // are disabled.
    blender->SetEnabled(true);
    EXPECT_TRUE(blender->IsVisible());
    EXPECT_TRUE(blender->GetSliders()[1]->GetEnabled());
    EXPECT_TRUE(blender->GetPerturbButton().GetEnabled());
}

TEST_F(BlenderTest, DrawsTheFrameOverTheBackground)
{
    wxColour grey, edge;
    ASSERT_TRUE(g_VaskAsset->GetColour("darkgrey", grey));
    ASSERT_TRUE(g_VaskAsset->GetColour("bui_btn_edge", edge));
    wxBitmap bitmap(314, 260, 24);
    {
        // The inner scope ends the memory DC, which releases the bitmap before it is converted to
        // an image.
        wxMemoryDC dc(bitmap);
        // Cleared to black first, so that a pixel the blender does not paint differs from the
        // expected colours.
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        blender->Draw(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    auto at = [&](int x, int y) { return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)); };
    EXPECT_EQ(at(150, 15), grey); // inside the frame top
    EXPECT_EQ(at(3, 100), edge);  // the left edge of the frame below it
}

} // namespace
