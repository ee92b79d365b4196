#pragma once
// The movie tool panel: records, plays, steps, trims and re-times the
// application's one camera movie, and hands it to the travel log or the
// render queue. It is the movie's listener and shows the movie's times in its
// boxes and on its time bar; the movie itself lives in the application.
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "BUIToolPanel.h"
#include "PanelControlGroup.h"
#include "SimpleAnimation.h"
#include "VaskControlGroup.h"
#include "VaskEdit.h"
#include "VaskMovieBar.h"
#include "VaskPopUp.h"
#include "VaskPushButton.h"

class VaskButton;
class VaskMoviePanelWidget;

// The close (101) and clear (110) buttons.
class MovieControlGroup : public PanelControlGroup<VaskMoviePanelWidget, VaskControlGroup>
{
public:
    using PanelControlGroup::PanelControlGroup;
    using VaskControlGroup::ControlSelected;
    using VaskControlGroup::ControlUnSelected;
    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;
};

// The menu button (109) and the entries of its menu.
class MovieMenuControlGroup : public PanelControlGroup<VaskMoviePanelWidget, VaskControlGroup>
{
public:
    using PanelControlGroup::PanelControlGroup;
    using VaskControlGroup::ControlSelected;
    using VaskControlGroup::ControlUnSelected;
    void ControlSelected(unsigned int id, VirtualControl *control) override;
    void ControlUnSelected(unsigned int id, VirtualControl *control) override;
};

// The seven playback buttons and the two duration boxes.
class MovieButtonsControlGroup : public PanelControlGroup<VaskMoviePanelWidget, VaskControlGroup>
{
public:
    using PanelControlGroup::PanelControlGroup;
    using VaskControlGroup::ControlSelected;
    using VaskControlGroup::ControlUnSelected;
    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;

    // Which of Record and Play this group last switched on.
    bool m_bRecording = false;
    bool m_bPlaying = false;
};

// The time bar's markers.
class MovieBarControlGroup : public PanelControlGroup<VaskMoviePanelWidget, VaskMovieBarCG>
{
public:
    using PanelControlGroup::PanelControlGroup;
    using VaskControlGroup::ControlSelected;
    using VaskControlGroup::ControlUnSelected;
    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;
    void TimeDrag(unsigned int id, VaskControl *control) override;
    void StartTimeDrag(unsigned int id, VaskControl *control) override;
    void EndTimeDrag(unsigned int id, VaskControl *control) override;
};

class VaskMoviePanelWidget : public BUIToolPanel, public AnimationCallBack
{
public:
    // Control ids.
    enum
    {
        kClose = 101,
        kJumpBack = 102,
        kRewind = 103,
        kStop = 104,
        kPlay = 105,
        kRecord = 106,
        kForward = 107,
        kJumpForward = 108,
        kMenu = 109,
        kClear = 110
    };
    // The menu's entries.
    enum
    {
        kMenuAddToLog = 105,
        kMenuAddToQueue = 106
    };
    static constexpr int kPlaybackButtons = 7;

    // Colour names: panel, background, text (not used). Made hidden and disabled.
    VaskMoviePanelWidget(wxWindow *parent, int id, wxString panelColour, wxString backgroundColour, wxString textColour,
                         const wxPoint &pos, wxSize size, long style);
    ~VaskMoviePanelWidget() override;

    void Play();
    void Stop();
    void Reset();
    void ToStart();
    void ToEnd();
    void StartRecording();
    void NextFrame();
    void PrevFrame();
    void EnablePanel(bool enable);
    void PostLoad();
    void Init();

    void TurnOffPlay() override;
    void SetCurrentTime(double seconds) override;
    void SetDurationTime(double seconds) override;
    void SetCurrentPlayTime(double fraction) override;

    // The playback button of a control id 102 .. 108; null for others.
    VaskButton *GetPlaybackButton(int id) const;
    VaskPushButton &GetCloseButton() { return m_closeButton; }
    VaskPushButton &GetClearButton() { return m_clearButton; }
    VaskMovieBar &GetTimeBar() { return m_timeBar; }
    VaskEdit &GetCurrentMinutesBox() { return m_currentMinutes; }
    VaskEdit &GetCurrentSecondsBox() { return m_currentSeconds; }
    VaskEdit &GetDurationMinutesBox() { return m_durationMinutes; }
    VaskEdit &GetDurationSecondsBox() { return m_durationSeconds; }
    VaskPopUpButton &GetMenuButton() { return m_menuButton; }
    SimpleAnimation *GetMovie() const { return m_pMovie; }
    MovieButtonsControlGroup *GetButtonsGroup() const { return m_pButtonsGroup; }
    const wxColour &GetBackgroundColour() const { return m_backgroundColour; }

private:
    friend class MovieButtonsControlGroup;
    friend class MovieMenuControlGroup;

    // The two boxes show s seconds as whole minutes and the rest.
    static void ShowTime(VaskEdit &minutes, VaskEdit &seconds, double s);
    // Minutes and seconds of the duration boxes, in seconds.
    double ReadDuration();
    void BindMovie();
    void SetRecordMark(bool on);
    // The bar and the time field follow a frame step to movie time t.
    void ShowSteppedTime(double t);

    wxPoint m_buttonPos[8];
    VaskPushButton m_closeButton;
    VaskPushButton m_clearButton;
    VaskButton *m_pButtons[kPlaybackButtons];
    VaskMovieBar m_timeBar;
    MovieButtonsControlGroup *m_pButtonsGroup;
    MovieBarControlGroup *m_pBarGroup;
    SimpleAnimation *m_pMovie;
    MovieControlGroup *m_pPanelGroup;
    MovieMenuControlGroup *m_pMenuGroup;
    VaskEdit m_currentMinutes;
    VaskEdit m_currentSeconds;
    VaskEdit m_durationMinutes;
    VaskEdit m_durationSeconds;
    VaskPopUpButton m_menuButton;
};
