// Fills travel-log and settings entries from the running core and carries them through the
// program's streams. A log entry captures snapshot, times and place when it is constructed with a
// type, and ReloadEntryData hands snapshot and times back. Saving and loading must name the same
// fields in the same order, so a change to one needs its twin in the other.
#define APP_SOURCE "app/VaskEntryObjects"
#include "VaskEntryObjects.h"

#include <cmath>
#include <cstdint>

#include <wx/image.h>

#include "AppAssert.h"
#include "Camera.h"
#include "Core.h"
#include "EntryThumbnail.h"
#include "PlanetSnapshot.h"
#include "VaskApp.h"
#include "VaskNumbers.h"
#include "VaskStream.h"
#include "VaskStrings.h"

namespace {
const char *const kUntitled = "Untitled";
const char *const kNoDescription = "Enter Description Here....";
const int kMovieEntry = 101;
} // namespace

std::string MovieDurationText(float seconds)
{
    // A duration that is not a number or beyond any movie shows as 0 or the int limit.
    double d = std::isfinite(seconds) ? double(seconds) : 0.0;
    d = std::fmax(0.0, std::fmin(d, 2147483647.0));
    // 125.5 seconds give 2 whole minutes and 5.5 left, shown as " 2m 05.5s".
    const int minutes = int(d) / 60;
    return CFormat("%2dm ", minutes) + CFormat("%04.1fs", d - 60.0 * minutes);
}

VaskLogEntry::VaskLogEntry() = default;

VaskLogEntry::VaskLogEntry(int type) : m_type(type)
{
    if (type == kMovieEntry)
    {
        m_movie = wxGetApp().GetAnimation();
        m_durationText = MovieDurationText(float(m_movie.m_sectionDuration));
    }
    else
        m_movie.Clear();
    m_snapshot = PlanetSnapshot::Take();
    // This constructor needs a core with a camera and a current scene, whereas a settings entry
    // can do without a core.
    Core *core = globalCore;
    m_timeOfDay = core->GetRelativeRotationPosition();
    m_timeOfYear = core->CurrentScene()->yearTime;
    m_title = kUntitled;
    m_description = kNoDescription;
    double longitude = 0, latitude = 0;
    core->camera->GetLongLat(longitude, latitude);
    // The times are fractions of a full turn shown in degrees: 0.25 becomes "90.00".
    m_yearText = CFormat("%.2f", double(m_timeOfYear) * 360.0);
    m_dayText = CFormat("%.2f", double(m_timeOfDay) * 360.0);
    m_latitude = MakeLat(latitude);
    m_longitude = MakeLong(longitude);
}

VaskLogEntry::~VaskLogEntry()
{
    delete m_thumbnail;
    // Runs before the movie member's own destructor, which therefore finds no listener to call.
    m_movie.m_pListener = nullptr;
}

void VaskLogEntry::SetThumbnail(wxImage *image)
{
    // Without this test, setting the same image again would delete it and keep the dangling
    // pointer.
    if (image == m_thumbnail)
        return;
    delete m_thumbnail;
    m_thumbnail = image;
}

bool VaskLogEntry::SaveEntryData(VaskOutputStream &out)
{
    out << int32_t(m_id) << m_title << m_description << m_latitude << m_longitude << m_yearText << m_dayText
        << m_durationText << m_snapshot << int32_t(m_type);
    // Present only for movie entries; the loader decides by the type read just before, so the type
    // has to precede it.
    if (m_type == kMovieEntry)
        m_movie.SaveAnimData(out);
    out << double(m_timeOfDay) << double(m_timeOfYear);
    EntryThumbnail::Write(out, m_thumbnail);
    return out.good();
}

bool VaskLogEntry::LoadEntryData(VaskInputStream &in)
{
    int32_t id = 0, type = 0;
    in >> id >> m_title >> m_description >> m_latitude >> m_longitude >> m_yearText >> m_dayText >> m_durationText >>
        m_snapshot >> type;
    // Texts are read straight into the members, so a failed load leaves the entry partly
    // overwritten. Id and type change only once this first group has arrived whole, and the
    // thumbnail only after its own read succeeded.
    if (!in.good())
        return false;
    m_id = id;
    m_type = type;
    m_movie.Clear();
    if (m_type == kMovieEntry && !m_movie.LoadAnimData(in))
        return false;
    double timeOfDay = 0, timeOfYear = 0;
    in >> timeOfDay >> timeOfYear;
    if (!in.good())
        return false;
    m_timeOfDay = float(timeOfDay);
    m_timeOfYear = float(timeOfYear);
    wxImage *image = nullptr;
    if (!EntryThumbnail::Read(in, image))
        return false;
    SetThumbnail(image);
    return in.good();
}

bool VaskLogEntry::ReloadEntryData()
{
    return PlanetSnapshot::Jump(m_snapshot, m_timeOfDay, m_timeOfYear);
}

VaskSettingsEntry::VaskSettingsEntry() : m_title(kUntitled), m_description(kNoDescription)
{
    if (globalCore)
        globalCore->GetSceneStateValues(m_states);
}

VaskSettingsEntry::~VaskSettingsEntry() = default;

bool VaskSettingsEntry::SaveEntryData(VaskOutputStream &out)
{
    out << m_title << m_description << m_label << uint32_t(m_states.size());
    for (const SceneState &s : m_states)
        out << s.name << s.index << s.weight;
    return out.good();
}

bool VaskSettingsEntry::LoadEntryData(VaskInputStream &in)
{
    uint32_t count = 0;
    in >> m_title >> m_description >> m_label >> count;
    if (!in.good())
        return false;
    // One state at a time: the count decides no allocation.
    std::vector<SceneState> states;
    for (uint32_t i = 0; i < count; ++i)
    {
        SceneState s;
        in >> s.name >> s.index >> s.weight;
        if (!in.good())
            break;
        states.push_back(std::move(s));
    }
    // After a broken read the states gathered so far still replace the old ones; only the answer
    // tells the caller.
    m_states.swap(states);
    return in.good();
}
