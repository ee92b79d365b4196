#pragma once
// A save killed mid-way, as a crash or a kill leaves it: AtomicFile::Write in
// a child process that the system ends (SIGXFSZ) once it has written a few
// kilobytes of its temporary. And the names a folder holds.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AtomicFile.h"

// The size at which the killed save's temporary stops.
constexpr rlim_t kKilledSaveBytes = 4096;

// True when the child writing path was killed mid-way.
inline bool KillASaveMidway(const std::string &path, AtomicFile::Mode mode = AtomicFile::kReplace)
{
    const std::string bytes(64 * kKilledSaveBytes, 'k');
    const pid_t child = fork();
    if (child == 0)
    {
        const struct rlimit limit = {kKilledSaveBytes, kKilledSaveBytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_DFL);
        AtomicFile::Write(path, bytes, mode);
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

// The names in the folder, sorted.
inline std::vector<std::string> NamesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
