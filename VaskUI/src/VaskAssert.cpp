// Writes one line naming the source, operation and condition to standard error, with "?" for a
// null argument, then aborts the process.
#define VASK_SOURCE "src/VaskAssert"
#include "VaskAssert.h"

#include <cstdio>
#include <cstdlib>

__attribute__((visibility("default"))) void VaskAssertFailed(const char *source, const char *operation,
                                                             const char *condition)
{
    fprintf(stderr, "%s: %s: assertion failed: %s\n", source ? source : "?", operation ? operation : "?",
            condition ? condition : "?");
    fflush(stderr);
    abort();
}
