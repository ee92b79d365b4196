// An entry of a loaded resource archive: a view into its loader's memory block,
// valid while the loader holds the block.
#ifndef VASKUI_ARCHIVEASSET_H
#define VASKUI_ARCHIVEASSET_H

#include <string>

#include "Asset.h"

class ArchiveAsset : public Asset
{
public:
    ArchiveAsset() = default;
    // The data belongs to the loader; the asset never frees it.
    ArchiveAsset(unsigned char *data, int size) : size_(size), data_(data) {}
    // Nothing in the program copies entries; a copy starts empty.
    ArchiveAsset(const ArchiveAsset &) : Asset() {}
    ArchiveAsset &operator=(const ArchiveAsset &) = delete;
    ~ArchiveAsset() override = default;

    bool Open() override { return true; }
    bool Close() override { return true; }
    unsigned char *GetDataPtr() override { return data_; }
    // Built on the first call and kept.
    const char *GetTextPtr() override;
    int GetSize() override { return size_; }

private:
    std::string text_;
    bool textBuilt_ = false;
    int size_ = 0;
    unsigned char *data_ = nullptr;
};

#endif
