/*
 * Matches assets on four lower-case keys and turns raw bytes into text with uniform line ends.
 */
#include "Asset.h"

#include "VaskStrings.h"

bool Asset::IsEqual(const char *n, const char *p, const char *l, const char *s) const
{
    // Only the arguments are lowered, so stored fields must already be lower case.
    return ToLower(OrEmpty(n)) == name && ToLower(OrEmpty(p)) == platform && ToLower(OrEmpty(l)) == language &&
           ToLower(OrEmpty(s)) == sublanguage;
}

std::string Asset::TextFromBytes(const unsigned char *data, int size)
{
    std::string text;
    if (!data || size <= 0)
        return text;
    text.reserve(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
    {
        const unsigned char c = data[i];
        // CR LF and a lone CR each become one LF.
        if (c == '\r')
        {
            text.push_back('\n');
            if (i + 1 < size && data[i + 1] == '\n')
                ++i;
        }
        else
            text.push_back(static_cast<char>(c));
    }
    return text;
}
