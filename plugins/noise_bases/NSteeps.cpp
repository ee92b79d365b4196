#include "NSteeps.h"

NSteeps::NSteeps() { name = kClassName; }

NSteeps::~NSteeps() = default;
