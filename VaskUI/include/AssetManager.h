// The store of every interface resource: it owns the loaders and the assets they
// register, and answers a name with the best asset for the current platform,
// language and sub-language.
#ifndef VASKUI_ASSETMANAGER_H
#define VASKUI_ASSETMANAGER_H

#include <map>
#include <string>
#include <vector>

#include "Asset.h"
#include "AssetLoader.h"

class AssetManager
{
public:
    AssetManager() = default;
    AssetManager(const AssetManager &) = delete;
    AssetManager &operator=(const AssetManager &) = delete;
    virtual ~AssetManager();

    // Takes ownership; loaders run in the order they were given.
    bool SetAssetLoader(AssetLoader *loader);
    // Opens every loader in order and lets it register its assets; no loader,
    // or a loader that fails, stops the program.
    bool LoadAssets();

    void SetPlatform(const char *platform);          // case kept
    void GetPlatform(std::string &platform) const;
    void SetLanguage(const char *language, const char *sublanguage);  // lower-cased
    void GetLanguage(std::string &language, std::string &sublanguage) const;

    // Takes ownership of an asset whose keys are already lower-case; replaces
    // (deletes) the one stored asset with the same four keys.
    bool SetAsset(Asset *asset);
    // The best asset for the current keys; a miss answers false and leaves out alone.
    bool GetAsset(const char *name, Asset *&out) const;
    bool GetBestAsset(Asset *&out, const char *name, const char *platform, const char *language,
                      const char *sublanguage) const;

    // Close on every asset in store order, then on every loader.
    void CloseAll();
    // Releases everything the manager owns; the keys, the special info and the
    // message texts stay. Safe on an empty manager.
    void Clear();
    // Every asset, then every loader (archive assets point into their loader's memory).
    void ClearAssets();

    // An untyped pointer lent to image scripts; the manager never uses or frees it.
    void *GetSpecialInfo() const { return specialInfo_; }
    void SetSpecialInfo(void *info) { specialInfo_ = info; }

    // Read-only views for callers that walk the store.
    const std::multimap<std::string, Asset *> &Assets() const { return assets_; }
    const std::vector<AssetLoader *> &Loaders() const { return loaders_; }

private:
    std::string platform_;
    std::string language_;
    std::string sublanguage_;
    // By name; entries of one name in registration order.
    std::multimap<std::string, Asset *> assets_;
    std::vector<AssetLoader *> loaders_;
    void *specialInfo_ = nullptr;
};

extern AssetManager *g_VaskAsset;

#endif
