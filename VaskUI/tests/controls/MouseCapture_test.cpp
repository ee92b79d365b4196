// The pop-up frames that take the mouse (an open drop-down list, a pop-up
// button's menu) under a window manager, opened and closed with real input:
// the capture is taken once the frame is on the screen, so that a press
// outside reaches it, and no frame is hidden or destroyed while the GUI
// library holds it as the capture; after every close the capture is free.
// (Its program runs with a window manager on its display.)
#include "ControlTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "VaskListBox.h"
#include "VaskMenu.h"
#include "VaskPopUp.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// The group of the menu: a chosen entry closes the menu through its button,
// as the program's groups do.
class ClosingGroup : public VaskControlGroup1ofN
{
public:
    void ControlSelected(unsigned int id, VirtualControl *) override
    {
        chosen.push_back(id);
        if (button != nullptr)
            button->Reset();
    }
    VaskPopButton *button = nullptr;
    std::vector<unsigned int> chosen;
};

class MouseCaptureTest : public ::testing::Test
{
protected:
    MouseCaptureTest()
    {
        // Only the skin and a height that holds the whole list: what the
        // list shows is not under test here.
        info.bitmaps = listSkin.get();
        info.maxListHeight = 200;
    }
    void TearDown() override { EXPECT_EQ(wxWindow::GetCapture(), nullptr) << "a test left the mouse captured"; }

    // A real click (or a real key) as a user makes it. Two clicks on one
    // spot in a short time make a double click, which opens nothing: the
    // tests click each opener at another spot each time.
    void ClickAt(const wxPoint &screen)
    {
        wxUIActionSimulator input;
        // Brought in from beside, as a hand moves: the target sees the
        // pointer enter and move over it before the press.
        input.MouseMove(screen + wxPoint(3, 3));
        PumpUntil([&] { return wxGetMousePosition() == screen + wxPoint(3, 3); });
        Pump();
        input.MouseMove(screen);
        PumpUntil([&] { return wxGetMousePosition() == screen; });
        Pump();
        input.MouseClick();
        Pump();
    }
    // Moves the pointer over the window until the window sees it: a window
    // manager shows a new frame some time after wx has, and until then a
    // press goes past it.
    void Reach(wxWindow *window)
    {
        auto seen = std::make_shared<bool>(false);
        window->wxWindow::Bind(wxEVT_MOTION, [seen](wxMouseEvent &e) {
            *seen = true;
            e.Skip();
        });
        wxUIActionSimulator input;
        for (int i = 0; i < 50 && !*seen; ++i)
        {
            input.MouseMove(window->GetScreenPosition() + wxPoint(2 + i % 2, 2));
            PumpUntil([seen] { return *seen; }, 100);
        }
        ASSERT_TRUE(*seen) << "the pointer never reached the window";
    }
    void Key(int code)
    {
        wxUIActionSimulator().Char(code);
        Pump();
    }

    // After a close: the capture is free, and a window can take and give it.
    void ExpectTheCaptureFree(const std::string &way)
    {
        EXPECT_EQ(wxWindow::GetCapture(), nullptr) << way;
        wxWindow probe(frame, wxID_ANY, wxPoint(300, 200), wxSize(20, 20));
        probe.CaptureMouse();
        EXPECT_EQ(wxWindow::GetCapture(), &probe) << way;
        probe.ReleaseMouse();
        EXPECT_EQ(wxWindow::GetCapture(), nullptr) << way << ": the capture went back to a closed frame";
    }

    // A point of the frame's client area, on the screen.
    wxPoint Outside() const { return frame->ClientToScreen(wxPoint(300, 250)); }

    ShownFrame frame{wxSize(400, 300)};
    // A frame stretches a sole child over its client area; this sibling keeps
    // the controls at their own sizes.
    wxWindow *sibling = new wxWindow(frame, wxID_ANY, wxPoint(390, 290), wxSize(1, 1));
    std::unique_ptr<VaskwxBitmapCache> listSkin = SolidSkin({VIT_ON, VIT_ON_MOUSE_OVER}, 80, 20);
    std::unique_ptr<VaskwxBitmapCache> buttonSkin = SolidSkin({2, 3}, 50, 20);
    VaskListBoxInfo info;
    RecordingGroup listGroup;
    ClosingGroup menuGroup;
};

// Every way of closing an open list, each from a list opened by a real press.
TEST_F(MouseCaptureTest, AnOpenListHoldsTheMouseUntilItClosesAndNeverAfter)
{
    auto *box = new VaskListBox(info, 20, 30, frame, 500, &listGroup, 0);
    for (int i = 0; i < 5; ++i)
        box->Append("Entry " + std::to_string(i), nullptr);
    box->SetSelected(4, false);
    box->Show();
    Reach(box);
    auto row = [&](ExpandedVaskListBox *list, int i) {
        const int h = box->elements[0]->GetHeight();
        return list->GetScreenPosition() + wxPoint(20, 1 + h * i + h / 2);
    };
    const struct
    {
        const char *name;
        int chosen; // the selection after the close
        std::function<void(ExpandedVaskListBox *)> close;
    } kWays[] = {
        {"a click on the first row", 0, [&](ExpandedVaskListBox *list) { ClickAt(row(list, 0)); }},
        {"a click on the last row", 4, [&](ExpandedVaskListBox *list) { ClickAt(row(list, 4)); }},
        {"Home and Return", 0,
         [&](ExpandedVaskListBox *) {
             Key(WXK_HOME);
             Key(WXK_RETURN);
         }},
        {"Escape", 0, [&](ExpandedVaskListBox *) { Key(WXK_ESCAPE); }},
        {"a click outside", 0, [&](ExpandedVaskListBox *) { ClickAt(Outside()); }},
        {"the owner's close", 0, [&](ExpandedVaskListBox *) { box->HideExpandedBox(); }},
        {"the owner's destruction", 0,
         [&](ExpandedVaskListBox *) {
             delete box;
             box = nullptr;
         }},
    };
    int spot = 0;
    for (const auto &way : kWays)
    {
        ASSERT_NE(box, nullptr);
        ClickAt(box->GetScreenPosition() + wxPoint(5 + 10 * spot++, 5));
        PumpUntil([&] { return box->GetExpandedBox() != nullptr; });
        wxWeakRef<ExpandedVaskListBox> list(box->GetExpandedBox());
        ASSERT_TRUE(list) << way.name << ": the press opened no list";
        CaptureWatch watch(list);
        // On the screen it holds the mouse: a press anywhere reaches it.
        ASSERT_TRUE(PumpUntil([&] { return list->HasCapture(); }, 5000)) << way.name;
        way.close(list);
        EXPECT_TRUE(PumpUntil([&] { return !list; }, 5000)) << way.name << ": the list stays";
        EXPECT_FALSE(watch.HeldAtHide()) << way.name << ": hidden holding the capture";
        EXPECT_TRUE(watch.Destroyed()) << way.name;
        EXPECT_FALSE(watch.HeldAtDestroy()) << way.name << ": destroyed holding the capture";
        if (box != nullptr)
        {
            EXPECT_EQ(box->GetSelected(), way.chosen) << way.name;
        }
        ExpectTheCaptureFree(way.name);
    }
}

// Every way of closing the pop-up button's menu, each from an opening by a
// real press; the menu, kept between openings, opens and holds the mouse
// again each time.
TEST_F(MouseCaptureTest, APopUpMenuHoldsTheMouseUntilItClosesAndNeverAfter)
{
    const int kFirstId = 700;
    std::vector<MENUITEM> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(MENUITEM{kFirstId + i, "%Entry number " + std::to_string(i)});
    auto *menu = new VaskMenu(items, nullptr, wxColour(30, 30, 120), *wxRED, *wxGREEN, *wxWHITE,
                              wxFont(wxFontInfo(10).FaceName("DejaVu Sans")),
                              wxFont(wxFontInfo(10).FaceName("DejaVu Sans")), 0, 0, &menuGroup, frame, 400, 0);
    VaskPopUpButton button(buttonSkin.get(), menu, 1, 0, 20, 30, frame, 20, &menuGroup, 0);
    menuGroup.button = &button;
    Reach(&button);
    // The spots of the button where it is pressed, one for each opening and
    // another for a close by the button.
    int spot = 0;
    auto onButton = [&] { return button.GetScreenPosition() + wxPoint(4 + 7 * (spot++ % 6), 5); };
    auto entry = [&](int i) {
        const int row = menu->FindItem(kFirstId + i);
        return menu->GetScreenPosition() + wxPoint(30, menu->GetRowHeight() * row + menu->GetRowHeight() / 2 + 1);
    };
    const struct
    {
        const char *name;
        int chosen; // the entry chosen, -1 for none
        std::function<void()> close;
    } kWays[] = {
        {"a click on an entry", 1, [&] { ClickAt(entry(1)); }},
        {"Escape", -1, [&] { Key(WXK_ESCAPE); }},
        {"a click outside", -1, [&] { ClickAt(Outside()); }},
        {"a click on its own button", -1, [&] { ClickAt(onButton()); }},
        {"a click on the last entry", 2, [&] { ClickAt(entry(2)); }},
    };
    CaptureWatch watch(menu);
    for (const auto &way : kWays)
    {
        const size_t chosenBefore = menuGroup.chosen.size();
        const int hidesBefore = watch.Hides();
        ClickAt(onButton());
        ASSERT_TRUE(PumpUntil([&] { return menu->IsShown(); })) << way.name << ": no menu";
        ASSERT_TRUE(PumpUntil([&] { return menu->HasCapture(); }, 5000)) << way.name;
        way.close();
        EXPECT_TRUE(PumpUntil([&] { return !menu->IsShown(); }, 5000)) << way.name << ": the menu stays open";
        EXPECT_GT(watch.Hides(), hidesBefore) << way.name;
        EXPECT_FALSE(watch.HeldAtHide()) << way.name << ": hidden holding the capture";
        EXPECT_FALSE(button.GetOn()) << way.name;
        if (way.chosen < 0)
        {
            EXPECT_EQ(menuGroup.chosen.size(), chosenBefore) << way.name << " made a choice";
        }
        else
        {
            ASSERT_EQ(menuGroup.chosen.size(), chosenBefore + 1) << way.name;
            EXPECT_EQ(menuGroup.chosen.back(), unsigned(kFirstId + way.chosen)) << way.name;
        }
        ExpectTheCaptureFree(way.name);
    }
}

} // namespace
