#include "VUINodeHints.h"

// Out of line, so that each hint's type information lives in the library once.
NodeChangingHint::~NodeChangingHint() = default;
NodeChangedHint::~NodeChangedHint() = default;
NodeButtonPushHint::~NodeButtonPushHint() = default;
FunctionButtonPushHint::~FunctionButtonPushHint() = default;
