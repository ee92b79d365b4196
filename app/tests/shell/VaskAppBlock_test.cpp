/*
 * Exercises the application data block that the app saves and loads: a magic number, chunks that
 * each start with an id, and an end marker. Free helpers build chunks as byte strings, Block wraps
 * them, and Read passes the result to the live app, after which a test checks the entry lists, the
 * times and the message boxes. The app and globalCore are shared between tests, so the fixture
 * empties the app before and after each one, and tests that check the times set or load them
 * first. A second load in one test meets the queue left by the first, which is how the queue
 * question is provoked.
 */
#include "ShellTestSupport.h"

#include <cstring>
#include <memory>

#include "AppFileTestSupport.h"
#include "EntryTestSupport.h"
#include "RecordingServices.h"
#include "VaskEntryObjects.h"
#include "VaskUplinkEntry.h"

namespace {

// Both are written as 32-bit values, so a block without chunks is eight bytes long.
const uint32_t kMagic = 0x8A8B8C8D;
const uint32_t kEnd = 0xFFFF;

class AppBlock : public ::testing::Test
{
protected:
    // Entries left by an earlier test would shift the ids, which count from 1, and a queue that is
    // not empty would bring up an extra question box.
    void SetUp() override
    {
        DialogAssets();
        wxGetApp().PreLoadClean();
        wxGetApp().GetAnimation().Clear();
    }
    void TearDown() override
    {
        wxGetApp().PreLoadClean();
        wxGetApp().GetAnimation().Clear();
    }
    VaskApp &app() { return wxGetApp(); }

    // Wraps the bytes in a new stream on each call, while the app keeps its state between calls,
    // so a test can load several blocks in a row. The result is the loader's own: false for a
    // block that is damaged, unknown or cut short.
    bool Read(const std::string &bytes)
    {
        std::istringstream in(bytes, std::ios::in | std::ios::binary);
        VaskInputStream stream(in);
        return app().LoadLocalAppData(stream);
    }
    // Takes the expected movie chunk from the current animation instead of fixed bytes, so it must
    // be called while the animation is in the same state as during the save it is compared with.
    std::string MovieBytes()
    {
        Bytes b;
        app().GetAnimation().SaveAnimData(b.out);
        return b.str();
    }
    // As a member it exists before SetUp runs and outlives TearDown, so both cleanups happen
    // within its lifetime.
    FreshHome home;
};

// Entries to put into fixtures (made outside any load, so they hold snapshots).
VaskLogEntry *LogEntry(const char *title)
{
    // The caller owns the entry; LogChunk holds it just long enough to write its record.
    auto *e = new VaskLogEntry(100);
    e->m_title = title;
    e->SetThumbnail(PatternThumbnail(2, 2));
    return e;
}

VaskUplinkEntry *QueueEntry(const char *file)
{
    auto *e = new VaskUplinkEntry(VaskRenderEntry());
    e->m_fileName = file;
    // The size matters: the damaged thumbnail test relies on 3 x 1 pixels taking 9 bytes at the
    // end of the record.
    e->SetThumbnail(PatternThumbnail(3, 1));
    return e;
}

std::string LogChunk(std::vector<const char *> titles)
{
    Bytes b;
    // Id, version and count take four bytes each, so the count sits at bytes 8 to 11 here and in
    // SettingsChunk. LyingCountsAndDamagedRecordsLoadWhatTheyCan overwrites it there.
    b << uint32_t(4) << uint32_t(1) << uint32_t(titles.size());
    for (const char *t : titles)
    {
        std::unique_ptr<VaskLogEntry> e(LogEntry(t));
        b.Record_(*e);
    }
    return b.str();
}

std::string SettingsChunk(std::vector<const char *> titles)
{
    Bytes b;
    b << uint32_t(2) << uint32_t(1) << uint32_t(titles.size());
    for (const char *t : titles)
    {
        VaskSettingsEntry e;
        e.m_title = t;
        b.Record_(e);
    }
    return b.str();
}

std::string QueueChunk(std::vector<const char *> files, int version = 2)
{
    Bytes b;
    b << uint32_t(6) << uint32_t(version);
    // The count is unsigned in version 1 and signed in version 2, which is why only version 2 is
    // tried with a negative count.
    if (version == 1)
        b << uint32_t(files.size());
    else
        b << int32_t(files.size());
    for (const char *f : files)
    {
        std::unique_ptr<VaskUplinkEntry> e(QueueEntry(f));
        if (version == 2)
            b.Record_(*e);
        else
        {
            // Version 1: the version-2 record without its two frames.
            Bytes settings;
            // The qualified call bypasses the override and writes the base class part alone, whose
            // length is needed to find the frames in the full record.
            e->VaskRenderEntry::SaveEntryData(settings.out);
            Bytes v2;
            v2.Record_(*e);
            const std::string all = v2.str();
            // The frames lie behind the base part, 16 bytes, the file name and the output path
            // with 4 bytes each in front, and 2 more bytes. For "one.png" that is the base size +
            // 16 + 4 + 7 + 4 + the path length + 2. The 8 bytes from there on are left out. A
            // change to the record layout ahead of the frames must be followed here.
            const size_t at = settings.str().size() + 16 + 4 + e->m_fileName.size() + 4 + e->m_outputPath.size() + 2;
            b.s << all.substr(0, at) << all.substr(at + 8);
        }
    }
    return b.str();
}

std::string Block(const std::string &chunks, bool end = true)
{
    Bytes b;
    b << kMagic;
    b.s << chunks;
    if (end)
        b << kEnd;
    return b.str();
}

TEST_F(AppBlock, EmptyRecordsWriteTheFiveChunksInOrderWithZeroCounts)
{
    // 0.25 and 0.5 are exact in binary, so the floats set here equal the doubles in the expected
    // bytes.
    globalCore->SetRelativeRotationPosition(0.25f);
    globalCore->SetBUIYearTime(0.5f);
    Bytes saved;
    EXPECT_TRUE(app().SaveLocalAppData(saved.out));
    Bytes expected;
    expected << kMagic << uint32_t(3) << uint32_t(1) << 0.25 << 0.5 << uint32_t(2) << uint32_t(1) << uint32_t(0)
             << uint32_t(4) << uint32_t(1) << uint32_t(0) << uint32_t(5);
    // The movie chunk has no version written after its id here; everything behind the 5 comes from
    // SaveAnimData.
    expected.s << MovieBytes();
    expected << uint32_t(6) << uint32_t(2) << int32_t(0) << kEnd;
    EXPECT_EQ(saved.str(), expected.str());
    // The settings file was written too.
    EXPECT_FALSE(ReadFileBytes(app().GetSettingsPath()).empty());
}

TEST_F(AppBlock, MagicAndEndOnlyKeepsTimesAndMovieAndReadsNothing)
{
    // Without a time chunk the loader must leave these values alone, so they are set to something
    // recognisable first.
    globalCore->SetRelativeRotationPosition(0.125f);
    globalCore->SetBUIYearTime(0.875f);
    EXPECT_TRUE(Read(Block("")));
    EXPECT_TRUE(app().GetLogEntries().empty());
    EXPECT_TRUE(app().GetSettingsEntries().empty());
    EXPECT_TRUE(app().GetQueueEntries().empty());
    EXPECT_EQ(globalCore->GetRelativeRotationPosition(), 0.125f);
    EXPECT_EQ(globalCore->CurrentScene()->yearTime, 0.875f);
}

TEST_F(AppBlock, TwoTravelLogChunksAppendWithRunningIds)
{
    // The log chunks are split by a settings chunk to show that the second one appends: "a" and
    // "b" get ids 1 and 2, "c" gets 3, and the next free id is 4. Settings entries count
    // separately, so "s" is 1 again.
    EXPECT_TRUE(Read(Block(LogChunk({"a", "b"}) + SettingsChunk({"s"}) + LogChunk({"c"}))));
    auto &log = app().GetLogEntries();
    ASSERT_EQ(log.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(log[i]->m_id, i + 1);
    EXPECT_EQ(log[2]->m_title, "c");
    EXPECT_EQ(app().GetLogID(), 4);
    ASSERT_EQ(app().GetSettingsEntries().size(), 1u);
    EXPECT_EQ(app().GetSettingsEntries()[0]->m_id, 1);
}

TEST_F(AppBlock, TimeChunkSetsBothTimes)
{
    Bytes t;
    t << uint32_t(3) << uint32_t(1) << 0.75 << 0.3;
    EXPECT_TRUE(Read(Block(t.str())));
    EXPECT_EQ(globalCore->GetRelativeRotationPosition(), 0.75f);
    // The chunk holds doubles and the scene a float. 0.3 is not exact in either, so the expected
    // value needs the same narrowing; 0.75 does not.
    EXPECT_EQ(globalCore->CurrentScene()->yearTime, float(0.3));
}

TEST_F(AppBlock, Version1QueueIsReadAndResavedAsVersion2)
{
    EXPECT_TRUE(Read(Block(QueueChunk({"one.png", "two.png"}, 1))));
    auto &queue = app().GetQueueEntries();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[1]->m_fileName, "two.png");
    EXPECT_EQ(queue[1]->GetID(), 2);
    EXPECT_TRUE(queue[0]->m_bPathFromFile);
    Bytes saved;
    app().SaveLocalAppData(saved.out);
    Bytes expectedQueue;
    // The expected records are written from the loaded entries, so the frames that version 1 does
    // not carry take whatever values the loader gave them.
    expectedQueue << uint32_t(6) << uint32_t(2) << int32_t(2);
    expectedQueue.Record_(*queue[0]).Record_(*queue[1]);
    expectedQueue << kEnd;
    const std::string all = saved.str();
    const std::string tail = expectedQueue.str();
    // The queue is the last chunk, so comparing the tail is enough. The size check comes first
    // because the subtraction below is unsigned and would wrap on a shorter save.
    ASSERT_GE(all.size(), tail.size());
    EXPECT_EQ(all.substr(all.size() - tail.size()), tail);
}

TEST_F(AppBlock, KeptQueueIsJoinedByTheFilesEntriesWithContinuingIds)
{
    // This load meets an empty queue, so no question is due before the recording services are
    // installed.
    ASSERT_TRUE(Read(Block(QueueChunk({"k1", "k2"}))));
    RecordingServices services;
    services.answers = {3}; // No: keep the queue
    ASSERT_TRUE(Read(Block(QueueChunk({"f1", "f2", "f3"}))));
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].message, "Do you wish to clear all uplink queue entries?");
    EXPECT_EQ(services.boxes[0].caption, "Clear Uplink Queue");
    EXPECT_EQ(services.boxes[0].kind, 2);
    auto &queue = app().GetQueueEntries();
    ASSERT_EQ(queue.size(), 5u);
    // The file's entries go behind the kept ones and continue their numbering: k1 and k2 stay 1
    // and 2, f1 to f3 become 3 to 5.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(queue[i]->GetID(), i + 1);
    EXPECT_EQ(queue[0]->m_fileName, "k1");
    EXPECT_EQ(queue[4]->m_fileName, "f3");

    // The reference taken above still shows the app's queue. After clearing, numbering restarts at
    // 1, and the box count of 2 includes the question from the previous load.
    services.answers = {2}; // Yes: clear it
    ASSERT_TRUE(Read(Block(QueueChunk({"g1"}))));
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0]->GetID(), 1);
    EXPECT_EQ(services.boxes.size(), 2u);
}

TEST_F(AppBlock, QueueQuestionNeverAskedWithoutServicesOrWithAnEmptyQueue)
{
    {
        RecordingServices services;
        ASSERT_TRUE(Read(Block(QueueChunk({"a"}))));
        EXPECT_TRUE(services.boxes.empty()); // the queue was empty
    }
    UIServices *installed = GlobalUIServicesObject;
    GlobalUIServicesObject = nullptr;
    // The queue still holds "a" here. With no services to ask, it is emptied without a question,
    // even though this block has no queue chunk.
    ASSERT_TRUE(Read(Block("")));
    GlobalUIServicesObject = installed;
    EXPECT_TRUE(app().GetQueueEntries().empty());
}

TEST_F(AppBlock, ErrorsShowTheirTextAndDiscardSettingsAndLog)
{
    struct Case
    {
        std::string chunk;
        const char *text;
    };
    auto chunk = [](uint32_t id, uint32_t version) {
        Bytes b;
        b << id << version << uint32_t(0);
        return b.str();
    };
    Bytes unknown;
    unknown << uint32_t(77);
    const Case cases[] = {
        {unknown.str(), "Unknown Application Data Chunk"},
        {chunk(3, 2), "Unknown time chunk version"},
        {chunk(2, 0), "Unknown Settings Chunk"},
        {chunk(4, 9), "Unknown Log Chunk"},
        {chunk(6, 3), "Unknown Uplink Chunk"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        RecordingServices services;
        // Valid settings and log chunks come before the faulty one, so there are entries to
        // discard when the error is met. The queue is empty throughout, which leaves the error as
        // the only box.
        EXPECT_FALSE(Read(Block(SettingsChunk({"s"}) + LogChunk({"l"}) + c.chunk)));
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].message, c.text);
        EXPECT_EQ(services.boxes[0].caption, "File Loading");
        EXPECT_TRUE(app().GetSettingsEntries().empty());
        EXPECT_TRUE(app().GetLogEntries().empty());
    }
    RecordingServices services;
    // The first four bytes differ from kMagic, so the load is refused before any chunk is looked
    // at.
    EXPECT_FALSE(Read("\x01\x02\x03\x04\xFF\xFF\x00\x00"));
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].message, "Old file format, or corrupt file");
}

TEST_F(AppBlock, QueueQuestionAskedAgainAfterAnError)
{
    ASSERT_TRUE(Read(Block(QueueChunk({"a", "b"}))));
    RecordingServices services;
    // One answer per box, in order: keep the queue, dismiss the error, keep the queue again. Since
    // "c" was read before the unknown chunk, two kept entries plus one give the final 3.
    services.answers = {3, 0, 3};
    Bytes bad;
    bad << uint32_t(99);
    EXPECT_FALSE(Read(Block(QueueChunk({"c"}) + bad.str())));
    ASSERT_EQ(services.boxes.size(), 3u);
    EXPECT_EQ(services.boxes[0].caption, "Clear Uplink Queue");
    EXPECT_EQ(services.boxes[1].message, "Unknown Application Data Chunk");
    EXPECT_EQ(services.boxes[2].caption, "Clear Uplink Queue");
    EXPECT_EQ(app().GetQueueEntries().size(), 3u);
}

TEST_F(AppBlock, TruncatedBlocksKeepWhatWasReadAndSaySo)
{
    const std::string chunks[] = {SettingsChunk({"s1", "s2"}), LogChunk({"l1"}), QueueChunk({"q1", "q2"})};
    std::string whole;
    for (const std::string &c : chunks)
        whole += c;
    const std::string block = Block(whole);
    // Cut after every chunk, and inside each.
    size_t at = 4;
    for (int k = 0; k < 3; ++k)
    {
        // Even the cut at a chunk's end is incomplete, because the end marker is missing; after
        // the last chunk it is the only thing missing.
        for (size_t cut : {at + chunks[k].size() / 2, at + chunks[k].size()})
        {
            SCOPED_TRACE(cut);
            RecordingServices services;
            EXPECT_FALSE(Read(block.substr(0, cut)));
            ASSERT_EQ(services.boxes.size(), 1u);
            EXPECT_EQ(services.boxes[0].caption, "File Loading");
            EXPECT_EQ(services.boxes[0].message,
                      "The application data of this file is incomplete; the entries read before the damage were kept");
            // These offsets mark where the settings and log chunks are complete. Cuts inside a
            // chunk make no claim about how many of its own entries survive.
            const size_t end0 = 4 + chunks[0].size(), end1 = end0 + chunks[1].size();
            if (cut >= end0)
            {
                EXPECT_EQ(app().GetSettingsEntries().size(), 2u);
            }
            if (cut >= end1)
            {
                EXPECT_EQ(app().GetLogEntries().size(), 1u);
            }
            if (cut == end1 + chunks[2].size())
            {
                EXPECT_EQ(app().GetQueueEntries().size(), 2u);
            }
            // A queue left over from this cut would add the queue question to the next one and
            // break its count of one box.
            app().PreLoadClean();
        }
        at += chunks[k].size();
    }
}

TEST_F(AppBlock, LyingCountsAndDamagedRecordsLoadWhatTheyCan)
{
    RecordingServices services;
    // Counts of 4000000000 with one record present.
    std::string s = SettingsChunk({"only"});
    const uint32_t huge = 4000000000u;
    std::memcpy(&s[8], &huge, 4);
    std::string l = LogChunk({"only"});
    std::memcpy(&l[8], &huge, 4);
    // After the one real settings record, the loader takes the log chunk's bytes for a second
    // record and fails, so the log is tested by itself below.
    EXPECT_FALSE(Read(Block(s + l)));
    EXPECT_EQ(app().GetSettingsEntries().size(), 1u);
    app().PreLoadClean();
    EXPECT_FALSE(Read(Block(l)));
    EXPECT_EQ(app().GetLogEntries().size(), 1u);
    app().PreLoadClean();

    // A negative version-2 queue count reads no record.
    Bytes negative;
    negative << uint32_t(6) << uint32_t(2) << int32_t(-5);
    EXPECT_TRUE(Read(Block(negative.str())));
    EXPECT_TRUE(app().GetQueueEntries().empty());

    // A damaged thumbnail (5000 x 5000) fails its record, which is not kept.
    std::string q = QueueChunk({"a", "b"});
    // The last record ends with width, height and 3 x 1 x 3 = 9 pixel bytes. Stepping back 9 and
    // then 8 lands on the width of "b"; its height is 4 bytes further.
    const size_t secondThumb = q.size() - 9 - 8;
    const int32_t side = 5000;
    std::memcpy(&q[secondThumb], &side, 4);
    std::memcpy(&q[secondThumb + 4], &side, 4);
    EXPECT_FALSE(Read(Block(q)));
    ASSERT_EQ(app().GetQueueEntries().size(), 1u);
    EXPECT_EQ(app().GetQueueEntries()[0]->m_fileName, "a");
    app().PreLoadClean();

    // A damaged movie chunk.
    Bytes movie;
    movie << uint32_t(5) << int32_t(5000000) << uint32_t(1);
    EXPECT_FALSE(Read(Block(movie.str())));
    EXPECT_EQ(app().GetAnimation().GetKeyFrameCount(), 0);
}

TEST_F(AppBlock, DefaultPlanetLoadsWithoutABox)
{
    const std::string path = Core::GetApplicationPath() + "/vaskdata/default.vkg";
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file.good()) << path;
    VaskInputStream in(file);
    RecordingServices services;
    globalCore->loading = 1;
    // The engine's part of the file comes first. It must be read from the same stream, so that the
    // application block starts where it stops.
    ASSERT_TRUE(globalCore->LoadTheFile(in));
    EXPECT_TRUE(app().LoadLocalAppData(in));
    globalCore->loading = 0;
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(AppBlock, FileLoadingBoxIsTheProgramsOwnOverTheMainWindow)
{
    RecordingFrame *frame = new RecordingFrame(false);
    frame->SetBackgroundColour(*wxBLACK);
    frame->SetForegroundColour(*wxWHITE);
    ScopedMainFrame installed(frame);
    BoxAnswer seen;
    // The answer must be arranged before Read, because the box opens during that call. No
    // RecordingServices is installed here, so the program's own box is used.
    AnswerNextBox(VMD_RESULT_OK, &seen);
    EXPECT_FALSE(Read("nonsense"));
    EXPECT_TRUE(seen.answered);
    EXPECT_EQ(seen.style, 4);
}

} // namespace
