/*
 * Replaces a file's content by resolving the path to its final target, writing that through
 * AtomicFile and then putting the old mode bits back.
 */
#include "PlanetFileWriter.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "AtomicFile.h"

std::string PlanetFileWriter::ResolveLinks(const std::string &path)
{
    std::string current = path;
    // A chain of links, followed a bounded number of times (a loop ends it).
    for (int hop = 0; hop < 40; ++hop)
    {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
        if (n <= 0)
            return current;
        // readlink adds no terminating null, so the length comes from n.
        std::string next(target, size_t(n));
        if (next[0] != '/')
        {
            // A relative target starts from the link's own folder: /a/b pointing to c becomes
            // /a/c.
            const size_t slash = current.rfind('/');
            if (slash != std::string::npos)
                next = current.substr(0, slash + 1) + next;
        }
        current = next;
    }
    return current;
}

bool PlanetFileWriter::Place(const std::string &path, const std::string &bytes)
{
    const std::string target = ResolveLinks(path);
    struct stat before;
    // The mode is read before the write, which may replace the file it belongs to.
    const bool existed = ::stat(target.c_str(), &before) == 0;
    if (AtomicFile::Write(target, bytes) != AtomicFile::kWritten)
        return false;
    if (existed)
        ::chmod(target.c_str(), before.st_mode & 07777);
    return true;
}
