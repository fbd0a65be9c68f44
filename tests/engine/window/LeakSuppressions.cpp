// Under the address sanitizer: the system's GL and D-Bus libraries keep allocations until
// they are unloaded, which the leak checker reports as leaks of ours.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:swrast_dri.so\nleak:libGLX_mesa.so\nleak:libEGL_mesa.so\n"
           "leak:libLLVM\n";
}
