/*
 * Lays out a resource archive in memory, then puts it on disk through a temporary file. The layout
 * is worked out first, because the leading offset can only be written once the sizes of all
 * entries are known. Building the whole archive before a file is created means a refused entry
 * leaves nothing to clean up.
 */
#include "WriteResourceArchive.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "VaskStream.h"
#include "VaskStrings.h"

namespace {

bool Fail(std::string *problem, const std::string &why)
{
    if (problem)
        *problem = why;
    return false;
}

// The table of contents separates its fields with spaces and its entries with line breaks, so
// white space inside a field would shift the ones after it.
bool HasWhiteSpace(const std::string &s)
{
    for (unsigned char c : s)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r')
            return true;
    return false;
}

// The reader lower-cases keys anyway; written lower-case, a key "NONE" stays
// the key "none" instead of turning into the empty key.
std::string KeyField(const std::string &key)
{
    return key.empty() ? std::string("NONE") : ToLower(key);
}

// write may take only part of the bytes, so the loop goes on from where it stopped; a call
// interrupted by a signal is repeated.
bool WriteAll(int fd, const std::string &bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool BuildResourceArchive(const std::vector<ResourceArchiveEntry> &entries, std::string &archive, std::string *problem)
{
    // The reader holds offsets and sizes as ints.
    const unsigned long long kMaxOffset = INT_MAX;
    std::string toc;
    // The first 4 bytes hold the table's offset. Entries of 10 and 5 bytes get 4 to 14 and 14 to
    // 19, and the table starts at 19. The end is exclusive.
    unsigned long long offset = 4;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const ResourceArchiveEntry &e = entries[i];
        const std::string which = "entry " + std::to_string(i) + " (\"" + e.name + "\")";
        if (e.name.empty())
            return Fail(problem, "entry " + std::to_string(i) + " has an empty name");
        if (HasWhiteSpace(e.name) || HasWhiteSpace(e.platform) || HasWhiteSpace(e.language) ||
            HasWhiteSpace(e.sublanguage))
            return Fail(problem, which + " has white space in its name or a key");
        const unsigned long long start = offset;
        const unsigned long long end = start + e.bytes.size();
        if (end > kMaxOffset)
            return Fail(problem, which + " ends past offset " + std::to_string(kMaxOffset));
        toc += e.name + " " + KeyField(e.platform) + " " + KeyField(e.language) + " " + KeyField(e.sublanguage) + " " +
               std::to_string(start) + " " + std::to_string(end) + "\n";
        offset = end;
    }

    std::ostringstream out(std::ios::binary);
    VaskOutputStream stream(out);
    // After the loop, offset is the end of the last entry, or 4 with no entries.
    stream << static_cast<uint32_t>(offset);
    for (const ResourceArchiveEntry &e : entries)
        stream.Write(e.bytes.data(), e.bytes.size());
    stream << toc;
    if (!stream.good())
        return Fail(problem, "the table of contents is too long");
    archive = out.str();
    return true;
}

bool WriteResourceArchive(const std::string &path, const std::vector<ResourceArchiveEntry> &entries,
                          std::string *problem)
{
    if (path.empty())
        return Fail(problem, "no archive path");
    std::string archive;
    if (!BuildResourceArchive(entries, archive, problem))
        return false;

    // The process id keeps names of different processes apart, the counter those of calls within
    // one process.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temp = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        // O_EXCL refuses an existing file, so a leftover is never overwritten; EEXIST just moves
        // on to the next name.
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Fail(problem, "cannot create a temporary file beside " + path + ": " + strerror(errno));
    // Synced before the rename, so the target's name does not come to stand for bytes still
    // unwritten.
    bool ok = WriteAll(fd, archive) && fsync(fd) == 0;
    const int writeErrno = errno;
    // close comes first in the condition so that it also runs after a failed write.
    ok = close(fd) == 0 && ok;
    if (!ok)
    {
        unlink(temp.c_str());
        return Fail(problem, "cannot write " + temp + ": " + strerror(writeErrno));
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
    {
        const int renameErrno = errno;
        unlink(temp.c_str());
        return Fail(problem, "cannot rename into " + path + ": " + strerror(renameErrno));
    }
    return true;
}
