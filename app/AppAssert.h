#pragma once
// The program's always-on assertion: unlike assert() it survives NDEBUG.
// Each source file defines APP_SOURCE (e.g. "app/NavV2") before including
// this header; a failure writes the source, the operation and the condition
// to standard error and aborts, so the crash handler ends the process.

[[noreturn]] void AppAssertFailed(const char *source, const char *operation, const char *condition);

#ifndef APP_SOURCE
#error "define APP_SOURCE before including AppAssert.h"
#endif

#define AppAssert(condition) ((condition) ? (void)0 : AppAssertFailed(APP_SOURCE, __PRETTY_FUNCTION__, #condition))
