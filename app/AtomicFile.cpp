#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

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

} // namespace

AtomicFile::Result AtomicFile::Write(const std::string &path, const std::string &bytes, Mode mode)
{
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(&temp[0]);
    if (fd < 0)
        return kNoTemporary;
    // mkstemp makes the file private; give it the mode a plain create would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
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
    return result;
}
