#pragma once
// GL tests draw for real on Mesa's software renderer through SDL's offscreen driver, so no
// X server is needed. A driver chosen from outside (SDL_VIDEODRIVER=x11 under xvfb-run) wins.
//
// Under the address sanitizer, what the GL driver allocates while a context is made stays
// allocated until the driver is unloaded, after which the leak checker cannot even name the
// library: those allocations are not checked (ours elsewhere still are).

#include <gtest/gtest.h>

#include <cstdlib>
#include <type_traits>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine::test {

inline void UseOffscreenVideo() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

/// Runs f (opening a window or context, a first frame) with the leak checker looking away.
template <class F>
auto WithDriverAllocations(F&& f) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler disabler;
#endif
    return f();
}

/// Runs open (Window::Open, DesktopRuntime::Open) as WithDriverAllocations does: what it
/// opened, or null with a test failure holding the reason.
template <class F>
auto OpenOrFail(F&& open) {
    auto opened = WithDriverAllocations(std::forward<F>(open));
    using Opened = std::remove_cvref_t<decltype(*opened)>;
    if (!opened) {
        ADD_FAILURE() << opened.Error();
        return Opened();
    }
    return std::move(opened).Value();
}

}  // namespace engine::test
