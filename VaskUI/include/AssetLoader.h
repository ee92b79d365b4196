// A source of assets: a resource archive or the resource tree.
#ifndef VASKUI_ASSETLOADER_H
#define VASKUI_ASSETLOADER_H

class AssetManager;

class AssetLoader
{
public:
    virtual ~AssetLoader() = default;
    // Creates one asset per resource, keys lower-cased, and hands each to
    // AssetManager::SetAsset.
    virtual bool LoadResources(AssetManager &manager) = 0;
    virtual bool Open() = 0;
    virtual bool Close() = 0;
};

#endif
