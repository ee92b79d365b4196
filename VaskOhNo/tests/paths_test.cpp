// EnsureFullPath / StripPathAway cases and the silent dprintf.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "TestSupport.h"
#include "VaskOhNo.h"

namespace {

// The program runs these helpers with its wx application up; so do we.
::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// A failed getcwd is recorded with EXPECT, since gtest's ASSERT macros only compile in functions
// that return void.
std::string Cwd()
{
    char buf[4096];
    EXPECT_NE(getcwd(buf, sizeof buf), nullptr);
    return buf;
}

// One row of the StripPathAway table: changed is the expected return value, and out is compared
// with the whole resulting string, with no prefix added.
struct PathCase
{
    const char *in;
    bool changed;
    const char *out; // for EnsureFullPath: relative to cwd + "/" when changed
};

TEST(EnsureFullPath, AbsolutePathsAreLeftAlone)
{
    const char *cases[] = {"/", "/name.png", "/usr/share/x/terrain.tif", "/tmp/Ünïcødé/Bild ñ.png", "//x"};
    for (const char *c : cases)
    {
        // EnsureFullPath edits its argument in place, so each case works on its own copy and c
        // still holds the original for the comparison.
        std::string p = c;
        EXPECT_FALSE(EnsureFullPath(p)) << c;
        EXPECT_EQ(p, c);
    }
}

TEST(EnsureFullPath, RelativePathsGetTheWorkingDirectory)
{
    const std::string cwd = Cwd();
    const char *cases[] = {"name.png",  "sub/dir/x.tif",    "./x.bmp",        "../up.jpg",
                           "Grüße.png", "Ünïcødé/日本.tga", " lead space.png"};
    for (const char *c : cases)
    {
        std::string p = c;
        EXPECT_TRUE(EnsureFullPath(p)) << c;
        // The prefix is purely textual and "." or ".." is not resolved: with /w as working
        // directory, "../up.jpg" becomes "/w/../up.jpg".
        EXPECT_EQ(p, cwd + "/" + c);
    }
}

TEST(EnsureFullPath, EmptyPathBecomesWorkingDirectoryAndSlash)
{
    std::string p;
    EXPECT_TRUE(EnsureFullPath(p));
    EXPECT_EQ(p, Cwd() + "/");
}

TEST(EnsureFullPath, NonAsciiWorkingDirectorySurvives)
{
    const std::string old = Cwd();
    // mkdtemp writes the generated name over the six X characters, so this must be a writable
    // array; the expected path is then built from it.
    char tmpl[] = "/tmp/vaskohno-Ärger-ß-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    ASSERT_EQ(chdir(tmpl), 0);
    std::string p = "Grüße.png";
    EXPECT_TRUE(EnsureFullPath(p));
    EXPECT_EQ(p, std::string(tmpl) + "/Grüße.png");
    // The working directory belongs to the whole process, so it is restored before the directory
    // is removed and later tests start where they expect.
    ASSERT_EQ(chdir(old.c_str()), 0);
    rmdir(tmpl);
}

TEST(EnsureFullPath, ResultIsAbsoluteSoASecondCallChangesNothing)
{
    std::string p = "again.png";
    EXPECT_TRUE(EnsureFullPath(p));
    const std::string once = p;
    EXPECT_FALSE(EnsureFullPath(p));
    EXPECT_EQ(p, once);
}

TEST(StripPathAway, Table)
{
    // Only paths with a leading slash are cut, after their last slash; "rel/c.png" has a directory
    // too but stays whole and answers false.
    const PathCase cases[] = {
        {"/a/b/c.png", true, "c.png"},
        {"/c.png", true, "c.png"},
        {"/usr/share/rovel/textures/rock.tif", true, "rock.tif"},
        {"/tmp/Ünïcødé/Bild ñ.png", true, "Bild ñ.png"},
        {"/tmp/dir/日本語.jpg", true, "日本語.jpg"},
        {"/tmp/noext", true, "noext"},
        {"rel/c.png", false, "rel/c.png"},
        {"c.png", false, "c.png"},
        {"Grüße/Bild.png", false, "Grüße/Bild.png"},
        {"", false, ""},
    };
    for (const PathCase &c : cases)
    {
        std::string p = c.in;
        EXPECT_EQ(StripPathAway(p), c.changed) << c.in;
        EXPECT_EQ(p, c.out) << c.in;
    }
}

TEST(StripPathAway, UndoesEnsureFullPath)
{
    std::string p = "Wörld.bmp";
    ASSERT_TRUE(EnsureFullPath(p));
    EXPECT_TRUE(StripPathAway(p));
    EXPECT_EQ(p, "Wörld.bmp");
}

TEST(Dprintf, ReturnsZeroAndWritesNothing)
{
    // Text still buffered from earlier output has to leave first, or it would be flushed into the
    // capture and fail the emptiness checks.
    fflush(stdout);
    fflush(stderr);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int r1 = dprintf("OnChar\n");
    int r2 = dprintf(" Min = %f, Max = %f, MinEnable = %d, MaxEnable = %d\n", 1.0, 2.0, 1, 0);
    int r3 = dprintf("%s\n", "/some/dir/file.png");
    const char *empty = "";
    int r4 = dprintf(empty, 0);
    int r5 = dprintf("%s %d %c %p %%\n", "Ünïcødé", -7, 'x', static_cast<void *>(nullptr));
    fflush(stdout);
    fflush(stderr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The results are checked only after both captures have ended, so that failure messages reach
    // the real output.
    EXPECT_EQ(r1, 0);
    EXPECT_EQ(r2, 0);
    EXPECT_EQ(r3, 0);
    EXPECT_EQ(r4, 0);
    EXPECT_EQ(r5, 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

// Ours is an overload: the C library's dprintf(int, const char *, ...) still writes.
TEST(Dprintf, CLibraryDprintfIsNotReplaced)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    int n = ::dprintf(fds[1], "fd %d", 42);
    // With the write end closed, read meets end-of-file instead of blocking if nothing was
    // written.
    close(fds[1]);
    char buf[64] = {};
    ssize_t got = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(got, 5);
    EXPECT_STREQ(buf, "fd 42");

    // The pointer's declared type selects the overload, so the two addresses must differ.
    int (*ours)(const char *, ...) = &dprintf;
    int (*libc)(int, const char *, ...) = &dprintf;
    EXPECT_NE(reinterpret_cast<void *>(ours), reinterpret_cast<void *>(libc));
}

} // namespace
