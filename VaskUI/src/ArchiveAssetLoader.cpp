// Finds numbered archive files and turns their contents into assets. An archive starts with a
// four-byte offset to a text table of contents, and everything before that offset is kept as one
// memory block. Open fills the table and the block, then LoadResources walks the table and gives
// the manager one asset for each valid line, built on a pointer into the block. Close frees that
// block, so the calls belong in this order.
#define VASK_SOURCE "src/ArchiveAsset"
#include "ArchiveAssetLoader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <fstream>
#include <locale>
#include <new>
#include <sstream>

#include <wx/filefn.h>

#include "ArchiveAsset.h"
#include "AssetManager.h"
#include "DirListing.h"
#include "VaskAssert.h"
#include "VaskStream.h"
#include "VaskStrings.h"
#include "VaskText.h"
#include "dprintf.h"

namespace {

const std::string MASHEXTENTION = "vkm";

// The test for NONE comes before lowering and is exact: "NONE" gives an empty key, while "none"
// stays "none".
std::string KeyFromField(const std::string &word)
{
    return word == "NONE" ? std::string() : ToLower(word);
}

} // namespace

ArchiveAssetLoader::ArchiveAssetLoader(const char *path) : path_(path ? path : "") {}

// An empty path is a plain false; for other failures TryOpen supplies the reason and VaskFail
// receives it.
bool ArchiveAssetLoader::Open()
{
    if (path_.empty())
        return false;
    dprintf("%s\n", path_.c_str());
    std::string reason;
    if (!TryOpen(reason))
    {
        const std::string what = "archive " + path_ + ": " + reason;
        VaskFail(what.c_str());
    }
    return true;
}

bool ArchiveAssetLoader::TryOpen(std::string &reason)
{
    std::ifstream file(path_, std::ios::binary);
    if (!file.is_open())
    {
        reason = std::string("cannot be opened: ") + strerror(errno);
        return false;
    }
    return ReadArchive(file, reason);
}

bool ArchiveAssetLoader::ReadArchive(std::istream &in, std::string &reason)
{
    // The offset is outside input: it is checked against the real length
    // before anything is allocated or read from it.
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    if (length < 0 || !in.good())
    {
        reason = "its length cannot be read";
        return false;
    }
    VaskInputStream stream(in);
    uint32_t n = 0;
    stream >> n;
    if (!stream.good())
    {
        reason = "it is shorter than the 4 bytes of its table-of-contents offset";
        return false;
    }
    const std::string at = "table-of-contents offset " + std::to_string(n);
    // The offset field itself fills bytes 0 to 3, so no table can start before 4.
    if (n < 4)
    {
        reason = at + " is below 4";
        return false;
    }
    if (static_cast<std::streamoff>(n) > length)
    {
        reason = at + " lies beyond its end (" + std::to_string(length) + " bytes)";
        return false;
    }
    // blockSize_ is an int, so a larger offset would not survive the cast at the end.
    if (n > static_cast<uint32_t>(INT_MAX))
    {
        reason = at + " is beyond the int range";
        return false;
    }
    stream.seekg(n);
    if (!stream.good())
    {
        reason = "cannot seek to its " + at;
        return false;
    }
    std::string toc;
    stream >> toc;
    if (!stream.good())
    {
        reason = "its table of contents at offset " + std::to_string(n) +
                 " cannot be read (truncated, or a length past its end)";
        return false;
    }
    // The nothrow form turns a lack of memory into a reason like the other failures, not an
    // exception.
    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[n]);
    if (!block)
    {
        reason = "no memory for its first " + std::to_string(n) + " bytes";
        return false;
    }
    // Reading the table moved the position, so go back to the start. The block includes the offset
    // field, which lets table positions count from the file's first byte.
    stream.seekg(0);
    if (!stream.good() || !stream.Read(block.get(), n))
    {
        reason = "its first " + std::to_string(n) + " bytes cannot be read";
        return false;
    }
    // Members change only here, after every check, so a failed read leaves the earlier table and
    // block intact.
    toc_.swap(toc);
    block_ = std::move(block);
    blockSize_ = static_cast<int>(n);
    return true;
}

bool ArchiveAssetLoader::LoadResources(AssetManager &manager)
{
    std::istringstream lines(toc_);
    lines.imbue(std::locale::classic());
    std::string line;
    while (std::getline(lines, line))
    {
        // Six fields separated by white space; a line with fewer, or without numbers in the last
        // two, is skipped. "Logo.PNG NONE EN NONE 4 104" gives asset "logo.png", language "en",
        // with 100 bytes from offset 4.
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        std::string name, platform, language, sublanguage;
        unsigned int start = 0, end = 0;
        if (!(fields >> name >> platform >> language >> sublanguage >> start >> end))
            continue;
        // An entry outside the block describes no asset ("-5" read unsigned lands here too).
        if (start > end || end > static_cast<unsigned int>(blockSize_))
            continue;
        // The end is exclusive: it may equal blockSize_, and start equal to end gives an empty
        // asset.
        ArchiveAsset *asset = new ArchiveAsset(block_.get() + start, static_cast<int>(end - start));
        asset->name = ToLower(name);
        asset->platform = KeyFromField(platform);
        asset->language = KeyFromField(language);
        asset->sublanguage = KeyFromField(sublanguage);
        manager.SetAsset(asset);
    }
    return true;
}

// The table text stays, but with a size of 0 a later LoadResources rejects every entry that has
// bytes.
bool ArchiveAssetLoader::Close()
{
    block_.reset();
    blockSize_ = 0;
    return true;
}

// The directory must end with its separator, because the pattern is appended directly. The loaders
// come back unopened, in ascending number order, and the caller must delete them.
std::vector<ArchiveAssetLoader *> ArchiveAssetLoader::GetArchiveAssetLoaders(std::string directory, std::string key)
{
    dprintf("%s\n", directory.c_str());
    if (!wxDirExists(wxPathOnly(ToWx(directory))))
    {
        const std::string what = "directory " + directory + " does not exist";
        VaskFail(what.c_str());
    }

    const std::string extension = "." + MASHEXTENTION;
    const std::string lowerKey = ToLower(key);
    std::vector<filesort> found;
    for (const std::string &path : ListMatchingFiles(directory + "*.*"))
    {
        const size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        // The extension must match in exact case, unlike the key, and a bare ".vkm" is refused.
        if (name.size() <= extension.size() ||
            name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        if (name.size() < lowerKey.size() || ToLower(name.substr(0, lowerKey.size())) != lowerKey)
            continue;
        size_t i = lowerKey.size();
        if (i >= name.size() || name[i] != '_')
            continue;
        const size_t first = ++i;
        while (i < name.size() && name[i] >= '0' && name[i] <= '9')
            ++i;
        // For key "Main", "main_2.vkm" and "MAIN_10_x.vkm" pass, with 2 sorted before 10;
        // "main_.vkm" and "main_2a.vkm" do not.
        if (i == first || i >= name.size() || (name[i] != '.' && name[i] != '_'))
            continue;
        int number = 0;
        const auto [end, error] = std::from_chars(name.data() + first, name.data() + i, number);
        if (error != std::errc() || end != name.data() + i)
            continue; // too long for an int: no archive
        found.push_back(filesort{path, name, number});
    }
    // Equal numbers keep the listing's (name) order.
    std::stable_sort(found.begin(), found.end(),
                     [](const filesort &a, const filesort &b) { return a.number < b.number; });

    std::vector<ArchiveAssetLoader *> loaders;
    loaders.reserve(found.size());
    for (const filesort &f : found)
        loaders.push_back(new ArchiveAssetLoader(f.path.c_str()));
    return loaders;
}
