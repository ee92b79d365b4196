// Keeps the render presets and the interface mode, and moves them to and from a binary settings
// file. The built-in presets are made from a table at start-up, while the stored ones come from
// the file; both lists own their entries. The file is a magic number followed by chunks, each an
// id and its data, up to an end id. PickSettingsPath must run before loading or saving, and the
// built-in presets must exist before loading, because the ids of the stored ones are counted on
// from them.
#define APP_SOURCE "app/VaskAppSettings"
// The render presets and the interface settings file.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "AppAssert.h"
#include "AtomicFile.h"
#include "VaskApp.h"
#include "VaskOhNo.h"
#include "VaskRenderObj.h"
#include "VaskStream.h"

const char *const UISETTINGSFILE = "Vaskglobe.ini";

namespace {

constexpr uint32_t kSettingsMagic = 0x8A8B8C8D;
constexpr uint32_t kEndChunk = 0xFFFF;
// Chunks carry no length, so a reader must consume exactly what the writer put out; a change to a
// chunk's layout has to be made on both sides.
constexpr uint32_t kPresetChunk = 7;
constexpr uint32_t kModeChunk = 8;
constexpr uint32_t kPresetVersion = 1;

struct BuiltInPreset
{
    const char *name;
    double detail;
    int antialiasing;
    int shadows;
    int landShadows;
};

// Details chosen so the dice scales come out 0.1, 0.25, 0.5, 0.7 and 1.0.
const BuiltInPreset kBuiltIn[] = {
    {"1. Low", 0.0, 1, 0, 0},          {"2. Medium", 15.0 / 19.0, 1, 0, 0},  {"3. Normal", 40.0 / 19.0, 2, 0, 0},
    {"4. High", 60.0 / 19.0, 3, 1, 1}, {"5. Maximum", 90.0 / 19.0, 5, 1, 1},
};

// The stored interface mode 1, 2, 3 stands for 1, 2, 4 in memory.
int32_t StoredMode(int mode)
{
    // Mode 4 is written as 3 and the others as they are; LoadUISettings turns 3 back into 4.
    return mode == 4 ? 3 : mode;
}

std::string UserSettingsPath()
{
    // Meaningful only with a user directory, since an empty one would give a path in the root; the
    // callers check for that.
    return UserDataDirectory() + "/" + UISETTINGSFILE;
}

bool FileExists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

void VaskApp::CreateBuiltInPresets()
{
    DeleteAll(m_builtInPresets);
    // Numbering restarts with each rebuild, so the five presets always get the ids 1 to 5.
    m_presetID = 1;
    for (const BuiltInPreset &p : kBuiltIn)
    {
        VaskRenderEntry *entry = new VaskRenderEntry(p.detail, p.antialiasing, p.shadows, p.landShadows,
                                                     GLWindowSize.GetWidth(), GLWindowSize.GetHeight());
        entry->name = p.name;
        entry->SetID(m_presetID++);
        m_builtInPresets.push_back(entry);
    }
}

void VaskApp::FreePresets()
{
    DeleteAll(m_builtInPresets);
    DeleteAll(m_storedPresets);
}

VaskRenderEntry *VaskApp::FindBuiltInPreset(int id) const
{
    for (VaskRenderEntry *entry : m_builtInPresets)
        if (entry->GetID() == id)
            return entry;
    return nullptr;
}

// A per-user file wins once it exists. SaveUISettings creates it when the application directory
// refuses a write, and this check finds it again at the next start.
void VaskApp::PickSettingsPath()
{
    const std::string user = UserSettingsPath();
    if (!UserDataDirectory().empty() && FileExists(user))
        m_settingsPath = user;
    else
    {
        std::string dir = GetApplicationPath();
        if (!dir.empty() && dir.back() != '/')
            dir += '/';
        m_settingsPath = dir + UISETTINGSFILE;
    }
}

bool VaskApp::LoadUISettings()
{
    std::ifstream file(m_settingsPath, std::ios::binary);
    // A missing file gives false without a message, unlike one with the wrong magic number.
    if (!file.is_open())
        return false;
    DeleteAll(m_storedPresets);
    VaskInputStream in(file);
    uint32_t magic = 0;
    in >> magic;
    if (!in.good() || magic != kSettingsMagic)
    {
        WarningMessage("File Load", "Old file format, or corrupt file");
        return false;
    }
    bool result = true;
    // Ends at the end id or when the stream runs out; a file that stops between chunks still
    // counts as loaded.
    while (in.good())
    {
        uint32_t id = 0;
        in >> id;
        if (!in.good())
            break;
        if (id == kPresetChunk)
            result = LoadRenSetData(in);
        else if (id == kModeChunk)
        {
            int32_t mode = 0;
            in >> mode;
            if (in.good())
            {
                // Other values have no meaning.
                if (mode == 1 || mode == 2)
                    m_interfaceMode = mode;
                else if (mode == 3)
                    m_interfaceMode = 4;
            }
        }
        if (!result)
            return false;
        if (id == kEndChunk)
            break;
    }
    return result;
}

bool VaskApp::LoadRenSetData(VaskInputStream &in)
{
    DeleteAll(m_storedPresets);
    // With five built-in presets the stored ones start at 7, clear of the ids 1 to 5.
    m_presetID = int(m_builtInPresets.size()) + 2;
    uint32_t version = 0;
    in >> version;
    if (!in.good())
        return false;
    if (version != kPresetVersion)
    {
        // What follows cannot be told apart from chunk ids: stop here.
        WarningMessage("Unknown Render Settings Chunk", "Unknown Render Settings Chunk");
        return false;
    }
    uint32_t count = 0;
    in >> count;
    // One record at a time: the count is never trusted for an allocation.
    for (uint32_t i = 0; i < count && in.good(); ++i)
    {
        VaskRenderEntry *entry = new VaskRenderEntry;
        // A record that fails is dropped, but the entries read before it stay in the list.
        if (!entry->LoadEntryData(in))
        {
            delete entry;
            break;
        }
        entry->SetID(m_presetID++);
        m_storedPresets.push_back(entry);
    }
    return in.good();
}

// Version, count, then the records: the order LoadRenSetData reads them in.
bool VaskApp::SaveRenSetData(VaskOutputStream &out)
{
    out << kPresetVersion << uint32_t(m_storedPresets.size());
    for (VaskRenderEntry *entry : m_storedPresets)
        entry->SaveEntryData(out);
    return out.good();
}

// The bytes are composed in memory first, so a failed stream never touches the file and the same
// bytes can be written a second time to the fallback path.
bool VaskApp::SaveUISettings()
{
    std::ostringstream bytes;
    VaskOutputStream out(bytes);
    out << kSettingsMagic << kModeChunk << StoredMode(m_interfaceMode) << kPresetChunk;
    SaveRenSetData(out);
    out << kEndChunk;
    if (!out.good())
        return false;
    AtomicFile::Result written = AtomicFile::Write(m_settingsPath, bytes.str());
    // Only the failure to make a temporary file leads to the per-user copy. Other failures are
    // returned as false, with the path unchanged.
    if (written == AtomicFile::kNoTemporary && !UserDataDirectory().empty())
    {
        // The application directory cannot be written: the per-user copy from now on.
        m_settingsPath = UserSettingsPath();
        written = AtomicFile::Write(m_settingsPath, bytes.str());
    }
    return written == AtomicFile::kWritten;
}
