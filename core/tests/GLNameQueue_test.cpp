// Checks that GLNameQueue only stores names while no context is current and deletes them in Free,
// once one is. The define must precede the GL headers, or glext.h declares no buffer functions.
#define GL_GLEXT_PROTOTYPES 1
#include "GLNameQueue.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include "GLTestContext.h"

namespace {

TEST(GLNameQueue, NamesQueuedWithoutAContextAreFreedByTheNextFree) {
  GLTestContext gl;
  ASSERT_TRUE(gl.Open(8, 8)) << gl.error;
  GLuint tex = 0, buf = 0;
  glGenTextures(1, &tex);
  // A generated name becomes a texture only when first bound; before that glIsTexture is false.
  glBindTexture(GL_TEXTURE_2D, tex);
  glGenBuffers(1, &buf);
  glBindBuffer(GL_ARRAY_BUFFER, buf);
  glBufferData(GL_ARRAY_BUFFER, 16, nullptr, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  ASSERT_TRUE(glIsTexture(tex));
  ASSERT_TRUE(glIsBuffer(buf));

  GLNameQueue q;
  gl.Release();  // as while the view is hidden
  q.AddTexture(tex);
  q.AddBuffer(buf);
  q.AddTexture(0);  // no name: nothing to free
  EXPECT_EQ(q.Pending(), 2);
  ASSERT_TRUE(gl.MakeCurrent());
  // Still alive: queueing alone deletes nothing.
  EXPECT_TRUE(glIsTexture(tex));
  q.Free();
  EXPECT_EQ(q.Pending(), 0);
  EXPECT_FALSE(glIsTexture(tex));
  EXPECT_FALSE(glIsBuffer(buf));
  q.Free();  // an empty queue frees nothing
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
