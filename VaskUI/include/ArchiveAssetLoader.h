// The loader of one resource archive: a 32-bit offset N of the table of
// contents, the assets' bytes, then at N the table of contents as one engine
// string whose lines are "name platform language sub-language start end"
// ("NONE" for an empty key). Bytes [0, N) are read into one block, so the
// offsets are file offsets into it.
#ifndef VASKUI_ARCHIVEASSETLOADER_H
#define VASKUI_ARCHIVEASSETLOADER_H

#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "AssetLoader.h"

// One archive found while listing the application directory.
struct filesort
{
    std::string path;
    std::string name;
    int number = 0;
};

class ArchiveAssetLoader : public AssetLoader
{
public:
    ArchiveAssetLoader() = default;
    explicit ArchiveAssetLoader(const char *path);
    ArchiveAssetLoader(const ArchiveAssetLoader &) = delete;
    ArchiveAssetLoader &operator=(const ArchiveAssetLoader &) = delete;
    ~ArchiveAssetLoader() override = default;

    // Registers one entry per valid line of the table of contents; lines that
    // are short, not numbers, or outside [0, N) are skipped. Call after Open.
    bool LoadResources(AssetManager &manager) override;
    // False for an empty path; an archive that cannot be read stops the
    // program, naming the archive and the reason.
    bool Open() override;
    // Frees the block; the table of contents stays.
    bool Close() override;

    // Open's reading without the stop: false with the reason, and the loader
    // unchanged, when the archive cannot be read.
    bool TryOpen(std::string &reason);
    // The same over any seekable stream of archive bytes.
    bool ReadArchive(std::istream &in, std::string &reason);

    // The archives of a directory (ending in "/") whose names are key "_"
    // number ("." or "_") ... ".vkm", in ascending order of their numbers, the
    // name order for equal numbers. A missing directory stops the program.
    static std::vector<ArchiveAssetLoader *> GetArchiveAssetLoaders(std::string directory, std::string key);

    const std::string &GetPath() const { return path_; }
    const std::string &GetTableOfContents() const { return toc_; }
    const unsigned char *GetBlock() const { return block_.get(); }
    int GetBlockSize() const { return blockSize_; }

private:
    std::string path_;
    std::string toc_;
    std::unique_ptr<unsigned char[]> block_;
    int blockSize_ = 0;
};

#endif
