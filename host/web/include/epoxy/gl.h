#pragma once

// The browser build's <epoxy/gl.h>: the engine draws with OpenGL ES 3.0 only, which WebGL 2
// provides directly, so no function loader is needed.
#include <GLES3/gl3.h>
