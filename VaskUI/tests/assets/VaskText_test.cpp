// The toolkit's one conversion between text bytes and wxString.
#include "VaskText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VaskText, Utf8RoundTrips)
{
    // The literal is split before the "e" because a hex escape takes every hex digit that follows,
    // so "\x9Fe" would be read as one number.
    const std::string bytes = "Gr\xC3\xBC\xC3\x9F"
                              "e \xE2\x82\xAC \xF0\x9F\x8C\x8D";
    const wxString text = ToWx(bytes);
    EXPECT_EQ(text, wxString::FromUTF8(bytes.c_str()));
    EXPECT_EQ(text.length(), 9u); // wchar_t holds the planet sign whole
    EXPECT_EQ(FromWx(text), bytes);
}

TEST(VaskText, BytesThatAreNotUtf8AreLatin1AndNoneIsLost)
{
    // A single invalid byte decides the reading of the whole string. In "ok \xC3\xA9 then \xFF"
    // the pair C3 A9 would be one character as UTF-8, but the final FF turns it into two Latin-1
    // characters.
    const struct
    {
        std::string bytes;
        wxString text;
    } cases[] = {
        {"\xD6"
         "ffnen",
         wxString(L"\u00D6ffnen")},
        {"caf\xE9", wxString(L"caf\u00E9")},
        {"\xC3", wxString(L"\u00C3")},                                       // a sequence cut short
        {"ok \xC3\xA9 then \xFF", wxString(L"ok \u00C3\u00A9 then \u00FF")}, // one bad byte: all Latin-1
    };
    for (const auto &c : cases)
    {
        const wxString text = ToWx(c.bytes);
        EXPECT_EQ(text, c.text) << c.bytes;
        // Latin-1 gives one character per byte, so equal lengths prove that nothing was dropped or
        // merged.
        EXPECT_EQ(text.length(), c.bytes.size()) << c.bytes;
    }
}

TEST(VaskText, EmptyAndEmbeddedZero)
{
    EXPECT_TRUE(ToWx("").empty());
    EXPECT_EQ(FromWx(wxString()), "");
    // The length must be given, since a string built from the bare literal would end at the zero
    // byte.
    const std::string withZero("a\0b", 3);
    EXPECT_EQ(FromWx(ToWx(withZero)), withZero);
}

TEST(VaskText, CharBoundsFollowTheConversion)
{
    const struct
    {
        std::string bytes;
        std::vector<int> bounds;
    } cases[] = {
        {"", {0}},
        {"ab", {0, 1, 2}},
        {"a\xC3\xA9"
         "b",
         {0, 1, 3, 4}},                              // two-byte character
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", {0, 3, 7}}, // three and four bytes
        {"a\xC3\xA9\xFF", {0, 1, 2, 3, 4}},          // not UTF-8: every byte
        {std::string("a\0b", 3), {0, 1, 2, 3}},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(CharBounds(c.bytes), c.bounds) << c.bytes;
        // Bounds hold the offset 0 and then the end of each character, one entry more than there
        // are characters: 4 bytes forming 3 characters give 0, 1, 3, 4.
        EXPECT_EQ(ToWx(c.bytes).length() + 1, c.bounds.size()) << c.bytes;
    }
}

} // namespace
