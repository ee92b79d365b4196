/*
 * Checks which files of a resource tree FileAssetLoader registers, and under which keys. Each test
 * builds a small tree in a temporary folder, scans it into an AssetManager and compares the stored
 * assets, reduced to tuples of keys and relative path, with an expected set. The directory a file
 * lies in decides its platform, language and sub-language, and a later registration with equal
 * keys replaces an earlier one. The last test runs archives and tree together through LoadAssets
 * to show which of them wins. Several trees hold names that differ only in case, so they need a
 * case-sensitive file system.
 */
#include "FileAssetLoader.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "ArchiveAsset.h"
#include "ArchiveAssetLoader.h"
#include "AssetManager.h"
#include "AssetTestSupport.h"
#include "FileAsset.h"
#include "VaskText.h"
#include "WriteResourceArchive.h"

namespace {

using KeySet = std::set<std::tuple<std::string, std::string, std::string, std::string, std::string>>;

// name, platform, language, sub-language and path (relative to the temp folder) of every stored asset.
KeySet Stored(const AssetManager &m, const TempDir &dir)
{
    // A set makes the comparison independent of the order in which files were listed or stored.
    KeySet out;
    for (const auto &entry : m.Assets())
    {
        const Asset *a = entry.second;
        const auto *f = dynamic_cast<const FileAsset *>(a);
        // An asset of another class has no path to report. The "?" makes it stand out as a
        // mismatch instead of being skipped.
        std::string path = f ? f->GetPath() : std::string("?");
        // The temporary folder's name changes from run to run, so it is cut off when the path
        // starts with it. dir.path ends in a slash, which leaves "resources/a.txt" without a
        // leading one.
        if (path.compare(0, dir.path.size(), dir.path) == 0)
            path = path.substr(dir.path.size());
        out.insert({a->name, a->platform, a->language, a->sublanguage, path});
    }
    return out;
}

class FileAssetLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager.SetLanguage("English", "American");
        manager.SetPlatform("Linux");
        // The final slash is needed: the loader appends level names such as "Generic/" directly to
        // the root.
        root = dir.path + "resources/";
    }
    // Does the work of LoadAssets by hand for one loader: initialise, register, open, load. The
    // manager owns the loader afterwards, so a test can reach it again through Loaders(). It
    // returns void because ASSERT_TRUE leaves the function with a plain return.
    void Scan(const std::string &r)
    {
        auto *loader = new FileAssetLoader;
        ASSERT_TRUE(loader->Init(r));
        manager.SetAssetLoader(loader);
        EXPECT_TRUE(loader->Open());
        EXPECT_TRUE(loader->LoadResources(manager));
    }

    // Declared before the manager, so the manager and its file assets are destroyed while the
    // folder object still exists.
    TempDir dir;
    std::string root;
    AssetManager manager;
};

TEST_F(FileAssetLoaderTest, InitRefusesRootsShorterThanTwoCharacters)
{
    FileAssetLoader loader;
    // Two characters is the shortest root accepted. The two refusals after it must leave the
    // stored root "ab" as it was, not clear it.
    EXPECT_TRUE(loader.Init("ab"));
    EXPECT_FALSE(loader.Init("/"));
    EXPECT_FALSE(loader.Init(""));
    EXPECT_EQ(loader.GetRoot(), "ab");
    EXPECT_TRUE(loader.Init("resources")); // stored unchanged, no "/" added
    EXPECT_EQ(loader.GetRoot(), "resources");
}

TEST_F(FileAssetLoaderTest, SevenLevelsWithTheirKeysAndNothingElse)
{
    // One file for each of the seven levels, and a second one in the root whose name has two dots.
    // Names are stored in lower case, while the path keeps its spelling because it is needed to
    // open the file.
    const char *registered[] = {
        "resources/Root.TXT",
        "resources/Generic/gen.png",
        "resources/Linux/plat.sts",
        "resources/Generic/english/gl.txt",
        "resources/Linux/english/pl.txt",
        "resources/Generic/english/american/gls.txt",
        "resources/Linux/english/american/pls.txt",
        "resources/Foo.Bar.PNG",
    };
    const char *ignored[] = {
        "resources/noextension",                             // "*.*" needs a dot
        "resources/Generic/english/american/extra/deep.txt", // no recursion
        "resources/Windows/other.txt",                       // another platform
        "resources/linux/lower.txt",                         // platform directory in the case it was set
        "resources/Linux/german/de.txt",                     // another language
        "resources/Generic/English/capital.txt",             // language directories are lower case
        "resources/Generic/english/british/gb.txt",          // another sub-language
    };
    for (const char *f : registered)
        dir.Write(f, "x");
    for (const char *f : ignored)
        dir.Write(f, "x");
    // The contents are irrelevant here, as the scan only registers paths. An ignored file that
    // slipped through would show up as an extra tuple in the comparison.
    Scan(root);
    const KeySet expected = {
        {"root.txt", "", "", "", "resources/Root.TXT"},
        {"foo.bar.png", "", "", "", "resources/Foo.Bar.PNG"},
        {"gen.png", "generic", "", "", "resources/Generic/gen.png"},
        {"plat.sts", "linux", "", "", "resources/Linux/plat.sts"},
        {"gl.txt", "generic", "english", "", "resources/Generic/english/gl.txt"},
        {"pl.txt", "linux", "english", "", "resources/Linux/english/pl.txt"},
        {"gls.txt", "generic", "english", "american", "resources/Generic/english/american/gls.txt"},
        {"pls.txt", "linux", "english", "american", "resources/Linux/english/american/pls.txt"},
    };
    EXPECT_EQ(Stored(manager, dir), expected);
}

TEST_F(FileAssetLoaderTest, SameNameOnThreeLevelsGivesThreeAssets)
{
    // The same name under different keys does not replace anything. The contents name the level,
    // so the text read at the end tells which of the three assets was chosen: the one for the
    // platform, ahead of generic and root.
    dir.Write("resources/skin.png", "root");
    dir.Write("resources/Generic/skin.png", "generic");
    dir.Write("resources/Linux/skin.png", "linux");
    Scan(root);
    const KeySet expected = {
        {"skin.png", "", "", "", "resources/skin.png"},
        {"skin.png", "generic", "", "", "resources/Generic/skin.png"},
        {"skin.png", "linux", "", "", "resources/Linux/skin.png"},
    };
    EXPECT_EQ(Stored(manager, dir), expected);
    Asset *a = nullptr;
    ASSERT_TRUE(manager.GetAsset("SKIN.PNG", a));
    ASSERT_TRUE(a->Open());
    EXPECT_STREQ(a->GetTextPtr(), "linux");
    a->Close();
}

TEST_F(FileAssetLoaderTest, NamesDifferingOnlyInCaseResolveByNameOrder)
{
    // Listed in byte order: "Skin.png" before "skin.png", so the latter replaces it.
    dir.Write("resources/skin.png", "lower");
    dir.Write("resources/Skin.png", "upper");
    Scan(root);
    // Both files get the key "skin.png", so one entry remains. 'S' (83) sorts before 's' (115),
    // which makes the lower-case file the last one registered.
    EXPECT_EQ(Stored(manager, dir), (KeySet{{"skin.png", "", "", "", "resources/skin.png"}}));
}

TEST_F(FileAssetLoaderTest, EmptyPlatformListsTheRootAgain)
{
    AssetManager m; // no platform set
    // The empty sub-language matters as well: it makes level 7 name the same folder as level 5,
    // with one more slash in the path.
    m.SetLanguage("English", "");
    dir.Write("resources/a.txt", "a");
    dir.Write("resources/english/e.txt", "e");
    auto *loader = new FileAssetLoader;
    loader->Init(root);
    m.SetAssetLoader(loader);
    // Loaded directly, without Open, and the files are found all the same.
    loader->LoadResources(m);
    // Level 3 ("resources//") re-registers the root's file under the same keys;
    // level 5 ("resources//english/") stores one that no look-up asks for, and
    // level 7 ("resources//english//") registers it again under those keys.
    const KeySet expected = {
        {"a.txt", "", "", "", "resources//a.txt"},
        {"e.txt", "", "english", "", "resources//english//e.txt"},
    };
    EXPECT_EQ(Stored(m, dir), expected);
}

TEST_F(FileAssetLoaderTest, RootWithoutItsSlashRunsIntoTheLevelNames)
{
    dir.Write("resources/a.txt", "a");
    dir.Write("resources/Generic/g.txt", "g");
    dir.Write("resourcesGeneric/joined.txt", "j");
    // Without the slash the root and "Generic/" join to "resourcesGeneric/", a sibling folder. The
    // files inside "resources/" are not found, neither a.txt nor Generic/g.txt.
    Scan(dir.path + "resources");
    EXPECT_EQ(Stored(manager, dir), (KeySet{{"joined.txt", "generic", "", "", "resourcesGeneric/joined.txt"}}));
}

TEST_F(FileAssetLoaderTest, MissingRootGivesNoAssets)
{
    // A missing root is not an error: Scan still expects Open and LoadResources to return true.
    Scan(dir.path + "nothing/");
    EXPECT_TRUE(manager.Assets().empty());
}

TEST_F(FileAssetLoaderTest, SecondScanRegistersEveryFileAgain)
{
    dir.Write("resources/a.txt", "a");
    dir.Write("resources/Generic/b.txt", "b");
    Scan(root);
    // Kept only as an address to compare. The second scan replaces this asset, which deletes it,
    // so the pointer must not be followed afterwards.
    const Asset *before = manager.Assets().find("a.txt")->second;
    manager.Loaders().front()->LoadResources(manager);
    EXPECT_EQ(manager.Assets().size(), 2u);
    EXPECT_NE(manager.Assets().find("a.txt")->second, before); // replaced by the new registration
}

TEST_F(FileAssetLoaderTest, DoesDirExistTestsThePatternsDirectory)
{
    dir.Dir("resources/Generic");
    // The argument is a search pattern, and the part after the last slash is not looked at. The
    // last check shows that a plain file in the place of the directory does not count.
    EXPECT_TRUE(DoesDirExist(ToWx(root + "Generic/*.*")));
    EXPECT_TRUE(DoesDirExist(ToWx(root + "*.*")));
    EXPECT_FALSE(DoesDirExist(ToWx(root + "Linux/*.*")));
    dir.Write("resources/file.txt", "x");
    EXPECT_FALSE(DoesDirExist(ToWx(root + "file.txt/*.*")));
}

// The program's order: archives first, the tree last, so a tree file wins.
TEST_F(FileAssetLoaderTest, TreeOverridesAnArchiveEntryWithTheSameKeys)
{
    std::string problem;
    ASSERT_TRUE(WriteResourceArchive(
        dir.path + "VG01_1.vkm",
        {{"skin.png", "Generic", "", "", "archived"}, {"only.png", "Generic", "", "", "only in the archive"}},
        &problem))
        << problem;
    // The name differs in case from the archived "skin.png", and "Generic" is the platform in
    // both. After lowering, all four keys are equal, so this file replaces the archive's entry
    // instead of standing beside it.
    dir.Write("resources/Generic/Skin.PNG", "from the tree");
    for (ArchiveAssetLoader *l : ArchiveAssetLoader::GetArchiveAssetLoaders(dir.path, "VG01"))
        manager.SetAssetLoader(l);
    auto *tree = new FileAssetLoader;
    tree->Init(root);
    // Registered after the archive loaders because LoadAssets runs loaders in the order of
    // registration, and the last asset with equal keys stays.
    manager.SetAssetLoader(tree);
    ASSERT_TRUE(manager.LoadAssets());

    Asset *a = nullptr;
    ASSERT_TRUE(manager.GetAsset("skin.png", a));
    // The text alone would not show where the asset came from, so its class is checked too.
    ASSERT_NE(dynamic_cast<FileAsset *>(a), nullptr);
    a->Open();
    EXPECT_STREQ(a->GetTextPtr(), "from the tree");
    a->Close();
    EXPECT_EQ(manager.Assets().count("skin.png"), 1u);
    // This name exists in the archive only and must survive the tree scan. Its text is read
    // without calling Open on the asset first.
    ASSERT_TRUE(manager.GetAsset("only.png", a));
    EXPECT_STREQ(a->GetTextPtr(), "only in the archive");
}

} // namespace
