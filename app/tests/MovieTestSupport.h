#pragma once
// A camera movie under the test's own clock.
#include "SimpleAnimation.h"

// Reads the test's millisecond counter; Start makes the reading what it is told.
class ManualClock : public SimpleAnimation::Clock
{
public:
    explicit ManualClock(long *now) : now_(now) {}
    void Start(long ms) override { offset_ = ms - *now_; }
    long Time() override { return *now_ + offset_; }

private:
    long *now_;
    long offset_ = 0;
};

// A playable movie of one second standing still where the core's camera is,
// playing from its start (the clock at 0 then).
inline void PlayStandingMovie(SimpleAnimation &movie, Camera *camera, long &now)
{
    now = 0;
    movie.StartRecording();
    now = 500;
    movie.AddKeyFrame(camera);
    now = 1000;
    movie.AddKeyFrame(camera);
    movie.StopRecording();
    movie.SetCurrentTime(0);
    now = 0;
    movie.StartPlayback();
}
