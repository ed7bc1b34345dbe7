// Mesa's software rasteriser (llvmpipe) keeps a few small allocations of its shader compiler for the
// life of the process; they are not ours, so the leak checker is told to let them be.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libLLVM\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:libglapi\n";
}
