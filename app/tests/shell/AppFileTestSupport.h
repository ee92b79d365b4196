#pragma once
// Shared parts of the planet-file tests: a fresh HOME with its per-user
// directory for each test, the settings file inside it, and byte builders.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "AssetManager.h"
#include "ShellTestSupport.h"
#include "VaskApp.h"
#include "VaskAsset.h"
#include "VaskStream.h"

class FreshHome
{
public:
    FreshHome()
    {
        std::string base = std::filesystem::temp_directory_path().string() + "/rovel-home-XXXXXX";
        dir = mkdtemp(base.data()) ? base : std::string();
        const char *old = getenv("HOME");
        hadHome_ = old != nullptr;
        if (old)
            oldHome_ = old;
        setenv("HOME", dir.c_str(), 1);
        mkdir((dir + "/.vaskdata").c_str(), 0777);
        oldSettings_ = wxGetApp().GetSettingsPath();
        wxGetApp().SetSettingsPath(dir + "/Vaskglobe.ini");
    }
    ~FreshHome()
    {
        wxGetApp().SetSettingsPath(oldSettings_);
        if (hadHome_)
            setenv("HOME", oldHome_.c_str(), 1);
        else
            unsetenv("HOME");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;

private:
    std::string oldHome_, oldSettings_;
    bool hadHome_ = false;
};

inline std::string ReadFileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFileBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Stored values written one after another.
struct Bytes
{
    std::ostringstream s{std::ios::out | std::ios::binary};
    VaskOutputStream out{s};
    template <class T>
    Bytes &operator<<(const T &v)
    {
        out << v;
        return *this;
    }
    template <class Record>
    Bytes &Record_(Record &r)
    {
        r.SaveEntryData(out);
        return *this;
    }
    std::string str() const { return s.str(); }
};

// The program's message boxes also need the font table.
inline void DialogAssets()
{
    // The test process may have read the font database already.
    wxFont font;
    static const bool loaded =
        g_VaskAsset && (g_VaskAsset->GetFont("vui_dialog_mess_font", font) || g_VaskAsset->LoadFontData(FONTRESFILE));
    ASSERT_TRUE(loaded);
}
