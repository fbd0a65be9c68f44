#pragma once
// Names an ad network where the game chooses which one to ask first.

namespace game {

enum class AdNetworkPriorities : int { Admob = 0, Orvan = 1 };

}  // namespace game
