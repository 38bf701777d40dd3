/*
 * Reads GL_RENDERER through glGetString, mapping a null answer to empty.
 */
#include "gl/glrenderername.h"

#include <GL/gl.h>

str GLRendererName()
{
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return str(name ? name : "");
}
