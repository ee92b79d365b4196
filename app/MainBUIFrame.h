#pragma once
// The program's one top-level window: a borderless frame holding, from the
// top, the title strip, the planet view, the status row (status area left,
// panel selector right) and the panel band. It owns the groups that give its
// buttons, menus and lists their meaning, and hands status texts, progress
// and the file name on to the status area and the title strip.
#include <cstdint>

#include <wx/string.h>

#include "BUILayout.h"
#include "InterfaceFrame.h"
#include "VaskNavModeButton.h"
#include "VaskPopUp.h"
#include "VaskPushButton.h"
#include "VaskRadioButton.h"
#include "VaskToggleButton.h"
#include "VaskWindowKeyEvent.h"

class BUIBatchRendControlGroup;
class BUIInterfaceFrame;
class BUIRadioStatusControlGroup;
class BUIRenderingControlGroup;
class BUIStatusControlGroup;
class ButtonFrame;
class RenderImageWindow;
class VaskControlGroup;
class VaskControlGroup1ofN;
class VaskGLCanvas;
class VaskListBox;
class VaskMoviePanelWidget;
class VaskStatusWidget;
class VaskTitleWidget;
class wxCloseEvent;
class wxIdleEvent;
class wxMoveEvent;
class wxPaintEvent;

class MainBUIFrame : public InterfaceFrame
{
public:
    MainBUIFrame(wxFrame *parent, const wxString &title, const wxPoint &pos, const wxSize &size, long style);
    ~MainBUIFrame() override;

    void GetGLSize(int &w, int &h) override;
    VaskGLCanvas *GetGLCanvas() override { return m_pGLCanvas; }
    // Safe to call again: the destructor calls it too.
    void CloseGLWindow() override;
    // A start while connected adds nothing; a stop removes every connection.
    void DoStartIdleProcessing() override;
    void DoStopIdleProcessing() override;
    void PostLoad() override;
    // Walking, as the walk key.
    void SetDefaultMovement() override;
    void StatusMessage(wxString text) override;
    // Negative or not a number ends the progress look.
    void StatusPrecentage(float percent) override;
    void UpdateFileNameDisplay(wxString name) override;

    // Top-left corner to the screen position, size kept (the title strip's drag).
    void Move(int x, int y);

    // Commands and keys.
    void OnExit(wxCommandEvent &);
    void OnLoad(wxCommandEvent &);
    void OnSave(wxCommandEvent &);
    void OnSaveAs(wxCommandEvent &);
    void OnInfo(wxCommandEvent &);
    // Command keys act on release, their presses swallowed; any other key
    // goes to the view unless the view sent it.
    void OnKeyDown(VaskWindowKeyEvent &e);
    void OnKeyUp(VaskWindowKeyEvent &e);
    void OnClose();
    // The window manager's close request (WM_DELETE_WINDOW): vetoed, and
    // quitting asked for instead; ignored while a modal box is open.
    void OnCloseWindow(wxCloseEvent &e);
    // Quitting as the close button does, once a still over the view is
    // closed. A running still render or batch is stopped first (as its close
    // or cancel button does) and the quit follows when it has ended.
    void RequestQuit();
    bool IsQuitPending() const { return m_bQuitPending; }
    void OnMin();
    void OnWalk();
    void OnPlane();
    void OnUFO();
    void OnRecord();
    void OnStopRecord();
    void OnStopCamera();
    // Flips the application's wireframe flag and redraws the view.
    void OnWireFrame();

    // The still render (MainBUIFrameRender.cpp).
    void OnRender();
    void RenderImage(int bucketSize, float diceScale, float diceThreshold, float subPixel, bool shadows,
                     bool landShadows, int width, int height);
    void OnRenderClose();
    void OnRenderReset();
    void SelectNewFileName();
    // Whether a render runs: then commands, keys and quit do nothing.
    bool IsRenderRunning() const;
    bool IsImageUnsaved() const { return m_bImageUnsaved; }
    const wxString &GetLastImagePath() const { return m_lastImagePath; }
    // The registry id the still render creates its renderer by.
    void SetRendererID(uint32_t id) { m_rendererID = id; }
    uint32_t GetRendererID() const { return m_rendererID; }

    void OnIdleHdlr(wxIdleEvent &event);
    void OnPaint(wxPaintEvent &event);
    void OnMove(wxMoveEvent &event);

    // What the groups, the panels and the batch render reach.
    VaskTitleWidget *GetTitleWidget() const { return m_pTitleWidget; }
    BUIInterfaceFrame *GetInterfaceFrame() const { return m_pInterfaceFrame; }
    ButtonFrame *GetButtonFrame() const { return m_pButtonFrame; }
    VaskStatusWidget *GetStatusWidget() const { return m_pStatusWidget; }
    RenderImageWindow *GetRenderWindow() const { return m_pRenderWindow; }
    VaskControlGroup1ofN *GetRenderMenuGroup() const { return m_pRenderMenuGroup; }
    BUIStatusControlGroup *GetStatusGroup() const { return m_pStatusGroup; }
    BUIRadioStatusControlGroup *GetRadioStatusGroup() const { return m_pRadioStatusGroup; }
    VaskControlGroup *GetFileMenuGroup() const { return m_pFileMenuGroup; }
    VaskControlGroup *GetMenuGroup() const { return m_pMenuGroup; }
    BUIRenderingControlGroup *GetRenderingGroup() const { return m_pRenderingGroup; }
    BUIBatchRendControlGroup *GetBatchGroup() const { return m_pBatchGroup; }
    VaskListBox *GetRealTimeList() const { return m_pRealTimeList; }
    // How many connections of the idle handler are in place.
    int GetIdleConnections() const { return m_idleConnections; }
    VaskPopUpButton &GetRenderPopUpButton() { return m_renderPopUp; }
    VaskPopUpButton &GetFilePopUpButton() { return m_filePopUp; }
    VaskRadioButton &GetWalkButton() { return m_walkButton; }
    VaskNavModeButton &GetFlyButton() { return m_flyButton; }
    VaskNavModeButton &GetUFOButton() { return m_ufoButton; }
    VaskPushButton &GetRenderButton() { return m_renderButton; }
    VaskPushButton &GetMinButton() { return m_minButton; }
    VaskPushButton &GetCloseButton() { return m_closeButton; }
    VaskButtonToggle &GetCropButton() { return m_cropButton; }
    VaskPushButton &GetCloseRenderButton() { return m_closeRenderButton; }
    VaskPushButton &GetSaveRenderButton() { return m_saveRenderButton; }
    VaskPushButton &GetCancelImageButton() { return m_cancelImageButton; }
    VaskPushButton &GetCancelBatchButton() { return m_cancelBatchButton; }

private:
    // The mode's button alone on, through no group callback.
    void SetNavigation(int model, VaskControl &button, unsigned int buttonId);
    VaskMoviePanelWidget *GetMoviePanel() const;

    bool m_bImageUnsaved = false;
    bool m_bShowingQueuedMessage = false;
    bool m_bQuitPending = false;
    int m_lastMouseX = -1;
    int m_lastMouseY = -1;
    VaskGLCanvas *m_pGLCanvas = nullptr;
    VaskTitleWidget *m_pTitleWidget = nullptr;
    BUIInterfaceFrame *m_pInterfaceFrame = nullptr;
    ButtonFrame *m_pButtonFrame = nullptr;
    VaskStatusWidget *m_pStatusWidget = nullptr;
    RenderImageWindow *m_pRenderWindow = nullptr;
    wxString m_lastImagePath;
    uint32_t m_rendererID = 0x30002;
    bool m_bRenderRunning = false;
    VaskControlGroup1ofN *m_pRenderMenuGroup = nullptr;

    VaskPopUpButton m_renderPopUp;
    VaskPopUpButton m_filePopUp;
    VaskRadioButton m_walkButton;
    VaskNavModeButton m_flyButton;
    VaskNavModeButton m_ufoButton;
    VaskPushButton m_renderButton;
    VaskPushButton m_minButton;
    VaskPushButton m_closeButton;
    VaskButtonToggle m_cropButton;
    VaskPushButton m_closeRenderButton;
    VaskPushButton m_saveRenderButton;
    VaskPushButton m_cancelImageButton;
    VaskPushButton m_cancelBatchButton;

    BUIStatusControlGroup *m_pStatusGroup = nullptr;
    BUIRadioStatusControlGroup *m_pRadioStatusGroup = nullptr;
    VaskControlGroup *m_pFileMenuGroup = nullptr;
    VaskControlGroup *m_pMenuGroup = nullptr;
    BUIRenderingControlGroup *m_pRenderingGroup = nullptr;
    BUIBatchRendControlGroup *m_pBatchGroup = nullptr;

    VaskListBox *m_pRealTimeList = nullptr;
    int m_idleConnections = 0;

    wxDECLARE_EVENT_TABLE();
};
