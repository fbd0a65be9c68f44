#pragma once
// Reads sound recipes from an untrusted JSON file (assets/sounds.json): {"sounds": {"Name":
// {recipe}, ...}}. Bad fields log one line naming file, recipe and field and fall back to
// their defaults; a recipe that cannot be made at all is left out. Sizes are capped so a
// hostile file cannot make the synthesiser run for long.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace engine {

class SoundRecipeBook {
public:
    static constexpr size_t kMaxFileBytes = 1u << 20;
    static constexpr size_t kMaxRecipes = 256;
    static constexpr size_t kMaxLayers = 32;
    static constexpr size_t kMaxNotes = 1024;
    static constexpr int kMaxRepeat = 64;
    static constexpr float kMaxDuration = 60.0f;  ///< seconds per clip
    /// Seconds of layer sound summed over all copies and notes of one recipe.
    static constexpr float kMaxLayerSeconds = 600.0f;

    /// Reads the file; a missing or unreadable file logs one line and gives no recipes.
    static std::vector<SoundRecipe> Load(const std::string& path, const std::string& fileLabel);
    /// Parses file text (tests, fuzzing).
    static std::vector<SoundRecipe> Parse(std::string_view text, const std::string& fileLabel);
};

}  // namespace engine
