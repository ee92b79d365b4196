#include "SceneObject.h"

// Out of line so the class's type information lives in the library and
// plug-ins can recognise a scene object among their sub-plugs.
Object::~Object() = default;
