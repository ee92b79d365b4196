#include "FSamplePosition.h"

FSamplePosition::FSamplePosition() { name = ClassName(); }
