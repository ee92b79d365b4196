// Text assets held in memory for the tests of the text loaders and databases:
// the bytes become their text as an archive entry's do (CR LF and lone CR to LF).
#ifndef VASKUI_TEXT_ASSET_SUPPORT_H
#define VASKUI_TEXT_ASSET_SUPPORT_H

#include <string>

#include "Asset.h"
#include "AssetManager.h"
#include "VaskStrings.h"

class MemoryTextAsset : public Asset
{
public:
    MemoryTextAsset(const std::string &assetName, const std::string &bytes) : bytes_(bytes)
    {
        name = ToLower(assetName);
    }
    bool Open() override
    {
        ++opens;
        return true;
    }
    bool Close() override
    {
        ++closes;
        return true;
    }
    unsigned char *GetDataPtr() override { return reinterpret_cast<unsigned char *>(&bytes_[0]); }
    const char *GetTextPtr() override
    {
        text_ = TextFromBytes(reinterpret_cast<const unsigned char *>(bytes_.data()), static_cast<int>(bytes_.size()));
        return text_.c_str();
    }
    int GetSize() override { return static_cast<int>(bytes_.size()); }

    int opens = 0, closes = 0;

private:
    std::string bytes_;
    std::string text_;
};

// Registers the bytes under the name with empty keys; the manager owns the asset.
inline MemoryTextAsset *AddTextAsset(AssetManager &manager, const std::string &name, const std::string &bytes)
{
    auto *asset = new MemoryTextAsset(name, bytes);
    manager.SetAsset(asset);
    return asset;
}

#endif
