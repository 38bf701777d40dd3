#ifndef QUILLON_GL_GLRENDERERNAME_H
#define QUILLON_GL_GLRENDERERNAME_H

#include "core/base/str.h"

// The renderer string of the current GL context (GL_RENDERER); empty without one.
str GLRendererName();

#endif
