// A millisecond stop watch whose clock a test can replace: a wxStopWatch
// until SetClock gives another time source.
#ifndef VASKUI_VASKSTOPWATCH_H
#define VASKUI_VASKSTOPWATCH_H

#include <functional>

#include <wx/stopwatch.h>

class VaskStopWatch
{
public:
    // Started.
    VaskStopWatch();

    void Start();
    // Milliseconds since the last Start.
    long Time() const;
    // Milliseconds from the clock given; an empty function goes back to the
    // wxStopWatch. Restarts the watch.
    void SetClock(std::function<long()> clock);

private:
    wxStopWatch m_watch;
    std::function<long()> m_clock;
    long m_start = 0;
};

#endif
