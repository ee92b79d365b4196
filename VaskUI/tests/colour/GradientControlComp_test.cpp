// The gradient parts' shared base: its reactions to the other parts' hints,
// the focus taken at a press and the keys passed up as toolkit key events.
#include "GradientTestSupport.h"

#include <algorithm>

#include "GradientControlAux.h"
#include "VaskWindowKeyEvent.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

using Part = RecordingPartOf<GradientControlComp>;

// The part and a second control share one group, and hints are broadcast through it with a chosen
// sender. The recording wrapper counts repaints and focus requests, so each test can tell a stored
// value, a dirty flag and a repaint apart.
class GradientControlCompTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        part = new Part;
        ASSERT_TRUE(part->Create(10, 10, 100, 40, frame, 7, &group, 0));
        other.Create(10, 60, 20, 20, frame, 8, &group, 0);
        Pump();
        // A selection other than 0 makes "unchanged" and "cleared" distinguishable in the tests.
        part->SetSelect(5);
    }
    void TearDown() override { delete part; }

    // Dirty flag cleared and repaint count zeroed before each broadcast.
    void Fresh()
    {
        part->ClearDirty();
        part->refreshes = 0;
    }

    ShownFrame frame;
    VaskControlGroup group;
    Part *part = nullptr;
    // Declared last, so it is destroyed before the group it belongs to and before its parent
    // frame, which would otherwise try to delete it as a child window.
    VaskControl other;
};

TEST_F(GradientControlCompTest, StartsWithTheWholeRangeAndNoGradientOrSelection)
{
    // A part is dirty from construction, before any window exists, so its first drawing cannot
    // rely on stored content.
    GradientControlComp fresh;
    EXPECT_EQ(fresh.GetDisplayMin(), 0.0);
    EXPECT_EQ(fresh.GetDisplayMax(), 1.0);
    EXPECT_EQ(fresh.GetGradient(), nullptr);
    EXPECT_EQ(fresh.GetSelected(), 0u);
    EXPECT_TRUE(fresh.IsDirty());
}

TEST_F(GradientControlCompTest, ItsOwnHintChangesNothing)
{
    Fresh();
    // The hint names the selected point, so it would clear the selection if it were acted on. The
    // null hint would likewise cause a repaint coming from another sender.
    GradientHintDelete del(5);
    GradientHintRange range(0.2, 0.4);
    group.Update(0, part, &del);
    group.Update(0, part, &range);
    group.Update(0, part, nullptr);
    EXPECT_EQ(part->GetSelected(), 5u);
    EXPECT_EQ(part->GetDisplayMin(), 0.0);
    EXPECT_FALSE(part->IsDirty());
    EXPECT_EQ(part->refreshes, 0);
}

TEST_F(GradientControlCompTest, ReactionsToTheOtherPartsHints)
{
    // Dirty and repaint are separate: a selection repaints without making the content dirty. An
    // added point becomes the selection, whereas any deletion clears it, even of point 77 while 5
    // is selected. Move and scroll hints are left to derived parts.
    struct Case
    {
        const char *name;
        std::function<void()> send;
        bool dirty;
        bool repaint;
        unsigned int selected;
    };
    // The lambdas hold these hints by reference, so they must outlive the loop that sends them.
    GradientHintAdd add(9);
    GradientHintSelect select(3);
    GradientHintDelete del(77);
    GradientHintValue value;
    GradientHintMove move(0.1, 0.2);
    GradientHintScroll scroll(1, 0.5);
    VaskMomentHint moment(true);
    const Case cases[] = {
        {"add", [&] { group.Update(0, &other, &add); }, true, true, 9},
        {"select", [&] { group.Update(0, &other, &select); }, false, true, 3},
        {"delete", [&] { group.Update(0, &other, &del); }, true, true, 0},
        {"value", [&] { group.Update(0, &other, &value); }, true, true, 5},
        {"no hint", [&] { group.Update(0, &other, nullptr); }, true, true, 5},
        {"no hint, no sender", [&] { group.Update(0, nullptr, nullptr); }, true, true, 5},
        {"move", [&] { group.Update(0, &other, &move); }, false, false, 5},
        {"scroll", [&] { group.Update(0, &other, &scroll); }, false, false, 5},
        {"unknown", [&] { group.Update(0, &other, &moment); }, false, false, 5},
    };
    for (const Case &c : cases)
    {
        // The selection is reset before Fresh, so that whatever SetSelect does to the flag or the
        // count is not taken for a reaction to the hint.
        part->SetSelect(5);
        Fresh();
        c.send();
        EXPECT_EQ(part->IsDirty(), c.dirty) << c.name;
        EXPECT_EQ(part->refreshes > 0, c.repaint) << c.name;
        EXPECT_EQ(part->GetSelected(), c.selected) << c.name;
    }
}

TEST_F(GradientControlCompTest, RangeHintSetsTheRangeAndSmoothHintClearsTheDirtyFlag)
{
    Fresh();
    GradientHintRange range(0.25, 0.5);
    group.Update(0, &other, &range);
    EXPECT_EQ(part->GetDisplayMin(), 0.25);
    EXPECT_EQ(part->GetDisplayMax(), 0.5);
    EXPECT_TRUE(part->IsDirty());
    // Only the count is reset. The dirty flag set by the range hint has to stay, because the next
    // step shows the smooth hint clearing it while still repainting.
    part->refreshes = 0;
    GradientHintColSmooth smooth;
    group.Update(0, &other, &smooth);
    EXPECT_FALSE(part->IsDirty());
    EXPECT_GT(part->refreshes, 0);
}

// Neither setter repaints or marks the part dirty, so a caller that wants the change shown must do
// that itself.
TEST_F(GradientControlCompTest, BindAndRangeStoreWithoutRepainting)
{
    Gradient g;
    Fresh();
    part->Bind(&g);
    part->SetDisplayRange(0.1, 0.9);
    EXPECT_EQ(part->GetGradient(), &g);
    EXPECT_EQ(part->GetDisplayMin(), 0.1);
    EXPECT_EQ(part->GetDisplayMax(), 0.9);
    EXPECT_EQ(part->refreshes, 0);
    EXPECT_FALSE(part->IsDirty());
}

TEST_F(GradientControlCompTest, APressTakesTheKeyboardFocusAndStillReachesTheHooks)
{
    // Creating the part may already have logged hooks, so the log is emptied to tie the entry
    // found below to this press.
    part->hooks.clear();
    Press(part, 20, 20);
    EXPECT_EQ(part->focusRequests, 1);
    EXPECT_TRUE(part->GetMouseDownLeft());
    EXPECT_NE(std::find(part->hooks.begin(), part->hooks.end(), "OnMouseDownLeft"), part->hooks.end());
    Release(part, 20, 20);
    EXPECT_FALSE(part->GetMouseDownLeft());
}

// Records the toolkit key events reaching the frame.
struct KeyLog
{
    std::vector<std::pair<wxEventType, long>> events;
    void OnKey(VaskWindowKeyEvent &e) { events.emplace_back(e.GetEventType(), e.m_keyCode); }
};

// A key down reaches the frame before ProcessWindowEvent returns, while a key up is queued: the
// log still holds one event right after it and gets the second only when the event loop runs. The
// type numbers 22000 and 22001 are pinned as well.
TEST_F(GradientControlCompTest, KeyDownIsSentAtOnceAndKeyUpFromTheEventLoop)
{
    KeyLog log;
    frame->Bind(vaskEVT_WINDOW_KEY_DOWN, &KeyLog::OnKey, &log);
    frame->Bind(vaskEVT_WINDOW_KEY_UP, &KeyLog::OnKey, &log);

    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_DELETE;
    down.m_shiftDown = true;
    down.SetEventObject(part);
    part->ProcessWindowEvent(down);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].first, vaskEVT_WINDOW_KEY_DOWN);
    EXPECT_EQ(static_cast<int>(log.events[0].first), 22000);
    EXPECT_EQ(log.events[0].second, WXK_DELETE);

    wxKeyEvent up(wxEVT_KEY_UP);
    up.m_keyCode = WXK_BACK;
    up.SetEventObject(part);
    part->ProcessWindowEvent(up);
    EXPECT_EQ(log.events.size(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return log.events.size() == 2; }));
    EXPECT_EQ(static_cast<int>(log.events[1].first), 22001);
    EXPECT_EQ(log.events[1].second, WXK_BACK);

    // The frame outlives this test's local log, so the handlers must be removed before the log
    // goes out of scope.
    frame->Unbind(vaskEVT_WINDOW_KEY_DOWN, &KeyLog::OnKey, &log);
    frame->Unbind(vaskEVT_WINDOW_KEY_UP, &KeyLog::OnKey, &log);
}

TEST_F(GradientControlCompTest, KeyEventCarriesTheModifiersAndPosition)
{
    std::unique_ptr<wxEvent> kept;
    // The event lives only while it is being dispatched, so a clone is kept for the checks. The
    // cast below is valid because the handler is bound to this event class alone.
    auto keep = [&](VaskWindowKeyEvent &e) { kept.reset(e.Clone()); };
    frame->Bind(vaskEVT_WINDOW_KEY_DOWN, keep);
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = 'A';
    down.m_controlDown = true;
    down.m_altDown = true;
    part->ProcessWindowEvent(down);
    ASSERT_TRUE(kept);
    const VaskWindowKeyEvent &seen = static_cast<const VaskWindowKeyEvent &>(*kept);
    EXPECT_EQ(seen.m_keyCode, 'A');
    EXPECT_TRUE(seen.m_controlDown);
    EXPECT_TRUE(seen.m_altDown);
    EXPECT_FALSE(seen.m_shiftDown);
    EXPECT_EQ(seen.m_x, down.GetX());
    EXPECT_EQ(seen.m_y, down.GetY());
    // The id is 0 although the part was created with 7, so a receiver cannot tell the parts apart
    // by it.
    EXPECT_EQ(seen.GetId(), 0);
    // Unbinding matches the functor object itself, so the same named lambda has to be passed to
    // both calls.
    frame->Unbind(vaskEVT_WINDOW_KEY_DOWN, keep);
}

} // namespace
