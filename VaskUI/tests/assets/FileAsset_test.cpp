/*
 * Checks the life of a FileAsset: closed, opened, read as bytes or as text, closed and opened
 * again. The bytes are the file's contents as they were at Open, while the text is a separate,
 * NUL-terminated version with line ends turned into LF. That text is built on first use and kept,
 * even across a reopen. A file that cannot be read still opens, with size 0 and a message on the
 * error stream.
 */
#include "FileAsset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AssetTestSupport.h"

namespace {

// The asset must be open: a closed one reports size -1, which would turn into a huge length here.
// Taking the length from GetSize keeps NUL bytes in the result.
std::string Bytes(FileAsset &a)
{
    return std::string(reinterpret_cast<const char *>(a.GetDataPtr()), static_cast<size_t>(a.GetSize()));
}

TEST(FileAssetTest, ClosedAssetHasNothing)
{
    TempDir dir;
    // The string returned by Write lives only to the end of this statement, while the file is
    // opened later, so the asset has to keep its own copy of the path.
    FileAsset a(dir.Write("a.txt", "abc").c_str());
    EXPECT_EQ(a.GetSize(), -1);
    EXPECT_EQ(a.GetDataPtr(), nullptr);
    EXPECT_EQ(a.GetTextPtr(), nullptr);
    EXPECT_TRUE(a.Open());
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_EQ(Bytes(a), "abc");
    EXPECT_TRUE(a.Close());
    EXPECT_EQ(a.GetSize(), -1);
    EXPECT_EQ(a.GetDataPtr(), nullptr);
    EXPECT_EQ(a.GetTextPtr(), nullptr);
}

TEST(FileAssetTest, TextTurnsEveryLineEndIntoLF)
{
    struct Case
    {
        std::string bytes, text;
    } cases[] = {
        {std::string("a\r\nb\rc\n\r"), "a\nb\nc\n\n"}, // a pair is one LF, a lone CR (also last) one LF
        {"", ""},
        {"\r", "\n"},
        {"\r\r\n\n", "\n\n\n"},
        {std::string("x\0y\r", 4), std::string("x\0y\n", 4)}, // NUL is kept
    };
    TempDir dir;
    int i = 0;
    for (const Case &c : cases)
    {
        FileAsset a(dir.Write("t" + std::to_string(i++) + ".txt", c.bytes).c_str());
        ASSERT_TRUE(a.Open());
        // The size counts the file's bytes, not the text: "a\r\nb\rc\n\r" has 8 bytes but its text
        // only 7 characters.
        EXPECT_EQ(a.GetSize(), static_cast<int>(c.bytes.size()));
        const char *text = a.GetTextPtr();
        ASSERT_NE(text, nullptr);
        // The text is NUL-terminated; an embedded NUL ends it early for C readers.
        EXPECT_EQ(std::string(text), c.text.substr(0, c.text.find('\0'))) << i;
        EXPECT_EQ(a.GetTextPtr(), text); // built once
    }
}

TEST(FileAssetTest, ZeroByteFileOpensWithSizeZero)
{
    TempDir dir;
    FileAsset a(dir.Write("empty.txt", "").c_str());
    ASSERT_TRUE(a.Open());
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_NE(a.GetDataPtr(), nullptr); // open: an array, of no bytes
    ASSERT_NE(a.GetTextPtr(), nullptr);
    EXPECT_STREQ(a.GetTextPtr(), "");
}

TEST(FileAssetTest, OpenOnAnOpenAssetDoesNotReadAgain)
{
    TempDir dir;
    const std::string path = dir.Write("a.txt", "old");
    FileAsset a(path.c_str());
    ASSERT_TRUE(a.Open());
    // The file grows from 3 to 5 bytes behind the open asset. The second Open must succeed without
    // touching the buffer, so pointers handed out earlier stay good.
    dir.Write("a.txt", "newer");
    ASSERT_TRUE(a.Open());
    EXPECT_EQ(Bytes(a), "old");
}

TEST(FileAssetTest, FirstTextIsKeptAcrossReopenWhileTheBytesAreNew)
{
    TempDir dir;
    const std::string path = dir.Write("a.txt", "first\r\n");
    FileAsset a(path.c_str());
    ASSERT_TRUE(a.Open());
    EXPECT_STREQ(a.GetTextPtr(), "first\n");
    a.Close();
    dir.Write("a.txt", "second, longer");
    // Reopening reads the new bytes, but the text made before Close comes back. A caller that
    // needs the new text cannot get it by closing and opening this asset.
    ASSERT_TRUE(a.Open());
    EXPECT_EQ(Bytes(a), "second, longer");
    EXPECT_STREQ(a.GetTextPtr(), "first\n");
}

TEST(FileAssetTest, FileRemovedAfterTheScanOpensEmptyAndSaysWhy)
{
    TempDir dir;
    const std::string path = dir.Write("gone.txt", "bytes");
    FileAsset a(path.c_str());
    std::remove(path.c_str());
    ::testing::internal::CaptureStderr();
    // A missing file does not make Open fail. Callers can tell it from an empty file only by the
    // message, which holds the path and the system's reason.
    EXPECT_TRUE(a.Open());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_NE(err.find(strerror(ENOENT)), std::string::npos) << err;
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_NE(a.GetDataPtr(), nullptr);
    EXPECT_STREQ(a.GetTextPtr(), "");

    // The empty text is not kept: once the file is back, its text is read.
    a.Close();
    dir.Write("gone.txt", "back\r");
    ASSERT_TRUE(a.Open());
    EXPECT_STREQ(a.GetTextPtr(), "back\n");
}

TEST(FileAssetTest, PathThatCannotBeReadOpensEmpty)
{
    TempDir dir;
    const std::string path = dir.Dir("folder.txt"); // opens, but reading a directory fails
    FileAsset a(path.c_str());
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(a.Open());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_STREQ(a.GetTextPtr(), "");
}

TEST(FileAssetTest, CopyStartsEmptyAndClosed)
{
    TempDir dir;
    FileAsset a(dir.Write("a.txt", "abc").c_str());
    a.name = "a.txt";
    ASSERT_TRUE(a.Open());
    // Copying takes over neither name, path nor buffer, so the two objects never own the same
    // bytes and the original stays open and readable.
    FileAsset copy(a);
    EXPECT_EQ(copy.name, "");
    EXPECT_EQ(copy.GetPath(), "");
    EXPECT_EQ(copy.GetSize(), -1);
    EXPECT_EQ(copy.GetDataPtr(), nullptr);
    EXPECT_EQ(Bytes(a), "abc");
    FileAsset none;
    EXPECT_EQ(none.GetSize(), -1);
    EXPECT_EQ(none.GetTextPtr(), nullptr);
}

} // namespace
