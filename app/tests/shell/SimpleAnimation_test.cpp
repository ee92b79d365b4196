/*
 * Drives a camera movie through recording, section edits, playback, copying and its stored form.
 * Poses travel through the current scene's camera: a test places it, the movie samples it into
 * keyframes, and playback writes poses back for the test to read. Time comes from a clock the test
 * moves by hand, so results are exact to the millisecond. Expected values are worked out
 * separately, from a known flight for poses and from a small byte writer for records, which also
 * produces the damaged ones. The tests need a running core with a scene, and they leave its camera
 * moved.
 */
#include "MovieTestSupport.h"
#include "SimpleAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "Camera.h"
#include "Core.h"
#include "VaskStream.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Call
{
    char kind; // 'O' TurnOffPlay, 'C' SetCurrentTime, 'D' SetDurationTime, 'P' SetCurrentPlayTime
    double value;
};

// Logs the calls in one list, so a test can check the order between different kinds as well as
// their number.
class Listener : public AnimationCallBack
{
public:
    std::vector<Call> calls;
    void TurnOffPlay() override { calls.push_back({'O', 0}); }
    void SetCurrentTime(double s) override { calls.push_back({'C', s}); }
    void SetDurationTime(double s) override { calls.push_back({'D', s}); }
    void SetCurrentPlayTime(double f) override { calls.push_back({'P', f}); }
    int Count(char kind) const
    {
        int n = 0;
        for (const Call &c : calls)
            n += c.kind == kind;
        return n;
    }
};

Camera *CoreCamera()
{
    return globalCore->CurrentScene()->camera;
}
// Playback also leaves the requested movie time in this context, which tests read as Ctx()->time.
FunContext *Ctx()
{
    return &globalCore->CurrentScene()->defaultContext;
}

// A flight once round the planet's equator at radius 100, turning with it.
struct Flight
{
    // frames must be set before either method is called, because it divides the angle. With 10
    // frames, neighbours are 36 degrees apart and frame 9 stops one step short of the start.
    double radius = 100.0;
    int frames = 0;
    Vec3d Position(int i) const
    {
        double a = 2 * kPi * i / frames;
        return Vec3d(radius * std::cos(a), radius * std::sin(a), 3.0 * std::sin(3 * a));
    }
    Quaternion Orientation(int i) const
    {
        double a = 2 * kPi * i / frames;
        return Quaternion::FromAxisAngle(Vec3d(0, 0.3, 1).Normalized(), a);
    }
};

void Place(const Vec3d &p, const Quaternion &q)
{
    // A failed ASSERT in a helper returns from the helper alone; the calling test goes on.
    ASSERT_TRUE(CoreCamera()->SetPosition(p, Ctx()));
    ASSERT_TRUE(CoreCamera()->SetOrientation(q, Ctx()));
}

void ExpectNear(const Vec3d &a, const Vec3d &b, double tol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// q and -q are one orientation.
void ExpectSameTurn(const Quaternion &a, const Quaternion &b, double tol)
{
    // Unit quaternions of one orientation have a dot product of 1 or -1. The error grows with the
    // square of the angle, so a tolerance of 1e-9 still admits a turn of about 9e-5 radians.
    EXPECT_NEAR(std::fabs(a.Normalized().Dot(b.Normalized())), 1.0, tol);
}

// Little-endian bytes of the stored form, written here independently of the
// stream classes.
struct Bytes
{
    std::string s;
    void U32(uint32_t v)
    {
        // Lowest byte first: 0x5eed is appended as ed 5e 00 00, whatever the byte order of the
        // machine.
        for (int i = 0; i < 4; ++i)
            s += char((v >> (8 * i)) & 0xff);
    }
    void I32(int32_t v) { U32(uint32_t(v)); }
    void D(double v)
    {
        uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        for (int i = 0; i < 8; ++i)
            s += char((u >> (8 * i)) & 0xff);
    }
    void V(const Vec3d &v) { D(v.x), D(v.y), D(v.z); }
    void Q(const Quaternion &q) { D(q.x), D(q.y), D(q.z), D(q.w); }
    // The stored order of one keyframe: 22 doubles, 176 bytes. The stored order is fixed here by
    // hand, so a change to the movie's writer shows up as a difference.
    void Frame(const KeyFrame &k)
    {
        Q(k.orientation), V(k.position), D(k.time), Q(k.squadA), Q(k.squadB), V(k.controlIn), V(k.controlOut);
    }
};

// A movie record built from its parts, damaged at will.
struct Record
{
    std::vector<std::vector<KeyFrame>> chunks;
    // Negative means not set. The field is wider than the stored word so that 4000000000 fits
    // beside that marker.
    int64_t chunkCount = -1; // the chunks' number unless set
    // The marker is -2 because -1 is itself one of the damaged values under test.
    int32_t firstInUse = -2; // the first chunk's true count unless set
    uint32_t minInterval = 33;
    int32_t count = 0;
    uint32_t playable = 1;
    double recorded = 0, section = 0, start = 0, end = 0, current = 0;
    int32_t rate = 30;

    std::string Write() const
    {
        Bytes b;
        b.U32(chunkCount >= 0 ? uint32_t(chunkCount) : uint32_t(chunks.size()));
        for (size_t c = 0; c < chunks.size(); ++c)
        {
            const auto &ks = chunks[c];
            // An overridden count changes this word alone; the keyframes that follow stay as many
            // as the vector holds, so the two disagree as in a damaged file.
            b.I32(c == 0 && firstInUse != -2 ? firstInUse : int32_t(ks.size()));
            // An empty chunk stores zero times, since front() and back() on an empty vector are
            // undefined.
            b.D(ks.empty() ? 0 : ks.front().time);
            b.D(ks.empty() ? 0 : ks.back().time);
            for (const KeyFrame &k : ks)
                b.Frame(k);
        }
        // After the chunks comes a fixed tail of 56 bytes: three words, five doubles and the frame
        // rate.
        b.U32(minInterval), b.I32(count), b.U32(playable);
        b.D(recorded), b.D(section), b.D(start), b.D(end), b.D(current);
        b.I32(rate);
        return b.s;
    }
};

// Leaves the control points at their defaults; loading derives them from the keyframes.
KeyFrame FrameAt(double time, const Vec3d &p, const Quaternion &q = Quaternion())
{
    KeyFrame k;
    k.orientation = q;
    k.position = p;
    k.time = time;
    return k;
}

// Five keyframes one second apart on a line, the whole recording the section.
Record LineRecord()
{
    // The positions run (100,0,1), (110,5,1), (120,20,1), (130,45,1), (140,80,1). The x speed is a
    // steady 10 per second, which gives later checks round numbers.
    Record r;
    r.chunks.resize(1);
    for (int i = 0; i < 5; ++i)
        r.chunks[0].push_back(
            FrameAt(i, Vec3d(100 + 10 * i, 5 * i * i, 1), Quaternion::FromAxisAngle(Vec3d(0, 0, 1), 0.1 * i)));
    r.count = 5;
    r.recorded = r.section = r.end = 4;
    // Just short of the end, where a finished recording leaves the current time.
    r.current = 4 - 0.00001;
    return r;
}

class MovieTest : public ::testing::Test
{
protected:
    // Milliseconds, read by the movie's clock through a pointer. Declared before movie, it is
    // destroyed after it.
    long now = 0;
    SimpleAnimation movie{33};
    Listener listener;
    Flight flight;

    void SetUp() override { movie.SetClock(std::make_unique<ManualClock>(&now)); }
    // Members are destroyed in reverse order, so listener goes before movie; clearing the pointer
    // keeps the movie from holding a dangling one.
    void TearDown() override { movie.m_pListener = nullptr; }

    // Keyframes of the flight every step milliseconds.
    void Record(int frames, long step = 33)
    {
        flight.frames = frames;
        // StartRecording takes the first keyframe from the camera itself, so the camera must
        // already be in place and the loop below starts at 1. A step under 33 ms would have its
        // keyframes dropped.
        Place(flight.Position(0), flight.Orientation(0));
        movie.StartRecording();
        for (int i = 1; i < frames; ++i)
        {
            now += step;
            Place(flight.Position(i), flight.Orientation(i));
            movie.AddKeyFrame(CoreCamera());
        }
        movie.StopRecording();
    }

    static bool Load(SimpleAnimation &m, const std::string &bytes, int32_t *after = nullptr)
    {
        std::string all = bytes;
        // A marker word is put behind the movie. Reading it back intact shows that loading
        // consumed exactly the movie's bytes; without after, the stream ends where the given bytes
        // end.
        if (after)
        {
            Bytes b;
            b.I32(0x5eed);
            all += b.s;
        }
        std::istringstream s(all);
        VaskInputStream in(s);
        bool ok = m.LoadAnimData(in);
        if (after)
        {
            *after = 0;
            in >> *after;
        }
        return ok;
    }

    static std::string Save(const SimpleAnimation &m)
    {
        std::ostringstream s;
        VaskOutputStream out(s);
        EXPECT_TRUE(m.SaveAnimData(out));
        return s.str();
    }
};

TEST_F(MovieTest, NewMovieIsEmpty)
{
    SimpleAnimation m(33);
    EXPECT_FALSE(m.m_bPlayable || m.m_bRecording || m.m_bPlaying);
    EXPECT_EQ(m.GetChunkCount(), 0u);
    // The same rate is used when a stored rate of 0 is loaded.
    EXPECT_EQ(m.m_frameRate, 30);
    EXPECT_EQ(m.m_pListener, nullptr);
    EXPECT_EQ(m.m_recordedDuration + m.m_sectionDuration + m.m_wholeDuration + m.m_currentTime, 0.0);
}

TEST_F(MovieTest, The1025thKeyFrameOpensASecondChunkAndRecordsHoldOnlyFramesInUse)
{
    Record(1025);
    ASSERT_EQ(movie.GetChunkCount(), 2u);
    EXPECT_EQ(movie.GetChunk(0).count, 1024);
    EXPECT_EQ(movie.GetChunk(1).count, 1);
    EXPECT_EQ(movie.GetKeyFrameCount(), 1025);
    // The 1025th keyframe comes 1024 steps of 33 ms after the first, at 33.792 s.
    EXPECT_DOUBLE_EQ(movie.GetChunk(1).firstTime, 1024 * 0.033);
    const size_t frameBytes = 4 * 8 + 3 * 8 + 8 + 2 * 4 * 8 + 2 * 3 * 8;
    // Keyframes take 176 bytes and a chunk header 20: 4 + 180244 + 196 + 56 = 180500 bytes. The
    // unused slots of the second chunk add nothing.
    const size_t expected = 4 + (20 + 1024 * frameBytes) + (20 + frameBytes) + 4 + 4 + 4 + 5 * 8 + 4;
    EXPECT_EQ(Save(movie).size(), expected);
}

TEST_F(MovieTest, ThreeKeyFramesArePlayableTwoAreNot)
{
    struct Case
    {
        int frames;
        bool playable;
    } cases[] = {{1, false}, {2, false}, {3, true}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.frames);
        now = 0;
        Record(c.frames);
        EXPECT_EQ(movie.m_bPlayable, c.playable);
        if (!c.playable)
        {
            movie.m_pListener = &listener;
            listener.calls.clear();
            // Recording leaves the current time at the end, where playback is refused anyway.
            // Going back to 0 makes the lack of keyframes the reason for the refusal.
            movie.SetCurrentTime(0);
            movie.StartPlayback();
            EXPECT_FALSE(movie.m_bPlaying);
            EXPECT_EQ(listener.Count('O'), 1);
            movie.m_pListener = nullptr;
        }
    }
}

TEST_F(MovieTest, KeyFramesCloserThanTheMinimumIntervalAreDropped)
{
    Place(Vec3d(100, 0, 0), Quaternion());
    movie.StartRecording();
    // The interval is measured from the last keyframe kept, not from the last call: 65 is 32 ms
    // after 33 and is dropped, while 66 is 33 ms after it and is kept.
    struct Step
    {
        long at;
        int count;
    } steps[] = {{32, 1}, {33, 2}, {65, 2}, {66, 3}, {1000, 4}, {1032, 4}};
    for (const Step &s : steps)
    {
        now = s.at;
        movie.AddKeyFrame(CoreCamera());
        EXPECT_EQ(movie.GetKeyFrameCount(), s.count) << s.at;
    }
    movie.StopRecording();
    // The length is that of the last keyframe kept, at 1000 ms, although the clock stood at 1032
    // when recording stopped.
    EXPECT_DOUBLE_EQ(movie.m_recordedDuration, 1.0);
}

TEST_F(MovieTest, ListenerSeesRecordingInOrder)
{
    movie.m_pListener = &listener;
    flight.frames = 3;
    Place(flight.Position(0), flight.Orientation(0));
    movie.StartRecording();
    now = 40;
    movie.AddKeyFrame(CoreCamera());
    now = 50; // dropped: no call
    movie.AddKeyFrame(CoreCamera());
    now = 90;
    movie.AddKeyFrame(CoreCamera());
    movie.StopRecording();
    // Stopping steps back 0.00001 s from the end and reports 0.08999 both as current time and as
    // duration, hence the play position of 1. The movie's own durations stay at 0.09.
    const double T = 0.09 - 0.00001;
    std::vector<Call> want = {{'C', 0}, {'C', 0}, {'C', 0.04}, {'C', 0.09}, {'C', T}, {'D', T}, {'P', 1.0}};
    ASSERT_EQ(listener.calls.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
    {
        EXPECT_EQ(listener.calls[i].kind, want[i].kind) << i;
        EXPECT_DOUBLE_EQ(listener.calls[i].value, want[i].value) << i;
    }
    EXPECT_TRUE(movie.m_bPlayable);
    EXPECT_DOUBLE_EQ(movie.m_recordedDuration, 0.09);
    EXPECT_DOUBLE_EQ(movie.m_wholeDuration, 0.09);
    EXPECT_DOUBLE_EQ(movie.m_endTime, 0.09);
}

TEST_F(MovieTest, PlaybackAtTheEndIsRefused)
{
    Record(10);
    movie.m_pListener = &listener;
    movie.StartPlayback(); // current time is the end after recording
    EXPECT_FALSE(movie.m_bPlaying);
    EXPECT_EQ(listener.Count('O'), 1);
}

TEST_F(MovieTest, GetCameraClampsToTheSection)
{
    Record(10);
    Camera *cam = CoreCamera();
    const double D = movie.m_sectionDuration;
    // Times at or past the end are clamped to one microsecond before it, so this pose is the one
    // expected for them.
    movie.GetCamera(cam, D - 0.000001);
    Vec3d atEnd = cam->GetPosition(Ctx());
    Quaternion qEnd = cam->GetOrientation(Ctx());
    for (double t : {D, D + 5, 1e300})
    {
        // Moves the camera back to the start so that the pose of the previous round cannot satisfy
        // the checks.
        movie.GetCamera(cam, 0);
        movie.GetCamera(cam, t);
        EXPECT_EQ(cam->GetPosition(Ctx()), atEnd) << t;
        EXPECT_EQ(cam->GetOrientation(Ctx()), qEnd);
    }
    movie.GetCamera(cam, -3);
    ExpectNear(cam->GetPosition(Ctx()), flight.Position(0), 1e-9);
}

// The stored movie has nothing between 0 and 0.5 s, so 0.25 lies before its first keyframe. Inside
// this fixture the plain name Record means the recording method, which is why the struct is
// written ::Record.
TEST_F(MovieTest, GetCameraBeforeTheFirstKeyFrameGivesItsPose)
{
    ::Record r = LineRecord();
    for (auto &k : r.chunks[0])
        k.time += 0.5; // the first keyframe at 0.5
    r.recorded = r.end = r.section = 4.5;
    SimpleAnimation m(33);
    ASSERT_TRUE(Load(m, r.Write()));
    ASSERT_TRUE(m.m_bPlayable);
    // A pose found nowhere in the movie, so a camera left untouched fails the test.
    Place(Vec3d(7, 7, 7), Quaternion::FromAxisAngle(Vec3d(1, 0, 0), 1.0));
    m.GetCamera(CoreCamera(), 0.25);
    EXPECT_EQ(CoreCamera()->GetPosition(Ctx()), r.chunks[0][0].position);
    ExpectSameTurn(CoreCamera()->GetOrientation(Ctx()), r.chunks[0][0].orientation, 1e-12);
    EXPECT_DOUBLE_EQ(Ctx()->time, 0.25);
}

TEST_F(MovieTest, PositionsFollowTheHermiteCurveAndOrientationsStayUnit)
{
    Record(12);
    Camera *cam = CoreCamera();
    std::vector<Vec3d> p;
    std::vector<double> t;
    for (int i = 0; i < 12; ++i)
        p.push_back(flight.Position(i)), t.push_back(0.033 * i);
    for (int i = 0; i + 1 < 12; ++i)
    {
        // The speed at a keyframe is taken across its two neighbours, and at the ends across the
        // single interval there. For k = 5 it is (p6 - p4) / 0.066, for k = 0 it is (p1 - p0) /
        // 0.033.
        auto vel = [&](int k) {
            int a = k == 0 ? 0 : k - 1, b = k == 11 ? 11 : k + 1;
            return (p[b] - p[a]) * (1.0 / (t[b] - t[a]));
        };
        for (double f : {0.25, 0.5, 0.8})
        {
            double dt = t[i + 1] - t[i];
            double r = t[i] + f * dt;
            // Hermite basis with tangents velocity x interval.
            double h00 = 2 * f * f * f - 3 * f * f + 1, h10 = f * f * f - 2 * f * f + f;
            double h01 = -2 * f * f * f + 3 * f * f, h11 = f * f * f - f * f;
            Vec3d want = p[i] * h00 + vel(i) * (h10 * dt) + p[i + 1] * h01 + vel(i + 1) * (h11 * dt);
            movie.GetCamera(cam, r); // section = recording, playback at recorded speed
            ExpectNear(cam->GetPosition(Ctx()), want, 1e-9);
            EXPECT_NEAR(cam->GetOrientation(Ctx()).Length(), 1.0, 1e-12);
        }
    }
}

TEST_F(MovieTest, HalfSpeedPlaybackPassesEveryKeyFramePose)
{
    const int n = 40;
    Record(n);
    movie.m_pListener = &listener;
    // Forty keyframes last 39 * 0.033 = 1.287 s, stretched here to 2.574 s. Each 66 ms of clock
    // then covers 33 ms of recording and lands on a keyframe.
    movie.SetCurrentDuration(2 * movie.m_recordedDuration);
    EXPECT_DOUBLE_EQ(movie.m_wholeDuration, 2 * movie.m_recordedDuration);
    movie.SetCurrentTime(0);
    movie.StartPlayback();
    ASSERT_TRUE(movie.m_bPlaying);
    Camera *cam = CoreCamera();
    long base = now;
    // The last keyframe is left out: its moment is the end of the section, where playback turns
    // itself off.
    for (int i = 0; i + 1 < n; ++i)
    {
        now = base + 66 * i;
        ASSERT_TRUE(movie.GetCurrentCamera(cam)) << i;
        ExpectNear(cam->GetPosition(Ctx()), flight.Position(i), 1e-9);
        ExpectSameTurn(cam->GetOrientation(Ctx()), flight.Orientation(i), 1e-9);
        EXPECT_NEAR(cam->GetOrientation(Ctx()).Length(), 1.0, 1e-12);
        // The context carries time on the stretched scale, not the keyframe's recorded time.
        EXPECT_DOUBLE_EQ(Ctx()->time, 0.066 * i);
    }
    EXPECT_EQ(listener.Count('O'), 0);
}

TEST_F(MovieTest, ClockDrivenPlaybackReachesTheLastPoseAndTurnsOffOnce)
{
    Record(10);
    movie.m_pListener = &listener;
    movie.SetCurrentTime(0);
    movie.StartPlayback();
    ASSERT_TRUE(movie.m_bPlaying);
    Camera *cam = CoreCamera();
    long base = now;
    const long endMs = 9 * 33;
    // Steps of 7 ms do not divide 33, so most calls fall between keyframes. The last one is at 294
    // ms, and the end is at 297.
    for (long ms = 0; ms < endMs; ms += 7)
    {
        now = base + ms;
        ASSERT_TRUE(movie.GetCurrentCamera(cam)) << ms;
    }
    now = base + endMs - 1;
    ASSERT_TRUE(movie.GetCurrentCamera(cam));
    // One millisecond before the end: within that millisecond's travel (about
    // 1.9 here), while the keyframes lie some 62 apart.
    ExpectNear(cam->GetPosition(Ctx()), flight.Position(9), 3.0);
    EXPECT_EQ(listener.Count('O'), 0);
    now = base + endMs;
    EXPECT_FALSE(movie.GetCurrentCamera(cam));
    EXPECT_FALSE(movie.m_bPlaying);
    EXPECT_EQ(listener.Count('O'), 1);
    ASSERT_GE(listener.calls.size(), 2u);
    // The final play position must reach the listener before the call that turns play off, which
    // is the last one logged.
    EXPECT_EQ(listener.calls[listener.calls.size() - 2].kind, 'P');
    EXPECT_NEAR(listener.calls[listener.calls.size() - 2].value, 1.0, 1e-5);
    EXPECT_DOUBLE_EQ(movie.m_currentTime, movie.m_sectionDuration - 0.000001);
}

TEST_F(MovieTest, StartAndEndKeptApart)
{
    Record(31); // 0.99 s
    const double T = movie.m_recordedDuration;
    movie.SetEndTime(T / 2);
    // With the end at 0.495, a start of 0.4945 is too close and is moved to 0.496. The start may
    // thus lie after the end, so code using the two must not assume an order.
    movie.SetStartTime(T / 2 - 0.0005);
    EXPECT_DOUBLE_EQ(movie.m_startTime, T / 2 + 0.001);
    // A start of 1.99 is cut to the recording's 0.99, and the end moves to 0.989 to keep the gap
    // of a thousandth.
    movie.SetStartTime(T + 1);
    EXPECT_DOUBLE_EQ(movie.m_startTime, T);
    EXPECT_DOUBLE_EQ(movie.m_endTime, T - 0.001);
    movie.SetStartTime(0);
    // The same rule at the other edge: the end becomes 0 and the start is pushed up to 0.001.
    movie.SetEndTime(0.0002);
    EXPECT_DOUBLE_EQ(movie.m_endTime, 0);
    EXPECT_DOUBLE_EQ(movie.m_startTime, 0.001);
}

TEST_F(MovieTest, DurationOfHalfTheRecording)
{
    Record(31);
    const double T = movie.m_recordedDuration;
    movie.m_pListener = &listener;
    movie.SetEndTime(T / 2);
    EXPECT_DOUBLE_EQ(movie.m_sectionDuration, T / 2);
    EXPECT_EQ(listener.calls.back().kind, 'D');
    // The section is half the recording, so stretching it to 20 s makes the whole 40 s. Ten
    // seconds in is the middle of the section, a quarter of the recording: 0.2475 s.
    movie.SetCurrentDuration(20);
    EXPECT_DOUBLE_EQ(movie.m_sectionDuration, 20);
    EXPECT_DOUBLE_EQ(movie.m_wholeDuration, 40);
    EXPECT_DOUBLE_EQ(movie.CurrentToActual(10), T / 4);
}

TEST_F(MovieTest, SetCurrentDurationIgnoresNonPositiveValues)
{
    Record(10);
    const double d = movie.m_sectionDuration;
    // NaN and infinity are refused along with zero and negative values, and the time mapping must
    // stay finite after each.
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), HUGE_VAL})
    {
        movie.SetCurrentDuration(bad);
        EXPECT_EQ(movie.m_sectionDuration, d);
        EXPECT_TRUE(std::isfinite(movie.CurrentToActual(0.1)));
    }
}

TEST_F(MovieTest, StoredRecordIsTheLayoutByteForByte)
{
    Record(6);
    // Makes the section (0.1 s) differ from the recording (0.165 s), so swapping those two fields
    // would show. The rate of 24 differs from the default for the same reason.
    movie.SetEndTime(0.1);
    movie.m_frameRate = 24;
    Bytes b;
    b.U32(1);
    const KeyFrameChunk &c = movie.GetChunk(0);
    b.I32(c.count), b.D(c.firstTime), b.D(c.lastTime);
    for (int i = 0; i < c.count; ++i)
        b.Frame(c.frames[i]);
    b.U32(33), b.I32(6), b.U32(1);
    b.D(movie.m_recordedDuration), b.D(movie.m_sectionDuration), b.D(movie.m_startTime), b.D(movie.m_endTime);
    b.D(movie.m_currentTime), b.I32(24);
    EXPECT_EQ(Save(movie), b.s);
}

TEST_F(MovieTest, SaveAndLoadGiveTheSameMovie)
{
    Record(20);
    movie.SetEndTime(movie.m_recordedDuration / 2);
    // The section is half the recording; at 3 s it implies the 6 s whole duration expected after
    // loading.
    movie.SetCurrentDuration(3);
    movie.m_frameRate = 25;
    const std::string bytes = Save(movie);

    SimpleAnimation loaded(33);
    loaded.m_pListener = &listener;
    int32_t after = 0;
    ASSERT_TRUE(Load(loaded, bytes, &after));
    EXPECT_EQ(after, 0x5eed);
    // Loading detaches the listener, so an owner that wants calls must set it again afterwards.
    EXPECT_EQ(loaded.m_pListener, nullptr);
    EXPECT_TRUE(loaded.m_bPlayable);
    EXPECT_EQ(loaded.GetKeyFrameCount(), 20);
    EXPECT_EQ(loaded.m_frameRate, 25);
    EXPECT_DOUBLE_EQ(loaded.m_wholeDuration, 6);
    ASSERT_EQ(loaded.GetChunkCount(), 1u);
    for (int i = 0; i < 20; ++i)
    {
        const KeyFrame &a = movie.GetChunk(0).frames[i], &b = loaded.GetChunk(0).frames[i];
        EXPECT_EQ(a.time, b.time);
        EXPECT_EQ(a.position, b.position);
        EXPECT_EQ(a.orientation, b.orientation);
    }
    // Equal bytes also mean that the control points worked out on loading match the recorded ones
    // bit for bit.
    EXPECT_EQ(Save(loaded), bytes);

    // Control points come from the keyframes, not from the record.
    ::Record r = LineRecord();
    // Puts absurd control values into the record; the movie loaded from it must match the one
    // loaded with default values.
    for (auto &k : r.chunks[0])
        k.controlOut = Vec3d(1e6, 0, 0), k.squadA = k.squadB = Quaternion(1, 0, 0, 0);
    SimpleAnimation fromWords(33), clean(33);
    ASSERT_TRUE(Load(fromWords, r.Write()));
    for (auto &k : r.chunks[0])
        k.controlOut = Vec3d(), k.squadA = k.squadB = Quaternion();
    ASSERT_TRUE(Load(clean, r.Write()));
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(fromWords.GetChunk(0).frames[i].controlOut, clean.GetChunk(0).frames[i].controlOut);
        EXPECT_EQ(fromWords.GetChunk(0).frames[i].squadA, clean.GetChunk(0).frames[i].squadA);
    }
    // The x speed at keyframe 2 is (130 - 110) / 2 s = 10, times the 1 s interval gives 10. The
    // stored point is the position plus this full tangent.
    EXPECT_DOUBLE_EQ(clean.GetChunk(0).frames[2].controlOut.x - clean.GetChunk(0).frames[2].position.x, 10.0);
}

TEST_F(MovieTest, AssignmentCopiesKeyFramesNotListenerNorPlayState)
{
    Record(10);
    now += 500;
    SimpleAnimation copy(33);
    long copyNow = 0;
    copy.SetClock(std::make_unique<ManualClock>(&copyNow));
    Listener other;
    copy.m_pListener = &other;
    // Set by hand, without StartPlayback, to show that assignment does not carry the flag over; it
    // is cleared again below.
    movie.m_bPlaying = true;
    copy = movie;
    EXPECT_EQ(other.calls.size(), 0u);
    EXPECT_EQ(copy.m_pListener, nullptr);
    EXPECT_FALSE(copy.m_bPlaying);
    EXPECT_TRUE(copy.m_bPlayable);
    EXPECT_EQ(Save(copy), Save(movie));
    movie.m_bPlaying = false;
    // The copy plays on its own clock.
    copy.SetCurrentTime(0);
    copy.StartPlayback();
    copyNow += 66;
    EXPECT_TRUE(copy.GetCurrentCamera(CoreCamera()));
    // The original's clock stands still here, so 0.066 can come from the copy's own clock alone.
    EXPECT_DOUBLE_EQ(copy.m_currentTime, 0.066);
}

TEST_F(MovieTest, DamagedMovies)
{
    // Fails means loading reports an error. LoadsEmpty means the record is read to its end but its
    // keyframes are discarded. Loads means the keyframes are kept and the words that contradict
    // them are corrected.
    enum Result
    {
        Fails,
        LoadsEmpty,
        Loads
    };
    // Each case spoils one thing in an otherwise good record. For instance, 1025 is one more than
    // a chunk holds, and a second chunk behind one with 5 keyframes breaks the rule that chunks
    // before the last are full.
    struct Case
    {
        const char *name;
        void (*damage)(::Record &);
        Result result;
    } cases[] = {
        {"keyframes in use 1025", [](::Record &r) { r.firstInUse = 1025; }, Fails},
        {"keyframes in use -1", [](::Record &r) { r.firstInUse = -1; }, Fails},
        {"chunk count 4000000000", [](::Record &r) { r.chunkCount = 4000000000LL; }, Fails},
        {"chunk count 3, one present", [](::Record &r) { r.chunkCount = 3; }, Fails},
        {"NaN time", [](::Record &r) { r.chunks[0][2].time = std::nan(""); }, LoadsEmpty},
        {"infinite position", [](::Record &r) { r.chunks[0][1].position.y = HUGE_VAL; }, LoadsEmpty},
        {"NaN section start", [](::Record &r) { r.start = std::nan(""); }, LoadsEmpty},
        {"decreasing times", [](::Record &r) { r.chunks[0][3].time = 1.5; }, LoadsEmpty},
        {"empty chunk", [](::Record &r) { r.chunks.insert(r.chunks.begin(), std::vector<KeyFrame>()); }, LoadsEmpty},
        {"short chunk before the last", [](::Record &r) { r.chunks.push_back({FrameAt(9, Vec3d(1, 2, 3))}); },
         LoadsEmpty},
        {"section end beyond the recording", [](::Record &r) { r.end = 50; }, Loads},
        {"section start negative", [](::Record &r) { r.start = -3; }, Loads},
        {"playable with two keyframes", [](::Record &r) { r.chunks[0].resize(2); }, Loads},
        {"frame rate 0", [](::Record &r) { r.rate = 0; }, Loads},
        {"frame rate 5000", [](::Record &r) { r.rate = 5000; }, Loads},
        {"keyframe count wrong", [](::Record &r) { r.count = 100000; }, Loads},
        {"section duration 0", [](::Record &r) { r.section = 0; }, Loads},
        {"recorded duration wrong", [](::Record &r) { r.recorded = 1e9; }, Loads},
        {"two keyframes at one time", [](::Record &r) { r.chunks[0][2].time = 1; }, Loads},
        {"truncated tail", [](::Record &r) { r.rate = -7; }, Fails}, // cut below
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        ::Record r = LineRecord();
        c.damage(r);
        std::string bytes = r.Write();
        // Ten bytes are the frame rate word and the last six bytes of the current time.
        if (std::string(c.name) == "truncated tail")
            bytes.resize(bytes.size() - 10);
        SimpleAnimation m(33);
        int32_t after = 0;
        // Failing records get no marker, so that its bytes cannot stand in for the ones the record
        // lacks.
        bool ok = Load(m, bytes, c.result == Fails ? nullptr : &after);
        if (c.result == Fails)
        {
            EXPECT_FALSE(ok);
            EXPECT_FALSE(m.m_bPlayable);
            continue;
        }
        ASSERT_TRUE(ok);
        EXPECT_EQ(after, 0x5eed); // read past the movie
        if (c.result == LoadsEmpty)
        {
            EXPECT_FALSE(m.m_bPlayable);
            EXPECT_EQ(m.GetChunkCount(), 0u);
            EXPECT_EQ(m.GetKeyFrameCount(), 0);
            continue;
        }
        size_t frames = 0;
        for (size_t i = 0; i < m.GetChunkCount(); ++i)
            frames += m.GetChunk(i).count;
        // The count follows the keyframes actually loaded, not the stored word, such as the 100000
        // in one case.
        EXPECT_EQ(m.GetKeyFrameCount(), int(frames));
        EXPECT_EQ(m.m_bPlayable, frames > 2);
        EXPECT_GE(m.m_frameRate, 1);
        EXPECT_LE(m.m_frameRate, 1000);
        const KeyFrameChunk &last = m.GetChunk(m.GetChunkCount() - 1);
        EXPECT_EQ(m.m_recordedDuration, last.frames[last.count - 1].time);
        EXPECT_GE(m.m_startTime, 0);
        EXPECT_LE(m.m_endTime, m.m_recordedDuration);
        // The absolute difference is used because the start may lie after the end; 1e-12 allows
        // for rounding.
        EXPECT_GE(std::fabs(m.m_endTime - m.m_startTime), 0.001 - 1e-12);
        // Every moment gives a finite pose; playback runs to its end.
        Place(Vec3d(1, 2, 3), Quaternion());
        for (double t = -1; t <= m.m_sectionDuration + 1; t += 0.05)
        {
            m.GetCamera(CoreCamera(), t);
            Vec3d p = CoreCamera()->GetPosition(Ctx());
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << t;
            ASSERT_TRUE(std::isfinite(m.CurrentToActual(t)));
        }
        long t0 = 0;
        m.SetClock(std::make_unique<ManualClock>(&t0));
        m.SetCurrentTime(0);
        m.StartPlayback();
        // The limit of 10000 steps, 200 s of clock, turns playback that does not stop into a
        // failed check instead of a hang.
        for (int step = 0; step < 10000 && m.m_bPlaying; ++step)
        {
            t0 += 20;
            m.GetCurrentCamera(CoreCamera());
        }
        EXPECT_FALSE(m.m_bPlaying);
    }
}

TEST_F(MovieTest, LoadedSectionAndRateWordsAreRecomputed)
{
    ::Record r = LineRecord();
    r.end = 50;
    r.rate = 0;
    r.chunks[0].resize(2);
    r.count = 2;
    SimpleAnimation m(33);
    ASSERT_TRUE(Load(m, r.Write()));
    EXPECT_FALSE(m.m_bPlayable);
    // The keyframes at 0 and 1 s win over the stored words: the recording lasts 1 s, the end of 50
    // is cut to 1, and the rate of 0 becomes 30.
    EXPECT_EQ(m.m_frameRate, 30);
    EXPECT_DOUBLE_EQ(m.m_recordedDuration, 1);
    EXPECT_DOUBLE_EQ(m.m_endTime, 1);

    ::Record z = LineRecord();
    z.section = 0; // every time shows the section start
    z.start = 1;
    SimpleAnimation s(33);
    ASSERT_TRUE(Load(s, z.Write()));
    // With no section length to scale by, 2.5 maps to the start at 1 s, which is the moment of
    // keyframe 1.
    EXPECT_EQ(s.CurrentToActual(2.5), 1.0);
    s.GetCamera(CoreCamera(), 2.5);
    ExpectNear(CoreCamera()->GetPosition(Ctx()), z.chunks[0][1].position, 1e-12);
}

TEST_F(MovieTest, ZeroLengthIntervalGivesTheEarlierPose)
{
    ::Record r = LineRecord();
    r.chunks[0][1].time = 0; // keyframes 0 and 1 both at 0 s
    SimpleAnimation m(33);
    ASSERT_TRUE(Load(m, r.Write()));
    Place(Vec3d(7, 7, 7), Quaternion());
    // Time 0 falls in an interval of length zero, where a fraction of the interval would be 0 / 0;
    // the earlier keyframe's pose is taken instead.
    m.GetCamera(CoreCamera(), 0);
    EXPECT_EQ(CoreCamera()->GetPosition(Ctx()), r.chunks[0][0].position);
    ExpectSameTurn(CoreCamera()->GetOrientation(Ctx()), r.chunks[0][0].orientation, 1e-12);

    long t0 = 0;
    m.SetClock(std::make_unique<ManualClock>(&t0));
    Place(Vec3d(7, 7, 7), Quaternion());
    m.SetCurrentTime(0);
    m.StartPlayback();
    ASSERT_TRUE(m.m_bPlaying);
    // The camera is moved away again after the start, so the pose checked next has to come from
    // GetCurrentCamera.
    Place(Vec3d(7, 7, 7), Quaternion());
    ASSERT_TRUE(m.GetCurrentCamera(CoreCamera()));
    EXPECT_EQ(CoreCamera()->GetPosition(Ctx()), r.chunks[0][0].position);
    // Later the pose leaves them towards keyframe 2.
    t0 = 500;
    // Half a second lies between keyframe 1 at 0 s and keyframe 2 at 2 s, so x must be between 110
    // and 120.
    ASSERT_TRUE(m.GetCurrentCamera(CoreCamera()));
    Vec3d p = CoreCamera()->GetPosition(Ctx());
    EXPECT_GT(p.x, r.chunks[0][1].position.x);
    EXPECT_LT(p.x, r.chunks[0][2].position.x);
}

TEST_F(MovieTest, RecordedDurationZeroKeepsTheSectionDuration)
{
    ::Record r = LineRecord();
    // With every keyframe at 0 the recording has no length, so a section duration cannot be
    // derived as a share of it; the setters below must keep the stored 2 s.
    for (auto &k : r.chunks[0])
        k.time = 0;
    r.recorded = r.end = 0;
    r.section = 2;
    SimpleAnimation m(33);
    ASSERT_TRUE(Load(m, r.Write()));
    EXPECT_EQ(m.m_recordedDuration, 0);
    m.SetStartTime(0);
    EXPECT_EQ(m.m_sectionDuration, 2);
    m.SetEndTime(0);
    EXPECT_EQ(m.m_sectionDuration, 2);
    m.GetCamera(CoreCamera(), 1);
    // Of the five keyframes sharing that moment, the last gives the pose.
    EXPECT_EQ(CoreCamera()->GetPosition(Ctx()), r.chunks[0][4].position);
}

TEST_F(MovieTest, CallsOutOfStateDoNoHarm)
{
    movie.m_pListener = &listener;
    Place(Vec3d(100, 0, 0), Quaternion());
    movie.AddKeyFrame(CoreCamera()); // not recording
    EXPECT_EQ(movie.GetChunkCount(), 0u);
    movie.StopRecording(); // nothing recorded
    EXPECT_FALSE(movie.m_bRecording);
    EXPECT_FALSE(movie.m_bPlayable);
    EXPECT_EQ(movie.m_recordedDuration, 0);

    Record(10);
    movie.Clear();
    movie.StopRecording(); // cleared
    EXPECT_FALSE(movie.m_bPlayable);
    // Clear also ends recording, so a late keyframe adds no chunk.
    movie.AddKeyFrame(CoreCamera());
    EXPECT_EQ(movie.GetChunkCount(), 0u);

    Record(10);
    listener.calls.clear();
    movie.m_bPlaying = true; // set by a panel, no interval
    // With the flag set but StartPlayback not called, the movie declines to give a pose, drops the
    // flag and tells the listener once.
    EXPECT_FALSE(movie.GetCurrentCamera(CoreCamera()));
    EXPECT_FALSE(movie.m_bPlaying);
    EXPECT_EQ(listener.Count('O'), 1);

    // Stepping stops at the last keyframe even when the clock runs on.
    movie.SetCurrentTime(0);
    movie.StartPlayback();
    movie.m_endTime = movie.m_sectionDuration = 1e3; // words beyond the recording
    // The clock reaches 100 s, inside the claimed 1000 s section but far past the last keyframe at
    // 0.297 s. Playback therefore continues, and the pose must still be finite.
    now += 100000;
    EXPECT_TRUE(movie.GetCurrentCamera(CoreCamera()));
    Vec3d p = CoreCamera()->GetPosition(Ctx());
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

} // namespace
