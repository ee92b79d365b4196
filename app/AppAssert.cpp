// Reports a failed condition on standard error, flushed first because abort need not flush
// streams.
#define APP_SOURCE "app/AppAssert"
#include "AppAssert.h"

#include <cstdio>
#include <cstdlib>

void AppAssertFailed(const char *source, const char *operation, const char *condition)
{
    std::fprintf(stderr, "Assertion failed: %s\n  in %s\n  (%s)\n", condition, operation, source);
    std::fflush(stderr);
    std::abort();
}
