/*
 * Runs a button that fires on the press and goes on firing while it is held. The press arms a
 * one-shot timer with the first delay; each tick arms it again with the repeat interval and calls
 * the button's group, until a release or a disable stops it. The timer asks its button for the
 * interval and the group at each tick, so a change to either counts from the next tick on.
 */
#include "VaskMomentBtn.h"

#include "VaskControlGroup.h"
#include "VaskControlHint.h"

VaskButtonTimer::VaskButtonTimer(VaskMomentBtn *button) : m_pButton(button)
{
    m_watch.Start(0);
}

void VaskButtonTimer::Arm(int delay)
{
    // This tick ends the first delay and not an interval, so Notify must not count intervals from
    // it.
    m_bFirst = true;
    StartOnce(delay);
}

void VaskButtonTimer::Notify()
{
    const long elapsed = ElapsedMs() + m_remainder;
    const int interval = m_pButton->GetRepeatInterval();
    // Armed again before the group is called, so a handler that disables the button finds a
    // running timer to stop.
    StartOnce(interval);
    long count = 0;
    if (m_bFirst)
        m_bFirst = false;
    else
    {
        // Whole intervals are counted and the rest is carried to the next tick: with an interval
        // of 100, an elapsed 250 gives 2 and leaves 50.
        count = elapsed / interval;
        m_remainder = static_cast<int>(elapsed % interval);
    }
    if (VaskControlGroup *group = m_pButton->GetGroup())
    {
        const unsigned int id = static_cast<unsigned int>(m_pButton->GetId());
        // False marks a repeat; the press itself sends true from OnMouseButton. The hint lives on
        // the stack, so a receiver must not keep its address.
        VaskMomentHint hint(false);
        for (long i = 0; i < count + 2; ++i)
        {
            group->ControlSelected(id, m_pButton);
            group->Update(id, m_pButton, &hint);
        }
    }
    RestartClock();
}

VaskMomentBtn::VaskMomentBtn() = default;

VaskMomentBtn::VaskMomentBtn(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id,
                             VaskControlGroup *group, long style, int firstDelay, int repeatInterval)
    : VaskButton(cache, x, y, parent, id, group, style), m_pTimer(new VaskButtonTimer(this))
{
    SetTimes(firstDelay, repeatInterval);
}

VaskMomentBtn::VaskMomentBtn(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                             VaskControlGroup *group, long style, int firstDelay, int repeatInterval)
    : VaskButton(cache, x, y, w, h, parent, id, group, style), m_pTimer(new VaskButtonTimer(this))
{
    SetTimes(firstDelay, repeatInterval);
}

// The timer goes first: a tick must never reach a half-destroyed button.
VaskMomentBtn::~VaskMomentBtn()
{
    m_pTimer.reset();
}

VaskButtonTimer *VaskMomentBtn::CreateTimer()
{
    return new VaskButtonTimer(this);
}

// A tick divides by the interval, and wxTimer takes -1 as "the last
// interval" and no other negative value.
void VaskMomentBtn::SetTimes(int firstDelay, int repeatInterval)
{
    m_firstDelay = firstDelay < 0 ? 0 : firstDelay;
    m_repeatInterval = repeatInterval < 1 ? 1 : repeatInterval;
}

bool VaskMomentBtn::Create(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id,
                           VaskControlGroup *group, long style, int firstDelay, int repeatInterval)
{
    // Timer and times are in place before the window is made, so the first press finds both.
    m_pTimer.reset(CreateTimer());
    SetTimes(firstDelay, repeatInterval);
    return VaskButton::Create(cache, x, y, parent, id, group, style);
}

bool VaskMomentBtn::Create(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                           VaskControlGroup *group, long style, int firstDelay, int repeatInterval)
{
    m_pTimer.reset(CreateTimer());
    SetTimes(firstDelay, repeatInterval);
    return VaskButton::Create(cache, x, y, w, h, parent, id, group, style);
}

void VaskMomentBtn::OnMouseButton()
{
    VaskControlGroup *group = GetGroup();
    const unsigned int id = static_cast<unsigned int>(GetId());
    if (GetMouseDown())
    {
        if (m_pTimer)
            m_pTimer->Arm(m_firstDelay);
        if (group != nullptr)
        {
            group->ControlSelected(id, this);
            VaskMomentHint hint(true);
            group->Update(id, this, &hint);
        }
    }
    else
    {
        if (GetMouseOver() && group != nullptr)
            group->ControlUnSelected(id, this);
        // This also covers a release outside the button, for which the group gets no
        // ControlUnSelected.
        if (m_pTimer && m_pTimer->IsRunning())
            m_pTimer->Stop();
    }
    Repaint();
}

void VaskMomentBtn::OnEnable(bool enable)
{
    if (!enable && m_pTimer && m_pTimer->IsRunning())
        m_pTimer->Stop();
}

void VaskMomentBtn::OnMouseLeaving()
{
    // The timer is left running, so a held button goes on repeating with the pointer outside it.
    VaskControl::OnMouseLeaving();
}
