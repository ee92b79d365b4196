#define VASK_SOURCE "src/AssetManager"
#include "AssetManager.h"

#include "VaskAssert.h"
#include "VaskStrings.h"

namespace {

const char *OrEmpty(const char *s)
{
    return s ? s : "";
}

} // namespace

AssetManager::~AssetManager()
{
    Clear();
}

bool AssetManager::SetAssetLoader(AssetLoader *loader)
{
    if (loader)
        loaders_.push_back(loader);
    return true;
}

bool AssetManager::LoadAssets()
{
    VaskAssert(!loaders_.empty());
    for (AssetLoader *loader : loaders_)
    {
        const bool opened = loader->Open();
        VaskAssert(opened);
        const bool loaded = loader->LoadResources(*this);
        VaskAssert(loaded);
    }
    return true;
}

void AssetManager::SetPlatform(const char *platform)
{
    platform_ = OrEmpty(platform);
}

void AssetManager::GetPlatform(std::string &platform) const
{
    platform = platform_;
}

void AssetManager::SetLanguage(const char *language, const char *sublanguage)
{
    language_ = ToLower(OrEmpty(language));
    sublanguage_ = ToLower(OrEmpty(sublanguage));
}

void AssetManager::GetLanguage(std::string &language, std::string &sublanguage) const
{
    language = language_;
    sublanguage = sublanguage_;
}

bool AssetManager::SetAsset(Asset *asset)
{
    if (!asset)
        return true;
    auto range = assets_.equal_range(asset->name);
    for (auto it = range.first; it != range.second; ++it)
    {
        Asset *old = it->second;
        if (old == asset)
            return true; // already ours: registering it twice must not delete it
        if (old->IsEqual(asset->name.c_str(), asset->platform.c_str(), asset->language.c_str(),
                         asset->sublanguage.c_str()))
        {
            assets_.erase(it);
            delete old;
            break;
        }
    }
    // multimap::insert places it behind the entries of its name.
    assets_.insert(std::make_pair(asset->name, asset));
    return true;
}

bool AssetManager::GetAsset(const char *name, Asset *&out) const
{
    return GetBestAsset(out, name, platform_.c_str(), language_.c_str(), sublanguage_.c_str());
}

bool AssetManager::GetBestAsset(Asset *&out, const char *name, const char *platform, const char *language,
                                const char *sublanguage) const
{
    const std::string n = ToLower(OrEmpty(name));
    const std::string p = ToLower(OrEmpty(platform));
    const std::string l = ToLower(OrEmpty(language));
    const std::string s = ToLower(OrEmpty(sublanguage));
    static const std::string generic = ToLower("Generic");
    static const std::string none;
    // Most specific language level first; at each level the platform before generic.
    const std::string *passes[7][3] = {
        {&p, &l, &s}, {&generic, &l, &s}, {&p, &l, &none}, {&generic, &l, &none},
        {&p, &none, &none}, {&generic, &none, &none}, {&none, &none, &none},
    };
    const auto range = assets_.equal_range(n);
    if (range.first == range.second)
        return false;
    for (const auto &pass : passes)
        for (auto it = range.first; it != range.second; ++it)
            if (it->second->IsEqual(n.c_str(), pass[0]->c_str(), pass[1]->c_str(), pass[2]->c_str()))
            {
                out = it->second;
                return true;
            }
    return false;
}

void AssetManager::CloseAll()
{
    for (auto &entry : assets_)
        entry.second->Close();
    for (AssetLoader *loader : loaders_)
        loader->Close();
}

void AssetManager::Clear()
{
    ClearAssets();
}

void AssetManager::ClearAssets()
{
    for (auto &entry : assets_)
    {
        Asset *asset = entry.second;
        entry.second = nullptr;
        delete asset;
    }
    assets_.clear();
    for (AssetLoader *&slot : loaders_)
    {
        AssetLoader *loader = slot;
        slot = nullptr;
        delete loader;
    }
    loaders_.clear();
}
