// Helpers of the asset tests: a temporary folder per test, files written into
// it, raw archives with any table of contents, and an asset and a loader that
// record what is done to them.
#ifndef VASKUI_ASSET_TEST_SUPPORT_H
#define VASKUI_ASSET_TEST_SUPPORT_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Asset.h"
#include "AssetLoader.h"
#include "AssetManager.h"
#include "VaskStream.h"

class TempDir
{
public:
    TempDir()
    {
        char tmpl[] = "/tmp/vaskui-assets-XXXXXX";
        const char *made = mkdtemp(tmpl);
        path = made ? std::string(made) + "/" : std::string();
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    // The path of a file below the folder; its directories are made.
    std::string File(const std::string &relative) const
    {
        const std::string full = path + relative;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        return full;
    }
    std::string Write(const std::string &relative, const std::string &bytes) const
    {
        const std::string full = File(relative);
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }
    std::string Dir(const std::string &relative) const
    {
        std::filesystem::create_directories(path + relative);
        return path + relative;
    }

    std::string path; // ends with "/"
};

inline std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The archive layout with everything chosen by the test: the offset N as
// stored, the bytes after it, then the table of contents as an engine string.
inline std::string RawArchive(uint32_t n, const std::string &body, const std::string &toc)
{
    std::ostringstream out(std::ios::binary);
    VaskOutputStream stream(out);
    stream << n;
    stream.Write(body.data(), body.size());
    stream << toc;
    return out.str();
}

// A well-formed archive with the given table of contents after body.
inline std::string RawArchive(const std::string &body, const std::string &toc)
{
    return RawArchive(static_cast<uint32_t>(4 + body.size()), body, toc);
}

// An asset of fixed keys that logs its Close and its destruction.
class RecordingAsset : public Asset
{
public:
    RecordingAsset(const std::string &tag, std::vector<std::string> *log, const std::string &n,
                   const std::string &p = "", const std::string &l = "", const std::string &s = "")
        : tag_(tag), log_(log)
    {
        name = n;
        platform = p;
        language = l;
        sublanguage = s;
    }
    ~RecordingAsset() override
    {
        if (log_)
            log_->push_back("delete " + tag_);
    }
    bool Open() override { return true; }
    bool Close() override
    {
        if (log_)
            log_->push_back("close " + tag_);
        return true;
    }
    unsigned char *GetDataPtr() override { return nullptr; }
    const char *GetTextPtr() override { return tag_.c_str(); }
    int GetSize() override { return 0; }

    const std::string &Tag() const { return tag_; }

private:
    std::string tag_;
    std::vector<std::string> *log_;
};

inline std::string TagOf(Asset *a)
{
    auto *r = dynamic_cast<RecordingAsset *>(a);
    return r ? r->Tag() : std::string("?");
}

// A loader whose answers the test chooses; it registers what `load` makes.
class RecordingLoader : public AssetLoader
{
public:
    RecordingLoader(const std::string &tag, std::vector<std::string> *log) : tag_(tag), log_(log) {}
    ~RecordingLoader() override { log_->push_back("delete " + tag_); }
    bool LoadResources(AssetManager &manager) override
    {
        log_->push_back("load " + tag_);
        if (load)
            load(manager);
        return loadAnswer;
    }
    bool Open() override
    {
        log_->push_back("open " + tag_);
        return openAnswer;
    }
    bool Close() override
    {
        log_->push_back("close " + tag_);
        return true;
    }

    bool openAnswer = true;
    bool loadAnswer = true;
    std::function<void(AssetManager &)> load;

private:
    std::string tag_;
    std::vector<std::string> *log_;
};

#endif
