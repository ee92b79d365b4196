/*
 * Clicks on the entries of the main frame's render pop-up menu and checks that the pop-up button,
 * the group's selection and the entries' on states stay in step. The fixture notes the selected id
 * before a test and clicks that entry again afterwards, so a test's choice does not carry over
 * into the next. Tests open the menu first, because a choice has to be seen switching the button
 * off.
 */
#include "MainFrameTestSupport.h"

#include "BUIEditPanels/BUIInterfaceFrame.h"
#include "BUIEditPanels/MenuPanel.h"
#include "VaskMenu.h"
#include "VaskMenuItem.h"
#include "VaskRenderObj.h"

namespace {

class RenderMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = MainFrame();
        ASSERT_NE(frame, nullptr);
        Settle();
        menu = frame->GetRenderPopUpButton().GetMenu();
        ASSERT_NE(menu, nullptr);
        group = frame->GetRenderMenuGroup();
        ASSERT_NE(group, nullptr);
        first = group->GetSelected();
    }
    void TearDown() override
    {
        if (VaskMenuItem *e = Entry(static_cast<int>(first)))
            Click(e);
        // Hidden explicitly, because a test may end with the menu still open, as the one sending
        // id 445 does.
        menu->Show(false);
        Settle();
    }
    VaskMenuItem *Entry(int id)
    {
        // A negative position means the menu has no such id; it becomes null here, so callers must
        // test the result where an entry may be missing.
        const int pos = menu->FindItem(id);
        return pos >= 0 ? menu->GetEntry(pos) : nullptr;
    }
    // The menu open as its button leaves it: the button on, the menu showing.
    void Open()
    {
        // Without this, a later check that the button is off could pass although the choice did
        // nothing.
        frame->GetRenderPopUpButton().SetOn(true);
        menu->Show(true);
        Settle();
    }
    // An entry chosen as the menu reports a click on it.
    void Click(VaskMenuItem *entry) { entry->InSide(entry->GetPosX() + 2, entry->GetPosY() + 2); }
    // The preset ids that have an entry in the menu.
    std::vector<int> PresetIds()
    {
        // Keeps menu order, which callers rely on for the first and last preset. Entries 105 and
        // 106 and ids of zero or below are left out.
        std::vector<int> ids;
        for (int i = 0; i < menu->GetCount(); ++i)
            if (VaskMenuItem *e = menu->GetEntry(i))
                if (e->GetId() != 105 && e->GetId() != 106 && e->GetId() > 0)
                    ids.push_back(e->GetId());
        return ids;
    }
    MainBUIFrame *frame = nullptr;
    VaskMenu *menu = nullptr;
    VaskControlGroup1ofN *group = nullptr;
    unsigned first = 0;
};

TEST_F(RenderMenu, ChoosingAPresetSwitchesEveryOtherOffMakesItTheSelectionAndClosesTheMenu)
{
    const std::vector<int> ids = PresetIds();
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(first, static_cast<unsigned>(ids.front())) << "the first preset is chosen at start";
    // Ends on the preset selected at start. With exactly two presets, the second and the last are
    // the same entry, so it is then chosen twice in a row.
    for (int chosen : {ids[1], ids.back(), ids.front()})
    {
        Open();
        Click(Entry(chosen));
        EXPECT_FALSE(frame->GetRenderPopUpButton().GetOn()) << chosen;
        EXPECT_EQ(group->GetSelected(), static_cast<unsigned>(chosen));
        for (int id : ids)
            EXPECT_EQ(Entry(id)->GetOn(), id == chosen) << "entry " << id << " after choosing " << chosen;
    }
}

TEST_F(RenderMenu, TheMenusOwnIdIsNeverAPreset)
{
    Open();
    // Treating 445 as a choice would show up here, since a choice switches the button off and
    // changes the selection.
    group->ControlSelected(445u, static_cast<VirtualControl *>(nullptr));
    EXPECT_TRUE(frame->GetRenderPopUpButton().GetOn());
    EXPECT_EQ(group->GetSelected(), first);
}

TEST_F(RenderMenu, TheTwoTextEntriesCloseTheMenuAndSwitchToAPanelOnlyWhenItMadeTheEntry)
{
    MenuPanel *panels = frame->GetInterfaceFrame()->GetEditPanel();
    ASSERT_NE(panels, nullptr);
    for (int id : {105, 106})
    {
        ASSERT_NE(Entry(id), nullptr) << id;
        VaskWindow *before = panels->GetCurrentPanel();
        Open();
        Click(Entry(id));
        EXPECT_FALSE(frame->GetRenderPopUpButton().GetOn()) << id;
        Settle();
        // A band without the panel makes no entry and stays where it was.
        const bool panelBuilt = id == 105 ? frame->GetInterfaceFrame()->GetLogPanel() != nullptr
                                          : frame->GetInterfaceFrame()->GetProcessPanel() != nullptr;
        if (!panelBuilt)
            EXPECT_EQ(panels->GetCurrentPanel(), before) << id;
        else
            EXPECT_EQ(panels->GetCurrentPanel(), panels->GetPanelWindow(id == 105 ? 203 : 205)) << id;
        // Goes back to the default panel so that the pass for 106 does not start on the panel the
        // pass for 105 switched to.
        panels->ShowDefPanel(true);
    }
}

} // namespace
