#pragma once
// The OpenGL entry points the GL renderer calls: the core profile header with prototypes,
// linked straight against the system's GL library (GLVND dispatches to the current
// context, desktop or ES). Included only by the GL renderer's own files.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
