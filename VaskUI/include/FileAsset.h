// One file of the resource tree. It holds no bytes until opened; the text form
// is built at the first GetTextPtr and kept for the asset's life, even when a
// later Open reads new bytes.
#ifndef VASKUI_FILEASSET_H
#define VASKUI_FILEASSET_H

#include <memory>
#include <string>

#include "Asset.h"

class FileAsset : public Asset
{
public:
    FileAsset() = default;
    explicit FileAsset(const char *path);
    // Nothing in the program copies assets; a copy starts empty and closed so
    // that no two assets own one array.
    FileAsset(const FileAsset &) : Asset() {}
    FileAsset &operator=(const FileAsset &) = delete;
    ~FileAsset() override = default;

    // Reads the whole file. A file that cannot be opened or read, or that is
    // longer than an int counts, opens empty (size 0) and says why on stderr.
    bool Open() override;
    bool Close() override;
    unsigned char *GetDataPtr() override;    // null while closed
    const char *GetTextPtr() override;       // null while closed
    int GetSize() override { return size_; } // -1 while closed

    const std::string &GetPath() const { return path_; }
    bool IsOpen() const { return open_; }

private:
    std::string path_;
    std::unique_ptr<unsigned char[]> data_;
    bool open_ = false;
    int size_ = -1;
    std::string text_;
    bool textBuilt_ = false;
    bool readFailed_ = false; // the last Open found no bytes to read
};

#endif
