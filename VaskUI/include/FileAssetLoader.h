// The loader of the resource directory tree: seven directories under the root,
// from generic to platform-, language- and sub-language-specific.
#ifndef VASKUI_FILEASSETLOADER_H
#define VASKUI_FILEASSETLOADER_H

#include <string>

#include <wx/string.h>

#include "AssetLoader.h"

class FileAssetLoader : public AssetLoader
{
public:
    FileAssetLoader() = default;
    ~FileAssetLoader() override = default;

    // The root includes its trailing "/"; one of fewer than two characters is
    // refused and the root stays as it was.
    bool Init(const std::string &root);
    void SetPlatform(const char *platform);
    void SetLanguage(const char *language, const char *sublanguage);

    // Registers every file of each existing level; reads no file contents.
    bool LoadResources(AssetManager &manager) override;
    bool Open() override { return true; }
    bool Close() override { return true; }

    const std::string &GetRoot() const { return root_; }

private:
    void LoadLevel(AssetManager &manager, const std::string &pattern, const std::string &platform,
                   const std::string &language, const std::string &sublanguage);

    std::string root_;
    std::string platform_;
    std::string language_;
    std::string sublanguage_;
};

// Does the directory part of a path (a listing pattern) exist as a directory?
bool DoesDirExist(const wxString &pattern);

#endif
