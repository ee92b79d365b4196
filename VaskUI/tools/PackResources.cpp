/*
 * Turns a folder tree into archive entries and hands them to the archive writer. Collecting runs
 * in two passes: the first walks the folders and keeps the matching paths, the second goes through
 * them in sorted order, derives the keys, rejects clashes and reads the bytes. File contents are
 * therefore read only after the whole tree has been listed and its depth checked.
 */
#include "PackResources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>

#include "VaskStrings.h"

namespace fs = std::filesystem;

namespace {

// The constant false lets a caller record the reason and leave in one return statement. A null
// problem drops the reason.
bool Fail(std::string *problem, const std::string &why)
{
    if (problem)
        *problem = why;
    return false;
}

bool ReadFile(const fs::path &path, std::string &bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

struct Found
{
    std::vector<std::string> folders; // below the root
    std::string name;
    fs::path path;
};

} // namespace

const std::vector<std::string> &DefaultPackedExtensions()
{
    static const std::vector<std::string> extensions = {"png", "sts", "lbs"};
    return extensions;
}

bool CollectResourceTree(const std::string &root, const std::vector<std::string> &extensions,
                         std::vector<ResourceArchiveEntry> &entries, std::string *problem)
{
    std::error_code ec;
    if (!fs::is_directory(root, ec))
        return Fail(problem, "no resource folder " + root);
    std::vector<Found> found;
    fs::recursive_directory_iterator it(root, ec), end;
    if (ec)
        return Fail(problem, "cannot list " + root + ": " + ec.message());
    for (; it != end; it.increment(ec))
    {
        if (ec)
            return Fail(problem, "cannot list " + root + ": " + ec.message());
        if (!it->is_regular_file(ec))
            continue;
        // Taken relative to root, so the folders leading to root itself never count as keys.
        const fs::path relative = it->path().lexically_relative(root);
        const std::string name = relative.filename().string();
        // Only the part after the last dot counts: "a.b.png" gives "png". A name without a dot is
        // skipped.
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos ||
            std::find(extensions.begin(), extensions.end(), name.substr(dot + 1)) == extensions.end())
            continue;
        Found f;
        for (const fs::path &part : relative.parent_path())
            f.folders.push_back(part.string());
        if (f.folders.size() > 3)
            return Fail(problem, relative.string() + " lies deeper than platform/language/sub-language");
        f.name = name;
        f.path = it->path();
        found.push_back(f);
    }
    // A shorter folder list sorts before a longer one that begins with it, so files at the root
    // come first.
    std::sort(found.begin(), found.end(),
              [](const Found &a, const Found &b) { return std::tie(a.folders, a.name) < std::tie(b.folders, b.name); });

    std::vector<ResourceArchiveEntry> out;
    std::set<std::tuple<std::string, std::string, std::string, std::string>> seen;
    for (const Found &f : found)
    {
        ResourceArchiveEntry e;
        e.name = f.name;
        if (f.folders.size() > 0)
            e.platform = f.folders[0];
        if (f.folders.size() > 1)
            e.language = f.folders[1];
        if (f.folders.size() > 2)
            e.sublanguage = f.folders[2];
        // "Logo.png" and "logo.png" in one folder clash here, as do equal names under "Mac" and
        // "mac".
        if (!seen.insert({ToLower(e.name), ToLower(e.platform), ToLower(e.language), ToLower(e.sublanguage)}).second)
            return Fail(problem, f.path.string() + " has the name and level of another file (case is not kept)");
        if (!ReadFile(f.path, e.bytes))
            return Fail(problem, "cannot read " + f.path.string());
        out.push_back(std::move(e));
    }
    // Assigned only at the end, so a failure leaves the caller's entries untouched.
    entries = std::move(out);
    return true;
}

bool PackResourceTree(const std::string &root, const std::string &archive, const std::vector<std::string> &extensions,
                      std::string *problem)
{
    std::vector<ResourceArchiveEntry> entries;
    // The archive is not touched when collecting fails.
    return CollectResourceTree(root, extensions, entries, problem) && WriteResourceArchive(archive, entries, problem);
}
