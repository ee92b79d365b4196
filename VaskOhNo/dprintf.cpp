// The silent debug print.
#include "dprintf.h"

int dprintf(const char * /*format*/, ...)
{
    return 0;
}
