#pragma once
// Travel-log entries (a place on the planet with the whole planet kept as a
// snapshot, and optionally a copy of the camera movie) and scene-settings
// entries (a named set of the core's scene-state values). The application
// owns them in its lists; the log and settings panels edit them.
#include <string>
#include <vector>

#include "ParamObj.h"
#include "SimpleAnimation.h"

class VaskInputStream;
class VaskOutputStream;
class wxImage;

// "%2dm " of the whole minutes and "%04.1fs" of the seconds left, the minutes
// taken from the truncated seconds.
std::string MovieDurationText(float seconds);

class VaskLogEntry
{
public:
    // Empty texts, no thumbnail, an empty movie: for the block reader.
    VaskLogEntry();
    // Captures the current planet, camera place and times; 101 also copies the
    // application's movie.
    explicit VaskLogEntry(int type);
    ~VaskLogEntry();
    VaskLogEntry(const VaskLogEntry &) = delete;
    VaskLogEntry &operator=(const VaskLogEntry &) = delete;

    // Each answers the stream's good state.
    bool LoadEntryData(VaskInputStream &in);
    bool SaveEntryData(VaskOutputStream &out);
    // Makes the snapshot the current planet; false when the core refuses it.
    bool ReloadEntryData();

    // Takes ownership (null: none).
    void SetThumbnail(wxImage *image);
    const wxImage *GetThumbnail() const { return m_thumbnail; }

    int m_id = 0;
    std::string m_title;
    std::string m_description;
    std::string m_latitude;
    std::string m_longitude;
    std::string m_yearText;
    std::string m_dayText;
    std::string m_durationText;
    std::string m_snapshot;
    float m_timeOfDay = 0;
    float m_timeOfYear = 0;
    int m_type = 0;
    SimpleAnimation m_movie{33};

private:
    wxImage *m_thumbnail = nullptr;
};

class VaskSettingsEntry
{
public:
    // "Untitled" with the core's current scene-state values.
    VaskSettingsEntry();
    ~VaskSettingsEntry();

    // Each answers the stream's good state; reading replaces the states.
    bool LoadEntryData(VaskInputStream &in);
    bool SaveEntryData(VaskOutputStream &out);

    int m_id = 0;
    std::string m_label;
    std::string m_title;
    std::string m_description;
    std::vector<SceneState> m_states;
};
