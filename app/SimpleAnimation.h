#pragma once
// The camera movie: keyframes of the core camera's pose taken while the user
// travels, played back along cubic Hermite positions and squad orientations,
// and its stored form inside the planet file's application block.
#include <cstdint>
#include <memory>
#include <vector>
#include "Vectors.h"

class Camera;
class VaskInputStream;
class VaskOutputStream;

// Told of every change of a movie's times and play state. Slot order is fixed:
// the movie panel and the log panel implement it.
class AnimationCallBack
{
public:
    virtual void TurnOffPlay() {}
    virtual void SetCurrentTime(double /*seconds*/) {}
    virtual void SetDurationTime(double /*seconds*/) {}
    virtual void SetCurrentPlayTime(double /*fraction 0..1 of the section*/) {}
};

struct KeyFrame
{
    Quaternion orientation;
    Vec3d position;
    double time = 0;   // seconds since recording started
    Quaternion squadA; // inner control when this keyframe ends an interval
    Quaternion squadB; // inner control when it starts one (equal to squadA)
    Vec3d controlIn;   // position - velocity
    Vec3d controlOut;  // position + velocity
};

class KeyFrameChunk
{
public:
    static constexpr int kCapacity = 1024;
    KeyFrame frames[kCapacity];
    int count = 0;
    double firstTime = 0;
    double lastTime = 0;

    bool Append(Camera *camera, double time);
    bool Save(VaskOutputStream &out) const;
    // A count of keyframes in use outside 0..1024 fails and marks the stream
    // bad: the record's length is then unknown.
    bool Load(VaskInputStream &in);
};

class SimpleAnimation
{
public:
    // Milliseconds; a wxStopWatch unless a test installs its own.
    class Clock
    {
    public:
        virtual ~Clock() = default;
        virtual void Start(long ms) = 0; // the reading becomes ms and runs on
        virtual long Time() = 0;
    };

    explicit SimpleAnimation(unsigned int minimumIntervalMs);
    SimpleAnimation(const SimpleAnimation &other);
    ~SimpleAnimation();
    SimpleAnimation &operator=(const SimpleAnimation &other);

    void SetClock(std::unique_ptr<Clock> clock);

    void Clear();
    void StartRecording();
    void AddKeyFrame(Camera *camera);
    void StopRecording();
    void StartPlayback();
    bool GetCurrentCamera(Camera *camera);
    void SetCurrentTime(double t);
    void GetCamera(Camera *camera, double t);
    void SetCurrentDuration(double d);
    void SetStartTime(double s);
    void SetEndTime(double e);
    double CurrentToActual(double playbackTime) const;
    bool SaveAnimData(VaskOutputStream &out) const;
    bool LoadAnimData(VaskInputStream &in);

    int GetKeyFrameCount() const { return m_keyFrameCount; }
    unsigned int GetMinimumInterval() const { return m_minInterval; }
    size_t GetChunkCount() const { return m_chunks.size(); }
    const KeyFrameChunk &GetChunk(size_t i) const { return *m_chunks[i]; }

    // Read and written directly by the movie and log panels and the render queue.
    bool m_bPlayable = false;
    bool m_bRecording = false;
    bool m_bPlaying = false;
    double m_recordedDuration = 0;
    double m_startTime = 0; // section, in recorded seconds
    double m_endTime = 0;
    double m_currentTime = 0;     // 0 .. section playback duration
    double m_sectionDuration = 0; // seconds playing the section takes
    double m_wholeDuration = 0;   // seconds playing the whole recording takes
    int m_frameRate = 30;
    AnimationCallBack *m_pListener = nullptr;

private:
    std::vector<KeyFrameChunk *> m_chunks;
    unsigned int m_minInterval;
    uint32_t m_lastKeyTime = 0; // clock milliseconds of the last keyframe
    int m_playChunk = 0;
    int m_playFrame = 0;
    KeyFrame *m_pPrev = nullptr;
    KeyFrame *m_pNext = nullptr;
    int m_keyFrameCount = 0;
    std::unique_ptr<Clock> m_clock;

    void DeleteChunks();
    void MakeEmpty();
    void PrepareKeyFrames();
    void KeepSectionApart();
    bool LoadedFramesSound() const;
    void Interpolate(const KeyFrame &a, const KeyFrame &b, double r, Camera *camera) const;
    static void PlacePose(const KeyFrame &k, Camera *camera);
};
