// The blender and the settings panel in the main window the real start-up
// makes, on the default planet and its stored scene states.
#include "MainFrameTestSupport.h"

#include "BUIInterfaceFrame.h"
#include "BlendOMatic.h"
#include "ButtonFrame.h"
#include "MenuPanel.h"
#include "VaskEdit.h"
#include "VaskEntryObjects.h"
#include "VaskRadioButton.h"
#include "VaskSettingsPanelWidget.h"
#include "VaskSliderA.h"
#include "VaskTextRadioButton.h"

namespace {

// The fixture only looks up pointers in the running main window and has no TearDown, so entries
// and weights changed by one test are still there for the next.
class SceneStatePanelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them again.
        ASSERT_NE(MainFrame(), nullptr);
        band = MainFrame()->GetInterfaceFrame();
        ASSERT_NE(band, nullptr);
        blender = band->GetBlendOMatic();
        panel = band->GetSettingsPanel();
        ASSERT_NE(blender, nullptr);
        ASSERT_NE(panel, nullptr);
    }

    // The names in the order of the blender's fields, so that a comparison with CoreNames checks
    // order and number as well as text.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (VaskEdit *e : blender->GetNameFields())
        {
            std::string t;
            e->GetText(t);
            out.push_back(t);
        }
        return out;
    }
    static std::vector<std::string> CoreNames()
    {
        std::vector<std::string> out;
        for (auto *n = globalCore->sceneStates.head; n; n = n->next)
            out.push_back(n->item->name);
        return out;
    }

    BUIInterfaceFrame *band = nullptr;
    BlendOMatic *blender = nullptr;
    VaskSettingsPanelWidget *panel = nullptr;
};

TEST_F(SceneStatePanelsTest, TheBandHoldsBothAndStartUpFilledTheBlenderFromThePlanet)
{
    EXPECT_EQ(blender->GetParent(), band);
    EXPECT_EQ(blender->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(blender->GetSize(), wxSize(314, 260));
    EXPECT_EQ(panel->GetParent(), band->GetEditPanel());
    EXPECT_EQ(panel->GetId(), 201);
    EXPECT_EQ(panel->GetSize(), wxSize(689, 260));
    EXPECT_FALSE(panel->IsVisible());
    // Two empty lists would compare equal, so the next check means something only when the planet
    // has states.
    ASSERT_FALSE(CoreNames().empty()) << "the default planet stores scene states";
    EXPECT_EQ(Names(), CoreNames());
    EXPECT_TRUE(blender->GetJumpButton().GetEnabled());
    EXPECT_TRUE(panel->GetAddButton().GetEnabled());
}

TEST_F(SceneStatePanelsTest, TheSelectorOpensThePanelAndItsCloseButtonGivesWay)
{
    MenuPanel *container = band->GetEditPanel();
    ButtonFrame *selector = MainFrame()->GetButtonFrame();
    ASSERT_NE(selector, nullptr);
    Click(selector->GetButton(ButtonFrame::kSettingsButton), wxPoint(10, 10));
    Settle();
    EXPECT_EQ(container->GetCurrentPanel(), panel);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_TRUE(selector->GetButton(ButtonFrame::kSettingsButton)->GetOn());

    Click(&panel->GetCloseButton(), wxPoint(5, 5));
    Settle();
    // Closing does not leave the container empty: the default panel becomes the current one.
    EXPECT_EQ(container->GetCurrentPanel(), container->GetPanelWindow(MenuPanel::kDefaultPanelId));
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(selector->GetButton(ButtonFrame::kSettingsButton)->GetOn());
}

TEST_F(SceneStatePanelsTest, AStoredSettingBlendsThePlanetThroughTheJump)
{
    const std::vector<std::string> names = CoreNames();
    // The test works with the states at indexes 0 and 1.
    ASSERT_GE(names.size(), 2u);
    // Cleared first, so that the 1 expected below must have been set after this point.
    globalCore->modified = 0;
    band->GetEditPanel()->ShowSettingsPanel(true);
    Click(&panel->GetAddButton(), wxPoint(5, 5));
    ASSERT_EQ(wxGetApp().GetSettingsEntries().size(), 1u);
    VaskSettingsEntry *entry = wxGetApp().GetSettingsEntries()[0];
    EXPECT_EQ(globalCore->modified, 1);
    // Written straight into the entry, past the blender: the second state gets 1.0 and the others
    // 0.0, which the sliders must show once the entry is loaded.
    for (SceneState &s : entry->m_states)
        s.weight = s.name == names[1] ? 1.0 : 0.0;

    // The blender moved away: the entry is deselected; selecting it again loads it.
    Click(&blender->GetRandomizeButton(), wxPoint(5, 5));
    EXPECT_EQ(panel->GetCurrentEntry(), nullptr);
    Click(panel->GetRows()[0].button, wxPoint(5, 5));
    EXPECT_EQ(panel->GetCurrentEntry(), entry);
    EXPECT_DOUBLE_EQ(blender->GetSliders()[1]->GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(blender->GetSliders()[0]->GetValue(), 0.0);

    Click(&blender->GetJumpButton(), wxPoint(5, 5));
    Settle();
    // The jump carries the slider values to the engine's states at the same indexes. Both 0.0 and
    // 1.0 are exact in a double, so plain equality will do.
    EXPECT_EQ(globalCore->sceneStates.Get(1)->weight, 1.0);
    EXPECT_EQ(globalCore->sceneStates.Get(0)->weight, 0.0);
    // Each idle pause has been undone, and the idle handler is connected once, not a second time
    // by the jump.
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), 0);
    EXPECT_EQ(MainFrame()->GetIdleConnections(), 1);

    // The main window's refresh after a load rebuilds both from the records.
    MainFrame()->PostLoad();
    Settle();
    // The entry outlives the refresh and gets its row back, but the selection is dropped.
    EXPECT_EQ(panel->GetRows().size(), 1u);
    EXPECT_EQ(panel->GetCurrentEntry(), nullptr);
    EXPECT_EQ(Names(), names);
    EXPECT_DOUBLE_EQ(blender->GetSliders()[1]->GetValue(), 1.0);
    // Puts the default panel back in the shared window, which no TearDown would do.
    band->GetEditPanel()->ShowDefPanel(true);
}

} // namespace
