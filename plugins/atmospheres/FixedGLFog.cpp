/*
 * Hands the colour and fixed density to the OpenGL context, which must be current at the call.
 */
#include "FixedGLFog.h"

#include <GL/gl.h>

namespace atmos {

void FixedGLFog(const Color &c) {
  glFogi(GL_FOG_MODE, GL_EXP);
  glFogf(GL_FOG_DENSITY, kFixedFogDensity);
  const GLfloat colour[4] = {static_cast<GLfloat>(c.r), static_cast<GLfloat>(c.g), static_cast<GLfloat>(c.b), 1.0f};
  glFogfv(GL_FOG_COLOR, colour);
}

}  // namespace atmos
