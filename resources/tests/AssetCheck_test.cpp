// Every string literal of the toolkit and the program (tests excluded) that is
// a bare asset file name must resolve in an asset manager set up as at
// start-up over the assembled application directory; the shipped databases
// must load there without a warning, and the directory must be what the
// sources make of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ArchiveAssetLoader.h"
#include "AssetManager.h"
#include "AssetTestSupport.h"
#include "Core.h"
#include "FileAssetLoader.h"
#include "VaskImageCache.h"
#include "PackResources.h"
#include "ToolkitTestSupport.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace fs = std::filesystem;

namespace {

struct Literal
{
    std::string text;
    std::string where;  // file:line
};

std::string FileText(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The string literals of one C++ source, outside comments and character literals.
void CollectLiterals(const std::string &src, const std::string &file, std::vector<Literal> &out)
{
    int line = 1;
    for (size_t i = 0; i < src.size(); ++i)
    {
        const char c = src[i];
        if (c == '\n')
            ++line;
        else if (c == '/' && i + 1 < src.size() && src[i + 1] == '/')
        {
            while (i < src.size() && src[i] != '\n')
                ++i;
            ++line;
        }
        else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*')
        {
            i += 2;
            while (i + 1 < src.size() && !(src[i] == '*' && src[i + 1] == '/'))
                line += src[i++] == '\n';
            ++i;
        }
        else if (c == 'R' && i + 1 < src.size() && src[i + 1] == '"')
        {
            const size_t open = src.find('(', i + 2);
            if (open == std::string::npos)
                return;
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const size_t end = src.find(close, open);
            if (end == std::string::npos)
                return;
            out.push_back({src.substr(open + 1, end - open - 1), file + ":" + std::to_string(line)});
            line += static_cast<int>(std::count(src.begin() + i, src.begin() + end, '\n'));
            i = end + close.size() - 1;
        }
        else if (c == '\'' || c == '"')
        {
            // A digit separator (1'000) is no character literal.
            if (c == '\'' && i > 0 && std::isalnum(static_cast<unsigned char>(src[i - 1])))
                continue;
            std::string text;
            size_t j = i + 1;
            for (; j < src.size() && src[j] != c && src[j] != '\n'; ++j)
            {
                if (src[j] == '\\' && j + 1 < src.size())
                    text += src[j++];
                text += src[j];
            }
            if (c == '"')
                out.push_back({text, file + ":" + std::to_string(line)});
            i = j;
        }
    }
}

bool IsBareAssetName(const std::string &s)
{
    for (char c : s)
        if (c == '/' || c == '*' || std::isspace(static_cast<unsigned char>(c)))
            return false;
    static const char *const kExtensions[] = {".sts", ".lbs", ".png", ".mnu", ".txt"};
    for (const char *ext : kExtensions)
    {
        const std::string e(ext);
        if (s.size() > e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0)
            return true;
    }
    return false;
}

// The bare asset names of every source below the folders, test folders excluded.
std::vector<Literal> AssetLiterals(const std::string &root, const std::vector<std::string> &folders)
{
    std::vector<Literal> out;
    for (const std::string &folder : folders)
    {
        const fs::path top = fs::path(root) / folder;
        std::error_code ec;
        if (!fs::is_directory(top, ec))
            continue;
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(top, ec); it != fs::recursive_directory_iterator();
             it.increment(ec))
        {
            if (it->is_directory() && it->path().filename() == "tests")
            {
                it.disable_recursion_pending();
                continue;
            }
            const std::string ext = it->path().extension().string();
            if (it->is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".cc" || ext == ".hpp"))
                files.push_back(it->path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path &f : files)
        {
            std::vector<Literal> all;
            CollectLiterals(FileText(f), f.lexically_relative(root).string(), all);
            for (const Literal &l : all)
                if (IsBareAssetName(l.text))
                    out.push_back(l);
        }
    }
    return out;
}

std::set<std::string> Exceptions(const std::string &path)
{
    std::set<std::string> names;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            names.insert(line);
    return names;
}

// The names that resolve in none of the manager's assets.
std::vector<std::string> Unresolved(AssetManager &manager, const std::vector<Literal> &literals,
                                    const std::set<std::string> &exceptions)
{
    std::vector<std::string> missing;
    for (const Literal &l : literals)
    {
        Asset *a = nullptr;
        if (!exceptions.count(l.text) && !manager.GetAsset(l.text.c_str(), a))
            missing.push_back(l.text + " (" + l.where + ")");
    }
    return missing;
}

// As at start-up: the start-up keys, the archives of the directory, then its tree.
void SetUpAsAtStartUp(AssetManager &manager, const std::string &appDir)
{
    manager.SetLanguage("English", "American");
    manager.SetPlatform("Linux");
    for (ArchiveAssetLoader *loader : ArchiveAssetLoader::GetArchiveAssetLoaders(appDir, "VG01"))
        manager.SetAssetLoader(loader);
    auto *tree = new FileAssetLoader;
    ASSERT_TRUE(tree->Init(appDir + "resources/"));
    manager.SetAssetLoader(tree);
    ASSERT_TRUE(manager.LoadAssets());
}

const std::string kAppDir = Core::GetApplicationPath();

TEST(AssetCheck, EveryAssetNamedInTheSourcesResolves)
{
    AssetManager manager;
    SetUpAsAtStartUp(manager, kAppDir);
    const std::vector<Literal> literals = AssetLiterals(VASK_SOURCE_DIR, {"app", "VaskUI", "VaskOhNo"});
    const std::vector<std::string> missing = Unresolved(manager, literals, Exceptions(VASK_ASSET_EXCEPTIONS));
    std::string list;
    for (const std::string &m : missing)
        list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "assets named in the sources but not shipped:" << list;
    // The start-up texts the program names.
    for (const char *name : {"vask_colours.txt", "vask_fonts.txt", "english_tooltips.txt"})
    {
        Asset *a = nullptr;
        EXPECT_TRUE(manager.GetAsset(name, a)) << name;
    }
}

TEST(AssetCheck, ALiteralThatNamesNoAssetFailsTheCheck)
{
    TempDir src;
    src.Write("VaskUI/src/Skin.cpp",
              "// \"commented.png\" is not code\n"
              "/* nor \"blocked.sts\" */\n"
              "const char *a = \"no_such_skin.png\", *b = \"vask_fonts.txt\";\n"
              "const char q = '\"'; const char *c = \"x\\\"y.png\";\n"
              "const char *d = \"skins/path.png\", *e = \"two words.txt\", *f = \"*.png\", *g = \".png\";\n"
              "const char *h = \"Preferences.txt\"; int n = 1'000; const char *i = R\"(raw.mnu)\";\n");
    src.Write("VaskUI/tests/Skin_test.cpp", "const char *t = \"only_in_tests.png\";\n");
    src.Write("app/Main.h", "#define MENU \"main.mnu\"\n");

    const std::vector<Literal> literals = AssetLiterals(src.path, {"app", "VaskUI", "VaskOhNo"});
    std::vector<std::string> names;
    for (const Literal &l : literals)
        names.push_back(l.text);
    EXPECT_EQ(names, (std::vector<std::string>{"main.mnu", "no_such_skin.png", "vask_fonts.txt", "x\\\"y.png",
                                               "Preferences.txt", "raw.mnu"}));

    AssetManager manager;
    SetUpAsAtStartUp(manager, kAppDir);
    const std::vector<std::string> missing = Unresolved(manager, literals, {"Preferences.txt"});
    EXPECT_EQ(missing, (std::vector<std::string>{"main.mnu (app/Main.h:1)", "no_such_skin.png (VaskUI/src/Skin.cpp:3)",
                                                 "x\\\"y.png (VaskUI/src/Skin.cpp:4)", "raw.mnu (VaskUI/src/Skin.cpp:6)"}));
}

TEST(AssetCheck, TheShippedDatabasesLoadWithoutAWarning)
{
    RecordingUIServices ui;
    ScopedServices installed(&ui);
    AssetManager manager;
    SetUpAsAtStartUp(manager, kAppDir);
    EXPECT_TRUE(manager.LoadColourData("vask_colours.txt"));
    EXPECT_TRUE(manager.LoadFontData("vask_fonts.txt"));
    EXPECT_TRUE(manager.LoadMessages("english_tooltips.txt"));
    std::string shown;
    for (size_t i = 0; i < ui.messages.size(); ++i)
        shown += "\n  " + ui.captions[i] + ": " + ui.messages[i];
    EXPECT_TRUE(ui.messages.empty()) << shown;
}

TEST(AssetCheck, TheArchiveIsWhatTheSourcesPackTo)
{
    const std::string built = ReadAll(kAppDir + "VG01_1.vkm");
    ASSERT_FALSE(built.empty()) << "no archive in " << kAppDir;
    TempDir out;
    std::string problem;
    for (const char *name : {"one.vkm", "two.vkm"})
    {
        ASSERT_TRUE(PackResourceTree(VASK_RESOURCE_STAGE, out.path + name, DefaultPackedExtensions(), &problem))
            << problem;
        EXPECT_EQ(ReadAll(out.path + name), built) << name;
    }
    // The staging tree is the sources' packed files as they are, and each SVG
    // as a PNG of the same name and level in its place.
    const fs::path sources = fs::path(VASK_SOURCE_DIR) / "resources";
    std::vector<ResourceArchiveEntry> staged;
    ASSERT_TRUE(CollectResourceTree(VASK_RESOURCE_STAGE, DefaultPackedExtensions(), staged, &problem)) << problem;
    std::set<std::string> expected;
    for (const auto &e : fs::recursive_directory_iterator(sources))
    {
        const fs::path rel = e.path().lexically_relative(sources);
        const std::string ext = rel.extension().string();
        if (!e.is_regular_file() || *rel.begin() == "tests")
            continue;
        if (ext == ".svg")
        {
            fs::path png = rel;
            png.replace_extension(".png");
            EXPECT_FALSE(fs::exists(sources / png)) << png << " is both drawn and committed";
            EXPECT_TRUE(fs::is_regular_file(fs::path(VASK_RESOURCE_STAGE) / png)) << png << " was not rendered";
            EXPECT_FALSE(fs::exists(fs::path(VASK_RESOURCE_STAGE) / rel)) << rel << " is shipped";
            expected.insert(png.string());
        }
        else if (ext == ".png" || ext == ".sts" || ext == ".lbs")
        {
            EXPECT_EQ(ReadAll((fs::path(VASK_RESOURCE_STAGE) / rel).string()), ReadAll(e.path().string())) << rel;
            expected.insert(rel.string());
        }
    }
    EXPECT_EQ(staged.size(), expected.size());
}

TEST(AssetCheck, TheTextTablesAreCopiedByLevel)
{
    const fs::path sources = fs::path(VASK_SOURCE_DIR) / "resources";
    int tables = 0;
    for (const auto &e : fs::recursive_directory_iterator(sources))
    {
        const fs::path rel = e.path().lexically_relative(sources);
        const std::string ext = rel.extension().string();
        if (!e.is_regular_file() || (ext != ".txt" && ext != ".mnu") || *rel.begin() == "tests" ||
            rel.filename() == "CMakeLists.txt")
            continue;
        ++tables;
        EXPECT_EQ(ReadAll(kAppDir + "resources/" + rel.string()), ReadAll(e.path().string())) << rel;
    }
    EXPECT_GE(tables, 3);
}

// Each shipped script through the loader its content calls for: one with an
// "assign image" line as a single image, any other as an image set that fills
// at least one state. A source of the wrong size or an unknown colour shows a
// warning and fails the check.
TEST(AssetCheck, EveryShippedScriptRunsWithoutAWarning)
{
    RecordingUIServices ui;
    ScopedServices installed(&ui);
    AssetManager manager;
    SetUpAsAtStartUp(manager, kAppDir);
    ASSERT_TRUE(manager.LoadColourData("vask_colours.txt"));
    std::set<std::string> names;
    for (const auto &entry : manager.Assets())
        if (entry.first.size() > 4 && entry.first.compare(entry.first.size() - 4, 4, ".sts") == 0)
            names.insert(entry.first);
    EXPECT_GE(names.size(), 3u);
    for (const std::string &name : names)
    {
        std::string text;
        ASSERT_TRUE(manager.LoadText(name.c_str(), text)) << name;
        const size_t before = ui.messages.size();
        if (text.find("assign image") != std::string::npos)
        {
            const BitmapA *image = nullptr;
            ASSERT_TRUE(manager.LoadImageCached(name.c_str(), image)) << name;
            EXPECT_FALSE(image->Empty()) << name;
        }
        else
        {
            const VaskBitmapACache *set = nullptr;
            ASSERT_TRUE(manager.LoadImagesCached(name.c_str(), set)) << name;
            std::vector<VASKIMAGETYPE> states;
            set->GetStates(states);
            EXPECT_FALSE(states.empty()) << name;
        }
        for (size_t i = before; i < ui.messages.size(); ++i)
            ADD_FAILURE() << name << ": " << ui.captions[i] << ": " << ui.messages[i];
    }
}

// The scroll-bar images every list box and the skinned scroll bar lay out on.
TEST(AssetCheck, TheScrollImagesAre10By24)
{
    RecordingUIServices ui;
    ScopedServices installed(&ui);
    AssetManager manager;
    SetUpAsAtStartUp(manager, kAppDir);
    ASSERT_TRUE(manager.LoadColourData("vask_colours.txt"));
    for (const char *name : {"blender_scroll_off.sts", "blender_scroll_up.sts", "blender_scroll_down.sts"})
    {
        const wxBitmap *bitmap = nullptr;
        ASSERT_TRUE(manager.LoadImageCached(name, bitmap)) << name;
        EXPECT_EQ(bitmap->GetWidth(), 10) << name;
        EXPECT_EQ(bitmap->GetHeight(), 24) << name;
        const BitmapA *image = nullptr;
        ASSERT_TRUE(manager.LoadImageCached(name, image)) << name;
        ASSERT_EQ(image->width, 10);
        ASSERT_EQ(image->height, 24);
        EXPECT_EQ(image->Pixel(0, 0)[3], 0) << name << ": the corner lies outside the thumb";
        EXPECT_EQ(image->Pixel(5, 2)[3], 255) << name << ": the thumb is opaque";
    }
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
