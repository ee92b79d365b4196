#pragma once
// The render-queue panel of the lower band: one row per item of the
// application's render queue (a queued toggle, a numbered name button and a
// rendered mark) in a scrolled list, and an edit area for the selected item
// with its thumbnail, output file, size, quality, shadows, status, render
// time and movie fields. Row i always shows queue item i. The panel keeps no
// data of its own: it rebuilds its rows after every planet load and writes
// edits straight into the items. Only the queued toggles stay in the panel:
// the batch render reads them.
#include <string>
#include <vector>

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "BUIPanelLook.h"
#include "VaskImageCache.h"
#include "VaskWindow.h"

class ProcessBtnControlGroup;
class ProcessDragControlGroup;
class ProcessPanelControlGroup;
class StatusBtnControlGroup;
class VaskButtonToggle;
class VaskControlGroup;
class VaskEdit;
class VaskListBox;
class VaskPushButton;
class VaskScrollBar;
class VaskTextRadioButton;
class VaskThumbNailWindow;
class VaskUplinkEntry;
class ZoomRenderImageWindow;
class Camera;
class ImageFileHandler;
class Renderer;
class wxDC;
class wxStopWatch;
struct OutputName;

class VaskProcessPanelWidget : public VaskWindow
{
public:
    // Control ids; the rows' toggles and name buttons carry their item's id.
    enum
    {
        kCloseButton = 101,
        kDeleteButton = 102,
        kDuplicateButton = 103,
        kStartButton = 104,
        kScrollBar = 105,
        kFileButton = 106,
        kShadowsToggle = 107,
        kWidthEdit = 109,
        kHeightEdit = 110,
        kFileNameEdit = 111,
        kQualityList = 112,
        kCubicToggle = 113,
        kDurationEdit = 114,
        kFpsEdit = 115,
        kStartFrameEdit = 116,
        kEndFrameEdit = 117,
        kJumpButton = 118
    };

    // One row of the list. The three controls are children of the rows
    // window and belong to the panel.
    struct VaskProcessEntry
    {
        int id = -1;
        int queueIndex = 0;
        VaskUplinkEntry *entry = nullptr; // the queue's
        VaskPushButton *renderedMark = nullptr;
        VaskButtonToggle *queuedToggle = nullptr;
        VaskTextRadioButton *nameButton = nullptr;
    };

    // Made hidden. colour1 names the highlight colour, colour2 the
    // background; colour3 is not used.
    VaskProcessPanelWidget(wxWindow *parent, int id, wxString colour1, wxString colour2, wxString colour3,
                           const wxPoint &pos, wxSize size, long style);
    ~VaskProcessPanelWidget() override;

    void Init();
    // Rows again from the application's queue; the last row ends selected.
    void PostLoad();
    // The row at index in the edit area; -1 clears it.
    void DisplayProcessEntry(int index);
    void ProcessBtnSelected(int id);
    void UpdateEntryStatus(int id);
    // Commits the movie fields of the selected item (the id says which).
    void UpdateEditField(int id);
    void EnablePanel(bool enable);
    void OnScrollChange();

    // The item operations. Create takes 100 (a still of the current view) or
    // 101 (the application's camera movie); any other type is a programming
    // error. Each add, copy or delete marks the planet modified and selects
    // the row that takes its place.
    bool CreateProcessEntry(int type);
    void DuplicateProcessEntry();
    bool DeleteProcessEntry();
    void SelectNewFileName();
    void UpdateEntryWidth();
    void UpdateEntryHeight();
    void UpdateEntryFileName();
    void UpdateEntryQuality();
    void UpdateStillEntryType();
    void UpdateEntryShadow();

    // The batch render of the queued, unrendered rows and what it uses.
    void StartProcessing();
    bool RenderSingleFrame(VaskUplinkEntry *entry, ImageFileHandler *handler, int frame);
    bool RenderQTVRImage(VaskUplinkEntry *entry, ImageFileHandler *handler);
    void SetCameraForRender(Camera *camera);
    void StopAll();
    void SkipCurrent();
    void OnJumpBtn();
    void CalcRenderWindowSize(int width, int height, wxSize &size, float &scale);
    void CenterZoomRenderWindow();
    void SetFrameTimeValue(long milliseconds);
    static std::string FrameTimeText(long milliseconds);
    ZoomRenderImageWindow *GetZoomWindow() const;

    void OnPaint(wxPaintEvent &event);
    void OnEraseBackground(wxEraseEvent &event);
    // The panel's whole face.
    void Draw(wxDC &dc);

    // For the band, the batch render and the tests.
    const std::vector<VaskProcessEntry> &GetRows() const { return rows; }
    int GetSelectedId() const { return selectedId; }
    int GetSelectedRow() const { return selectedRow; }
    int GetRowHeight() const { return rowHeight; }
    int GetScrollOffset() const { return scrollOffset; }
    bool IsProcessing() const { return processing; }
    const std::string &GetOutputFolder() const { return outputFolder; }
    VaskUplinkEntry *GetCurrentEntry() const { return currentEntry; }
    VaskWindow *GetRowsWindow() const { return rowsWindow; }
    VaskScrollBar *GetScrollBar() const { return scrollBar; }
    VaskThumbNailWindow *GetThumbnail() const { return thumbnail; }
    VaskListBox *GetQualityList() const { return qualityList; }
    VaskPushButton *GetCloseButton() const { return closeButton; }
    VaskPushButton *GetDeleteButton() const { return deleteButton; }
    VaskPushButton *GetDuplicateButton() const { return duplicateButton; }
    VaskPushButton *GetStartButton() const { return startButton; }
    VaskPushButton *GetFileButton() const { return fileButton; }
    VaskPushButton *GetJumpButton() const { return jumpButton; }
    VaskButtonToggle *GetShadowsToggle() const { return shadowsToggle; }
    VaskButtonToggle *GetCubicToggle() const { return cubicToggle; }
    VaskEdit *GetFileNameEdit() const { return fileNameEdit; }
    VaskEdit *GetWidthEdit() const { return widthEdit; }
    VaskEdit *GetHeightEdit() const { return heightEdit; }
    VaskEdit *GetFrameTimeEdit() const { return frameTimeEdit; }
    VaskEdit *GetStatusEdit() const { return statusEdit; }
    VaskEdit *GetDurationEdit() const { return durationEdit; }
    VaskEdit *GetFpsEdit() const { return fpsEdit; }
    VaskEdit *GetStartFrameEdit() const { return startFrameEdit; }
    VaskEdit *GetEndFrameEdit() const { return endFrameEdit; }
    VaskEdit *GetTotalFramesEdit() const { return totalFramesEdit; }
    ProcessPanelControlGroup *GetPanelGroup() const { return panelGroup; }
    ProcessDragControlGroup *GetDragGroup() const { return dragGroup; }
    ProcessBtnControlGroup *GetButtonGroup() const { return buttonGroup; }
    StatusBtnControlGroup *GetStatusGroup() const { return statusGroup; }

private:
    // The steps of the batch render: the items kept from replacing a file,
    // an item's planet loaded, the item rendered by its type, its row marked,
    // and the planet of before put back.
    std::vector<char> ItemsLeftOut();
    bool LoadItem(const VaskProcessEntry &row, int index);
    bool RenderItem(VaskUplinkEntry *entry);
    bool RenderStillItem(VaskUplinkEntry *entry, const OutputName &name);
    bool RenderSequenceItem(VaskUplinkEntry *entry, const OutputName &name);
    void MarkRendered(const VaskProcessEntry &row);
    void RestoreAfterBatch(const std::string &kept, float sunPosition, float yearTime);
    // A frame's render given up: what it made freed, the zoom window gone.
    bool AbandonFrame(Renderer *renderer, bool shadowsMade, const wxStopWatch &watch);
    // The zoom window for an image of width by height, made or reused.
    ZoomRenderImageWindow *ShowZoomWindow(int width, int height);
    bool RenderMovie(VaskUplinkEntry *entry, ImageFileHandler *handler);
    void SetBatchMode(bool on);
    void DropZoomWindow();
    // A failed item's reason on the status line and in the status field.
    void FailItem(const std::string &why);
    // The three controls of the row showing item at position index.
    VaskProcessEntry MakeRow(VaskUplinkEntry *item, int index);
    // The new last row of an item just added to the queue, selected.
    void AppendSelectedRow(VaskUplinkEntry *item);
    void UpdateEntrySize(VaskEdit *edit, bool width);
    void CommitTypedFields();
    VaskProcessEntry *SelectedRow();
    void DeleteRowControls(VaskProcessEntry &row);
    // The row's top in the rows window at the current scroll position.
    int RowTop(int index) const;
    void ShowStatus(const VaskProcessEntry &row, bool notify);
    VaskEdit *MakeEdit(const char *skin, const char *font, int x, int y, int id, bool editable, int style,
                       VaskControlGroup *group);
    VaskPushButton *MakePushButton(const char *skin, const char *tip, int x, int y, int id);
    VaskButtonToggle *MakeToggle(const char *skin, const char *tip, int x, int y, int id);

    BUIPanelLook look; // the off-screen picture with the two frame images
    wxColour backgroundColour;
    wxColour highlightColour;
    wxColour textColour;
    int rowHeight = 30;
    VaskScrollBar *scrollBar = nullptr;
    VaskWindow *rowsWindow = nullptr;
    float visibleRows = 4.8f;
    int scrollOffset = 0;
    int selectedId = -1;
    int nameButtonWidth = 30;
    int selectedRow = -1;
    int toggleWidth = 30;
    int toggleHeight = 30;
    int markWidth = 15;
    int markHeight = 30;
    VaskThumbNailWindow *thumbnail = nullptr;
    wxFont labelFont;
    VaskPushButton *closeButton = nullptr;
    VaskPushButton *deleteButton = nullptr;
    VaskPushButton *duplicateButton = nullptr;
    VaskPushButton *startButton = nullptr;
    VaskPushButton *fileButton = nullptr;
    VaskPushButton *jumpButton = nullptr;
    StatusBtnControlGroup *statusGroup = nullptr;
    ProcessBtnControlGroup *buttonGroup = nullptr;
    ProcessDragControlGroup *dragGroup = nullptr;
    ProcessPanelControlGroup *panelGroup = nullptr;
    std::string outputFolder;
    VaskEdit *fileNameEdit = nullptr;
    VaskEdit *widthEdit = nullptr;
    VaskEdit *heightEdit = nullptr;
    VaskEdit *frameTimeEdit = nullptr;
    VaskEdit *statusEdit = nullptr;
    VaskListBox *qualityList = nullptr;
    VaskButtonToggle *shadowsToggle = nullptr;
    VaskButtonToggle *cubicToggle = nullptr;
    VaskEdit *durationEdit = nullptr;
    VaskEdit *fpsEdit = nullptr;
    VaskEdit *startFrameEdit = nullptr;
    VaskEdit *endFrameEdit = nullptr;
    VaskEdit *totalFramesEdit = nullptr;
    std::vector<VaskProcessEntry> rows;
    const VaskwxBitmapCache *stillSkin = nullptr; // the asset manager's
    const VaskwxBitmapCache *movieSkin = nullptr;
    const VaskwxBitmapCache *toggleSkin = nullptr;
    const VaskwxBitmapCache *markSkin = nullptr;
    VaskUplinkEntry *currentEntry = nullptr;
    bool processing = false;
    bool stopRequested = false;
    wxWindow *zoomWindow = nullptr;

    wxDECLARE_EVENT_TABLE();
};
