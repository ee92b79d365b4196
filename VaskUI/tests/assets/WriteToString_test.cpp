// The string stream: captures in memory, every byte kept, the misuse stops.
#include "WriteToString.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "AssetTestSupport.h"
#include "VaskStream.h"

namespace {

TEST(WriteToStringTest, CapturesAreKeptByteForByte)
{
    WriteToString capture;
    // Reading before the first capture is allowed and gives an empty string, unlike GetOStream,
    // which stops the program outside a capture.
    EXPECT_EQ(capture.GetString(), ""); // before any Stop
    capture.Start();
    capture.Stop();
    EXPECT_EQ(capture.GetString(), "");

    // The length 7 counts the embedded zeros and the final one; without it the string would be
    // just "a".
    const std::string zeros("a\0b\0\0c\0", 7);
    capture.Start();
    capture.GetOStream().write(zeros.data(), zeros.size());
    EXPECT_EQ(capture.GetString(), ""); // nothing until Stop
    capture.Stop();
    EXPECT_EQ(capture.GetString(), zeros);
    EXPECT_EQ(capture.GetString().size(), 7u);

    // The second capture replaces the first.
    capture.Start();
    capture.GetOStream() << "xyz";
    capture.Stop();
    capture.Start();
    capture.GetOStream() << "uv";
    capture.Stop();
    EXPECT_EQ(capture.GetString(), "uv");
}

TEST(WriteToStringTest, BytesBehindAPositionMovedBackAreKept)
{
    WriteToString capture;
    capture.Start();
    // As the engine's writers use it: a binary stream over GetOStream.
    VaskOutputStream out(capture.GetOStream());
    // A zero is written first as a placeholder and overwritten later, once the text behind it is
    // in place. The end position is taken before seeking back.
    out << int32_t(0) << std::string("planet");
    const std::streampos end = capture.GetOStream().tellp();
    capture.GetOStream().seekp(0);
    out << int32_t(0x01020304);
    capture.Stop();
    const std::string kept = capture.GetString();
    // At Stop the write position is just behind the rewritten number, well before the end. A
    // capture cut at that position would lose the text.
    ASSERT_EQ(kept.size(), static_cast<size_t>(end));
    EXPECT_NE(kept.find("planet"), std::string::npos);
    // Checks that the placeholder was replaced, without fixing the byte order of the stream.
    EXPECT_NE(kept.substr(0, 4), std::string(4, '\0'));
}

TEST(WriteToStringTest, NoFileIsMade)
{
    // TMPDIR points at an empty directory, so a temporary file made by way of that variable would
    // show up there.
    TempDir tmp;
    const char *old = getenv("TMPDIR");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("TMPDIR", tmp.path.c_str(), 1);
    {
        // The inner scope ends with the second capture still open, so the destructor is covered
        // before the directory is inspected.
        WriteToString capture;
        capture.Start();
        capture.GetOStream() << "bytes";
        capture.Stop();
        capture.Start();
        capture.GetOStream() << "left in a capture";
    } // destroyed while capturing
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path));
}

TEST(WriteToStringDeathTest, MisuseStops)
{
    // EXPECT_DEATH runs its block in a child process and matches the error output, so the message
    // must name both the source file and the method.
    EXPECT_DEATH(
        {
            WriteToString capture;
            capture.GetOStream();
        },
        "src/UtilityObjects.*WriteToString::GetOStream");
    EXPECT_DEATH(
        {
            WriteToString capture;
            capture.Stop();
        },
        "src/UtilityObjects.*WriteToString::Stop");
    EXPECT_DEATH(
        {
            WriteToString capture;
            capture.Start();
            capture.Start();
        },
        "src/UtilityObjects.*WriteToString::Start");
    // A finished capture does not make a second Stop legal: each Stop needs its own Start.
    EXPECT_DEATH(
        {
            WriteToString capture;
            capture.Start();
            capture.Stop();
            capture.Stop();
        },
        "src/UtilityObjects.*WriteToString::Stop");
}

} // namespace
