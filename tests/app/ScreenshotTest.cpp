// The windowed game brought to each moment a player sees (the menu, a level in play, a
// bottle bursting, a miss's impact, the slow-motion last shot, the completion dialog, the shop, the
// interstitial at pause and the rewarded continue after a failure) by scripted input on fixed
// frames, screenshotted, and checked to show what it should where it should. With
// SHATTER_SCREENSHOT_DIR set the PNGs are kept there (`make screenshots` writes docs/).

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/RunBinary.h"

namespace {

using nlohmann::json;
using shatter::test::ProcessResult;
using shatter::test::RunBinary;

constexpr int kWidth = 1280;  // the window's default size
constexpr int kHeight = 720;
constexpr float kScale = kWidth / 1920.0f;  // reference canvas to window pixels
constexpr int kNear = 3;                    // window pixels around a probe

/// A place on the screen (reference pixels, 1920 × 1080) and the colour drawn there or within
/// a few pixels of it (thin lines, edges that move by a pixel with the driver).
struct Probe {
    const char* what;
    int x, y;
    int r, g, b;
    int tolerance = 40;   // per channel: lighting and blending move a flat UI colour a little
    bool present = true;  // false: this colour must not be there (something hidden)
};

constexpr Probe kOrange(const char* what, int x, int y) {
    return {what, x, y, 255, 176, 32};
}
constexpr Probe kTeal(const char* what, int x, int y) {
    return {what, x, y, 56, 214, 196};
}
constexpr Probe kNavy(const char* what, int x, int y) {
    return {what, x, y, 30, 38, 64, 25};
}
constexpr Probe kCrosshair{"crosshair", 960, 525, 255, 255, 255, 30};
// The crosshair's colour while the aim rests on a bottle, and its hit marker's.
constexpr Probe kCrosshairOnBottle{"crosshair on a bottle", 960, 525, 255, 89, 64, 45};
constexpr Probe kHitMarker{"hit marker", 969, 549, 255, 77, 51, 45};
constexpr Probe kFireButton{"fire button", 1640, 780, 228, 72, 58, 40};
constexpr Probe kAdBackdrop{"ad backdrop", 200, 900, 13, 15, 23, 10};
constexpr Probe kAdClose{"ad close button", 1620, 60, 230, 230, 235, 15};

// A player who has been through the shooting tutorial.
const std::vector<std::string> kReturning = {"isTutorialFinish=1", "startShooting=1"};

struct Moment {
    const char* name;
    std::vector<std::string> keys;  // set after the first run's defaults
    /// The input script and the frame to capture, given the bot's recorded play of the
    /// first level.
    std::function<json(const json& botPlay, int64_t* frames)> script;
    std::vector<Probe> probes;
    bool fromBotPlay = false;  // the script plays the bot's recorded play
};

json Press(int64_t frame, float x, float y) {
    return json::array({{{"frame", frame}, {"pointerDown", {x * kScale, y * kScale}}},
                        {{"frame", frame + 1}, {"pointerUp", {x * kScale, y * kScale}}}});
}

json Join(std::initializer_list<json> parts) {
    json actions = json::array();
    for (const json& part : parts) {
        actions.insert(actions.end(), part.begin(), part.end());
    }
    return actions;
}

/// The recorded play with its pointer positions moved from the bot's screen to the window.
json BotActions(const json& play) {
    json actions = play["actions"];
    const float scale = kWidth / play["screen"][0].get<float>();
    for (json& action : actions) {
        for (const char* kind : {"pointerDown", "pointerMove", "pointerUp"}) {
            if (action.contains(kind)) {
                for (json& c : action[kind]) {
                    c = c.get<float>() * scale;
                }
            }
        }
    }
    return actions;
}

/// The frames of the recorded play's shots (fire button releases), in order.
std::vector<int64_t> ShotFrames(const json& play) {
    std::vector<int64_t> shots;
    for (const json& action : play["actions"]) {
        if (action.contains("release")) {
            shots.push_back(action["frame"].get<int64_t>());
        }
    }
    return shots;
}

int64_t LastShotFrame(const json& play) {
    const std::vector<int64_t> shots = ShotFrames(play);
    return shots.empty() ? 0 : shots.back();
}

constexpr float kPlayX = 960, kPlayY = 800;  // the menu's play button
json PlayThenWait(int64_t until, int64_t* frames) {
    *frames = until;
    return Press(1, kPlayX, kPlayY);
}

// Aims at the ceiling and fires every round, so the level fails; then takes the continue.
json FailThenContinue(const json&, int64_t* frames) {
    json actions =
        Join({Press(1, kPlayX, kPlayY), json::array({{{"frame", 30}, {"swipe", {700, 0}}}})});
    for (int64_t shot = 0; shot < 6; ++shot) {
        actions.push_back({{"frame", 50 + shot * 45}, {"press", "Fire1"}});
        actions.push_back({{"frame", 51 + shot * 45}, {"release", "Fire1"}});
    }
    const json cont = Press(560, 960, 540);
    actions.insert(actions.end(), cont.begin(), cont.end());
    *frames = 600;
    return actions;
}

const std::vector<Moment>& Moments() {
    static const std::vector<Moment> moments = {
        {"menu",
         {},
         [](const json&, int64_t* frames) {
             *frames = 60;
             return json::array();
         },
         {kOrange("play button", 720, 760), kOrange("shop button", 130, 100),
          kTeal("settings button", 1530, 80)}},
        {"level",
         {"isTutorialFinish=1", "startShooting=1", "CurrentLevel=1"},
         // Past the level's opening reload: the gun as it is held in play.
         [](const json&, int64_t* frames) { return PlayThenWait(200, frames); },
         {kCrosshair,
          kFireButton,
          kTeal("pause button", 130, 130),
          kNavy("level panel", 770, 150),
          {"bottle icon of the bottles left", 1318, 154, 51, 158, 84}}},
        {"slowmo",
         kReturning,
         [](const json& play, int64_t* frames) {
             *frames = LastShotFrame(play) + 20;
             return BotActions(play);
         },
         // The bullet camera's view: the bullet just ahead, the crosshair put away.
         {{"bullet", 918, 570, 234, 193, 55},
          {kCrosshair.what, kCrosshair.x, kCrosshair.y, kCrosshair.r, kCrosshair.g, kCrosshair.b,
           kCrosshair.tolerance, false},
          kFireButton},
         true},
        {"burst",
         kReturning,
         [](const json& play, int64_t* frames) {
             // Just after the shot before the last one: its bottle bursts, the pieces on their
             // way out, the hit marker still up.
             const std::vector<int64_t> shots = ShotFrames(play);
             *frames = (shots.size() >= 2 ? shots[shots.size() - 2] : 0) + 4;
             return BotActions(play);
         },
         {kHitMarker, kFireButton},
         true},
        {"impact",
         kReturning,
         [](const json&, int64_t* frames) {
             // Aimed at the shelf below the bottles: a miss's spark, dust and hole, the aim
             // moved on a little so the crosshair does not cover them.
             *frames = 156;
             return Join(
                 {Press(1, kPlayX, kPlayY), json::array({{{"frame", 30}, {"swipe", {0, 300}}},
                                                         {{"frame", 140}, {"press", "Fire1"}},
                                                         {{"frame", 141}, {"release", "Fire1"}},
                                                         {{"frame", 143}, {"swipe", {50, 25}}}})});
         },
         {kCrosshair, kFireButton}},
        {"complete",
         kReturning,
         [](const json& play, int64_t* frames) {
             *frames = play["end"]["frames"].get<int64_t>() + 60;
             return BotActions(play);
         },
         {kOrange("middle star", 960, 345), kOrange("next button", 1100, 800),
          kNavy("dialog panel", 450, 150)},
         true},
        {"shop",
         {"totalCoins=2500"},
         [](const json&, int64_t* frames) {
             *frames = 40;
             return Press(1, 230, 120);
         },
         {kTeal("previous button", 180, 400), kNavy("stats panel", 1380, 735),
          kOrange("equipped button", 760, 950), kOrange("balance coin", 125, 135)}},
        {"ad-interstitial",
         kReturning,
         [](const json&, int64_t* frames) {
             *frames = 80;
             return Join({Press(1, kPlayX, kPlayY), Press(60, 150, 120)});
         },
         {kAdBackdrop, kAdClose}},
        {"ad-rewarded",
         kReturning,
         FailThenContinue,
         {kAdBackdrop, kAdClose, kTeal("reward countdown", 1062, 662)}},
    };
    return moments;
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Mesa's software GL through SDL's offscreen driver: no display needed. A driver
        // chosen from outside (x11 under xvfb-run) wins.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        root = std::filesystem::temp_directory_path() /
               ("shatter-screens-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        const char* keep = std::getenv("SHATTER_SCREENSHOT_DIR");
        out = keep && *keep ? std::filesystem::path(keep) : root;
        std::filesystem::create_directories(out);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::filesystem::path root;
    std::filesystem::path out;
};

TEST_F(ScreenshotTest, EachMomentIsDrawnWithWhatItShows) {
    // A game scene loaded directly starts the ad manager there, whose banner a player who
    // came through the splash never sees over the play: leave banners unfilled.
    const std::string sim = (root / "sim.json").string();
    std::ofstream(sim)
        << R"({"ads": {"admob": {"banner": {"fill": 0}}, "orvan": {"banner": {"fill": 0}}}})";
    // The software GL of each run keeps to a few threads: the moments are taken side by side.
    setenv("LP_NUM_THREADS", "2", 0);
    const auto take = [&](const Moment& moment, const json& play) {
        const std::string dirs = "--data-dir " + (root / moment.name).string();
        // The first run writes the first-run defaults, as the bot's own first run does.
        ProcessResult step = RunBinary("shatter", "--headless --scene Game --frames 1 " + dirs);
        for (size_t i = 0; step.exitCode == 0 && i < moment.keys.size(); ++i) {
            step = RunBinary("shatter", "--set " + moment.keys[i] + " " + dirs);
        }
        if (step.exitCode != 0) {
            return step;
        }
        int64_t frames = 0;
        const std::string input = (root / (std::string(moment.name) + ".input.json")).string();
        std::ofstream(input) << json{{"actions", moment.script(play, &frames)}}.dump();
        const std::string png = (out / (std::string(moment.name) + ".png")).string();
        return RunBinary("shatter", "--scene Game --sim " + sim + " --input " + input +
                                        " --frames " + std::to_string(frames) + " --screenshot " +
                                        png + " " + dirs);
    };
    // The bot's play of the first level gives the aim for the shots that break its bottles;
    // the other moments need none and start at once.
    const std::string botPlay = (root / "bot.json").string();
    auto bot = std::async(std::launch::async, [&] {
        return RunBinary("shatter-bot", "--level 0 --record " + botPlay);
    });
    const json noPlay = json::object();
    // Declared before the runs that read it: a failed assertion leaves while they still run,
    // and their futures wait for them as they go.
    json play;
    std::vector<std::future<ProcessResult>> runs(Moments().size());
    for (size_t i = 0; i < Moments().size(); ++i) {
        if (!Moments()[i].fromBotPlay) {
            runs[i] =
                std::async(std::launch::async, take, std::cref(Moments()[i]), std::cref(noPlay));
        }
    }
    const ProcessResult botRun = bot.get();
    ASSERT_EQ(botRun.exitCode, 0) << botRun.output;
    play = json::parse(std::ifstream(botPlay));
    for (size_t i = 0; i < Moments().size(); ++i) {
        if (Moments()[i].fromBotPlay) {
            runs[i] =
                std::async(std::launch::async, take, std::cref(Moments()[i]), std::cref(play));
        }
    }

    for (size_t i = 0; i < Moments().size(); ++i) {
        const Moment& moment = Moments()[i];
        SCOPED_TRACE(moment.name);
        const ProcessResult run = runs[i].get();
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string png = (out / (std::string(moment.name) + ".png")).string();

        int w = 0, h = 0, channels = 0;
        stbi_uc* pixels = stbi_load(png.c_str(), &w, &h, &channels, 3);
        ASSERT_NE(pixels, nullptr) << png;
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        std::set<uint32_t> colours;
        for (int px = 0; px < w * h; px += 97) {
            colours.insert(pixels[px * 3] << 16 | pixels[px * 3 + 1] << 8 | pixels[px * 3 + 2]);
        }
        EXPECT_GT(colours.size(), 32u) << "a drawn picture, not a cleared screen";
        for (const Probe& probe : moment.probes) {
            const int cx = int(probe.x * kScale), cy = int(probe.y * kScale);
            bool found = false;
            for (int y = std::max(cy - kNear, 0); y <= std::min(cy + kNear, h - 1); ++y) {
                for (int x = std::max(cx - kNear, 0); x <= std::min(cx + kNear, w - 1); ++x) {
                    const stbi_uc* p = pixels + (y * w + x) * 3;
                    found = found || (std::abs(p[0] - probe.r) <= probe.tolerance &&
                                      std::abs(p[1] - probe.g) <= probe.tolerance &&
                                      std::abs(p[2] - probe.b) <= probe.tolerance);
                }
            }
            const stbi_uc* at = pixels + (cy * w + cx) * 3;
            EXPECT_EQ(found, probe.present)
                << probe.what << " at (" << cx << ", " << cy << ") is " << int(at[0]) << ", "
                << int(at[1]) << ", " << int(at[2]);
        }
        stbi_image_free(pixels);
    }
}

}  // namespace
