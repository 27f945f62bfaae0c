#pragma once
// The OpenGL 3.3 core functions, declared by the system's headers and resolved by linking
// the GL library (no loader). Only the front-end includes this.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
