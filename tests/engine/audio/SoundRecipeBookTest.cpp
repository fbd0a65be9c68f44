// Sound recipe files are untrusted: each fault names file, recipe and field; what cannot be
// made is left out; hostile sizes are capped. The shipped file gives the game's sounds.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/SoundRecipeBook.h"
#include "engine/core/LogCapture.h"

namespace engine {
namespace {

// Feeds faulty recipe JSON to SoundRecipeBook and checks what is logged and how many recipes
// survive, then loads the shipped file and expects no errors. Each BadRecipe row is one run of
// NamesFileRecipeAndField: its json goes through Parse while a LogCapture listens, and the outcome
// is compared with the row's text and count. A fault may cost just the field or note, leaving the
// recipe standing, or the whole recipe.
struct BadRecipe {
    const char* name;
    const char* json;
    const char* logged;
    size_t recipes;  // recipes still made
};

class SoundRecipeBadInputTest : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(SoundRecipeBadInputTest, NamesFileRecipeAndField) {
    const BadRecipe& c = GetParam();
    // Has to exist before Parse runs, or the errors would not be captured.
    LogCapture log;
    const auto recipes = SoundRecipeBook::Parse(c.json, "sounds.json");
    EXPECT_EQ(recipes.size(), c.recipes);
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    // Looks only at the first error, and for a part of it, so a row's JSON must raise the wanted
    // fault before any other.
    EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
}

// Each row's name becomes part of a test name, so it must be unique and hold only letters, digits
// or underscores. Indexes in the expected text count from 0: notes[1] is the second note. "Huge"
// asks for 64 repeats of 60 s, 3840 s against the limit of 600. "Hum" loses its only layer, so no
// recipe is left.
INSTANTIATE_TEST_SUITE_P(
    Files, SoundRecipeBadInputTest,
    ::testing::Values(
        BadRecipe{"WrongType",
                  R"({"sounds": {"Shot": {"layers": [{"wave": "noise", "decay": "fast"}]}}})",
                  "sounds.json: recipe \"Shot\": field \"layers[0].decay\": expected a number "
                  "from 0 to 10",
                  1},
        BadRecipe{"UnknownWaveLeavesTheLayerOut",
                  R"({"sounds": {"Hum": {"layers": [{"wave": "organ"}]}}})",
                  "sounds.json: recipe \"Hum\": field \"layers[0].wave\": \"organ\" is not noise",
                  0},
        BadRecipe{"AbsurdDuration",
                  R"({"sounds": {"Long": {"duration": 1e7, "layers": [{"wave": "sine"}]}}})",
                  "recipe \"Long\": field \"duration\": expected a number from 0.01 to 60", 1},
        BadRecipe{"TooMuchLayerSoundIsLeftOut",
                  R"({"sounds": {"Huge": {"duration": 60, "layers": [{"wave": "noise",)"
                  R"("length": 60, "repeat": 64}]}}})",
                  "recipe \"Huge\": field \"layers\": more than 600 s of layer sound", 0},
        BadRecipe{"BadNoteIsSkipped",
                  R"({"sounds": {"Tune": {"layers": [{"wave": "sine",)"
                  R"("notes": [[0, 60, 1], [0, 300, 1]]}]}}})",
                  "recipe \"Tune\": field \"layers[0].notes[1]\"", 1},
        BadRecipe{"Typo", R"({"sounds": {"Tap": {"layers": [{"wave": "sine", "gian": 2}]}}})",
                  "recipe \"Tap\": field \"layers[0].gian\": unknown field", 1},
        BadRecipe{"NotAnObject", R"({"sounds": [1, 2]})", "sounds.json: field \"sounds\"", 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SoundRecipeBook, ShippedFileHasTheGameSoundsAndNoErrors) {
    LogCapture log;
    const auto recipes = SoundRecipeBook::Load(SHATTER_ASSETS_DIR "/sounds.json", "sounds.json");
    // The [0] is evaluated only when the expectation fails, and then the list has an entry.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error)[0];
    // Checks presence only; the file may hold further recipes without failing here.
    for (const char* name : {"GlassBreak", "Gunshot", "RifleShot", "ReloadOutOfAmmo",
                             "ReloadAmmoLeft", "Coin", "UIClick", "Explosion", "MenuMusic"}) {
        EXPECT_TRUE(std::any_of(recipes.begin(), recipes.end(), [&](const SoundRecipe& r) {
            return r.name == name;
        })) << name;
    }
}

}  // namespace
}  // namespace engine
