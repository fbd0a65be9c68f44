#pragma once
// The OpenGL entry points the GL renderer calls: the core profile header with prototypes,
// linked straight against the system's GL library (GLVND dispatches to the current
// context, desktop or ES); in the browser, WebGL 2 through the ES 3.0 header. Included only
// by the GL renderer's own files.

#define GL_GLEXT_PROTOTYPES 1
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif
