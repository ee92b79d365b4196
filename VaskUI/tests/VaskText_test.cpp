// The toolkit's one conversion between text bytes and wxString.
#include "VaskText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VaskText, Utf8RoundTrips)
{
    const std::string bytes = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x8C\x8D";
    const wxString text = ToWx(bytes);
    EXPECT_EQ(text, wxString::FromUTF8(bytes.c_str()));
    EXPECT_EQ(text.length(), 9u);  // wchar_t holds the planet sign whole
    EXPECT_EQ(FromWx(text), bytes);
}

TEST(VaskText, BytesThatAreNotUtf8AreLatin1AndNoneIsLost)
{
    const struct
    {
        std::string bytes;
        wxString text;
    } cases[] = {
        {"\xD6" "ffnen", wxString(L"\u00D6ffnen")},
        {"caf\xE9", wxString(L"caf\u00E9")},
        {"\xC3", wxString(L"\u00C3")},                        // a sequence cut short
        {"ok \xC3\xA9 then \xFF", wxString(L"ok \u00C3\u00A9 then \u00FF")},  // one bad byte: all Latin-1
    };
    for (const auto &c : cases)
    {
        const wxString text = ToWx(c.bytes);
        EXPECT_EQ(text, c.text) << c.bytes;
        EXPECT_EQ(text.length(), c.bytes.size()) << c.bytes;
    }
}

TEST(VaskText, EmptyAndEmbeddedZero)
{
    EXPECT_TRUE(ToWx("").empty());
    EXPECT_EQ(FromWx(wxString()), "");
    const std::string withZero("a\0b", 3);
    EXPECT_EQ(FromWx(ToWx(withZero)), withZero);
}

} // namespace
