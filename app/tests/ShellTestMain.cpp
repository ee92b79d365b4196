#include "ShellTestSupport.h"

namespace {
// Death tests re-run the binary, which sets the application up again.
const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new ShellEnvironment);
    return true;
}();
} // namespace
