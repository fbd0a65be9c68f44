// Controller files are untrusted: each fault names file, item and field, and the loader
// leaves out only what cannot be used safely.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/core/LogCapture.h"

namespace engine {
namespace {

using Controller = AnimatorController;

// One row of the bad-input table. Each JSON holds a single fault, so the sizes below show how far
// that fault spreads: it may cost its own track or transition, but not the controller.
struct BadCase {
    const char* name;
    const char* json;
    const char* logged;  // a fragment of the one error line
    // What is left of the file: transitions on layer 0, tracks of clip "C", parameters.
    size_t transitions;
    // Zero stands both for a clip without tracks and for no clip "C" at all, so a row with 0 here
    // does not prove that the clip was kept.
    size_t tracks;
    size_t parameters;
};

constexpr const char* kStates = R"("states": [{"name": "A", "clip": "C"}, {"name": "B"}])";

class LoaderBadInputTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(LoaderBadInputTest, LogsOneLineNamingTheFieldAndKeepsTheRest) {
    const BadCase& c = GetParam();
    LogCapture log;
    auto controller = AnimatorControllerLoader::Parse(c.json, "T.json");
    ASSERT_NE(controller, nullptr);
    const auto errors = log.Texts(LogLevel::Error);
    // Exactly one, so a fault that sets off follow-on errors fails as well. It is an ASSERT
    // because errors[0] is read next, which needs a non-empty list.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
    EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
    ASSERT_EQ(controller->layers.size(), 1u);
    EXPECT_EQ(controller->layers[0].transitions.size(), c.transitions);
    const int clip = controller->FindClip("C");
    // FindClip gives a negative index for a name it does not know, which must not reach clips[].
    EXPECT_EQ(clip < 0 ? 0 : controller->clips[clip].tracks.size(), c.tracks);
    EXPECT_EQ(controller->parameters.size(), c.parameters);
}

// Adjacent raw strings join into one JSON text. The counts follow from what each fault costs: with
// position keys at 0.5 and then 0.2, the second key (index 1) is refused, yet the track still
// counts as 1. A transition whose condition names the unknown "Ghost" goes as a whole, giving 0,
// and of the parameters "P" and "Q" just "Q" is left, giving 1. The row names become test names,
// so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, LoaderBadInputTest,
    ::testing::Values(
        BadCase{"TransitionToUnknownState",
                R"({"clips": {"C": {}}, "layers": [{)"
                R"("states": [{"name": "A", "clip": "C"}, {"name": "B"}],)"
                R"("transitions": [{"from": "A", "to": "Nowhere"}, {"from": "A", "to": "B"}]}]})",
                "T.json: field \"layers[0].transitions[0].to\": no state \"Nowhere\"", 1, 0, 0},
        BadCase{"ConditionOnUnknownParameterDropsTheTransition",
                R"({"clips": {"C": {}}, "layers": [{)"
                R"("states": [{"name": "A", "clip": "C"}, {"name": "B"}],)"
                R"("transitions": [{"to": "B", "conditions": [{"parameter": "Ghost"}]}]}]})",
                "field \"layers[0].transitions[0].conditions[0].parameter\": no parameter "
                "\"Ghost\"",
                0, 0, 0},
        BadCase{
            "FloatTestedForEquality",
            R"({"parameters": [{"name": "S", "type": "float"}], "clips": {"C": {}},)"
            R"("layers": [{"states": [{"name": "A", "clip": "C"}, {"name": "B"}],)"
            R"("transitions": [{"to": "B", "conditions": [{"parameter": "S", "equals": 1}]}]}]})",
            "\"S\" needs one test that fits its type", 0, 0, 1},
        BadCase{
            "KeysGoingBackInTime",
            R"({"clips": {"C": {"tracks": [{"target": "X",)"
            R"("position": [[0.5, [0, 0, 0]], [0.2, [1, 0, 0]]], "scale": [[0, [1, 1, 1]]]}]}},)"
            R"("layers": [{"states": [{"name": "A", "clip": "C"}]}]})",
            "T.json: clip \"C\": field \"tracks[0].position[1]\"", 0, 1, 0},
        BadCase{"UnknownParameterType",
                R"({"parameters": [{"name": "P", "type": "double"}, {"name": "Q", "type": "int"}],)"
                R"("clips": {"C": {}}, "layers": [{"states": [{"name": "A", "clip": "C"}]}]})",
                "field \"parameters[0].type\": \"double\" is not float, int, bool or trigger", 0, 0,
                1},
        BadCase{"MisspeltField",
                R"({"clips": {"C": {}}, "layers": [{"wieght": 1, "states": [{"name": "A"}]}]})",
                "field \"layers[0].wieght\": unknown field", 0, 0, 0},
        BadCase{"StateWithUnknownClipMovesNothing",
                R"({"clips": {"C": {}}, "layers": [{"states": [{"name": "A", "clip": "Z"}]}]})",
                "field \"layers[0].states[0].clip\": no clip \"Z\"", 0, 0, 0},
        BadCase{"ClipLengthOutOfRange",
                R"({"clips": {"C": {"length": 1e9}}, "layers": [{"states": [{"name": "A"}]}]})",
                "T.json: clip \"C\": field \"length\": expected a number from 0.01 to 600", 0, 0,
                0}),
    [](const auto& p) { return std::string(p.param.name); });

// A top-level array is valid JSON but no controller, and the second text breaks off inside its
// list. Parse gives null for both instead of a partial controller, with one logged line for each
// call.
TEST(AnimatorControllerLoader, RejectsWhatIsNotAControllerAtAll) {
    LogCapture log;
    EXPECT_EQ(AnimatorControllerLoader::Parse("[1, 2]", "T.json"), nullptr);
    EXPECT_EQ(AnimatorControllerLoader::Parse("{\"layers\": [", "T.json"), nullptr);
    EXPECT_EQ(log.Count("T.json: "), 2);
}

TEST(AnimatorControllerLoader, ShippedControllersLoadWithoutErrors) {
    LogCapture log;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(SHATTER_ASSETS_DIR) / "animators")) {
        const std::string label = entry.path().filename().string();
        auto controller = AnimatorControllerLoader::Load(entry.path().string(), label);
        EXPECT_NE(controller, nullptr) << label;
        ++files;
    }
    // Without this an empty folder would pass, as the loop would check nothing.
    EXPECT_GT(files, 0);
    // The message is evaluated just when the check fails, so [0] is not read from an empty list.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error)[0];
}

// Names are looked up by string at run time, so a rename in the JSON would still compile and load;
// this test is what notices it.
TEST(AnimatorControllerLoader, HandgunKeepsTheGunContractNames) {
    auto c = AnimatorControllerLoader::Load(SHATTER_ASSETS_DIR "/animators/Handgun.json",
                                            "Handgun.json");
    ASSERT_NE(c, nullptr);
    for (const char* bool_ : {"Aim", "Out Of Ammo Slider", "Holster", "Walk", "Run"}) {
        // A missing name gives a negative index, so the ASSERT has to come before parameters[p] is
        // read.
        const int p = c->FindParameter(bool_);
        ASSERT_GE(p, 0) << bool_;
        EXPECT_EQ(c->parameters[p].type, Controller::ParameterType::Bool) << bool_;
    }
    const int inspect = c->FindParameter("Inspect");
    ASSERT_GE(inspect, 0);
    EXPECT_EQ(c->parameters[inspect].type, Controller::ParameterType::Trigger);
    for (const char* state : {"Inspect", "Reload Out Of Ammo", "Reload Ammo Left", "Fire",
                              "Knife Attack 1", "Knife Attack 2", "GrenadeThrow"}) {
        EXPECT_GE(c->FindState(0, state), 0) << state;
    }
    ASSERT_GE(c->layers.size(), 2u);  // layer 1 holds the empty-magazine pose
}

}  // namespace
}  // namespace engine
