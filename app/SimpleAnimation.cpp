/*
 * Records the camera's pose as timed keyframes in chunks, plays the recording back, seeks in it,
 * and saves and loads it. A recording runs StartRecording, repeated AddKeyFrame calls and
 * StopRecording, which has PrepareKeyFrames fill in the velocities and orientation controls that
 * Interpolate needs. StartPlayback then picks the two keyframes around the current time, and
 * repeated GetCurrentCamera calls move that pair forward by the clock. Two time scales are in use:
 * playback seconds within the chosen section, and recorded seconds as stored in the keyframes.
 * CurrentToActual turns the first into the second. The keyframes must stay in time order, since
 * the searches depend on it.
 */
#include "SimpleAnimation.h"

#include <wx/stopwatch.h>

#include <algorithm>
#include <cmath>
#include <ios>
#include "Camera.h"
#include "Core.h"
#include "VaskStream.h"

namespace {

// Runs on wxStopWatch, whose Start takes the reading to begin from, so playback can resume in the
// middle of a section.
class StopWatchClock : public SimpleAnimation::Clock
{
public:
    void Start(long ms) override { watch_.Start(ms); }
    long Time() override { return watch_.Time(); }

private:
    wxStopWatch watch_;
};

// Null while there is no core. KeyFrameChunk::Append and SetCurrentTime test for that themselves.
Camera *CoreCamera()
{
    return globalCore ? globalCore->CurrentScene()->camera : nullptr;
}
FunContext *CoreContext()
{
    return globalCore ? &globalCore->CurrentScene()->defaultContext : nullptr;
}

// Does nothing without a core, so the movie's times can still be worked on when no scene exists.
void SetContextTime(double t)
{
    if (FunContext *ctx = CoreContext())
        ctx->time = t;
}

// Used on loaded data: one NaN or infinite component would spread through the arithmetic of
// PrepareKeyFrames into the neighbouring keyframes.
bool Finite(const Vec3d &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const Quaternion &q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Smallest chunk record: the count and the two times.
constexpr uint64_t kMinChunkBytes = 4 + 8 + 8;
// A loaded frame rate outside 1 to 1000 is replaced by the default of 30.
constexpr int kMinFrameRate = 1;
constexpr int kMaxFrameRate = 1000;
constexpr int kDefaultFrameRate = 30;

} // namespace

// Takes position and orientation in the core's context, so PlacePose must hand them back through
// that same context. The squad and control fields stay at their defaults until PrepareKeyFrames
// runs. A full chunk refuses the keyframe, and the caller has to open a new one first.
bool KeyFrameChunk::Append(Camera *camera, double time)
{
    if (!camera || count >= kCapacity)
        return false;
    if (count == 0)
        firstTime = time;
    FunContext *ctx = CoreContext();
    KeyFrame &k = frames[count];
    k.orientation = camera->GetOrientation(ctx);
    k.position = camera->GetPosition(ctx);
    k.time = time;
    ++count;
    lastTime = time;
    return true;
}

// Writes just the keyframes in use, not the full capacity. The order of the fields is the stored
// format and must match Load.
bool KeyFrameChunk::Save(VaskOutputStream &out) const
{
    out << int32_t(count) << firstTime << lastTime;
    for (int i = 0; i < count; ++i)
    {
        const KeyFrame &k = frames[i];
        out << k.orientation << k.position << k.time << k.squadA << k.squadB << k.controlIn << k.controlOut;
    }
    return out.good();
}

bool KeyFrameChunk::Load(VaskInputStream &in)
{
    int32_t n = 0;
    in >> n;
    if (!in.good())
        return false;
    // Checked before the count is used as an index into frames. The fail bit makes the reads that
    // follow fail too, and a zero count leaves this chunk with nothing to walk.
    if (n < 0 || n > kCapacity)
    {
        count = 0;
        in.raw().setstate(std::ios::failbit);
        return false;
    }
    count = n;
    in >> firstTime >> lastTime;
    for (int i = 0; i < count; ++i)
    {
        KeyFrame &k = frames[i];
        in >> k.orientation >> k.position >> k.time >> k.squadA >> k.squadB >> k.controlIn >> k.controlOut;
    }
    // The search over the chunks goes by these; keep them the keyframes' own.
    if (count > 0)
    {
        firstTime = frames[0].time;
        lastTime = frames[count - 1].time;
    }
    return in.good();
}

SimpleAnimation::SimpleAnimation(unsigned int minimumIntervalMs)
    : m_minInterval(minimumIntervalMs), m_clock(std::make_unique<StopWatchClock>())
{
    m_clock->Start(0);
}

// The delegated constructor has to come first, because the assignment starts this object's clock
// and so needs one to exist.
SimpleAnimation::SimpleAnimation(const SimpleAnimation &other) : SimpleAnimation(other.m_minInterval)
{
    *this = other;
}

SimpleAnimation::~SimpleAnimation()
{
    m_pListener = nullptr; // a dying movie tells no one
    DeleteChunks();
}

// A null clock is ignored, so m_clock stays usable. The new clock is not started here;
// StartRecording and StartPlayback do that.
void SimpleAnimation::SetClock(std::unique_ptr<Clock> clock)
{
    if (clock)
        m_clock = std::move(clock);
}

// Copies the chunks themselves, so both movies own their keyframes. The copy is neither recording
// nor playing, and it has no listener.
SimpleAnimation &SimpleAnimation::operator=(const SimpleAnimation &other)
{
    if (this == &other)
        return *this;
    // Dropped before Clear, which would otherwise report time 0 to the old listener.
    m_pListener = nullptr;
    Clear();
    m_minInterval = other.m_minInterval;
    m_lastKeyTime = other.m_lastKeyTime;
    m_keyFrameCount = other.m_keyFrameCount;
    m_bPlayable = other.m_bPlayable;
    m_recordedDuration = other.m_recordedDuration;
    m_startTime = other.m_startTime;
    m_endTime = other.m_endTime;
    m_currentTime = other.m_currentTime;
    m_sectionDuration = other.m_sectionDuration;
    m_wholeDuration = other.m_wholeDuration;
    m_frameRate = other.m_frameRate;
    // The reading is carried over, not the clock object, so a clock installed by SetClock stays
    // with its own movie.
    m_clock->Start(other.m_clock->Time());
    for (const KeyFrameChunk *c : other.m_chunks)
        m_chunks.push_back(new KeyFrameChunk(*c));
    m_bRecording = false;
    m_bPlaying = false;
    return *this;
}

// m_pPrev and m_pNext point into the chunks, so they are reset together with them. Left alone they
// would point at freed memory.
void SimpleAnimation::DeleteChunks()
{
    for (KeyFrameChunk *c : m_chunks)
        delete c;
    m_chunks.clear();
    m_pPrev = m_pNext = nullptr;
    m_playChunk = m_playFrame = 0;
}

// Leaves the durations and the section's ends as they were. StopRecording sets them again, and so
// does a load.
void SimpleAnimation::Clear()
{
    DeleteChunks();
    m_keyFrameCount = 0;
    m_bRecording = false;
    m_bPlaying = false;
    m_currentTime = 0;
    if (m_pListener)
        m_pListener->SetCurrentTime(0);
    m_bPlayable = false;
}

// The first keyframe is the core camera's pose at time 0, taken before the clock restarts. Clear
// also resets the recording flag, so the flag is set after it.
void SimpleAnimation::StartRecording()
{
    Clear();
    m_lastKeyTime = 0;
    m_chunks.push_back(new KeyFrameChunk);
    m_bRecording = true;
    m_keyFrameCount = 1;
    m_chunks.back()->Append(CoreCamera(), 0.0);
    if (m_pListener)
        m_pListener->SetCurrentTime(0);
    m_clock->Start(0);
}

// Can be called as often as the caller likes, since calls that come too early are dropped. With an
// interval of 100 ms and the last keyframe at 250, a call at 320 is ignored and one at 350 is
// taken.
void SimpleAnimation::AddKeyFrame(Camera *camera)
{
    if (!m_bRecording || m_chunks.empty() || !camera)
        return;
    uint32_t t = uint32_t(m_clock->Time());
    if (t - m_lastKeyTime < m_minInterval)
        return;
    ++m_keyFrameCount;
    m_lastKeyTime = t;
    double seconds = t / 1000.0;
    if (m_pListener)
        m_pListener->SetCurrentTime(seconds);
    // A new chunk is opened only when there is a keyframe to put in it. So the chunks before the
    // last are full and the last is not empty, which LoadAnimData demands of stored movies.
    if (m_chunks.back()->count >= KeyFrameChunk::kCapacity)
        m_chunks.push_back(new KeyFrameChunk);
    m_chunks.back()->Append(camera, seconds);
}

// Makes the whole recording the section, played at the speed it was recorded. Without keyframes it
// just ends the recording.
void SimpleAnimation::StopRecording()
{
    m_bRecording = false;
    if (m_chunks.empty() || m_chunks.back()->count == 0)
        return;
    const KeyFrameChunk &last = *m_chunks.back();
    double T = last.frames[last.count - 1].time;
    m_recordedDuration = m_sectionDuration = m_wholeDuration = m_endTime = T;
    m_startTime = 0;
    // Just short of the end, so that the time still falls before the last keyframe, where
    // GetCamera can find a pair to interpolate.
    m_currentTime = T - 0.00001;
    if (m_pListener)
    {
        m_pListener->SetCurrentTime(T - 0.00001);
        m_pListener->SetDurationTime(T - 0.00001);
        m_pListener->SetCurrentPlayTime(1.0);
    }
    // Looking at the first chunk is enough: a second one exists only once the first is full. Three
    // keyframes are the least that can be played.
    if (m_chunks.front()->count > 2)
    {
        m_bPlayable = true;
        PrepareKeyFrames();
    }
    else
    {
        m_bPlayable = false;
    }
}

// Gives each keyframe its velocity and its inner orientation control, using the keyframes on
// either side. The first and the last stand in for their own missing neighbour.
void SimpleAnimation::PrepareKeyFrames()
{
    // Walks every keyframe with its neighbours across chunk borders.
    std::vector<KeyFrame *> all;
    for (KeyFrameChunk *c : m_chunks)
        for (int i = 0; i < c->count; ++i)
            all.push_back(&c->frames[i]);
    const size_t n = all.size();
    for (size_t i = 0; i < n; ++i)
    {
        KeyFrame &k = *all[i];
        KeyFrame &p = *all[i == 0 ? 0 : i - 1];
        KeyFrame &nx = *all[i + 1 < n ? i + 1 : i];
        // The floor keeps the division finite when neighbouring keyframes share one time.
        double dt = std::max(nx.time - p.time, 1e-10);
        // The velocity is the slope between the two neighbours: positions 0 and 6 at times 1 and 3
        // give 3 per second. It is stored as an offset from the position, and Interpolate
        // subtracts the position to get it back.
        Vec3d v = (nx.position - p.position) * (1.0 / dt);
        k.controlIn = k.position - v;
        k.controlOut = k.position + v;
        // A quaternion and its negative are the same rotation, but interpolating between opposite
        // signs takes the long way round. Going forward matters here: each flip is in place before
        // the next keyframe is compared with its own successor.
        if (k.orientation.Dot(nx.orientation) < 0)
            nx.orientation = -nx.orientation;
        Quaternion inv = k.orientation.Inverse();
        // The standard squad control: the mean turn towards both neighbours, halved and reversed.
        // At either end of the movie the missing neighbour adds a zero logarithm.
        Quaternion sum = (inv * nx.orientation).Log() + (inv * p.orientation).Log();
        Quaternion s = (k.orientation * (sum * -0.25).Exp()).Normalized();
        k.squadA = k.squadB = s;
    }
}

void SimpleAnimation::PlacePose(const KeyFrame &k, Camera *camera)
{
    FunContext *ctx = CoreContext();
    camera->SetPosition(k.position, ctx);
    camera->SetOrientation(k.orientation, ctx);
}

// Here r is in recorded seconds and should lie between the two keyframes' times. Position follows
// the cubic that meets both positions and both velocities, while orientation follows squad.
void SimpleAnimation::Interpolate(const KeyFrame &a, const KeyFrame &b, double r, Camera *camera) const
{
    double dt = b.time - a.time;
    if (!(dt > 0))
    { // two keyframes at one time
        PlacePose(a, camera);
        return;
    }
    double u = r - a.time;
    double f = u / dt;
    Vec3d va = a.controlOut - a.position;
    Vec3d vb = b.controlOut - b.position;
    // With u counted from a, the cubic must reach b's position and velocity at u = dt. For dt 2, a
    // distance of 4 and no velocity at either end, c3 is -1 and c2 is 3, so u = 1 gives 2,
    // halfway.
    Vec3d c3 = ((va + vb) * dt - (b.position - a.position) * 2.0) * (1.0 / (dt * dt * dt));
    Vec3d c2 = (vb - c3 * (3.0 * dt * dt) - va) * (1.0 / (2.0 * dt));
    Vec3d pos = c3 * (u * u * u) + c2 * (u * u) + va * u + a.position;
    // The outer weight 2f(1 - f) is 0 at both ends, so the path passes exactly through the
    // keyframes' orientations. It peaks at 0.5 in the middle, where the inner controls pull most.
    Quaternion q = Quaternion::Slerp(Quaternion::Slerp(a.orientation, b.orientation, f),
                                     Quaternion::Slerp(a.squadB, b.squadA, f), 2.0 * f * (1.0 - f))
                       .Normalized();
    FunContext *ctx = CoreContext();
    camera->SetPosition(pos, ctx);
    camera->SetOrientation(q, ctx);
}

// Stretches the playback time over the section. For a section from 2 to 6 played in 2 seconds,
// playback time 0.5 gives 2 + 4 * 0.5 / 2 = 3.
double SimpleAnimation::CurrentToActual(double playbackTime) const
{
    // A section that takes no time shows its start whatever the time.
    if (!(m_sectionDuration > 0))
        return m_startTime;
    return m_startTime + (m_endTime - m_startTime) * playbackTime / m_sectionDuration;
}

// Finds the pose for any playback time without touching the playback pair, so it can seek in both
// directions. An unplayable movie leaves the camera as it is.
void SimpleAnimation::GetCamera(Camera *camera, double t)
{
    if (!m_bPlayable || !camera || m_chunks.empty())
        return;
    // The negated comparisons also catch NaN. A time past the end moves just inside it, and a
    // negative one becomes 0.
    if (!(t < m_sectionDuration))
        t = m_sectionDuration - 0.000001;
    if (!(t >= 0))
        t = 0;
    double r = CurrentToActual(t);
    // The start is applied last and so wins when the section's start lies after its end.
    r = std::min(r, m_endTime - 0.00001);
    r = std::max(r, m_startTime);
    SetContextTime(r);
    size_t ci = 0;
    // Stops at the first chunk that ends after r. Its last keyframe is then later than r, so only
    // the lower side needs checking below.
    while (ci < m_chunks.size() && !(m_chunks[ci]->lastTime > r))
        ++ci;
    if (ci == m_chunks.size())
    { // at or past the last keyframe
        const KeyFrameChunk &c = *m_chunks.back();
        if (c.count > 0)
            PlacePose(c.frames[c.count - 1], camera);
        return;
    }
    const KeyFrameChunk &c = *m_chunks[ci];
    if (r < c.firstTime)
    {
        if (ci == 0)
        {
            PlacePose(c.frames[0], camera);
            return;
        }
        // The time falls between two chunks, so the pair is made of the last keyframe of one and
        // the first of the next.
        const KeyFrameChunk &before = *m_chunks[ci - 1];
        Interpolate(before.frames[before.count - 1], c.frames[0], r, camera);
        return;
    }
    // Narrows down to two adjacent keyframes, low before r and high at or after it. For times 0,
    // 1, 2, 3 and r = 1.5, the range 0..4 becomes 0..2 and then 1..2.
    int low = 0, high = c.count;
    while (high - low > 1)
    {
        int middle = (low + high) / 2;
        if (c.frames[middle].time < r)
            low = middle;
        else
            high = middle;
    }
    high = std::min(high, c.count - 1);
    Interpolate(c.frames[low], c.frames[high], r, camera);
}

// Keeps the time as given; GetCamera limits its own copy. The listener is told even when there is
// no camera to move.
void SimpleAnimation::SetCurrentTime(double t)
{
    m_currentTime = t;
    if (Camera *camera = CoreCamera())
    {
        GetCamera(camera, t);
        camera->Invalidate();
    }
    if (m_pListener)
        m_pListener->SetCurrentTime(t);
}

void SimpleAnimation::SetCurrentDuration(double d)
{
    if (!(d > 0) || !std::isfinite(d))
        return; // empty or bad panel boxes
    m_sectionDuration = d;
    // The whole duration is scaled up from the section's share of the recording. If the section
    // covers 5 of 10 recorded seconds and is to take 4, the whole takes 8. A share that is NaN,
    // infinite or outside 0 to 1 leaves the whole equal to d.
    double share = (m_endTime - m_startTime) / m_recordedDuration;
    m_wholeDuration = share > 0 && share < 1 ? d / share : d;
}

// Moves the start and keeps the speed, by taking the section duration from the unchanged whole
// duration. A start after the end gives a negative section duration, for which CurrentToActual
// shows the start alone.
void SimpleAnimation::SetStartTime(double s)
{
    m_startTime = s;
    // Keeps the ends at least 0.001 apart. With 10 seconds recorded and the end at 10, a start of
    // 10 first becomes 10.001, then falls back to 10 with the end at 9.999.
    if (std::fabs(s - m_endTime) < 0.001)
        m_startTime = m_endTime + 0.001;
    if (m_startTime > m_recordedDuration)
    {
        m_startTime = m_recordedDuration;
        m_endTime = m_recordedDuration - 0.001;
    }
    if (m_recordedDuration > 0)
        m_sectionDuration = (m_endTime - m_startTime) / m_recordedDuration * m_wholeDuration;
    if (m_pListener)
    {
        m_pListener->SetDurationTime(m_sectionDuration);
        m_pListener->SetCurrentTime(m_currentTime);
    }
}

// The mirror of SetStartTime: an end too near the start moves below it. With the start at 0, an
// end of 0 would become -0.001, so the pair settles at end 0 and start 0.001.
void SimpleAnimation::SetEndTime(double e)
{
    m_endTime = e;
    if (std::fabs(e - m_startTime) < 0.001)
        m_endTime = m_startTime - 0.001;
    if (m_endTime < 0)
    {
        m_endTime = 0;
        m_startTime = 0.001;
    }
    if (m_recordedDuration > 0)
        m_sectionDuration = (m_endTime - m_startTime) / m_recordedDuration * m_wholeDuration;
    if (m_pListener)
        m_pListener->SetDurationTime(m_sectionDuration);
}

void SimpleAnimation::StartPlayback()
{
    m_lastKeyTime = 0;
    m_playChunk = 0;
    m_pPrev = m_pNext = nullptr;
    double r = CurrentToActual(m_currentTime);
    // Refuses to play from the section's end or beyond. The negated form also refuses a NaN time.
    if (!m_bPlayable || m_chunks.empty() || !(r < m_endTime - 0.00001))
    {
        m_bPlaying = false;
        if (m_pListener)
            m_pListener->TurnOffPlay();
        return;
    }
    m_bPlaying = true;
    // A: the last keyframe earlier than r, else the very first.
    int ac = 0, af = 0;
    for (size_t c = 0; c < m_chunks.size(); ++c)
    {
        const KeyFrameChunk &ch = *m_chunks[c];
        if (!(ch.count > 0 && ch.frames[0].time < r))
            break;
        ac = int(c);
        int lo = 0, hi = ch.count; // frames[lo].time < r
        while (hi - lo > 1)
        {
            int mid = (lo + hi) / 2;
            if (ch.frames[mid].time < r)
                lo = mid;
            else
                hi = mid;
        }
        af = lo;
    }
    // The keyframe after A may open the next chunk: after frame 1023 of one chunk comes frame 0 of
    // the following one. If A is the last of all it is paired with itself, and Interpolate then
    // just places its pose.
    int bc = ac, bf = af + 1;
    if (bf >= m_chunks[bc]->count)
    {
        if (bc + 1 < int(m_chunks.size()))
        {
            ++bc;
            bf = 0;
        }
        else
        {
            bf = af; // A is the last keyframe
        }
    }
    m_pPrev = &m_chunks[ac]->frames[af];
    m_pNext = &m_chunks[bc]->frames[bf];
    m_playChunk = bc;
    m_playFrame = bf;
    // The clock starts from the current playback time, so 1.5 seconds resumes at 1500 ms. The
    // upper limit keeps the value within a 32-bit long.
    double ms = std::max(0.0, std::min(m_currentTime * 1000.0, 2e9));
    m_clock->Start(long(ms));
    SetContextTime(m_currentTime);
}

// Called repeatedly during playback; true means the camera was placed and playback goes on. The
// pose depends on the clock and not on the number of calls, so slow drawing skips poses instead of
// slowing the movie.
bool SimpleAnimation::GetCurrentCamera(Camera *camera)
{
    if (!m_bPlayable)
    {
        m_bPlaying = false;
        return false;
    }
    if (!m_pPrev || !m_pNext || !camera)
    { // playing flag set without StartPlayback
        m_bPlaying = false;
        if (m_pListener)
            m_pListener->TurnOffPlay();
        return false;
    }
    double t = m_clock->Time() / 1000.0;
    SetContextTime(t);
    m_currentTime = t;
    double r = CurrentToActual(t);
    // At the end the time is left just inside the section and the pair is dropped, so playing
    // again needs StartPlayback.
    if (!(t < m_sectionDuration))
    {
        m_currentTime = m_sectionDuration - 0.000001;
        if (m_pListener)
            m_pListener->SetCurrentPlayTime(m_currentTime / m_sectionDuration);
        m_bPlaying = false;
        m_pPrev = m_pNext = nullptr;
        if (m_pListener)
            m_pListener->TurnOffPlay();
        return false;
    }
    // Steps over as many keyframes as a late call has missed. With the next at 2.0, others at 2.1,
    // 2.2 and 2.3, and r = 2.25, three steps leave the pair 2.2 and 2.3. The pair does not move
    // back.
    while (r > m_pNext->time)
    {
        int c = m_playChunk, f = m_playFrame + 1;
        if (f >= m_chunks[c]->count)
        {
            if (c + 1 >= int(m_chunks.size()))
                break; // never past the last keyframe
            ++c;
            f = 0;
        }
        m_pPrev = m_pNext;
        m_playChunk = c;
        m_playFrame = f;
        m_pNext = &m_chunks[c]->frames[f];
    }
    Interpolate(*m_pPrev, *m_pNext, r, camera);
    if (m_pListener)
        m_pListener->SetCurrentPlayTime(m_currentTime / m_sectionDuration);
    return true;
}

// The order is the stored format that LoadAnimData reads. The whole duration is not written,
// because loading works it out from the section duration.
bool SimpleAnimation::SaveAnimData(VaskOutputStream &out) const
{
    out << uint32_t(m_chunks.size());
    for (const KeyFrameChunk *c : m_chunks)
        c->Save(out);
    out << uint32_t(m_minInterval) << int32_t(m_keyFrameCount) << uint32_t(m_bPlayable ? 1 : 0);
    out << m_recordedDuration << m_sectionDuration << m_startTime << m_endTime << m_currentTime;
    out << int32_t(m_frameRate);
    return out.good();
}

// Unlike Clear, this also zeroes the durations and the section, and tells no listener. The frame
// rate and minimum interval are kept.
void SimpleAnimation::MakeEmpty()
{
    DeleteChunks();
    m_keyFrameCount = 0;
    m_bPlayable = false;
    m_recordedDuration = m_startTime = m_endTime = m_currentTime = 0;
    m_sectionDuration = m_wholeDuration = 0;
}

bool SimpleAnimation::LoadedFramesSound() const
{
    if (!std::isfinite(m_recordedDuration) || !std::isfinite(m_sectionDuration) || !std::isfinite(m_startTime) ||
        !std::isfinite(m_endTime) || !std::isfinite(m_currentTime))
        return false;
    // Starts below every finite time so the first keyframe passes, and runs on across chunk
    // borders. Equal times are accepted, as Interpolate handles them, but a step back would break
    // the searches.
    double previous = -HUGE_VAL;
    for (const KeyFrameChunk *c : m_chunks)
    {
        for (int i = 0; i < c->count; ++i)
        {
            const KeyFrame &k = c->frames[i];
            if (!std::isfinite(k.time) || !Finite(k.orientation) || !Finite(k.position) || !Finite(k.squadA) ||
                !Finite(k.squadB) || !Finite(k.controlIn) || !Finite(k.controlOut))
                return false;
            if (k.time < previous)
                return false;
            previous = k.time;
        }
    }
    return true;
}

// Limits both ends to the recording and keeps them 0.001 apart. For a recording of length 0, the
// start first becomes 0.001, then 0 with the end at -0.001, and finally end 0 and start 0.001.
void SimpleAnimation::KeepSectionApart()
{
    const double rec = m_recordedDuration;
    m_startTime = std::min(std::max(m_startTime, 0.0), rec);
    m_endTime = std::min(std::max(m_endTime, 0.0), rec);
    if (std::fabs(m_startTime - m_endTime) < 0.001)
    {
        m_startTime = m_endTime + 0.001;
        if (m_startTime > rec)
        {
            m_startTime = rec;
            m_endTime = rec - 0.001;
        }
    }
    if (m_endTime < 0)
    {
        m_endTime = 0;
        m_startTime = 0.001;
    }
}

// False means the stream failed. Data that could be read but makes no usable movie gives true and
// an empty movie, with the stream placed after the record for whatever follows.
bool SimpleAnimation::LoadAnimData(VaskInputStream &in)
{
    Clear();
    uint32_t chunkCount = 0;
    in >> chunkCount;
    if (!in.good())
        return false;
    // Limits the loop by what the input could hold: with 100 bytes left and 20 as the smallest
    // record, a count above 5 is refused before anything is allocated.
    if (chunkCount > in.Remaining() / kMinChunkBytes)
    {
        in.raw().setstate(std::ios::failbit);
        return false;
    }
    // Only full chunks precede the last, so what is kept never outgrows the
    // input; after damage the rest is read through one scratch chunk.
    bool damaged = false;
    std::unique_ptr<KeyFrameChunk> scratch;
    int read = 0;
    for (uint32_t i = 0; i < chunkCount; ++i)
    {
        KeyFrameChunk *c = damaged ? scratch.get() : new KeyFrameChunk;
        if (!c->Load(in))
        {
            // The scratch chunk belongs to the unique_ptr, so only a newly made one is deleted
            // here.
            if (!damaged)
                delete c;
            m_keyFrameCount = read;
            if (damaged)
                MakeEmpty();
            return false;
        }
        if (damaged)
            continue;
        if (c->count == 0 || (i + 1 < chunkCount && c->count < KeyFrameChunk::kCapacity))
        {
            damaged = true;
            // The first bad chunk becomes the scratch chunk, which takes over its ownership and
            // receives the rest of the reads.
            scratch.reset(c);
            continue;
        }
        m_chunks.push_back(c);
        read += c->count;
    }
    uint32_t minInterval = 0, playable = 0;
    int32_t count = 0, frameRate = 0;
    in >> minInterval >> count >> playable;
    in >> m_recordedDuration >> m_sectionDuration >> m_startTime >> m_endTime >> m_currentTime;
    in >> frameRate;
    // A loaded movie starts without a listener, so its owner has to attach one again.
    m_pListener = nullptr;
    if (!in.good())
    {
        MakeEmpty();
        return false;
    }
    m_minInterval = minInterval;
    m_frameRate = frameRate >= kMinFrameRate && frameRate <= kMaxFrameRate ? frameRate : kDefaultFrameRate;
    if (damaged || !LoadedFramesSound())
    {
        MakeEmpty();
        return true;
    }
    // The record's own words are derived again from the keyframes read.
    m_keyFrameCount = read;
    m_bPlayable = read > 2;
    m_recordedDuration = m_chunks.empty() ? 0.0 : m_chunks.back()->lastTime;
    // Needs the recorded duration set above, and must come before SetCurrentDuration, which uses
    // the section's share of it.
    KeepSectionApart();
    if (m_sectionDuration > 0)
    {
        SetCurrentDuration(m_sectionDuration);
    }
    else
    {
        m_wholeDuration = m_sectionDuration; // every time shows the section start
    }
    m_currentTime = std::min(std::max(m_currentTime, 0.0), std::max(m_sectionDuration, 0.0));
    // Works out the velocities and orientation controls again from the poses, replacing those that
    // were read.
    PrepareKeyFrames();
    return in.good();
}
