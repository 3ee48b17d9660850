#pragma once
// OpenGL's declarations: desktop OpenGL 3.3 core through libepoxy, or OpenGL ES 3.0 (WebGL 2) in the
// browser build. The renderer uses what the two share.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
