// The plain panel on a shown frame: the colour it paints, read back from its
// OnDraw and from a real paint, and the keys it sends up.
#include "ControlTestSupport.h"

#include <wx/dcclient.h>

#include "VaskPanel.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Members are built in declaration order, so the colour and the shown frame exist before the
// parent window is created on that frame.
class VaskPanelTest : public ::testing::Test
{
protected:
    // The parent is coloured before a test makes its panels, because they are expected to have its
    // colour without being given one themselves.
    VaskPanelTest() : parent(new VaskWindow(0, 0, 200, 150, frame, wxID_ANY, 0)) { parent->SetBgColour(kColour); }

    const wxColour kColour{40, 120, 200};
    ShownFrame frame;
    VaskWindow *parent; // destroyed with the frame
};

TEST_F(VaskPanelTest, EveryFormTakesTheParentsColourAndPaintsIt)
{
    // Local panels are destroyed at the end of the test body, before the fixture's frame takes
    // down their parent, so nothing is deleted twice.
    VaskPanel shortForm(10, 10, parent, wxID_ANY, 0);
    VaskPanel sized(10, 10, 50, 40, parent, wxID_ANY, 0);
    VaskPanel later, laterSized;
    EXPECT_TRUE(later.Create(70, 10, parent, wxID_ANY, 0));
    EXPECT_TRUE(laterSized.Create(70, 60, 30, 20, parent, wxID_ANY, 0));
    for (VaskPanel *p : {&shortForm, &sized, &later, &laterSized})
    {
        EXPECT_EQ(p->GetBgColour(), kColour);
        EXPECT_EQ(PixelAt(DrawnBitmap(*p, 8, 8), 4, 4), kColour);
    }
    EXPECT_EQ(sized.GetWidth(), 50);
    EXPECT_EQ(laterSized.GetHeight(), 20);
    // Without a size the width reads back as -1, the toolkit's default-size value, not a measured
    // width.
    EXPECT_EQ(shortForm.GetWidth(), -1);
}

TEST_F(VaskPanelTest, ARealPaintShowsTheColour)
{
    VaskPanel panel(20, 20, 40, 30, parent, wxID_ANY, 0);
    panel.Show(true);
    panel.Refresh(false);
    panel.Update();
    wxBitmap shot(40, 30, 24);
    PumpUntil(
        [&] {
            {
                // Both device contexts end with this inner block, as a bitmap must be deselected
                // from its memory DC before its pixels are read.
                wxClientDC window(&panel);
                wxMemoryDC copy(shot);
                copy.Blit(0, 0, 40, 30, &window, 0, 0);
            }
            return PixelAt(shot, 20, 15) == kColour;
        },
        1000);
    // The wait's result is not checked: if the colour never arrives, these opposite corners of the
    // 40 by 30 copy fail instead.
    EXPECT_EQ(PixelAt(shot, 0, 0), kColour);
    EXPECT_EQ(PixelAt(shot, 39, 29), kColour);
}

TEST_F(VaskPanelTest, KeysGoUpAsWindowKeyEvents)
{
    VaskPanel panel(20, 20, 40, 30, parent, wxID_ANY, 0);
    std::vector<std::pair<int, long>> seen;
    auto record = [&](VaskWindowKeyEvent &e) { seen.emplace_back(e.GetEventType(), e.m_keyCode); };
    frame->Bind(vaskEVT_WINDOW_KEY_DOWN, record);
    frame->Bind(vaskEVT_WINDOW_KEY_UP, record);
    for (wxEventType type : {wxEVT_KEY_DOWN, wxEVT_KEY_UP})
    {
        wxKeyEvent key(type);
        key.m_keyCode = 'Q';
        key.SetEventObject(&panel);
        EXPECT_TRUE(panel.GetEventHandler()->ProcessEvent(key));
        EXPECT_FALSE(key.GetSkipped());
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, long>>{{22000, 'Q'}, {22001, 'Q'}}));
    // The frame outlives the local list that the handler refers to, so both bindings are removed
    // here. Unbind finds a functor by its address, hence the named lambda.
    frame->Unbind(vaskEVT_WINDOW_KEY_DOWN, record);
    frame->Unbind(vaskEVT_WINDOW_KEY_UP, record);
}

} // namespace
