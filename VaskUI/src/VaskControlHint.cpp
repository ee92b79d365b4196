#include "VaskControlHint.h"

// Out of line, so that each hint's type information lives once, in the
// library, and dynamic casts agree across the program and its modules.
VaskControlHint::~VaskControlHint() = default;
VUIControlChanged::~VUIControlChanged() = default;
VUIControlChanging::~VUIControlChanging() = default;
IntValChanged::~IntValChanged() = default;
RealValChanged::~RealValChanged() = default;
RealValChanging::~RealValChanging() = default;
StringValChanged::~StringValChanged() = default;
VaskMomentHint::~VaskMomentHint() = default;
MonSizeChangeHint::~MonSizeChangeHint() = default;
