/*
 * Checks the main window as it stands after construction, and how it draws, pauses idle work,
 * flips wireframe and closes its view. Controls are reached through the frame's accessors and
 * compared with literal layout numbers, with the sizes of their skins and with tips looked up in
 * the message catalogue. MainWindow tests borrow the application's own frame, so they must put
 * back what they change. SecondFrame tests build a separate frame, because they close its view or
 * destroy it. Idle pausing and the wireframe flag are application-wide state that outlasts a
 * single test.
 */
#include "MainFrameTestSupport.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>

#include <wx/accel.h>
#include <wx/tooltip.h>

#include "AssetManager.h"
#include "BUIInterfaceFrame.h"
#include "BUILayout.h"
#include "BUIStatusControlGroup.h"
#include "ButtonFrame.h"
#include "Camera.h"
#include "VaskAsset.h"
#include "VaskCameraNavigation.h"
#include "VaskGLCanvas.h"
#include "VaskListBox.h"
#include "VaskMenu.h"
#include "VaskMenuItem.h"
#include "VaskRenderObj.h"
#include "VaskStatusWidget.h"
#include "VaskTitleWidget.h"
#include "wxc.h"

namespace {

// Gives an empty string for a window without a tip, so the table below can compare both kinds of
// control in the same way. A tip with empty text would look the same.
std::string TipOf(wxWindow *w)
{
    wxToolTip *tip = w->GetToolTip();
    return tip ? tip->GetTip().utf8_string() : std::string();
}

// Reads the expected size from the image itself, so a redrawn skin needs no change here. If
// loading fails, the expectation records it and the size comes back as 0 by 0, without a null
// pointer being followed. The bitmap stays with the cache and is not freed here.
wxSize SkinSize(const char *name)
{
    const VaskwxBitmapCache *skin = nullptr;
    EXPECT_TRUE(g_VaskAsset->LoadImagesCached(name, skin));
    return skin ? wxSize(skin->GetWidth(), skin->GetHeight()) : wxSize();
}

class MainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = MainFrame();
        ASSERT_NE(frame, nullptr);
        Settle();
    }
    void TearDown() override
    {
        // The pause count is shared by the whole application; a pause left over would keep idle
        // work stopped in later tests.
        while (wxGetApp().GetIdlePauseCount() > 0)
            wxGetApp().StartIdleProcessing();
        Settle();
    }
    MainBUIFrame *frame = nullptr;
};

TEST_F(MainWindow, ControlsSitWhereTheLayoutPutsThemWithTheirIdsTipsAndGroups)
{
    VaskStatusWidget *status = frame->GetStatusWidget();
    VaskTitleWidget *title = frame->GetTitleWidget();
    ASSERT_NE(status, nullptr);
    ASSERT_NE(title, nullptr);
    // The rows stack to 16 + 466 + 42 + 260: the panel band's last row is
    // the window's last.
    EXPECT_EQ(frame->GetSize(), wxSize(1024, 784));
    // The client area is as large as the window, so no border or caption takes any room and the
    // positions below count from the window's own corner.
    EXPECT_EQ(frame->GetClientSize(), wxSize(1024, 784));
    ASSERT_NE(frame->GetInterfaceFrame(), nullptr);
    EXPECT_EQ(frame->GetInterfaceFrame()->GetRect(), wxRect(wxPoint(0, 524), BUIInterfaceFrameSize));
    // GetBottom is the last row inside the rectangle, 524 + 260 - 1 = 783, so one is added to
    // compare it with the height of 784.
    EXPECT_EQ(frame->GetInterfaceFrame()->GetRect().GetBottom() + 1, frame->GetClientSize().y);
    ASSERT_NE(frame->GetButtonFrame(), nullptr);
    EXPECT_EQ(frame->GetButtonFrame()->GetRect(), wxRect(wxPoint(479, 482), ButtonFrameSize));
    EXPECT_EQ(title->GetParent(), frame);
    EXPECT_EQ(title->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(title->GetSize(), TitleSize);
    EXPECT_EQ(status->GetParent(), frame);
    EXPECT_EQ(status->GetPosition(), wxPoint(0, 482));
    // The strip is 479 wide, which is just where the button frame starts, so the two share the row
    // without overlapping.
    EXPECT_EQ(status->GetSize(), wxSize(479, 42));

    VaskGLCanvas *view = frame->GetGLCanvas();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetName(), "BUIGLCanvas");
    EXPECT_EQ(view->GetPosition(), wxPoint(0, 16));
    int w = 0, h = 0;
    frame->GetGLSize(w, h);
    EXPECT_EQ(wxSize(w, h), GLWindowSize);
    EXPECT_FALSE(view->IsRecording());

    // One expected control per row. The position is relative to the control's parent, which is the
    // title strip or the status strip, and not to the frame.
    struct Row
    {
        wxWindow *control;
        int id;
        wxWindow *parent;
        wxPoint pos;
        const char *skin; // a button skin, whose size is the control's; null for the lists
        const char *tip;  // null: no tool tip
        VaskControlGroup *group;
    };
    // The title strip is as wide as the frame, so with a width of 1024 the close button is
    // expected at 1004 and the minimise button at 984.
    const int right = frame->GetSize().GetWidth();
    // Fly and UFO have no fixed x: each starts where its left neighbour ends, so the expected
    // value is worked out from the live sizes. A wider walk skin moves both. Their own sizes are
    // not checked here, which is why their skin is null.
    const Row rows[] = {
        {&frame->GetRenderPopUpButton(),
         445,
         status,
         {430, 0},
         "bui_gl_uplinkque_states.sts",
         "Adjust render settings",
         frame->GetStatusGroup()},
        {&frame->GetFilePopUpButton(), 444, title, {30, 0}, "filemenu_states.sts", nullptr, frame->GetFileMenuGroup()},
        {&frame->GetCloseButton(),
         469,
         title,
         {right - 20, 0},
         "bui_frame_close_states.sts",
         nullptr,
         frame->GetStatusGroup()},
        {&frame->GetMinButton(),
         468,
         title,
         {right - 40, 0},
         "bui_frame_min_states.sts",
         nullptr,
         frame->GetStatusGroup()},
        {&frame->GetSaveRenderButton(),
         463,
         status,
         {240, 4},
         "render_save_states.sts",
         "Save to file",
         frame->GetRenderingGroup()},
        {&frame->GetCloseRenderButton(),
         461,
         status,
         {460, 4},
         "render_xbutton_states.sts",
         "Close render",
         frame->GetRenderingGroup()},
        {&frame->GetCancelImageButton(),
         466,
         status,
         {235, 4},
         "render_batch_cancle.sts",
         "Cancel this image",
         frame->GetBatchGroup()},
        {&frame->GetCancelBatchButton(),
         465,
         status,
         {280, 4},
         "render_batch_cancleall.sts",
         "Cancel entire batch render",
         frame->GetBatchGroup()},
        {frame->GetRealTimeList(),
         450,
         status,
         {10, 3},
         nullptr,
         "Choose real-time rendering mode",
         frame->GetStatusGroup()},
        {&frame->GetWalkButton(),
         446,
         status,
         {135, 0},
         "bui_gl_man_states.sts",
         "Navigate using Walk mode",
         frame->GetRadioStatusGroup()},
        {&frame->GetFlyButton(),
         447,
         status,
         {135 + frame->GetWalkButton().GetSize().GetWidth(), 0},
         nullptr,
         "Navigate using Fly mode",
         frame->GetRadioStatusGroup()},
        {&frame->GetUFOButton(),
         464,
         status,
         {frame->GetFlyButton().GetPosition().x + frame->GetFlyButton().GetSize().GetWidth(), 0},
         nullptr,
         "Navigate using UFO zero-G mode",
         frame->GetRadioStatusGroup()},
        {&frame->GetCropButton(),
         448,
         status,
         {340, 0},
         "bui_gl_crop_states.sts",
         "Activates Cropping window",
         frame->GetStatusGroup()},
        {&frame->GetRenderButton(),
         449,
         status,
         {377, 0},
         "bui_gl_camera_states.sts",
         "Render current scene",
         frame->GetStatusGroup()},
    };
    for (const Row &r : rows)
    {
        ASSERT_NE(r.control, nullptr) << r.id;
        EXPECT_EQ(r.control->GetId(), r.id);
        EXPECT_EQ(r.control->GetParent(), r.parent) << r.id;
        EXPECT_EQ(r.control->GetPosition(), r.pos) << r.id;
        if (r.skin)
        {
            EXPECT_EQ(r.control->GetSize(), SkinSize(r.skin)) << r.id;
        }
        // The tip in the table is a key for the message catalogue, so the comparison also holds
        // when the catalogue gives a translated text. A null tip expects no text at all.
        EXPECT_EQ(TipOf(r.control), r.tip ? g_VaskAsset->GetMessage(r.tip) : std::string()) << r.id;
        // The table stores plain windows, while the group is known only to the VaskControl side of
        // the object. The cast crosses over to it and gives null for a window that is no such
        // control.
        auto *control = dynamic_cast<VaskControl *>(r.control);
        ASSERT_NE(control, nullptr) << r.id;
        EXPECT_EQ(control->GetGroup(), r.group) << r.id;
    }
    // With the 20-pixel close skin both buttons sit flush against the strip's right end.
    EXPECT_EQ(frame->GetCloseButton().GetSize().GetWidth(), 20);
    EXPECT_EQ(frame->GetCloseButton().GetPosition().x + 20, title->GetSize().GetWidth());
    EXPECT_EQ(frame->GetMinButton().GetPosition().x + frame->GetMinButton().GetSize().GetWidth(),
              frame->GetCloseButton().GetPosition().x);
}

TEST_F(MainWindow, StartsWithTheRenderAndBatchControlsHiddenTexturedAndTheFirstPresetChosen)
{
    // IsShown reports the control's own flag, whatever the state of its parents, so the result
    // does not depend on the window being visible on the screen.
    for (wxWindow *hidden :
         std::initializer_list<wxWindow *>{&frame->GetSaveRenderButton(), &frame->GetCloseRenderButton(),
                                           &frame->GetCancelImageButton(), &frame->GetCancelBatchButton()})
        EXPECT_FALSE(hidden->IsShown()) << hidden->GetId();
    for (wxWindow *shown : std::initializer_list<wxWindow *>{
             &frame->GetRenderPopUpButton(), &frame->GetFilePopUpButton(), &frame->GetWalkButton(),
             &frame->GetFlyButton(), &frame->GetUFOButton(), &frame->GetCropButton(), &frame->GetRenderButton(),
             frame->GetRealTimeList()})
        EXPECT_TRUE(shown->IsShown()) << shown->GetId();

    VaskListBox *list = frame->GetRealTimeList();
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetSelected(), 0);
    EXPECT_EQ(list->GetItemText(0), "Textured");
    EXPECT_EQ(list->GetItemText(1), "Wireframe");
    // The item data is a command id stored in the pointer's bits, not an address, so it is
    // converted back to an integer and must not be followed.
    EXPECT_EQ(reinterpret_cast<intptr_t>(list->GetItemData(0)), 453);
    EXPECT_EQ(reinterpret_cast<intptr_t>(list->GetItemData(1)), 454);

    // The ids run on from the first one in list order: fly has 455 to 457 and UFO 458 to 460, so
    // Extreme in the UFO list is 458 + 2 = 460. Reordering the texts without the ids would break
    // this pairing.
    const struct
    {
        VaskNavModeButton *button;
        intptr_t firstData;
    } lists[] = {{&frame->GetFlyButton(), 455}, {&frame->GetUFOButton(), 458}};
    for (const auto &l : lists)
    {
        ASSERT_EQ(l.button->GetCount(), 3);
        EXPECT_EQ(l.button->GetSelected(), 0);
        const char *texts[] = {"Gentle", "Intermediate", "Extreme"};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(l.button->GetItemText(i), texts[i]);
            EXPECT_EQ(reinterpret_cast<intptr_t>(l.button->GetItemData(i)), l.firstData + i);
        }
    }
    EXPECT_FALSE(frame->GetCropButton().GetOn());

    // The render menu: the five presets as choices, the first one on, then a
    // separator and the two entries of the menu group.
    const std::vector<VaskRenderEntry *> &presets = wxGetApp().GetBuiltInPresets();
    // Fatal on a mismatch, because front() and the indexing below need the five entries to exist.
    ASSERT_EQ(presets.size(), 5u);
    EXPECT_EQ(frame->GetRenderMenuGroup()->GetSelected(), static_cast<unsigned int>(presets.front()->GetID()));
    VaskMenu *menu = frame->GetRenderPopUpButton().GetMenu();
    ASSERT_NE(menu, nullptr);
    // The separator counts as an entry: presets at 0 to 4, the separator at 5 and the two group
    // entries at 6 and 7 make 8.
    ASSERT_EQ(menu->GetCount(), 8);
    for (int i = 0; i < 5; ++i)
    {
        auto *entry = dynamic_cast<VaskMenuRadioEntry *>(menu->GetEntry(i));
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->GetId(), presets[i]->GetID());
        EXPECT_EQ(entry->GetOn(), i == 0) << i;
    }
    EXPECT_EQ(menu->FindItem(105), 6);
    EXPECT_EQ(menu->FindItem(106), 7);

    // The file menu carries the ids its group acts on.
    VaskMenu *file = frame->GetFilePopUpButton().GetMenu();
    ASSERT_NE(file, nullptr);
    // Only presence is checked, not order: FindItem gives an index, and a negative one means the
    // id is absent. 105 also occurs in the render menu, but each search covers a single menu.
    for (int id : {100, 101, 102, 104, 105, 107, 108})
        EXPECT_GE(file->FindItem(id), 0) << id;
}

TEST_F(MainWindow, TheFiveShortcutsGiveTheirCommandIds)
{
    const wxAcceleratorTable *table = frame->GetAcceleratorTable();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->IsOk());
    const struct
    {
        int key;
        bool shift;
        int command;
    } cases[] = {{'O', false, 100}, {'S', false, 101}, {'S', true, 103}, {'I', false, 104}, {'Q', false, 102}};
    // The events are only looked up in the table and never sent, so no dialog opens and no command
    // runs. Shift must take part in the match: Ctrl+S gives 101 while Ctrl+Shift+S gives 103.
    for (const auto &c : cases)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = c.key;
        key.m_controlDown = true;
        key.m_shiftDown = c.shift;
        EXPECT_EQ(table->GetCommand(key), c.command) << char(c.key) << c.shift;
    }
    wxKeyEvent plain(wxEVT_KEY_DOWN);
    plain.m_keyCode = 'S';
    EXPECT_EQ(table->GetCommand(plain), -1) << "S alone is no shortcut";
}

TEST_F(MainWindow, TheBatchRenderReachesItsMembers)
{
    EXPECT_EQ(frame->GetStatusWidget(), frame->GetRenderButton().GetParent());
    EXPECT_EQ(frame->GetFilePopUpButton().GetId(), 444);
    EXPECT_EQ(frame->GetSaveRenderButton().GetId(), 463);
    EXPECT_EQ(frame->GetCancelBatchButton().GetGroup(), frame->GetBatchGroup());
    EXPECT_EQ(frame->GetCropButton().GetGroup(), frame->GetStatusGroup());
    EXPECT_EQ(frame->GetWalkButton().GetGroup(), frame->GetRadioStatusGroup());
    VaskControlGroup1ofN *quality = frame->GetRenderMenuGroup();
    ASSERT_NE(quality, nullptr);
    // The menu and the accessor must lead to the same group object, or a preset chosen in the menu
    // would not show in the group that is asked for the selection.
    EXPECT_EQ(frame->GetRenderPopUpButton().GetMenu()->GetGroup(), quality);
    // The batch shows and hides its buttons through its group.
    frame->GetBatchGroup()->ShowAll(nullptr, true, nullptr);
    EXPECT_TRUE(frame->GetCancelImageButton().IsShown());
    EXPECT_TRUE(frame->GetCancelBatchButton().IsShown());
    // Hiding them again also restores the shared frame to the state that the start-up test
    // expects.
    frame->GetBatchGroup()->ShowAll(nullptr, false, nullptr);
    EXPECT_FALSE(frame->GetCancelBatchButton().IsShown());
}

TEST_F(MainWindow, TheViewDrawsThePlanet)
{
    VaskGLCanvas *view = frame->GetGLCanvas();
    ASSERT_TRUE(view->MakeCurrent());
    // Fills the buffer with magenta first, so that a Redraw which draws nothing leaves a colour
    // the test can recognise.
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    view->Redraw();
    ASSERT_TRUE(view->MakeCurrent());
    // Starts out as the same magenta: if the read fails and writes nothing, the test fails instead
    // of passing on leftover values.
    unsigned char px[4] = {255, 0, 255, 255};
    // Reads the front buffer, which holds what is on display; the content of the back buffer is
    // undefined after a swap.
    glReadBuffer(GL_FRONT);
    // OpenGL counts rows from the bottom, so a quarter of the height is the middle of the view's
    // lower half.
    glReadPixels(GLWindowSize.GetWidth() / 2, GLWindowSize.GetHeight() / 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_FALSE(px[0] == 255 && px[1] == 0 && px[2] == 255) << "the clear colour is left";
    // Drawing must also have given the camera the view's size in pixels.
    EXPECT_EQ(globalCore->camera->imageWidth, GLWindowSize.GetWidth());
    EXPECT_EQ(globalCore->camera->imageHeight, GLWindowSize.GetHeight());
}

TEST_F(MainWindow, IdleProcessingConnectsTheIdleHandlerAndAStopRemovesEveryConnection)
{
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), 0);
    // Fatal without a connection, since the count of zero after the stop would then prove nothing.
    ASSERT_GE(frame->GetIdleConnections(), 1);
    wxGetApp().StopIdleProcessing();
    EXPECT_EQ(frame->GetIdleConnections(), 0);
    EXPECT_TRUE(frame->GetGLCanvas()->IsPaused());
    // Nothing left connected: wx has no handler to remove.
    EXPECT_FALSE(frame->Unbind(wxEVT_IDLE, &MainBUIFrame::OnIdleHdlr, frame));
    // Handlers added with Bind and with Connect are matched separately, so both ways of removal
    // are tried. Each returns false when it finds nothing to remove, which confirms the frame's
    // own count independently.
    EXPECT_FALSE(frame->Disconnect(-1, -1, wxEVT_IDLE, wxIdleEventHandler(MainBUIFrame::OnIdleHdlr), nullptr));
    wxGetApp().StartIdleProcessing();
    EXPECT_GE(frame->GetIdleConnections(), 1);
    EXPECT_FALSE(frame->GetGLCanvas()->IsPaused());
}

// A second main window, for the cases that end what they build.
class SecondFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A top-level window without a parent: nothing else destroys it, so the fixture or the
        // test itself must.
        second = new MainBUIFrame(nullptr, "second", wxPoint(0, 0), BUIAppSize,
                                  wxNO_BORDER | wxSYSTEM_MENU | wxMINIMIZE_BOX);
        Settle();
    }
    void TearDown() override
    {
        // Destroy puts off the deletion of a top-level window until pending events are handled, so
        // Settle follows to let it finish before the next test.
        if (second)
            second->Destroy();
        Settle();
    }
    // Null once a test has destroyed the frame itself; this keeps TearDown from destroying it a
    // second time.
    MainBUIFrame *second = nullptr;
};

TEST_F(SecondFrame, CloseGLWindowForgetsTheViewAndDestructionClosesNothingTwice)
{
    ASSERT_NE(second->GetGLCanvas(), nullptr);
    second->CloseGLWindow();
    EXPECT_EQ(second->GetGLCanvas(), nullptr);
    // Starts from values other than zero, so the zeros below must have been written by GetGLSize
    // and cannot be left over.
    int w = 9, h = 9;
    second->GetGLSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    // The view is already gone, so this second call must find nothing to close.
    second->CloseGLWindow();
    EXPECT_EQ(second->GetGLCanvas(), nullptr);
    Settle();
    // The destructor closes the view again, then the groups before the
    // member controls: under AddressSanitizer neither reaches freed memory.
    second->Destroy();
    second = nullptr;
    Settle();
    // Destroying the second frame must not take away the application's own main window.
    EXPECT_NE(MainFrame(), nullptr);
}

TEST_F(SecondFrame, BuildingTheWindowReachesNoGroup)
{
    // Selecting the lists' first entries during construction reported
    // nothing: no navigation button is on and no mode was chosen.
    EXPECT_EQ(second->GetRadioStatusGroup()->GetSelected(), 0u);
    EXPECT_FALSE(second->GetWalkButton().GetOn());
    EXPECT_FALSE(second->GetFlyButton().GetOn());
    EXPECT_FALSE(second->GetUFOButton().GetOn());
    VaskCameraNavigation *navigation = second->GetGLCanvas()->GetNavigationThing();
    ASSERT_NE(navigation, nullptr);
    // Compares with a freshly built navigation object instead of naming a model, so the test still
    // holds if the default changes.
    EXPECT_EQ(navigation->GetNavModel(), VaskCameraNavigation().GetNavModel());
}

TEST_F(MainWindow, OnWireFrameFlipsTheFlagAndRepaintsTheView)
{
    VaskGLCanvas *view = frame->GetGLCanvas();
    int paints = 0;
    // This handler runs ahead of the view's own; Skip passes the event on, without which the view
    // would not paint while it is being counted.
    auto count = [&paints](wxPaintEvent &e) {
        ++paints;
        e.Skip();
    };
    view->Bind(wxEVT_PAINT, count);
    const int32_t before = app.m_wireframe;
    Settle();
    // Reset only after settling, so paints still pending from earlier work are not credited to the
    // flip.
    paints = 0;
    frame->OnWireFrame();
    EXPECT_EQ(app.m_wireframe, before == 0 ? 1 : 0);
    // Update carries out a pending repaint at once instead of waiting for the event loop.
    view->Update();
    Settle();
    // A lower bound, because the window system may ask for further paints of its own.
    EXPECT_GE(paints, 1);
    frame->OnWireFrame();
    // The second flip returns to the start only from 0 or 1: 0 goes to 1 and back to 0, while 7
    // would go to 0 and then 1.
    EXPECT_EQ(app.m_wireframe, before == 0 ? 0 : 1);
    app.m_wireframe = 7;
    frame->OnWireFrame();
    EXPECT_EQ(app.m_wireframe, 0) << "anything but 0 becomes 0";
    // The handler holds a reference to the local counter, so it must be removed before the test
    // returns. Unbind finds it by the address of the functor, which is why the lambda is kept in a
    // variable and not written out twice.
    view->Unbind(wxEVT_PAINT, count);
    // The flag belongs to the application, so the saved value is put back directly; flipping could
    // not restore a value other than 0 or 1.
    app.m_wireframe = before;
}

} // namespace
