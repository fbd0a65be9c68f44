#pragma once
// GL tests draw for real on Mesa's software renderer through SDL's offscreen driver, so no
// X server is needed. A driver chosen from outside (SDL_VIDEODRIVER=x11 under xvfb-run) wins.

#include <cstdlib>

namespace engine::test {

inline void UseOffscreenVideo() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

}  // namespace engine::test
