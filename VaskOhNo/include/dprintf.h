// The silent debug print: prints nothing and returns 0.
// C++ linkage: an overload beside the C library's dprintf(int, const char *, ...),
// never a replacement of it.
#ifndef VASK_DPRINTF_H
#define VASK_DPRINTF_H

#include <stdio.h>

int dprintf(const char *format, ...) __attribute__((format(printf, 1, 2)));

#endif
