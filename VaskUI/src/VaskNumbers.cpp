/*
 * Reads and writes numbers as text by the rules of the C locale, whatever locale the program or
 * the thread has set. The readers pass that locale straight to strtol_l and strtod_l, return how
 * many characters they used, and put errno back as they found it. The formatter switches the
 * thread's locale for the length of the call instead, since vsnprintf takes no locale argument.
 */
#include "VaskNumbers.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

// Made once and never freed: threads may hold it while the process ends.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

// Selects the C locale for this thread only, for one scope.
class CLocaleScope
{
public:
    CLocaleScope() : previous_(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope &) = delete;
    CLocaleScope &operator=(const CLocaleScope &) = delete;

private:
    locale_t previous_;
};

} // namespace

size_t CReadLong(const char *text, long &value, int base, bool *inRange)
{
    if (inRange)
        *inRange = true;
    value = 0;
    if (!text)
        return 0;
    char *end = nullptr;
    const int saved = errno;
    errno = 0;
    value = strtol_l(text, &end, base, CLocale());
    // Out of range, value holds LONG_MAX or LONG_MIN and the count still covers the digits, so
    // only inRange tells it from a real reading.
    if (errno == ERANGE && inRange)
        *inRange = false;
    errno = saved;
    return end ? static_cast<size_t>(end - text) : 0;
}

size_t CReadDouble(const char *text, double &value, bool *inRange)
{
    if (inRange)
        *inRange = true;
    value = 0;
    if (!text)
        return 0;
    char *end = nullptr;
    const int saved = errno;
    errno = 0;
    value = strtod_l(text, &end, CLocale());
    if (errno == ERANGE && inRange)
        *inRange = false;
    errno = saved;
    return end ? static_cast<size_t>(end - text) : 0;
}

// Leaves value untouched on failure. Where long has 64 bits, 3000000000 passes CReadLong and is
// refused here by the INT_MAX test.
bool CReadInt(const char *text, int &value, size_t *used)
{
    if (used)
        *used = 0;
    long wide = 0;
    bool inRange = true;
    const size_t n = CReadLong(text, wide, 10, &inRange);
    if (n == 0 || !inRange || wide < INT_MIN || wide > INT_MAX)
        return false;
    value = static_cast<int>(wide);
    if (used)
        *used = n;
    return true;
}

std::string CFormat(const char *format, ...)
{
    if (!format)
        return std::string();
    CLocaleScope c;
    va_list args;
    va_start(args, format);
    // The first vsnprintf uses up args, so a second pass over long text needs its own copy.
    va_list again;
    va_copy(again, args);
    char small[128];
    const int n = vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    if (n < 0)
    {
        va_end(again);
        return out;
    }
    if (static_cast<size_t>(n) < sizeof small)
        out.assign(small, static_cast<size_t>(n));
    else
    {
        // For n = 200 the string grows to 201 to give the terminator room, then is cut back to
        // 200.
        out.resize(static_cast<size_t>(n) + 1);
        vsnprintf(&out[0], out.size(), format, again);
        out.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return out;
}
