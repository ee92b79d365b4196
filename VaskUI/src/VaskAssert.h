// The toolkit's one always-on assertion: unlike assert() it survives NDEBUG.
// Each source file defines VASK_SOURCE (e.g. "src/AssetManager") before
// including this header; a failure writes the source, the operation and the
// condition to standard error and aborts.
#ifndef VASK_ASSERT_H
#define VASK_ASSERT_H

// Exported by libVaskUI; a public header may repeat this declaration.
[[noreturn]] void VaskAssertFailed(const char *source, const char *operation, const char *condition);

#ifndef VASK_SOURCE
#error "define VASK_SOURCE before including VaskAssert.h"
#endif

#define VaskAssert(condition) ((condition) ? (void)0 : VaskAssertFailed(VASK_SOURCE, __PRETTY_FUNCTION__, #condition))

// A stop whose reason is only known at run time (e.g. which file and why).
#define VaskFail(reason) VaskAssertFailed(VASK_SOURCE, __PRETTY_FUNCTION__, (reason))

#endif
