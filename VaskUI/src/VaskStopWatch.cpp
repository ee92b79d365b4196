/*
 * Measures elapsed time with wxStopWatch, or with a caller's clock while one is set.
 */
#include "VaskStopWatch.h"

#include <utility>

VaskStopWatch::VaskStopWatch()
{
    Start();
}

void VaskStopWatch::Start()
{
    if (m_clock)
        m_start = m_clock();
    else
        m_watch.Start(0);
}

long VaskStopWatch::Time() const
{
    if (m_clock)
        return m_clock() - m_start;
    return m_watch.Time();
}

void VaskStopWatch::SetClock(std::function<long()> clock)
{
    m_clock = std::move(clock);
    // A start reading from the previous clock cannot be compared with the new one.
    Start();
}
