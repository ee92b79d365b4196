/*
 * Builds small archives from lists of entries and checks them from both ends: read back through an
 * ArchiveAssetLoader feeding an AssetManager, and compared byte by byte with the expected layout.
 * BuildResourceArchive composes the bytes in memory, and WriteResourceArchive puts the same bytes
 * at a path, so one serves as the reference for the other. Failed writes are checked for their
 * reason and for what they leave on disk. Each test works in its own temporary directory, so no
 * archive carries over.
 */
#include "WriteResourceArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ArchiveAssetLoader.h"
#include "AssetManager.h"
#include "AssetTestSupport.h"

namespace {

TEST(WriteResourceArchiveTest, ReaderGetsBackEveryEntry)
{
    TempDir dir;
    const std::string path = dir.path + "VG01_1.vkm";
    // The explicit length 7 keeps the zero byte inside the PNG bytes; a string made from the plain
    // literal would end there.
    const std::vector<ResourceArchiveEntry> entries = {
        {"Skin.PNG", "Linux", "", "", std::string("\x89PNG\0\r\n", 7)},
        {"menu.txt", "Generic", "English", "American", "1 File\r\n2 Quit"},
        {"empty.txt", "", "", "", ""},
        {"keys.txt", "NONE", "none", "", "a key NONE stays the key none"},
    };
    std::string problem;
    ASSERT_TRUE(WriteResourceArchive(path, entries, &problem)) << problem;

    AssetManager m;
    // The pointer is kept because the table of contents is read through it after the load.
    auto *loader = new ArchiveAssetLoader(path.c_str());
    m.SetAssetLoader(loader);
    ASSERT_TRUE(m.LoadAssets());
    ASSERT_EQ(m.Assets().size(), entries.size());
    Asset *a = nullptr;
    // The stored name is Skin.PNG and the platform Linux, so this lookup succeeds only if letter
    // case does not matter.
    ASSERT_TRUE(m.GetBestAsset(a, "skin.png", "linux", "", ""));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(a->GetDataPtr()), a->GetSize()), entries[0].bytes);
    ASSERT_TRUE(m.GetBestAsset(a, "menu.txt", "linux", "english", "american"));
    EXPECT_EQ(a->platform, "generic");
    // Text loses its CR on reading, while the CR LF inside the PNG above comes back untouched.
    EXPECT_STREQ(a->GetTextPtr(), "1 File\n2 Quit");
    ASSERT_TRUE(m.GetBestAsset(a, "empty.txt", "", "", ""));
    EXPECT_EQ(a->GetSize(), 0);
    ASSERT_TRUE(m.GetBestAsset(a, "keys.txt", "none", "none", ""));
    EXPECT_EQ(a->platform, "none");
    // Empty keys are written as NONE.
    EXPECT_NE(loader->GetTableOfContents().find("empty.txt NONE NONE NONE "), std::string::npos);
}

TEST(WriteResourceArchiveTest, RefusesNamesAndKeysTheTableCannotHold)
{
    struct Case
    {
        const char *what;
        ResourceArchiveEntry entry;
        const char *reason;
    } cases[] = {
        {"empty name", {"", "", "", "", "x"}, "empty name"},
        {"space in name", {"my skin.png", "", "", "", "x"}, "white space"},
        {"tab in platform", {"a.png", "Li\tnux", "", "", "x"}, "white space"},
        {"LF in language", {"a.png", "", "eng\nlish", "", "x"}, "white space"},
        {"CR in sub-language", {"a.png", "", "english", "us\r", "x"}, "white space"},
    };
    TempDir dir;
    const std::string path = dir.Write("VG01_1.vkm", "earlier archive");
    for (const Case &c : cases)
    {
        std::string problem;
        // A valid entry stands before the bad one, so one bad entry must refuse the whole list.
        EXPECT_FALSE(WriteResourceArchive(path, {{"ok.txt", "", "", "", "fine"}, c.entry}, &problem)) << c.what;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.what << ": " << problem;
        EXPECT_EQ(ReadAll(path), "earlier archive") << c.what;
    }
    // An empty path fails too, here without a string to take the reason.
    EXPECT_FALSE(WriteResourceArchive("", {}));
}

TEST(WriteResourceArchiveTest, ReplacesAtomicallyAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const std::string path = dir.Write("VG01_1.vkm", "earlier archive");
    ASSERT_TRUE(WriteResourceArchive(path, {{"a.txt", "", "", "", "new"}}));
    std::string bytes;
    ASSERT_TRUE(BuildResourceArchive({{"a.txt", "", "", "", "new"}}, bytes));
    EXPECT_EQ(ReadAll(path), bytes);
    std::vector<std::string> files;
    for (const auto &e : std::filesystem::directory_iterator(dir.path))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"VG01_1.vkm"});

    std::string problem;
    // No directory named missing exists, so the write fails although an empty list holds no bad
    // entry.
    EXPECT_FALSE(WriteResourceArchive(dir.path + "missing/VG01_2.vkm", {}, &problem));
    EXPECT_NE(problem.find("missing/VG01_2.vkm"), std::string::npos) << problem;
}

TEST(WriteResourceArchiveTest, LayoutIsOffsetBytesThenTable)
{
    std::string bytes;
    ASSERT_TRUE(BuildResourceArchive({{"a.txt", "", "", "", "AB"}, {"b.txt", "linux", "", "", "C"}}, bytes));
    // The last two numbers are start and end offsets, the end exclusive. The data begins after
    // four leading bytes: AB covers 4 to 6 and C covers 6 to 7.
    const std::string toc = "a.txt NONE NONE NONE 4 6\nb.txt linux NONE NONE 6 7\n";
    EXPECT_EQ(bytes, RawArchive("ABC", toc));
}

} // namespace
