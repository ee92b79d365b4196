/*
 * Sets only the display name; the kernels are inline in the header.
 */
#include "NValue.h"

NValue::NValue() { name = kClassName; }

NValue::~NValue() = default;
