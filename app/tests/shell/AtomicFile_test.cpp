// Whole-file saves: a save killed mid-way leaves its temporary, which the next
// save of the same file removes, and nothing else.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "KilledSaveTestSupport.h"

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string base = fs::temp_directory_path().string() + "/rovel-atomic-XXXXXX";
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        dir = base;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Path(const std::string &name) const { return dir + "/" + name; }
    static std::string Contents(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Put(const std::string &path, const std::string &bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The names beside the target other than the ones given.
    std::vector<std::string> Others(const std::vector<std::string> &known) const
    {
        std::vector<std::string> out;
        for (const std::string &n : NamesIn(dir))
            if (std::find(known.begin(), known.end(), n) == known.end())
                out.push_back(n);
        return out;
    }

    std::string dir;
};

TEST_F(AtomicFileTest, TheNextSaveRemovesWhatKilledSavesOfTheSameFileLeft)
{
    const struct
    {
        const char *what;
        AtomicFile::Mode mode;
        bool targetBefore;
    } cases[] = {
        {"a new file", AtomicFile::kReplace, false},
        {"a file replaced", AtomicFile::kReplace, true},
        {"a file made only where none is", AtomicFile::kKeepExisting, false},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string target = Path("planet.vkg");
        if (c.targetBefore)
            Put(target, "the planet before");
        const std::vector<std::string> before = NamesIn(dir);
        for (int kill = 1; kill <= 3; ++kill)
        {
            ASSERT_TRUE(KillASaveMidway(target, c.mode)) << "the save was not killed";
            // Each killed save leaves its own temporary; the ones before it are
            // gone, since a save begins by removing them.
            const std::vector<std::string> left = Others(before);
            ASSERT_EQ(left.size(), 1u) << kill;
            for (const std::string &name : left)
            {
                EXPECT_EQ(name.rfind("planet.vkg.", 0), 0u) << name;
                EXPECT_EQ(fs::file_size(Path(name)), kKilledSaveBytes) << name;
            }
        }
        EXPECT_EQ(c.targetBefore ? Contents(target) : std::string(), c.targetBefore ? "the planet before" : "");
        EXPECT_EQ(fs::exists(target), c.targetBefore);

        EXPECT_EQ(AtomicFile::Write(target, "the planet now", c.mode), AtomicFile::kWritten);
        EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"planet.vkg"});
        EXPECT_EQ(Contents(target), "the planet now");
    }
}

TEST_F(AtomicFileTest, ASaveLeavesEveryOtherFileAlone)
{
    const std::string target = Path("planet.vkg");
    ASSERT_TRUE(KillASaveMidway(target));
    std::vector<std::string> left = Others({});
    ASSERT_EQ(left.size(), 1u);
    const std::string leftover = left[0];
    // The killed save's temporary: the target's name, then a suffix whose last
    // six characters are the random ones.
    const std::string suffix = leftover.substr(std::string("planet.vkg").size());
    ASSERT_GT(suffix.size(), 6u);
    const std::string mark = suffix.substr(0, suffix.size() - 6);
    // Another file's temporary, left the same way.
    ASSERT_TRUE(KillASaveMidway(Path("other.vkg")));
    std::vector<std::string> kept = Others({leftover});
    ASSERT_EQ(kept.size(), 1u);

    // Names a user may give, and what only looks like a temporary.
    const std::vector<std::string> users = {
        "planet.vkg.backup",
        "planet.vkg.old123",
        "planet.vkg" + mark + "abc12",
        "planet.vkg" + mark + "abc1234",
        "planet.vkg" + mark + "ab_c12",
        "planet.vkg" + mark,
        "xplanet.vkg" + mark + "Ab12Cd",
        "planet.vk" + mark + "Ab12Cd",
    };
    for (const std::string &name : users)
        Put(Path(name), "a user's file");
    fs::create_directory(Path("planet.vkg" + mark + "Dir123"));
    fs::create_symlink(Path("planet.vkg.backup"), Path("planet.vkg" + mark + "Lnk123"));
    // A temporary that a save in progress holds.
    const std::string held = Path("planet.vkg" + mark + "Held12");
    Put(held, "being written");
    const int fd = open(held.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    kept.insert(kept.end(), users.begin(), users.end());
    kept.push_back("planet.vkg" + mark + "Dir123");
    kept.push_back("planet.vkg" + mark + "Lnk123");
    kept.push_back("planet.vkg" + mark + "Held12");
    kept.push_back("planet.vkg");
    std::sort(kept.begin(), kept.end());

    ASSERT_EQ(AtomicFile::Write(target, "the planet"), AtomicFile::kWritten);
    EXPECT_EQ(NamesIn(dir), kept);
    for (const std::string &name : users)
        EXPECT_EQ(Contents(Path(name)), "a user's file") << name;
    EXPECT_TRUE(fs::is_symlink(Path("planet.vkg" + mark + "Lnk123")));

    // Once no save holds it, the next save takes it away.
    close(fd);
    ASSERT_EQ(AtomicFile::Write(target, "the planet again"), AtomicFile::kWritten);
    kept.erase(std::find(kept.begin(), kept.end(), "planet.vkg" + mark + "Held12"));
    EXPECT_EQ(NamesIn(dir), kept);
}

} // namespace
