/*
 * Covers the path from a directory of archive files to registered assets: finding and ordering the
 * files by name, reading the block and its table of contents, and turning table lines into entries
 * of a manager. Archives are written into a temporary directory, mostly from raw bytes so that
 * malformed ones can be built as well. An asset made from an entry points into its loader's block,
 * so the block has to stay open while such assets are read. Damage is checked twice over one table
 * of cases: TryOpen answers with a reason, while Open ends the process with the same reason in its
 * message.
 */
#include "ArchiveAssetLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "ArchiveAsset.h"
#include "AssetManager.h"
#include "AssetTestSupport.h"
#include "WriteResourceArchive.h"

namespace {

// Deletes the loaders as it reads them, so the caller's vector holds dangling pointers afterwards.
// Stripping the prefix relies on each path starting with dir.path, which already ends in a
// separator.
std::vector<std::string> Names(const std::vector<ArchiveAssetLoader *> &loaders, const TempDir &dir)
{
    std::vector<std::string> out;
    for (ArchiveAssetLoader *l : loaders)
    {
        out.push_back(l->GetPath().substr(dir.path.size()));
        delete l;
    }
    return out;
}

// A flat copy of what one asset exposes, so that a whole store can be compared in a single
// expectation.
struct Entry
{
    std::string name, platform, language, sublanguage, text;
    int size;
};

// Every stored asset as (keys, text, size), in store order.
std::vector<Entry> Entries(const AssetManager &m)
{
    std::vector<Entry> out;
    for (const auto &e : m.Assets())
        out.push_back({e.second->name, e.second->platform, e.second->language, e.second->sublanguage,
                       e.second->GetTextPtr(), e.second->GetSize()});
    return out;
}

// Lets EXPECT_EQ compare whole vectors of entries; a member left out here would go unchecked.
bool operator==(const Entry &a, const Entry &b)
{
    return a.name == b.name && a.platform == b.platform && a.language == b.language && a.sublanguage == b.sublanguage &&
           a.text == b.text && a.size == b.size;
}

// GoogleTest prints mismatching entries through this operator; without it a failure would show raw
// bytes.
std::ostream &operator<<(std::ostream &os, const Entry &e)
{
    return os << "{" << e.name << "|" << e.platform << "|" << e.language << "|" << e.sublanguage << "|\"" << e.text
              << "\"|" << e.size << "}";
}

class ArchiveAssetLoaderTest : public ::testing::Test
{
protected:
    // Opens an archive of these bytes and registers its entries with the manager.
    ArchiveAssetLoader *Load(const std::string &bytes, const std::string &file = "VG01_1.vkm")
    {
        auto *loader = new ArchiveAssetLoader(dir.Write(file, bytes).c_str());
        manager.SetAssetLoader(loader);
        // EXPECT rather than ASSERT, because ASSERT returns from the function without a value and
        // this one must return the loader.
        EXPECT_TRUE(loader->Open());
        EXPECT_TRUE(loader->LoadResources(manager));
        return loader;
    }

    // Declared before the manager and therefore destroyed after it, so the files outlive whatever
    // the manager still holds.
    TempDir dir;
    AssetManager manager;
};

TEST_F(ArchiveAssetLoaderTest, ArchivesLoadInNumericOrder)
{
    // Compared as text, "VG01_10" would come before "VG01_2"; the numbers 1, 2, 10 decide instead.
    // The files are empty, which Open would refuse, so the search goes by name and does not read
    // contents. A second underscore may introduce free text after the number.
    for (const char *f : {"VG01_2.vkm", "VG01_10.vkm", "vg01_1_old.vkm"})
        dir.Write(f, "");
    EXPECT_EQ(Names(ArchiveAssetLoader::GetArchiveAssetLoaders(dir.path, "VG01"), dir),
              (std::vector<std::string>{"vg01_1_old.vkm", "VG01_2.vkm", "VG01_10.vkm"}));
}

TEST_F(ArchiveAssetLoaderTest, FilesThatBreakTheNameRulesAreNoArchives)
{
    // The names fail for different reasons: upper-case extension, no underscore after the key, no
    // digits, a letter glued to the number, another key, a missing or extra extension, a prefix, a
    // minus sign. 2147483648 is one more than the largest int and is dropped, not wrapped or
    // clamped.
    for (const char *f :
         {"VG01_3.VKM", "VG013.vkm", "VG01_.vkm", "VG01_4a.vkm", "VG02_6.vkm", "VG01_7", "VG01_8.vkm.bak",
          "VG01_99999999999.vkm", "VG01_2147483648.vkm", "x_VG01_9.vkm", "VG01_-1.vkm", "VG01_12"})
        dir.Write(f, "");
    // The name is valid, but a directory does not count as an archive.
    dir.Dir("VG01_5.vkm");
    dir.Write("VG01_2147483647.vkm", ""); // the largest int still counts
    EXPECT_EQ(Names(ArchiveAssetLoader::GetArchiveAssetLoaders(dir.path, "VG01"), dir),
              (std::vector<std::string>{"VG01_2147483647.vkm"}));
}

TEST_F(ArchiveAssetLoaderTest, KeyMatchesInAnyCaseAndEqualNumbersKeepNameOrder)
{
    // "003" reads as 3, so three files tie and the byte order of their names decides: 'G' is 71
    // and 'g' is 103, which puts "VG01_3_a" before "Vg01_003".
    for (const char *f : {"vg01_3_b.vkm", "VG01_3_a.vkm", "Vg01_003.vkm", "VG01_1.vkm"})
        dir.Write(f, "");
    // Name order in bytes: "VG01_1", "VG01_3_a", "Vg01_003", "vg01_3_b"; then numbers 1, 3, 3, 3.
    EXPECT_EQ(Names(ArchiveAssetLoader::GetArchiveAssetLoaders(dir.path, "vG01"), dir),
              (std::vector<std::string>{"VG01_1.vkm", "VG01_3_a.vkm", "Vg01_003.vkm", "vg01_3_b.vkm"}));
}

TEST_F(ArchiveAssetLoaderTest, EmptyDirectoryGivesNoLoaders)
{
    // A directory without archives is a normal, empty answer; a directory that does not exist ends
    // the process.
    EXPECT_TRUE(ArchiveAssetLoader::GetArchiveAssetLoaders(dir.path, "VG01").empty());
}

TEST_F(ArchiveAssetLoaderTest, TwoArchivesWithOneNumberLoadInNameOrder)
{
    // Written in the order b, a, 1, so the order of creation cannot explain the result. Loading
    // runs 1, 2_a, 2_b, and an asset with the same four keys replaces the earlier one, which
    // leaves the text of 2_b and one stored asset.
    ASSERT_TRUE(WriteResourceArchive(dir.path + "VG01_2_b.vkm", {{"a.txt", "", "", "", "from b"}}));
    ASSERT_TRUE(WriteResourceArchive(dir.path + "VG01_2_a.vkm", {{"a.txt", "", "", "", "from a"}}));
    ASSERT_TRUE(WriteResourceArchive(dir.path + "VG01_1.vkm", {{"a.txt", "", "", "", "from 1"}}));
    for (ArchiveAssetLoader *l : ArchiveAssetLoader::GetArchiveAssetLoaders(dir.path, "VG01"))
        manager.SetAssetLoader(l);
    ASSERT_TRUE(manager.LoadAssets());
    Asset *a = nullptr;
    ASSERT_TRUE(manager.GetAsset("a.txt", a));
    EXPECT_STREQ(a->GetTextPtr(), "from b");
    EXPECT_EQ(manager.Assets().size(), 1u);
}

TEST_F(ArchiveAssetLoaderTest, EntryKeysSizeAndPlace)
{
    const std::string body(100, 'q');
    // The body starts at file offset 4, behind the four bytes that hold the table's offset, so the
    // range 4 to 104 covers its 100 bytes.
    ArchiveAssetLoader *loader = Load(RawArchive(body, "Button.PNG Linux NONE NONE 4 104\n"));
    ASSERT_EQ(manager.Assets().size(), 1u);
    Asset *a = manager.Assets().begin()->second;
    // Keys are stored in lower case, and the placeholder NONE becomes an empty key.
    EXPECT_EQ(a->name, "button.png");
    EXPECT_EQ(a->platform, "linux");
    EXPECT_EQ(a->language, "");
    EXPECT_EQ(a->sublanguage, "");
    EXPECT_EQ(a->GetSize(), 100);
    EXPECT_EQ(a->GetDataPtr(), loader->GetBlock() + 4); // a view into the block, file offsets
    // The block ends where the table of contents begins: 4 + 100 = 104. The table's own bytes are
    // not counted.
    EXPECT_EQ(loader->GetBlockSize(), 104);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(a->GetDataPtr()), 100), body);
    EXPECT_TRUE(a->Open());
    EXPECT_TRUE(a->Close());
    Asset *found = nullptr;
    ASSERT_TRUE(manager.GetBestAsset(found, "BUTTON.png", "linux", "", ""));
    EXPECT_EQ(found, a);
}

// A line that cannot be used is skipped by itself and reading goes on: of the twelve lines with
// text, six are dropped and six register. Start is inclusive and end exclusive, so "4 6" yields
// two bytes.
TEST_F(ArchiveAssetLoaderTest, TableOfContentsLines)
{
    // Body bytes 4.. are "ABCDEFGHIJ"; offsets index the file.
    const std::string toc = "\n"
                            "a.txt NONE NONE NONE 4 6\n" // AB
                            "   b.txt\tgeneric  english american 6 9 extra fields\n"
                            "short.txt NONE NONE 4 6\n"             // five fields
                            "word.txt NONE NONE NONE four 6\n"      // not a number
                            "back.txt NONE NONE NONE 9 7\n"         // end below start
                            "past.txt NONE NONE NONE 4 15\n"        // beyond N = 14
                            "neg.txt NONE NONE NONE -5 6\n"         // read unsigned: far beyond N
                            "big.txt NONE NONE NONE 4 4294967296\n" // not a 32-bit number
                            "crlf.txt NONE NONE NONE 9 11\r\n"      // IJ... CR is white space
                            "zero.txt NONE NONE NONE 14 14\n"       // empty, at N
                            "\n"
                            "NONE none None NONE 4 5\n"      // NONE is special only as an upper-case key
                            "last.txt NONE NONE NONE 13 14"; // no final LF
    // Ten body bytes after the four-byte offset put the table at N = 14, the largest end an entry
    // may have.
    Load(RawArchive("ABCDEFGHIJ", toc));
    const std::vector<Entry> expected = {
        {"a.txt", "", "", "", "AB", 2},       {"b.txt", "generic", "english", "american", "CDE", 3},
        {"crlf.txt", "", "", "", "FG", 2},    {"last.txt", "", "", "", "J", 1},
        {"none", "none", "none", "", "A", 1}, {"zero.txt", "", "", "", "", 0},
    };
    // Offsets: 'A' is at 4, so [9, 11) is "FG" and [13, 14) "J".
    const std::vector<Entry> got = Entries(manager);
    // The expected list is in name order, not table order, because Entries walks the manager's
    // store.
    EXPECT_EQ(got, expected);
}

TEST_F(ArchiveAssetLoaderTest, LinesEndedByCarriageReturnAloneAreOneLine)
{
    // Only LF separates lines. CR counts as white space, so "b.txt" and what follows it become
    // extra fields of the first line and are ignored.
    Load(RawArchive("ABCD", "a.txt NONE NONE NONE 4 5\rb.txt NONE NONE NONE 5 6\r"));
    ASSERT_EQ(manager.Assets().size(), 1u);
    EXPECT_EQ(manager.Assets().begin()->first, "a.txt");
}

TEST_F(ArchiveAssetLoaderTest, LaterLineWithTheSameKeysWins)
{
    // The keys are lowered before they are compared, so both lines name one asset and the second
    // range, [5, 6), replaces the first.
    Load(RawArchive("ABCD", "a.txt linux NONE NONE 4 5\nA.TXT LINUX NONE NONE 5 6\n"));
    ASSERT_EQ(manager.Assets().size(), 1u);
    EXPECT_STREQ(manager.Assets().begin()->second->GetTextPtr(), "B");
}

TEST_F(ArchiveAssetLoaderTest, EmptyTableRegistersNothing)
{
    // With no body the table sits at offset 4, the smallest offset that is accepted.
    Load(RawArchive("", ""));
    EXPECT_TRUE(manager.Assets().empty());
}

TEST_F(ArchiveAssetLoaderTest, OpenWithEmptyPathAnswersFalse)
{
    // No path, or an empty one, makes Open return false; a path that is set but cannot be opened
    // ends the process instead.
    ArchiveAssetLoader none;
    EXPECT_FALSE(none.Open());
    ArchiveAssetLoader empty("");
    EXPECT_FALSE(empty.Open());
    EXPECT_EQ(empty.GetBlock(), nullptr);
    EXPECT_TRUE(empty.LoadResources(manager)); // nothing read: nothing registered
    EXPECT_TRUE(manager.Assets().empty());
}

TEST_F(ArchiveAssetLoaderTest, CloseFreesTheBlockAndKeepsTheTable)
{
    ArchiveAssetLoader loader(dir.Write("VG01_1.vkm", RawArchive("ABCD", "a.txt NONE NONE NONE 4 5\n")).c_str());
    ASSERT_TRUE(loader.Open());
    ASSERT_NE(loader.GetBlock(), nullptr);
    // Entries point into the block, so Close belongs after their last use. A second Close finds no
    // block and still succeeds.
    EXPECT_TRUE(loader.Close());
    EXPECT_EQ(loader.GetBlock(), nullptr);
    EXPECT_EQ(loader.GetTableOfContents(), "a.txt NONE NONE NONE 4 5\n");
    EXPECT_TRUE(loader.Close());
}

// Damaged archives: the reading answers why, and the loader keeps nothing.
struct Damage
{
    // The label is printed on failure, the bytes are the complete file, and the reason is a
    // regular expression, hence the escaped brackets in one of them.
    const char *what;
    std::string bytes;
    const char *reason;
};

// Writes the lowest byte first: 1000 is 0x3E8 and becomes E8 03 00 00.
std::string Le32(uint32_t v)
{
    return std::string{char(v & 255), char((v >> 8) & 255), char((v >> 16) & 255), char(v >> 24)};
}

// Literals with zero bytes carry an explicit length, or the string would end at the first zero.
// "No table at N" is an eight-byte file with offset 8: the offset equals the end and passes the
// range check, but no length follows. "Table length lies" promises 1000 bytes where five are
// present.
const Damage kDamaged[] = {
    {"empty", "", "shorter than the 4 bytes"},
    {"three bytes", std::string("\x08\0\0", 3), "shorter than the 4 bytes"},
    {"offset 0", Le32(0) + Le32(0), "offset 0 is below 4"},
    {"offset 3", Le32(3) + Le32(0), "offset 3 is below 4"},
    {"offset past the end", Le32(9) + "abc", "offset 9 lies beyond its end \\(7 bytes\\)"},
    {"offset far past the end", Le32(0xFFFFFFFBu) + Le32(0), "offset 4294967291 lies beyond its end"},
    {"no table at N", Le32(8) + "abcd", "table of contents at offset 8 cannot be read"},
    {"table length cut", Le32(4) + std::string("\x05\0", 2), "table of contents at offset 4 cannot be read"},
    {"table length lies", Le32(4) + Le32(1000) + "a.txt", "table of contents at offset 4 cannot be read"},
    {"table length over the limit", Le32(4) + Le32(0xFFFFFFFFu), "table of contents at offset 4 cannot be read"},
};

TEST_F(ArchiveAssetLoaderTest, DamagedArchiveIsRefusedWithItsReason)
{
    for (const Damage &d : kDamaged)
    {
        ArchiveAssetLoader loader(dir.Write("VG01_1.vkm", d.bytes).c_str());
        std::string reason;
        EXPECT_FALSE(loader.TryOpen(reason)) << d.what;
        // This is the matcher EXPECT_DEATH uses too, so one pattern serves both this test and the
        // death test.
        EXPECT_TRUE(::testing::internal::RE::PartialMatch(reason, d.reason)) << d.what << ": " << reason;
        EXPECT_EQ(loader.GetBlock(), nullptr) << d.what;
        EXPECT_EQ(loader.GetTableOfContents(), "") << d.what;
    }
}

TEST_F(ArchiveAssetLoaderTest, OffsetBeyondTheIntRangeIsRefusedBeforeAnyAllocation)
{
    // A sparse file longer than N = 2^31, so only the int range refuses it.
    const std::string path = dir.Write("VG01_1.vkm", Le32(0x80000000u));
    // The shift needs 1LL because 2^31 does not fit an int. truncate extends the file to that
    // length without writing data, so the offset lies inside the file and the end-of-file check
    // cannot be what refuses it.
    ASSERT_EQ(truncate(path.c_str(), (1LL << 31) + 64), 0);
    ArchiveAssetLoader loader(path.c_str());
    std::string reason;
    EXPECT_FALSE(loader.TryOpen(reason));
    EXPECT_NE(reason.find("offset 2147483648 is beyond the int range"), std::string::npos) << reason;
}

using ArchiveAssetLoaderDeathTest = ArchiveAssetLoaderTest;

// GoogleTest runs suites whose name ends in DeathTest before the others, which is what the alias
// of the fixture provides.
TEST_F(ArchiveAssetLoaderDeathTest, DamagedArchiveStopsNamingTheArchiveAndTheReason)
{
    for (const Damage &d : kDamaged)
    {
        const std::string path = dir.Write("VG01_1.vkm", d.bytes);
        ArchiveAssetLoader loader(path.c_str());
        // The statement runs in a child process, so the loader here stays unopened. The pattern
        // wants source file, method, full path and reason, in that order.
        EXPECT_DEATH(loader.Open(), std::string("src/ArchiveAsset.*ArchiveAssetLoader::Open.*") + dir.path +
                                        "VG01_1.vkm: .*" + d.reason)
            << d.what;
    }
}

TEST_F(ArchiveAssetLoaderDeathTest, MissingArchiveStops)
{
    ArchiveAssetLoader loader((dir.path + "VG01_9.vkm").c_str());
    EXPECT_DEATH(loader.Open(), "src/ArchiveAsset.*ArchiveAssetLoader::Open.*VG01_9.vkm: cannot be opened");
}

TEST_F(ArchiveAssetLoaderDeathTest, MissingDirectoryStops)
{
    EXPECT_DEATH(ArchiveAssetLoader::GetArchiveAssetLoaders(dir.path + "nowhere/", "VG01"),
                 "src/ArchiveAsset.*ArchiveAssetLoader::GetArchiveAssetLoaders.*nowhere/ does not exist");
}

} // namespace
