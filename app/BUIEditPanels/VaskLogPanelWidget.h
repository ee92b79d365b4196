#pragma once
// The travel-log tool panel: pages through the application's log entries one
// at a time, creates and removes them, edits their title and description,
// makes an entry's planet the current one and plays an entry's movie. It
// keeps no entries of its own; it reads and writes the application's list.
#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "BUIToolPanel.h"
#include "PanelControlGroup.h"
#include "SimpleAnimation.h"
#include "VaskControlGroup.h"
#include "VaskEdit.h"
#include "VaskMultiEdit.h"
#include "VaskPushButton.h"
#include "VaskScrollBar.h"
#include "VaskSliderC.h"
#include "VaskToggleButton.h"

class VaskLogEntry;
class VaskLogPanelWidget;
class VaskThumbNailWindow;

// Close (103), add (101), remove (102) and jump (109).
class LogPanelControlGroup : public PanelControlGroup<VaskLogPanelWidget, VaskControlGroup>
{
public:
    using PanelControlGroup::PanelControlGroup;
    using VaskControlGroup::ControlUnSelected;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;
};

// The entry scroll bar (104).
class LogDragControlGroup : public PanelControlGroup<VaskLogPanelWidget, VaskControlGroupValue>
{
public:
    using PanelControlGroup::PanelControlGroup;
    using VaskControlGroup::ControlSelected;
    using VaskControlGroup::ControlUnSelected;
    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlDrag(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;
};

// Go to start (106), play (107), go to end (108).
class LogMovieControlGroup : public PanelControlGroup<VaskLogPanelWidget, VaskControlGroup>
{
public:
    using PanelControlGroup::PanelControlGroup;
    using VaskControlGroup::ControlSelected;
    using VaskControlGroup::ControlUnSelected;
    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;
};

// The title, the description and the play time.
class LogEditControlGroup : public PanelControlGroup<VaskLogPanelWidget, VaskControlGroup>
{
public:
    using PanelControlGroup::PanelControlGroup;
    using VaskControlGroup::ControlSelected;
    void ControlSelected(unsigned int id, VaskControl *control) override;
};

// The movie slider.
class BUILogMovieSliderCG : public PanelControlGroup<VaskLogPanelWidget, VaskControlGroupValue>
{
public:
    using PanelControlGroup::PanelControlGroup;
    void ControlDrag(unsigned int id, VaskControl *control) override;
};

class VaskLogPanelWidget : public BUIToolPanel, public AnimationCallBack
{
public:
    enum
    {
        kAdd = 101,
        kRemove = 102,
        kClose = 103,
        kScroll = 104,
        kToStart = 106,
        kPlay = 107,
        kToEnd = 108,
        kJump = 109,
        kTitle = 201,
        kDescription = 202,
        kPlayTime = 208
    };

    // Colour names: panel, background, text (not used). Made hidden, in the empty state.
    VaskLogPanelWidget(wxWindow *parent, int id, wxString panelColour, wxString backgroundColour, wxString textColour,
                       const wxPoint &pos, wxSize size, long style);
    ~VaskLogPanelWidget() override;

    bool CreateLogEntry(int type);
    void DisplayEntry(int index);
    bool DeleteLogEntry();
    void JumpToLogEntry();
    void OnScrollSelected();
    void OnScrollChange();
    void OnScrollReleased();
    void OnMoviePlay();
    void OnMovieStop();
    void OnMovieRewind();
    void OnMovieForward();
    void EditUpdated();
    void PostLoad();
    void Init();

    void TurnOffPlay() override;
    void SetCurrentTime(double seconds) override;
    void SetDurationTime(double seconds) override;
    void SetCurrentPlayTime(double fraction) override;

    // The entry under the scroll thumb, within the list.
    int EntryUnderThumb() const;

    VaskLogEntry *GetCurrentEntry() const { return m_pCurrentEntry; }
    int GetCurrentIndex() const { return m_currentIndex; }
    bool IsPlaying() const { return m_bPlaying; }
    VaskScrollBar &GetScrollBar() { return m_scrollBar; }
    VaskEdit &GetNumberBox() { return m_number; }
    VaskEdit &GetTitleBox() { return m_title; }
    VaskMultiEdit &GetDescriptionBox() { return m_description; }
    VaskEdit &GetLatitudeBox() { return m_latitude; }
    VaskEdit &GetLongitudeBox() { return m_longitude; }
    VaskEdit &GetYearBox() { return m_yearTime; }
    VaskEdit &GetDayBox() { return m_dayTime; }
    VaskEdit &GetDurationBox() { return m_duration; }
    VaskEdit &GetPlayTimeBox() { return m_playTime; }
    VaskThumbNailWindow *GetThumbNailWindow() const { return m_pThumbNail; }
    VaskSliderC &GetMovieSlider() { return m_movieSlider; }
    VaskPushButton &GetCloseButton() { return m_closeButton; }
    VaskPushButton &GetAddButton() { return m_addButton; }
    VaskPushButton &GetRemoveButton() { return m_removeButton; }
    VaskPushButton &GetJumpButton() { return m_jumpButton; }
    VaskPushButton &GetToEndButton() { return m_toEndButton; }
    VaskPushButton &GetToStartButton() { return m_toStartButton; }
    VaskButtonToggle &GetPlayButton() { return m_playButton; }
    LogMovieControlGroup *GetMovieGroup() const { return m_pMovieGroup; }

private:
    // The entry at the current index, null when the index is outside the list.
    VaskLogEntry *EntryAtCurrentIndex() const;
    // The save question before the shown planet is replaced: false to stop.
    bool SettleUnsavedChanges();
    void StopPlaying();
    void ShowMovieControls(bool show);

    VaskLogEntry *m_pCurrentEntry = nullptr;
    VaskScrollBar m_scrollBar;
    float m_visibleSpan = 1.0f;
    int m_currentIndex = -1;
    VaskEdit m_number;
    VaskEdit m_title;
    VaskEdit m_latitude;
    VaskEdit m_longitude;
    VaskEdit m_yearTime;
    VaskEdit m_dayTime;
    VaskEdit m_duration;
    VaskEdit m_playTime;
    VaskMultiEdit m_description;
    VaskThumbNailWindow *m_pThumbNail = nullptr;
    VaskSliderC m_movieSlider;
    VaskPushButton m_closeButton;
    VaskPushButton m_addButton;
    VaskPushButton m_removeButton;
    BUILogMovieSliderCG *m_pSliderGroup = nullptr;
    LogPanelControlGroup *m_pPanelGroup = nullptr;
    LogMovieControlGroup *m_pMovieGroup = nullptr;
    LogDragControlGroup *m_pDragGroup = nullptr;
    LogEditControlGroup *m_pEditGroup = nullptr;
    VaskPushButton m_jumpButton;
    VaskPushButton m_toEndButton;
    VaskPushButton m_toStartButton;
    VaskButtonToggle m_playButton;
    bool m_bPlaying = false;
};
