// List buttons on a shown frame with a recording group: presses synthesised
// through the control's handlers open the list (left or right), the display
// callback refills it first, a choice is the only report, and changing or
// destroying the button while its list is open closes the list quietly.
#include "ControlTestSupport.h"

#include <string>

#include <wx/weakref.h>

#include "VaskListButton.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Clears before it appends, so the list has the same two entries however often it is asked, and
// whatever the button held before is gone.
class Refill : public LButDisplayCallback
{
public:
    void UpDateData(VaskListButton *button) override
    {
        ++calls;
        button->ClearAll();
        button->Append("One", nullptr);
        button->Append("Two", nullptr);
    }
    int calls = 0;
};

// As with the list box, the button holds raw pointers to members of the fixture and is deleted in
// the destructor body, before they are.
class VaskListButtonTest : public ::testing::Test
{
protected:
    VaskListButtonTest()
    {
        info.bitmaps = skin.get();
        info.textWidth = 90;
        info.textColour = *wxWHITE;
        info.maxListHeight = 200;
        info.listColour = wxColour(20, 20, 90);
    }
    ~VaskListButtonTest() override
    {
        delete button;
        Pump();
    }
    VaskListButton *Make()
    {
        delete button;
        wxFont font(wxFontInfo(10).FaceName("DejaVu Sans Mono"));
        button = new VaskListButton(info, 20, 30, frame, font, 600, &group, 0);
        button->Show();
        Pump();
        return button;
    }
    void Click(wxEventType down, wxEventType up)
    {
        // Both halves go to the button itself, even if the press has opened a list by then, so the
        // release is also shown not to close it.
        SendMouse(button, down, 4, 4);
        SendMouse(button, up, 4, 4);
    }

    ShownFrame frame{wxSize(400, 300)};
    std::unique_ptr<VaskwxBitmapCache> skin = SolidSkin({VIT_OFF, VIT_ON, VIT_OFF_DOWN}, 24, 16);
    VaskListBoxInfo info;
    RecordingGroup group;
    VaskListButton *button = nullptr;
};

TEST_F(VaskListButtonTest, AnEmptyButtonOpensAListTwoPixelsHighAndPressesReportNothing)
{
    Make();
    Click(wxEVT_LEFT_DOWN, wxEVT_LEFT_UP);
    ExpandedVaskListBox *list = button->GetExpandedBox();
    ASSERT_NE(list, nullptr);
    // The width is the textWidth of 90, not the skin's 24, and the height is no entries plus two
    // pixels. Unlike the list box, the button opens a list even when it has nothing to show; that
    // list does not capture the mouse.
    EXPECT_EQ(list->GetSize(), wxSize(90, 2));
    EXPECT_FALSE(list->HasCapture());
    // A press while it is open does nothing.
    Click(wxEVT_LEFT_DOWN, wxEVT_LEFT_UP);
    EXPECT_EQ(button->GetExpandedBox(), list);
    wxKeyEvent escape(wxEVT_CHAR);
    escape.m_keyCode = WXK_ESCAPE;
    // Escape detaches the list from the button at once; the Pump that follows only lets the window
    // go.
    list->ProcessWindowEvent(escape);
    EXPECT_EQ(button->GetExpandedBox(), nullptr);
    Pump();
    EXPECT_TRUE(group.calls.empty());
}

TEST_F(VaskListButtonTest, ARightPressOpensTheRefilledListAndAChoiceReportsOnce)
{
    Make();
    Refill refill;
    button->SetDisplayCallback(&refill);
    button->Append("Old", nullptr);
    Click(wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP);
    EXPECT_EQ(refill.calls, 1);
    wxWeakRef<ExpandedVaskListBox> list(button->GetExpandedBox());
    ASSERT_TRUE(list);
    // Two entries high, not three: "Old" was cleared by the callback before the list was measured.
    EXPECT_EQ(list->GetTotalHeight(), 2 * button->elements[0]->GetHeight());
    EXPECT_EQ(list->GetSize().GetHeight(), list->GetTotalHeight() + 2);
    const int h = button->elements[0]->GetHeight();
    // One pixel of offset, one whole entry and half of the next: with h = 16 this is y = 25, in
    // the middle of entry 1, which covers 17 to 32.
    SendMouse(list.get(), wxEVT_MOTION, 10, 1 + h + h / 2);
    ASSERT_EQ(list->GetHighlight(), 1);
    // The list takes the choice on the press; no release is sent.
    SendMouse(list.get(), wxEVT_LEFT_DOWN, 10, 1 + h + h / 2);
    // The weak reference is checked only after pumping, because the list may outlive its closing
    // until pending events have run.
    Pump();
    EXPECT_FALSE(list);
    EXPECT_EQ(button->GetSelected(), 1);
    ASSERT_EQ(group.calls.size(), 1u);
    EXPECT_EQ(group.calls[0].what, "ControlSelected");
    EXPECT_EQ(group.calls[0].id, 600u);
    EXPECT_EQ(group.calls[0].sender, static_cast<VaskControl *>(button));
    // SetItemText changes nothing until the list opens again.
    button->SetItemText(1, "Renamed");
    EXPECT_EQ(button->GetItemText(1), "Renamed");
}

TEST_F(VaskListButtonTest, ChangingOrDestroyingTheButtonWhileOpenClosesTheListQuietly)
{
    Make();
    // Step 0 starts without entries and step 2 follows a ClearAll; both can still open a list
    // because the button does so when empty.
    for (int step = 0; step < 3; ++step)
    {
        Click(wxEVT_LEFT_DOWN, wxEVT_LEFT_UP);
        wxWeakRef<ExpandedVaskListBox> list(button->GetExpandedBox());
        ASSERT_TRUE(list) << step;
        switch (step)
        {
        case 0:
            button->Append("More", nullptr);
            break;
        case 1:
            button->ClearAll();
            break;
        case 2:
            delete button;
            button = nullptr;
            break;
        }
        // The list may be gone or merely marked closed here; after the Pump it has to be gone.
        EXPECT_TRUE(!list || list->IsClosed()) << step;
        Pump();
        EXPECT_FALSE(list) << step;
    }
    EXPECT_TRUE(group.calls.empty());
}

class VaskListButtonDeathTest : public VaskListButtonTest
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(VaskListButtonDeathTest, AnIndexOutOfRangeOrAMissingSkinStops)
{
    Make();
    button->Append("Only", nullptr);
    const std::string range = "src/VaskListButton: .*index < elements.size\\(\\)";
    // Here -1 stops the program, whereas the list box accepts it as "no selection". Code that
    // moves between the two controls cannot share that habit.
    EXPECT_DEATH(button->SetSelected(-1, true), range);
    EXPECT_DEATH(button->SetSelected(1, true), range);
    // With one entry, index 1 is just past the end, and Insert refuses it as it does in the list
    // box.
    EXPECT_DEATH(button->Insert(1), range);
    EXPECT_DEATH(button->Delete(3), range);
    EXPECT_DEATH(button->GetItemData(1), range);
    VaskListBoxInfo placeholder = info;
    placeholder.bitmaps = nullptr;
    EXPECT_DEATH(VaskListButton(placeholder, 0, 0, frame, 1, nullptr, 0), "src/VaskListButton: .*bitmaps");
}

} // namespace
