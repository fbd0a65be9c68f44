#pragma once
// The pull of the Earth at its surface: physics bodies, particles and the game's pooled
// pieces all fall by it.

namespace engine {

inline constexpr float kGravity = 9.81f;  ///< m/s²

}  // namespace engine
