#pragma once
// A render-queue entry: one job of the batch render with its own copy of the
// planet, the times, the kind of job (100 still, 101 movie, 102 cube
// panorama), the output file, a thumbnail for the queue panel and, for a
// movie, a copy of the camera movie.
#include <cstdint>
#include <string>

#include "SimpleAnimation.h"
#include "VaskRenderObj.h"

class wxImage;

class VaskUplinkEntry : public VaskRenderEntry
{
public:
    enum
    {
        kStill = 100,
        kMovie = 101,
        kCubePanorama = 102
    };

    // Default settings, a still, queued; times and snapshot from the core.
    VaskUplinkEntry();
    // The preset's settings (threshold 1.5, bucket size 20), name and id.
    explicit VaskUplinkEntry(const VaskRenderEntry &preset);
    // Queued and not rendered whatever the other's flags; the movie only for
    // a movie job; no id, and no mark of a path from a file.
    VaskUplinkEntry(const VaskUplinkEntry &other);
    // The preset's name, all eight settings and id; everything else stays.
    VaskUplinkEntry &operator=(const VaskRenderEntry &preset);
    ~VaskUplinkEntry() override;

    std::string ClassName() override { return "Still Render Entry"; }
    // The record of version 2.
    bool SaveEntryData(VaskOutputStream &out) override;
    bool LoadEntryDataV1(VaskInputStream &in);
    bool LoadEntryDataV2(VaskInputStream &in);

    // Restores the planet for rendering; false when the core refuses it.
    bool ReloadEntryData();
    // Makes the planet the one to look at ("Jump to Item").
    bool JumpToUplinkEntry();

    // Takes ownership (null: none).
    void SetThumbnail(wxImage *image);
    const wxImage *GetThumbnail() const { return m_thumbnail; }

    int32_t m_qualityPresetID = 0;
    std::string m_snapshot;
    float m_rotationPosition = 0;
    float m_timeOfYear = 0;
    int32_t m_type = kStill;
    int32_t m_startFrame = 0;
    int32_t m_endFrame = 0;
    SimpleAnimation m_movie{33};
    bool m_queued = true;
    bool m_rendered = false;
    std::string m_fileName;
    std::string m_outputPath;
    // Read from a file, so the path was chosen by whoever made the file: the
    // batch render asks before it replaces an existing file. Not stored.
    bool m_bPathFromFile = false;

private:
    void TakeCoreState();
    bool LoadTail(VaskInputStream &in, bool version1);

    wxImage *m_thumbnail = nullptr;
};
