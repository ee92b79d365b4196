/*
 * Checks a queued render job: its two stored versions, its copying, the assignment of a preset,
 * and the return of the planet to the state captured with the job. Most of the record tests start
 * from one fully populated movie entry, turn it into bytes and read it back through a shared
 * helper. An entry captures the planet when it is constructed, so global state must be set up
 * before that point. The reload and jump tests install a recording frame, then compare the
 * progress messages and the state left in globalCore.
 */
#include "ShellTestSupport.h"

#include <cmath>
#include <limits>

#include "Camera.h"
#include "EntryTestSupport.h"
#include "PlanetSnapshot.h"
#include "VaskUplinkEntry.h"

namespace {

// Compares only the name and the render settings. IDs are left out because a copy or a loaded
// entry need not keep them.
void ExpectSameSettings(VaskRenderEntry &a, VaskRenderEntry &b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.GetSubPixel(), b.GetSubPixel());
    EXPECT_EQ(a.GetGeometryDetail(), b.GetGeometryDetail());
    EXPECT_EQ(a.GetDiceThreshold(), b.GetDiceThreshold());
    EXPECT_EQ(a.GetBucketSize(), b.GetBucketSize());
    EXPECT_EQ(a.GetShadows(), b.GetShadows());
    EXPECT_EQ(a.GetLandShadows(), b.GetLandShadows());
    EXPECT_EQ(a.GetWidth(), b.GetWidth());
    EXPECT_EQ(a.GetHeight(), b.GetHeight());
}

// A movie whose section plays for the given seconds at the given frame rate.
void MakeMovie(SimpleAnimation &movie, int frameRate, double seconds)
{
    Camera *camera = globalCore->camera;
    // Kept so that the camera can be put back after recording; it belongs to globalCore, and later
    // snapshots would otherwise include the move.
    const Vec3d start = camera->GetPosition();
    std::ostringstream bytes(std::ios::out | std::ios::binary);
    {
        // Two keyframes one second apart, through the stored form.
        SimpleAnimation rec(33);
        // Replaces real time: each reading is 1000 ms after the one before, so the keyframes get
        // their spacing without any waiting.
        struct Clock : SimpleAnimation::Clock
        {
            long t = 0;
            void Start(long ms) override { t = ms; }
            long Time() override { return t += 1000; }
        };
        rec.SetClock(std::make_unique<Clock>());
        rec.StartRecording();
        rec.AddKeyFrame(camera);
        // Moves the camera outwards by one percent, so that the second keyframe differs from the
        // first.
        camera->SetPosition(start * 1.01);
        rec.AddKeyFrame(camera);
        rec.StopRecording();
        camera->SetPosition(start);
        movie = rec;
    }
    // Rate and duration are set on the finished copy. Together they give the end frame derived for
    // version 1, so 25 frames a second for 3.99 seconds yields 99.
    movie.m_frameRate = frameRate;
    movie.SetCurrentDuration(seconds);
}

// The caller owns the returned entry. Its values differ from those of a new entry where a test
// must tell a kept value from a reset one, such as queued being false and rendered true.
VaskUplinkEntry *FullEntry()
{
    VaskRenderEntry preset(4.5, 3, 1, 0, 640, 480);
    preset.name = "3. Normal";
    preset.SetID(3);
    auto *e = new VaskUplinkEntry(preset);
    // The small addition fills the low bits of the float. Text with six digits would turn the
    // value into 0.1, so the exact comparison after loading would notice such rounding.
    e->m_rotationPosition = 0.1f + 1e-7f;
    e->m_timeOfYear = 0.7f;
    e->m_fileName = "Untitled4.png";
    e->m_outputPath = "/home/u/Untitled4.png";
    e->m_queued = false;
    e->m_rendered = true;
    e->m_startFrame = 12;
    e->m_endFrame = 340;
    e->m_type = VaskUplinkEntry::kMovie;
    MakeMovie(e->m_movie, 25, 3.99);
    e->SetThumbnail(PatternThumbnail());
    return e;
}

// The caller owns the result, even after a failed load. Without ok a failure is reported on the
// test; with ok it is only handed back, so that tests of damaged input can expect it.
VaskUplinkEntry *ReadBack(const std::string &bytes, bool version1, bool *ok = nullptr)
{
    std::istringstream in(bytes, std::ios::in | std::ios::binary);
    VaskInputStream stream(in);
    auto *read = new VaskUplinkEntry;
    const bool loaded = version1 ? read->LoadEntryDataV1(stream) : read->LoadEntryDataV2(stream);
    if (ok)
        *ok = loaded;
    else
        EXPECT_TRUE(loaded);
    return read;
}

// A version-1 record: the version-2 bytes without the two frames.
std::string AsVersion1(VaskUplinkEntry &e)
{
    std::string v2 = SavedBytes(e);
    std::ostringstream settings(std::ios::out | std::ios::binary);
    VaskOutputStream out(settings);
    // The qualified call runs the base class's save, which gives just the length of the settings
    // at the front of the record.
    e.VaskRenderEntry::SaveEntryData(out);
    // Skips the settings, two eight-byte values, two strings with four-byte lengths and two single
    // bytes. For FullEntry that is 53 + 16 + (4 + 13) + (4 + 21) + 2 = 113, so bytes 113 to 120,
    // the two frames, are cut out. A change to the stored layout before the frames must be
    // repeated here.
    const size_t framesAt = settings.str().size() + 8 + 8 + 4 + e.m_fileName.size() + 4 + e.m_outputPath.size() + 2;
    return v2.substr(0, framesAt) + v2.substr(framesAt + 8);
}

TEST(VaskUplinkEntry, Version2ReadsBackEveryFieldExactly)
{
    std::unique_ptr<VaskUplinkEntry> e(FullEntry());
    const std::string bytes = SavedBytes(*e);
    std::unique_ptr<VaskUplinkEntry> r(ReadBack(bytes, false));
    ExpectSameSettings(*r, *e);
    EXPECT_EQ(r->m_rotationPosition, e->m_rotationPosition);
    EXPECT_EQ(r->m_timeOfYear, e->m_timeOfYear);
    EXPECT_EQ(r->m_fileName, e->m_fileName);
    EXPECT_EQ(r->m_outputPath, e->m_outputPath);
    EXPECT_FALSE(r->m_queued);
    EXPECT_TRUE(r->m_rendered);
    EXPECT_EQ(r->m_startFrame, 12);
    EXPECT_EQ(r->m_endFrame, 340);
    EXPECT_EQ(r->m_snapshot, e->m_snapshot);
    // Without this the comparison above would also pass if both snapshots were empty.
    EXPECT_FALSE(r->m_snapshot.empty());
    EXPECT_EQ(r->m_type, VaskUplinkEntry::kMovie);
    EXPECT_EQ(r->m_movie.GetKeyFrameCount(), e->m_movie.GetKeyFrameCount());
    EXPECT_EQ(r->m_movie.m_sectionDuration, e->m_movie.m_sectionDuration);
    EXPECT_EQ(r->m_qualityPresetID, 3);
    ASSERT_NE(r->GetThumbnail(), nullptr);
    EXPECT_EQ(0, std::memcmp(r->GetThumbnail()->GetData(), e->GetThumbnail()->GetData(), 30000));
    // A second save must match byte for byte, which covers stored data that has no check of its
    // own above.
    EXPECT_EQ(SavedBytes(*r), bytes);
}

TEST(VaskUplinkEntry, Version1Cases)
{
    std::unique_ptr<VaskUplinkEntry> e(FullEntry());
    // A movie of 25 frames a second playing 3.99 s ends at frame 99.
    std::unique_ptr<VaskUplinkEntry> movie(ReadBack(AsVersion1(*e), true));
    EXPECT_EQ(movie->m_type, VaskUplinkEntry::kMovie);
    EXPECT_EQ(movie->m_startFrame, 0);
    // The 340 held by the entry is not in these bytes, so the end is worked out from the movie: 25
    // * 3.99 = 99.75, cut down to 99.
    EXPECT_EQ(movie->m_endFrame, 99);
    EXPECT_EQ(movie->m_qualityPresetID, 3);
    EXPECT_EQ(movie->m_snapshot, e->m_snapshot);
    // A cube panorama of version 1 is a still with no frames.
    e->m_type = VaskUplinkEntry::kCubePanorama;
    std::unique_ptr<VaskUplinkEntry> cube(ReadBack(AsVersion1(*e), true));
    EXPECT_EQ(cube->m_type, VaskUplinkEntry::kStill);
    EXPECT_EQ(cube->m_startFrame, 0);
    EXPECT_EQ(cube->m_endFrame, 0);
    // The source still holds its keyframes when it is saved, so the loader must leave the movie
    // empty for a type other than a movie.
    EXPECT_EQ(cube->m_movie.GetKeyFrameCount(), 0);
}

TEST(VaskUplinkEntry, Version1EndFrameSaturates)
{
    std::unique_ptr<VaskUplinkEntry> e(FullEntry());
    // 1000 * 3e6 is 3e9, above the int32_t limit of 2147483647, and 1000 * 1e300 is far beyond it.
    // Converting such a double directly to an integer is undefined, so the limit has to apply
    // first. 25 * 2.0 = 50 shows that ordinary values are untouched.
    struct Case
    {
        int rate;
        double seconds;
        int32_t end;
    } cases[] = {{1000, 1e300, INT32_MAX}, {1000, 3e6, INT32_MAX}, {25, 2.0, 50}};
    for (const Case &c : cases)
    {
        MakeMovie(e->m_movie, c.rate, c.seconds);
        const std::string v1 = AsVersion1(*e);
        bool ok = false;
        std::unique_ptr<VaskUplinkEntry> r(ReadBack(v1, true, &ok));
        EXPECT_TRUE(ok) << c.seconds;
        EXPECT_EQ(r->m_endFrame, c.end) << c.seconds;
        EXPECT_GE(r->m_endFrame, 0);
    }
}

TEST(VaskUplinkEntry, CopyIsQueuedNotRenderedAndTakesTheMovieOnlyForAMovie)
{
    std::unique_ptr<VaskUplinkEntry> e(FullEntry());
    // The mark and the ID get values that a fresh entry does not have, so the checks below can
    // tell that the copy resets them to false and 0.
    e->m_bPathFromFile = true;
    e->SetID(9);
    VaskUplinkEntry movieCopy(*e);
    EXPECT_TRUE(movieCopy.m_queued);
    EXPECT_FALSE(movieCopy.m_rendered);
    EXPECT_FALSE(movieCopy.m_bPathFromFile);
    EXPECT_EQ(movieCopy.GetID(), 0);
    EXPECT_GT(e->m_movie.GetKeyFrameCount(), 0);
    EXPECT_EQ(movieCopy.m_movie.GetKeyFrameCount(), e->m_movie.GetKeyFrameCount());
    ExpectSameSettings(movieCopy, *e);
    EXPECT_EQ(movieCopy.m_snapshot, e->m_snapshot);
    EXPECT_EQ(movieCopy.m_outputPath, e->m_outputPath);
    EXPECT_EQ(movieCopy.m_endFrame, 340);
    ASSERT_NE(movieCopy.GetThumbnail(), nullptr);
    // The copy has its own wxImage object with equal pixel data, not a pointer to the source's
    // image.
    EXPECT_NE(movieCopy.GetThumbnail(), e->GetThumbnail());
    EXPECT_EQ(0, std::memcmp(movieCopy.GetThumbnail()->GetData(), e->GetThumbnail()->GetData(), 30000));

    // Only the type changes here; the source keeps its keyframes, so an empty movie in the copy
    // follows from the type alone.
    e->m_type = VaskUplinkEntry::kStill;
    VaskUplinkEntry stillCopy(*e);
    EXPECT_EQ(stillCopy.m_movie.GetKeyFrameCount(), 0);
    EXPECT_TRUE(stillCopy.m_queued);
}

TEST(VaskUplinkEntry, PresetAssignmentTakesNameSettingsAndIdAndKeepsTheRest)
{
    std::unique_ptr<VaskUplinkEntry> e(FullEntry());
    // These are noted before the assignment, which must replace the settings and leave the
    // thumbnail object, snapshot and movie in place.
    const wxImage *thumb = e->GetThumbnail();
    const std::string snapshot = e->m_snapshot;
    const int keyFrames = e->m_movie.GetKeyFrameCount();
    globalCore->modified = 0;
    VaskRenderEntry preset(9.0, 6, 1, 1, 1024, 466);
    preset.name = "5. Ultra";
    preset.SetID(5);
    *e = preset;
    ExpectSameSettings(*e, preset);
    EXPECT_EQ(e->m_qualityPresetID, 5);
    EXPECT_EQ(e->GetThumbnail(), thumb);
    EXPECT_EQ(e->m_fileName, "Untitled4.png");
    EXPECT_EQ(e->m_snapshot, snapshot);
    EXPECT_EQ(e->m_movie.GetKeyFrameCount(), keyFrames);
    // Assigning a preset does not mark the planet as changed, unlike a call to Update.
    EXPECT_EQ(globalCore->modified, 0);
    EXPECT_EQ(e->params[VaskRenderEntry::kWidth]->GetInt(&globalCore->defaultContext), 1024);
    EXPECT_EQ(e->params[VaskRenderEntry::kAntialiasing]->GetInt(&globalCore->defaultContext), 6);
}

TEST(VaskUplinkEntry, MadeWhileLoadingHasNoSnapshotAndReadEntriesAreMarked)
{
    // The flag is up only during the construction, because an entry made while it is set captures
    // no snapshot.
    globalCore->loading = 1;
    VaskUplinkEntry loading;
    globalCore->loading = 0;
    EXPECT_TRUE(loading.m_snapshot.empty());
    EXPECT_FALSE(loading.m_bPathFromFile);
    // The extra parentheses matter: without them the line would declare a function instead of
    // creating an entry.
    VaskUplinkEntry made((VaskRenderEntry()));
    EXPECT_FALSE(made.m_snapshot.empty());
    EXPECT_FALSE(made.m_bPathFromFile);
    EXPECT_TRUE(made.m_queued);
    EXPECT_EQ(made.m_type, 100);
    EXPECT_EQ(made.ClassName(), "Still Render Entry");

    std::unique_ptr<VaskUplinkEntry> e(FullEntry());
    std::unique_ptr<VaskUplinkEntry> r(ReadBack(SavedBytes(*e), false));
    EXPECT_TRUE(r->m_bPathFromFile);
    VaskUplinkEntry copy(*r);
    EXPECT_FALSE(copy.m_bPathFromFile);
}

TEST(VaskUplinkEntry, DamagedRecordsFailCleanly)
{
    std::unique_ptr<VaskUplinkEntry> e(FullEntry());
    const std::string good = SavedBytes(*e);
    // Cuts at each of the first 600 bytes and then every 211 bytes, so the small fields at the
    // front are covered closely while the long remainder stays quick to test.
    for (size_t cut = 0; cut < good.size(); cut += (cut < 600 ? 1 : 211))
    {
        bool ok = true;
        std::unique_ptr<VaskUplinkEntry> r(ReadBack(good.substr(0, cut), false, &ok));
        EXPECT_FALSE(ok) << cut;
    }
    // The record ends with the width and height, four bytes each, and then 30000 bytes of pixels,
    // three for each of 10000 pixels.
    const size_t sizeAt = good.size() - 30000 - 8;
    // Bad sizes must be refused without leaving an image behind. Even 1025 x 1025 would need
    // 3151875 bytes, while only 30000 follow.
    for (int32_t side : {5000, -5, 1025})
    {
        std::string bad = good;
        std::memcpy(&bad[sizeAt], &side, 4);
        std::memcpy(&bad[sizeAt + 4], &side, 4);
        bool ok = true;
        std::unique_ptr<VaskUplinkEntry> r(ReadBack(bad, false, &ok));
        EXPECT_FALSE(ok) << side;
        EXPECT_EQ(r->GetThumbnail(), nullptr);
    }
    // No thumbnail writes 0 x 0, which reads back as none.
    e->SetThumbnail(nullptr);
    const std::string none = SavedBytes(*e);
    // Only the pixels disappear; the two size fields are still written as zeros.
    EXPECT_EQ(none.size(), good.size() - 30000);
    std::unique_ptr<VaskUplinkEntry> r(ReadBack(none, false));
    EXPECT_EQ(r->GetThumbnail(), nullptr);
}

TEST(VaskUplinkEntry, ReloadShowsItsStepsAndClearsTheLoadingFlagAfterAFailure)
{
    RecordingShell *frame = new RecordingShell;
    ScopedMainFrame installed(frame);
    // Rotation and year time must be in place before the entry below is constructed, as its
    // snapshot captures them.
    globalCore->SetRelativeRotationPosition(0.2f);
    globalCore->SetBUIYearTime(0.4f);
    globalCore->UpdateForLightSourceChanges();
    VaskUplinkEntry entry((VaskRenderEntry()));
    // Moves the planet away from the captured state, so that finding 0.2 again proves the reload
    // restored it.
    globalCore->SetRelativeRotationPosition(0.8f);
    ASSERT_TRUE(entry.ReloadEntryData());
    // A new snapshot must equal the stored one, so restoring loses nothing that a snapshot
    // records.
    EXPECT_EQ(PlanetSnapshot::Take(), entry.m_snapshot);
    EXPECT_EQ(globalCore->GetRelativeRotationPosition(), 0.2f);
    EXPECT_EQ(globalCore->CurrentScene()->yearTime, 0.4f);
    EXPECT_EQ(frame->messages, (std::vector<std::string>{"Loading Render....", "Initialising Planet....."}));
    ASSERT_FALSE(frame->percents.empty());
    EXPECT_EQ(frame->percents.front(), 0.0f);
    EXPECT_EQ(frame->stops, 0); // the batch brackets idle processing itself

    entry.m_snapshot = "not a planet";
    frame->messages.clear();
    EXPECT_FALSE(entry.ReloadEntryData());
    // A flag left at 1 would make entries constructed later come out without a snapshot. The
    // single message below shows that the second step was not reached.
    EXPECT_EQ(globalCore->loading, 0);
    EXPECT_EQ(frame->messages, std::vector<std::string>{"Loading Render...."});
}

TEST(VaskUplinkEntry, JumpKeepsTheViewsGeometryAndAFailedJumpLeavesIdleRunning)
{
    RecordingShell *frame = new RecordingShell;
    ScopedMainFrame installed(frame);
    VaskUplinkEntry entry((VaskRenderEntry()));
    Camera *camera = globalCore->camera;
    // The view is changed after the entry captured its snapshot, so these sizes and the aspect of
    // 640 / 400 = 1.6 can survive the jump only if it carries them over.
    camera->imageWidth = 640;
    camera->imageHeight = 400;
    camera->SetAspect(1.6, &globalCore->defaultContext);
    ASSERT_TRUE(entry.JumpToUplinkEntry());
    // Fetched again because the camera held before the jump need not be the current one
    // afterwards.
    camera = globalCore->camera;
    EXPECT_EQ(camera->imageWidth, 640);
    EXPECT_EQ(camera->imageHeight, 400);
    EXPECT_DOUBLE_EQ(camera->GetAspect(), 1.6);
    EXPECT_EQ(frame->messages, (std::vector<std::string>{"Loading Log entry....", "Initialising Planet....."}));
    EXPECT_EQ(frame->percents.back(), -1.0f);
    // Zero means that each pause of idle processing made during the jump has been released.
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), 0);

    entry.m_snapshot.clear();
    frame->messages.clear();
    // Counted beforehand, since the successful jump may already have started idle processing; the
    // failed jump must add exactly one start and leave the handler connected.
    const int starts = frame->starts;
    EXPECT_FALSE(entry.JumpToUplinkEntry());
    EXPECT_EQ(frame->messages, (std::vector<std::string>{"Loading Log entry....", "Error Occured...."}));
    EXPECT_EQ(frame->starts, starts + 1);
    EXPECT_TRUE(frame->IdleConnected());
    EXPECT_EQ(globalCore->loading, 0);
}

} // namespace
