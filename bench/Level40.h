#pragma once
// The benches' 40-bottle level: the game scene's first level with its content swapped for a
// level of forty bottles, entered from the menu and left to settle, so frames measure a full
// level.

#include "engine/core/Result.h"
#include "tests/support/GameWorld.h"

namespace bench {

/// Which forty bottles.
enum class Level40Bottles {
    /// The game's bottle templates on five bare boards in the first level's room.
    Templates,
    /// The Bench40 level (tools/levelgen): every kind of bottle on the range's shipped
    /// furniture, as a shipped level stands them.
    Shipped,
};

/// Loads the Game scene in a first-run-finished state, fills the first level with 40 bottles,
/// presses Play and runs 3 s of frames; an error says why when it cannot.
engine::Status EnterLevel40(game::test::GameWorld& game, Level40Bottles bottles);

}  // namespace bench
