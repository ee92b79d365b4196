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
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "ArchiveAssetLoader.h"
#include "AssetManager.h"
#include "AssetTestSupport.h"
#include "Core.h"
#include "FileAssetLoader.h"
#include "PackResources.h"
#include "ToolkitTestSupport.h"
#include "VaskEditInfo.h"
#include "VaskImageCache.h"
#include "VaskListBoxInfo.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace fs = std::filesystem;

namespace {

// Checks the assembled application directory against the sources that use it. One group of helpers
// gathers names from the C++ sources (asset file names, colours, fonts) and asks an asset manager,
// set up by SetUpAsAtStartUp, for each of them; another loads every shipped skin and measures its
// text rectangle; the archive and text tables are compared byte by byte with their sources.
// Helpers answer lists of problems, so a test expects an empty list and prints what is in it.
// Several checks are also run over a made-up tree with known mistakes, to prove that they can
// fail.
struct Literal
{
    // The characters between the quotes as the source spells them: backslashes stay and escapes
    // are not resolved.
    std::string text;
    std::string where; // file:line
};

// Read in binary, so nothing is converted on the way. A file that cannot be opened gives an empty
// string.
std::string FileText(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The string literals of one C++ source, outside comments and character literals.
void CollectLiterals(const std::string &src, const std::string &file, std::vector<Literal> &out)
{
    int line = 1;
    // One pass over the text, in which each branch leaves i on the last character it has used up,
    // because the loop's own step moves past it.
    for (size_t i = 0; i < src.size(); ++i)
    {
        const char c = src[i];
        if (c == '\n')
            ++line;
        else if (c == '/' && i + 1 < src.size() && src[i + 1] == '/')
        {
            // Runs to the line's end and consumes the newline here, which is why the line is
            // counted by hand below.
            while (i < src.size() && src[i] != '\n')
                ++i;
            ++line;
        }
        else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*')
        {
            i += 2;
            while (i + 1 < src.size() && !(src[i] == '*' && src[i + 1] == '/'))
                line += src[i++] == '\n';
            // From the closing star to its slash; the loop then steps past it.
            ++i;
        }
        else if (c == 'R' && i + 1 < src.size() && src[i + 1] == '"')
        {
            // What stands between the quote and the parenthesis is the delimiter, and the literal
            // ends at the same delimiter. For R"(raw.mnu)" it is empty and the end is )", while
            // R"x( would end at )x".
            const size_t open = src.find('(', i + 2);
            if (open == std::string::npos)
                return;
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const size_t end = src.find(close, open);
            if (end == std::string::npos)
                return;
            // Stored before its inner newlines are counted, so the place given is the line where
            // the literal begins.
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
                // The character after a backslash is copied without being tested as a closing
                // quote, so "x\"y.png" is read to its real end and keeps the backslash.
                if (src[j] == '\\' && j + 1 < src.size())
                    text += src[j++];
                text += src[j];
            }
            // Character literals are read like strings but dropped. Without reading them, the
            // quote in '"' would open a string and turn the rest of the text inside out.
            if (c == '"')
                out.push_back({text, file + ":" + std::to_string(line)});
            i = j;
        }
    }
}

// A name with a folder, a pattern with a star or a text with blanks is not a bare name, even when
// it ends like one.
bool IsBareAssetName(const std::string &s)
{
    for (char c : s)
        if (c == '/' || c == '*' || std::isspace(static_cast<unsigned char>(c)))
            return false;
    static const char *const kExtensions[] = {".sts", ".lbs", ".png", ".mnu", ".txt"};
    for (const char *ext : kExtensions)
    {
        const std::string e(ext);
        // Longer than the extension, so ".png" alone is no name. The comparison is case-sensitive.
        if (s.size() > e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0)
            return true;
    }
    return false;
}

// The bare asset names of every source below the folders, test folders excluded.
std::vector<Literal> AssetLiterals(const std::string &root, const std::vector<std::string> &folders)
{
    // Filled folder by folder as given, by path within a folder and by position within a file, so
    // a test can compare the whole list.
    std::vector<Literal> out;
    for (const std::string &folder : folders)
    {
        const fs::path top = fs::path(root) / folder;
        std::error_code ec;
        // A folder that does not exist is passed over, so the made-up trees need not hold all of
        // them.
        if (!fs::is_directory(top, ec))
            continue;
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(top, ec); it != fs::recursive_directory_iterator();
             it.increment(ec))
        {
            if (it->is_directory() && it->path().filename() == "tests")
            {
                // Leaving the folder out with continue alone would still descend into it; this
                // call keeps the walk from entering.
                it.disable_recursion_pending();
                continue;
            }
            const std::string ext = it->path().extension().string();
            if (it->is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".cc" || ext == ".hpp"))
                files.push_back(it->path());
        }
        // A directory walk has no defined order, so sorting is what makes the results repeatable.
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

// One name per line, compared whole and untrimmed; empty lines and those starting with "#" are
// ignored. If the file cannot be opened the set is empty and no name is excused.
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
        // Needed just to call GetAsset, since the answer alone counts. A name used at several
        // places is listed once for each.
        Asset *a = nullptr;
        if (!exceptions.count(l.text) && !manager.GetAsset(l.text.c_str(), a))
            missing.push_back(l.text + " (" + l.where + ")");
    }
    return missing;
}

// As at start-up: the start-up keys, the archives of the directory, then its tree.
void SetUpAsAtStartUp(AssetManager &manager, const std::string &appDir)
{
    // Language, platform and loaders are all set before LoadAssets gathers the assets.
    manager.SetLanguage("English", "American");
    manager.SetPlatform("Linux");
    for (ArchiveAssetLoader *loader : ArchiveAssetLoader::GetArchiveAssetLoaders(appDir, "VG01"))
        manager.SetAssetLoader(loader);
    auto *tree = new FileAssetLoader;
    // The folder name is appended directly, so appDir must end with a slash. A fatal check leaves
    // this function alone and not the calling test, which then goes on with what has been set up.
    ASSERT_TRUE(tree->Init(appDir + "resources/"));
    manager.SetAssetLoader(tree);
    ASSERT_TRUE(manager.LoadAssets());
}

const std::string kAppDir = Core::GetApplicationPath();

TEST(AssetCheck, EveryAssetNamedInTheSourcesResolves)
{
    AssetManager manager;
    SetUpAsAtStartUp(manager, kAppDir);
    // The literals come from the real source tree, and names listed in the exceptions file are let
    // through.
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
    // Each line of this source tries one rule: a line comment, a block comment, two plain names,
    // an escaped quote after a quote character, four texts that are no bare names, then a digit
    // separator before a raw string.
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
    // "main.mnu" comes first because "app" is the first folder searched, although its file is
    // written last. The fifth line yields nothing, and neither does the tests folder.
    EXPECT_EQ(names, (std::vector<std::string>{"main.mnu", "no_such_skin.png", "vask_fonts.txt", "x\\\"y.png",
                                               "Preferences.txt", "raw.mnu"}));

    AssetManager manager;
    SetUpAsAtStartUp(manager, kAppDir);
    // Of the six names one is excused and "vask_fonts.txt" is shipped, which leaves four.
    const std::vector<std::string> missing = Unresolved(manager, literals, {"Preferences.txt"});
    EXPECT_EQ(missing,
              (std::vector<std::string>{"main.mnu (app/Main.h:1)", "no_such_skin.png (VaskUI/src/Skin.cpp:3)",
                                        "x\\\"y.png (VaskUI/src/Skin.cpp:4)", "raw.mnu (VaskUI/src/Skin.cpp:6)"}));
}

TEST(AssetCheck, TheShippedDatabasesLoadWithoutAWarning)
{
    // Collects the messages that would otherwise go to the user. It is declared before the
    // manager, so it is still there while the manager is destroyed.
    RecordingUIServices ui;
    ScopedServices installed(&ui);
    AssetManager manager;
    SetUpAsAtStartUp(manager, kAppDir);
    EXPECT_TRUE(manager.LoadColourData("vask_colours.txt"));
    EXPECT_TRUE(manager.LoadFontData("vask_fonts.txt"));
    EXPECT_TRUE(manager.LoadMessages("english_tooltips.txt"));
    std::string shown;
    // Captions and messages are parallel lists: entry i of one belongs to entry i of the other.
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
    // Packed twice under different names: the bytes must depend neither on the output's name nor
    // on the run, and must equal the archive in the application directory.
    for (const char *name : {"one.vkm", "two.vkm"})
    {
        ASSERT_TRUE(PackResourceTree(VASK_RESOURCE_STAGE, out.path + name, DefaultPackedExtensions(), &problem))
            << problem;
        EXPECT_EQ(ReadAll(out.path + name), built) << name;
    }
    // The staging tree is the sources' packed files as they are, and each SVG
    // as a PNG of the same name and level in its place.
    const fs::path sources = fs::path(VASK_SOURCE_DIR) / "resources";
    // Compared in two steps: the loop looks up every source file in the staging tree, and the
    // count at the end shows whether the tree holds more than that.
    std::vector<ResourceArchiveEntry> staged;
    ASSERT_TRUE(CollectResourceTree(VASK_RESOURCE_STAGE, DefaultPackedExtensions(), staged, &problem)) << problem;
    std::set<std::string> expected;
    for (const auto &e : fs::recursive_directory_iterator(sources))
    {
        const fs::path rel = e.path().lexically_relative(sources);
        const std::string ext = rel.extension().string();
        // Looks at the first folder of the relative path, so just the tests folder at the top of
        // the resources is left out.
        if (!e.is_regular_file() || *rel.begin() == "tests")
            continue;
        if (ext == ".svg")
        {
            fs::path png = rel;
            png.replace_extension(".png");
            // A committed PNG of the same name would claim the same place in the staging tree as
            // the rendered one.
            EXPECT_FALSE(fs::exists(sources / png)) << png << " is both drawn and committed";
            EXPECT_TRUE(fs::is_regular_file(fs::path(VASK_RESOURCE_STAGE) / png)) << png << " was not rendered";
            EXPECT_FALSE(fs::exists(fs::path(VASK_RESOURCE_STAGE) / rel)) << rel << " is shipped";
            // Entered under the name it is shipped by: a drawing a/b.svg counts as a/b.png.
            expected.insert(png.string());
        }
        else if (ext == ".png" || ext == ".sts" || ext == ".lbs")
        {
            EXPECT_EQ(ReadAll((fs::path(VASK_RESOURCE_STAGE) / rel).string()), ReadAll(e.path().string())) << rel;
            expected.insert(rel.string());
        }
    }
    // The files the sources call for were checked one by one above, so equal counts rule out a
    // leftover that no source accounts for.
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
        // The build script also ends in ".txt" and has to be left out by name.
        if (!e.is_regular_file() || (ext != ".txt" && ext != ".mnu") || *rel.begin() == "tests" ||
            rel.filename() == "CMakeLists.txt")
            continue;
        ++tables;
        // The relative path is kept, so a table copied to another level counts as missing.
        EXPECT_EQ(ReadAll(kAppDir + "resources/" + rel.string()), ReadAll(e.path().string())) << rel;
    }
    // Guards against a walk that finds nothing and so compares nothing; colours, fonts and
    // tooltips alone make three.
    EXPECT_GE(tables, 3);
}

// Whether some line of the script has the command as its first word.
bool HasCommand(const std::string &script, const std::string &command)
{
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line))
    {
        // Leading blanks are skipped and the whole first word is compared, so "edit" matches
        // neither "editor" nor an "edit" later in the line. A blank line yields no word and is
        // passed over.
        std::istringstream words(line);
        std::string first;
        if (words >> first && first == command)
            return true;
    }
    return false;
}

// Every script and skin of the manager through the loader its content calls
// for: a list-box description (".lbs") as a list box, which must have an
// "lbExpand" line; an edit-widget script (an "edit" line) as an edit skin
// with a background; one with an "assign image" line as a single image; any
// other as an image set that fills at least one state. Each must answer true
// without a warning. Answers the problems found.
std::vector<std::string> SkinProblems(AssetManager &manager, RecordingUIServices &ui)
{
    std::vector<std::string> problems;
    // A sorted set, so the problems come out in the order of the names whatever order the manager
    // keeps its assets in.
    std::set<std::string> names;
    for (const auto &entry : manager.Assets())
    {
        const std::string &n = entry.first;
        // The length test comes first because size() - 4 would wrap round for a shorter name, and
        // compare throws when it starts past the end.
        if (n.size() > 4 && (n.compare(n.size() - 4, 4, ".sts") == 0 || n.compare(n.size() - 4, 4, ".lbs") == 0))
            names.insert(n);
    }
    for (const std::string &name : names)
    {
        std::string text;
        if (!manager.LoadText(name.c_str(), text))
        {
            problems.push_back(name + ": cannot be read");
            continue;
        }
        // The recorder gathers messages over all skins; those added from here on belong to this
        // one.
        const size_t before = ui.messages.size();
        if (name.compare(name.size() - 4, 4, ".lbs") == 0)
        {
            VaskListBoxInfo info;
            // Checked in the text, because the loader accepts a description without this line:
            // "short.lbs" in the broken tree loads and is reported for this alone.
            if (!HasCommand(text, "lbExpand"))
                problems.push_back(name + ": no lbExpand line");
            if (!manager.LoadListBoxCached(name.c_str(), info))
                problems.push_back(name + ": does not load as a list box");
        }
        else if (HasCommand(text, "edit"))
        {
            // Edit scripts are sorted out before single images, since one can also contain "assign
            // image", as "field.sts" does.
            const wxBitmap *background = nullptr;
            VaskEditInfo info;
            if (!manager.LoadEditWidgetCached(name.c_str(), background, info))
                problems.push_back(name + ": does not load as an edit skin");
            else if (!background->IsOk())
                problems.push_back(name + ": no background image");
        }
        else if (HasCommand(text, "assign") && text.find("assign image") != std::string::npos)
        {
            // Reached when the script has "assign image" spelled with one blank. A script such as
            // "button.sts", with "assign off", goes on to the image set below.
            const BitmapA *image = nullptr;
            // The image is looked at after a successful load and not otherwise, as the pointer is
            // still null before that.
            if (!manager.LoadImageCached(name.c_str(), image) || image->Empty())
                problems.push_back(name + ": no image");
        }
        else
        {
            const VaskBitmapACache *set = nullptr;
            // Stays empty when the set does not load, so a failed load and a set without states
            // share one message.
            std::vector<VASKIMAGETYPE> states;
            if (manager.LoadImagesCached(name.c_str(), set))
                set->GetStates(states);
            if (states.empty())
                problems.push_back(name + ": fills no state");
        }
        // A skin can load and still warn: "badfont.sts" is reported through this loop and by none
        // of the checks above.
        for (size_t i = before; i < ui.messages.size(); ++i)
            problems.push_back(name + ": " + ui.captions[i] + ": " + ui.messages[i]);
    }
    return problems;
}

// Every item begins with a line break, so the list can follow directly on a failure text. An empty
// list gives an empty string.
std::string Lines(const std::vector<std::string> &items)
{
    std::string all;
    for (const std::string &i : items)
        all += "\n  " + i;
    return all;
}

TEST(AssetCheck, EveryShippedScriptAndSkinRunsWithoutAWarning)
{
    RecordingUIServices ui;
    ScopedServices installed(&ui);
    AssetManager manager;
    SetUpAsAtStartUp(manager, kAppDir);
    // The scripts name colours and fonts, so both tables are loaded before the first script runs.
    ASSERT_TRUE(manager.LoadColourData("vask_colours.txt"));
    ASSERT_TRUE(manager.LoadFontData("vask_fonts.txt"));
    size_t scripts = 0;
    for (const auto &entry : manager.Assets())
        scripts += entry.first.size() > 4 && entry.first.compare(entry.first.size() - 4, 4, ".sts") == 0;
    // Without a lower bound an empty asset list would pass, having no skin to complain about.
    EXPECT_GE(scripts, 3u);
    const std::vector<std::string> problems = SkinProblems(manager, ui);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
    manager.Clear();
}

// The edit skins whose text rectangle is lower than their font's ascent plus
// descent: the box clips its text to the rectangle, so the part of a line
// below the baseline (an underscore, a "g") would not show.
std::vector<std::string> LowTextRectangles(AssetManager &manager)
{
    std::vector<std::string> low;
    // Text is measured on a device context, and a memory context needs a bitmap selected. Nothing
    // is drawn, so its size does not matter.
    wxBitmap surface(16, 16);
    wxMemoryDC dc(surface);
    for (const auto &entry : manager.Assets())
    {
        const std::string &name = entry.first;
        std::string text;
        // The name is tested first, so the text of other assets is not loaded.
        if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".sts") != 0 ||
            !manager.LoadText(name.c_str(), text) || !HasCommand(text, "edit"))
            continue;
        const wxBitmap *background = nullptr;
        VaskEditInfo info;
        // A skin that does not load is passed over here, since SkinProblems reports it. Without a
        // valid font there is nothing to measure.
        if (!manager.LoadEditWidgetCached(name.c_str(), background, info) || !info.font.IsOk())
            continue;
        dc.SetFont(info.font);
        wxCoord w = 0, h = 0, descent = 0;
        // The height returned includes the descent, so it is the full height of a line; width and
        // descent are not used further.
        dc.GetTextExtent("Ag_", &w, &h, &descent);
        // A rectangle 12 high with a font 15 high is reported as "12 high for a font 15 high". The
        // second test looks at rectangles tall enough for the font that run past the background's
        // lower edge.
        if (info.height < h)
            low.push_back(name + ": " + std::to_string(info.height) + " high for a font " + std::to_string(h) +
                          " high");
        else if (background && background->IsOk() && info.top + info.height > background->GetHeight())
            low.push_back(name + ": the text rectangle ends below the box");
    }
    return low;
}

TEST(AssetCheck, EveryEditSkinsTextRectangleHoldsItsFontsFullHeight)
{
    RecordingUIServices ui;
    ScopedServices installed(&ui);
    AssetManager manager;
    SetUpAsAtStartUp(manager, kAppDir);
    // The edit skins take their fonts from these tables, and a skin without a valid font would
    // drop out of the measurement unnoticed.
    ASSERT_TRUE(manager.LoadColourData("vask_colours.txt"));
    ASSERT_TRUE(manager.LoadFontData("vask_fonts.txt"));
    const std::vector<std::string> low = LowTextRectangles(manager);
    EXPECT_TRUE(low.empty()) << Lines(low);
    manager.Clear();
}

// Runs SkinProblems over a small tree in which some skins are sound and the others broken in one
// way each. The sound ones must be absent from the answer, so a check that reports too much fails
// as well.
TEST(AssetCheck, ABrokenSkinFailsTheCheck)
{
    TempDir tree;
    tree.Write("resources/Generic/vask_colours.txt", "ink 1 2 3\nred 200 0 0\npink 255 160 200\n");
    tree.Write("resources/Generic/vask_fonts.txt", "mono 10 modern\n");
    tree.Write("resources/Generic/good.lbs", "size rgb 2 2\nclear ink\nassign on\nlbText 0 0 2 2 ink\n"
                                             "lbExpand 40 ink ink ink\nfinish\n");
    tree.Write("resources/Generic/short.lbs", "size rgb 2 2\nlbText 0 0 2 2 ink\nfinish\n");
    tree.Write("resources/Generic/nolines.lbs", "size rgb 2 2\nlbExpand 40 ink ink ink\nfinish\n");
    // Has both "assign image" and "edit" and must pass as an edit skin, which covers the order of
    // the tests in SkinProblems.
    tree.Write("resources/Generic/field.sts",
               "size rgb 4 2\nclear ink\nassign image\nedit 0 0 4 2 ink ink mono\nfinish\n");
    // Has no "assign image" line, so it loads without a background.
    tree.Write("resources/Generic/bare.sts", "size rgb 4 2\nedit 0 0 4 2 ink ink\nfinish\n");
    // The one font in this tree is "mono", so "serif" is unknown. The skin gets its image and
    // still leaves a warning.
    tree.Write("resources/Generic/badfont.sts", "size rgb 4 2\nassign image\nedit 0 0 4 2 ink ink serif\nfinish\n");
    tree.Write("resources/Generic/button.sts", "size rgb 4 2\nclear red\nassign off\nfinish\n");
    // List boxes lay out on these three images, so the tree brings its own, in the 10 by 24 size
    // the shipped ones have.
    tree.Write("resources/Generic/blender_scroll_off.sts", "size rgb 10 24\nclear ink\nassign image\nfinish\n");
    tree.Write("resources/Generic/blender_scroll_up.sts", "size rgb 10 24\nclear ink\nassign image\nfinish\n");
    tree.Write("resources/Generic/blender_scroll_down.sts", "size rgb 10 24\nclear ink\nassign image\nfinish\n");
    RecordingUIServices ui;
    ScopedServices installed(&ui);
    AssetManager manager;
    SetUpAsAtStartUp(manager, tree.path);
    ASSERT_TRUE(manager.LoadColourData("vask_colours.txt"));
    ASSERT_TRUE(manager.LoadFontData("vask_fonts.txt"));
    // Sorted by file name, and within one file the loader's answer stands before the recorded
    // messages, which is why "nolines.lbs" has two entries in this order.
    EXPECT_EQ(SkinProblems(manager, ui), (std::vector<std::string>{
                                             "badfont.sts: Image Script Parser: Could not get font => serif",
                                             "bare.sts: no background image",
                                             "nolines.lbs: does not load as a list box",
                                             "nolines.lbs: Create List Box: Didn't find any text widget data",
                                             "short.lbs: no lbExpand line",
                                         }));
    manager.Clear();
}

// The first argument of every literal GetColour("...") and GetFont("...") in
// the toolkit and the program (tests excluded), with where it stands.
std::vector<Literal> NamedColoursAndFonts(const std::string &root, const char *call)
{
    std::vector<Literal> out;
    // Matches a call whose first argument is a plain string without escapes, with blanks allowed
    // around the parenthesis. A variable as the argument does not match, and the word boundary
    // rejects a longer name that ends in the call. The raw text is searched, so a call inside a
    // comment counts too.
    const std::regex pattern(std::string("\\b") + call + "\\s*\\(\\s*\"([^\"\\\\]*)\"");
    for (const char *folder : {"app", "VaskUI"})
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
            if (it->is_regular_file() && (ext == ".cpp" || ext == ".h"))
                files.push_back(it->path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path &f : files)
        {
            // Kept in a variable because the matches point into it for as long as the loop runs.
            const std::string text = FileText(f);
            for (auto m = std::sregex_iterator(text.begin(), text.end(), pattern); m != std::sregex_iterator(); ++m)
            {
                const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + m->position(), '\n'));
                out.push_back({(*m)[1].str(), f.lexically_relative(root).string() + ":" + std::to_string(line)});
            }
        }
    }
    return out;
}

// Colours are all reported before fonts, and within each kind "app" comes before "VaskUI".
std::vector<std::string> UnknownColoursAndFonts(AssetManager &manager, const std::string &root)
{
    std::vector<std::string> missing;
    for (const Literal &l : NamedColoursAndFonts(root, "GetColour"))
    {
        wxColour c;
        if (!manager.GetColour(l.text, c))
            missing.push_back("colour " + l.text + " (" + l.where + ")");
    }
    for (const Literal &l : NamedColoursAndFonts(root, "GetFont"))
    {
        wxFont f;
        if (!manager.GetFont(l.text, f))
            missing.push_back("font " + l.text + " (" + l.where + ")");
    }
    return missing;
}

TEST(AssetCheck, EveryColourAndFontNamedInTheSourcesIsShipped)
{
    RecordingUIServices ui;
    ScopedServices installed(&ui);
    AssetManager manager;
    SetUpAsAtStartUp(manager, kAppDir);
    ASSERT_TRUE(manager.LoadColourData("vask_colours.txt"));
    ASSERT_TRUE(manager.LoadFontData("vask_fonts.txt"));
    const std::vector<std::string> missing = UnknownColoursAndFonts(manager, VASK_SOURCE_DIR);
    EXPECT_TRUE(missing.empty()) << Lines(missing);

    // The check itself over a made-up source tree.
    TempDir src;
    // Holds a shipped colour, an unknown one with blanks around it, an unknown font and a call
    // with a variable; just the two unknown names may be reported.
    src.Write("VaskUI/src/Panel.cpp", "g->GetColour(\"pink\", c); g->GetColour( \"no_such_colour\" , c);\n"
                                      "x.GetFont(\"no_such_font\", f); GetColour(name, c);\n");
    src.Write("VaskUI/tests/Panel_test.cpp", "g->GetColour(\"only_in_tests\", c);\n");
    src.Write("app/Main.cpp", "\n\nGetFont (\"missing_too\", f);\n");
    // Checked against the shipped tables loaded above, so "pink" passes because it is among the
    // shipped colours.
    EXPECT_EQ(
        UnknownColoursAndFonts(manager, src.path),
        (std::vector<std::string>{"colour no_such_colour (VaskUI/src/Panel.cpp:1)", "font missing_too (app/Main.cpp:3)",
                                  "font no_such_font (VaskUI/src/Panel.cpp:2)"}));
    manager.Clear();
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
        // The pointer's type picks the overload: the wxBitmap is checked for its size, and the
        // BitmapA below gives access to the alpha of single pixels.
        ASSERT_TRUE(manager.LoadImageCached(name, bitmap)) << name;
        EXPECT_EQ(bitmap->GetWidth(), 10) << name;
        EXPECT_EQ(bitmap->GetHeight(), 24) << name;
        const BitmapA *image = nullptr;
        ASSERT_TRUE(manager.LoadImageCached(name, image)) << name;
        // Fatal, so that the pixels read below are known to lie inside the image.
        ASSERT_EQ(image->width, 10);
        ASSERT_EQ(image->height, 24);
        // Index 3 of a pixel is its alpha: 0 at the corner is fully transparent, 255 inside the
        // thumb is fully opaque.
        EXPECT_EQ(image->Pixel(0, 0)[3], 0) << name << ": the corner lies outside the thumb";
        EXPECT_EQ(image->Pixel(5, 2)[3], 255) << name << ": the thumb is opaque";
    }
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
