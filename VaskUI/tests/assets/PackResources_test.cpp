// The packer of the application directory's archive: keys from the tree's
// levels, a fixed entry order, and archives the toolkit's reader accepts.
#include "PackResources.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ArchiveAssetLoader.h"
#include "AssetManager.h"
#include "AssetTestSupport.h"

namespace {

using Keys = std::tuple<std::string, std::string, std::string, std::string, std::string>;

// Flattens each entry to a tuple, so that one EXPECT_EQ compares names, all three levels, contents
// and the order of the whole list.
std::vector<Keys> Listed(const std::vector<ResourceArchiveEntry> &entries)
{
    std::vector<Keys> out;
    for (const ResourceArchiveEntry &e : entries)
        out.emplace_back(e.name, e.platform, e.language, e.sublanguage, e.bytes);
    return out;
}

// Each packed file's content names its own level, so a test that reads the bytes back can tell
// which of several files with the same name was found. Everything lies under r/, which keeps an
// archive written beside that folder out of the tree being packed.
void WriteTree(const TempDir &dir, bool reversed)
{
    std::vector<std::pair<std::string, std::string>> files = {
        {"r/b.png", "root b"},
        {"r/a.sts", "root a"},
        {"r/notes.txt", "not packed"},
        {"r/Generic/button.png", "generic"},
        {"r/Generic/English/button.png", "english"},
        {"r/Generic/English/American/button.png", "american"},
        {"r/Linux/list.lbs", "linux"},
        {"r/Linux/menu.mnu", "not packed"},
        {"r/Generic/skin.PNG", "extension case differs: not packed"},
    };
    // Creating the files in the opposite order may change the order in which the file system lists
    // them, and the packer's output must not depend on that.
    if (reversed)
        std::reverse(files.begin(), files.end());
    for (const auto &f : files)
        dir.Write(f.first, f.second);
}

TEST(PackResources, FoldersGiveTheKeysAndTheOrderIsFixed)
{
    TempDir dir;
    WriteTree(dir, false);
    std::vector<ResourceArchiveEntry> entries;
    std::string problem;
    ASSERT_TRUE(CollectResourceTree(dir.path + "r", DefaultPackedExtensions(), entries, &problem)) << problem;
    // Nine files are written and six come back: the .txt, the .mnu and the upper-case .PNG are
    // left out. A level with no folder gives an empty string, so r/a.sts has three empty keys,
    // while r/Generic/English/button.png lacks only the sublanguage. Vector equality makes the
    // order part of the expectation.
    EXPECT_EQ(Listed(entries), (std::vector<Keys>{
                                   {"a.sts", "", "", "", "root a"},
                                   {"b.png", "", "", "", "root b"},
                                   {"button.png", "Generic", "", "", "generic"},
                                   {"button.png", "Generic", "English", "", "english"},
                                   {"button.png", "Generic", "English", "American", "american"},
                                   {"list.lbs", "Linux", "", "", "linux"},
                               }));
}

TEST(PackResources, TheSameTreeGivesTheSameBytesWhateverItsHistory)
{
    TempDir one, two;
    WriteTree(one, false);
    WriteTree(two, true);
    std::string problem;
    ASSERT_TRUE(PackResourceTree(one.path + "r", one.path + "VG01_1.vkm", DefaultPackedExtensions(), &problem))
        << problem;
    ASSERT_TRUE(PackResourceTree(two.path + "r", two.path + "VG01_1.vkm", DefaultPackedExtensions(), &problem))
        << problem;
    const std::string bytes = ReadAll(one.path + "VG01_1.vkm");
    // Without this check, two archives that both read back as empty would pass the comparison
    // below.
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(ReadAll(two.path + "VG01_1.vkm"), bytes);
}

TEST(PackResources, TheReaderFindsEveryEntryUnderTheStartUpKeys)
{
    TempDir dir;
    WriteTree(dir, false);
    std::string problem;
    ASSERT_TRUE(PackResourceTree(dir.path + "r", dir.path + "VG01_1.vkm", DefaultPackedExtensions(), &problem));
    AssetManager manager;
    manager.SetLanguage("English", "American");
    manager.SetPlatform("Linux");
    manager.SetAssetLoader(new ArchiveAssetLoader((dir.path + "VG01_1.vkm").c_str()));
    ASSERT_TRUE(manager.LoadAssets());
    std::string text;
    // The name is asked for in capitals but was packed as button.png, so the lookup has to ignore
    // case. The generic, english and american entries all fit these keys.
    ASSERT_TRUE(manager.LoadText("BUTTON.png", text));
    EXPECT_EQ(text, "american"); // the most specific level wins
    ASSERT_TRUE(manager.LoadText("list.lbs", text));
    EXPECT_EQ(text, "linux");
    ASSERT_TRUE(manager.LoadText("a.sts", text));
    EXPECT_EQ(text, "root a");
    EXPECT_FALSE(manager.LoadText("notes.txt", text));

    // With French set, neither English entry fits, so the lookup falls back to the Generic one,
    // although the platform is Linux.
    AssetManager french;
    french.SetLanguage("French", "");
    french.SetPlatform("Linux");
    french.SetAssetLoader(new ArchiveAssetLoader((dir.path + "VG01_1.vkm").c_str()));
    ASSERT_TRUE(french.LoadAssets());
    ASSERT_TRUE(french.LoadText("button.png", text));
    EXPECT_EQ(text, "generic");
}

TEST(PackResources, ProblemsAreReportedAndNothingIsWritten)
{
    // Each row gives a tree that must be refused and a fragment of the expected message. Matching
    // only a fragment leaves the rest of the wording free. The first row has four folder levels
    // where the keys have room for three: platform, language and sublanguage.
    const struct
    {
        const char *what;
        std::vector<std::string> files;
        std::string problem;
    } cases[] = {
        {"too deep", {"r/Generic/English/American/Extra/x.png"}, "deeper"},
        {"names that differ in case only", {"r/Generic/Skin.png", "r/Generic/skin.png"}, "name and level"},
        {"levels that differ in case only", {"r/Linux/x.png", "r/linux/x.png"}, "name and level"},
        {"white space in a name", {"r/my skin.png"}, "white space"},
    };
    for (const auto &c : cases)
    {
        TempDir dir;
        // Every file has the same content, so a clash depends on names and levels, not on
        // differing bytes. The two rows that differ only in case need a file system that keeps
        // such names apart; elsewhere the second write would land in the first file.
        for (const std::string &f : c.files)
            dir.Write(f, "x");
        std::string problem;
        EXPECT_FALSE(PackResourceTree(dir.path + "r", dir.path + "out.vkm", DefaultPackedExtensions(), &problem))
            << c.what;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
        // A refused tree must not leave even a partial archive behind.
        EXPECT_FALSE(std::filesystem::exists(dir.path + "out.vkm")) << c.what;
    }
    // A missing root folder is an error of its own, unlike an existing folder with nothing to
    // pack, which succeeds in the next test.
    std::string problem;
    EXPECT_FALSE(PackResourceTree("/nonexistent/resources", "/tmp/never.vkm", DefaultPackedExtensions(), &problem));
    EXPECT_NE(problem.find("no resource folder"), std::string::npos);
}

TEST(PackResources, AnEmptyTreeGivesAnEmptyArchiveTheReaderAccepts)
{
    TempDir dir;
    // The level folder exists but holds only a .txt file, so the tree is valid and yields no
    // entries.
    dir.Dir("r/Generic");
    dir.Write("r/Generic/only.txt", "tables are copied, not packed");
    std::string problem;
    ASSERT_TRUE(PackResourceTree(dir.path + "r", dir.path + "VG01_1.vkm", DefaultPackedExtensions(), &problem));
    AssetManager manager;
    manager.SetAssetLoader(new ArchiveAssetLoader((dir.path + "VG01_1.vkm").c_str()));
    // Loading must succeed with zero entries; an empty archive is not treated as a failed load.
    ASSERT_TRUE(manager.LoadAssets());
    EXPECT_TRUE(manager.Assets().empty());
}

} // namespace
