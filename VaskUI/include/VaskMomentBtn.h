// The auto-repeat button: held down, it keeps reporting presses, first after
// a start delay and then once per repeat interval, as the arrow buttons of a
// scroll bar do. It never turns on, and it does not hold the mouse: leaving
// it while held ends the repeat like a release.
#ifndef VASKUI_VASKMOMENTBTN_H
#define VASKUI_VASKMOMENTBTN_H

#include <memory>

#include <wx/stopwatch.h>
#include <wx/timer.h>

#include "VaskButton.h"

class VaskMomentBtn;

// The repeat timer of one button. Every tick restarts it as a one-shot and
// reports one more press than whole intervals have passed since the last
// tick, keeping what is left of a partial interval for the next.
class VaskButtonTimer : public wxTimer
{
public:
    explicit VaskButtonTimer(VaskMomentBtn *button);

    void Notify() override;

    // A press: the next tick is a first one, after `delay` milliseconds.
    void Arm(int delay);
    int GetRemainder() const { return m_remainder; }
    bool IsFirst() const { return m_bFirst; }

protected:
    // The time since the last tick; replaceable so that ticks can be checked
    // with exact times.
    virtual long ElapsedMs() const { return m_watch.Time(); }
    virtual void RestartClock() { m_watch.Start(0); }

    VaskMomentBtn *m_pButton; // owns the timer
    wxStopWatch m_watch;
    int m_remainder = 0;
    bool m_bFirst = true;
};

class VaskMomentBtn : public VaskButton
{
public:
    // No timer until a Create.
    VaskMomentBtn();
    VaskMomentBtn(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                  long style, int firstDelay, int repeatInterval);
    VaskMomentBtn(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                  VaskControlGroup *group, long style, int firstDelay, int repeatInterval);
    ~VaskMomentBtn() override;

    void OnEnable(bool enable) override;
    void OnMouseButton() override;
    void OnMouseLeaving() override;

    using VaskButton::Create;
    virtual bool Create(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                        long style, int firstDelay, int repeatInterval);
    virtual bool Create(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                        VaskControlGroup *group, long style, int firstDelay, int repeatInterval);

    // Delays below 0 are kept as 0, intervals below 1 ms as 1 ms.
    int GetFirstDelay() const { return m_firstDelay; }
    int GetRepeatInterval() const { return m_repeatInterval; }
    // Null before a Create.
    VaskButtonTimer *GetTimer() const { return m_pTimer.get(); }

protected:
    // The timer a Create makes; the constructors with arguments make the
    // plain one.
    virtual VaskButtonTimer *CreateTimer();

    std::unique_ptr<VaskButtonTimer> m_pTimer;
    int m_firstDelay = 0;
    int m_repeatInterval = 1;

private:
    void SetTimes(int firstDelay, int repeatInterval);
};

#endif
