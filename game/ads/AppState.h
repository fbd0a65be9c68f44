#pragma once
// Whether the application is in front of the player: what the platform's application-state
// notification reports to the ad handlers.

namespace game {

enum class AppState { Background, Foreground };

/// "Background" or "Foreground".
constexpr const char* AppStateName(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

}  // namespace game
