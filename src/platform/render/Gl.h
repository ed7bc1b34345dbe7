#pragma once
// The one header that brings in OpenGL ES. Only the GLES renderer's own sources include it; everything
// else talks to the renderer through Renderer.h and never sees a GL type.
#include <GLES3/gl3.h>
