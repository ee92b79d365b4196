#include "AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A temporary is the target's name, this mark and the six characters mkstemp
// puts in place of its XXXXXX. The mark keeps the pattern off the names users
// give their own files (a "planet.vkg.backup" is never one).
const char kTemporaryMark[] = ".saving-";
constexpr size_t kRandomPart = 6;

bool WriteAll(int fd, const std::string &bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool IsRandomPart(const char *s)
{
    for (size_t i = 0; i < kRandomPart; ++i)
    {
        const char c = s[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return s[kRandomPart] == '\0';
}

// The folder and the file name of a path.
void Split(const std::string &path, std::string &folder, std::string &name)
{
    const size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// The temporaries that saves of the path left when they were killed: files of
// the exact pattern, of this user, that no save holds (a save locks its
// temporary until it is placed or removed, and a killed one holds nothing).
void RemoveLeftTemporaries(const std::string &path)
{
    std::string folder, name;
    Split(path, folder, name);
    if (name.empty())
        return;
    const std::string prefix = name + kTemporaryMark;
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir))
    {
        const char *entryName = entry->d_name;
        if (std::strncmp(entryName, prefix.c_str(), prefix.size()) != 0 || !IsRandomPart(entryName + prefix.size()))
            continue;
        const std::string candidate = folder + "/" + entryName;
        const int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held, named;
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(candidate.c_str(), &named) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlink(candidate.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

AtomicFile::Result AtomicFile::Write(const std::string &path, const std::string &bytes, Mode mode)
{
    RemoveLeftTemporaries(path);
    std::string temp = path + kTemporaryMark + std::string(kRandomPart, 'X');
    const int fd = ::mkstemp(&temp[0]);
    if (fd < 0)
        return kNoTemporary;
    // Held until the temporary is placed or removed: the next save of the path
    // takes only temporaries no save holds.
    ::flock(fd, LOCK_EX | LOCK_NB);
    // mkstemp makes the file private; give it the mode a plain create would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    Result result = kFailed;
    if (ok)
    {
        if (mode == kReplace)
            result = std::rename(temp.c_str(), path.c_str()) == 0 ? kWritten : kFailed;
        else if (::link(temp.c_str(), path.c_str()) == 0)
            result = kWritten;
        else
            result = errno == EEXIST ? kExists : kFailed;
    }
    if (result != kWritten || mode == kKeepExisting)
        ::unlink(temp.c_str());
    // Closed only now, so the lock lasts until the temporary has its place
    // or is gone; fsync has already told whether the bytes were written.
    ::close(fd);
    return result;
}
