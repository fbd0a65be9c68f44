#pragma once
// The levels the game scene offers, read from its data: the level controller's "levels" and
// "BonusLevels" lists, each entry with its object path and the level file it is made from.
// Owned by the bot's run.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace bot {

struct LevelEntry {
    enum class Kind { Level, Bonus };
    Kind kind = Kind::Level;
    int index = 0;           ///< in its list
    std::string objectPath;  ///< "Levels/Level1"
    std::string file;        ///< "assets/levels/Level01.json", or the scene's when inline
    /// The selection rules play it (the last entry of "levels" is never chosen).
    bool reachable = true;
};

class LevelCatalog {
public:
    /// Reads assets/scenes/<scene>.json; an error names the file and field.
    static engine::Result<LevelCatalog> Load(const std::filesystem::path& assetsDir,
                                             const std::string& scene);
    const std::vector<LevelEntry>& Entries() const { return entries_; }

private:
    std::vector<LevelEntry> entries_;
};

}  // namespace bot
