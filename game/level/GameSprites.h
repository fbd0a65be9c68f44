#pragma once
// The game's own UI sprites, added to the UI's generated atlas: a gold coin for prices, rewards
// and the purse, a glass bottle for the HUD's count of bottles left, and a pointing hand for the
// shooting tutorial's gesture hint. Their names are "coin", "bottle" and "hand". Added once per
// process by the game's component set-up.

namespace game {

class GameSprites {
public:
    static void Register();
};

}  // namespace game
