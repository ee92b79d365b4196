/*
 * Keeps a settings test away from the real user's files and from message boxes. Both classes swap
 * process-wide state in their constructors and put it back in their destructors, so they belong on
 * the stack of one test. A reader run in between finds its files under the scratch HOME, and what
 * it reports lands in the recorder's list.
 */
#pragma once
// A fresh HOME with its per-user directory for one test, files in it, and a
// services object that records the warnings of the readers.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "UIServices.h"

// Installed for its scope; every box is answered "Ok" at once.
class WarningRecorder : public UIServices
{
public:
    struct Box
    {
        std::string message, caption;
    };
    // Nested recorders must end in reverse order, since each puts back the pointer it found.
    WarningRecorder() : previous_(GlobalUIServicesObject) { GlobalUIServicesObject = this; }
    ~WarningRecorder() override { GlobalUIServicesObject = previous_; }
    void StartIdleProcessing() override {}
    void StopIdleProcessing() override {}
    int ShowDialog(std::string message, std::string caption, int, int, int) override
    {
        boxes.push_back({message, caption});
        return 0;
    }
    void SafeStartIdleProcessing() override {}
    void SafeStopIdleProcessing() override {}
    int SafeShowDialog(std::string m, std::string c, int k, int x, int y) override { return ShowDialog(m, c, k, x, y); }
    void DisplayCursor(int) override {}
    int GetCurrentCursor() override { return 0; }

    std::vector<Box> boxes;

private:
    UIServices *previous_;
};

class ScratchHome
{
public:
    ScratchHome()
    {
        std::string base = std::filesystem::temp_directory_path().string() + "/rovel-prefs-XXXXXX";
        // mkdtemp fills in the X characters in place, so base holds the real name afterwards; on
        // failure dir stays empty.
        dir = mkdtemp(base.data()) ? base : std::string();
        const char *old = getenv("HOME");
        // An unset HOME differs from an empty one: the destructor unsets it in the first case.
        hadHome_ = old != nullptr;
        if (old)
            oldHome_ = old;
        setenv("HOME", dir.c_str(), 1);
        std::filesystem::create_directory(dir + "/.vaskdata");
        oldSettings_ = wxGetApp().GetSettingsPath();
    }
    ~ScratchHome()
    {
        wxGetApp().SetSettingsPath(oldSettings_);
        if (hadHome_)
            setenv("HOME", oldHome_.c_str(), 1);
        else
            unsetenv("HOME");
        // The error_code overload reports a failed removal without throwing, which would end the
        // program inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string UserDir() const { return dir + "/.vaskdata"; }

    static void Write(const std::string &path, const std::string &bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string Read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool Exists(const std::string &path) { return std::filesystem::exists(path); }

    std::string dir;

private:
    bool hadHome_ = false;
    std::string oldHome_;
    std::string oldSettings_;
};
