/*
 * Converts between byte strings and wxString, and finds where characters begin in a byte string.
 * ToWx and CharBounds both treat bytes that are not valid UTF-8 as one byte per character.
 */
#include "VaskText.h"

#include <algorithm>

#include <wx/strconv.h>

wxString ToWx(const std::string &bytes)
{
    if (bytes.empty())
        return wxString();
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    // FromUTF8 returns an empty string for invalid input; Latin-1 then accepts each byte.
    if (text.empty())
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return text;
}

std::string FromWx(const wxString &text)
{
    const wxScopedCharBuffer buf = text.utf8_str();
    return std::string(buf.data(), buf.length());
}

std::vector<int> CharBounds(const std::string &bytes)
{
    std::vector<int> bounds{0};
    const int n = static_cast<int>(bytes.size());
    const bool utf8 = n == 0 || !wxString::FromUTF8(bytes.data(), bytes.size()).empty();
    for (int i = 0; i < n;)
    {
        int length = 1;
        if (utf8)
        {
            const unsigned char lead = static_cast<unsigned char>(bytes[i]);
            length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
        }
        i = std::min(n, i + length);
        bounds.push_back(i);
    }
    // Starts with 0 and ends with the byte count: "a" plus a two-byte character gives 0, 1, 3.
    return bounds;
}

bool IsWhiteSpaceByte(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
