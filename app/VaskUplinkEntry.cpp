// Extends a render record with what one queued image or movie needs later: a planet snapshot,
// rotation, time of year, paths, frames and a thumbnail. A new entry, or one made from a preset,
// takes the planet state from the core at that moment, while a copied entry takes it from its
// source. Saving and LoadTail share one field order, apart from the frame pair that version 1
// lacks. ReloadEntryData and JumpToUplinkEntry use the stored state to bring the planet back.
#define APP_SOURCE "app/VaskUplinkEntry"
#include "VaskUplinkEntry.h"

#include <cmath>

#include <wx/image.h>
#include <wx/utils.h>

#include "Camera.h"
#include "Core.h"
#include "EntryThumbnail.h"
#include "PlanetSnapshot.h"
#include "VaskApp.h"
#include "VaskStream.h"

namespace {

// A version-1 movie's last frame: frame rate x section duration, truncated,
// held to 0..INT32_MAX (not a number: 0).
int32_t EndFrameOf(const SimpleAnimation &movie)
{
    // A rate of 25 and a duration of 2.5 give 62.5, hence frame 62.
    const double frames = double(movie.m_frameRate) * movie.m_sectionDuration;
    if (!(frames > 0.0))
        return 0;
    // Tested before the cast, because converting a double outside the integer's range is
    // undefined.
    if (frames >= 2147483647.0)
        return INT32_MAX;
    return int32_t(frames);
}

} // namespace

VaskUplinkEntry::VaskUplinkEntry()
{
    TakeCoreState();
}

VaskUplinkEntry::VaskUplinkEntry(const VaskRenderEntry &preset)
    : VaskRenderEntry(preset.GetGeometryDetail(), preset.GetSubPixel(), preset.GetShadows(), preset.GetLandShadows(),
                      preset.GetWidth(), preset.GetHeight()),
      m_qualityPresetID(preset.GetID())
{
    name = preset.name;
    TakeCoreState();
}

VaskUplinkEntry::VaskUplinkEntry(const VaskUplinkEntry &other)
    : VaskRenderEntry(other.GetGeometryDetail(), other.GetSubPixel(), other.GetShadows(), other.GetLandShadows(),
                      other.GetWidth(), other.GetHeight()),
      m_qualityPresetID(other.m_qualityPresetID), m_snapshot(other.m_snapshot),
      m_rotationPosition(other.m_rotationPosition), m_timeOfYear(other.m_timeOfYear), m_type(other.m_type),
      m_startFrame(other.m_startFrame), m_endFrame(other.m_endFrame), m_fileName(other.m_fileName),
      m_outputPath(other.m_outputPath)
{
    name = other.name;
    // Movie data goes along just for kMovie, the same condition that saving and loading use.
    if (m_type == kMovie)
        m_movie = other.m_movie;
    // Each entry deletes its own thumbnail, so the pointer cannot be shared. Copy() duplicates the
    // pixels, which a plain wxImage copy would share.
    if (other.m_thumbnail)
        m_thumbnail = new wxImage(other.m_thumbnail->Copy());
}

// Takes over the name, the quality settings and the preset id. The snapshot, paths, frames and
// thumbnail stay those of this entry.
VaskUplinkEntry &VaskUplinkEntry::operator=(const VaskRenderEntry &preset)
{
    if (&preset == this)
        return *this;
    name = preset.name;
    m_antialiasing = preset.GetSubPixel();
    m_geometryDetail = preset.GetGeometryDetail();
    m_threshold = preset.GetDiceThreshold();
    m_bucketSize = preset.GetBucketSize();
    m_shadows = preset.GetShadows();
    m_landShadows = preset.GetLandShadows();
    m_width = preset.GetWidth();
    m_height = preset.GetHeight();
    SetParamsFromMembers(&globalCore->defaultContext);
    m_qualityPresetID = preset.GetID();
    return *this;
}

VaskUplinkEntry::~VaskUplinkEntry()
{
    delete m_thumbnail;
    // Destroying an entry never tells a panel.
    m_movie.m_pListener = nullptr;
}

// Needs a core with a current scene, so every entry built without a source entry does too. When
// the entry is then loaded from a stream, LoadTail replaces all three values.
void VaskUplinkEntry::TakeCoreState()
{
    Core *core = globalCore;
    m_rotationPosition = core->GetRelativeRotationPosition();
    m_timeOfYear = core->CurrentScene()->yearTime;
    m_snapshot = PlanetSnapshot::Take();
}

// Takes ownership of the image, which must come from new; null removes the thumbnail. Passing the
// current pointer again does nothing, as it would otherwise delete the image it is about to keep.
void VaskUplinkEntry::SetThumbnail(wxImage *image)
{
    if (image == m_thumbnail)
        return;
    delete m_thumbnail;
    m_thumbnail = image;
}

bool VaskUplinkEntry::SaveEntryData(VaskOutputStream &out)
{
    if (!VaskRenderEntry::SaveEntryData(out))
        return false;
    // The two floats travel as doubles, matching the reads in LoadTail. The type is written before
    // the movie data because it tells the reader whether any follows.
    out << double(m_rotationPosition) << double(m_timeOfYear) << m_fileName << m_outputPath << m_queued << m_rendered
        << m_startFrame << m_endFrame << m_snapshot << m_type;
    if (m_type == kMovie)
        m_movie.SaveAnimData(out);
    out << m_qualityPresetID;
    EntryThumbnail::Write(out, m_thumbnail);
    return out.good();
}

bool VaskUplinkEntry::LoadEntryDataV1(VaskInputStream &in)
{
    return LoadTail(in, true);
}

bool VaskUplinkEntry::LoadEntryDataV2(VaskInputStream &in)
{
    return LoadTail(in, false);
}

// When this returns false, the fields read up to that point keep their new values.
bool VaskUplinkEntry::LoadTail(VaskInputStream &in, bool version1)
{
    m_bPathFromFile = true;
    if (!VaskRenderEntry::LoadEntryData(in))
        return false;
    double rotation = 0, year = 0;
    in >> rotation >> year >> m_fileName >> m_outputPath >> m_queued >> m_rendered;
    m_rotationPosition = float(rotation);
    m_timeOfYear = float(year);
    m_startFrame = 0;
    m_endFrame = 0;
    // Version 1 has no frames in the stream: both stay 0, and a movie's end frame is worked out
    // below once its animation is loaded.
    if (!version1)
        in >> m_startFrame >> m_endFrame;
    m_snapshot.clear();
    in >> m_snapshot >> m_type;
    // Checked before the type is used, since the type decides what is read next.
    if (!in.good())
        return false;
    if (version1 && m_type == kCubePanorama)
        m_type = kStill;
    // Emptied for stills as well, so an entry loaded over an earlier movie keeps none of it.
    m_movie.Clear();
    if (m_type == kMovie)
    {
        if (!m_movie.LoadAnimData(in))
            return false;
        if (version1)
            m_endFrame = EndFrameOf(m_movie);
    }
    in >> m_qualityPresetID;
    // Read into a local pointer, so the old thumbnail stays in place until the new one has been
    // read.
    wxImage *image = nullptr;
    if (!in.good() || !EntryThumbnail::Read(in, image))
        return false;
    SetThumbnail(image);
    return in.good();
}

bool VaskUplinkEntry::ReloadEntryData()
{
    VaskApp &app = wxGetApp();
    wxBusyCursor busy;
    app.StatusMessage("Loading Render....");
    // Comes first, so a snapshot that fails to load returns before the rotation and year are
    // applied.
    if (!PlanetSnapshot::Load(m_snapshot))
        return false;
    Core *core = globalCore;
    core->SetRelativeRotationPosition(m_rotationPosition);
    core->SetBUIYearTime(m_timeOfYear);
    // Lighting and camera follow once rotation and year are set, and the previews are prepared
    // last, from the updated state.
    core->UpdateForLightSourceChanges();
    core->camera->Invalidate();
    PlanetSnapshot::PreparePreviews();
    return true;
}

// Hands the three stored values over in one call, without the busy cursor and status message of
// ReloadEntryData.
bool VaskUplinkEntry::JumpToUplinkEntry()
{
    return PlanetSnapshot::Jump(m_snapshot, m_rotationPosition, m_timeOfYear);
}
