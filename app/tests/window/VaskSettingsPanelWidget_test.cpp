/*
 * Exercises the settings panel, a list of radio button rows in which each row stands for one
 * stored set of scene state weights with a title, a description and a number. The tests go in
 * through clicks, edits and focus events and then compare what has to agree: the panel's rows, the
 * application's entry list and the blender's weights. PostLoad comes before the rows are used, as
 * it rebuilds them from the entries and decides whether Add and Remove are enabled. The planet's
 * modified flag is cleared just before a step whose effect on it is checked.
 */
#include "SceneStateTestSupport.h"
#include "ShellTestSupport.h"

#include "VaskTextRadioButton.h"

namespace {

using States = std::vector<std::pair<std::string, double>>;

class SettingsPanelTest : public SceneStateTest
{
protected:
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> out;
        for (const auto &row : panel->GetRows())
        {
            std::string t;
            row.button->GetText(t);
            out.push_back(t);
        }
        return out;
    }
    std::vector<int> Ids() const
    {
        std::vector<int> out;
        for (const auto &row : panel->GetRows())
            out.push_back(row.id);
        return out;
    }
    std::vector<int> EntryIds() const
    {
        std::vector<int> out;
        for (VaskSettingsEntry *e : wxGetApp().GetSettingsEntries())
            out.push_back(e->m_id);
        return out;
    }
    // Gives the id of the lit row, -1 if none is lit and -2 if several are. A test that expects an
    // id therefore also fails when the radio group leaves two rows on.
    int Selected() const
    {
        int on = -1, count = 0;
        for (const auto &row : panel->GetRows())
            if (row.button->GetOn())
            {
                on = row.id;
                ++count;
            }
        return count > 1 ? -2 : on;
    }
    std::string Number()
    {
        std::string t;
        panel->GetNumberBox().GetText(t);
        return t;
    }
    std::string Description()
    {
        std::string t;
        panel->GetDescriptionBox().GetText(t);
        return t;
    }
    void Add() { Click(&panel->GetAddButton()); }
    void Remove() { Click(&panel->GetRemoveButton()); }
    // An edit: the text typed in, then the box loses the focus.
    template <class Box>
    static void Edit(Box &box, const std::string &text)
    {
        box.SetText(text, false);
        wxFocusEvent lost(wxEVT_KILL_FOCUS, box.GetId());
        lost.SetEventObject(&box);
        // The handlers run before ProcessWindowEvent returns, so a caller can check the entry
        // straight away.
        box.ProcessWindowEvent(lost);
    }
    // Each row where the content, as scrolled now, puts it.
    void ExpectRowsInPlace()
    {
        const int h = panel->GetRowHeight();
        // The place follows the row's index, not its id. With id 2 removed from 1 to 4, id 3 has
        // index 1 and belongs one row height down, less the scroll offset.
        for (const auto &row : panel->GetRows())
            EXPECT_EQ(row.button->GetPosition(), wxPoint(0, row.index * h - panel->GetScrollOffset())) << row.id;
    }
};

TEST_F(SettingsPanelTest, StartsEmptyAndAPlanetWithoutStatesDisablesAddAndRemove)
{
    EXPECT_EQ(Title(), "No Settings Selected");
    EXPECT_FALSE(panel->GetTitleBox().IsEditable());
    EXPECT_FALSE(panel->GetDescriptionBox().IsEditable());
    EXPECT_FALSE(panel->GetNumberBox().IsVisible());
    PostLoad({});
    EXPECT_FALSE(panel->GetAddButton().GetEnabled());
    EXPECT_FALSE(panel->GetRemoveButton().GetEnabled());
    // A click on the disabled button has to leave the entry list empty.
    Add();
    EXPECT_TRUE(wxGetApp().GetSettingsEntries().empty());
    PostLoad({{"a", 0.5}});
    EXPECT_TRUE(panel->GetAddButton().GetEnabled());
    EXPECT_TRUE(panel->GetRemoveButton().GetEnabled());
}

TEST_F(SettingsPanelTest, AddingStoresTheWeightsAndSelectsTheNewRow)
{
    PostLoad({{"a", 0.25}, {"b", 0.75}});
    for (int i = 0; i < 7; ++i)
        Add();
    // A label is the id padded to two digits, while the number box shows it plain: "07" against
    // "7". From 10 on both read the same.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"01", "02", "03", "04", "05", "06", "07"}));
    EXPECT_EQ(Selected(), 7);
    EXPECT_EQ(Number(), "7");
    EXPECT_TRUE(panel->GetNumberBox().IsVisible());
    EXPECT_EQ(Title(), "Untitled");
    EXPECT_EQ(Description(), "Enter Description Here....");
    EXPECT_TRUE(panel->GetTitleBox().IsEditable());
    EXPECT_TRUE(panel->GetDescriptionBox().IsEditable());
    ASSERT_EQ(wxGetApp().GetSettingsEntries().size(), 7u);
    VaskSettingsEntry *last = wxGetApp().GetSettingsEntries().back();
    EXPECT_EQ(panel->GetCurrentEntry(), last);
    EXPECT_EQ(last->m_label, "07");
    ASSERT_EQ(last->m_states.size(), 2u);
    EXPECT_EQ(last->m_states[1].name, "b");
    EXPECT_EQ(last->m_states[1].weight, 0.75);
    // This is the next id to hand out, not the last one used: seven additions starting at 1 leave
    // 8.
    EXPECT_EQ(wxGetApp().GetSettingsID(), 8);
    EXPECT_EQ(globalCore->modified, 1);
    // The row's button carries the entry's id, so the radio group's selection is that id too.
    EXPECT_EQ(panel->GetRowGroup()->GetSelected(), 7u);

    for (int i = 0; i < 3; ++i)
        Add();
    EXPECT_EQ(Labels().back(), "10");
    EXPECT_EQ(Number(), "10");
}

TEST_F(SettingsPanelTest, RemovingInTheMiddleTheLastAndTheOnlyRow)
{
    PostLoad({{"a", 0.5}});
    for (int i = 0; i < 4; ++i)
        Add();
    // Index 1 is the row with id 2, as ids start at 1 and nothing has been removed yet.
    Click(panel->GetRows()[1].button);
    EXPECT_EQ(Selected(), 2);
    globalCore->modified = 0;
    Remove();
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(EntryIds(), (std::vector<int>{1, 3, 4}));
    // The rows behind the gap move up: id 3 had index 2 before the removal.
    EXPECT_EQ(panel->GetRows()[1].index, 1);
    ExpectRowsInPlace();
    EXPECT_EQ(Selected(), 3); // the row that took its place
    EXPECT_EQ(Number(), "3");
    EXPECT_EQ(globalCore->modified, 1);
    // The labels follow the running id: the next one is "05".
    Add();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"01", "03", "04", "05"}));

    Remove(); // the last row: the one before it is selected
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(Selected(), 4);
    // The rows are 1, 3 and 4 with 4 selected. Each removal of the last row selects the one before
    // it, so these two go from 4 to 3 and from 3 to 1.
    Remove();
    Remove();
    EXPECT_EQ(Selected(), 1);
    Remove(); // the only row
    EXPECT_TRUE(panel->GetRows().empty());
    EXPECT_TRUE(wxGetApp().GetSettingsEntries().empty());
    EXPECT_EQ(Title(), "No Settings Selected");
    EXPECT_EQ(panel->GetCurrentEntry(), nullptr);
    EXPECT_FALSE(panel->GetNumberBox().IsVisible());
    Remove(); // nothing selected: nothing happens
    // The buttons have to be gone from the window as well, not just from the list of rows.
    EXPECT_TRUE(panel->GetRowWindow()->GetChildren().empty());
}

TEST_F(SettingsPanelTest, SelectingARowHandsItsWeightsToTheBlender)
{
    PostLoad({{"a", 0.25}, {"b", 0.75}});
    Add();
    // The two entries need different weights, otherwise selecting the first row again could not be
    // told from doing nothing.
    SetSceneStates({{"a", 1.0}, {"b", 0.0}}); // the planet's weights moved on
    Add();
    EXPECT_EQ(Weights(), (std::vector<double>{1.0, 0.0}));
    Click(panel->GetRows()[0].button);
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(Weights(), (std::vector<double>{0.25, 0.75}));
    EXPECT_TRUE(blender->GetValuesPending());
    EXPECT_FALSE(blender->GetJumpButton().GetOn());
    // The entry keeps its values while the blender changes.
    Click(&blender->GetPerturbButton());
    // The entry holds weights of its own. If it shared them with the blender, the perturbation
    // could change what was stored.
    EXPECT_EQ(wxGetApp().GetSettingsEntries()[0]->m_states[0].weight, 0.25);
}

TEST_F(SettingsPanelTest, ALoadRebuildsTheRowsWithTheStoredLabels)
{
    PostLoad({{"a", 0.5}});
    Add();
    Add();
    // What the planet file's block gives: ids 1 to n in list order, the stored labels.
    ClearSettingsEntries();
    // A reference, so that the loop fills the application's own list, from which PostLoad builds
    // the rows.
    auto &entries = wxGetApp().GetSettingsEntries();
    for (const char *label : {"04", "02", "09"})
    {
        auto *e = new VaskSettingsEntry;
        // The size is read before the entry is added: an empty list gives id 1, two entries give
        // id 3.
        e->m_id = int(entries.size()) + 1;
        e->m_label = label;
        entries.push_back(e);
    }
    // The three entries use ids 1 to 3, so the next free one is 4.
    wxGetApp().SetSettingsID(4);
    PostLoad({{"a", 0.5}});
    EXPECT_EQ(Labels(), (std::vector<std::string>{"04", "02", "09"}));
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(panel->GetCurrentEntry(), nullptr);
    EXPECT_EQ(Title(), "No Settings Selected");
    ExpectRowsInPlace();
    Add(); // id 4, which repeats a stored label
    EXPECT_EQ(Labels().back(), "04");
    // Labels may repeat, here "04" for ids 1 and 4; it is the id that tells rows apart.
    EXPECT_EQ(Ids().back(), 4);
}

TEST_F(SettingsPanelTest, EditedTextsAreWrittenBackAndMarkThePlanetModified)
{
    PostLoad({{"a", 0.5}});
    Add();
    Add();
    // Adding left the second row selected, and edits go to the selected entry.
    Click(panel->GetRows()[0].button);
    globalCore->modified = 0;
    // A focus loss without a change writes nothing and marks nothing.
    Edit(panel->GetTitleBox(), "Untitled");
    Edit(panel->GetDescriptionBox(), "Enter Description Here....");
    EXPECT_EQ(globalCore->modified, 0);

    Edit(panel->GetTitleBox(), "Dawn");
    VaskSettingsEntry *first = wxGetApp().GetSettingsEntries()[0];
    EXPECT_EQ(first->m_title, "Dawn");
    EXPECT_EQ(globalCore->modified, 1);
    // Cleared again, so that the description has to set the flag by itself.
    globalCore->modified = 0;
    Edit(panel->GetDescriptionBox(), "Low sun over the sea");
    EXPECT_EQ(first->m_description, "Low sun over the sea");
    EXPECT_EQ(globalCore->modified, 1);

    // A title typed in and left by selecting another row is kept too.
    globalCore->modified = 0;
    // Unlike Edit, this sends no focus loss. The row change has to store the text before it fills
    // the boxes from the other entry, or "Dusk" would be lost.
    panel->GetTitleBox().SetText("Dusk", false);
    Click(panel->GetRows()[1].button);
    EXPECT_EQ(first->m_title, "Dusk");
    EXPECT_EQ(globalCore->modified, 1);
    EXPECT_EQ(Title(), "Untitled");
    Click(panel->GetRows()[0].button);
    EXPECT_EQ(Title(), "Dusk");
    EXPECT_EQ(Description(), "Low sun over the sea");
}

TEST_F(SettingsPanelTest, ScrollingMovesTheRowsByWholePixelsAndNewRowsGoBelowTheLast)
{
    PostLoad({{"a", 0.5}});
    const int h = panel->GetRowHeight();
    for (int i = 0; i < 10; ++i)
        Add();
    VaskScrollBar &bar = panel->GetScrollBar();
    // The range is the height of the whole content in pixels, one row height for each of the ten
    // rows.
    EXPECT_DOUBLE_EQ(bar.GetRange(), 10 * h);
    // The press lands 5 pixels below the thumb's top edge, so that it grabs the thumb, which is
    // then pulled down by 37 pixels.
    Drag(&bar, 5, bar.GetThumbTop() + 5, 0, 37);
    const int offset = panel->GetScrollOffset();
    EXPECT_GT(offset, 0);
    // The bar's value may have a fraction. The rows use the truncated one, which keeps them on
    // whole pixels.
    EXPECT_EQ(offset, int(bar.GetValue()));
    ExpectRowsInPlace();
    EXPECT_EQ(panel->GetRows()[0].button->GetPosition().y, -offset);

    Add();
    ExpectRowsInPlace();
    const auto &rows = panel->GetRows();
    // Comparing the distance between the last two rows works at whatever offset the list stands
    // after the addition.
    EXPECT_EQ(rows.back().button->GetPosition().y - rows[rows.size() - 2].button->GetPosition().y, h);

    // The drag goes far upwards, and the offset has to stop at 0 instead of turning negative.
    Drag(&bar, 5, bar.GetThumbTop() + 5, 0, -300);
    EXPECT_EQ(panel->GetScrollOffset(), 0);
    ExpectRowsInPlace();
}

TEST_F(SettingsPanelTest, TheCloseButtonGivesWayToTheDefaultPanel)
{
    MenuPanel *container = frame->GetInterfaceFrame()->GetEditPanel();
    // The test means something only if the settings panel is the one showing at the start.
    ASSERT_EQ(container->GetCurrentPanel(), panel);
    EXPECT_EQ(panel->GetCloseButton().GetPosition(), wxPoint(245, 3));
    Click(&panel->GetCloseButton());
    EXPECT_EQ(container->GetCurrentPanel(), container->GetPanelWindow(MenuPanel::kDefaultPanelId));
    EXPECT_FALSE(panel->IsVisible());
}

TEST_F(SettingsPanelTest, SelectingAnUnknownIdChangesNothing)
{
    PostLoad({{"a", 0.5}});
    Add();
    VaskSettingsEntry *current = panel->GetCurrentEntry();
    // Called directly, as there is no row with this id to click.
    panel->SettingsBtnSelected(77);
    EXPECT_EQ(panel->GetCurrentEntry(), current);
    EXPECT_EQ(Number(), "1");
}

} // namespace
