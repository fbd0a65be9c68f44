#pragma once
// How this run answers the consent dialog on the splash: the windowed game waits for the
// player's press; a headless run may bring its answer on the command line. A world service
// the app sets before the splash loads; without one the splash neither waits nor answers.

#include <optional>

namespace game {

struct ConsentPrompt {
    /// The splash holds its move to the game scene until the dialog is answered.
    bool waitForAnswer = false;
    /// Given at start as if pressed (true: agree); only while the question is unanswered.
    std::optional<bool> presetAnswer;
};

}  // namespace game
