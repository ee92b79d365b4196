/*
 * Checks log entries, settings entries and planet snapshots, mostly by saving a record to bytes
 * and reading those bytes back field by field. A log entry takes its state from the global core
 * and, for type 101, a copy of the application's movie, so the tests first put the core and movie
 * in a known state. Reload tests then change the core and see which values return and which stay.
 * Damaged records are made by cutting or overwriting a good one, which ties those tests to the
 * exact record layout. Core values, locale and movie are shared with other tests and are mostly
 * put back by hand.
 */
#include "ShellTestSupport.h"

#include <cmath>
#include <limits>

#include "Camera.h"
#include "EntryTestSupport.h"
#include "PlanetSnapshot.h"
#include "VaskEntryObjects.h"
#include "VaskNumbers.h"
#include "VaskStrings.h"

namespace {

Camera *CoreCamera()
{
    return globalCore->camera;
}

// A movie of a few keyframes along a line, recorded on a manual clock.
class StepClock : public SimpleAnimation::Clock
{
public:
    explicit StepClock(long *now) : now_(now) {}
    // Shifts the clock so that Time() gives ms at this moment. With *now_ at 500, Start(0) stores
    // -500, and once *now_ is 600 Time() returns 100.
    void Start(long ms) override { offset_ = ms - *now_; }
    long Time() override { return *now_ + offset_; }

private:
    long *now_;
    long offset_ = 0;
};

// Each frame advances the clock by 100 ms and moves the camera 10 further along x from its start.
// The camera is put back at the end, so the recording leaves the core's position unchanged.
void RecordMovie(SimpleAnimation &movie, int frames)
{
    // Static because the movie keeps a clock that points to it after this function returns. It
    // also keeps rising from one recording to the next.
    static long now = 0;
    movie.SetClock(std::make_unique<StepClock>(&now));
    Camera *camera = CoreCamera();
    const Vec3d start = camera->GetPosition();
    movie.StartRecording();
    for (int i = 0; i < frames; ++i)
    {
        now += 100;
        camera->SetPosition(start + Vec3d(10.0 * i, 0, 0));
        movie.AddKeyFrame(camera);
    }
    movie.StopRecording();
    camera->SetPosition(start);
}

// Cleared on entry and on exit, since an entry of type 101 copies whatever movie the application
// holds.
struct AppMovieScope
{
    AppMovieScope() { wxGetApp().GetAnimation().Clear(); }
    ~AppMovieScope() { wxGetApp().GetAnimation().Clear(); }
};

TEST(VaskLogEntry, StillRecordHoldsNoMovieAndMovieRecordHoldsItBetweenTypeAndTimes)
{
    AppMovieScope scope;
    RecordMovie(wxGetApp().GetAnimation(), 6);
    for (int type : {100, 101})
    {
        SCOPED_TRACE(type);
        VaskLogEntry entry(type);
        entry.m_id = 7;
        // Both times are sums of powers of two, 0.375 = 1/4 + 1/8 and 0.625 = 1/2 + 1/8, so they
        // survive the step from float to the stored double and can be compared exactly.
        entry.m_timeOfDay = 0.375f;
        entry.m_timeOfYear = 0.625f;
        const std::string bytes = SavedBytes(entry);
        // The reads below spell out the record order: id, eight strings, type, the movie for type
        // 101 only, two times as doubles, then thumbnail width and height. A field added or moved
        // in the format must be matched here.
        ByteReader r{bytes};
        EXPECT_EQ(r.Take<int32_t>(), 7);
        EXPECT_EQ(r.String(), "Untitled");
        EXPECT_EQ(r.String(), "Enter Description Here....");
        EXPECT_EQ(r.String(), entry.m_latitude);
        EXPECT_EQ(r.String(), entry.m_longitude);
        EXPECT_EQ(r.String(), entry.m_yearText);
        EXPECT_EQ(r.String(), entry.m_dayText);
        EXPECT_EQ(r.String(), entry.m_durationText);
        EXPECT_EQ(r.String(), entry.m_snapshot);
        EXPECT_EQ(r.Take<int32_t>(), type);
        // The movie's length is not fixed, so it is saved once more on its own; that text gives
        // both the expected bytes and the distance to skip.
        if (type == 101)
        {
            std::ostringstream movie(std::ios::out | std::ios::binary);
            VaskOutputStream out(movie);
            ASSERT_TRUE(entry.m_movie.SaveAnimData(out));
            ASSERT_GT(movie.str().size(), 0u);
            EXPECT_EQ(bytes.substr(r.at, movie.str().size()), movie.str());
            r.at += movie.str().size();
        }
        EXPECT_EQ(r.Take<double>(), 0.375);
        EXPECT_EQ(r.Take<double>(), 0.625);
        EXPECT_EQ(r.Take<int32_t>(), 0); // no thumbnail yet
        EXPECT_EQ(r.Take<int32_t>(), 0);
        // The reader must end exactly at the last byte, so an extra trailing field fails too.
        EXPECT_EQ(r.at, bytes.size());
    }
}

TEST(VaskLogEntry, MovieEntryCopiesTheApplicationsMovieWithoutItsListener)
{
    AppMovieScope scope;
    SimpleAnimation &appMovie = wxGetApp().GetAnimation();
    RecordMovie(appMovie, 5);
    AnimationCallBack listener;
    // The listener is a local object, so the application's pointer to it is cleared right after
    // the copy is made and before any check.
    appMovie.m_pListener = &listener;
    VaskLogEntry movie(101);
    appMovie.m_pListener = nullptr;
    EXPECT_GT(appMovie.GetKeyFrameCount(), 0);
    EXPECT_EQ(movie.m_movie.GetKeyFrameCount(), appMovie.GetKeyFrameCount());
    EXPECT_EQ(movie.m_movie.m_pListener, nullptr);
    EXPECT_EQ(movie.m_durationText, MovieDurationText(float(appMovie.m_sectionDuration)));
    VaskLogEntry still(100);
    EXPECT_EQ(still.m_movie.GetKeyFrameCount(), 0);
    EXPECT_EQ(still.m_durationText, "");
}

TEST(VaskLogEntry, ThumbnailOf100By100TakesTheRecordsLast30000Bytes)
{
    VaskLogEntry entry(100);
    wxImage *image = PatternThumbnail();
    entry.SetThumbnail(image);
    const std::string bytes = SavedBytes(entry);
    // Guards the subtractions below: on a shorter record the unsigned result would wrap to a huge
    // offset. The figure is 100 * 100 pixels * 3 bytes, plus two 4-byte sizes.
    ASSERT_GT(bytes.size(), 30008u);
    EXPECT_EQ(bytes.substr(bytes.size() - 30000), std::string(reinterpret_cast<const char *>(image->GetData()), 30000));
    ByteReader r{bytes, bytes.size() - 30008};
    EXPECT_EQ(r.Take<int32_t>(), 100);
    EXPECT_EQ(r.Take<int32_t>(), 100);

    std::istringstream in(bytes, std::ios::in | std::ios::binary);
    VaskInputStream stream(in);
    VaskLogEntry read;
    ASSERT_TRUE(read.LoadEntryData(stream));
    ASSERT_NE(read.GetThumbnail(), nullptr);
    EXPECT_EQ(0, std::memcmp(read.GetThumbnail()->GetData(), image->GetData(), 30000));
    EXPECT_EQ(read.m_snapshot, entry.m_snapshot);
    EXPECT_EQ(read.m_latitude, entry.m_latitude);
}

TEST(VaskLogEntry, YearAndDayTextsAreDegreesWithTwoDecimalsUnderAnyLocale)
{
    const float savedDay = globalCore->GetRelativeRotationPosition();
    const float savedYear = globalCore->CurrentScene()->yearTime;
    globalCore->SetRelativeRotationPosition(0.123456f);
    globalCore->SetBUIYearTime(0.75f);
    // Worked out from the float widened to double, as 0.123456 has no exact float form. The
    // product is about 44.444, so the text is 44.44; the year gives 0.75 * 360 = 270.00.
    const std::string day = CFormat("%.2f", double(0.123456f) * 360.0);
    for (bool comma : {false, true})
    {
        SCOPED_TRACE(comma);
        CommaLocale locale;
        if (comma && !locale.ok())
            continue;
        // The comma locale object is made in both rounds, so the first round has to switch back to
        // the plain locale itself.
        if (!comma)
            std::setlocale(LC_NUMERIC, "C");
        VaskLogEntry entry(100);
        EXPECT_EQ(entry.m_yearText, "270.00");
        EXPECT_EQ(entry.m_dayText, "44.44");
        EXPECT_EQ(entry.m_dayText, day);
        double lon = 0, lat = 0;
        CoreCamera()->GetLongLat(lon, lat);
        EXPECT_EQ(entry.m_latitude, MakeLat(lat));
        EXPECT_EQ(entry.m_longitude, MakeLong(lon));
        EXPECT_EQ(entry.m_timeOfDay, 0.123456f);
        EXPECT_EQ(entry.m_timeOfYear, 0.75f);
    }
    // The core is shared by the tests, so both saved times are put back.
    globalCore->SetRelativeRotationPosition(savedDay);
    globalCore->SetBUIYearTime(savedYear);
}

TEST(VaskLogEntry, DurationTexts)
{
    struct Case
    {
        float seconds;
        const char *text;
    } cases[] = {
        {125.5f, " 2m 05.5s"},   // minutes behind one blank, seconds with a leading zero
        {59.96f, " 0m 60.0s"},   // minutes from the truncated seconds, seconds rounded by the format
        {3599.96f, "59m 60.0s"}, // just under an hour
        {0.0f, " 0m 00.0s"},     {std::numeric_limits<float>::quiet_NaN(), " 0m 00.0s"},
    };
    CommaLocale locale;
    // 125.5 truncates to 125, giving 2 minutes and leaving 5.5 seconds. 3599.96 truncates to 3599,
    // giving 59 minutes and leaving 59.96, which one decimal prints as 60.0 without a carry into
    // the minutes. Not-a-number is shown as zero.
    for (const Case &c : cases)
        EXPECT_EQ(MovieDurationText(c.seconds), c.text) << c.seconds;
}

TEST(VaskLogEntry, EntryMadeWhileLoadingHasNoSnapshotAndItsReloadFails)
{
    RecordingShell *frame = new RecordingShell;
    ScopedMainFrame installed(frame);
    // The flag is raised only around the constructor, which then takes no snapshot. It is lowered
    // before the reload so that the final check on it concerns the reload alone.
    globalCore->loading = 1;
    VaskLogEntry entry(100);
    globalCore->loading = 0;
    EXPECT_TRUE(entry.m_snapshot.empty());
    const int startsBefore = frame->starts;
    EXPECT_FALSE(entry.ReloadEntryData());
    EXPECT_EQ(frame->GetStatusText(), "Error Occured....");
    EXPECT_EQ(frame->messages.back(), "Error Occured....");
    // The failing path must restart idle processing as well; without that the pause count would
    // stay raised.
    EXPECT_EQ(frame->starts, startsBefore + 1);
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), 0);
    EXPECT_EQ(globalCore->loading, 0);
}

TEST(VaskLogEntry, ReloadRestoresThePlanetAndTimesAndKeepsTheViewsGeometry)
{
    RecordingShell *frame = new RecordingShell;
    ScopedMainFrame installed(frame);
    Camera *camera = CoreCamera();
    const Vec3d placed = camera->GetPosition();
    globalCore->SetRelativeRotationPosition(0.3f);
    globalCore->SetBUIYearTime(0.6f);
    // Brings what depends on the light up to date before the snapshot is taken, since the state
    // after the reload is compared with that snapshot for equality.
    globalCore->UpdateForLightSourceChanges();
    VaskLogEntry entry(100);
    ASSERT_FALSE(entry.m_snapshot.empty());

    // Elsewhere, another time, another view geometry.
    camera->SetPosition(placed * 1.5);
    // Both times now differ from the stored ones, so finding 0.3 and 0.6 later can only come from
    // the entry.
    globalCore->SetRelativeRotationPosition(0.9f);
    globalCore->SetBUIYearTime(0.1f);
    // An unusual size, with 333 / 222 = 1.5 as the aspect, makes it plain afterwards that the
    // geometry was kept and not read from the entry.
    camera->imageWidth = 333;
    camera->imageHeight = 222;
    camera->SetAspect(1.5, &globalCore->defaultContext);
    // The stored camera keeps its field of view, so the save can equal the snapshot.
    const double viewWidth = camera->viewWidth, viewHeight = camera->viewHeight;
    int w = 0, h = 0;
    frame->GetGLCanvas()->GetClientSize(&w, &h);

    ASSERT_TRUE(entry.ReloadEntryData());
    EXPECT_EQ(PlanetSnapshot::Take(), entry.m_snapshot);
    EXPECT_EQ(globalCore->GetRelativeRotationPosition(), 0.3f);
    EXPECT_EQ(globalCore->CurrentScene()->yearTime, 0.6f);
    // Fetched again because a load may replace the core's camera, which would leave the old
    // pointer stale.
    camera = CoreCamera();
    EXPECT_EQ(camera->imageWidth, 333);
    EXPECT_EQ(camera->imageHeight, 222);
    EXPECT_DOUBLE_EQ(camera->GetAspect(), 1.5);
    EXPECT_DOUBLE_EQ(camera->viewWidth, viewWidth);
    EXPECT_DOUBLE_EQ(camera->viewHeight, viewHeight);
    int w2 = 0, h2 = 0;
    frame->GetGLCanvas()->GetClientSize(&w2, &h2);
    EXPECT_EQ(w2, w);
    EXPECT_EQ(h2, h);
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), 0);
    ASSERT_GE(frame->messages.size(), 2u);
    EXPECT_EQ(frame->messages[frame->messages.size() - 2], "Loading Log entry....");
    EXPECT_EQ(frame->messages.back(), "Initialising Planet.....");
    ASSERT_FALSE(frame->percents.empty());
    EXPECT_EQ(frame->percents.front(), 0.0f);
    // Progress opens with 0 and closes with -1, so a caller that stops before the final report
    // fails here.
    EXPECT_EQ(frame->percents.back(), -1.0f);
    EXPECT_EQ(globalCore->GetMainPreviewObject()->previewFactor, 1.0);
}

TEST(VaskLogEntry, DamagedRecordsFailWithoutALargeAllocation)
{
    VaskLogEntry entry(100);
    entry.SetThumbnail(PatternThumbnail(4, 3));
    const std::string good = SavedBytes(entry);
    // Every truncation fails cleanly.
    for (size_t cut = 0; cut < good.size(); cut += (cut < 400 ? 1 : 97))
    {
        // The first 400 lengths are tried one by one, where the short fields lie, and after that
        // every 97th. The full length is not reached, so each cut record lacks at least one byte.
        std::istringstream in(good.substr(0, cut), std::ios::in | std::ios::binary);
        VaskInputStream stream(in);
        VaskLogEntry read;
        EXPECT_FALSE(read.LoadEntryData(stream)) << cut;
    }
    // Sizes beyond the limit or negative fail before anything is allocated.
    const size_t sizeAt = good.size() - 4 * 3 * 3 - 8;
    // The sizes sit just before the pixels: 4 * 3 pixels * 3 bytes is 36, and the two sizes take 8
    // more, so the width starts 44 bytes from the end. 5000 by 5000 would ask for 75,000,000
    // bytes. A single zero side is refused too, although 0 by 0 is what an entry without a
    // thumbnail writes.
    for (std::pair<int32_t, int32_t> size : {std::make_pair(5000, 5000), std::make_pair(-1, 4), std::make_pair(4, -3),
                                             std::make_pair(0, 3), std::make_pair(1025, 1)})
    {
        std::string bad = good;
        std::memcpy(&bad[sizeAt], &size.first, 4);
        std::memcpy(&bad[sizeAt + 4], &size.second, 4);
        std::istringstream in(bad, std::ios::in | std::ios::binary);
        VaskInputStream stream(in);
        VaskLogEntry read;
        EXPECT_FALSE(read.LoadEntryData(stream)) << size.first << " x " << size.second;
        // A failed load must not leave a half-made image behind.
        EXPECT_EQ(read.GetThumbnail(), nullptr);
    }
}

TEST(VaskSettingsEntry, TakesTheCoresStatesAndWritesAndReadsExactlyTheStatesWritten)
{
    std::vector<SceneState> core;
    globalCore->GetSceneStateValues(core);
    VaskSettingsEntry fresh;
    // Asserted before the loop, which uses the core's count to index the entry's list.
    ASSERT_EQ(fresh.m_states.size(), core.size());
    for (size_t i = 0; i < core.size(); ++i)
    {
        EXPECT_EQ(fresh.m_states[i].name, core[i].name);
        EXPECT_EQ(fresh.m_states[i].index, core[i].index);
        EXPECT_EQ(fresh.m_states[i].weight, core[i].weight);
    }
    EXPECT_EQ(fresh.m_title, "Untitled");
    EXPECT_EQ(fresh.m_description, "Enter Description Here....");
    EXPECT_EQ(fresh.m_label, "");

    VaskSettingsEntry entry;
    entry.m_label = "03";
    entry.m_title = "Dusk";
    // The name with a zero byte inside needs its length given, or the string would end at "N"; it
    // shows that names are stored by length. One third and 1e-300 would lose digits if weights
    // were stored as floats or as short text.
    entry.m_states = {{"Winter", 2, 0.25}, {std::string("N\0ll", 4), -7, 1.0 / 3.0}, {"", 0, 1e-300}};
    const std::string bytes = SavedBytes(entry);
    VaskSettingsEntry read;
    // A state already in the list must be replaced by the load, not kept in front of the three
    // that are read.
    read.m_states = {{"stale", 1, 1.0}};
    std::istringstream in(bytes, std::ios::in | std::ios::binary);
    VaskInputStream stream(in);
    ASSERT_TRUE(read.LoadEntryData(stream));
    EXPECT_EQ(read.m_title, "Dusk");
    EXPECT_EQ(read.m_label, "03");
    ASSERT_EQ(read.m_states.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(read.m_states[i].name, entry.m_states[i].name);
        EXPECT_EQ(read.m_states[i].index, entry.m_states[i].index);
        EXPECT_EQ(read.m_states[i].weight, entry.m_states[i].weight);
    }
}

TEST(VaskSettingsEntry, EmptyListWritesCountZeroAndALyingCountReadsWhatIsThere)
{
    VaskSettingsEntry entry;
    entry.m_states.clear();
    const std::string bytes = SavedBytes(entry);
    ByteReader r{bytes};
    // Three strings come before the count; their values do not matter here, but they must be read
    // to reach it.
    r.String();
    r.String();
    r.String();
    EXPECT_EQ(r.Take<uint32_t>(), 0u);
    EXPECT_EQ(r.at, bytes.size());

    entry.m_states = {{"Winter", 1, 0.5}};
    std::string lying = SavedBytes(entry);
    const uint32_t huge = 4000000000u;
    // One state takes 4 bytes of name length, 6 for "Winter", 4 for the index and 8 for the
    // weight, 22 in all. The 4-byte count lies before it, 26 bytes from the end.
    std::memcpy(&lying[lying.size() - (4 + 6 + 4 + 8) - 4], &huge, 4);
    std::istringstream in(lying, std::ios::in | std::ios::binary);
    VaskInputStream stream(in);
    VaskSettingsEntry read;
    EXPECT_FALSE(read.LoadEntryData(stream));
    // The load fails, yet the state that was really there stays in the list: states are taken one
    // at a time until the data runs out, not sized from the count.
    ASSERT_EQ(read.m_states.size(), 1u);
    EXPECT_EQ(read.m_states[0].name, "Winter");
}

TEST(PlanetSnapshot, PreparePreviewsUpdatesEachObjectAtMost21Times)
{
    RecordingFrame *frame = new RecordingFrame(false);
    ScopedMainFrame installed(frame);
    std::vector<std::string> log;
    auto *quick = new FakePreview(log, "quick", 3);
    auto *never = new FakePreview(log, "never", 0);
    Core *saved = globalCore;
    {
        Core core;
        core.previewObjects.DeleteList();
        core.previewObjects.Append(quick);
        core.previewObjects.Append(never);
        // The snapshot code works on the global core, so it is swapped for the length of one call
        // and put back before the local core is destroyed. The fakes die with that core, so the
        // checks stay inside the block.
        globalCore = &core;
        PlanetSnapshot::PreparePreviews();
        globalCore = saved;
        EXPECT_EQ(quick->updates, 3);
        // One update more than the 20 that CreateGLObjects allows, and with no Prepare call, so
        // the two loops must not be taken for the same.
        EXPECT_EQ(never->updates, 21);
        EXPECT_EQ(quick->prepares, 0);
        EXPECT_EQ(frame->messages, std::vector<std::string>{"Initialising Planet....."});
        // One opening 0, then 100 * i / 2 for the two objects, which gives 0 and 50.
        EXPECT_EQ(frame->percents, (std::vector<float>{0.0f, 0.0f, 50.0f}));
    }
}

} // namespace
