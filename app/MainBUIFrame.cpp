// Builds the program's main window in its constructor and takes it apart in its destructor.
// Control groups are made ahead of the controls that take them, and each row's widget ahead of the
// buttons placed on it. Calls arriving through InterfaceFrame are handed on to the view, the title
// widget, the status widget or the panel band. The view may be closed before the frame goes, so
// the methods that use it test its pointer first.
#define APP_SOURCE "app/MainBUIFrame"
#include "MainBUIFrame.h"

#include <cstdint>
#include <vector>

#include <wx/accel.h>
#include <wx/dcclient.h>
#include <wx/icon.h>

#include "AppAssert.h"
#include "AppAssetLookup.h"
#include "AssetManager.h"
#include "BUIFileMenuControlGroup.h"
#include "BUIInterfaceFrame.h"
#include "BUIMenuControlGroup.h"
#include "BUIRenderMenuRadioCG.h"
#include "BUIStatusControlGroup.h"
#include "ButtonFrame.h"
#include "VaskApp.h"
#include "VaskAsset.h"
#include "VaskGLCanvas.h"
#include "VaskListBox.h"
#include "VaskMenu.h"
#include "VaskOhNo.h"
#include "VaskRenderObj.h"
#include "VaskStatusWidget.h"
#include "VaskTitleWidget.h"
#include "wxc.h"

#include "rovel_icon.xpm"

namespace {
// The status row lies below the view: the status area on its left, the
// panel selector on the rest; the panel band below both.
const wxPoint StatusPos(0, 16 + 466);
// The width 1024 - 545 is 479, which is also the selector's x, so the two meet without a gap. The
// band's y of 524 is the row's y of 482 plus this height of 42. Change these values together.
const wxSize StatusSize(1024 - 545, 42);
const wxPoint SelectorPos(1024 - 545, 16 + 466);
const wxPoint BandPos(0, 16 + 466 + 42);
// Pop-up menus open with their left edge at the button's, the render menu
// upwards over a header row.
const int kAlignLeft = 1;
const int kOpenUp = 1;
const int kOpenDown = 0;

constexpr auto Font = RequiredFont;
constexpr auto Colour = RequiredColour;
constexpr auto Skin = RequiredSkin;

// A list skin that does not load is a failed assertion, unlike a menu text, which MakeMenu can do
// without.
VaskListBoxInfo ListSkin(const char *name)
{
    VaskListBoxInfo info;
    const bool loaded = g_VaskAsset->LoadListBoxCached(name, info);
    AppAssert(loaded);
    return info;
}

std::string Tip(const char *key)
{
    return g_VaskAsset->GetMessage(key);
}

// List entries carry a plain number in their pointer-sized data, such as 453 for Textured. It is
// not an address and must not be dereferenced.
void *Data(intptr_t value)
{
    return reinterpret_cast<void *>(value);
}

// The pop-up menus share their look: colours, fonts and the radio dot.
VaskMenu *MakeMenu(const char *itemsName, int x, int y, int id, VaskControlGroup *group, const wxFont &head,
                   const wxFont &text)
{
    std::vector<MENUITEM> items;
    // A missing menu text leaves the menu with what is appended to it.
    g_VaskAsset->LoadMenuText(itemsName, items);
    const wxColour fill = Colour("FILE_COLOR");
    const wxColour selected = Colour("PP_SEL_PP_COLOUR");
    const wxColour header = Colour("PP_HEADER_COLOUR");
    const wxColour white = Colour("WHITE_COLOR");
    const VaskwxBitmapCache *dot = Skin("popup_states_dot.sts");
    return new VaskMenu(items, dot, fill, selected, header, white, head, text, x, y, group, nullptr, id, 0);
}
} // namespace

// Binds the factory declared with the interface to this class, so callers need not know
// MainBUIFrame. The null parent makes it a top-level window.
InterfaceFrame *CreateMainWindow(const wxString &title, const wxPoint &pos, const wxSize &size, long style)
{
    return new MainBUIFrame(nullptr, title, pos, size, style);
}

// The ids 100 to 104 are also the ones the accelerator table in the constructor sends: Ctrl+O
// arrives as 100 and so reaches OnLoad. An id changed here must change there too.
wxBEGIN_EVENT_TABLE(MainBUIFrame, InterfaceFrame) EVT_MENU(102, MainBUIFrame::OnExit)
    EVT_MENU(100, MainBUIFrame::OnLoad) EVT_MENU(101, MainBUIFrame::OnSave) EVT_MENU(103, MainBUIFrame::OnSaveAs)
        EVT_MENU(104, MainBUIFrame::OnInfo) EVT_VASK_WINDOW_KEY_DOWN(MainBUIFrame::OnKeyDown)
            EVT_VASK_WINDOW_KEY_UP(MainBUIFrame::OnKeyUp) EVT_PAINT(MainBUIFrame::OnPaint)
                EVT_MOVE(MainBUIFrame::OnMove) EVT_CLOSE(MainBUIFrame::OnCloseWindow) wxEND_EVENT_TABLE()

                    MainBUIFrame::MainBUIFrame(wxFrame *parent, const wxString &title, const wxPoint &pos,
                                               const wxSize &size, long style)
{
    // These groups come before the controls because each control below is created with a pointer
    // to its group.
    m_pStatusGroup = new BUIStatusControlGroup(this);
    m_pRadioStatusGroup = new BUIRadioStatusControlGroup(this);
    m_pFileMenuGroup = new BUIFileMenuControlGroup(this);
    m_pMenuGroup = new BUIMenuControlGroup(this);
    m_pRenderingGroup = new BUIRenderingControlGroup(this);
    m_pBatchGroup = new BUIBatchRendControlGroup(this);

    const wxFont menuText = Font("menu_text");
    const wxFont menuHead = Font("menu_head");

    // The base was default-constructed, so the native window comes into being here. No child
    // window can be made before this call.
    Create(parent, -1, title, pos, size, style);
    dprintf("Created frame\n");

    m_pGLCanvas = new VaskGLCanvas(this, -1, wxPoint(0, TitleSize.GetHeight()), GLWindowSize, 0, "BUIGLCanvas");
    m_pGLCanvas->Record(false);
    dprintf("Created the GL canvas\n");

    const wxColour darkgrey = Colour("darkgrey");
    const wxColour white = Colour("WHITE_COLOR");
    m_pTitleWidget = new VaskTitleWidget(this, wxPoint(0, 0), TitleSize, 0, title);
    m_pTitleWidget->SetFont(Font("bui_titlebar_text"));
    m_pTitleWidget->SetForegroundColour(white);
    m_pTitleWidget->SetBackgroundColour(darkgrey);

    const wxColour lightgrey = Colour("lightgrey");
    m_pStatusWidget = new VaskStatusWidget(this, lightgrey, white, StatusPos, StatusSize, 0);

    m_pRenderMenuGroup = new BUIRenderMenuRadioCG(this);
    VaskMenu *renderMenu = MakeMenu("render_menu.mnu", 350, 400, 445, m_pRenderMenuGroup, menuHead, menuText);
    // The 445 here is the id the menu was made with, and the file pop-up repeats 444 in the same
    // way; keep each pair in step.
    m_renderPopUp.Create(Skin("bui_gl_uplinkque_states.sts"), renderMenu, kAlignLeft, kOpenUp, 430, 0, m_pStatusWidget,
                         445, m_pStatusGroup, 0);
    m_renderPopUp.SetToolTip(Tip("Adjust render settings"));

    const std::vector<VaskRenderEntry *> &presets = wxGetApp().GetBuiltInPresets();
    // The first built-in preset starts out switched on, its own id serving as the control id. With
    // no presets the menu opens without a choice made here.
    if (!presets.empty())
        m_pRenderMenuGroup->SetOnControl(static_cast<unsigned int>(presets.front()->GetID()), true, nullptr);

    // The entries appended here are given to m_pMenuGroup rather than to the group of the menu
    // itself, which keeps these commands apart from the render choices.
    m_renderPopUp.AppendLineBreak();
    m_renderPopUp.AppendSelectItem("Add to Log....", 105, m_pMenuGroup);
    m_renderPopUp.AppendSelectItem("Process Later....", 106, m_pMenuGroup);

    VaskMenu *fileMenu = MakeMenu("rovel_file_menu.mnu", 100, 100, 444, m_pFileMenuGroup, menuHead, menuText);
    m_filePopUp.Create(Skin("filemenu_states.sts"), fileMenu, kAlignLeft, kOpenDown, 30, 0, m_pTitleWidget, 444,
                       m_pFileMenuGroup, 0);
    m_filePopUp.Show(true);
    m_filePopUp.Refresh(false);

    const int width = GetSize().GetWidth();
    // The frame buttons are placed from the right edge leftwards. In a frame 1024 wide the close
    // button stands at 1004, and the minimise button stands one close-button width further left,
    // so the close button has to be created first.
    m_closeButton.Create(Skin("bui_frame_close_states.sts"), width - 20, 0, m_pTitleWidget, 469, m_pStatusGroup, 0);
    m_minButton.Create(Skin("bui_frame_min_states.sts"), width - 20 - m_closeButton.GetWidth(), 0, m_pTitleWidget, 468,
                       m_pStatusGroup, 0);

    m_saveRenderButton.Create(Skin("render_save_states.sts"), 240, 4, m_pStatusWidget, 463, m_pRenderingGroup, 0);
    m_saveRenderButton.SetToolTip(Tip("Save to file"));
    m_closeRenderButton.Create(Skin("render_xbutton_states.sts"), 460, 4, m_pStatusWidget, 461, m_pRenderingGroup, 0);
    m_closeRenderButton.SetToolTip(Tip("Close render"));
    // Hidden until a render needs them. The call comes after both buttons are created, so that the
    // group already has them.
    m_pRenderingGroup->ShowAll(nullptr, false, nullptr);

    // This button takes nearly the same spot as the render save button, 235 against 240 on the
    // same row, so showing both groups at once would draw one over the other.
    m_cancelImageButton.Create(Skin("render_batch_cancle.sts"), 235, 4, m_pStatusWidget, 466, m_pBatchGroup, 0);
    m_cancelImageButton.SetToolTip(Tip("Cancel this image"));
    m_cancelBatchButton.Create(Skin("render_batch_cancleall.sts"), 280, 4, m_pStatusWidget, 465, m_pBatchGroup, 0);
    m_cancelBatchButton.SetToolTip(Tip("Cancel entire batch render"));
    m_pBatchGroup->ShowAll(nullptr, false, nullptr);

    wxFont listFont = Font("bui_listbox_text");
    VaskListBoxInfo listSkin = ListSkin("bui_listbox.lbs");
    // Made on the heap, unlike the member buttons around it, so the destructor has to destroy it
    // explicitly.
    m_pRealTimeList = new VaskListBox(listSkin, 10, 3, m_pStatusWidget, listFont, 450, m_pStatusGroup, 0);
    m_pRealTimeList->Append("Textured", Data(453));
    m_pRealTimeList->Append("Wireframe", Data(454));
    m_pRealTimeList->SetSelected(0, false);
    m_pRealTimeList->SetToolTip(Tip("Choose real-time rendering mode"));

    m_walkButton.Create(Skin("bui_gl_man_states.sts"), 135, 0, m_pStatusWidget, 446, m_pRadioStatusGroup, 0);
    m_walkButton.SetToolTip(Tip("Navigate using Walk mode"));
    VaskListBoxInfo flySkin = ListSkin("bui_flymode_listbox.lbs");
    // The mode buttons stand side by side, each starting where the one before ends. With a walk
    // button 30 wide, this one starts at 135 + 30 = 165, and the next at 165 plus this one's
    // width. Their creation order therefore matters.
    m_flyButton.Create(flySkin, 135 + m_walkButton.GetWidth(), 0, m_pStatusWidget, 447, m_pRadioStatusGroup, 0);
    m_flyButton.Append("Gentle", Data(455));
    m_flyButton.Append("Intermediate", Data(456));
    m_flyButton.Append("Extreme", Data(457));
    m_flyButton.SetToolTip(Tip("Navigate using Fly mode"));
    m_flyButton.SetSelected(0, false);
    VaskListBoxInfo ufoSkin = ListSkin("bui_ufomode_listbox.lbs");
    m_ufoButton.Create(ufoSkin, m_flyButton.GetPosX() + m_flyButton.GetWidth(), 0, m_pStatusWidget, 464,
                       m_pRadioStatusGroup, 0);
    m_ufoButton.Append("Gentle", Data(458));
    m_ufoButton.Append("Intermediate", Data(459));
    m_ufoButton.Append("Extreme", Data(460));
    m_ufoButton.SetToolTip(Tip("Navigate using UFO zero-G mode"));
    m_ufoButton.SetSelected(0, false);

    m_cropButton.Create(Skin("bui_gl_crop_states.sts"), 340, 0, m_pStatusWidget, 448, m_pStatusGroup, 0);
    m_cropButton.SetToolTip(Tip("Activates Cropping window"));
    m_renderButton.Create(Skin("bui_gl_camera_states.sts"), 377, 0, m_pStatusWidget, 449, m_pStatusGroup, 0);
    m_renderButton.SetToolTip(Tip("Render current scene"));

    // Made before the button frame, which takes this frame's edit panel.
    m_pInterfaceFrame = new BUIInterfaceFrame(this, BandPos, BUIInterfaceFrameSize, 0);
    m_pInterfaceFrame->SetBackgroundColour(Colour("lightgrey"));
    m_pButtonFrame = new ButtonFrame(this, m_pInterfaceFrame->GetEditPanel(), SelectorPos, ButtonFrameSize, 0);

    wxAcceleratorEntry keys[5];
    keys[0].Set(wxACCEL_CTRL, 'O', 100);
    keys[1].Set(wxACCEL_CTRL, 'S', 101);
    keys[2].Set(wxACCEL_CTRL | wxACCEL_SHIFT, 'S', 103);
    keys[3].Set(wxACCEL_CTRL, 'I', 104);
    keys[4].Set(wxACCEL_CTRL, 'Q', 102);
    // The count must match the array. The table keeps its own copy of the entries, so the local
    // array may go out of scope.
    SetAcceleratorTable(wxAcceleratorTable(5, keys));
    dprintf("finished creating bui interface\n");

    SetIcon(wxIcon(rovel_icon_xpm));
}

MainBUIFrame::~MainBUIFrame()
{
    // Quit lets go of its window before destroying it; a window that goes
    // any other way must not leave the process running without one.
    VaskApp &application = wxGetApp();
    // Tested because the application may already have let go of this window. The pointer is
    // cleared before the loop is told to end, so the application no longer holds a window that is
    // being destroyed.
    if (application.GetMainFrame() == this)
    {
        application.SetMainFrame(nullptr);
        application.ExitMainLoop();
    }
    // Closing the view first also nulls its pointer, so a size request or a wireframe switch
    // during the rest of the teardown finds no view.
    CloseGLWindow();
    if (m_pRealTimeList)
    {
        m_pRealTimeList->Destroy();
        m_pRealTimeList = nullptr;
    }
    // Deleting a group detaches the controls still registered with it, so the
    // member controls may outlive their groups.
    delete m_pStatusGroup;
    delete m_pRadioStatusGroup;
    delete m_pFileMenuGroup;
    delete m_pMenuGroup;
    delete m_pRenderingGroup;
    delete m_pBatchGroup;
    delete m_pRenderMenuGroup;
    m_pStatusGroup = nullptr;
    m_pRadioStatusGroup = nullptr;
    m_pFileMenuGroup = nullptr;
    m_pMenuGroup = nullptr;
    m_pRenderingGroup = nullptr;
    m_pBatchGroup = nullptr;
    m_pRenderMenuGroup = nullptr;
    // Deleting a child window removes it from the frame's list of children, so the base destructor
    // does not delete it a second time.
    delete m_pInterfaceFrame;
    m_pInterfaceFrame = nullptr;
    delete m_pButtonFrame;
    m_pButtonFrame = nullptr;
}

void MainBUIFrame::GetGLSize(int &w, int &h)
{
    // The size stays 0 x 0 once the view is closed.
    w = 0;
    h = 0;
    if (m_pGLCanvas)
        m_pGLCanvas->GetClientSize(&w, &h);
}

void MainBUIFrame::CloseGLWindow()
{
    // A second call finds null and does nothing; the destructor relies on this when the view was
    // closed earlier.
    if (m_pGLCanvas)
        m_pGLCanvas->Destroy();
    m_pGLCanvas = nullptr;
}

void MainBUIFrame::PostLoad()
{
    m_pInterfaceFrame->PostLoad();
}

void MainBUIFrame::StatusMessage(wxString text)
{
    m_pStatusWidget->SetStatus(true);
    std::string bytes = text.utf8_string();
    m_pStatusWidget->SetText(bytes);
}

// A value of 0 or more turns the status look on and a negative one turns it off: 0 shows it, -1
// ends it. The value is passed to the widget in both cases.
void MainBUIFrame::StatusPrecentage(float percent)
{
    // Written so that not a number, which compares false, ends the look too.
    m_pStatusWidget->SetStatus(percent >= 0.0f);
    m_pStatusWidget->SetPrecentage(percent);
}

void MainBUIFrame::UpdateFileNameDisplay(wxString name)
{
    m_pTitleWidget->ResetTitleText(name);
}

void MainBUIFrame::Move(int x, int y)
{
    // With this flag, -1 means keep the present value, so the size stays as it is. A position of
    // -1 likewise leaves that coordinate unchanged.
    SetSize(x, y, -1, -1, wxSIZE_USE_EXISTING);
}

void MainBUIFrame::OnWireFrame()
{
    // Any non-zero value goes back to 0. The flag changes even without a view; with one, Refresh
    // queues a repaint, so the new mode shows at the next paint and not within this call.
    app.m_wireframe = app.m_wireframe == 0 ? 1 : 0;
    if (m_pGLCanvas)
        m_pGLCanvas->Refresh(false);
}

void MainBUIFrame::OnPaint(wxPaintEvent &)
{
    // The paint context has to be made even when there is little to draw, since creating it is
    // what marks the area as painted. Clearing fills what the child windows leave bare.
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
}

// The event is not skipped, so handling of a move ends here.
void MainBUIFrame::OnMove(wxMoveEvent &) {}
