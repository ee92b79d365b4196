/*
 * Searches seven directory levels below a root, from the general to the specific, and hands the
 * files found to the asset manager. LoadResources takes language and platform from the manager,
 * then LoadLevel makes one FileAsset per file, keyed by lower-case name, platform, language and
 * sublanguage. No file content is read here. Init has to set the root first.
 */
#include "FileAssetLoader.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include "AssetManager.h"
#include "DirListing.h"
#include "FileAsset.h"
#include "VaskStrings.h"
#include "VaskText.h"

bool DoesDirExist(const wxString &pattern)
{
    // Tests the part before the last separator, so the wildcard plays no role.
    return wxDirExists(wxPathOnly(pattern));
}

bool FileAssetLoader::Init(const std::string &root)
{
    // A root of one character, such as "/", is refused and the earlier root stays.
    if (root.size() < 2)
        return false;
    root_ = root;
    return true;
}

void FileAssetLoader::SetPlatform(const char *platform)
{
    platform_ = platform ? platform : "";
}

void FileAssetLoader::SetLanguage(const char *language, const char *sublanguage)
{
    language_ = language ? language : "";
    sublanguage_ = sublanguage ? sublanguage : "";
}

bool FileAssetLoader::LoadResources(AssetManager &manager)
{
    std::string platform, language, sublanguage;
    manager.GetLanguage(language, sublanguage);
    manager.GetPlatform(platform);
    SetLanguage(language.c_str(), sublanguage.c_str());
    SetPlatform(platform.c_str());

    const std::string generic = "Generic";
    const std::string &P = platform_, &L = language_, &S = sublanguage_;
    const std::string none;
    // Every level path runs the root straight into the level's part, as the root
    // includes its "/"; empty keys make doubled slashes, not wildcards.
    LoadLevel(manager, root_ + "*.*", none, none, none);
    LoadLevel(manager, root_ + generic + "/*.*", generic, none, none);
    LoadLevel(manager, root_ + P + "/*.*", P, none, none);
    LoadLevel(manager, root_ + generic + "/" + L + "/*.*", generic, L, none);
    LoadLevel(manager, root_ + P + "/" + L + "/*.*", P, L, none);
    LoadLevel(manager, root_ + generic + "/" + L + "/" + S + "/*.*", generic, L, S);
    LoadLevel(manager, root_ + P + "/" + L + "/" + S + "/*.*", P, L, S);
    return true;
}

void FileAssetLoader::LoadLevel(AssetManager &manager, const std::string &pattern, const std::string &platform,
                                const std::string &language, const std::string &sublanguage)
{
    // A level without a directory is skipped, so a root need not have them all.
    if (!DoesDirExist(ToWx(pattern)))
        return;
    for (const std::string &path : ListMatchingFiles(pattern))
    {
        wxString base, ext;
        wxFileName::SplitPath(ToWx(path), nullptr, &base, &ext);
        FileAsset *asset = new FileAsset(path.c_str());
        // "Arrow.PNG" becomes "arrow.png"; a name without an extension keeps the dot, so "README"
        // becomes "readme.".
        asset->name = ToLower(FromWx(base) + "." + FromWx(ext));
        asset->platform = ToLower(platform);
        asset->language = ToLower(language);
        asset->sublanguage = ToLower(sublanguage);
        manager.SetAsset(asset);
    }
}
