// The planet file's application block: the time of day and year, the scene
// settings, the travel log, the camera movie and the render queue, after the
// core's planet data in the same stream.
#define APP_SOURCE "app/VaskAppBlock"
#include <cstdint>

#include "AppAssert.h"
#include "AppDataError.h"
#include "Core.h"
#include "InterfaceFrame.h"
#include "VaskApp.h"
#include "VaskEntryObjects.h"
#include "VaskMessageDialog.h"
#include "VaskOhNo.h"
#include "VaskStream.h"
#include "VaskText.h"
#include "VaskUplinkEntry.h"

namespace {

// The first word of the block; LoadLocalAppData refuses a stream that starts otherwise before it
// reads a chunk.
const uint32_t kMagic = 0x8A8B8C8D;
const uint32_t kEndID = 0xFFFF;
// Each chunk follows its id with no length between them, so a reader cannot skip a chunk it does
// not know. The values are part of the file format and must stay as they are.
enum : uint32_t
{
    kSettingsChunk = 2,
    kTimeChunk = 3,
    kLogChunk = 4,
    kMovieChunk = 5,
    kQueueChunk = 6
};

// These overloads let ReadRecords number all three entry types, although the uplink entry takes
// its id through SetID.
void GiveID(VaskSettingsEntry &e, int id)
{
    e.m_id = id;
}
void GiveID(VaskLogEntry &e, int id)
{
    e.m_id = id;
}
void GiveID(VaskUplinkEntry &e, int id)
{
    e.SetID(id);
}

// Reads records one at a time: the count allocates nothing, a record that
// fails is deleted and ends the chunk (the stream is then no longer good).
template <class Entry, class Count, class Read>
void ReadRecords(VaskInputStream &in, Count count, std::vector<Entry *> &list, int &nextID, Read read)
{
    // If the count itself could not be read, the stream is already not good and no entry is made.
    for (Count i = 0; i < count && in.good(); ++i)
    {
        Entry *entry = new Entry;
        if (!read(*entry, in))
        {
            delete entry;
            // A reader may reject a record while the stream is still good. Setting the failbit
            // makes the caller's good() test false, so the bytes that follow are not taken for the
            // next chunk id.
            in.raw().setstate(std::ios::failbit);
            return;
        }
        // The id is used up only by a record that was read: from 1, three records get 1, 2 and 3,
        // and the application's counter is left at 4 for the next entry.
        GiveID(*entry, nextID++);
        list.push_back(entry);
    }
}

} // namespace

const char *const APPDATA_INCOMPLETE =
    "The application data of this file is incomplete; the entries read before the damage were kept";

void VaskApp::ShowFileLoadingBox(const std::string &message)
{
    if (m_mainFrame)
    {
        VaskMessageDialog *box = new VaskMessageDialog(m_mainFrame, ToWx(message), "File Loading", VMD_OK);
        box->ShowModal();
        box->Destroy();
        return;
    }
    WarningMessage("File Loading", message);
}

bool VaskApp::SaveLocalAppData(VaskOutputStream &out)
{
    // The results of the chunk writers are not tested one by one; the single good() after the end
    // id relies on a failed write leaving the stream not good.
    out << kMagic;
    out << uint32_t(kTimeChunk);
    SaveTimeData(out);
    out << uint32_t(kSettingsChunk);
    SaveSettingsData(out);
    out << uint32_t(kLogChunk);
    SaveLogData(out);
    out << uint32_t(kMovieChunk);
    SaveMovieData(out);
    out << uint32_t(kQueueChunk);
    SaveUplinkData(out);
    out << kEndID;
    const bool block = out.good();
    // Called before the two results are combined, so a failed block does not keep the settings
    // file from being written.
    const bool settings = SaveUISettings();
    return block && settings;
}

bool VaskApp::SaveTimeData(VaskOutputStream &out)
{
    Core *core = globalCore;
    // The leading 1 is the version LoadTimeData demands, and the two doubles must keep this order.
    // The core and its current scene must exist.
    out << uint32_t(1) << double(core->GetRelativeRotationPosition()) << double(core->CurrentScene()->yearTime);
    return out.good();
}

bool VaskApp::SaveSettingsData(VaskOutputStream &out)
{
    // Nothing marks the end of the records, so the count must match the number written after it.
    out << uint32_t(1) << uint32_t(m_settingsEntries.size());
    for (VaskSettingsEntry *e : m_settingsEntries)
        e->SaveEntryData(out);
    return out.good();
}

bool VaskApp::SaveLogData(VaskOutputStream &out)
{
    out << uint32_t(1) << uint32_t(m_logEntries.size());
    for (VaskLogEntry *e : m_logEntries)
        e->SaveEntryData(out);
    return out.good();
}

bool VaskApp::SaveMovieData(VaskOutputStream &out)
{
    return m_animation.SaveAnimData(out);
}

bool VaskApp::SaveUplinkData(VaskOutputStream &out)
{
    // Version 2 makes LoadUplinkData read a signed count and use LoadEntryDataV2, so a change to
    // what SaveEntryData writes needs a new version and reader.
    out << uint32_t(2) << int32_t(m_queueEntries.size());
    for (VaskUplinkEntry *e : m_queueEntries)
        e->SaveEntryData(out);
    return out.good();
}

bool VaskApp::PreLoadClean()
{
    m_settingsID = 1;
    DeleteAll(m_settingsEntries);
    m_logID = 1;
    DeleteAll(m_logEntries);
    bool clear = true;
    // The settings and log entries go unasked, but a queue with entries is kept when the answer is
    // 3. Its counter then runs on: with m_queueID at 3, the first entry loaded gets 3 and joins
    // the kept ones.
    if (!m_queueEntries.empty() && GlobalUIServicesObject)
        clear = GlobalUIServicesObject->ShowDialog("Do you wish to clear all uplink queue entries?",
                                                   "Clear Uplink Queue", 2, -1, -1) != 3;
    if (clear)
        ClearQueue();
    return true;
}

void VaskApp::ClearQueue()
{
    m_queueID = 1;
    DeleteAll(m_queueEntries);
}

bool VaskApp::LoadLocalAppData(VaskInputStream &in)
{
    // The old entries go before the first word is read, so a refused block also leaves the
    // settings and log lists empty.
    PreLoadClean();
    if (m_mainFrame)
        m_mainFrame->SetDefaultMovement();
    std::string error;
    try
    {
        // Starting at 0 means a failed read that leaves the value untouched is refused like a
        // wrong first word.
        uint32_t magic = 0;
        in >> magic;
        if (magic != kMagic)
            throw AppDataError("Old file format, or corrupt file");
        // Chunks are taken in whatever order they come; SaveLocalAppData writes ids 3, 2, 4, 5 and
        // 6. Only the end id gives true, so a stream that stops before it counts as incomplete
        // even if every chunk was whole.
        for (;;)
        {
            uint32_t id = 0;
            in >> id;
            bool ok = in.good();
            if (ok)
            {
                switch (id)
                {
                case kTimeChunk:
                    ok = LoadTimeData(in);
                    break;
                case kSettingsChunk:
                    ok = LoadSettingsData(in);
                    break;
                case kLogChunk:
                    ok = LoadLogData(in);
                    break;
                case kMovieChunk:
                    ok = LoadMovieData(in);
                    break;
                case kQueueChunk:
                    ok = LoadUplinkData(in);
                    break;
                case kEndID:
                    return true;
                default:
                    throw AppDataError("Unknown Application Data Chunk");
                }
            }
            if (!ok)
            {
                // Truncated or damaged: what was read stays, and the user is told
                // that a save would not hold the rest.
                ShowFileLoadingBox(APPDATA_INCOMPLETE);
                return false;
            }
        }
    }
    catch (const AppDataError &e)
    {
        error = e.what();
    }
    catch (...)
    {
        error = "Unknown error Application Data Error";
    }
    ShowFileLoadingBox(error);
    // Unlike the incomplete case, a thrown error drops the entries already read, and the question
    // about the queue may come again. A time or movie chunk already loaded stays in effect.
    PreLoadClean();
    return false;
}

bool VaskApp::LoadTimeData(VaskInputStream &in)
{
    uint32_t version = 0;
    in >> version;
    if (!in.good())
        return false;
    // An unknown version throws instead of returning false, because the layout of what follows is
    // unknown; false is for a stream that ran out or broke.
    if (version != 1)
        throw AppDataError("Unknown time chunk version");
    // Both values are read before the core is touched, so a chunk cut short changes neither. The
    // light update comes after both setters so that it works from the new pair.
    double sun = 0, year = 0;
    in >> sun >> year;
    if (!in.good())
        return false;
    Core *core = globalCore;
    core->SetBUISunPosition(float(sun));
    core->SetBUIYearTime(float(year));
    core->UpdateForLightSourceChanges();
    return in.good();
}

bool VaskApp::LoadSettingsData(VaskInputStream &in)
{
    uint32_t version = 0, count = 0;
    in >> version;
    if (!in.good())
        return false;
    if (version != 1)
        throw AppDataError("Unknown Settings Chunk");
    in >> count;
    ReadRecords(in, count, m_settingsEntries, m_settingsID,
                [](VaskSettingsEntry &e, VaskInputStream &s) { return e.LoadEntryData(s); });
    return in.good();
}

bool VaskApp::LoadLogData(VaskInputStream &in)
{
    uint32_t version = 0, count = 0;
    in >> version;
    if (!in.good())
        return false;
    if (version != 1)
        throw AppDataError("Unknown Log Chunk");
    in >> count;
    ReadRecords(in, count, m_logEntries, m_logID,
                [](VaskLogEntry &e, VaskInputStream &s) { return e.LoadEntryData(s); });
    return in.good();
}

bool VaskApp::LoadMovieData(VaskInputStream &in)
{
    // PreLoadClean leaves the movie alone, so the old one is cleared here before the new one is
    // read.
    m_animation.Clear();
    return m_animation.LoadAnimData(in);
}

bool VaskApp::LoadUplinkData(VaskInputStream &in)
{
    uint32_t version = 0;
    in >> version;
    if (!in.good())
        return false;
    auto v1 = [](VaskUplinkEntry &e, VaskInputStream &s) { return e.LoadEntryDataV1(s); };
    auto v2 = [](VaskUplinkEntry &e, VaskInputStream &s) { return e.LoadEntryDataV2(s); };
    if (version == 1)
    {
        uint32_t count = 0;
        in >> count;
        ReadRecords(in, count, m_queueEntries, m_queueID, v1);
    }
    else if (version == 2)
    {
        // A negative count reads no record.
        int32_t count = 0;
        in >> count;
        // The count's signed type carries into ReadRecords: -1 fails the test 0 < -1 at once,
        // where an unsigned count would ask for 4294967295 records.
        ReadRecords(in, count, m_queueEntries, m_queueID, v2);
    }
    else
        throw AppDataError("Unknown Uplink Chunk");
    return in.good();
}
